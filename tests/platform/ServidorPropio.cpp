/*
 * Runs a MariaDB server private to the test binary through mariadb-test.sh, and builds the
 * fixtures the server tests use on top of it. OwnServer's constructor starts the server and reads
 * its directory, host and port from the script's export lines. halt and resume go through command.
 * freeze and thaw stop and continue the process with signals, and a watcher thread continues it
 * after 20 seconds if the test never does. PruebaServidor makes the server once per run, points
 * the fixtures' stores at it through OnServer, and in cleanup thaws it and starts it again if it
 * was halted.
 */
#include "ServidorPropio.h"

namespace servidor {

OwnServer::OwnServer()
{
    // Commits must outlive a server that is stopped the hard way.
    qputenv("TARVIK_MARIADB_FLUSH_AT_COMMIT", "1");
    // While it is down its port is free: far from the ports the other test
    // servers try first, so that no other run takes it in the meantime.
    qputenv("TARVIK_MARIADB_PORT_BASE", QByteArray::number(34100 + QCoreApplication::applicationPid() % 200 * 4));
    // The port base set above depends on the process id: pid 1234 gives 1234 % 200 = 34, and 34100
    // + 34 * 4 = 34236, so runs land four ports apart.
    bool ok = false;
    const QString out = procesos::Ejecutar(QStringLiteral("bash"), {script(), QStringLiteral("start")}, &ok);
    // On failure why keeps the script's output. dir stays empty, so the destructor sends no stop,
    // and port stays 0, which servidor() reports as a failed test.
    if (!ok) {
        why = out;
        return;
    }
    // Matches lines such as export NAME='value', with or without quotes. Names other than the
    // three read here are ignored, and a later match of the same name overwrites an earlier one.
    static const QRegularExpression kv(QStringLiteral("export (\\w+)='?([^'\\n]*)'?"));
    for (auto it = kv.globalMatch(out); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(1) == QLatin1String("TARVIK_MARIADB_DIR"))
            dir = m.captured(2);
        else if (m.captured(1) == QLatin1String("TARVIK_MARIADB_HOST"))
            host = m.captured(2);
        else if (m.captured(1) == QLatin1String("TARVIK_MARIADB_PORT"))
            port = m.captured(2).toInt();
    }
}

OwnServer::~OwnServer()
{
    // Continues a frozen process and waits for the watcher first, so the stop below reaches a
    // running server.
    thaw();
    // An empty dir means the start failed, so there is nothing to stop.
    if (!dir.isEmpty())
        procesos::Ejecutar(QStringLiteral("bash"), {script(), QStringLiteral("stop"), dir});
}

// Built on each call from TARVIK_SCRIPTS_DIR; when that variable is unset the path is just
// /mariadb-test.sh.
QString OwnServer::script() { return qEnvironmentVariable("TARVIK_SCRIPTS_DIR") + QStringLiteral("/mariadb-test.sh"); }

bool OwnServer::resume()
{
    // down stays true after a failed resume, so cleanup tries again after the next test.
    down = !command(QStringLiteral("resume"));
    return !down;
}

bool OwnServer::freeze()
{
    QFile f(dir + QStringLiteral("/server.pid"));
    // A missing or unreadable server.pid gives 0, which the check below refuses.
    pid = f.open(QIODevice::ReadOnly) ? f.readAll().trimmed().toInt() : 0;
    if (pid <= 0 || ::kill(pid, SIGSTOP) != 0) {
        why = QStringLiteral("no server process to stop");
        return false;
    }
    // A wait without end would keep the test, and the server, stopped.
    vigia = std::async(std::launch::async, [this, p = pid] {
        std::unique_lock<std::mutex> l(m);
        // The predicate reads pid under m, the same lock thaw holds while it sets pid to 0.
        if (!cv.wait_for(l, std::chrono::seconds(20), [&] { return pid != p; }))
            ::kill(p, SIGCONT);
    });
    // The signal reaches its threads one by one.
    for (QDeadlineTimer d(5000); !stopped(); QThread::msleep(5))
        if (d.hasExpired()) {
            // pid stays set and the watcher keeps running, so the later thaw still continues the
            // process and joins the thread.
            why = QStringLiteral("the server did not stop");
            return false;
        }
    return true;
}

void OwnServer::thaw()
{
    // Can run when nothing is frozen: with pid 0 no signal is sent, and with no watcher get is
    // skipped.
    if (pid > 0)
        ::kill(pid, SIGCONT);
    {
        const std::lock_guard<std::mutex> l(m);
        pid = 0;
    }
    // Wakes the watcher early, so it ends without sending a signal of its own.
    cv.notify_all();
    // get blocks until the watcher thread ends, so no watcher is left running after this call.
    if (vigia.valid())
        vigia.get();
}

bool OwnServer::stopped() const
{
    // Each thread of the process has its own stat file under /proc/<pid>/task.
    const QDir tareas(QStringLiteral("/proc/%1/task").arg(pid));
    const QStringList ids = tareas.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& id : ids) {
        QFile f(tareas.filePath(id + QStringLiteral("/stat")));
        if (!f.open(QIODevice::ReadOnly))
            continue;  // the thread ended
        const QByteArray st = f.readAll();
        // The state letter follows the command name's closing parenthesis and a space. In "123
        // (mariadbd) T 1" it is the T at fin + 2. Searching from the end handles names that
        // contain ')'.
        const qsizetype fin = st.lastIndexOf(')');
        if (fin < 0 || fin + 2 >= st.size() || st[fin + 2] != 'T')
            return false;
    }
    // With no threads listed, because the process is gone, the server is not reported as stopped.
    return !ids.isEmpty();
}

bool OwnServer::command(const QString& c)
{
    bool ok = false;
    // The script's output goes to why whether the command succeeds or not.
    why = procesos::Ejecutar(QStringLiteral("bash"), {script(), c, dir}, &ok);
    return ok;
}

QString OwnServer::text() const
{
    return QStringLiteral("DRIVER={MySQL ODBC 3.51 Driver};SERVER=%1;PORT=%2;DATABASE=Inventario;UID=root;PWD=;OPTION=18475")
        .arg(host)
        .arg(port);
}

int cantidad()
{
    // Reads A1's quantity through the global recordset. The result is -1 when the query fails or
    // finds no row.
    if (!AbrirRecordset(QStringLiteral("Select cantidad From ARTICULOS Where codigo_art = 'A1'")) || gRecordset->Eof())
        return -1;
    return gRecordset->Fields(0).toInt();
}

bool unaEspera(const QElapsedTimer& inicio)
{
    const qint64 ms = inicio.elapsed();
    qInfo("waited %lld ms for a limit of %d s", ms, kLimite);
    // Per second the lower bound is 900 ms: with kLimite 2, true for 1800 <= ms < 4000.
    return ms >= kLimite * 900 && ms < kLimite * 2000;
}

}  // namespace servidor

OwnServer& PruebaServidor::servidor()
{
    // Created on the first call and kept until cleanupTestCase, because starting one takes
    // seconds.
    if (!servidor_)
        servidor_ = std::make_unique<OwnServer>();
    // A start that failed is reported again on every call, with the script's output. qFail records
    // the failure and returns, so the reference is still returned.
    if (servidor_->port <= 0)
        QTest::qFail(qPrintable("no server of the test's own: " + servidor_->why), __FILE__, __LINE__);
    return *servidor_;
}

OwnServer* PruebaServidor::servidorConLimite()
{
    OwnServer& srv = servidor();
    // Relies on servidor() having just failed the test when the server did not start.
    if (QTest::currentTestFailed())
        return nullptr;
    enServidor_.emplace(srv);
    ado::Connection::setWaitLimitHook(kLimite);
    return &srv;
}

bool PruebaServidor::abrirConArticulo(OwnServer& srv)
{
    QString error;
    if (!tarvikdb::createMariaDbDatabase(srv.host, srv.port, "root", "", "Inventario", true, &error)) {
        QTest::qFail(qPrintable(error), __FILE__, __LINE__);
        return false;
    }
    ado::Connection& cn = Conexion();
    cn.ConnectionString = srv.text();
    // The insert runs through the application's own recordset helper, on the connection just
    // opened.
    if (!Trap([&] { cn.Open(); }) || !AbrirRecordset("INSERT INTO ARTICULOS (codigo_art, cantidad) VALUES ('A1', 10)")) {
        QTest::qFail("the store did not open", __FILE__, __LINE__);
        return false;
    }
    // Clears messages raised while setting up, so the test sees only the ones its own steps raise.
    msgtest::clear();
    return true;
}

std::unique_ptr<fVentas> PruebaServidor::ventaLista(const teststore::Target& t)
{
    fac::firmar();
    fac::articulo(t, "A1", 10, 100, 90, 80, 18, 60);
    fac::pagarCon();
    auto w = fac::nueva<fVentas>(gModoFormulario);
    fac::linea(*w, "A1", "2");
    // Sets the amount paid to the value of the Total box.
    fac::escribir(*w, enc::Abono, fac::caja(*w, enc::Total));  // paid in full
    msgtest::clear();
    return w;
}

void PruebaServidor::vendidaUnaVez(const teststore::Target& t)
{
    // 10 in stock less the 2 sold leaves 8. One row in each table shows the sale was stored once
    // and not twice.
    QCOMPARE(fac::stock(t, "A1"), 8);
    for (const char* tabla : {"Ventas", "Detalles_FacVen", "Kardex"})
        QVERIFY2(fac::filas(t, tabla) == 1, tabla);
}

void PruebaServidor::init()
{
    // QSKIP ends the test here, before the message catcher is installed.
    if (!teststore::mariadb())
        QSKIP("a local file has no server to stop");
    msgtest::install();
    ReiniciarVariablesGlobales();
}

void PruebaServidor::cleanup()
{
    // Restores the environment's host and port before the fixtures of the next test read them.
    enServidor_.reset();
    delete VentanaAbierta<fSplash>();
    fSplash::SetTextoConexionServidorParaPruebas(QString());
    SetAppPath(QString());
    if (servidor_) {
        // Thaws before checking down, so a test that froze the server leaves it running for the
        // next test, which shares it.
        servidor_->thaw();
        if (servidor_->down && !servidor_->resume())
            qWarning("the test's server did not start again: %s", qPrintable(servidor_->why));
    }
    // The hooks are static on Connection, so they are cleared here to keep them out of the next
    // test.
    ado::Connection::setWaitLimitHook(0);
    ado::Connection::setWriteHook(nullptr);
    ado::Connection::setCommitHook({});
    Conexion().Close();
    msgtest::uninstall();
    ReiniciarVariablesGlobales();
}
