// tarvik-setup: creates an empty Tarvik store.
//   tarvik-setup --sqlite PATH [--imagenes FOLDER]
//   tarvik-setup --mariadb [--host H] [--port P] [--user U] [--database D] [--imagenes FOLDER]
// The server's password comes from TARVIK_MARIADB_PASSWORD or is asked on
// the terminal; --password W still takes it, in sight of every user of the
// machine. An existing Tarvik store only gets the tables and indexes it lacks (and a
// local file fresh statistics) and its users' passwords still kept as typed
// hashed; no other value is touched, though a server table given a key
// column is written anew whole; anything else that is already there is
// refused untouched. Two set-ups of one new server store at once leave it
// made once, whole. The picture folders are made in the program's folder:
// FOLDER, or for a local store the folder of its file, which the program
// opens from its own. What it creates is for its owner alone.
#include "StoreSetup.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

// The server's password typed on the terminal, not shown.
static QString pedirClave(const QString& usuario, const QString& servidor)
{
    QTextStream err(stderr);
    err << "Contraseña de " << usuario << " en el servidor " << servidor << ": " << Qt::flush;
    termios antes{};
    const bool terminal = tcgetattr(STDIN_FILENO, &antes) == 0;
    if (terminal) {
        termios sinEco = antes;
        sinEco.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &sinEco);
    }
    QTextStream in(stdin);
    const QString clave = in.readLine();
    if (terminal)
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &antes);
    err << "\n";
    return clave;
}

// What the set-up did to an existing store: the tables and indexes it lacked
// (the tables it gave a key column written anew), a local file's statistics
// gathered again, the users' passwords still kept as typed hashed.
static QString hecho(int indices, bool estadisticas, int claves, const QStringList& reescritas = {})
{
    if (indices == 0 && claves == 0)
        return estadisticas ? QStringLiteral("tiene todas sus tablas e índices; se actualizaron sus estadísticas, sin tocar ninguna fila.")
                            : QStringLiteral("tiene todas sus tablas e índices, no se modifica.");
    QStringList partes;
    if (indices == 1)
        partes << QStringLiteral("se agregó 1 tabla o índice que faltaba");
    else if (indices > 1)
        partes << QStringLiteral("se agregaron %1 tablas o índices que faltaban").arg(indices);
    if (estadisticas)
        partes << QStringLiteral("se actualizaron sus estadísticas");
    if (claves == 1)
        partes << QStringLiteral("se cifró 1 clave de usuario guardada sin cifrar");
    else if (claves > 1)
        partes << QStringLiteral("se cifraron %1 claves de usuarios guardadas sin cifrar").arg(claves);
    const QString ultima = partes.takeLast();
    QString texto = partes.isEmpty() ? ultima : partes.join(QStringLiteral(", ")) + QStringLiteral(" y ") + ultima;
    if (indices == 0)
        texto = QStringLiteral("tiene todas sus tablas e índices; ") + texto;
    if (reescritas.isEmpty())
        return texto + (claves > 0 ? QStringLiteral(", sin tocar ninguna otra fila.") : QStringLiteral(", sin tocar ninguna fila."));
    QStringList tablas = reescritas;
    tablas.sort(Qt::CaseInsensitive);
    const QString ultimaTabla = tablas.takeLast();
    const QString cuales = tablas.isEmpty() ? QStringLiteral("se escribió de nuevo entera la tabla ") + ultimaTabla
                                            : QStringLiteral("se escribieron de nuevo enteras las tablas ") + tablas.join(QStringLiteral(", "))
                                                  + QStringLiteral(" y ") + ultimaTabla;
    return texto + QStringLiteral(". Para darle su clave a cada fila ") + cuales
           + QStringLiteral(": cada fila recibió un número propio y sus datos quedaron como estaban")
           + (claves > 0 ? QStringLiteral("; ninguna otra fila cambió.") : QStringLiteral("."));
}

int main(int argc, char* argv[])
{
    // The store, the files SQLite puts beside it and the folders: for the
    // owner alone.
    umask(077);
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tarvik-setup"));

    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Crea el almacén de datos de Tarvik con sus tablas y los datos iniciales."));
    p.addHelpOption();
    const QCommandLineOption sqlite(QStringLiteral("sqlite"), QStringLiteral("Archivo local a crear."),
                                    QStringLiteral("archivo"));
    const QCommandLineOption mariadb(QStringLiteral("mariadb"), QStringLiteral("Crear la base de datos en un servidor MariaDB."));
    const QCommandLineOption host(QStringLiteral("host"), QStringLiteral("Servidor (localhost)."), QStringLiteral("host"),
                                  QStringLiteral("localhost"));
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("Puerto (3306)."), QStringLiteral("puerto"),
                                  QStringLiteral("3306"));
    const QCommandLineOption user(QStringLiteral("user"), QStringLiteral("Usuario (root)."), QStringLiteral("usuario"),
                                  QStringLiteral("root"));
    const QCommandLineOption password(
        QStringLiteral("password"),
        QStringLiteral("Contraseña del servidor. ATENCIÓN: cualquier usuario de la máquina la ve en la lista de procesos; "
                       "mejor póngala en la variable de entorno TARVIK_MARIADB_PASSWORD (vacía si el servidor no la pide). "
                       "Sin ninguna de las dos se pide en la terminal, sin mostrarla (vacía cuando no hay terminal)."),
        QStringLiteral("clave"), QString());
    const QCommandLineOption database(QStringLiteral("database"), QStringLiteral("Base de datos (Inventario)."),
                                      QStringLiteral("nombre"), QStringLiteral("Inventario"));
    const QCommandLineOption imagenes(QStringLiteral("imagenes"),
                                      QStringLiteral("Carpeta del programa en la que crear las carpetas de imágenes "
                                                     "(con --sqlite, la del archivo)."),
                                      QStringLiteral("carpeta"));
    p.addOptions({sqlite, mariadb, host, port, user, password, database, imagenes});
    p.process(app);

    QTextStream out(stdout);
    QTextStream err(stderr);

    if (p.isSet(sqlite) == p.isSet(mariadb)) {
        err << "Indique --sqlite ARCHIVO o --mariadb\n";
        return 2;
    }

    // After the store: the folders the picture dialogs start in.
    auto carpetas = [&](const QString& programa) {
        if (programa.isEmpty())
            return 0;
        QString e;
        if (!tarvikdb::createPictureFolders(programa, &e)) {
            err << "No se crearon las carpetas de imágenes: " << e << "\n";
            return 1;
        }
        out << "Carpetas de imágenes en " << QDir(programa).filePath(QStringLiteral("Imagenes")) << "\n";
        return 0;
    };

    QString error;
    if (p.isSet(sqlite)) {
        const QString path = p.value(sqlite);
        const QString programa = p.isSet(imagenes) ? p.value(imagenes) : QFileInfo(path).absolutePath();
        if (QFileInfo::exists(path)) {
            const int n = tarvikdb::addMissingSqliteIndexes(path, &error);
            if (n < 0) {
                err << "No se modifica " << path << ": " << error << "\n";
                return 1;
            }
            const int c = tarvikdb::hashSqlitePasswords(path, &error);
            if (c < 0) {
                err << "No se cifraron las claves de los usuarios de " << path << ": " << error << "\n";
                return 1;
            }
            out << "El archivo " << path << " ya existe; " << hecho(n, true, c) << "\n";
            return carpetas(programa);
        }
        if (!tarvikdb::createSqliteStore(path, &error)) {
            err << "No se pudo crear " << path << ": " << error << "\n";
            return 1;
        }
        out << "Creado " << path << "\n";
        return carpetas(programa);
    }

    bool portOk = false;
    const int portNo = p.value(port).toInt(&portOk);
    if (!portOk || portNo <= 0 || portNo > 65535) {
        err << "Puerto no válido: " << p.value(port) << "\n";
        return 2;
    }
    QString clave;
    if (p.isSet(password)) {
        clave = p.value(password);
        if (!clave.isEmpty())
            err << "Aviso: la contraseña dada con --password se ve en la lista de procesos; use la variable "
                   "TARVIK_MARIADB_PASSWORD\n";
    } else if (qEnvironmentVariableIsSet("TARVIK_MARIADB_PASSWORD")) {
        clave = qEnvironmentVariable("TARVIK_MARIADB_PASSWORD");
    } else if (isatty(STDIN_FILENO)) {
        clave = pedirClave(p.value(user), p.value(host));
    }
    const QString db = p.value(database);
    const int tables = tarvikdb::mariaDbTableCount(p.value(host), portNo, p.value(user), clave, db, &error);
    if (tables < 0) {
        err << "No se pudo conectar con el servidor: " << error << "\n";
        return 1;
    }
    bool existe = tables > 0;
    if (!existe) {
        if (tarvikdb::createMariaDbDatabase(p.value(host), portNo, p.value(user), clave, db, false, &error, &existe)) {
            out << "Creada la base de datos " << db << "\n";
            return carpetas(p.value(imagenes));
        }
        if (!existe) {
            err << "No se pudo crear la base de datos " << db << ": " << error << "\n";
            return 1;
        }
        // Another set-up made it at the same moment, whole: it is the
        // existing store below.
        out << "Otra instalación creó la base de datos " << db << " al mismo tiempo que esta.\n";
    }
    QStringList reescritas;
    const int n = tarvikdb::addMissingMariaDbIndexes(p.value(host), portNo, p.value(user), clave, db, &error, &reescritas);
    if (n < 0) {
        err << "No se modifica la base de datos " << db << ": " << error << "\n";
        return 1;
    }
    const int c = tarvikdb::hashMariaDbPasswords(p.value(host), portNo, p.value(user), clave, db, &error);
    if (c < 0) {
        err << "No se cifraron las claves de los usuarios de la base de datos " << db << ": " << error << "\n";
        return 1;
    }
    out << "La base de datos " << db << " ya existe; " << hecho(n, false, c, reescritas) << "\n";
    return carpetas(p.value(imagenes));
}
