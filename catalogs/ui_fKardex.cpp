/*
 * Builds the stock card's controls: a menu bar, a frame with the article's header boxes, its
 * picture and the entry for receipts and withdrawals, a movements list and a status bar. Placement
 * is in twips through Tw and ColocarTw, below the menu bar's height. The last step derives the
 * size the card opens at from the list's column widths.
 */
#include "ui_fKardex.h"

#include "ListView.h"
#include "StatusBar.h"
#include "mFormularios.h"
#include "mFuncionesCajas.h"

#include <QAction>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>

namespace {
// Makes one centred header box, 315 twips high, whose value the program writes, with its caption
// to the left. The box is returned and the caption is left to the parent.
QLineEdit* Cabecera(QWidget* parent, const QString& nombre, const QString& etiqueta, int left, int top, int width)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(nombre);
    CajaDelPrograma(e);
    e->setAlignment(Qt::AlignCenter);
    ColocarTw(e, left, top, width, 315);
    auto* l = new QLabel(etiqueta, parent);
    l->adjustSize();
    // The caption goes 4 pixels left of the box, but never closer than 2 pixels to the parent's
    // left edge, so a wide caption cannot run out of the frame.
    l->move(qMax(2, e->x() - l->width() - 4), e->y() + 3);
    return e;
}
}  // namespace

void Ui_fKardex::setupUi(QWidget* w)
{
    w->setObjectName(QStringLiteral("fKardex"));
    w->setWindowTitle(QStringLiteral("Movimientos del Artículo"));

    menu = new QMenuBar(w);
    // A bar drawn inside the window has a height that can be measured, and the area below is
    // placed under that height.
    menu->setNativeMenuBar(false);
    QMenu* archivo = menu->addMenu(QStringLiteral("Archivo"));
    mnuAbrirfAdmArt = archivo->addAction(QStringLiteral("Artículos"));
    mnuAbrirfAdmArt->setObjectName(QStringLiteral("mnuAbrirfAdmArt"));
    const int arriba = menu->sizeHint().height();

    auto* area = new QWidget(w);
    area->setGeometry(0, arriba, Tw(9705), Tw(3435));
    Frame1 = new QGroupBox(QStringLiteral("Movimientos del Artículo"), area);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    ColocarTw(Frame1, 15, 15, 8895, 3390);

    // Unlike the header boxes Cabecera makes, the code box is an ordinary box that takes typing.
    tCodigo_art = new QLineEdit(Frame1);
    tCodigo_art->setObjectName(QStringLiteral("tCodigo_art"));
    ColocarTw(tCodigo_art, 2970, 315, 2280, 310);
    auto* lCodigo = new QLabel(QStringLiteral("Código del artículo:"), Frame1);
    lCodigo->adjustSize();
    lCodigo->move(tCodigo_art->x() - lCodigo->width() - 4, tCodigo_art->y() + 3);
    tDescripcion_art = Cabecera(Frame1, QStringLiteral("tDescripcion_art"), QStringLiteral("Descripción :"), 1035, 690, 4575);
    tDescripcion_art->setMaxLength(70);
    tPrecio_compra = Cabecera(Frame1, QStringLiteral("tPrecio_compra"), QStringLiteral("Precio de compra :"), 1440, 1260, 1470);
    tPrecio_venta1 = Cabecera(Frame1, QStringLiteral("tPrecio_venta1"), QStringLiteral("Precio de Venta 1 :"), 1440, 1755, 1470);
    tStock_minimo = Cabecera(Frame1, QStringLiteral("tStock_minimo"), QStringLiteral("Stock Mínimo :"), 4125, 1260, 1500);
    tStock_maximo = Cabecera(Frame1, QStringLiteral("tStock_maximo"), QStringLiteral("Stock Máximo :"), 4125, 1755, 1500);
    tCantidad = Cabecera(Frame1, QStringLiteral("tCantidad"), QStringLiteral("Cantidad Actual :"), 4125, 2205, 1500);

    auto* sinImagen = new QLabel(QStringLiteral("Artículo sin Imagen"), Frame1);
    sinImagen->setAlignment(Qt::AlignCenter);
    sinImagen->setFrameShape(QFrame::Box);
    ColocarTw(sinImagen, 5775, 360, 2940, 2205);
    // The picture label lies over the "sin Imagen" caption at the same place, and the caption
    // shows while no picture is set.
    Imagen_art = new QLabel(Frame1);
    Imagen_art->setObjectName(QStringLiteral("Imagen_art"));
    Imagen_art->setScaledContents(true);
    ColocarTw(Imagen_art, 5775, 360, 2940, 2205);

    auto* lIngreso = new QLabel(QStringLiteral("Ingreso y Retiro de Artículos:"), Frame1);
    lIngreso->adjustSize();
    lIngreso->move(Tw(540), Tw(2970) - lIngreso->height() - 2);
    const char* captions[2] = {"Recibir", "Retirar"};
    for (int i = 0; i < 2; ++i) {
        auto* b = new QPushButton(QString::fromLatin1(captions[i]), Frame1);
        b->setObjectName(QStringLiteral("bRecibir_Retirar%1").arg(i));
        b->setAutoDefault(false);
        // Index 0 is Recibir and index 1 is Retirar, 945 twips apart on the row at top 2970.
        ColocarTw(b, 540 + i * 945, 2970, 885, 315);
        bRecibir_Retirar[i] = b;
    }
    tCantidadArticulos = new QLineEdit(Frame1);
    tCantidadArticulos->setObjectName(QStringLiteral("tCantidadArticulos"));
    ColocarTw(tCantidadArticulos, 2415, 2970, 870, 315);
    auto* lConcepto = new QLabel(QStringLiteral("Artículos      Concepto:"), Frame1);
    lConcepto->adjustSize();
    tConcepto = new QLineEdit(Frame1);
    tConcepto->setObjectName(QStringLiteral("tConcepto"));
    tConcepto->setMaxLength(40);
    ColocarTw(tConcepto, 5070, 2970, 3750, 315);
    // The caption ends 4 pixels before the concept box, unless that would overlap the quantity
    // box; in that case it starts 4 pixels after the quantity box.
    lConcepto->move(qMax(tCantidadArticulos->x() + tCantidadArticulos->width() + 4, tConcepto->x() - lConcepto->width() - 4),
                    tConcepto->y() + 3);

    lvw = new ListView(w);
    lvw->setObjectName(QStringLiteral("lvw"));
    lvw->setColumns({QStringLiteral("Código Artículo"), QStringLiteral("Fecha"), QStringLiteral("Concepto"),
                     QStringLiteral("Unidades Entrantes"), QStringLiteral("Unidades Salientes"), QStringLiteral("Saldo"),
                     QStringLiteral("Precio de Compra")},
                    {1350, 1200, 2100, 1550, 1550, 800, 1440});
    sb = new StatusBar(w);
    sb->setObjectName(QStringLiteral("sb"));
    sb->setSizeGripEnabled(false);

    OrdenDeTabulacion({Controles(Frame1), {lvw}});

    // The movements' seven columns are wider than the card: it opens wide
    // enough to show them all, with room for the list's scroll bar.
    const int columnas = lvw->header()->length() + 2 * lvw->frameWidth() + lvw->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // The width is at least the 9705-twip design width. The height adds the menu bar's height to
    // the design height, because the area starts below the bar.
    diseno = QSize(qMax(Tw(9705), columnas), Tw(6045) + arriba);
}
