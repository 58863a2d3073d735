/*
 * Builds the fixed-size dialog for cash received. It has an icon, a prompt, the cash box the user
 * fills in, two boxes the program fills with the total and the change, and a close button held to
 * the bottom edge. Every place is given in twips and converted through ColocarTw and Tw. The total
 * and change boxes take no focus, so tabbing skips them.
 */
#include "ui_fRecibirDinero.h"

#include "Twips.h"
#include "boxes.h"
#include "mFormularios.h"

#include <QApplication>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

void Ui_fRecibirDinero::setupUi(QDialog* w)
{
    w->setObjectName(QStringLiteral("fRecibirDinero"));
    w->setWindowTitle(QStringLiteral("Cambio $"));
    w->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    w->setFixedSize(Tw(3885), Tw(2250));

    auto* imagen = new QLabel(w);
    imagen->setObjectName(QStringLiteral("Image1"));
    // Drawn once: the dialog opens with every sale.
    static const QPixmap icono = QApplication::style()->standardIcon(QStyle::SP_DialogApplyButton).pixmap(32, 32);
    imagen->setPixmap(icono);
    ColocarTw(imagen, 120, 120, 600, 600);

    Label3 = new QLabel(QStringLiteral("Confirme el dinero que recibe :"), w);
    Label3->setObjectName(QStringLiteral("Label3"));
    ColocarTw(Label3, 840, 180, 2900, 300);

    auto* linea1 = new QFrame(w);
    linea1->setObjectName(QStringLiteral("Line1"));
    linea1->setFrameShape(QFrame::HLine);
    ColocarTw(linea1, 120, 600, 3600, 30);

    auto etiqueta = [w](const QString& texto, int top, bool negrita) {
        auto* l = new QLabel(texto, w);
        QFont f = l->font();
        f.setBold(negrita);
        l->setFont(f);
        ColocarTw(l, 120, top, 1300, 315);
        return l;
    };
    // With tamano 0 the box keeps the default point size and is 315 twips high. Any other value
    // sets that point size and makes the box 420 twips high, as tCambio does with 12.
    auto caja = [w](const char* nombre, int top, int tamano) {
        auto* e = new QLineEdit(w);
        e->setObjectName(QString::fromLatin1(nombre));
        e->setAlignment(Qt::AlignRight);
        QFont f = e->font();
        f.setBold(true);
        if (tamano)
            f.setPointSize(tamano);
        e->setFont(f);
        ColocarTw(e, 1440, top, 2280, tamano ? 420 : 315);
        return e;
    };
    etiqueta(QStringLiteral("Efectivo $ "), 720, true);
    tEfectivo = caja("tEfectivo", 720, 0);
    etiqueta(QStringLiteral("TOTAL $ "), 1080, false);
    tTotal = caja("tTotal", 1080, 0);
    CajaDelPrograma(tTotal);
    // NoFocus keeps the computed total out of the Tab chain, so keyboard entry stays with the cash
    // box.
    tTotal->setFocusPolicy(Qt::NoFocus);

    auto* linea2 = new QFrame(w);
    linea2->setObjectName(QStringLiteral("Line2"));
    linea2->setFrameShape(QFrame::HLine);
    ColocarTw(linea2, 120, 1420, 3600, 30);

    etiqueta(QStringLiteral("Cambio $ "), 1500, false);
    tCambio = caja("tCambio", 1470, 12);
    // The large figures, small enough that the shortfall shows whole; the
    // size found for the first dialog serves every one after it.
    QFont fc = tCambio->font();
    // The static is initialised once, so this lambda runs only for the first dialog. It starts at
    // the 12-point design size and steps down by half a point while the sample text is wider than
    // the box less 10 pixels, and it never goes below 8 points. For example, if the text is too
    // wide at 12 and fits at 11, it returns 11 after two steps.
    static const qreal tamano = [&fc, ancho = tCambio->width()] {
        QFont f = fc;
        f.setPointSizeF(twips::designPoints(12));
        while (QFontMetrics(f).horizontalAdvance(QStringLiteral("Efectivo Insuficiente")) > ancho - 10 && f.pointSizeF() > 8)
            f.setPointSizeF(f.pointSizeF() - 0.5);
        return f.pointSizeF();
    }();
    fc.setPointSizeF(tamano);
    tCambio->setFont(fc);
    CajaDelPrograma(tCambio);
    tCambio->setFocusPolicy(Qt::NoFocus);

    bCerrar = new QPushButton(QStringLiteral("Esc - Cerrar"), w);
    bCerrar->setObjectName(QStringLiteral("bCerrar"));
    bCerrar->setAutoDefault(false);
    ColocarTw(bCerrar, 2400, 1920, 1320, 300);
    // Keeps the twip-converted left but moves the button so its bottom sits 4 pixels above the
    // dialog's bottom edge, replacing the converted top.
    bCerrar->move(bCerrar->x(), w->height() - bCerrar->height() - 4);
}
