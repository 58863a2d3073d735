#include "StoreSetup.h"

#include "Claves.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <functional>

// The SQL lives in a resource of this static library; registering it here
// also keeps the linker from dropping it.
static void initStoreResources()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(db);
        return true;
    }();
    (void)done;
}

namespace tarvikdb {

namespace {

QString uniqueConnectionName(const char* kind)
{
    static QAtomicInt counter;
    return QStringLiteral("tarvikdb_%1_%2").arg(QLatin1String(kind)).arg(counter.fetchAndAddRelaxed(1));
}

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

QString readResource(const QString& path)
{
    initStoreResources();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

bool runAll(QSqlDatabase& db, const QStringList& sql, QString* error)
{
    QSqlQuery q(db);
    for (const QString& s : sql) {
        if (!q.exec(s)) {
            setError(error, q.lastError().text() + QStringLiteral("\n") + s);
            return false;
        }
    }
    return true;
}

// The local file's planner has only the statistics ANALYZE gathers: without
// them it takes an index that picks every invoice of the company.
const QStringList kGatherStatistics{QStringLiteral("ANALYZE")};

bool validDatabaseName(const QString& name)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9_]{1,64}$"));
    return re.match(name).hasMatch();
}

// Opens a server connection without a default database.
bool openServer(QSqlDatabase& db, const QString& host, int port, const QString& user,
                const QString& password, QString* error)
{
    if (!db.isValid()) {
        setError(error, QStringLiteral("El controlador QMYSQL de Qt no está disponible"));
        return false;
    }
    db.setHostName(host);
    if (port > 0)
        db.setPort(port);
    db.setUserName(user);
    db.setPassword(password);
    if (!db.open()) {
        setError(error, db.lastError().text());
        return false;
    }
    return true;
}

int tableCount(QSqlDatabase& db, const QString& database, QString* error)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = ?"));
    q.addBindValue(database);
    if (!q.exec() || !q.next()) {
        setError(error, q.lastError().text());
        return -1;
    }
    return q.value(0).toInt();
}

// The tables every store holds, the tables added later (declared "IF NOT
// EXISTS") with the statement that creates each, and the statements that
// add an index (by index name) of engine's declarations: CREATE INDEX, or
// an ALTER TABLE adding a column together with its key.
void declared(const QString& engine, QStringList* tables, QHash<QString, QString>* later, QHash<QString, QString>* indexes)
{
    static const QRegularExpression table(QStringLiteral("^CREATE\\s+TABLE\\s+(IF\\s+NOT\\s+EXISTS\\s+)?(\\w+)"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression index(QStringLiteral("^(?:CREATE\\s+INDEX\\s+|ALTER\\s+TABLE\\s+\\w+\\s+ADD\\b.*\\bKEY\\s+)(\\w+)"),
                                          QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    for (const QString& s : statements(engine, false)) {
        if (const auto m = table.match(s); m.hasMatch()) {
            if (m.captured(1).isEmpty())
                *tables << m.captured(2).toLower();
            else
                later->insert(m.captured(2).toLower(), s);
        } else if (const auto m = index.match(s); m.hasMatch()) {
            indexes->insert(m.captured(1).toLower(), s);
        }
    }
}

QStringList lowerColumn(QSqlQuery& q)
{
    QStringList out;
    while (q.next())
        out << q.value(0).toString().toLower();
    return out;
}

// Creates on db the tables added later and the declared indexes that
// tablesSql and indexesSql do not list, once tablesSql has listed every
// table a store holds (both take bound, unless null).
int addMissing(QSqlDatabase& db, const QString& engine, const QString& tablesSql, const QString& indexesSql,
               const QString& bound, const QString& where, QString* error, QStringList* rewritten = nullptr)
{
    QStringList tables;
    QHash<QString, QString> later, indexes;
    declared(engine, &tables, &later, &indexes);
    QSqlQuery q(db);
    auto listed = [&](const QString& sql, QStringList* out) {
        q.prepare(sql);
        if (!bound.isNull())
            q.addBindValue(bound);
        if (!q.exec()) {
            setError(error, QStringLiteral("%1 no es un almacén de Tarvik; no se modifica (%2)").arg(where, q.lastError().text()));
            return false;
        }
        *out = lowerColumn(q);
        return true;
    };
    QStringList have, haveIndexes;
    if (!listed(tablesSql, &have) || !listed(indexesSql, &haveIndexes))
        return -1;
    for (const QString& t : tables)
        if (!have.contains(t)) {
            setError(error, QStringLiteral("%1 no es un almacén de Tarvik; no se modifica").arg(where));
            return -1;
        }
    int added = 0;
    // The tables first: an index may be declared on one of them.
    auto addAbsent = [&](const QHash<QString, QString>& wanted, const QStringList& present) {
        for (auto it = wanted.cbegin(); it != wanted.cend(); ++it) {
            if (present.contains(it.key()))
                continue;
            if (!q.exec(it.value())) {
                setError(error, q.lastError().text() + QStringLiteral("\n") + it.value());
                return false;
            }
            ++added;
            // A column added with its key: the table is written anew.
            static const QRegularExpression altered(QStringLiteral("^ALTER\\s+TABLE\\s+(\\w+)\\s+ADD\\s+COLUMN\\b"),
                                                    QRegularExpression::CaseInsensitiveOption);
            if (const auto m = altered.match(it.value()); m.hasMatch() && rewritten)
                *rewritten << m.captured(1);
        }
        return true;
    };
    if (!addAbsent(later, have) || !addAbsent(indexes, haveIndexes))
        return -1;
    return added;
}

// What an SQLite connection of the set-up frees in the file is zeroed.
const QString kSecureDelete = QStringLiteral("PRAGMA secure_delete=ON");

// The file takes its journal's pages back and empties it: no earlier page
// stays beside it. A file another program is reading keeps its journal
// until a later checkpoint.
void flushJournal(QSqlDatabase& db)
{
    QSqlQuery q(db);
    q.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
}

// The users' passwords still kept as typed (a store of an earlier version,
// the seed rows), by company and user code.
struct PlainPassword {
    QVariant company, user;
    QString password;
};
bool plainPasswords(QSqlDatabase& db, QList<PlainPassword>* out, QString* error)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT codigo_emp, codigo_usu, password_usu FROM usuarios WHERE password_usu IS NOT NULL"))) {
        setError(error, q.lastError().text());
        return false;
    }
    while (q.next())
        if (!claves::EsCifrada(q.value(2).toString()))
            out->append({q.value(0), q.value(1), q.value(2).toString()});
    return true;
}

// Stores each of them as its hash, in the row that still holds it; how
// many, or -1 with error set. Inside the caller's transaction.
int hashPasswords(QSqlDatabase& db, const QList<PlainPassword>& plain, QString* error)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("UPDATE usuarios SET password_usu = ? WHERE codigo_emp = ? AND codigo_usu = ? AND password_usu = ?"));
    for (const PlainPassword& p : plain) {
        const std::optional<QString> hash = claves::Cifrar(p.password);
        if (!hash) {
            setError(error, QStringLiteral("No hay memoria para cifrar las claves de los usuarios"));
            return -1;
        }
        q.addBindValue(*hash);
        q.addBindValue(p.company);
        q.addBindValue(p.user);
        q.addBindValue(p.password);
        if (!q.exec()) {
            setError(error, q.lastError().text());
            return -1;
        }
    }
    return int(plain.size());
}

// The plain passwords of db hashed in one transaction; how many, or -1.
int hashPlainPasswords(QSqlDatabase& db, const QList<PlainPassword>& plain, QString* error)
{
    if (plain.isEmpty())
        return 0;
    if (!db.transaction()) {
        setError(error, db.lastError().text());
        return -1;
    }
    const int n = hashPasswords(db, plain, error);
    if (n < 0 || !db.commit()) {
        if (n >= 0)
            setError(error, db.lastError().text());
        db.rollback();
        return -1;
    }
    return n;
}

}  // namespace

QStringList splitStatements(const QString& script)
{
    QStringList out;
    QString cur;
    QChar quote;
    for (qsizetype i = 0; i < script.size(); ++i) {
        const QChar c = script.at(i);
        if (!quote.isNull()) {
            cur += c;
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            quote = c;
            cur += c;
        } else if (c == QLatin1Char('-') && i + 1 < script.size() && script.at(i + 1) == QLatin1Char('-')) {
            while (i < script.size() && script.at(i) != QLatin1Char('\n'))
                ++i;
            cur += QLatin1Char('\n');
        } else if (c == QLatin1Char(';')) {
            const QString s = cur.trimmed();
            if (!s.isEmpty())
                out << s;
            cur.clear();
        } else {
            cur += c;
        }
    }
    const QString s = cur.trimmed();
    if (!s.isEmpty())
        out << s;
    return out;
}

QStringList statements(const QString& engine, bool withSeed)
{
    if (engine != QLatin1String("sqlite") && engine != QLatin1String("mariadb"))
        return {};
    QStringList out = splitStatements(readResource(QStringLiteral(":/tarvikdb/%1/schema.sql").arg(engine)));
    if (withSeed)
        out += splitStatements(readResource(QStringLiteral(":/tarvikdb/seed.sql")));
    return out;
}

bool createSqliteStore(const QString& path, QString* error)
{
    if (path.isEmpty()) {
        setError(error, QStringLiteral("Falta la ruta del archivo"));
        return false;
    }
    // NewOnly is an atomic exclusive create: an existing store is never
    // opened, let alone changed.
    // For its owner alone: it holds the users' passwords. The files SQLite
    // puts beside it take its mode.
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
            setError(error, QFileInfo::exists(path)
                                ? QStringLiteral("El archivo %1 ya existe; no se modifica").arg(path)
                                : QStringLiteral("No se puede crear %1: %2").arg(path, f.errorString()));
            return false;
        }
    }

    const QString name = uniqueConnectionName("sqlite");
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        if (!db.isValid()) {
            setError(error, QStringLiteral("El controlador QSQLITE de Qt no está disponible"));
        } else {
            db.setDatabaseName(path);
            if (!db.open()) {
                setError(error, db.lastError().text());
            } else {
                QSqlQuery q(db);
                if (!q.exec(QStringLiteral("PRAGMA journal_mode=WAL")) || !q.next()
                    || q.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0) {
                    setError(error, QStringLiteral("No se pudo activar el modo WAL: ") + q.lastError().text());
                } else if (!q.exec(QStringLiteral("PRAGMA foreign_keys=ON")) || !q.exec(kSecureDelete)) {
                    setError(error, q.lastError().text());
                } else if (!db.transaction()) {
                    setError(error, db.lastError().text());
                } else {
                    // The seed's password is hashed before anything reaches
                    // the file.
                    QList<PlainPassword> plain;
                    ok = runAll(db, statements(QStringLiteral("sqlite"), true), error) && runAll(db, kGatherStatistics, error)
                         && plainPasswords(db, &plain, error) && hashPasswords(db, plain, error) >= 0;
                    ok = ok ? db.commit() : (db.rollback(), false);
                    if (!ok && error && error->isEmpty())
                        *error = db.lastError().text();
                    if (ok)
                        flushJournal(db);
                }
                q.finish();
                db.close();
            }
        }
    }
    QSqlDatabase::removeDatabase(name);
    if (!ok) {
        QFile::remove(path);
        QFile::remove(path + QStringLiteral("-wal"));
        QFile::remove(path + QStringLiteral("-shm"));
    }
    return ok;
}

namespace {

// The server's refusal in Spanish, with its own words after it.
QString refused(const QSqlError& e)
{
    QString what;
    switch (e.nativeErrorCode().toInt()) {
    case 1044:
    case 1142:
    case 1227:
        what = QStringLiteral("el usuario no tiene permiso para crear la base de datos y sus tablas");
        break;
    case 1021:
    case 1114:
        what = QStringLiteral("el disco del servidor está lleno");
        break;
    case 2006:
    case 2013:
        what = QStringLiteral("se perdió la conexión con el servidor");
        break;
    default:
        what = QStringLiteral("el servidor rechazó una de las instrucciones que la crean");
        break;
    }
    return what + QStringLiteral(" (el servidor dijo: ") + e.text().trimmed() + QLatin1Char(')');
}

// A database name of this server that nobody uses, for a store in the
// making.
QString scratchName(const QString& database)
{
    return database.left(40) + QStringLiteral("_nuevo_") + QString::number(QRandomGenerator::system()->generate64(), 36);
}

// Makes the store whole in a database of its own, out of sight, and then
// moves its tables into database in one statement, which takes all of them
// or none. Two set-ups of one store at once, on one server or on two nodes
// of a cluster, so leave one whole store: one moves its tables in, the
// other finds the first one's there (exists is then set) and drops its
// own. Nothing is left half made, and database is never dropped unless
// dropFirst.
bool buildAndMoveIn(QSqlDatabase& db, const QString& database, bool dropFirst, bool* exists, QString* error)
{
    const QString target = QLatin1Char('`') + database + QLatin1Char('`');
    QSqlQuery q(db);
    if (dropFirst && !q.exec(QStringLiteral("DROP DATABASE IF EXISTS ") + target)) {
        setError(error, refused(q.lastError()));
        return false;
    }
    if (!dropFirst) {
        const int n = tableCount(db, database, error);
        if (n != 0) {
            *exists = n > 0;
            if (n > 0)
                setError(error, QStringLiteral("La base de datos %1 ya existe con %2 tablas; no se modifica").arg(database).arg(n));
            return false;
        }
    }
    const QString scratch = scratchName(database);
    const QString quoted = QLatin1Char('`') + scratch + QLatin1Char('`');
    const QString charset = QStringLiteral(" CHARACTER SET utf8mb4 COLLATE utf8mb4_uca1400_nopad_as_ci");
    // Strict, and no silent fall-back to an engine without foreign keys.
    bool ok = q.exec(QStringLiteral("SET SESSION sql_mode = 'STRICT_ALL_TABLES,NO_ENGINE_SUBSTITUTION'"))
              && q.exec(QStringLiteral("CREATE DATABASE ") + quoted + charset) && q.exec(QStringLiteral("USE ") + quoted);
    if (!ok) {
        setError(error, refused(q.lastError()));
        return false;
    }
    QString detail;
    ok = runAll(db, statements(QStringLiteral("mariadb"), true), &detail);
    if (!ok)
        setError(error, QStringLiteral("no se pudieron crear sus tablas (el servidor dijo: ") + detail.trimmed() + QLatin1Char(')'));
    QList<PlainPassword> plain;
    ok = ok && plainPasswords(db, &plain, error) && hashPlainPasswords(db, plain, error) >= 0;
    QStringList moves;
    if (ok && !q.exec(QStringLiteral("SHOW TABLES"))) {
        setError(error, refused(q.lastError()));
        ok = false;
    }
    if (ok) {
        while (q.next())
            moves << quoted + QLatin1Char('.') + q.value(0).toString() + QStringLiteral(" TO ") + target + QLatin1Char('.')
                         + q.value(0).toString();
    }
    if (ok && !q.exec(QStringLiteral("CREATE DATABASE IF NOT EXISTS ") + target + charset)) {
        setError(error, refused(q.lastError()));
        ok = false;
    }
    if (ok && !q.exec(QStringLiteral("RENAME TABLE ") + moves.join(QStringLiteral(", ")))) {
        // 1050: a table of that name is there already.
        *exists = q.lastError().nativeErrorCode().toInt() == 1050;
        setError(error, *exists
                            ? QStringLiteral("otra instalación creó la base de datos %1 al mismo tiempo; no se modifica").arg(database)
                            : refused(q.lastError()));
        ok = false;
    }
    QSqlQuery drop(db);
    drop.exec(QStringLiteral("DROP DATABASE IF EXISTS ") + quoted);
    return ok;
}

}  // namespace

bool createMariaDbDatabase(const QString& host, int port, const QString& user, const QString& password, const QString& database,
                           bool dropFirst, QString* error, bool* exists)
{
    bool existing = false;
    if (!exists)
        exists = &existing;
    *exists = false;
    if (!validDatabaseName(database)) {
        setError(error, QStringLiteral("Nombre de base de datos no válido: %1").arg(database));
        return false;
    }
    const QString name = uniqueConnectionName("mariadb");
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), name);
        if (openServer(db, host, port, user, password, error)) {
            ok = buildAndMoveIn(db, database, dropFirst, exists, error);
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

namespace {

// Runs work on the file at path, which must exist, on a connection of its
// own; -1 when it could not be opened.
int onFile(const QString& path, QString* error, const std::function<int(QSqlDatabase&)>& work)
{
    if (!QFileInfo(path).isFile()) {
        setError(error, QStringLiteral("No se encontró el archivo %1").arg(path));
        return -1;
    }
    const QString name = uniqueConnectionName("sqlite");
    int n = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        // Read-write but never create: a missing file stays missing.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=30000"));
        if (!db.open())
            setError(error, db.lastError().text());
        else
            n = work(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return n;
}

}  // namespace

int addMissingSqliteIndexes(const QString& path, QString* error)
{
    return onFile(path, error, [&](QSqlDatabase& db) {
        // A file that is not a database fails the first read and is left as
        // it was.
        const int n = addMissing(db, QStringLiteral("sqlite"), QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"),
                                 QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index'"), QString(),
                                 QStringLiteral("El archivo %1").arg(path), error);
        return n >= 0 && !runAll(db, kGatherStatistics, error) ? -1 : n;
    });
}

namespace {

// Runs work on database of the server, on a connection of its own; -1 when
// it could not be reached.
int onDatabase(const QString& host, int port, const QString& user, const QString& password, const QString& database,
               QString* error, const std::function<int(QSqlDatabase&)>& work)
{
    if (!validDatabaseName(database)) {
        setError(error, QStringLiteral("Nombre de base de datos no válido: %1").arg(database));
        return -1;
    }
    const QString name = uniqueConnectionName("mariadb");
    int n = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), name);
        if (openServer(db, host, port, user, password, error)) {
            QSqlQuery use(db);
            if (!use.exec(QStringLiteral("USE `%1`").arg(database)))
                setError(error, use.lastError().text());
            else
                n = work(db);
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return n;
}

}  // namespace

int addMissingMariaDbIndexes(const QString& host, int port, const QString& user, const QString& password, const QString& database,
                             QString* error, QStringList* rewritten)
{
    return onDatabase(host, port, user, password, database, error, [&](QSqlDatabase& db) {
        return addMissing(db, QStringLiteral("mariadb"),
                          QStringLiteral("SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = ?"),
                          QStringLiteral("SELECT DISTINCT INDEX_NAME FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = ?"),
                          database, QStringLiteral("La base de datos %1").arg(database), error, rewritten);
    });
}

bool createPictureFolders(const QString& programFolder, QString* error)
{
    for (const char* sub : {"Articulos", "Clientes", "Proveedores"}) {
        const QString folder = QDir(programFolder).filePath(QStringLiteral("Imagenes/") + QLatin1String(sub));
        if (!QDir().mkpath(folder)) {
            if (error)
                *error = QStringLiteral("no se pudo crear la carpeta ") + folder;
            return false;
        }
    }
    return true;
}

int hashSqlitePasswords(const QString& path, QString* error)
{
    return onFile(path, error, [&](QSqlDatabase& db) {
        QList<PlainPassword> plain;
        if (!plainPasswords(db, &plain, error))
            return -1;
        if (plain.isEmpty())
            return 0;
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("VACUUM")) || !q.exec(kSecureDelete)) {
            setError(error, q.lastError().text());
            return -1;
        }
        const int n = hashPlainPasswords(db, plain, error);
        if (n > 0)
            flushJournal(db);
        return n;
    });
}

int hashMariaDbPasswords(const QString& host, int port, const QString& user, const QString& password,
                         const QString& database, QString* error)
{
    return onDatabase(host, port, user, password, database, error, [&](QSqlDatabase& db) {
        QList<PlainPassword> plain;
        return plainPasswords(db, &plain, error) ? hashPlainPasswords(db, plain, error) : -1;
    });
}

int mariaDbTableCount(const QString& host, int port, const QString& user, const QString& password,
                      const QString& database, QString* error)
{
    const QString name = uniqueConnectionName("mariadb");
    int n = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), name);
        if (openServer(db, host, port, user, password, error)) {
            n = tableCount(db, database, error);
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return n;
}

}  // namespace tarvikdb
