/*
 * Lays out the sales invoice window from top to bottom: the company and user strip, then the Venta
 * header group with the invoice number, customer, dates, sale type and NCF fields. After that come
 * the article entry group with its six detail boxes, buttons and line list, the notes and totals
 * block, and the footer buttons. The shared Ui_fFacturaBase pieces put header boxes into Frame1
 * and line-entry boxes into fraArticulo, so each group must be assigned before the pieces that
 * fill it. Widgets are created in the order the Tab key should follow.
 */
#include "ui_fVentas.h"

#include "mFormularios.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace factura;

void Ui_fVentas::setupUi(QWidget* w)
{
    w->setAutoFillBackground(true);
    w->setFixedSize(Tw(9180), Tw(7440));

    // Gives txt one slot per header column before the Caja calls below fill it.
    txt.resize(enc::Columnas);

    // ---- company and user strip ----
    CrearFranja(w, {.ancho = 9060,
                    .empresa = 1200,
                    .anchoEmpresa = 3500,
                    .usuario = 5700,
                    .anchoUsuario = 700,
                    .operador = 6480,
                    .anchoOperador = 2500});

    // ---- header ----
    Frame1 = new QGroupBox(QStringLiteral("Venta"), w);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    ColocarTw(Frame1, 60, 450, 9060, 6960);
    QWidget* f = Frame1;

    CrearEstado();
    Etiqueta(f, QStringLiteral("* Nro. factura :"), 4600, 270);
    // The company prefix and the number together make up the invoice number. Both are centred,
    // with a dash label between them.
    Caja(enc::Empresa, 5900, 270, 600)->setAlignment(Qt::AlignCenter);
    Etiqueta(f, QStringLiteral("-"), 6540, 270);
    Caja(enc::Numero, 6680, 270, 1500)->setAlignment(Qt::AlignCenter);

    Etiqueta(f, QStringLiteral("* Cliente :"), 120, 720);
    // Starts at customer code 0, which goes with the CLIENTE GENERICO name shown beside it.
    Caja(enc::Tercero, 1380, 720, 900)->setText(QStringLiteral("0"));
    bAbrirBuscarClientes = Boton(f, "bAbrirBuscarClientes", QStringLiteral("..."), 2300, 705, 330);
    bAbrirBuscarClientes->setToolTip(QStringLiteral("Seleccione el Cliente haciendo clic aquí"));
    tNombre_cli = new QLineEdit(QStringLiteral("CLIENTE GENERICO"), f);
    tNombre_cli->setObjectName(QStringLiteral("tNombre_cli"));
    CajaDelPrograma(tNombre_cli);
    ColocarTw(tNombre_cli, 2700, 720, 3400, 315);
    Etiqueta(f, QStringLiteral("Tel :"), 6200, 720);
    tTelefono_cli = new QLineEdit(f);
    tTelefono_cli->setObjectName(QStringLiteral("tTelefono_cli"));
    CajaDelPrograma(tTelefono_cli);
    ColocarTw(tTelefono_cli, 6700, 720, 2200, 315);

    Etiqueta(f, QStringLiteral("* Fecha :"), 120, 1140);
    Caja(enc::Fecha, 1380, 1140, 1250);
    Etiqueta(f, QStringLiteral("* Vencimiento :"), 2700, 1140);
    Caja(enc::Vencimiento, 4000, 1140, 1250);
    bAbirCalendario = Boton(f, "bAbirCalendario", QStringLiteral("..."), 5270, 1125, 330);
    // Places the label at 5700, the type combo at 6800 with width 1350, and the Forma box at 8280
    // with width 660, so the row ends inside the 9060-twip frame.
    CrearTipo(QStringLiteral("* Tipo Venta :"), 5700, 6800, 1350, 8280, 660);

    Label25 = Etiqueta(f, QStringLiteral("* Tipo: "), 120, 1560);
    Label25->setObjectName(QStringLiteral("Label25"));
    ComboNcf = new QComboBox(f);
    ComboNcf->setObjectName(QStringLiteral("ComboNcf"));
    ColocarTw(ComboNcf, 1380, 1545, 3000, 330);
    Etiqueta(f, QStringLiteral("* NCF :"), 4600, 1560);
    Caja(enc::Ncf, 5400, 1560, 3000);

    // ---- line entry ----
    fraArticulo = new QGroupBox(QStringLiteral("Detalles de la Factura"), f);
    fraArticulo->setObjectName(QStringLiteral("fraArticulo"));
    ColocarTw(fraArticulo, 60, 1950, 8940, 3150);
    QWidget* d = fraArticulo;
    // Each column's caption on one line above its box; the boxes leave
    // room for the widest ones, "Valor Unitario $:" and "Impuesto %:".
    const int encima = 360;
    Etiqueta(d, QStringLiteral("Codigo del Artículo"), 120, encima, true);
    Etiqueta(d, QStringLiteral("Descripción"), 1850, encima);
    Etiqueta(d, QStringLiteral("Cantidad"), 3400, encima, true);
    Etiqueta(d, QStringLiteral("Valor Unitario $:"), 4200, encima);
    Etiqueta(d, QStringLiteral("Impuesto %:"), 5550, encima);
    Etiqueta(d, QStringLiteral("SubTotal $:"), 6550, encima);
    // Boxes 1 to 5 run left to right on the 620 row at the same lefts as their captions. The
    // search button and description box sit between box 1 and box 2, under Descripción.
    CrearDetalle(1, 120, 620, 1350);
    CrearBuscarArticulo(1480, 620, 1850, 1500);
    CrearDetalle(2, 3400, 620, 750);
    CrearDetalle(3, 4200, 620, 1300);
    CrearDetalle(4, 5550, 620, 950);
    CrearDetalle(5, 6550, 620, 1000);
    // Box 6 sits alone at the start of the second row, at 1020, and begins with its edit text
    // showing the current purchase price choice.
    CrearDetalle(6, 120, 1020, 2250)->setEditText(QStringLiteral("Precio de Compra Actual"));
    // Rectangles are left, top, width, height in twips. The picture fills the group's right edge,
    // and the two mode choices share the second row to the right of box 6.
    CrearImagenYModos({7700, 300, 1100, 1050}, {2450, 1035, 2300, 300}, {4900, 1035, 2200, 300});
    ImgArticulo->setToolTip(QStringLiteral("Artículo"));

    CrearBotonesDetalle(1420);
    CrearLista(120, 1820, 8700, 1260);

    // ---- totals and notes ----
    CrearTotales({.notasTop = 5420,
                  .notasAncho = 3800,
                  .notasAlto = 900,
                  .etiqueta1 = 4000,
                  .caja1 = 5650,
                  .ancho1 = 1050,
                  .etiqueta2 = 6850,
                  .caja2 = 7700,
                  .ancho2 = 1200,
                  .fila2 = 5520,
                  .fila3 = 5880,
                  .etiquetaTotal = 5900,
                  .totalTop = 5860,
                  .totalAlto = 420});

    // The two preview buttons take the left of the footer row at 6450 and are created before the
    // base's footer buttons, so they come first in Tab order.
    bFactura = Boton(f, "bFactura", QStringLiteral("Vista Previa Factura"), 120, 6450, 1750, 400);
    bRecibo = Boton(f, "bRecibo", QStringLiteral("Vista &Previa Recibo"), 1920, 6450, 1750, 400);
    CrearBotonesPie(6450, 400);

    // Created last and on the window itself rather than Frame1, so as the newest child the
    // calendar is drawn above every other control.
    CrearCalendario(w);
}
