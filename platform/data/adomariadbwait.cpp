// How a statement waits for the server's answer. The client library waits
// on the connection's socket through a function of ours: a quick answer is
// waited for as the library would; a slow one (a lock held elsewhere, a
// cluster that holds a commit, a long list) with the windows painted. A
// statement is given up on after the time limit; a read outside a unit
// only when the server answers neither it nor a check of its own, on a
// connection of the check's, for the whole limit: a long read that the
// server is working on runs to its end, while what holds locks others wait
// for keeps the limit.
#include "adoengine.h"

#include "StoreWait.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QHash>
#include <QSocketNotifier>
#include <QSqlDriver>
#include <QTimer>
#include <cerrno>
#include <mysql.h>
#include <poll.h>

namespace ado::mariadb {

namespace {

// An answer within this long is waited for without painting.
constexpr int kQuietMs = 30;
// A run of short statements lets the windows paint this often.
constexpr int kPaintEveryMs = 200;
// A statement unanswered this long has the server checked, then again
// this long after each answer of the check's; a quarter of the limit at
// most, so that a check answers within it.
constexpr int kCheckAfterMs = 500;
constexpr int kCheckEveryMs = 1000;
constexpr int kTickMs = 50;

// A connection of the program's whose waits are watched, and how to reach
// its server for the check.
struct Watched {
    Connection* cn = nullptr;
    QByteArray host, user, password, socket;
    unsigned int port = 0;
    unsigned long thread = 0;  // the server's number of the connection
};

// By socket; only the application's thread adds, removes and reads.
QHash<int, Watched>& watched()
{
    static QHash<int, Watched> w;
    return w;
}

MYSQL* clientOf(const QSqlDatabase& db)
{
    const QVariant h = db.driver() ? db.driver()->handle() : QVariant();
    if (!h.isValid() || (qstrcmp(h.typeName(), "st_mysql*") != 0 && qstrcmp(h.typeName(), "MYSQL*") != 0))
        return nullptr;
    return *static_cast<MYSQL* const*>(h.constData());
}

// poll() of one socket for ms (< 0: no limit), as the library waits.
int pollFor(int fd, short events, int ms)
{
    pollfd p{fd, events, 0};
    QElapsedTimer t;
    t.start();
    for (;;) {
        const int left = ms < 0 ? -1 : std::max(0, ms - int(t.elapsed()));
        const int rc = ::poll(&p, 1, left);
        if (rc >= 0 || errno != EINTR) {
            if (rc == 0)
                errno = ETIMEDOUT;
            return rc;
        }
    }
}

// The check of the server: a connection of its own, made and used without
// blocking, that asks whether the server is still at work on the watched
// connection's statement. heardMs() is how long since it last said so (or
// since the wait began).
class Check {
public:
    Check(const Watched& w, qint64 limitMs)
        : w_(w), after_(std::min<qint64>(kCheckAfterMs, limitMs / 4)), every_(std::min<qint64>(kCheckEveryMs, limitMs / 4))
    {
        heard_.start();
        since_.start();
    }
    ~Check() { drop(); }
    Check(const Check&) = delete;
    Check& operator=(const Check&) = delete;

    qint64 silentMs() const { return heard_.elapsed(); }

    // Moves the check on as far as its socket allows.
    void step()
    {
        switch (stage_) {
        case Stage::Idle:
            if (since_.elapsed() >= (m_ ? every_ : after_))
                start();
            break;
        case Stage::Connecting:
        case Stage::Asking:
        case Stage::Reading:
            if (const int ready = readiness())
                resume(ready);
            break;
        }
    }

private:
    enum class Stage { Idle, Connecting, Asking, Reading };

    void start()
    {
        if (!m_) {
            m_ = mysql_init(nullptr);
            if (!m_)
                return rest();
            mysql_options(m_, MYSQL_OPT_NONBLOCK, nullptr);
            stage_ = Stage::Connecting;
            MYSQL* ret = nullptr;
            status_ = mysql_real_connect_start(&ret, m_, w_.host.isEmpty() ? nullptr : w_.host.constData(), w_.user.constData(),
                                               w_.password.constData(), nullptr, w_.port,
                                               w_.socket.isEmpty() ? nullptr : w_.socket.constData(), 0);
            statusSince_.start();
            if (status_ == 0)
                return ret ? ask() : drop();
            return;
        }
        ask();
    }

    void ask()
    {
        query_ =
            QByteArray("SELECT COMMAND FROM information_schema.PROCESSLIST WHERE ID = ") + QByteArray::number(qulonglong(w_.thread));
        stage_ = Stage::Asking;
        int err = 0;
        status_ = mysql_real_query_start(&err, m_, query_.constData(), query_.size());
        statusSince_.start();
        if (status_ == 0)
            err ? drop() : read();
    }

    void read()
    {
        stage_ = Stage::Reading;
        MYSQL_RES* res = nullptr;
        status_ = mysql_store_result_start(&res, m_);
        statusSince_.start();
        if (status_ == 0)
            answered(res);
    }

    // The statement is still at work on the server (not asleep, not gone):
    // the server answers.
    void answered(MYSQL_RES* res)
    {
        if (!res)
            return drop();
        MYSQL_ROW row = mysql_fetch_row(res);
        if (row && row[0] && qstrcmp(row[0], "Sleep") != 0)
            heard_.start();
        mysql_free_result(res);
        rest();
    }

    int readiness() const
    {
        int ready = 0;
        if (status_ & (MYSQL_WAIT_READ | MYSQL_WAIT_WRITE | MYSQL_WAIT_EXCEPT)) {
            short events = 0;
            if (status_ & MYSQL_WAIT_READ)
                events |= POLLIN;
            if (status_ & MYSQL_WAIT_WRITE)
                events |= POLLOUT;
            if (status_ & MYSQL_WAIT_EXCEPT)
                events |= POLLPRI;
            pollfd p{int(mysql_get_socket(m_)), events, 0};
            if (::poll(&p, 1, 0) > 0) {
                if (p.revents & (POLLIN | POLLHUP | POLLERR))
                    ready |= MYSQL_WAIT_READ;
                if (p.revents & (POLLOUT | POLLERR))
                    ready |= MYSQL_WAIT_WRITE;
                if (p.revents & POLLPRI)
                    ready |= MYSQL_WAIT_EXCEPT;
            }
        }
        if ((status_ & MYSQL_WAIT_TIMEOUT) && statusSince_.elapsed() >= qint64(mysql_get_timeout_value_ms(m_)))
            ready |= MYSQL_WAIT_TIMEOUT;
        return ready & status_;
    }

    void resume(int ready)
    {
        switch (stage_) {
        case Stage::Connecting: {
            MYSQL* ret = nullptr;
            status_ = mysql_real_connect_cont(&ret, m_, ready);
            if (status_ == 0)
                ret ? ask() : drop();
            break;
        }
        case Stage::Asking: {
            int err = 0;
            status_ = mysql_real_query_cont(&err, m_, ready);
            if (status_ == 0)
                err ? drop() : read();
            break;
        }
        case Stage::Reading: {
            MYSQL_RES* res = nullptr;
            status_ = mysql_store_result_cont(&res, m_, ready);
            if (status_ == 0)
                answered(res);
            break;
        }
        case Stage::Idle:
            break;
        }
    }

    void rest()
    {
        stage_ = Stage::Idle;
        status_ = 0;
        since_.start();
    }

    // A check that failed is made afresh next time; it counts as no answer.
    void drop()
    {
        if (m_)
            mysql_close(m_);
        m_ = nullptr;
        rest();
    }

    Watched w_;
    qint64 after_, every_;
    MYSQL* m_ = nullptr;
    Stage stage_ = Stage::Idle;
    int status_ = 0;
    QByteArray query_;
    QElapsedTimer heard_, since_, statusSince_;
};

// Waits, painting, until the socket is ready or the server has been silent
// for the whole limit; 1 when ready, 0 (timed out) when given up.
int waitPainting(const Watched& w, int fd, bool isRead)
{
    const Connection::Waiting marked(*w.cn);
    QEventLoop loop;
    QSocketNotifier ready(qintptr(fd), isRead ? QSocketNotifier::Read : QSocketNotifier::Write);
    bool answered = false;
    QObject::connect(&ready, &QSocketNotifier::activated, &loop, [&] {
        answered = true;
        loop.quit();
    });
    const qint64 limit = qint64(Connection::answerSeconds()) * 1000;
    const bool patient = w.cn->readingAlone();
    QElapsedTimer waited;
    waited.start();
    Check check(w, limit);
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        if ((patient ? check.silentMs() : waited.elapsed()) >= limit)
            loop.quit();
        else if (patient)
            check.step();
    });
    tick.start(kTickMs);
    storewait::run(loop);
    ready.setEnabled(false);
    if (answered)
        return 1;
    // The answer may have come with the last tick.
    return pollFor(fd, isRead ? POLLIN : POLLOUT, 0);
}

// The library's wait for the socket of a connection.
int waitForServer(my_socket fd, my_bool isRead, int timeout)
{
    const short events = isRead ? POLLIN : POLLOUT;
    if (!storewait::paints())
        return pollFor(int(fd), events, timeout);
    const auto it = watched().constFind(int(fd));
    if (it == watched().constEnd())
        return pollFor(int(fd), events, timeout);
    // Kept by value: a connection opened by an event delivered meanwhile may
    // change the table.
    const Watched w = it.value();
    {
        const Connection::Waiting marked(*w.cn);
        storewait::catchUp(kPaintEveryMs);
    }
    const int quick = pollFor(int(fd), events, kQuietMs);
    if (quick != 0)
        return quick;
    return waitPainting(w, int(fd), isRead);
}

}  // namespace

void watch(const QSqlDatabase& db, Connection& cn, const QString& text)
{
    MYSQL* m = clientOf(db);
    if (!m || !storewait::paints())
        return;
    const int fd = int(mysql_get_socket(m));
    int (*wait)(my_socket, my_bool, int) = waitForServer;
    if (fd < 0 || mysql_optionsv(m, MARIADB_OPT_IO_WAIT, wait) != 0)
        return;
    const auto kv = parseConnectionText(text);
    Watched w;
    w.cn = &cn;
    w.host = db.hostName().toUtf8();
    w.port = db.port() > 0 ? unsigned(db.port()) : 0;
    w.user = db.userName().toUtf8();
    w.password = db.password().toUtf8();
    w.socket = kv.value(QStringLiteral("SOCKET")).toUtf8();
    w.thread = mysql_thread_id(m);
    watched().insert(fd, w);
}

void unwatch(Connection& cn)
{
    if (!storewait::paints())
        return;
    for (auto it = watched().begin(); it != watched().end();)
        it = it->cn == &cn ? watched().erase(it) : std::next(it);
}

}  // namespace ado::mariadb
