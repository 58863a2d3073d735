/*
 * Builds the receivables or payables window from one FormaCuenta: a titled frame holding the
 * parties list, the invoices and payments lists and the new-payment boxes, with Cerrar outside the
 * frame. Every control is first placed at its drawn position. The Junto calls at the end then move
 * each label flush right against its box, so they must run after all the boxes exist.
 */
#include "ui_fCuentaBase.h"

#include "ListView.h"
#include "boxes.h"
#include "mFormularios.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

QLabel* Rotulo(QWidget* padre, const QString& nombre, const QString& texto, int left, int top)
{
    auto* l = new QLabel(texto, padre);
    l->setObjectName(nombre);
    // Sized to its text before the move, so the label is never cut to a default width.
    l->adjustSize();
    l->move(Tw(left), Tw(top));
    return l;
}

QLineEdit* Caja(QWidget* padre, const QString& nombre, int left, int top, int width, int height, bool bloqueada = false)
{
    auto* e = new QLineEdit(padre);
    e->setObjectName(nombre);
    // What the window fills in is neither typed over nor a Tab stop.
    if (bloqueada)
        CajaDelPrograma(e);
    ColocarTw(e, left, top, width, height);
    return e;
}

ListView* Lista(QWidget* padre, const QString& nombre, int left, int top, int width, int height, const QStringList& columnas,
                const QVector<int>& anchos)
{
    auto* l = new ListView(padre);
    l->setObjectName(nombre);
    l->setColumns(columnas, anchos);
    ColocarTw(l, left, top, width, height);
    return l;
}

QPushButton* Boton(QWidget* padre, const QString& nombre, const QString& texto, int left, int top, int width, int height)
{
    auto* b = new QPushButton(texto, padre);
    b->setObjectName(nombre);
    // Without autoDefault, a focused button does not become the dialog's default, so pressing
    // Enter in a box does not click it.
    b->setAutoDefault(false);
    ColocarTw(b, left, top, width, height);
    return b;
}

// Ends a label just before its box (the screen font may be wider than the
// one the layout was drawn for), never left of desde.
void Junto(QLabel* l, QWidget* caja, int desde)
{
    l->adjustSize();
    // Example: a box at x 300 and a label 120 wide give x 176 and width 120; with desde 200 the
    // label starts at 200 and gets only 96, right-aligned.
    const int x = qMax(desde, caja->x() - l->width() - 4);
    // The label is centered on the box's height and ends 4 pixels before the box.
    l->setGeometry(x, caja->y() + (caja->height() - l->height()) / 2, caja->x() - 4 - x, l->height());
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

}  // namespace

void Ui_fCuentaBase::setupUi(QWidget* w, const FormaCuenta& f)
{
    w->setObjectName(f.nombre);
    w->setWindowTitle(f.caption);
    // Only the minimize and maximize hints are removed, because the window has a fixed size.
    w->setWindowFlags(w->windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    w->setFixedSize(Tw(8730), Tw(f.altoTw));

    fraTitulo = new QGroupBox(w);
    fraTitulo->setObjectName(QStringLiteral("fraTitulo"));
    ColocarTw(fraTitulo, 30, 90, 8700, 6030);
    QWidget* m = fraTitulo;

    lbl[0] = Rotulo(m, QStringLiteral("lbl0"), f.etiquetaCodigo, 1260, 375);
    tCodigo = Caja(m, f.codigo, 5055, 255, 3555, 310);
    lvwTerceros = Lista(m, f.lista, 60, 600, 8580, 1260,
                        {QStringLiteral("codigo"), QStringLiteral("Nombres"), QStringLiteral("Documento"), QStringLiteral("Teléfono"),
                         QStringLiteral("Fax")},
                        {700, 1700, 1700, 1440, 1700});
    lbl[1] = Rotulo(m, QStringLiteral("lbl1"), QStringLiteral("Facturas :"), 120, 1905);
    lvwFacturas = Lista(m, QStringLiteral("lvwFacturas"), 60, 2160, 8595, 930,
                        {QStringLiteral("Nro. Factura"), QStringLiteral("Total de la Factura"), QStringLiteral("Total Abonos"),
                         QStringLiteral("Saldo"), f.columnaFecha, QStringLiteral("Vencimiento")},
                        {1370, 1650, 1370, 1050, 1750, 1200});
    lbl[2] = Rotulo(m, QStringLiteral("lbl2"), QStringLiteral("Abonos a la Factura"), 135, 3300);
    // Only this box and txt[3] are filled by the window itself; txt[2] and txt[4] take typing.
    txt[0] = Caja(m, QStringLiteral("txt0"), 1635, 3255, 1995, 300, true);
    lvwAbonos =
        Lista(m, QStringLiteral("lvwAbonos"), 60, 3600, 8580, 990,
              {QStringLiteral("Nro. Abono"), QStringLiteral("Valor Abonado"), QStringLiteral("Fecha Abono")}, {1440, 1440, 1440});
    Label1 = new QLabel(QStringLiteral("Adicionar Abono a la Factura"), m);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    ColocarTw(Label1, 210, 4605, 8280, 240);
    lbl[4] = Rotulo(m, QStringLiteral("lbl4"), f.etiquetaFecha, 1260, 4905);
    txt[4] = Caja(m, QStringLiteral("txt4"), 2610, 4785, 1680, 310);
    lbl[3] = Rotulo(m, QStringLiteral("lbl3"), QStringLiteral("Próxima Fecha de Vencimiento :"), 4560, 4905);
    txtFecha_vencimiento = Caja(m, QStringLiteral("txtFecha_vencimiento"), 6870, 4785, 1680, 310);
    lcodigo_fac = Rotulo(m, QStringLiteral("lcodigo_fac"), kValorAbonar, 2040, 5310);
    // A little narrower than drawn: "Saldo Actual :" needs the room in wider fonts.
    txt[2] = Caja(m, QStringLiteral("txt2"), 4035, 5190, 1590, 310);
    lbl[5] = Rotulo(m, QStringLiteral("lbl5"), QStringLiteral("Saldo Actual :"), 5850, 5310);
    txt[3] = Caja(m, QStringLiteral("txt3"), 6870, 5190, 1665, 310, true);
    bAdicionarAbono = Boton(m, QStringLiteral("bAdicionarAbono"), QStringLiteral("Adicionar Abono"), 5010, 5625, 1770, 330);
    bEliminarAbono = Boton(m, QStringLiteral("bEliminarAbono"), QStringLiteral("Eliminar Ultimo Abono"), 6840, 5625, 1770, 330);
    // desde is in pixels here. The first label of a row gets Tw(60), the frame's left margin. The
    // second gets 6 pixels past the box before it, so the two never overlap.
    Junto(lbl[0], tCodigo, Tw(60));
    Junto(lbl[4], txt[4], Tw(60));
    Junto(lbl[3], txtFecha_vencimiento, txt[4]->geometry().right() + 6);
    // Room on the left for the invoice number that the caption takes on.
    Junto(lcodigo_fac, txt[2], Tw(60));
    // Junto still supplies the vertical centering and right alignment; this line then stretches
    // the label to start at Tw(60), leaving room for the invoice number added to its caption.
    lcodigo_fac->setGeometry(Tw(60), lcodigo_fac->y(), txt[2]->x() - 4 - Tw(60), lcodigo_fac->height());
    Junto(lbl[5], txt[3], txt[2]->geometry().right() + 6);
    // Parented to the window, below the frame.
    bCerrar = Boton(w, QStringLiteral("bCerrar"), QStringLiteral("Cerrar"), 7545, 6105, 1170, 345);
}
