/*
 * Builds the article window's controls, placed in twips through Tw and ColocarTw. Most boxes come
 * from one table whose rows give the box's index in txt, its caption and its place. The tax rate,
 * the notes, the price-with-tax boxes, the picture, the look-up combos, the product type options
 * and the buttons are built by hand after the table. Later code relies on the fixed txt indices,
 * as the casts below do. The last step orders Tab by splitting the frame's controls at a
 * horizontal position.
 */
#include "ui_fArticulos.h"

#include "fArticulos.h"
#include "mFormularios.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {
// One table row: the txt index the box fills, its caption, and the box's left, top and width in
// twips. Every box is 315 twips high.
struct Fila {
    int caja;
    const char* etiqueta;
    int left, top, width;
};
// Positions in twips inside the frame: label left, box left.
constexpr int kEtiqueta = 180;
constexpr int kCaja = 2400;
}  // namespace

void Ui_fArticulos::setupUi(QWidget* w)
{
    w->setObjectName(QStringLiteral("fArticulos"));
    w->setWindowTitle(QStringLiteral("Tarvik - Propiedades del Artículo"));
    w->setFixedSize(Tw(12360), Tw(7560));

    auto* frame = new QGroupBox(QStringLiteral("Artículo"), w);
    frame->setObjectName(QStringLiteral("Frame1"));
    ColocarTw(frame, 120, 60, 12120, 6780);

    // Eighteen slots, indices 0 to 17. The table fills all of them except 3 and 10, which are
    // built after it.
    txt.resize(18);
    const Fila filas[] = {
        {0, "Código del Artículo :", kCaja, 300, 2400},
        {1, "Descripción :", kCaja, 720, 5000},
        {2, "Precio de compra :", kCaja, 1140, 1500},
        {4, "Precio de Venta 1 :", kCaja, 1560, 1500},
        {5, "Precio de venta 2 :", kCaja, 1980, 1500},
        {6, "Precio de venta 3 :", kCaja, 2400, 1500},
        {7, "Cantidad :", kCaja, 2820, 1500},
        {8, "Stock mínimo :", kCaja, 3240, 1500},
        {9, "Stock máximo :", 5880, 3240, 1500},
        {11, "Fecha de ingreso :", 5880, 2820, 1500},
        {13, "Ubicación en Almacén :", kCaja, 3660, 2700},
        {14, "Proveedor 1 :", kCaja, 4080, 2700},
        {15, "Proveedor 2 :", kCaja, 4500, 2700},
        {16, "Proveedor 3 :", kCaja, 4920, 2700},
        {17, "Tipo de Producto :", kCaja, 5340, 1800},
        {12, "Imagen :", 8700, 2700, 2940},
    };
    for (const Fila& f : filas) {
        auto* box = new QLineEdit(frame);
        box->setObjectName(QStringLiteral("txt%1").arg(f.caja));
        ColocarTw(box, f.left, f.top, f.width, 315);
        txt[f.caja] = box;
        auto* l = new QLabel(QString::fromUtf8(f.etiqueta), frame);
        l->setBuddy(box);
        l->adjustSize();
        // The picture path box has its caption above it; every other caption sits 90 twips left of
        // its box.
        if (f.caja == 12)
            l->move(box->x(), box->y() - l->height() - 2);
        else
            l->move(box->x() - l->width() - Tw(90), box->y() + 3);
    }
    // The rate box sits inside its label's blanks, before the "%".
    auto* impuesto = new QLineEdit(frame);
    impuesto->setObjectName(QStringLiteral("txt3"));
    impuesto->setMaxLength(2);
    txt[3] = impuesto;
    auto* lImpuesto = new QLabel(QStringLiteral("Aplicar Impuesto del :             %"), frame);
    lImpuesto->setBuddy(impuesto);
    lImpuesto->adjustSize();
    lImpuesto->move(Tw(4440), Tw(1140) + 3);
    const QFontMetrics fmImpuesto(lImpuesto->font());
    const int anchoRotulo = fmImpuesto.horizontalAdvance(QStringLiteral("Aplicar Impuesto del : "));
    // The box covers the blanks before "%", whatever the font makes of them.
    const int anchoBlancos = fmImpuesto.horizontalAdvance(lImpuesto->text()) - fmImpuesto.horizontalAdvance(QStringLiteral("%"))
                             - anchoRotulo - 1;
    // The width is capped at 600 twips, and the height matches the table's 315-twip boxes.
    impuesto->setGeometry(lImpuesto->x() + anchoRotulo, Tw(1140), qMin(Tw(600), anchoBlancos), Tw(315));
    // The label was created after the box and would cover it; raising the box puts it back on top,
    // where it can be seen and clicked.
    impuesto->raise();

    auto* notas = new QPlainTextEdit(frame);
    notas->setObjectName(QStringLiteral("txt10"));
    // Tab leaves the notes instead of typing a tab character, so the Tab order keeps going through
    // them.
    notas->setTabChangesFocus(true);
    ColocarTw(notas, 8700, 3420, 3240, 2220);
    txt[10] = notas;
    auto* lNotas = new QLabel(QStringLiteral("Observaciones :"), frame);
    lNotas->setBuddy(notas);
    lNotas->adjustSize();
    lNotas->move(notas->x(), notas->y() - lNotas->height() - 2);

    // These casts hold because the table made indices 1, 2, 12 and 13 as QLineEdit; txt[10] is a
    // QPlainTextEdit and is not one.
    static_cast<QLineEdit*>(txt[1])->setMaxLength(70);
    static_cast<QLineEdit*>(txt[12])->setMaxLength(255);
    static_cast<QLineEdit*>(txt[13])->setMaxLength(255);
    static_cast<QLineEdit*>(txt[2])->setAlignment(Qt::AlignRight);
    // Filled only by the supplier combos beside them.
    for (int i = 14; i <= 16; ++i)
        CajaDelPrograma(txt[i]);

    // Design texts.
    for (int i : {2, 3, 4, 5, 6, 7, 8, 9})
        SetBoxText(txt[i], QStringLiteral("0"));
    // The product type text starts as FISICO, the same type as the option checked further down.
    SetBoxText(txt[17], QStringLiteral("FISICO"));

    for (int i = 4; i <= 6; ++i) {
        auto* p = new QLineEdit(frame);
        p->setObjectName(QStringLiteral("tPrecioConImpuesto%1").arg(i));
        CajaDelPrograma(p);
        p->setFocusPolicy(Qt::NoFocus);
        // Each price-with-tax box sits on the row of its sale price (tops 1560, 1980 and 2400 for
        // txt 4 to 6). The program writes it, and it never takes the focus.
        ColocarTw(p, 5880, 1560 + (i - 4) * 420, 1500, 315);
        tPrecioConImpuesto[i] = p;
        auto* l = new QLabel(QStringLiteral("Con Impuesto :"), frame);
        l->adjustSize();
        l->move(p->x() - l->width() - Tw(90), p->y() + 3);
    }

    auto* sinImagen = new QLabel(QStringLiteral("Artículo sin Imagen"), frame);
    sinImagen->setAlignment(Qt::AlignCenter);
    sinImagen->setFrameShape(QFrame::Box);
    ColocarTw(sinImagen, 8700, 240, 2940, 2205);
    // The picture label is created after the caption at the same place, so it lies on top; while
    // it holds no picture it draws nothing, and the caption shows through.
    Imagen_art = new QLabel(frame);
    Imagen_art->setObjectName(QStringLiteral("Imagen_art"));
    Imagen_art->setScaledContents(true);
    ColocarTw(Imagen_art, 8700, 240, 2940, 2205);
    bBuscarImagen = new QPushButton(QStringLiteral("..."), frame);
    bBuscarImagen->setObjectName(QStringLiteral("bBuscarImagen"));
    // The button sits just right of the picture path box, which ends at 11640 twips.
    ColocarTw(bBuscarImagen, 11660, 2700, 255, 315);

    // Look-up combos beside their boxes.
    cbUbicacion = new ComboConsulta(QStringLiteral("select distinct ubicacion from Articulos"), false, frame);
    cbUbicacion->setObjectName(QStringLiteral("cbUbicacion"));
    cbUbicacion->setToolTip(QStringLiteral("Asistente de Búsqueda - Ubicaciones (Digite el criterio y a continuación presione Flecha Abajo)"));
    ColocarTw(cbUbicacion, 5160, 3660, 2400, 315);
    for (int i = 14; i <= 16; ++i) {
        auto* c = new ComboConsulta(QStringLiteral("select distinct nombre_prov from Proveedores"), true, frame);
        c->setObjectName(QStringLiteral("cbNombre_prov%1").arg(i));
        c->setToolTip(QStringLiteral("Asistente de Búsqueda - Proveedor %1").arg(i - 13));
        // Each supplier combo sits on its box's row, to the right of it. Index 14 gets the tooltip
        // Proveedor 1, and so on up to Proveedor 3.
        ColocarTw(c, 5160, 4080 + (i - 14) * 420, 2400, 315);
        cbNombre_prov[i] = c;
    }

    auto* grupo = grupoTipo = new QButtonGroup(w);
    const char* tipos[3] = {"FISICO", "SERVICIO", "USO OCASIONAL"};
    for (int i = 0; i < 3; ++i) {
        auto* o = new QRadioButton(QString::fromUtf8(tipos[i]), frame);
        o->setObjectName(QStringLiteral("oTipo_Art%1").arg(i));
        o->adjustSize();
        o->move(Tw(4320 + i * 1200), Tw(5340) + 2);
        // The group's ids 0 to 2 follow the order of tipos. The group is owned by the window, not
        // by the frame.
        grupo->addButton(o, i);
        oTipo_Art[i] = o;
    }
    oTipo_Art[0]->setChecked(true);
    auto* lOtro = new QLabel(QStringLiteral("Otro Tipo :"), frame);
    lOtro->adjustSize();
    cbTipo_art = new ComboConsulta(QStringLiteral("select distinct tipo_art from Articulos"), false, frame);
    cbTipo_art->setObjectName(QStringLiteral("cbTipo_art"));
    cbTipo_art->setToolTip(QStringLiteral("Asistente de Búsqueda - Tipos de Artículo"));
    ColocarTw(cbTipo_art, kCaja, 5760, 2700, 315);
    lOtro->move(cbTipo_art->x() - lOtro->width() - Tw(90), cbTipo_art->y() + 3);

    bAceptar = new QPushButton(QStringLiteral("Aceptar"), w);
    bAceptar->setObjectName(QStringLiteral("bAceptar"));
    ColocarTw(bAceptar, 9420, 6960, 1335, 420);
    bCancelar = new QPushButton(QStringLiteral("Cancelar"), w);
    bCancelar->setObjectName(QStringLiteral("bCancelar"));
    ColocarTw(bCancelar, 10860, 6960, 1335, 420);
    for (auto* b : {bAceptar, bCancelar, bBuscarImagen})
        b->setAutoDefault(false);

    // Down the form, then down the picture column, then the buttons.
    QList<QWidget*> form, columna;
    for (QWidget* c : Controles(frame))
        (c->x() < Tw(8000) ? form : columna).append(c);
    OrdenDeTabulacion({form, columna, {bAceptar, bCancelar}});
}
