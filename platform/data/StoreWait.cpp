#include "StoreWait.h"

#include "BusyCursor.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <chrono>
#include <thread>

namespace storewait {

namespace {

// Focus and activation that the desktop moves while the program waits: a
// handler of them (a box's "lost focus" look-up) would start another
// action in the middle of this one.
class HeldBack : public QObject {
protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::FocusIn:
        case QEvent::FocusOut:
        case QEvent::FocusAboutToChange:
        case QEvent::WindowActivate:
        case QEvent::WindowDeactivate:
            return true;
        default:
            return false;
        }
    }
};

QElapsedTimer sincePainted;   // since a wait last let the windows paint
QElapsedTimer sinceCaughtUp;  // since catchUp was last asked

// While one lives, the events a wait lets through are delivered.
struct Delivering {
    HeldBack filter;
    Delivering() { QCoreApplication::instance()->installEventFilter(&filter); }
    ~Delivering()
    {
        QCoreApplication::instance()->removeEventFilter(&filter);
        sincePainted.start();
    }
    Delivering(const Delivering&) = delete;
    Delivering& operator=(const Delivering&) = delete;
};

}  // namespace

bool paints()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

void run(QEventLoop& loop)
{
    const BusyCursor busy;
    const Delivering delivering;
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

void pause(int ms)
{
    if (ms <= 0)
        return;
    if (!paints()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        return;
    }
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    run(loop);
}

void catchUp(int ms)
{
    if (!paints())
        return;
    // Asked again after a while, the program's own loop ran in between: the
    // count starts afresh.
    if (!sinceCaughtUp.isValid() || sinceCaughtUp.elapsed() > 1000 || !sincePainted.isValid())
        sincePainted.start();
    sinceCaughtUp.start();
    if (sincePainted.elapsed() < ms)
        return;
    const Delivering delivering;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace storewait
