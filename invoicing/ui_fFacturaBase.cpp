/*
 * Shared builders for the invoice window forms: free helpers for labels and buttons, plus
 * Ui_fFacturaBase members that each make one group of controls. Each member stores its controls in
 * the struct's pointers, or by column in txt and txtDetalle, and places them through ColocarTw.
 * The user strip goes into the window, header boxes into Frame1 and line entry pieces into
 * fraArticulo. A caller must therefore create each frame, and size txt, before calling the members
 * that fill them.
 */
#include "ui_fFacturaBase.h"

#include "ListView.h"
#include "MonthView.h"
#include "Twips.h"
#include "mFormularios.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace factura {

QLabel* Etiqueta(QWidget* padre, const QString& texto, int left, int top, bool negrita)
{
    auto* l = new QLabel(texto, padre);
    if (negrita) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    l->adjustSize();
    // The label sits 2 pixels lower than a box given the same top.
    l->move(Tw(left), Tw(top) + 2);
    return l;
}

QPushButton* Boton(QWidget* padre, const char* nombre, const QString& texto, int left, int top, int width, int height)
{
    auto* b = new QPushButton(texto, padre);
    // The name is read as Latin-1 text.
    b->setObjectName(QString::fromLatin1(nombre));
    b->setAutoDefault(false);
    ColocarTw(b, left, top, width, height);
    return b;
}

}  // namespace factura

using namespace factura;

QLineEdit* Ui_fFacturaBase::CrearFranja(QWidget* ventana, const PosFranja& p)
{
    Frame2 = new QGroupBox(ventana);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    // The strip spans p.ancho at the top of the window; the Empresa and Usuario labels stay at
    // fixed positions, and only the boxes follow p.
    ColocarTw(Frame2, 60, 0, p.ancho, 420);
    Etiqueta(Frame2, QStringLiteral("Empresa :"), 120, 60, true);
    lEmpresaSeleccionada = new QLabel(QStringLiteral("nombreempresa"), Frame2);
    lEmpresaSeleccionada->setObjectName(QStringLiteral("lEmpresaSeleccionada"));
    ColocarTw(lEmpresaSeleccionada, p.empresa, 60, p.anchoEmpresa, 300);
    Etiqueta(Frame2, QStringLiteral("Usuario :"), 4800, 60, true);
    auto* usuario = new QLineEdit(Frame2);
    usuario->setObjectName(QStringLiteral("txt%1").arg(enc::Usuario));
    ColocarTw(usuario, p.usuario, 45, p.anchoUsuario, 300);
    // Stored under enc::Usuario like the header boxes, so txt must already be sized.
    txt[enc::Usuario] = usuario;
    lUsuarioOperador = new QLabel(QStringLiteral("usuarioactual"), Frame2);
    lUsuarioOperador->setObjectName(QStringLiteral("lUsuarioOperador"));
    ColocarTw(lUsuarioOperador, p.operador, 60, p.anchoOperador, 300);
    return usuario;
}

QLineEdit* Ui_fFacturaBase::Caja(enc::Columna c, int left, int top, int width)
{
    // Always parented to Frame1, which must exist first; every box is 315 high and replaces
    // whatever txt[c] held before.
    auto* e = new QLineEdit(Frame1);
    e->setObjectName(QStringLiteral("txt%1").arg(c));
    ColocarTw(e, left, top, width, 315);
    txt[c] = e;
    return e;
}

QLineEdit* Ui_fFacturaBase::CrearEstado()
{
    // Made through Caja, then placed again at 400 high because the larger bold font needs the
    // room.
    auto* estado = Caja(enc::Estado, 120, 220, 2700);
    QFont fe = estado->font();
    fe.setBold(true);
    fe.setPointSize(fe.pointSize() + 4);
    estado->setFont(fe);
    QPalette p = estado->palette();
    p.setColor(QPalette::Text, Qt::red);
    estado->setPalette(p);
    estado->setAlignment(Qt::AlignCenter);
    ColocarTw(estado, 120, 220, 2700, 400);
    estado->setText(QStringLiteral("Nuevo"));
    return estado;
}

// The payment type: its combo and, beside it, the box that holds it.
void Ui_fFacturaBase::CrearTipo(const QString& etiqueta, int leftEtiqueta, int leftCombo, int widthCombo, int leftForma,
                                int widthForma)
{
    QWidget* f = Frame1;
    // The box shows its longest type whole: it grows to the left, into the
    // combo, when the font needs it.
    const int necesita = PixelsToTwipsX(QFontMetrics(f->font()).horizontalAdvance(QStringLiteral("CONTADO")) + 14);
    if (widthForma < necesita) {
        leftForma -= necesita - widthForma;
        widthForma = necesita;
        // qMin can only narrow the combo, which keeps a gap of 30 before the box.
        widthCombo = qMin(widthCombo, leftForma - 30 - leftCombo);
    }
    Etiqueta(f, etiqueta, leftEtiqueta, 1140);
    cb3 = new QComboBox(f);
    cb3->setObjectName(QStringLiteral("cb3"));
    cb3->setEditable(true);
    cb3->addItems({QStringLiteral("CONTADO"), QStringLiteral("CREDITO"), QStringLiteral("CHEQUE"), QStringLiteral("OTROS")});
    // Starts on CONTADO, the same text put in the box below.
    cb3->setCurrentIndex(0);
    ColocarTw(cb3, leftCombo, 1125, widthCombo, 330);
    auto* forma = Caja(enc::FormaPago, leftForma, 1140, widthForma);
    forma->setText(QStringLiteral("CONTADO"));
}

void Ui_fFacturaBase::CrearTotales(const PosTotales& p)
{
    QWidget* f = Frame1;
    Etiqueta(f, QStringLiteral("Notas :"), 120, 5160);
    auto* notas = new QPlainTextEdit(f);
    notas->setObjectName(QStringLiteral("txt%1").arg(enc::Notas));
    notas->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ColocarTw(notas, 120, p.notasTop, p.notasAncho, p.notasAlto);
    // txt also holds this notes editor, which is not a QLineEdit like the other entries.
    txt[enc::Notas] = notas;
    Etiqueta(f, QStringLiteral("Valor Neto $:"), p.etiqueta1, 5160);
    Caja(enc::ValorNeto, p.caja1, 5160, p.ancho1)->setReadOnly(true);
    Etiqueta(f, QStringLiteral("Impuesto Total $:"), p.etiqueta1, p.fila2);
    Caja(enc::ImpuestoTotal, p.caja1, p.fila2, p.ancho1)->setReadOnly(true);
    Etiqueta(f, QStringLiteral("Descuento $:"), p.etiqueta1, p.fila3);
    Caja(enc::Descuento, p.caja1, p.fila3, p.ancho1);
    Etiqueta(f, QStringLiteral("Abono $:"), p.etiqueta2, 5160);
    Caja(enc::Abono, p.caja2, 5160, p.ancho2);
    Etiqueta(f, QStringLiteral("Saldo $:"), p.etiqueta2, p.fila2);
    Caja(enc::Saldo, p.caja2, p.fila2, p.ancho2)->setReadOnly(true);
    Etiqueta(f, QStringLiteral("Total $:"), p.etiqueta2, p.etiquetaTotal, true);
    auto* total = Caja(enc::Total, p.caja2, p.totalTop, p.ancho2);
    total->setReadOnly(true);
    QFont ft = total->font();
    ft.setBold(true);
    ft.setPointSize(ft.pointSize() + 3);
    total->setFont(ft);
    ColocarTw(total, p.caja2, p.totalTop, p.ancho2, p.totalAlto);
    // The cast holds only because every column from ValorNeto to Total is made by Caja above;
    // enc::Notas must stay outside that range.
    for (int i = enc::ValorNeto; i <= enc::Total; ++i)
        static_cast<QLineEdit*>(txt[i])->setAlignment(Qt::AlignRight);
}

void Ui_fFacturaBase::CrearBotonesPie(int top, int height)
{
    QWidget* f = Frame1;
    bAnular = Boton(f, "bAnular", QStringLiteral("Anular"), 3900, top, 1150, height);
    // Anular is created but starts hidden.
    bAnular->hide();
    bAceptar = Boton(f, "bAceptar", QStringLiteral("Aceptar"), 5200, top, 1150, height);
    bCancelar = Boton(f, "bCancelar", QStringLiteral("Cancelar"), 6450, top, 1150, height);
    bAplicar = Boton(f, "bAplicar", QStringLiteral("Aplicar"), 7750, top, 1150, height);
}

QComboBox* Ui_fFacturaBase::CrearDetalle(int i, int left, int top, int width)
{
    auto* c = new QComboBox(fraArticulo);
    c->setObjectName(QStringLiteral("txtDetalle%1").arg(i));
    c->setEditable(true);
    // Text typed into the editable combo is not added to its item list.
    c->setInsertPolicy(QComboBox::NoInsert);
    ColocarTw(c, left, top, width, 330);
    // Slots are indexed by i exactly as passed; the purchase form uses 1 to 6.
    txtDetalle[i] = c;
    return c;
}

void Ui_fFacturaBase::CrearBuscarArticulo(int left, int top, int leftDescripcion, int widthDescripcion)
{
    // The button sits 5 above top, beside the description box placed at top.
    bAbrirAdmArt = Boton(fraArticulo, "bAbrirAdmArt", QStringLiteral("..."), left, top - 5, 330);
    bAbrirAdmArt->setToolTip(QStringLiteral("Buscar Artículo"));
    tDescripcion_art = new QLineEdit(fraArticulo);
    tDescripcion_art->setObjectName(QStringLiteral("tDescripcion_art"));
    ColocarTw(tDescripcion_art, leftDescripcion, top, widthDescripcion, 330);
}

void Ui_fFacturaBase::CrearImagenYModos(const QRect& imagen, const QRect& manual, const QRect& automatico)
{
    QWidget* d = fraArticulo;
    ImgArticulo = new QLabel(d);
    ImgArticulo->setObjectName(QStringLiteral("ImgArticulo"));
    ImgArticulo->setFrameShape(QFrame::StyledPanel);
    ImgArticulo->setScaledContents(true);
    ColocarTw(ImgArticulo, imagen.x(), imagen.y(), imagen.width(), imagen.height());
    optModoManual = new QRadioButton(QStringLiteral("Ingreso Modo Manual"), d);
    optModoManual->setObjectName(QStringLiteral("optModoManual"));
    optModoManual->setToolTip(QStringLiteral("Modalidad de Ingreso de Artículos"));
    // Both options share a parent, so Qt keeps only one checked at a time; manual starts checked.
    optModoManual->setChecked(true);
    ColocarTw(optModoManual, manual.x(), manual.y(), manual.width(), manual.height());
    optModoPOS = new QRadioButton(QStringLiteral("Ingreso Modo Auto"), d);
    optModoPOS->setObjectName(QStringLiteral("optModoPOS"));
    ColocarTw(optModoPOS, automatico.x(), automatico.y(), automatico.width(), automatico.height());
}

void Ui_fFacturaBase::CrearBotonesDetalle(int top)
{
    QWidget* d = fraArticulo;
    bAdicionarArticulo = Boton(d, "bAdicionarArticulo", QStringLiteral("A&dicionar"), 120, top, 1200);
    bActualizarArticulo = Boton(d, "bActualizarArticulo", QStringLiteral("&Actualizar"), 1380, top, 1200);
    bOmitir = Boton(d, "bOmitir", QStringLiteral("&Omitir"), 2640, top, 1200);
    bEditarArticulo = Boton(d, "bEditarArticulo", QStringLiteral("&Editar"), 3900, top, 1200);
    bEliminarArticulo = Boton(d, "bEliminarArticulo", QStringLiteral("E&liminar"), 5160, top, 1200);
    // Only Adicionar starts enabled; the other four are created disabled.
    bActualizarArticulo->setEnabled(false);
    bOmitir->setEnabled(false);
    bEditarArticulo->setEnabled(false);
    bEliminarArticulo->setEnabled(false);
}

void Ui_fFacturaBase::CrearLista(int left, int top, int width, int height)
{
    lvwFactura = new ListView(fraArticulo);
    lvwFactura->setObjectName(QStringLiteral("lvwFactura"));
    // Seven column headers, with their widths given in the same order.
    lvwFactura->setColumns({QStringLiteral("Cód. Artículo"), QStringLiteral("Descripción"), QStringLiteral("Cantidad"),
                            QStringLiteral("Valor Unitario"), QStringLiteral("Impuesto %"), QStringLiteral("SubTotal"),
                            QStringLiteral("Precio Compra")},
                           {1120, 3000, 850, 1440, 1050, 1440, 1000});
    ColocarTw(lvwFactura, left, top, width, height);
}

void Ui_fFacturaBase::CrearCalendario(QWidget* ventana)
{
    Calendario = new MonthView(ventana);
    Calendario->setObjectName(QStringLiteral("Calendario"));
    // Created hidden, moved to 2000,2000 and sized to its own size hint.
    Calendario->hide();
    Calendario->move(Tw(2000), Tw(2000));
    Calendario->resize(Calendario->sizeHint());
}
