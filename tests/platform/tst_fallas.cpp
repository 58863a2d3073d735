// The store under faults: files that are not the
// program's, read-only stores, locks held elsewhere, a full disk, and texts
// and boxes at the length of their columns.
#include "AppPath.h"
#include "OtraEstacion.h"
#include "Procesos.h"
#include "StoreSetup.h"
#include "TestStore.h"
#include "adodb.h"
#include "fClientes.h"
#include "fSplash.h"
#include "mFuncionesCajas.h"
#include "mVentanas.h"
#include "msgbox.h"

#include <QClipboard>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using teststore::Target;

namespace {

// Returns the SHA-256 of the whole file, or an empty array when it cannot be opened, so a file
// that vanished compares unequal to one that was there.
QByteArray checksum(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// A small memory file system of its own; gone with the object.
struct SmallDisk {
    // The temporary folder owns the mount point; the tmpfs is mounted over a subfolder of it, and
    // the folder is removed only after the destructor unmounts.
    QTemporaryDir root;
    QString dir, why;
    bool mounted = false;
    // The size is passed straight to the tmpfs option (for example "2m" or "4m"); when the mount
    // fails, mounted stays false and why keeps the command's text for the skip message.
    explicit SmallDisk(const QString& size)
    {
        dir = root.filePath(QStringLiteral("disco"));
        QDir().mkpath(dir);
        bool ok = false;
        why = procesos::Ejecutar(QStringLiteral("mount"), {"-t", "tmpfs", "-o", "size=" + size, "tmpfs", dir}, &ok);
        mounted = ok;
    }
    // Remounting read-only keeps the files already copied in, so a store can be placed on the disk
    // first and then frozen.
    bool readOnly() { return runOk({"-o", "remount,ro", dir}); }
    ~SmallDisk()
    {
        // Only a disk that was really mounted is unmounted; on a failed mount, nothing runs.
        if (mounted)
            procesos::Ejecutar(QStringLiteral("umount"), {dir});
    }
    bool runOk(const QStringList& args)
    {
        bool ok = false;
        why = procesos::Ejecutar(QStringLiteral("mount"), args, &ok);
        return ok;
    }
};

// A file or folder that even root cannot change, until the object goes.
struct Immutable {
    QString path, why;
    bool set = false;
    // set reports whether chattr succeeded, which usually needs root; callers skip when it is
    // false.
    explicit Immutable(const QString& p) : path(p) { why = procesos::Ejecutar(QStringLiteral("chattr"), {"+i", p}, &set); }
    ~Immutable()
    {
        // The flag is cleared again so the temporary folder holding the file can be deleted
        // afterwards.
        if (set)
            procesos::Ejecutar(QStringLiteral("chattr"), {"-i", path});
    }
};

// Every file of a folder with its checksum.
QMap<QString, QByteArray> folder(const QString& dir)
{
    QMap<QString, QByteArray> files;
    // Hidden files are listed too, so any journal, -wal or other file the sign-in might leave
    // beside the store shows up as a difference.
    for (const QString& name : QDir(dir).entryList(QDir::Files | QDir::Hidden))
        files.insert(name, checksum(dir + "/" + name));
    return files;
}

// A file of another program, made with Qt SQL and closed.
bool foreignDatabase(const QString& path, const QString& journalMode, const QString& table)
{
    // The inner block lets the query and database handles go out of scope before removeDatabase,
    // which Qt requires for the named connection to be released cleanly.
    bool ok = false;
    {
        // A named connection keeps this file apart from the program's own default connection.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "ajena");
        db.setDatabaseName(path);
        QSqlQuery q(db);
        ok = db.open() && (journalMode.isEmpty() || q.exec("PRAGMA journal_mode=" + journalMode))
             && q.exec("CREATE TABLE " + table + " (codigo INTEGER)") && q.exec("INSERT INTO " + table + " VALUES (1)");
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase("ajena");
    return ok;
}

// Returns A1's quantity, or -1 when the read fails or the row is missing, so a failed read never
// looks like a real quantity.
int cantidad()
{
    if (!AbrirRecordset(QStringLiteral("Select cantidad From ARTICULOS Where codigo_art = 'A1'")) || gRecordset->Eof())
        return -1;
    return gRecordset->Fields(0).toInt();
}

const char* const kOcupada = "La base de datos está ocupada por otra estación de trabajo y el trabajo no se guardó";
const char* const kLlena = "El disco de la base de datos está lleno y el trabajo no se guardó";
const char* const kSoloLectura = "La base de datos es de solo lectura";

}  // namespace

class TstFallas : public QObject {
    Q_OBJECT

    // The sign-in over the folder, as a clerk meets it: one message with
    // words, no company offered, nothing open.
    void refusedAtSignIn(const QString& dir, const QString& words)
    {
        // Pointing the program at the folder and then obtaining the splash window is what runs the
        // sign-in check the messages below come from.
        SetAppPath(dir);
        fSplash& s = Ventana<fSplash>();
        QCOMPARE(msgtest::texts().size(), 1);
        QVERIFY2(msgtest::texts()[0].contains(words), qPrintable(msgtest::texts()[0]));
        // The message must name the folder in the platform's own separators, so the clerk can find
        // the file it is about.
        QVERIFY2(msgtest::texts()[0].contains(QDir::toNativeSeparators(dir)), qPrintable(msgtest::texts()[0]));
        // The first message has to be critical, not a warning the clerk could dismiss and go on.
        QCOMPARE(msgtest::calls()[0].style, MsgStyle::Critical);
        QCOMPARE(s.lstEmpresas->count(), 0);
        QVERIFY(!Conexion().isOpen());
    }

private slots:
    void init()
    {
        msgtest::install();
        ReiniciarVariablesGlobales();
    }
    void cleanup()
    {
        // Windows are deleted before the connection closes and the path is reset, so no window
        // outlives the store it was reading.
        delete VentanaAbierta<fSplash>();
        delete VentanaAbierta<fClientes>();
        // An empty server text undoes what the read-only user case sets, so later tests connect as
        // they normally would.
        fSplash::SetTextoConexionServidorParaPruebas(QString());
        SetAppPath(QString());
        Conexion().Close();
        msgtest::uninstall();
        ReiniciarVariablesGlobales();
    }

    void filesNotOursAreLeftAsTheyWere_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("another program's database") << "foreign";
        QTest::newRow("another program's database in WAL mode") << "wal";
        QTest::newRow("WAL mode with a -wal of its own beside it") << "own wal";
        QTest::newRow("zero bytes") << "empty";
        QTest::newRow("text") << "text";
        QTest::newRow("one of our tables only") << "partial";
    }
    void filesNotOursAreLeftAsTheyWere()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString path = dir.filePath("Inventario.qln");
        // Zero bytes and plain text are written by hand; every other kind is a real SQLite file
        // made by another connection.
        if (kind == "empty" || kind == "text") {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            if (kind == "text")
                f.write("Lista de precios\ncodigo;nombre;precio\nA1;Arroz;25.50\n");
        } else {
            const bool wal = kind == "wal" || kind == "own wal";
            QVERIFY(foreignDatabase(path, wal ? "WAL" : "", kind == "partial" ? "empresas" : "notas"));
        }
        // A zero-byte -wal beside the file must survive untouched, which is why two files are
        // expected below.
        if (kind == "own wal") {
            QFile wal(path + "-wal");
            QVERIFY(wal.open(QIODevice::WriteOnly));
        }
        // Three snapshots are taken: the file's checksum, the folder's names, and names with
        // checksums, so neither a rewrite nor a new side file goes unnoticed.
        const QByteArray before = checksum(path);
        const QStringList filesBefore = QDir(dir.path()).entryList(QDir::Files);
        const auto folderBefore = folder(dir.path());
        QCOMPARE(folderBefore.size(), kind == "own wal" ? 2 : 1);

        refusedAtSignIn(dir.path(), "no es una base de datos del programa");

        QCOMPARE(checksum(path), before);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), filesBefore);
        QCOMPARE(folder(dir.path()), folderBefore);
    }

    // A store of ours that lost pages is told apart from a file of another
    // program, and neither repaired nor written.
    void damagedStoreIsLeftAsItWas_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("cut to half its size") << "half";
        QTest::newRow("last page missing") << "page";
        QTest::newRow("last page missing, a -wal beside it") << "page, wal";
        QTest::newRow("cut inside the header") << "header";
        QTest::newRow("schema page overwritten") << "schema";
    }
    void damagedStoreIsLeftAsItWas()
    {
        QFETCH(QString, damage);
        // Damage is done to the SQLite file's bytes, which a server store does not have.
        if (teststore::mariadb())
            QSKIP("the local file is SQLite");
        TESTSTORE_FRESH(t);
        const QString dir = QFileInfo(t.sqlitePath).absolutePath();
        // A fresh store is its file alone; any extra file seen after the sign-in would have come
        // from it.
        QCOMPARE(QDir(dir).entryList(QDir::Files), QStringList{"Inventario.qln"});
        QFile f(t.sqlitePath);
        QVERIFY(f.open(QIODevice::ReadWrite));
        const QByteArray head = f.peek(100);
        // The SQLite header keeps the page size big-endian at bytes 16 and 17; with 4096, the file
        // must exceed 16384 bytes so every cut below still leaves pages behind.
        const int pageSize = (uchar(head[16]) << 8) | uchar(head[17]);
        QVERIFY(f.size() > 4 * pageSize);
        if (damage == "half") {
            // Halving keeps a valid header but drops pages it still counts.
            QVERIFY(f.resize(f.size() / 2));
        } else if (damage.startsWith("page")) {
            QVERIFY(f.resize(f.size() - pageSize));
        } else if (damage == "header") {
            // Sixty bytes is shorter than the 100-byte header, so even the header is incomplete.
            QVERIFY(f.resize(60));
        } else {
            // Bytes 100 up to the end of page one are overwritten, leaving the header intact but
            // spoiling what follows it on the first page.
            QVERIFY(f.seek(100));
            QCOMPARE(f.write(QByteArray(pageSize - 100, '\xff')), qint64(pageSize - 100));
        }
        f.close();
        if (damage.endsWith("wal")) {
            QFile wal(t.sqlitePath + "-wal");
            QVERIFY(wal.open(QIODevice::WriteOnly));
        }
        const auto folderBefore = folder(dir);

        refusedAtSignIn(dir, "es una base de datos del programa, pero está dañado (incompleto o corrupto) y no se puede abrir. "
                             "No lo modifique ni lo borre: restaure la última copia de seguridad o pida ayuda al técnico");
        // value(0) yields an empty string when there is no message, so this check cannot index
        // past the end.
        QVERIFY2(msgtest::texts().value(0).startsWith("Error No: "), qPrintable(msgtest::texts().value(0)));

        // Whatever the damage, the folder's files and checksums must be exactly as before the
        // sign-in.
        QCOMPARE(folder(dir), folderBefore);
    }

    // The check reads the file through an address of its own; a folder
    // name as users give them still leads to the same file.
    void storeOpensFromAFolderWithAnyName()
    {
        if (teststore::mariadb())
            QSKIP("the local file is SQLite");
        QTemporaryDir root;
        // The comma, non-ASCII letter, '#', '?', "%20" and bare '%' all carry meaning in a URI, so
        // a path turned into one without escaping would point elsewhere.
        const QString dir = root.filePath("Mis datos, año #1 ?%20 100%");
        QVERIFY(QDir().mkpath(dir));
        QString error;
        QVERIFY2(tarvikdb::createSqliteStore(dir + "/Inventario.qln", &error), qPrintable(error));
        SetAppPath(dir);
        fSplash& s = Ventana<fSplash>();
        // The store opens with no message at all and offers at least one company.
        QCOMPARE(msgtest::texts(), QStringList());
        QVERIFY(Conexion().isOpen());
        QVERIFY(s.lstEmpresas->count() > 0);
    }

    void readOnlyStoreRefusedAtSignIn_data()
    {
        QTest::addColumn<QString>("kind");
        // The rows depend on the engine: a server offers a limited user, a local file offers file
        // and folder protection.
        if (teststore::mariadb()) {
            QTest::newRow("server user that may only read") << "user";
        } else {
            QTest::newRow("immutable file") << "file";
            QTest::newRow("read-only folder") << "folder";
        }
    }
    void readOnlyStoreRefusedAtSignIn()
    {
        QFETCH(QString, kind);
        TESTSTORE_FRESH(t);
        QTemporaryDir sinArchivo;
        std::unique_ptr<Immutable> immutable;
        std::unique_ptr<SmallDisk> disk;
        QString path = t.sqlitePath;
        // The process id keeps the user name apart from other runs of the suite on the same
        // server.
        const QString reader = QStringLiteral("lector_%1").arg(QCoreApplication::applicationPid());
        if (kind == "file") {
            immutable = std::make_unique<Immutable>(path);
            if (!immutable->set)
                QSKIP(qPrintable("chattr +i is not allowed here: " + immutable->why));
        } else if (kind == "folder") {
            // A 4 MB tmpfs is enough for a copy of a fresh store; remounting it read-only makes
            // the whole folder unwritable, not just the file.
            disk = std::make_unique<SmallDisk>("4m");
            if (!disk->mounted)
                QSKIP(qPrintable("no tmpfs can be mounted here: " + disk->why));
            path = disk->dir + "/Inventario.qln";
            QVERIFY(QFile::copy(t.sqlitePath, path));
            QVERIFY2(disk->readOnly(), qPrintable(disk->why));
        } else {
            teststore::execRaw(t, "CREATE USER IF NOT EXISTS '" + reader + "'@'%'");
            // The user may only SELECT on the test database, so any write the sign-in tries is
            // refused.
            teststore::execRaw(t, "GRANT SELECT ON `" + t.database + "`.* TO '" + reader + "'@'%'");
        }
        // A server store has no local file to compare, so its checksum stays empty.
        const QByteArray before = kind == "user" ? QByteArray() : checksum(path);

        fSplash* s = nullptr;
        if (kind == "user") {
            SetAppPath(sinArchivo.path());
            QString text = t.connectionString;
            // The test connection text is the shared one with its root user swapped for the
            // limited one.
            fSplash::SetTextoConexionServidorParaPruebas(text.replace("UID=root", "UID=" + reader));
            s = &Ventana<fSplash>();
            msgtest::clear();
            s->bConectarMySql->click();
            // The user is dropped before the checks, so a failing check does not leave it on the
            // server.
            teststore::execRaw(t, "DROP USER '" + reader + "'@'%'");
            // What the clerk cannot mend at the window is told once: the
            // sign-in's own line after it would add nothing.
            QCOMPARE(msgtest::texts().size(), 1);
        } else {
            SetAppPath(QFileInfo(path).absolutePath());
            s = &Ventana<fSplash>();
            QCOMPARE(msgtest::texts().size(), 1);
            // The refusal must not have written even the header of the protected file.
            QCOMPARE(checksum(path), before);
        }
        QVERIFY2(msgtest::texts()[0].startsWith("Error No: "), qPrintable(msgtest::texts()[0]));
        QVERIFY(msgtest::texts()[0].contains(kSoloLectura));
        QCOMPARE(msgtest::calls()[0].style, MsgStyle::Critical);
        // No company is offered: nothing can be signed into.
        QCOMPARE(s->lstEmpresas->count(), 0);
        // Nothing stays connected after the refusal.
        QVERIFY(!Conexion().isOpen());
    }

    void lockHeldElsewhereGivesBusyWithinTheBound()
    {
        TESTSTORE_OPEN_FRESH(t);
        // The wait is the connection's to set: a short one is waited out
        // in seconds.
        constexpr int kEspera = 2;
        // The wait is set before reopening because it is taken when the connection opens;
        // lockWaitSeconds() confirms it did.
        Conexion().Close();
        Conexion().LockWaitSeconds = kEspera;
        teststore::openOn(Conexion(), t);
        QCOMPARE(Conexion().lockWaitSeconds(), kEspera);
        teststore::execRaw(t, "INSERT INTO ARTICULOS (codigo_art, cantidad) VALUES ('A1', 10)");
        OtraEstacion other(t);
        QVERIFY2(other.db.isOpen(), qPrintable(other.db.lastError().text()));
        // The other station takes A1 and keeps it until its ROLLBACK below, so this connection has
        // to wait for it.
        QVERIFY(other.tomarA1());

        QElapsedTimer clock;
        clock.start();
        QVERIFY(!AbrirRecordset("Update ARTICULOS Set cantidad = 1 Where codigo_art = 'A1'"));
        const qint64 waited = clock.elapsed();
        // With kEspera 2 the wait must fall between 1000 and 5999 ms: not given up at once, and
        // not far beyond the set limit.
        QVERIFY2(waited >= (kEspera - 1) * 1000 && waited < (kEspera + 4) * 1000,
                 qPrintable(QString::number(waited)));
        QCOMPARE(msgtest::texts().size(), 1);
        QVERIFY2(msgtest::texts()[0].startsWith("Error No: "), qPrintable(msgtest::texts()[0]));
        QVERIFY(msgtest::texts()[0].contains(kOcupada));

        // Once the other station is done, the same work goes through.
        QVERIFY(other.exec("ROLLBACK"));
        msgtest::clear();
        QVERIFY(AbrirRecordset("Update ARTICULOS Set cantidad = 1 Where codigo_art = 'A1'"));
        QCOMPARE(cantidad(), 1);
        QCOMPARE(msgtest::texts(), QStringList());
    }

    void fullDiskRefusesThenResumes()
    {
        if (teststore::mariadb())
            QSKIP("a server whose disk is full waits for space instead of failing; the clerk's side is the local file");
        SmallDisk disk("2m");
        if (!disk.mounted)
            QSKIP(qPrintable("no tmpfs can be mounted here: " + disk.why));
        Target t;
        t.provider = "Microsoft.Jet.OLEDB.4.0";
        // The target is built by hand so the store lives on the 2 MB disk; for a local file the
        // path is also its connection text.
        t.sqlitePath = t.connectionString = disk.dir + "/Inventario.qln";
        QString error;
        QVERIFY2(tarvikdb::createSqliteStore(t.sqlitePath, &error), qPrintable(error));
        teststore::execRaw(t, "INSERT INTO ARTICULOS (codigo_art, cantidad) VALUES ('A1', 10)");
        teststore::openOn(Conexion(), t);

        QFile filler(disk.dir + "/relleno");
        QVERIFY(filler.open(QIODevice::WriteOnly));
        const QByteArray chunk(4096, 'x');
        // 4 KiB chunks are written until a write or flush comes up short, leaving the disk with no
        // room.
        while (filler.write(chunk) == chunk.size() && filler.flush()) {
        }
        filler.close();

        // A 60000-character value cannot fit in what room is left, so the update must fail on
        // space.
        const QString update = "Update ARTICULOS Set observaciones_art = '" + QString(60000, 'n') + "' Where codigo_art = 'A1'";
        QVERIFY(!AbrirRecordset(update));
        QCOMPARE(msgtest::texts().size(), 1);
        QVERIFY2(msgtest::texts()[0].startsWith("Error No: "), qPrintable(msgtest::texts()[0]));
        QVERIFY(msgtest::texts()[0].contains(kLlena));
        // After the failed write the file must pass SQLite's integrity check and A1's notes must
        // still be NULL: the failure left nothing half-written.
        QCOMPARE(teststore::scalarRaw(t, "PRAGMA integrity_check").toString(), QString("ok"));
        QCOMPARE(teststore::scalarRaw(t, "SELECT count(*) FROM ARTICULOS WHERE observaciones_art IS NULL").toInt(), 1);

        // A window's save tells it once too: no line of the handler's after it.
        msgtest::clear();
        fClientes& c = Ventana<fClientes>();
        c.Nuevo();
        c.findChild<QLineEdit*>("txt0")->setText("77");
        c.findChild<QLineEdit*>("txt1")->setText("ANA");
        c.findChild<QPushButton*>("bAceptar")->click();
        QCOMPARE(msgtest::texts().size(), 1);
        QVERIFY2(msgtest::texts()[0].contains(kLlena), qPrintable(msgtest::texts()[0]));
        // The window's save stored no client, and the single message shows its own handler added
        // no second line.
        QCOMPARE(teststore::scalarRaw(t, "SELECT count(*) FROM CLIENTES WHERE codigo_cli = '77'").toInt(), 0);
        delete VentanaAbierta<fClientes>();

        // Freeing the filler's space is all it takes for the very same update to go through
        // without a message.
        QVERIFY(QFile::remove(filler.fileName()));
        msgtest::clear();
        QVERIFY(AbrirRecordset(update));
        QCOMPARE(msgtest::texts(), QStringList());
        QCOMPARE(teststore::scalarRaw(t, "SELECT length(observaciones_art) FROM ARTICULOS").toInt(), 60000);
        Conexion().Close();
    }

    void columnLengthsMatchTheServerDeclarations()
    {
        TESTSTORE_OPEN_SHARED(t);
        // What the server's declarations allow, column by column.
        QHash<QString, QPair<int, int>> server;
        // Captures the table name from each CREATE TABLE statement, with or without IF NOT EXISTS.
        static const QRegularExpression table("CREATE TABLE (?:IF NOT EXISTS )?(\\w+)");
        // Captures each column declared as VARCHAR(n) or TEXT, one per line, with n in group 3
        // when there is one.
        static const QRegularExpression column("^\\s*(\\w+)\\s+(VARCHAR\\((\\d+)\\)|TEXT)[\\s,]", QRegularExpression::MultilineOption);
        for (const QString& st : tarvikdb::statements("mariadb", false)) {
            const auto tm = table.match(st);
            if (!tm.hasMatch())
                continue;
            for (auto it = column.globalMatch(st); it.hasNext();) {
                const auto m = it.next();
                // VARCHAR(70) becomes (70, 0) and TEXT becomes (0, 65535), the same (maxChars,
                // maxBytes) shape the catalog gives below.
                server.insert((tm.captured(1) + "." + m.captured(1)).toLower(),
                              m.captured(3).isEmpty() ? qMakePair(0, 65535) : qMakePair(m.captured(3).toInt(), 0));
            }
        }
        // More than 50 entries shows the patterns actually matched the server's declarations
        // rather than passing on an empty map.
        QVERIFY(server.size() > 50);
        int texts = 0;
        for (const ado::TableInfo& ti : Conexion().catalog().tables) {
            for (const ado::ColumnInfo& c : ti.columns) {
                if (c.kind != ado::Kind::Text)
                    continue;
                ++texts;
                const QString key = (ti.name + "." + c.name).toLower();
                QVERIFY2(server.contains(key), qPrintable(key));
                QCOMPARE(qMakePair(c.maxChars, c.maxBytes), server.value(key));
            }
        }
        // Every catalog text column was found among the declarations; equal counts mean the
        // declarations hold none that the catalog lacks either.
        QCOMPARE(texts, server.size());
    }

    void longestTextsStoredAlike_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("longest");
        QTest::addColumn<QString>("tooLong");
        const QString enes = QString(255, QChar(0xD1));
        QTest::newRow("client name, 255 characters") << "CLIENTES" << "nombre_cli" << enes << enes + "A";
        // A character beyond the first plane counts one, as both stores count it.
        const QString emoji = QString::fromUtf8("😀").repeated(255);
        QTest::newRow("client name, 255 emoji") << QString("CLIENTES") << QString("nombre_cli") << emoji << emoji + "A";
        QTest::newRow("article description, 70") << "ARTICULOS" << "descripcion_art" << QString(70, 'D') << QString(71, 'D');
        QTest::newRow("NCF prefix, 11") << "empresas" << "prefijo_ncf" << QString(11, '9') << QString(12, '9');
        // 32767 two-byte characters plus one ASCII letter come to 65535 bytes in UTF-8; tooLong
        // adds one more byte, 65536.
        const QString notes = QString(32767, QChar(0xF1)) + "a";  // 65535 bytes
        QTest::newRow("client notes, 65535 bytes") << "CLIENTES" << "notas_cli" << notes << notes + "a";
    }
    void longestTextsStoredAlike()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(QString, longest);
        QFETCH(QString, tooLong);
        TESTSTORE_OPEN_FRESH(t);
        // Each table is keyed by its own code column; the companies' code is numeric, so its WHERE
        // below has no quotes.
        const QString key = table == "empresas" ? "codigo_emp" : table == "ARTICULOS" ? "codigo_art" : "codigo_cli";
        ado::Recordset rs;
        rs.Open(table, Conexion());
        rs.AddNew();
        rs.Fields(key).setValue(QString("7"));
        rs.Fields(column).setValue(longest);
        rs.Update();
        const QString where = key + (table == "empresas" ? " = 7" : " = '7'");
        // The text read back straight from the store must equal what went in, so nothing was cut
        // or re-encoded.
        QCOMPARE(teststore::scalarRaw(t, "SELECT " + column + " FROM " + table + " WHERE " + where).toString(), longest);

        rs.Open("Select * From " + table, Conexion());
        rs.MoveLast();
        // Setting a field past its limit throws before anything reaches the store, with both the
        // error number and the fault marking it as too long.
        try {
            rs.Fields(column).setValue(tooLong);
            QFAIL("a text longer than its column was taken");
        } catch (const ado::Error& e) {
            QCOMPARE(e.number, long(ado::err::TooLong));
            QCOMPARE(e.fault, ado::Fault::TooLong);
        }
        // The same text in a statement is refused by the store itself.
        QVERIFY(!AbrirRecordset("Update " + table + " Set " + column + " = '" + tooLong + "'"));
        QCOMPARE(msgtest::texts().size(), 1);
        QVERIFY2(msgtest::texts()[0].contains("Un texto es más largo de lo que admite su campo"), qPrintable(msgtest::texts()[0]));
    }

    void boxesTakeWhatTheirColumnsHold()
    {
        TESTSTORE_OPEN_FRESH(t);
        fClientes& c = Ventana<fClientes>();
        c.show();
        QVERIFY(QTest::qWaitForWindowExposed(&c));
        const ado::TableInfo* clientes = Conexion().catalog().table("CLIENTES");
        QVERIFY(clientes);
        // Box txtN shows column N of CLIENTES; only columns that have a box and hold text are
        // checked.
        for (int i = 0; i < clientes->columns.size(); ++i) {
            auto* box = c.findChild<QLineEdit*>(QString("txt%1").arg(i));
            if (box && clientes->columns[i].kind == ado::Kind::Text) {
                QCOMPARE(box->maxLength(), clientes->columns[i].maxChars);
                // Cut at the limit, an emoji goes whole in every box.
                const QString kept(box->maxLength() - 1, 'X');
                box->setText(kept + QString::fromUtf8("😀"));
                QCOMPARE(box->text(), kept);
                box->clear();
            }
        }
        // A pasted name of 301 characters keeps the 255 the column holds,
        // and both stores keep the same.
        c.Nuevo();
        auto* codigo = c.findChild<QLineEdit*>("txt0");
        auto* nombre = c.findChild<QLineEdit*>("txt1");
        QTest::keyClicks(codigo, "77");
        QApplication::clipboard()->setText(QString(300, 'n') + "z");
        nombre->setFocus();
        QTest::keyClick(nombre, Qt::Key_V, Qt::ControlModifier);
        // Of the 300 'n' and a trailing 'z', the box keeps the first 255 and shows them
        // upper-cased, so the 'z' is lost.
        QCOMPARE(nombre->text(), QString(255, 'N'));
        c.findChild<QPushButton*>("bAceptar")->click();
        QCOMPARE(msgtest::texts(), QStringList());
        // The stored name equals what the box showed, so the store keeps exactly the 255
        // characters the box allowed.
        QCOMPARE(teststore::scalarRaw(t, "SELECT nombre_cli FROM CLIENTES WHERE codigo_cli = '77'").toString(), QString(255, 'N'));
    }
};

QTEST_MAIN(TstFallas)
#include "tst_fallas.moc"
