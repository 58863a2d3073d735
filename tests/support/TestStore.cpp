/*
 * Makes and hands out the stores tests run on, for the engine named by TARVIK_TEST_ENGINE: a
 * SQLite file in a temporary folder of this process, or a database on the MariaDB test server.
 * Every direct query goes through withRaw, which opens a connection for that one call, sets
 * foreign keys or a strict SQL mode, runs a callback and removes the connection again. On MariaDB
 * a database made for one test function and data row is remembered with a fingerprint of its
 * declarations, so a later owner can get it truncated and seeded again instead of a new one. Every
 * database made is dropped when the application ends. shared() keeps one store per program and
 * compares its whole contents on each call to catch a test that wrote to it.
 */
#include "TestStore.h"

#include "Claves.h"
#include "StoreSetup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <memory>
#include <optional>
#include <utility>

namespace teststore {

namespace {

// Numbers each store made, on either engine: the folder name for SQLite, the database name's
// suffix for MariaDB, so no two stores of one process share one.
int counter = 0;
// Made at the first SQLite store and kept until static destruction, when QTemporaryDir removes it
// with every store folder in it.
std::unique_ptr<QTemporaryDir> tempRoot;
// Adding the first name registers dropCreatedDatabases to run at application end.
QStringList createdDatabases;

// Drops this process's server databases when the application ends.
void dropCreatedDatabases()
{
    if (createdDatabases.isEmpty())
        return;
    // The connection lives in the inner scope so the QSqlDatabase handle is gone before
    // removeDatabase, which Qt warns about otherwise.
    const QString name = QStringLiteral("teststore_cleanup");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), name);
        db.setHostName(serverHost());
        db.setPort(serverPort());
        db.setUserName(QStringLiteral("root"));
        // When the server cannot be reached the databases are left as they are and nothing is
        // reported.
        if (db.open()) {
            QSqlQuery q(db);
            for (const QString& d : std::as_const(createdDatabases))
                q.exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(d));
        }
    }
    QSqlDatabase::removeDatabase(name);
    createdDatabases.clear();
}

bool serverConfigured()
{
    // serverPort() reads 0 when the variable is unset or not a number, so both cases fail here.
    if (serverHost().isEmpty() || serverPort() <= 0) {
        fail(QStringLiteral("MariaDB tests need TARVIK_MARIADB_HOST and TARVIK_MARIADB_PORT "
                            "(run scripts/test.sh, or start scripts/mariadb-test.sh)"));
        return false;
    }
    return true;
}

// Runs f on a raw connection to t that lives for the call only.
template <typename F>
bool withRaw(const Target& t, QString* error, F f)
{
    static int rawCounter = 0;
    // A name of its own for each call, so it never meets a connection still registered under that
    // name.
    const QString name = QStringLiteral("teststore_raw_%1").arg(++rawCounter);
    bool ok = false;
    {
        QSqlDatabase db;
        // An empty database name is how a Target says it is SQLite.
        if (t.database.isEmpty()) {
            db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(t.sqlitePath);
            // Waits up to 5 seconds for a lock held by another connection to the same file instead
            // of failing at once.
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        } else {
            db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), name);
            db.setHostName(serverHost());
            db.setPort(serverPort());
            db.setUserName(QStringLiteral("root"));
            db.setDatabaseName(t.database);
        }
        if (!db.open()) {
            if (error)
                *error = db.lastError().text();
        } else {
            QSqlQuery q(db);
            // These settings hold per connection, so each raw connection sets them before f runs;
            // SQLite has foreign keys off by default.
            const bool set = t.database.isEmpty()
                ? q.exec(QStringLiteral("PRAGMA foreign_keys=ON"))
                : q.exec(QStringLiteral("SET SESSION sql_mode = 'STRICT_ALL_TABLES,NO_ZERO_DATE,NO_ZERO_IN_DATE,"
                                        "ERROR_FOR_DIVISION_BY_ZERO,NO_BACKSLASH_ESCAPES,NO_ENGINE_SUBSTITUTION'"));
            if (!set) {
                if (error)
                    *error = q.lastError().text();
            } else {
                // When f returns false the error is the query's last one, which is empty if f
                // stopped for a reason other than a failed statement.
                ok = f(q);
                if (!ok && error)
                    *error = q.lastError().text();
            }
            // Finished and closed before the scope ends so removeDatabase finds no handle still
            // open.
            q.finish();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

// A server database this process made, and the test (function and data
// row) that has it now.
struct Reusable {
    QString database;
    QString fingerprint;  // its declarations as made
    // Written as ownerNow() gives it.
    QString owner;
};
// Holds MariaDB databases made with an owner only; the others are never handed out again.
QList<Reusable> reusable;

QString ownerNow()
{
    // Outside a test function (a benchmark) every store is new.
    if (!QTest::currentTestFunction())
        return QString();
    // For example function addItem with data row "negative" gives "addItem/negative"; a function
    // without rows gives "addItem/".
    return QString::fromUtf8(QTest::currentTestFunction()) + QLatin1Char('/') + QString::fromUtf8(QTest::currentDataTag());
}

// The database's tables, columns, indexes and references, as one text.
QString fingerprint(const Target& t)
{
    // Three GROUP_CONCAT queries, each text followed by '#'; a part with no rows reads NULL, so it
    // adds only the '#'. When the connection fails the text stays empty.
    QString huella;
    withRaw(t, nullptr, [&](QSqlQuery& q) {
        const char* const partes[] = {
            "SELECT GROUP_CONCAT(CONCAT_WS('|', TABLE_NAME, COLUMN_NAME, COLUMN_TYPE, IS_NULLABLE, IFNULL(COLUMN_DEFAULT, '~'), "
            "EXTRA, IFNULL(COLLATION_NAME, '')) ORDER BY TABLE_NAME, ORDINAL_POSITION SEPARATOR ';') "
            "FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE()",
            "SELECT GROUP_CONCAT(CONCAT_WS('|', TABLE_NAME, INDEX_NAME, SEQ_IN_INDEX, COLUMN_NAME, NON_UNIQUE) "
            "ORDER BY TABLE_NAME, INDEX_NAME, SEQ_IN_INDEX SEPARATOR ';') "
            "FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = DATABASE()",
            "SELECT GROUP_CONCAT(CONCAT_WS('|', TABLE_NAME, CONSTRAINT_NAME, REFERENCED_TABLE_NAME, DELETE_RULE, UPDATE_RULE) "
            "ORDER BY TABLE_NAME, CONSTRAINT_NAME SEPARATOR ';') "
            "FROM information_schema.REFERENTIAL_CONSTRAINTS WHERE CONSTRAINT_SCHEMA = DATABASE()"};
        for (const char* sql : partes) {
            if (!q.exec(QString::fromLatin1(sql)) || !q.next())
                return false;
            huella += q.value(0).toString() + QLatin1Char('#');
        }
        return true;
    });
    return huella;
}

// Empties r's tables and seeds them again, when its declarations are still
// as made and no other connection holds it; false otherwise.
bool reset(Reusable& r)
{
    Target t;
    t.database = r.database;
    // A database whose declarations an earlier test changed (a table altered, an index dropped) is
    // not reused, since a new owner must see the set-up's own declarations.
    if (fingerprint(t) != r.fingerprint)
        return false;
    // The seeded statements minus the unseeded ones: the seed statements, taken as the tail of the
    // list. Computed once per process.
    static const QStringList semilla = [] {
        QStringList todo = tarvikdb::statements(QStringLiteral("mariadb"), true);
        return todo.mid(tarvikdb::statements(QStringLiteral("mariadb"), false).size());
    }();
    return withRaw(t, nullptr, [&](QSqlQuery& q) {
        // A one-second lock wait means a database still held by another connection makes TRUNCATE
        // fail fast, so create() moves on to another database or a new one.
        if (!q.exec(QStringLiteral("SET SESSION lock_wait_timeout = 1")) || !q.exec(QStringLiteral("SHOW TABLES")))
            return false;
        QStringList tablas;
        while (q.next())
            tablas << q.value(0).toString();
        // With checks off the tables can be truncated and seeded in any order, whatever references
        // them.
        if (!q.exec(QStringLiteral("SET FOREIGN_KEY_CHECKS = 0")))
            return false;
        for (const QString& tabla : tablas)
            if (!q.exec(QStringLiteral("TRUNCATE TABLE `%1`").arg(tabla)))
                return false;
        for (const QString& s : semilla)
            if (!q.exec(s))
                return false;
        // As the set-up leaves it: the seed's password as its hash.
        static const QString clave = claves::Cifrar(QStringLiteral("1234")).value_or(QString());
        q.prepare(QStringLiteral("UPDATE usuarios SET password_usu = ?"));
        q.addBindValue(clave);
        if (clave.isEmpty() || !q.exec())
            return false;
        // Turning the checks back on is part of success; if it fails the database is not handed
        // out.
        return q.exec(QStringLiteral("SET FOREIGN_KEY_CHECKS = 1"));
    });
}

}  // namespace

void fail(const QString& message)
{
    // Outside a test function (a benchmark) there is nobody to report to.
    if (!QTest::currentTestFunction())
        qFatal("%s", qPrintable(message));
    // The failure is recorded under this file and line, not the caller's; the message must say
    // what failed. The caller still has to return.
    QTest::qFail(qPrintable(message), __FILE__, __LINE__);
}

QString engine()
{
    // For example " MariaDB " reads as "mariadb"; any other text goes on to create(), which fails
    // on it.
    const QString e = qEnvironmentVariable("TARVIK_TEST_ENGINE").trimmed().toLower();
    return e.isEmpty() ? QStringLiteral("sqlite") : e;
}

bool mariadb()
{
    return engine() == QLatin1String("mariadb");
}

QString serverHost()
{
    return qEnvironmentVariable("TARVIK_MARIADB_HOST");
}

int serverPort()
{
    return qEnvironmentVariableIntValue("TARVIK_MARIADB_PORT");
}

namespace {

// A new store, or for an owner a database that an earlier owner left,
// emptied and seeded again; one without an owner is never handed again.
Target create(const QString& owner)
{
    // Every failure returns this Target empty, with neither sqlitePath nor database set, which
    // openFresh checks.
    Target t;
    QString error;
    // Counted before the engine is even checked, so a failed attempt leaves a gap in the numbers.
    const int n = ++counter;
    if (engine() == QLatin1String("sqlite")) {
        if (!tempRoot) {
            tempRoot = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/tarvik-test-XXXXXX"));
            if (!tempRoot->isValid()) {
                fail(QStringLiteral("No temporary folder: ") + tempRoot->errorString());
                // Dropped so that the next call tries to make the folder again.
                tempRoot.reset();
                return t;
            }
        }
        // For example n = 3 gives <root>/3/Inventario.qln.
        const QString dir = tempRoot->filePath(QString::number(n));
        if (!QDir().mkpath(dir)) {
            fail(QStringLiteral("Cannot create ") + dir);
            return t;
        }
        const QString path = dir + QStringLiteral("/Inventario.qln");
        if (!tarvikdb::createSqliteStore(path, &error)) {
            fail(QStringLiteral("SQLite store not created: ") + error);
            return t;
        }
        // The provider and path are what openOn hands the data layer to open the file the way the
        // program does.
        t.provider = QStringLiteral("Microsoft.Jet.OLEDB.4.0");
        t.connectionString = path;
        t.sqlitePath = path;
        return t;
    }
    if (engine() != QLatin1String("mariadb")) {
        fail(QStringLiteral("Unknown TARVIK_TEST_ENGINE: ") + engine());
        return t;
    }
    if (!serverConfigured())
        return t;
    auto target = [&](const QString& db) {
        t.database = db;
        t.connectionString = QStringLiteral("DRIVER={MySQL ODBC 3.51 Driver};SERVER=%1;PORT=%2;DATABASE=%3;"
                                            "UID=root;PWD=;OPTION=18475")
                                 .arg(serverHost()).arg(serverPort()).arg(db);
        return t;
    };
    // A database of an earlier test function or data row is emptied and
    // seeded again: far quicker than a new one.
    if (!owner.isEmpty())
        for (Reusable& r : reusable)
            if (r.owner != owner && reset(r)) {
                r.owner = owner;
                return target(r.database);
            }
    // The process id keeps test programs sharing one server apart: pid 4321 and n = 2 give
    // Inventario_t4321_2.
    const QString db = QStringLiteral("Inventario_t%1_%2").arg(QCoreApplication::applicationPid()).arg(n);
    if (!tarvikdb::createMariaDbDatabase(serverHost(), serverPort(), QStringLiteral("root"), QString(), db, true,
                                         &error)) {
        fail(QStringLiteral("MariaDB database %1 not created on %2:%3: %4")
                 .arg(db, serverHost()).arg(serverPort()).arg(error));
        return t;
    }
    // Registered only once, and only when a QCoreApplication exists to run post routines.
    if (createdDatabases.isEmpty() && QCoreApplication::instance())
        qAddPostRoutine(dropCreatedDatabases);
    createdDatabases << db;
    target(db);
    if (!owner.isEmpty()) {
        // Taken right after the set-up made it; an empty fingerprint means the query failed, and
        // the database is then kept out of reuse.
        const QString huella = fingerprint(t);
        if (!huella.isEmpty())
            reusable.append({db, huella, owner});
    }
    return t;
}

// Every row of every table of t, as one text.
QString contents(const Target& t)
{
    // Tables in name order and rows sorted as text, so two readings of an unchanged store give the
    // same text whatever order the engine returns rows in.
    const QString tablas = t.database.isEmpty()
        ? QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY name")
        : QStringLiteral("SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() ORDER BY TABLE_NAME");
    QString out;
    for (const QVariantList& tabla : queryRaw(t, tablas)) {
        QStringList filas;
        for (const QVariantList& r : queryRaw(t, QStringLiteral("SELECT * FROM ") + tabla.value(0).toString())) {
            QStringList c;
            for (const QVariant& v : r)
                c << (v.isNull() ? QStringLiteral("<null>") : v.toString());
            filas << c.join(QLatin1Char('|'));
        }
        filas.sort();
        // One line per table, for example "usuarios:1|admin|x/2|caja|y".
        out += tabla.value(0).toString() + QLatin1Char(':') + filas.join(QLatin1Char('/')) + QLatin1Char('\n');
    }
    return out;
}

std::optional<Target> sharedStore;
QString sharedContents;
QString sharedLastUser;

}  // namespace

Target fresh()
{
    return create(ownerNow());
}

Target shared()
{
    if (!sharedStore) {
        // Made without an owner, so it never enters reusable and no other test gets it emptied.
        const Target t = create(QString());
        // sharedStore stays unset, so the next call tries again.
        if (QTest::currentTestFailed())
            return t;
        sharedContents = contents(t);
        sharedStore = t;
    } else if (contents(*sharedStore) != sharedContents) {
        fail(QStringLiteral("The shared store was changed by %1: a test that writes needs a store of its own (fresh)")
                 .arg(sharedLastUser));
        return *sharedStore;
    }
    // Kept only when the store was unchanged, so a failure keeps naming the test that asked before
    // the change.
    sharedLastUser = ownerNow();
    return *sharedStore;
}

bool tryExecRaw(const Target& t, const QString& sql, QString* error)
{
    return withRaw(t, error, [&](QSqlQuery& q) { return q.exec(sql); });
}

void execRaw(const Target& t, const QString& sql)
{
    QString error;
    if (!tryExecRaw(t, sql, &error))
        fail(QStringLiteral("execRaw failed: %1\n  %2").arg(error, sql));
}

QByteArray fileBytes(const Target& t)
{
    QByteArray all;
    // The database file, then its write-ahead log, shared-memory and journal files; those that do
    // not exist are skipped.
    for (const char* side : {"", "-wal", "-shm", "-journal"}) {
        QFile f(t.sqlitePath + QLatin1String(side));
        if (f.open(QIODevice::ReadOnly))
            all += f.readAll();
    }
    return all;
}

void execRawAsBefore(const Target& t, const QStringList& sql)
{
    QString error, failed;
    const bool ok = withRaw(t, &error, [&](QSqlQuery& q) {
        // Only on SQLite: with secure deletion off for this connection, freed pages keep their old
        // bytes.
        if (t.database.isEmpty() && !q.exec(QStringLiteral("PRAGMA secure_delete=OFF")))
            return false;
        for (const QString& s : sql)
            if (!q.exec(s)) {
                // Stays empty when the connection itself failed; error then holds the reason.
                failed = s;
                return false;
            }
        return true;
    });
    if (!ok)
        fail(QStringLiteral("execRawAsBefore failed: %1\n  %2").arg(error, failed));
}

QList<Row> rowsRaw(const Target& t, const QString& sql)
{
    QList<Row> rows;
    QString error;
    const bool ok = withRaw(t, &error, [&](QSqlQuery& q) {
        if (!q.exec(sql))
            return false;
        QStringList names;
        const QSqlRecord r = q.record();
        // The names are read once from the query's record and shared by every row.
        for (int i = 0; i < r.count(); ++i)
            names << r.fieldName(i);
        while (q.next()) {
            QVariantList values;
            for (int i = 0; i < names.size(); ++i)
                values << q.value(i);
            rows << Row(names, values);
        }
        return true;
    });
    if (!ok)
        fail(QStringLiteral("queryRaw failed: %1\n  %2").arg(error, sql));
    return rows;
}

QList<QVariantList> queryRaw(const Target& t, const QString& sql)
{
    QList<QVariantList> rows;
    for (const Row& r : rowsRaw(t, sql))
        rows << r.values();
    return rows;
}

QVariant Row::operator[](const char* column) const
{
    // Scans in order, so with two columns of one name the first wins.
    for (qsizetype i = 0; i < names_.size(); ++i)
        if (names_.at(i).compare(QLatin1String(column), Qt::CaseInsensitive) == 0)
            return values_.at(i);
    // Returns an empty QVariant after failing; sameRow checks currentTestFailed() before comparing
    // it.
    fail(QStringLiteral("no column %1 in the row (%2)").arg(QLatin1String(column), names_.join(QStringLiteral(", "))));
    return {};
}

bool sameRow(const Row& r, Expected expected, const char* file, int line)
{
    for (const auto& [column, want] : expected) {
        const QVariant got = r[column];
        if (QTest::currentTestFailed())
            return false;
        bool same = false;
        // The expected value's type chooses the comparison: {"cantidad", 3} compares got.toInt()
        // with 3, {"precio", 2.5} compares doubles the fuzzy way QCOMPARE does, anything else
        // compares text.
        switch (want.typeId()) {
        case QMetaType::Int:
            same = QTest::qCompare(got.toInt(), want.toInt(), column, "expected", file, line);
            break;
        case QMetaType::Double:
            same = QTest::qCompare(got.toDouble(), want.toDouble(), column, "expected", file, line);
            break;
        default:
            same = QTest::qCompare(got.toString(), want.toString(), column, "expected", file, line);
            break;
        }
        if (!same)
            return false;
    }
    return true;
}

QVariant scalarRaw(const Target& t, const QString& sql)
{
    const QList<QVariantList> rows = queryRaw(t, sql);
    // An empty QVariant when the query gives no rows or no columns.
    return rows.isEmpty() || rows.first().isEmpty() ? QVariant() : rows.first().first();
}

QStringList columnsRaw(const Target& t, const QString& table)
{
    QStringList names;
    QString error;
    // No row ever matches, yet the result's record still names each column of the table.
    const QString sql = QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(table);
    const bool ok = withRaw(t, &error, [&](QSqlQuery& q) {
        if (!q.exec(sql))
            return false;
        const QSqlRecord r = q.record();
        for (int i = 0; i < r.count(); ++i)
            names << r.fieldName(i);
        return true;
    });
    if (!ok)
        fail(QStringLiteral("columnsRaw failed: %1\n  %2").arg(error, sql));
    return names;
}

}  // namespace teststore
