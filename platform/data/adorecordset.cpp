/*
 * Opens a statement on a Connection and holds its result as a shared RowStore, with a cursor
 * (pos_) over its rows and Field views onto the current row's columns. Open runs openOnce through
 * the connection's recovery of a lost connection; openOnce analyses the text, runs statements that
 * are not selects, and for selects adds hidden key columns, reads the rows, and caches shapes,
 * column lists and long results in the connection's plans. Edits wait in changed_ (or pending_ for
 * a new row) until Update, which writes them with criteria that match every fetched table column
 * as it was read. Any move or Delete drops edits not yet written.
 */
#include "adodb.h"

#include "adoengine.h"
#include "adolayer.h"
#include "adostatement.h"
#include "adovalues.h"
#include "textfmt.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cmath>
#include <new>

namespace ado {

// Turns one value read into a cell of rows. When the variant already has the type the column's
// kind keeps, it is added directly; any other value, such as an Int variant for an Integer column,
// goes through values::normalise for that kind.
void addRead(RowStore& rows, const QVariant& v, const Recordset::Column& c)
{
    // Null and invalid variants both become a null cell, whatever the column's kind.
    if (v.isNull() || !v.isValid()) {
        rows.addNull();
        return;
    }
    // A tableColumn of -2 marks a column whose kind describeColumns could not tell, so its value
    // stays as the engine gave it.
    if (c.tableColumn == -2) {
        rows.add(v);
        return;
    }
    const int type = v.typeId();
    switch (c.kind) {
    case Kind::Text:
        if (type == QMetaType::QString) {
            rows.addText(*static_cast<const QString*>(v.constData()));
            return;
        }
        break;
    case Kind::Money:
        if (type == QMetaType::Double) {
            rows.addDouble(*static_cast<const double*>(v.constData()));
            return;
        }
        break;
    case Kind::Integer:
    case Kind::AutoNumber:
        if (type == QMetaType::LongLong) {
            rows.addInteger(*static_cast<const qlonglong*>(v.constData()));
            return;
        }
        break;
    case Kind::Date:
        // A date that arrives as text is parsed with storedDate; a text that is not a valid date
        // falls through to normalise.
        if (type == QMetaType::QString) {
            const QString& s = *static_cast<const QString*>(v.constData());
            const QDate d = storedDate(s.utf16(), s.size());
            if (d.isValid()) {
                rows.addDate(d.toJulianDay());
                return;
            }
        }
        break;
    }
    rows.add(values::normalise(v, c.kind));
}

namespace {

// What a closed recordset and a result of no table refuse.
[[noreturn]] void failClosed() { fail(err::Closed, QStringLiteral("La operación no se permite si el objeto está cerrado.")); }
[[noreturn]] void failNotUpdatable()
{
    fail(err::NotUpdatable, QStringLiteral("La operación no es compatible con este tipo de consulta."));
}

// What each column of a result is: its name, kind and table column.
void describeColumns(QVector<Recordset::Column>& cols, const QSqlRecord& rec, const TableInfo* t, const sql::SelectShape& sh,
                     const Catalog& cat, int hidden)
{
    const int n = rec.count();
    cols.resize(n);
    // Matches a field named as a one-argument call, e.g. "COUNT(DISTINCT t.id)" gives "COUNT" and
    // "id", and "count(*)" gives "count" and "*".
    static const QRegularExpression fn(QStringLiteral("^(\\w+)\\s*\\(\\s*(?:distinct\\s+)?(?:\\w+\\.)?(\\w+|\\*)\\s*\\)$"),
                                       QRegularExpression::CaseInsensitiveOption);
    for (int i = 0; i < n; ++i) {
        Recordset::Column& c = cols[i];
        c.name = rec.fieldName(i);
        // The last hidden columns are the key columns withKeys appended, e.g. with n = 5 and
        // hidden = 2, columns 3 and 4 are hidden.
        c.hidden = i >= n - hidden;
        // With one updatable table, the kind comes from the table; a field columnIndex does not
        // find keeps a negative tableColumn, which setValue refuses.
        if (t) {
            c.tableColumn = t->columnIndex(c.name);
            if (c.tableColumn >= 0)
                c.kind = t->columns[c.tableColumn].kind;
            continue;
        }
        // Joins and aggregates: the kind of the column the field comes from.
        QString colName = c.name;
        bool counted = false;
        auto m = fn.match(colName);
        if (m.hasMatch()) {
            counted = m.captured(1).compare(QLatin1String("count"), Qt::CaseInsensitive) == 0;
            colName = m.captured(2);
        }
        c.kind = Kind::Text;
        bool found = false;
        // The first FROM table with a column of that name gives the kind, so "sum(price)" takes
        // the kind of price.
        for (const QString& tn : sh.fromTables) {
            const TableInfo* ft = cat.table(tn);
            int idx = ft ? ft->columnIndex(colName) : -1;
            if (idx >= 0) {
                c.kind = ft->columns[idx].kind;
                found = true;
                break;
            }
        }
        // A count is an Integer even when the column it counts is a date or a text.
        if (counted)
            c.kind = Kind::Integer;
        else if (!found) {
            // With no table column to go by, the type the driver reports decides; any type not
            // listed gets -2.
            const QMetaType mt = rec.field(i).metaType();
            if (mt.id() == QMetaType::QDate || mt.id() == QMetaType::QDateTime)
                c.kind = Kind::Date;
            else if (mt.id() == QMetaType::Double)
                c.kind = Kind::Money;
            else if (mt.id() == QMetaType::Int || mt.id() == QMetaType::LongLong || mt.id() == QMetaType::UInt
                     || mt.id() == QMetaType::ULongLong)
                c.kind = Kind::Integer;
            else
                c.tableColumn = -2;  // unknown: values are kept as the engine gives them
        }
    }
}

}  // namespace

void Recordset::Open(const QString& source, Connection& cn, const QVector<QVariant>& binds)
{
    // Reads run again after a lost connection is reopened; a statement that
    // changes the store runs again only when it surely never reached it.
    const QString head = source.trimmed();
    // A bare word with no space, such as a table name, counts as a read, as does any text starting
    // with select.
    const bool reads = head.startsWith(QLatin1String("select"), Qt::CaseInsensitive) || !head.contains(QLatin1Char(' '));
    try {
        // The second argument tells retryingLost whether the statement may run again after the
        // connection is reopened.
        cn.retryingLost([&] { openOnce(source, cn, binds); }, reads);
    } catch (const Error& e) {
        // A read of its own that the server did not answer changed nothing:
        // what is missing is what it was to show.
        if (!reads || cn.transactionDepth() > 0 || (e.fault != Fault::NoAnswer && e.fault != Fault::ConnectionLost))
            throw;
        // The description becomes the comma-joined tables the statement reads, e.g.
        // "clientes,pedidos", with the number kept and the fault changed to its outside-a-unit
        // form.
        throw Error{e.number, sql::analyse(cn.translate(source), cn.catalog()).fromTables.join(QLatin1Char(',')),
                    e.fault == Fault::NoAnswer ? Fault::NotRead : Fault::ReadLost};
    }
}

void Recordset::openOnce(const QString& source, Connection& cn, const QVector<QVariant>& binds)
{
    // Closing first means a failed open leaves no rows or columns of the result read before.
    Close();
    if (!cn.isOpen())
        fail(err::Closed, QStringLiteral("La operación no se permite si la conexión está cerrada."));
    // Connection, source and binds are kept so that Requery can run the same statement again.
    cn_ = &cn;
    source_ = source;
    binds_ = binds;
    try {
        const QString sql = cn.translate(source);
        bool seen = false;
        // seen tells whether this translated text was analysed before; read relies on it to reuse
        // a kept statement.
        const sql::SelectShape sh = shapeOf(cn, sql, seen);
        // A statement that is not a select runs once and leaves the recordset open with no
        // columns.
        if (!sh.select) {
            runStatement(cn, sql, binds);
            return;
        }
        // Only an updatable shape gets a table; without one, AddNew, Update, Delete and setValue
        // fail with NotUpdatable.
        const TableInfo* t = sh.updatable ? sh.info : nullptr;
        int hidden = 0;
        const QString run = withKeys(sql, sh, t, hidden);
        columns_.clear();
        if (t && sh.none && openKnownEmpty(cn, run, t, hidden))
            return;
        // A list window reads its list again each time it comes to the
        // front. A long result read before, from a store unchanged since,
        // comes back as it was; inside a unit, which may be undone, every
        // result is read.
        const auto stateOf = cn.transactionDepth() == 0 ? dialect(cn.engine()).storeState : nullptr;
        StoreState before;
        if (stateOf && stateOf(cn, &before) && reuseLastRead(cn, run, binds, before))
            return;
        read(cn, run, binds, sh, t, hidden, seen);
        // Only results of at least kLongResult rows are remembered for reuse.
        if (stateOf && rows_->size() >= Connection::Plans::kLongResult) {
            auto& reads = cn.plans().lastReads;
            // At 16 remembered texts, adding a new one clears them all instead of evicting one.
            if (reads.size() >= 16 && !reads.contains(run))
                reads.clear();
            reads.insert(run, {binds, columns_, visible_, table_, rows_, before});
        }
        open_ = true;
        pos_ = 0;
    } catch (const std::bad_alloc&) {
        // A read too large for memory leaves the recordset closed and empty and is reported as
        // NoMemory.
        rows_ = std::make_shared<RowStore>();
        open_ = false;
        fail(err::NoMemory, QStringLiteral("Memoria insuficiente"));
    } catch (...) {
        // Any other failure leaves the recordset closed with no rows or columns, then passes on.
        rows_ = std::make_shared<RowStore>();
        columns_.clear();
        open_ = false;
        throw;
    }
}

// Each connection caches the analysis of each translated text, so a text is analysed once per
// connection.
sql::SelectShape Recordset::shapeOf(Connection& cn, const QString& sql, bool& seen)
{
    Connection::Plans& p = cn.plans();
    auto it = p.shapes.constFind(sql);
    seen = it != p.shapes.constEnd();
    if (seen)
        return it.value();
    const sql::SelectShape fresh = sql::analyse(sql, cn.catalog());
    p.shapes.insert(sql, fresh);
    return fresh;
}

// Uses the connection's prepared query for the text and binds positionally; datesAsText follows
// the engine's dialect.
QSqlQuery& Recordset::boundQuery(Connection& cn, const QString& text, const QVector<QVariant>& binds)
{
    QSqlQuery& q = cn.prepared(text);
    const bool datesAsText = dialect(cn.engine()).datesAsText;
    for (int i = 0; i < binds.size(); ++i)
        q.bindValue(i, values::bindable(binds[i], datesAsText));
    return q;
}

void Recordset::runStatement(Connection& cn, const QString& sql, const QVector<QVariant>& binds)
{
    // isDelete reaches makeError, since the dialect maps a failed foreign key differently for a
    // delete.
    const bool isDelete = sql.startsWith(QLatin1String("DELETE"), Qt::CaseInsensitive);
    // Once the unit is doomed, every further write fails with UnitAborted.
    if (cn.unitDoomed())
        fail(err::UnitAborted, QStringLiteral("La transacción fue anulada."));
    beforeWrite(sql);
    QSqlQuery local(cn.database());
    // A statement without binds runs on a throwaway query; one with binds runs on the connection's
    // prepared one.
    QSqlQuery& q = binds.isEmpty() ? local : boundQuery(cn, sql, binds);
    const bool done = binds.isEmpty() ? q.exec(sql) : q.exec();
    if (!done) {
        const QSqlError e = q.lastError();
        // The query is finished before the throw so that its result is released.
        q.finish();
        throw cn.makeError(e, sql, isDelete);
    }
    q.finish();
    open_ = true;
    pos_ = 0;
}

// Example: "SELECT name FROM t", with key id and fromPos at FROM, becomes "SELECT name, id FROM t"
// with hidden = 1. A star select already has every column.
QString Recordset::withKeys(const QString& sql, const sql::SelectShape& sh, const TableInfo* t, int& hidden)
{
    // A changeable result must find its row again: the key columns the
    // statement leaves out are fetched too, after the others, unseen.
    hidden = 0;
    if (!t || sh.star)
        return sql;
    QString extra;
    for (int k : t->key)
        if (!sh.items.contains(t->columns[k].name, Qt::CaseInsensitive)) {
            extra += QStringLiteral(", ") + t->columns[k].name;
            ++hidden;
        }
    return hidden == 0 ? sql : sql.left(sh.fromPos).trimmed() + extra + QLatin1Char(' ') + sql.mid(sh.fromPos);
}

// Takes the column list read kept for this text; the result has that many columns and no rows.
bool Recordset::openKnownEmpty(Connection& cn, const QString& run, const TableInfo* t, int hidden)
{
    // A table opened to add rows, whose columns are known: nothing to
    // read, so nothing to run.
    const auto known = cn.plans().columns.constFind(run);
    if (known == cn.plans().columns.constEnd())
        return false;
    columns_ = known.value();
    visible_ = int(columns_.size()) - hidden;
    table_ = t;
    rows_ = std::make_shared<RowStore>(int(columns_.size()));
    open_ = true;
    pos_ = 0;
    return true;
}

// The remembered rows are held weakly: when no recordset still holds them, lock gives null and the
// store is read again. Binds and store state must both match.
bool Recordset::reuseLastRead(Connection& cn, const QString& run, const QVector<QVariant>& binds, const StoreState& now)
{
    const auto last = cn.plans().lastReads.constFind(run);
    if (last == cn.plans().lastReads.constEnd())
        return false;
    std::shared_ptr<RowStore> rows = last->rows.lock();
    if (!rows || !(last->state == now) || last->binds != binds)
        return false;
    columns_ = last->columns;
    visible_ = last->visible;
    table_ = last->table;
    rows_ = std::move(rows);
    open_ = true;
    pos_ = 0;
    return true;
}

void Recordset::read(Connection& cn, const QString& run, const QVector<QVariant>& binds, const sql::SelectShape& sh,
                     const TableInfo* t, int hidden, bool seen)
{
    // Bound statements keep their compiled form, and so do the local
    // file's texts that come again.
    QSqlDatabase db = cn.database();
    QSqlQuery local(db);
    // Unbound texts seen before are run from a kept statement only on engines whose dialect says
    // keepsRepeatedTexts.
    const bool again = binds.isEmpty() && seen && dialect(cn.engine()).keepsRepeatedTexts;
    const bool keep = !binds.isEmpty() || again;
    QSqlQuery& q = !binds.isEmpty() ? boundQuery(cn, run, binds) : again ? cn.plans().kept(db, run, cn) : local;
    // A kept statement left open would hold the local file's snapshot.
    struct Finish {
        QSqlQuery& q;
        ~Finish() { q.finish(); }
    } finish{q};
    // Only throwaway queries are made forward-only; kept and prepared ones are left as they are.
    if (!keep)
        q.setForwardOnly(true);
    if (!(keep ? q.exec() : q.exec(run)))
        throw cn.makeError(q.lastError(), run, false);
    // A table's columns depend on the text alone: kept with the text.
    Connection::Plans* plans = (keep || sh.none) && t ? &cn.plans() : nullptr;
    auto known = plans ? plans->columns.constFind(run) : QHash<QString, QVector<Column>>::const_iterator();
    if (plans && known != plans->columns.constEnd())
        columns_ = known.value();
    else
        describeColumns(columns_, q.record(), t, sh, cn.catalog(), hidden);
    if (plans && known == plans->columns.constEnd())
        plans->columns.insert(run, columns_);
    const int n = int(columns_.size());
    visible_ = n - hidden;
    table_ = t;
    auto rows = std::make_shared<RowStore>(n);
    const auto readRest = dialect(cn.engine()).readRest;
    // Rows are read one at a time through Qt until readRest returns true; a dialect's readRest can
    // then read the rest of the result in one go after the first row.
    for (bool rest = false; !rest && q.next();) {
        // A result with no columns still counts its rows, one empty row each.
        if (n == 0)
            rows->appendRow({});
        for (int i = 0; i < n; ++i)
            addRead(*rows, q.value(i), columns_[i]);
        QSqlError e;
        rest = readRest && readRest(q, *rows, columns_, &e);
        if (e.isValid())
            throw cn.makeError(e, run, false);
    }
    rows_ = std::move(rows);
    // A fetch that failed midway ends the loop like the last row; only lastError tells the two
    // apart.
    if (q.lastError().isValid())
        throw cn.makeError(q.lastError(), run, false);
    q.finish();
}

// cn_, source_ and binds_ survive Close, so Requery still works afterwards; rows others share are
// not touched, since a fresh store replaces them.
void Recordset::Close()
{
    insertSql_.clear();
    open_ = false;
    rows_ = std::make_shared<RowStore>();
    columns_.clear();
    visible_ = 0;
    pos_ = 0;
    table_ = nullptr;
    adding_ = false;
    pending_.clear();
    changed_.clear();
    justDeleted_ = false;
}

// Copies are made because openOnce reassigns source_ and binds_, which would otherwise be the very
// arguments it reads.
void Recordset::Requery()
{
    if (!cn_)
        fail(err::Closed, QStringLiteral("La consulta está cerrada."));
    Connection* cn = cn_;
    const QString src = source_;
    const QVector<QVariant> binds = binds_;
    Open(src, *cn, binds);
}

// Moves discard edits and an unsaved new row.
void Recordset::MoveFirst()
{
    CancelUpdate();
    justDeleted_ = false;
    pos_ = 0;
}

// After a Delete, pos_ already points at the row that followed, so the first MoveNext only clears
// the flag. Example: rows A, B, C at pos 1; deleting B leaves pos 1 on C, and MoveNext stays on C.
void Recordset::MoveNext()
{
    // At EOF (pos_ equal to the row count) or when closed, a MoveNext fails instead of moving
    // further.
    if (!open_ || pos_ >= rows_->size())
        fail(err::NoCurrentRow, QStringLiteral("BOF o EOF es True, o el registro actual se eliminó."));
    CancelUpdate();
    if (justDeleted_) {
        justDeleted_ = false;
        return;
    }
    ++pos_;
}

void Recordset::MovePrevious()
{
    CancelUpdate();
    justDeleted_ = false;
    // pos_ stops at -1, the position before the first row.
    if (pos_ > -1)
        --pos_;
}

void Recordset::MoveLast()
{
    CancelUpdate();
    justDeleted_ = false;
    // With no rows pos_ becomes 0, which is also EOF.
    pos_ = rows_->isEmpty() ? 0 : long(rows_->size()) - 1;
}

void Recordset::setAbsolutePosition(long p)
{
    CancelUpdate();
    justDeleted_ = false;
    // Positions are 1-based: p = 1 gives pos_ = 0; the value is not checked here.
    pos_ = p - 1;
}

void Recordset::checkIndex(int index) const
{
    if (!open_)
        failClosed();
    // Only visible columns can be reached by index; the hidden key columns cannot.
    if (index < 0 || index >= visible_)
        fail(err::NoItem, QStringLiteral("No se encontró el elemento %1 en la colección.").arg(index));
}

int Recordset::fieldIndex(const QString& name) const
{
    // Callers mostly spell a name as the result does.
    for (int i = 0; i < visible_; ++i)
        if (columns_[i].name == name)
            return i;
    // Otherwise the part after the last dot is compared ignoring case, so "c.Nombre" finds
    // "nombre".
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QStringView n = dot < 0 ? QStringView(name) : QStringView(name).mid(dot + 1);
    for (int i = 0; i < visible_; ++i)
        if (columns_[i].name.size() == n.size() && QStringView(columns_[i].name).compare(n, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

Field Recordset::Fields(int index)
{
    checkIndex(index);
    return Field(this, index);
}

Field Recordset::Fields(const QString& name)
{
    if (!open_)
        failClosed();
    const int i = fieldIndex(name);
    if (i < 0)
        fail(err::NoItem, QStringLiteral("No se encontró el elemento '%1' en la colección.").arg(name));
    return Field(this, i);
}

bool Recordset::onRow() const { return open_ && pos_ >= 0 && pos_ < rows_->size() && !justDeleted_; }

// Copies the rows before a change when another recordset shares them (a reused read), so what
// others hold stays as read.
RowStore& Recordset::ownRows()
{
    if (rows_.use_count() > 1)
        rows_ = std::make_shared<RowStore>(*rows_);
    return *rows_;
}

QVariant Recordset::value(int index) const
{
    checkIndex(index);
    // A row being added shows only its pending values; a stored row shows unsaved changes over
    // what was read.
    if (!adding_) {
        auto it = changed_.constFind(index);
        if (it != changed_.constEnd())
            return it.value();
    }
    // A pending value never set is an invalid QVariant, which IsNull reports as null.
    if (adding_)
        return pending_[index];
    if (!onRow())
        fail(err::NoCurrentRow, QStringLiteral("BOF o EOF es True, o el registro actual se eliminó."));
    return rows_->value(pos_, index);
}

void Recordset::setValue(int index, const QVariant& v)
{
    checkIndex(index);
    // Only columns of the updatable table can be set; a -2 or unmatched column fails.
    if (!table_ || columns_[index].tableColumn < 0)
        failNotUpdatable();
    if (!adding_ && !onRow())
        fail(err::NoCurrentRow, QStringLiteral("BOF o EOF es True, o el registro actual se eliminó."));
    // The value is converted and its length checked against the table column before it is kept.
    QVariant cv = values::convertForColumn(v, columns_[index].kind, columns_[index].name);
    values::checkTextLength(cv, table_->columns[columns_[index].tableColumn]);
    if (adding_) {
        // The new row holds its values itself; set_ says which were given.
        pending_[index] = std::move(cv);
        set_[index] = true;
        return;
    }
    // The change waits here until Update; a move or Delete discards it.
    changed_.insert(index, cv);
}

void Recordset::AddNew()
{
    if (!open_ || !table_)
        failNotUpdatable();
    // An edit in progress is written first; if that write fails, the error passes on and no new
    // row starts.
    if (editing())
        Update();
    adding_ = true;
    justDeleted_ = false;
    // The new row's values stay where the last one's were.
    pending_.clear();
    pending_.resize(columns_.size());
    set_.fill(false, columns_.size());
    changed_.clear();
}

void Recordset::CancelUpdate()
{
    adding_ = false;
    pending_.clear();
    changed_.clear();
}

// Example: keys {0, 2} naming name and price give "INSERT INTO t (name, price) VALUES (?, ?)"; no
// keys give the dialect's empty insert.
QString Recordset::insertText(const QVector<int>& keys) const
{
    const QString into = QStringLiteral("INSERT INTO ") + table_->name;
    if (keys.isEmpty())
        return into + dialect(cn_->engine()).emptyInsert;
    QStringList cols, marks;
    for (int i : keys) {
        cols << table_->columns[columns_[i].tableColumn].name;
        marks << QStringLiteral("?");
    }
    return into + QStringLiteral(" (") + cols.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", "))
           + QStringLiteral(")");
}

// Every fetched table column, hidden keys included, is compared with the dialect's sameValue, e.g.
// "id <=> ? AND name <=> ?" on the server; binds are appended after any already there.
QString Recordset::criteria(QVector<QVariant>& binds, const Row& original) const
{
    // Every fetched column must still hold what was read: a row another
    // connection changed or deleted meanwhile is not matched.
    const Engine e = cn_->engine();
    QStringList parts;
    for (int i = 0; i < columns_.size(); ++i) {
        if (columns_[i].tableColumn < 0)
            continue;
        const QString col = table_->columns[columns_[i].tableColumn].name;
        parts << col + dialect(e).sameValue;
        binds << values::bindable(original[i], dialect(e).datesAsText);
    }
    // With no table column to compare, "1=0" matches nothing, so the write reports a Conflict.
    if (parts.isEmpty())
        return QStringLiteral("1=0");
    return parts.join(QStringLiteral(" AND "));
}

QString Recordset::keyedWhere(const QString& crit) const
{
    // Without a key, several rows may match, so the dialect limits the change to one.
    if (!table_->key.isEmpty())
        return QStringLiteral(" WHERE ") + crit;
    // No key: touch one matching row only.
    return dialect(cn_->engine()).oneRow(table_->name, crit);
}

// A change goes through the connection's recovery of a lost connection as
// a statement that must not reach the server twice.
void Recordset::changing(void (Recordset::*once)())
{
    // Without a connection the call runs directly and fails on its own checks.
    if (!cn_) {
        (this->*once)();
        return;
    }
    // false: a change is not run again after a lost connection, since it may have reached the
    // server.
    cn_->retryingLost([&] { (this->*once)(); }, false);
}

void Recordset::Update() { changing(&Recordset::updateOnce); }

// Sends a change of the current row. When the row's criteria find nothing
// it was changed or removed elsewhere since it was read: conflict says so.
void Recordset::changeRow(const QString& sql, const QVector<QVariant>& binds, bool isDelete, const QString& conflict)
{
    beforeWrite(sql);
    // Fewer than one row affected means the criteria matched nothing.
    if (cn_->write(sql, binds, isDelete) < 1)
        throw Error{err::Conflict, conflict, Fault::Changed};
}

void Recordset::updateOnce()
{
    if (!open_)
        failClosed();
    // Nothing changed and no new row: Update does nothing.
    if (!adding_ && changed_.isEmpty())
        return;
    if (!table_)
        failNotUpdatable();
    if (cn_->unitDoomed())
        fail(err::UnitAborted, QStringLiteral("La transacción fue anulada."));
    const Engine e = cn_->engine();
    if (adding_) {
        // Rows added one after another set the same columns: the same text.
        if (insertSql_.isEmpty() || set_ != insertSet_) {
            QVector<int> keys;
            for (int i = 0; i < set_.size(); ++i)
                if (set_[i])
                    keys << i;
            auto& known = cn_->plans().inserts;
            const auto key = qMakePair(table_, keys);
            auto it = known.constFind(key);
            insertSql_ = it != known.constEnd() ? it.value() : known.insert(key, insertText(keys)).value();
            insertColumns_ = keys;
            insertSet_ = set_;
        }
        const QVector<int>& keys = insertColumns_;
        const QString& sql = insertSql_;
        beforeWrite(sql);
        insertBinds_.clear();
        for (int k : keys)
            insertBinds_.append(values::bindable(pending_[k], dialect(e).datesAsText));
        QVariant id;
        // id receives the generated number only when the table has an autonumber column.
        cn_->write(sql, insertBinds_, false, table_->autoColumn >= 0 ? &id : nullptr);
        if (table_->autoColumn >= 0) {
            // The generated number goes into the fetched column that maps to the autonumber
            // column, if one was fetched.
            for (int i = 0; i < columns_.size(); ++i)
                if (columns_[i].tableColumn == table_->autoColumn)
                    pending_[i] = QVariant(id.toLongLong());
        }
        // The new row is added at the end and becomes the current row.
        ownRows().appendRow(pending_);
        pos_ = long(rows_->size()) - 1;
        adding_ = false;
        pending_.clear();
        changed_.clear();
        return;
    }
    if (!onRow())
        fail(err::NoCurrentRow, QStringLiteral("BOF o EOF es True, o el registro actual se eliminó."));
    QStringList sets;
    QVector<QVariant> binds;
    QList<int> keys = changed_.keys();
    // Sorting gives the same column order for the same changes; the SET binds come first, then
    // criteria appends the row's original values.
    std::sort(keys.begin(), keys.end());
    for (int i : keys) {
        sets << table_->columns[columns_[i].tableColumn].name + QStringLiteral(" = ?");
        binds << values::bindable(changed_.value(i), dialect(e).datesAsText);
    }
    const QString crit = criteria(binds, rows_->row(pos_));
    const QString sql = QStringLiteral("UPDATE ") + table_->name + QStringLiteral(" SET ") + sets.join(QStringLiteral(", "))
                        + keyedWhere(crit);
    changeRow(sql, binds, false,
              QStringLiteral("No se guardaron los cambios: otro usuario cambió o eliminó el registro desde que se leyó."));
    RowStore& rows = ownRows();
    // The held row changes only after the write succeeded.
    for (int i : keys)
        rows.set(pos_, i, changed_.value(i));
    changed_.clear();
}

void Recordset::Delete() { changing(&Recordset::deleteOnce); }

void Recordset::deleteOnce()
{
    if (!open_)
        failClosed();
    if (!table_)
        failNotUpdatable();
    // Edits of the row are dropped before it is deleted.
    CancelUpdate();
    if (!onRow())
        fail(err::NoCurrentRow, QStringLiteral("BOF o EOF es True, o el registro actual se eliminó."));
    if (cn_->unitDoomed())
        fail(err::UnitAborted, QStringLiteral("La transacción fue anulada."));
    QVector<QVariant> binds;
    const QString crit = criteria(binds, rows_->row(pos_));
    const QString sql = QStringLiteral("DELETE FROM ") + table_->name + keyedWhere(crit);
    changeRow(sql, binds, true, QStringLiteral("No se eliminó el registro: otro usuario lo cambió o eliminó desde que se leyó."));
    // pos_ stays, so it now names the next row; justDeleted_ makes onRow false until a move.
    ownRows().removeRow(pos_);
    justDeleted_ = true;
}

// ---- field ----

QString Field::Name() const
{
    rs_->checkIndex(index_);
    return rs_->columns_[index_].name;
}

QVariant Field::Value() const { return rs_->value(index_); }

bool Field::IsNull() const
{
    // An invalid value, such as a new row's unset column, counts as null.
    const QVariant v = Value();
    return !v.isValid() || v.isNull();
}

QString Field::Text() const { return cellText(Value()); }

double Field::toDouble() const
{
    const QVariant v = Value();
    if (!v.isValid() || v.isNull())
        return 0;
    if (v.typeId() == QMetaType::QString)
        return Val(v.toString());
    return v.toDouble();
}

// The double is rounded by RoundHalfEven, then narrowed to int.
int Field::toInt() const { return int(RoundHalfEven(toDouble())); }

void Field::setValue(const QVariant& v) { rs_->setValue(index_, v); }

}  // namespace ado
