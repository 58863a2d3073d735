/*
 * Builds the purchase invoice window with the shared Ui_fFacturaBase builders: the user strip
 * first, then the Compra frame with its header boxes, the line entry frame, the totals, the footer
 * buttons and the calendar. The order matters. txt is sized before any box is stored in it. Frame1
 * is assigned before Caja and CrearEstado, which place their boxes in it. fraArticulo is assigned
 * before the builders that fill it. Positions and sizes are in the units that ColocarTw and Tw
 * take.
 */
#include "ui_fCompras.h"

#include "mFormularios.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace factura;

void Ui_fCompras::setupUi(QWidget* w)
{
    // The white Window color only paints when autoFillBackground is on.
    w->setAutoFillBackground(true);
    {
        QPalette p = w->palette();
        p.setColor(QPalette::Window, Qt::white);
        w->setPalette(p);
    }
    w->setFixedSize(Tw(9210), Tw(7110));

    // Every enc column index must fit, since each Caja call writes txt[c].
    txt.resize(enc::Columnas);

    // ---- company and user strip ----
    auto* usuario = CrearFranja(w, {.ancho = 9090,
                                    .empresa = 1020,
                                    .anchoEmpresa = 3600,
                                    .usuario = 5900,
                                    .anchoUsuario = 600,
                                    .operador = 6600,
                                    .anchoOperador = 2400});
    // The user box that CrearFranja returns is display-only and shown in bold.
    usuario->setReadOnly(true);
    {
        QFont fu = usuario->font();
        fu.setBold(true);
        usuario->setFont(fu);
    }

    // ---- header ----
    Frame1 = new QGroupBox(QStringLiteral("Compra"), w);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    ColocarTw(Frame1, 60, 450, 9090, 6630);
    QWidget* f = Frame1;

    // This must come after Frame1 is set, because it goes through Caja, which parents its box to
    // Frame1.
    CrearEstado()->setReadOnly(true);
    Etiqueta(f, QStringLiteral("* Nro. factura :"), 4600, 270);
    auto* empresa = Caja(enc::Empresa, 5900, 270, 600);
    empresa->setAlignment(Qt::AlignCenter);
    empresa->setReadOnly(true);
    Etiqueta(f, QStringLiteral("-"), 6540, 270);
    Caja(enc::Numero, 6680, 270, 1500)->setAlignment(Qt::AlignCenter);

    Etiqueta(f, QStringLiteral("* Proveedor :"), 120, 720);
    Caja(enc::Tercero, 1380, 720, 900)->setText(QStringLiteral("0"));
    bAbrirBuscarProveedores = Boton(f, "bAbrirBuscarProveedores", QStringLiteral("..."), 2300, 705, 330);
    bAbrirBuscarProveedores->setToolTip(QStringLiteral("Seleccione el Proveedor haciendo clic aquí"));
    tNombre_prov = new QLineEdit(QStringLiteral("PROVEEDOR GENERICO"), f);
    tNombre_prov->setObjectName(QStringLiteral("tNombre_prov"));
    // Marks the supplier name, like the phone below, as a box the window fills rather than the
    // user.
    CajaDelPrograma(tNombre_prov);
    ColocarTw(tNombre_prov, 2700, 720, 3400, 315);
    Etiqueta(f, QStringLiteral("Tel :"), 6200, 720);
    tTelefono_prov = new QLineEdit(f);
    tTelefono_prov->setObjectName(QStringLiteral("tTelefono_prov"));
    CajaDelPrograma(tTelefono_prov);
    ColocarTw(tTelefono_prov, 6700, 720, 2200, 315);

    Etiqueta(f, QStringLiteral("* Fecha :"), 120, 1140);
    Caja(enc::Fecha, 1380, 1140, 1300);
    Etiqueta(f, QStringLiteral("* Vencimiento :"), 2800, 1140);
    Caja(enc::Vencimiento, 4000, 1140, 1300);
    bAbirCalendario = Boton(f, "bAbirCalendario", QStringLiteral("..."), 5320, 1125, 330);
    // The payment-form box is asked for only 330 wide; CrearTipo widens it to the left, and
    // narrows the combo, when "CONTADO" does not fit.
    CrearTipo(QStringLiteral("* Tipo Compra :"), 5700, 6900, 1350, 8680, 330);

    Etiqueta(f, QStringLiteral("* NCF:"), 120, 1560);
    Caja(enc::Ncf, 1380, 1560, 3000)->setEnabled(false);
    Check1 = new QCheckBox(QStringLiteral("Incluir"), f);
    Check1->setObjectName(QStringLiteral("Check1"));
    ColocarTw(Check1, 4500, 1560, 1200, 300);

    // ---- line entry ----
    fraArticulo = new QGroupBox(QStringLiteral("Detalles de la Factura"), f);
    fraArticulo->setObjectName(QStringLiteral("fraArticulo"));
    ColocarTw(fraArticulo, 60, 1950, 8970, 3150);
    QWidget* d = fraArticulo;
    Etiqueta(d, QStringLiteral("Codigo del Artículo :"), 120, 240, true);
    Etiqueta(d, QStringLiteral("Descripción :"), 2300, 240);
    Etiqueta(d, QStringLiteral("Cantidad :"), 6400, 240, true);
    Etiqueta(d, QStringLiteral("Costo Unitario - con % Impuestos- $ :"), 120, 840);
    Etiqueta(d, QStringLiteral("SubTotal $ :"), 3700, 840);
    CrearDetalle(1, 120, 480, 1700);
    CrearBuscarArticulo(1850, 480, 2300, 4000);
    CrearDetalle(2, 6400, 480, 900);
    CrearDetalle(3, 120, 1080, 1500);
    CrearDetalle(4, 1700, 1080, 700)->setToolTip(QStringLiteral("% Impuesto"));
    CrearDetalle(5, 3700, 1080, 1200);
    auto* precio = CrearDetalle(6, 4950, 1080, 1750);
    // setEditText puts the caption into the editable combo's text, not into its item list; the
    // gray Base color below sets this box apart from the other line boxes.
    precio->setEditText(QStringLiteral("Precio de Compra"));
    {
        QPalette p = precio->palette();
        p.setColor(QPalette::Base, QColor(0xd4, 0xd0, 0xc8));
        precio->setPalette(p);
    }
    // Puts the image square at the frame's right edge, with the two entry-mode options stacked
    // beneath the quantity column.
    CrearImagenYModos({8200, 240, 680, 680}, {6750, 960, 2150, 250}, {6750, 1230, 2150, 250});

    CrearBotonesDetalle(1500);
    // The item list goes under the detail buttons placed at 1500.
    CrearLista(120, 1900, 8730, 1180);

    // ---- totals and notes ----
    CrearTotales({.notasTop = 5400,
                  .notasAncho = 3900,
                  .notasAlto = 720,
                  .etiqueta1 = 4100,
                  .caja1 = 5900,
                  .ancho1 = 1000,
                  .etiqueta2 = 7000,
                  .caja2 = 7900,
                  .ancho2 = 1050,
                  .fila2 = 5500,
                  .fila3 = 5840,
                  .etiquetaTotal = 5860,
                  .totalTop = 5820,
                  .totalAlto = 400});

    CrearBotonesPie(6220, 345);

    // Parented to the window rather than a frame, so the hidden calendar can be shown above either
    // frame.
    CrearCalendario(w);
}
