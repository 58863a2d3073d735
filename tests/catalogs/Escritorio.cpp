/*
 * Sets up a visible QMdiArea, registered as the windows' workspace for the length of a test, and
 * sends text to controls as key events.
 */
#include "Escritorio.h"

namespace fx {

void teclas(QWidget* w, const QString& texto)
{
    for (QChar c : texto) {
        // Key codes past ASCII are sent as 0, so "ñ" arrives as key 0 with text "ñ", and the
        // control's filter reads the text.
        const int key = c.toUpper().unicode() < 128 ? c.toUpper().unicode() : 0;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
}

Escritorio::Escritorio()
{
    area->resize(1400, 900);
    area->show();
    area->activateWindow();
    ventanas::setWorkspace(area.get());
    QVERIFY(QTest::qWaitForWindowActive(area.get()));
}

Escritorio::~Escritorio()
{
    area->closeAllSubWindows();
    // Pending close events run before the workspace is unregistered.
    QApplication::processEvents();
    ventanas::setWorkspace(nullptr);
}

void Escritorio::activar(QWidget* w)
{
    for (QMdiSubWindow* s : area->subWindowList())
        if (s->widget() == w)
            area->setActiveSubWindow(s);
    QApplication::processEvents();
}

}  // namespace fx
