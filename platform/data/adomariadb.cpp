// What the server needs: how it is reached, the session modes it runs under,
// how its catalogue reads, and its failures in the layer's terms.
#include "adoengine.h"

#include "adodb.h"
#include "adostatement.h"

#include <QDate>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <QVarLengthArray>
#include <algorithm>
#include <charconv>
#include <mysql.h>

namespace ado::mariadb {

namespace {
Error error(const QSqlError& e, bool isDelete);
}

void open(const QString& name, const QString& text, const QString& user, const QString& password)
{
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QMARIADB")) && !QSqlDatabase::isDriverAvailable(QStringLiteral("QMYSQL")))
        fail(err::NoDriver, QStringLiteral("No se puede crear el componente de acceso a datos del servidor"));
    const auto kv = parseConnectionText(text);
    const QString driver = QSqlDatabase::isDriverAvailable(QStringLiteral("QMARIADB")) ? QStringLiteral("QMARIADB") : QStringLiteral("QMYSQL");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(driver, name);
        QString host = kv.value(QStringLiteral("SERVER"), QStringLiteral("localhost"));
        db.setHostName(host);
        db.setDatabaseName(kv.value(QStringLiteral("DATABASE")));
        db.setUserName(user.isEmpty() ? kv.value(QStringLiteral("UID")) : user);
        db.setPassword(password.isEmpty() ? kv.value(QStringLiteral("PWD")) : password);
        if (kv.contains(QStringLiteral("PORT")))
            db.setPort(kv.value(QStringLiteral("PORT")).toInt());
        // The client library reads and writes once within its limit (the
        // MySQL client's tries a read three times and a write twice): each
        // limit is the whole wait.
        QString opts = QStringLiteral("CLIENT_FOUND_ROWS=1;MYSQL_OPT_CONNECT_TIMEOUT=%1;MYSQL_OPT_READ_TIMEOUT=%2;"
                                      "MYSQL_OPT_WRITE_TIMEOUT=%2")
                           .arg(Connection::connectSeconds())
                           .arg(Connection::answerSeconds());
        if (kv.contains(QStringLiteral("SOCKET")))
            opts += QStringLiteral(";UNIX_SOCKET=") + kv.value(QStringLiteral("SOCKET"));
        db.setConnectOptions(opts);
        db.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
        if (!db.open()) {
            QSqlError e = db.lastError();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
            bool ok = false;
            long n = e.nativeErrorCode().toLong(&ok);
            // Whatever kept the connection from being made, it was never there to lose.
            const Fault f = error(e, false).fault;
            throw Error{ok && n ? n : err::OpenFailed, e.text(), f == Fault::ConnectionLost ? Fault::Unreachable : f};
        }
    }
}

namespace {

QString statement(const QString& text, const Catalog& cat)
{
    // The server's LIKE takes a backslash as its escape even with
    // NO_BACKSLASH_ESCAPES; doubled, it matches itself as on the local store.
    return sql::rewrite(text, cat, true);
}

QStringList sessionStatements(int lockWaitSeconds)
{
    return {QStringLiteral("SET SESSION sql_mode = 'STRICT_ALL_TABLES,NO_BACKSLASH_ESCAPES,NO_ZERO_DATE,"
                           "NO_ZERO_IN_DATE,ERROR_FOR_DIVISION_BY_ZERO,NO_ENGINE_SUBSTITUTION'"),
            QStringLiteral("SET NAMES utf8mb4 COLLATE utf8mb4_uca1400_nopad_as_ci"),
            QStringLiteral("SET SESSION TRANSACTION ISOLATION LEVEL READ COMMITTED"),
            // A unit whose workstation went silent (cut off, frozen) holds
            // its locks no longer than the workstation itself would wait.
            QStringLiteral("SET SESSION innodb_lock_wait_timeout = %1, lock_wait_timeout = %1, idle_transaction_timeout = %2")
                .arg(lockWaitSeconds)
                .arg(Connection::answerSeconds())};
}

// The rows of a catalogue query; its failure as the layer's.
QSqlQuery catalogRows(const QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        throw error(q.lastError(), false);
    return q;
}

}  // namespace

bool clusterNode(const QSqlDatabase& db)
{
    // A server without the cluster's provider answers OFF, an older one
    // not at all: neither is a node.
    QSqlQuery q(db);
    return q.exec(QStringLiteral("SELECT @@wsrep_on")) && q.next() && q.value(0).toInt() == 1;
}

namespace {

QHash<QString, TableInfo> readTables(const QSqlDatabase& db)
{
    Catalog c;
    QSqlQuery q = catalogRows(db, QStringLiteral("SELECT TABLE_NAME, COLUMN_NAME, DATA_TYPE, EXTRA, COLUMN_KEY, "
                                                 "CHARACTER_MAXIMUM_LENGTH, CHARACTER_OCTET_LENGTH FROM information_schema.COLUMNS "
                                                 "WHERE TABLE_SCHEMA = DATABASE() ORDER BY TABLE_NAME, ORDINAL_POSITION"));
    while (q.next()) {
        const QString tname = q.value(0).toString();
        TableInfo& t = c.tables[tname.toLower()];
        t.name = tname;
        ColumnInfo col;
        col.name = q.value(1).toString();
        const QString type = q.value(2).toString().toLower();
        if (q.value(3).toString().contains(QLatin1String("auto_increment"), Qt::CaseInsensitive))
            col.kind = Kind::AutoNumber;
        else if (type.contains(QLatin1String("int")))
            col.kind = Kind::Integer;
        else if (type == QLatin1String("date") || type == QLatin1String("datetime"))
            col.kind = Kind::Date;
        else if (type == QLatin1String("double") || type == QLatin1String("float") || type == QLatin1String("decimal"))
            col.kind = Kind::Money;
        else
            col.kind = Kind::Text;
        if (col.kind == Kind::Text && type.contains(QLatin1String("char")))
            col.maxChars = q.value(5).toInt();
        else if (col.kind == Kind::Text && type.contains(QLatin1String("text")))
            col.maxBytes = q.value(6).toInt();
        if (col.kind == Kind::AutoNumber)
            t.autoColumn = t.columns.size();
        t.columns.append(col);
    }
    q.finish();
    QSqlQuery k = catalogRows(db, QStringLiteral("SELECT TABLE_NAME, COLUMN_NAME FROM information_schema.KEY_COLUMN_USAGE "
                                                 "WHERE TABLE_SCHEMA = DATABASE() AND CONSTRAINT_NAME = 'PRIMARY' "
                                                 "ORDER BY TABLE_NAME, ORDINAL_POSITION"));
    while (k.next()) {
        auto it = c.tables.find(k.value(0).toString().toLower());
        if (it == c.tables.end())
            continue;
        int idx = it->columnIndex(k.value(1).toString());
        if (idx >= 0)
            it->key.append(idx);
    }
    return c.tables;
}

Error numberedError(const QSqlError& e, bool isDelete)
{
    const EngineFailure f = engineFailure(e);
    const QString& text = f.text;
    const long native = f.native;
    switch (native) {
    case 1062:
    case 1586:
        return {err::Duplicate, text};
    case 1451:
        return {err::Related, text};
    case 1146:
        return {err::NoTable, text};
    case 1037:
    case 1038:
    case 2008:
        return {err::NoMemory, text};
    default:
        if (isDelete && text.contains(QLatin1String("foreign key constraint fails"), Qt::CaseInsensitive))
            return {err::Related, text};
        return {native, text};
    }
}

Fault faultOf(const QSqlError& e, bool isDelete)
{
    const EngineFailure f = engineFailure(e);
    auto says = [&](const char* w) { return f.text.contains(QLatin1String(w), Qt::CaseInsensitive); };
    switch (f.native) {
    case 1053:  // shutdown in progress
    case 1927:  // connection killed
    case 2002:
    case 2003:
    case 2005:  // unknown server host
    case 2006:
    case 2013:
    case 2055:
    case 4031:
        return Fault::ConnectionLost;
    case 1205:  // lock wait timeout
    case 1213:  // deadlock
        return Fault::Busy;
    case 1021:
    case 1114:
        return Fault::DiskFull;
    case 1036:
    case 1142:
    case 1290:
    case 1792:
        return Fault::ReadOnly;
    case 1216:
    case 1452:
        return isDelete ? Fault::None : Fault::MissingRelated;
    case 1406:
        return Fault::TooLong;
    case 1047:  // a node outside the cluster's primary component takes no statement
        return Fault::Isolated;
    case 1180:  // a commit the engine or the cluster refused: nothing was stored
        if (says("No space left") || says("error 28 "))
            return Fault::DiskFull;
        break;
    default:
        break;
    }
    // Whatever else a node cut off from the others answers ("Not connected
    // to Primary Component", "Got error 6 ... during COMMIT").
    if (says("Primary Component") || says("WSREP") || (f.native == 1180 && says("error 6 ")))
        return Fault::Isolated;
    return Fault::None;
}

Error error(const QSqlError& e, bool isDelete)
{
    Error r = numberedError(e, isDelete);
    r.fault = faultOf(e, isDelete);
    return r;
}

QString oneRow(const QString&, const QString& crit) { return QStringLiteral(" WHERE ") + crit + QStringLiteral(" LIMIT 1"); }

// The kinds of column Qt's driver reads from the server's text answer, as
// the type it decoded for the column tells: a text, an int, a long
// integer, a double (the connection's precision), a date.
enum class Wire { Text, Int, Long, Double, Date };

bool wireOf(int type, Wire* w)
{
    switch (type) {
    case QMetaType::QString:
        *w = Wire::Text;
        return true;
    case QMetaType::Char:
    case QMetaType::Short:
    case QMetaType::Int:
        *w = Wire::Int;
        return true;
    case QMetaType::LongLong:
        *w = Wire::Long;
        return true;
    case QMetaType::Double:
        *w = Wire::Double;
        return true;
    case QMetaType::QDate:
        *w = Wire::Date;
        return true;
    default:
        return false;
    }
}

// The value Qt's driver makes of a cell's text.
QVariant driverValue(Wire w, const char* p, unsigned long n)
{
    const QString s = QString::fromUtf8(p, qsizetype(n));
    switch (w) {
    case Wire::Text:
        break;
    case Wire::Int:
        return QVariant(s.toInt());
    case Wire::Long:
        return QVariant(s.toLongLong());
    case Wire::Double: {
        bool ok = false;
        const double d = s.toDouble(&ok);
        return ok ? QVariant(d) : QVariant();
    }
    case Wire::Date:
        return QVariant(s.isEmpty() ? QDate() : QDate::fromString(s, Qt::ISODate));
    }
    return QVariant(s);
}

template <typename T>
bool parsed(const char* p, unsigned long n, T* v)
{
    const auto r = std::from_chars(p, p + n, *v);
    return r.ec == std::errc() && r.ptr == p + n;
}

// 'yyyy-MM-dd' as the server writes a date.
QDate wireDate(const char* p, unsigned long n)
{
    int y = 0, m = 0, d = 0;
    if (n != 10 || p[4] != '-' || p[7] != '-' || !parsed(p, 4, &y) || !parsed(p + 5, 2, &m) || !parsed(p + 8, 2, &d))
        return QDate();
    return QDate(y, m, d);
}

// One cell into rows as Qt's driver and the layer would put it, without
// building the value where the column's kind takes the cell as it is.
void readCell(const char* p, unsigned long n, Wire w, RowStore& rows, const Recordset::Column& c)
{
    if (!p) {
        rows.addNull();
        return;
    }
    const bool asIs = c.tableColumn == -2;
    const bool integer = c.kind == Kind::Integer || c.kind == Kind::AutoNumber;
    switch (w) {
    case Wire::Text:
        if ((asIs || c.kind == Kind::Text) && n > 0 && n < 65536
            && std::all_of(p, p + n, [](char ch) { return uchar(ch) < 0x80; })) {
            rows.addLatin1(QLatin1StringView(p, qsizetype(n)));
            return;
        }
        break;
    case Wire::Int:
        if (int v = 0; !asIs && integer && parsed(p, n, &v)) {
            rows.addInteger(v);
            return;
        }
        break;
    case Wire::Long:
        if (qint64 v = 0; (asIs || integer) && parsed(p, n, &v)) {
            rows.addInteger(v);
            return;
        }
        break;
    case Wire::Double:
        if (double v = 0; (asIs || c.kind == Kind::Money) && parsed(p, n, &v)) {
            rows.addDouble(v);
            return;
        }
        break;
    case Wire::Date:
        if (const QDate d = wireDate(p, n); (asIs || c.kind == Kind::Date) && d.isValid()) {
            rows.addDate(d.toJulianDay());
            return;
        }
        break;
    }
    addRead(rows, driverValue(w, p, n), c);
}

// The rest of a result of a statement run as text, which Qt's driver holds
// whole in the client library, read from there: turning each cell's text
// into a value and that into the layer's took most of a long list's time.
// A prepared statement's handle describes its columns alone.
bool readRest(QSqlQuery& q, RowStore& rows, const QVector<Recordset::Column>& columns, QSqlError*)
{
    const QVariant h = q.result() ? q.result()->handle() : QVariant();
    if (h.metaType() != QMetaType::fromType<MYSQL_RES*>() || !q.boundValues().isEmpty()
        || q.numericalPrecisionPolicy() != QSql::LowPrecisionDouble)
        return false;
    MYSQL_RES* res = *static_cast<MYSQL_RES* const*>(h.constData());
    const int n = int(columns.size());
    if (!res || int(mysql_num_fields(res)) != n || mysql_num_rows(res) == 0)
        return false;
    const QSqlRecord rec = q.record();
    QVarLengthArray<Wire, 32> wires(n);
    for (int i = 0; i < n; ++i)
        if (!wireOf(rec.field(i).metaType().id(), &wires[i]))
            return false;
    while (const MYSQL_ROW row = mysql_fetch_row(res)) {
        const unsigned long* lengths = mysql_fetch_lengths(res);
        if (n == 0)
            rows.appendRow({});
        for (int i = 0; i < n; ++i)
            readCell(row[i], lengths[i], wires[i], rows, columns[i]);
    }
    return true;
}

}  // namespace

// A connection the server dropped is opened again.
constinit const Dialect kDialect{statement, sessionStatements, error, readTables, oneRow,
                                 QLatin1String("START TRANSACTION"), QLatin1String(" () VALUES ()"), QLatin1String(" <=> ?"),
                                 true, false, false, false, readRest, nullptr, nullptr, nullptr};

}  // namespace ado::mariadb
