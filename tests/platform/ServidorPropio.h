// A MariaDB server of the test's own for the tests that stop it, freeze it
// or start it again, and the fixtures on it. On the SQLite run there is no
// server to stop: the tests skip.
#pragma once

#include "../invoicing/Facturacion.h"
#include "AppPath.h"
#include "Procesos.h"
#include "StoreSetup.h"
#include "TestStore.h"
#include "adodb.h"
#include "fSplash.h"
#include "mFuncionesCajas.h"
#include "mSubRutinas_facturas.h"
#include "mVentanas.h"
#include "msgbox.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <condition_variable>
#include <future>
#include <mutex>
#include <optional>
#include <signal.h>

using teststore::Target;

namespace servidor {

// A server of the test's own, so that stopping it disturbs no other test.
struct OwnServer {
    QString dir, host, why;
    int port = 0;
    int pid = 0;              // the process while it is frozen
    std::future<void> vigia;  // thaws it if the test does not
    std::mutex m;
    std::condition_variable cv;
    OwnServer();
    ~OwnServer();
    static QString script();
    bool down = false;  // halted, to be resumed
    bool halt() { return down = command(QStringLiteral("halt")); }
    bool resume();
    // The process stops answering, as one stopped or cut off by the network
    // would; its connections stay open.
    bool freeze();
    void thaw();
    bool stopped() const;
    bool command(const QString& c);
    QString text() const;
};

int cantidad();

const char* const kPerdida = "Se perdió la conexión con el servidor de la base de datos";
const char* const kSinRespuesta = "El servidor de la base de datos no respondió a tiempo y el trabajo no se guardó";
const char* const kSinLeer = "El servidor de la base de datos no respondió a tiempo y no se pudieron leer ";

// The wait limit of these tests, in seconds.
constexpr int kLimite = 2;

// The fixtures reach the store through the server the environment names.
struct OnServer {
    QByteArray host = qgetenv("TARVIK_MARIADB_HOST"), port = qgetenv("TARVIK_MARIADB_PORT");
    explicit OnServer(const OwnServer& s)
    {
        qputenv("TARVIK_MARIADB_HOST", s.host.toUtf8());
        qputenv("TARVIK_MARIADB_PORT", QByteArray::number(s.port));
    }
    ~OnServer()
    {
        qputenv("TARVIK_MARIADB_HOST", host);
        qputenv("TARVIK_MARIADB_PORT", port);
    }
};

// Whether the wait since inicio took one limit: at least the limit, and
// short of two. Its length goes to the log.
bool unaEspera(const QElapsedTimer& inicio);

}  // namespace servidor

using namespace servidor;

class PruebaServidor : public QObject {
    Q_OBJECT
protected:
    std::unique_ptr<OwnServer> servidor_;

    // One server for the whole run: starting one takes seconds.
    OwnServer& servidor();

    // The server, with the fixtures' stores made on it until the test ends
    // and the wait limit kLimite; null when there is none, and the test
    // failed.
    OwnServer* servidorConLimite();
    std::optional<OnServer> enServidor_;

    // Conexion() open on a new store of srv with article A1 at 10; false
    // when that failed, and so did the test.
    static bool abrirConArticulo(OwnServer& srv);

    // On the store t: a new sale of two of A1 (10 in stock), paid in full,
    // ready to apply.
    static std::unique_ptr<fVentas> ventaLista(const teststore::Target& t);
    // The sale of ventaLista stored once.
    static void vendidaUnaVez(const teststore::Target& t);

protected slots:
    void init();
    void cleanup();
    void cleanupTestCase() { servidor_.reset(); }
};
