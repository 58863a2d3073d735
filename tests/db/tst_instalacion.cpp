// The set-up tool as a shop runs it, on SQLite and on
// MariaDB: what it creates is for its owner alone, the passwords it stores
// or finds kept as typed become hashes that leave no trace of the typed
// text in the file, and the server's password never needs the command line.
#include "Claves.h"
#include "StoreSetup.h"
#include "TestStore.h"
#include "adodb.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest/QtTest>

#include <sys/stat.h>

using teststore::Target;

namespace {

// The permission bits of path; -1 when it is missing.
int modo(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

struct Salida {
    bool ok = false;
    QString texto;
};

// Runs the set-up with args; password, unless null, in
// TARVIK_MARIADB_PASSWORD. Its standard input is no terminal.
Salida setup(const QStringList& args, const QString& password = QString())
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("TARVIK_MARIADB_PASSWORD");
    if (!password.isNull())
        env.insert("TARVIK_MARIADB_PASSWORD", password);
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(QStringLiteral(TARVIK_SETUP), args);
    Salida s;
    s.ok = p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    s.texto = QString::fromUtf8(p.readAll());
    return s;
}

// The set-up's arguments on t, as run.sh gives them; the program's folder
// for the picture folders.
QStringList argumentos(const Target& t, const QString& programa)
{
    if (!teststore::mariadb())
        return {"--sqlite", t.sqlitePath, "--imagenes", programa};
    return {"--mariadb",
            "--host",
            teststore::serverHost(),
            "--port",
            QString::number(teststore::serverPort()),
            "--user",
            "root",
            "--database",
            t.database,
            "--imagenes",
            programa};
}

QString clave(const Target& t, const QString& usuario)
{
    return teststore::scalarRaw(t, "SELECT password_usu FROM usuarios WHERE codigo_usu = '" + usuario + "'").toString();
}

}  // namespace

class TstInstalacion : public QObject {
    Q_OBJECT
private slots:
    // The set-up's store and picture folders are for their owner alone, and
    // so are the files SQLite puts beside the store while the program
    // works on it; a store the owner opened to others on purpose keeps
    // working as it is.
    void permisos()
    {
        QTemporaryDir dir;
        const QString programa = dir.filePath("programa");
        QVERIFY(QDir().mkpath(programa));
        Target t;
        if (teststore::mariadb()) {
            t = teststore::fresh();
            if (QTest::currentTestFailed())
                return;
        } else {
            t.provider = "Microsoft.Jet.OLEDB.4.0";
            t.sqlitePath = t.connectionString = QDir(programa).filePath("Inventario.qln");
        }
        const Salida s = setup(argumentos(t, programa), "");
        QVERIFY2(s.ok, qPrintable(s.texto));
        for (const char* carpeta : {"Imagenes", "Imagenes/Articulos", "Imagenes/Clientes", "Imagenes/Proveedores"})
            QCOMPARE(modo(QDir(programa).filePath(carpeta)), 0700);
        if (teststore::mariadb())
            return;
        QCOMPARE(modo(t.sqlitePath), 0600);
        // The seed's password "1234" only as its hash.
        QVERIFY(!teststore::fileBytes(t).contains("1234"));
        QVERIFY(claves::Coincide("1234", clave(t, "1")));

        auto escribir = [&](const QString& nombre) {
            ado::Connection cn;
            teststore::openOn(cn, t);
            ado::Recordset rs;
            rs.Open("Select * from CLIENTES Where codigo_cli = '0'", cn);
            rs.Fields("nombre_cli").setValue(nombre);
            rs.Update();
            for (const char* lado : {"-wal", "-shm"})
                QCOMPARE(modo(t.sqlitePath + lado), modo(t.sqlitePath));
        };
        escribir("UNO");
        QVERIFY(!QTest::currentTestFailed());
        QVERIFY(::chmod(QFile::encodeName(t.sqlitePath).constData(), 0644) == 0);
        escribir("DOS");
        QVERIFY(!QTest::currentTestFailed());
        QCOMPARE(modo(t.sqlitePath), 0644);
        QCOMPARE(teststore::scalarRaw(t, "SELECT nombre_cli FROM CLIENTES WHERE codigo_cli = '0'").toString(), QString("DOS"));
    }

    // A store of an earlier version, its passwords kept as typed and one of
    // them changed before: the set-up hashes them, and neither they nor the
    // one changed remain anywhere in the file; no other row changes, and a
    // second run finds nothing more to do.
    void clavesDeUnaVersionAnterior()
    {
        TESTSTORE_FRESH(t);
        // Users that came and went filled pages that are free now.
        QStringList antes = {"Vieja-Clave-11", "Clave-Actual-22", "Cajero-Clave-33"}, idas;
        for (int i = 0; i < 100; ++i) {
            antes << QString("Clave-De-Uno-Que-Se-Fue-%1-xxxxxxxxxxxxxxxxxxxx").arg(i, 3, 10, QChar('0'));
            idas << QString("INSERT INTO usuarios VALUES (1, '%1', 'IDO %1', '%2', 'Asistente')").arg(100 + i).arg(antes.last());
        }
        teststore::execRawAsBefore(t,
                                   idas
                                       + QStringList{"DELETE FROM usuarios WHERE nombre_usu LIKE 'IDO %'",
                                                     "UPDATE usuarios SET password_usu = 'Vieja-Clave-11'",
                                                     "INSERT INTO usuarios VALUES (1, '2', 'CAJERO', 'Cajero-Clave-33', 'Asistente')",
                                                     "INSERT INTO usuarios VALUES (1, '3', 'NADIE', NULL, 'Asistente')",
                                                     "UPDATE usuarios SET password_usu = 'Clave-Actual-22' WHERE codigo_usu = '1'"});
        if (QTest::currentTestFailed())
            return;
        // Those changed or removed are freed, not gone.
        const auto quedan = [&] {
            QStringList q;
            const QByteArray b = teststore::fileBytes(t);
            for (const QString& c : antes)
                if (b.contains(c.toLatin1()))
                    q << c;
            return q;
        };
        if (!teststore::mariadb()) {
            const QStringList q = quedan();
            QVERIFY2(q.contains(antes[0]) && q.contains(antes[1]) && q.size() > 3, qPrintable(q.join(' ')));
        }
        const auto filas = [&] {
            return teststore::queryRaw(t, "SELECT codigo_usu, nombre_usu, nivel_usu FROM usuarios ORDER BY codigo_usu");
        };
        const QList<QVariantList> usuarios = filas();

        QTemporaryDir dir;
        Salida s = setup(argumentos(t, dir.path()), "");
        QVERIFY2(s.ok, qPrintable(s.texto));
        QVERIFY2(s.texto.contains("se cifraron 2 claves de usuarios guardadas sin cifrar"), qPrintable(s.texto));
        QVERIFY(claves::EsCifrada(clave(t, "1")) && claves::Coincide("Clave-Actual-22", clave(t, "1")));
        QVERIFY(claves::EsCifrada(clave(t, "2")) && claves::Coincide("Cajero-Clave-33", clave(t, "2")));
        QVERIFY(teststore::scalarRaw(t, "SELECT password_usu FROM usuarios WHERE codigo_usu = '3'").isNull());
        QCOMPARE(filas(), usuarios);
        if (!teststore::mariadb())
            QCOMPARE(quedan(), QStringList());

        const QString hash = clave(t, "1");
        s = setup(argumentos(t, dir.path()), "");
        QVERIFY2(s.ok, qPrintable(s.texto));
        QVERIFY2(!s.texto.contains("cifr"), qPrintable(s.texto));
        QCOMPARE(clave(t, "1"), hash);
    }

    // Two set-ups of one new server store started at the same moment (two
    // nodes of a cluster, or one server) leave it made once, whole: one
    // says it made it, the other that another set-up made it, and both end
    // well; nothing half made is left beside it.
    void dosInstalacionesALaVez()
    {
        if (!teststore::mariadb())
            QSKIP("a local file is made by one exclusive create");
        TESTSTORE_FRESH(t);
        QTemporaryDir dir;
        const int tablas =
            teststore::scalarRaw(t, "SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE()").toInt();
        const int empresas = teststore::scalarRaw(t, "SELECT COUNT(*) FROM empresas").toInt();
        for (int vuelta = 0; vuelta < 4; ++vuelta) {
            const QString nombre = t.database + "_dos" + QString::number(vuelta);
            Target otro = t;
            otro.database = nombre;
            QStringList args = argumentos(otro, dir.path());
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("TARVIK_MARIADB_PASSWORD", "");
            QProcess a, b;
            for (QProcess* p : {&a, &b}) {
                p->setProcessEnvironment(env);
                p->setProcessChannelMode(QProcess::MergedChannels);
                p->setStandardInputFile(QProcess::nullDevice());
            }
            a.start(QStringLiteral(TARVIK_SETUP), args);
            b.start(QStringLiteral(TARVIK_SETUP), args);
            QStringList dichos;
            for (QProcess* p : {&a, &b}) {
                QVERIFY(p->waitForFinished(120000));
                const QString texto = QString::fromUtf8(p->readAll());
                QVERIFY2(p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0, qPrintable(texto));
                dichos << texto;
            }
            const QString ambos = dichos.join(" | ");
            QCOMPARE(dichos.filter("Creada la base de datos " + nombre).size(), 1);
            QVERIFY2(
                dichos.filter("La base de datos " + nombre + " ya existe; tiene todas sus tablas e índices, no se modifica.").size()
                    == 1,
                qPrintable(ambos));
            QCOMPARE(
                teststore::scalarRaw(otro, "SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE()").toInt(),
                tablas);
            QCOMPARE(teststore::scalarRaw(otro, "SELECT COUNT(*) FROM empresas").toInt(), empresas);
            QCOMPARE(teststore::scalarRaw(otro, "SELECT COUNT(*) FROM information_schema.SCHEMATA WHERE SCHEMA_NAME LIKE '" + nombre
                                                    + "\\_nuevo\\_%'")
                         .toInt(),
                     0);
            teststore::execRaw(t, "DROP DATABASE " + nombre);
        }
    }

    // A server store of an earlier version, its stock card and invoice
    // lines without the key column: the set-up says it wrote those tables
    // anew, and that their data stayed as it was.
    void clavesDeFilasAnteriores()
    {
        if (!teststore::mariadb())
            QSKIP("every table of a local file numbers its rows");
        TESTSTORE_FRESH(t);
        QTemporaryDir dir;
        teststore::execRaw(t, "INSERT INTO ARTICULOS (codigo_art) VALUES ('A9')");
        teststore::execRaw(t, "INSERT INTO Kardex VALUES ('A9', '2010-09-02', 'uno', '1', '-', 1, 1)");
        for (const char* tabla : {"Kardex", "Detalles_FacVen", "Detalles_FacCom"})
            teststore::execRaw(t, QString("ALTER TABLE %1 DROP COLUMN rowid").arg(tabla));
        const Salida s = setup(argumentos(t, dir.path()), "");
        QVERIFY2(s.ok, qPrintable(s.texto));
        QVERIFY2(s.texto.contains("se agregaron 3 tablas o índices que faltaban. Para darle su clave a cada fila se escribieron de "
                                  "nuevo enteras las tablas Detalles_FacCom, Detalles_FacVen y Kardex: cada fila recibió un número "
                                  "propio y sus datos quedaron como estaban."),
                 qPrintable(s.texto));
        QVERIFY2(!s.texto.contains("sin tocar"), qPrintable(s.texto));
        QCOMPARE(teststore::scalarRaw(t, "SELECT concepto FROM Kardex").toString(), QString("uno"));
    }

    // The server's password comes from the environment, or is empty with
    // no terminal to ask on; the option that shows it to every user of the
    // machine still works, with a warning, and its help says so.
    void claveDelServidor()
    {
        const Salida ayuda = setup({"--help"});
        QVERIFY(ayuda.texto.contains("TARVIK_MARIADB_PASSWORD"));
        QVERIFY(ayuda.texto.contains("lista de procesos"));
        if (!teststore::mariadb())
            return;
        TESTSTORE_FRESH(t);
        QTemporaryDir dir;
        const QStringList args = argumentos(t, dir.path());
        // The test server's root takes no password.
        Salida s = setup(args, "mala");
        QVERIFY2(!s.ok && s.texto.contains("No se pudo conectar con el servidor"), qPrintable(s.texto));
        s = setup(args, "");
        QVERIFY2(s.ok, qPrintable(s.texto));
        s = setup(args);
        QVERIFY2(s.ok, qPrintable(s.texto));
        s = setup(args + QStringList{"--password", ""});
        QVERIFY2(s.ok && !s.texto.contains("Aviso"), qPrintable(s.texto));
        s = setup(args + QStringList{"--password", "mala"}, "");
        QVERIFY2(!s.ok && s.texto.contains("se ve en la lista de procesos"), qPrintable(s.texto));
    }
};

QTEST_GUILESS_MAIN(TstInstalacion)
#include "tst_instalacion.moc"
