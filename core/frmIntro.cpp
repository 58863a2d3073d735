/*
 * A frameless intro window with a painted background and two white captions, centred on the
 * primary screen as it is built. It hands over to fSplash on whichever comes first: a mouse
 * release, Return or Enter, or the first tick of a 3000 ms timer. Every trigger goes through
 * Salir, which the salido_ flag lets run once, so a later trigger does nothing.
 */
#include "frmIntro.h"

#include "mFormularios.h"
#include "Twips.h"
#include "fSplash.h"
#include "mVentanas.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QTimer>

frmIntro::frmIntro(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmIntro"));
    setWindowTitle(QStringLiteral("Form1"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    // The size is given in twips and converted to pixels; it is fixed, so the frameless window
    // cannot be resized.
    setFixedSize(TwipsToPixels(8220, 5010));
    // Strong focus lets key presses reach keyPressEvent, which is how Enter closes the window.
    setFocusPolicy(Qt::StrongFocus);

    Label1 = new QLabel(QStringLiteral("Tarvik 1.0 Beta"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont f1(QStringLiteral("Arial"));
    f1.setPointSizeF(twips::designPoints(20.25));
    f1.setBold(true);
    Label1->setFont(f1);
    ColocarTw(Label1, 480, 3360, 7260, 600);

    // The tag line alone: the program has no web page of its own.
    Label2 = new QLabel(QStringLiteral("Software para la Administración de Negocios"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    QFont f2(QStringLiteral("Arial"));
    f2.setPointSizeF(twips::designPoints(9.75));
    f2.setBold(true);
    Label2->setFont(f2);
    ColocarTw(Label2, 480, 4080, 7260, 360);

    // The form's palette is copied with white text, so both captions stand out on the dark painted
    // background.
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    Label1->setPalette(pal);
    Label2->setPalette(pal);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(3000);
    // The timer repeats, but Salir stops it at the first tick.
    Timer1->setSingleShot(false);
    connect(Timer1, &QTimer::timeout, this, &frmIntro::Timer1_Timer);

    // Form_Load runs inside the constructor, so the centring uses the fixed size set above, and
    // the 3 s count starts before the window is shown.
    Form_Load();
}

void frmIntro::Form_Load()
{
    if (const QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect r = s->geometry();
        // Centred on the primary screen's full geometry. For example, a 1920 px wide screen and an
        // 8220-twip window (548 px at 15 twips a pixel) give x = (1920 - 548) / 2 = 686.
        move(r.x() + (r.width() - width()) / 2, r.y() + (r.height() - height()) / 2);
    }
    Timer1->start();
}

void frmIntro::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Activated and focused as soon as it shows, so Enter works without a click first.
    activateWindow();
    setFocus();
}

void frmIntro::Form_Click() { Salir(); }

void frmIntro::Form_KeyPress(int KeyAscii)
{
    if (KeyAscii == 13)
        Salir();
}

void frmIntro::Timer1_Timer() { Salir(); }

void frmIntro::Salir()
{
    // Guards against a second hand-over, for example a click arriving after the timer already
    // fired.
    if (salido_)
        return;
    salido_ = true;
    Timer1->stop();
    // The sign-in window is up before this one closes, so the program never
    // finds itself without a window.
    fSplash& s = Ventana<fSplash>();
    s.show();
    s.raise();
    s.activateWindow();
    CerrarVentana(this);
}

void frmIntro::mouseReleaseEvent(QMouseEvent* e)
{
    // The base handler runs first, then the release counts as a click that closes the window.
    QWidget::mouseReleaseEvent(e);
    Form_Click();
}

void frmIntro::keyPressEvent(QKeyEvent* e)
{
    // Return and the keypad's Enter both map to code 13; every other key goes to the base handler.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        Form_KeyPress(13);
    else
        QWidget::keyPressEvent(e);
}

void frmIntro::paintEvent(QPaintEvent*)
{
    // The background picture: a deep blue shading with a light band.
    QPainter p(this);
    // The gradient runs diagonally from the top-left corner to the bottom-right, with the lighter
    // stop at 60 % of the way.
    QLinearGradient g(0, 0, width(), height());
    g.setColorAt(0.0, QColor(10, 36, 84));
    g.setColorAt(0.6, QColor(24, 78, 150));
    g.setColorAt(1.0, QColor(8, 28, 66));
    p.fillRect(rect(), g);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 28));
    // Both radii come from the width, so these translucent shapes are circles rather than
    // ellipses.
    p.drawEllipse(QPoint(width() * 3 / 4, height() / 3), width() / 3, width() / 3);
    p.setBrush(QColor(255, 255, 255, 18));
    p.drawEllipse(QPoint(width() / 5, height() / 4), width() / 6, width() / 6);
}
