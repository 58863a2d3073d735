// A print server of the test's own, for the real print path: the system's
// cupsd run in a folder of its own on a socket of its own, with one queue,
// "Recibos", whose device writes each job it takes to a file. The program
// reaches it through CUPS_SERVER, which Dirigir sets before anything in
// the process prints (the printing library keeps what it read first). With
// the server stopped the process sees no printer at all.
#pragma once

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinterInfo>
#include <QProcess>
#include <QString>
#include <QThread>

#include <algorithm>

namespace impresion {

inline const QString kCupsd = QStringLiteral("/usr/sbin/cupsd");
inline const QString kCola = QStringLiteral("Recibos");

// How the queue stands.
enum class Cola { Predeterminada, NoPredeterminada, Detenida };

class Servidor {
public:
    // carpeta: an empty folder, with a short path (the socket lives there).
    explicit Servidor(const QString& carpeta) : dir_(carpeta) {}
    ~Servidor() { Parar(); }
    Servidor(const Servidor&) = delete;
    Servidor& operator=(const Servidor&) = delete;

    QString Socket() const { return dir_ + QStringLiteral("/cups.sock"); }
    // Every print of this process goes to the server of carpeta.
    static void Dirigir(const QString& carpeta)
    {
        qputenv("CUPS_SERVER", QFile::encodeName(carpeta + QStringLiteral("/cups.sock")));
        qunsetenv("LPDEST");
        qunsetenv("PRINTER");
    }

    // Starts the server with the queue as asked and waits until printing
    // sees it; false with the reason in error() when it does not come up.
    bool Arrancar(Cola cola)
    {
        Parar();
        if (!QFileInfo(kCupsd).isExecutable())
            return fallo(QStringLiteral("cupsd is missing (scripts/deps.sh installs cups-daemon)"));
        const QString salida = dir_ + QStringLiteral("/salida");
        QDir(salida).removeRecursively();  // the pages of an earlier run
        QDir().mkpath(dir_ + QStringLiteral("/bin/backend"));
        QDir().mkpath(salida);
        for (const char* sub : {"spool", "cache", "state", "log"})
            QDir().mkpath(dir_ + QLatin1Char('/') + QLatin1String(sub));
        // The scheduler runs the device as another user: it must reach the
        // folders and write the pages.
        for (const QString& d : {dir_, dir_ + QStringLiteral("/bin"), dir_ + QStringLiteral("/bin/backend")})
            QFile::setPermissions(d, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                                         | QFile::ReadOther | QFile::ExeOther);
        QFile::setPermissions(salida, QFileDevice::Permissions(0x7777));
        QFile::link(QStringLiteral("/usr/lib/cups/daemon"), dir_ + QStringLiteral("/bin/daemon"));
        const QString dispositivo = dir_ + QStringLiteral("/bin/backend/pagina");
        if (!escribir(dispositivo, "#!/bin/sh\n"
                                   "[ $# -eq 0 ] && exit 0\n"
                                   "out=${DEVICE_URI#pagina:}.$1\n"
                                   "if [ -n \"$6\" ]; then cat \"$6\" > \"$out.tmp\"; else cat > \"$out.tmp\"; fi\n"
                                   "mv \"$out.tmp\" \"$out\"\n"))
            return false;
        QFile::setPermissions(dispositivo, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                               | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
        const QByteArray d = QFile::encodeName(dir_);
        if (!escribir(dir_ + QStringLiteral("/cupsd.conf"), "Listen " + d + "/cups.sock\nLogLevel warn\nWebInterface No\n"
                                                            "Browsing No\n<Location />\n  Order allow,deny\n  Allow all\n"
                                                            "</Location>\n")
            || !escribir(dir_ + QStringLiteral("/cups-files.conf"),
                         "FileDevice No\nServerRoot " + d + "\nRequestRoot " + d + "/spool\nCacheDir " + d + "/cache\nStateDir "
                             + d + "/state\nTempDir " + d + "/spool\nErrorLog " + d + "/log/error_log\nAccessLog " + d
                             + "/log/access_log\nPageLog " + d + "/log/page_log\nDataDir /usr/share/cups\nServerBin " + d
                             + "/bin\n")
            || !escribir(dir_ + QStringLiteral("/printers.conf"),
                         QByteArray(cola == Cola::NoPredeterminada ? "<Printer " : "<DefaultPrinter ") + kCola.toLatin1()
                             + ">\nInfo Impresora de prueba\nDeviceURI pagina:" + QFile::encodeName(salida)
                             + "/pagina\nState " + (cola == Cola::Detenida ? "Stopped" : "Idle")
                             + "\nAccepting Yes\nShared No\n"
                             + (cola == Cola::NoPredeterminada ? "</Printer>\n" : "</DefaultPrinter>\n")))
            return false;
        proceso_.start(kCupsd, {QStringLiteral("-f"), QStringLiteral("-c"), dir_ + QStringLiteral("/cupsd.conf"),
                                QStringLiteral("-s"), dir_ + QStringLiteral("/cups-files.conf")});
        if (!proceso_.waitForStarted(10000))
            return fallo(QStringLiteral("cupsd did not start"));
        for (QDeadlineTimer plazo(20000); !plazo.hasExpired(); QThread::msleep(50)) {
            if (proceso_.state() != QProcess::Running)
                return fallo(QStringLiteral("cupsd ended: ") + registro());
            if (QPrinterInfo::availablePrinterNames().contains(kCola))
                return true;
        }
        return fallo(QStringLiteral("the queue did not show: ") + registro());
    }

    void Parar()
    {
        if (proceso_.state() == QProcess::NotRunning)
            return;
        proceso_.terminate();
        if (!proceso_.waitForFinished(10000)) {
            proceso_.kill();
            proceso_.waitForFinished(5000);
        }
    }

    // The pages the queue's device wrote, each whole, oldest first; waits up
    // to plazoMs for cuantas of them.
    QList<QByteArray> Paginas(int cuantas = 0, int plazoMs = 15000) const
    {
        QList<QByteArray> paginas;
        for (QDeadlineTimer plazo(plazoMs);; QThread::msleep(50)) {
            paginas.clear();
            const QDir salida(dir_ + QStringLiteral("/salida"));
            QStringList nombres = salida.entryList({QStringLiteral("pagina.*")}, QDir::Files);
            nombres.removeIf([](const QString& n) { return n.endsWith(QStringLiteral(".tmp")); });
            std::sort(nombres.begin(), nombres.end(), [](const QString& a, const QString& b) {
                return a.section(QLatin1Char('.'), -1).toInt() < b.section(QLatin1Char('.'), -1).toInt();
            });
            for (const QString& n : nombres) {
                QFile f(salida.filePath(n));
                if (f.open(QIODevice::ReadOnly))
                    paginas << f.readAll();
            }
            if (paginas.size() >= cuantas || plazo.hasExpired())
                return paginas;
        }
    }

    QString error() const { return error_; }

private:
    bool fallo(const QString& e)
    {
        error_ = e;
        return false;
    }
    bool escribir(const QString& ruta, const QByteArray& texto)
    {
        QFile f(ruta);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(texto) == texto.size())
            return true;
        return fallo(QStringLiteral("cannot write ") + ruta);
    }
    QString registro() const
    {
        QFile f(dir_ + QStringLiteral("/log/error_log"));
        return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll().right(2000)) : QString();
    }

    QString dir_;
    QProcess proceso_;
    QString error_;
};

}  // namespace impresion
