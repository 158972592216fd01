#include "dataview/buffer.h"

#include "platform/gbk.h"
#include "platform/transaction.h"

#include <QRegularExpression>
#include <algorithm>

// The edits of a data view and the writes that save them.
namespace dw {

namespace {
// Bit c of a row's column masks (0-based), none past the 64 columns they hold.
quint64 bit(int c) { return c < 64 ? quint64(1) << c : 0; }

// Whether a cell's value is the one it held: no value differs from an empty one.
bool sameItem(const QVariant &a, const QVariant &b) { return a == b && a.isNull() == b.isNull(); }
} // namespace

int Buffer::modifiedCount() const
{
    int n = 0;
    for (const Edited &e : m_edits)
        n += e.status == RowStatus::DataModified || e.status == RowStatus::NewModified;
    return n;
}

int Buffer::insertRow(int before)
{
    endPass(); // an edit ends a pass
    int at = 0;
    if (before == 0) {
        readEnd(); // after the last row
        at = rowCount();
    } else if (before > 0 && readTo(before)) {
        at = before - 1;
    } else if (before == knownCount() + 1 && endKnown()) {
        at = knownCount();
    } else {
        return -1;
    }
    Edited row;
    for (int c = 0; c < m_def.columns.size(); ++c)
        row.values << QVariant();
    row.status = RowStatus::New;
    const quint32 handle = m_nextNew++;
    m_edits.insert(handle, row);
    placeHandle(at, handle);
    dropTotals();
    return at + 1;
}

int Buffer::deleteRow(int row)
{
    endPass(); // an edit ends a pass
    if (!readTo(row))
        return -1;
    const quint32 handle = takeHandle(row - 1);
    Edited taken;
    if (const auto it = m_edits.find(handle); it != m_edits.end()) {
        taken = *it;
        m_edits.erase(it);
    } else {
        taken.values = m_store.values(int(handle), int(m_def.columns.size()));
        keepIdentity(taken, handle);
    }
    if (taken.status != RowStatus::New && taken.status != RowStatus::NewModified) {
        if (taken.original.isEmpty())
            taken.original = taken.values;
        m_deleted << std::move(taken);
    }
    dropTotals();
    return 1;
}

QList<int> Buffer::rowsWriting(int column) const
{
    QList<int> rows;
    if (m_edits.isEmpty() || column < 1 || column > m_def.columns.size())
        return rows;
    m_rows.forEach([&](int r, quint32 handle) {
        const auto it = m_edits.constFind(handle);
        if (it == m_edits.constEnd())
            return;
        if (it->status == RowStatus::NewModified) {
            rows << r;
        } else if (it->status == RowStatus::DataModified) {
            // A value set back to the one read is no change.
            if (!sameItem(it->values.at(column - 1), it->original.at(column - 1)))
                rows << r;
        }
    });
    return rows;
}

int Buffer::limitOf(int column) const
{
    if (column < 1 || column > m_def.columns.size())
        return 0;
    const Column &c = m_def.columns.at(column - 1);
    if (c.type != Type::Text)
        return 0;
    if (c.limit > 0)
        return c.limit;
    return m_def.updateTable.isEmpty() ? 0 : db::columnWidth(m_def.updateTable, c.name);
}

int Buffer::setItem(int row, int column, const QVariant &value)
{
    endPass(); // an edit ends a pass
    if (!readTo(row) || column < 1 || column > m_def.columns.size() || column > 64)
        return -1;
    QVariant v = typedValue(value, m_def.columns.at(column - 1).type);
    // A text given for a column of another type must read as such a value.
    if (value.typeId() == QMetaType::QString && m_def.columns.at(column - 1).type != Type::Text
        && !parse(column, value.toString(), v))
        return -1;
    const bool blankText = value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty();
    if (!value.isNull() && v.isNull() && !blankText)
        return -1; // no value of the column's type
    if (const int limit = limitOf(column); limit > 0 && gbk::byteLength(v.toString()) > limit)
        return -1;
    const quint32 handle = handleAt(row);
    if (sameItem(item(row, column), v))
        return 1;
    auto it = m_edits.find(handle);
    if (it == m_edits.end()) {
        Edited e;
        e.values = m_store.values(int(handle), int(m_def.columns.size()));
        e.original = e.values;
        keepIdentity(e, handle);
        it = m_edits.insert(handle, e);
    }
    it->values[column - 1] = v;
    it->changed |= bit(column - 1);
    if (it->status == RowStatus::NotModified)
        it->status = RowStatus::DataModified;
    else if (it->status == RowStatus::New)
        it->status = RowStatus::NewModified;
    dropTotals();
    return 1;
}

int Buffer::setItem(int row, const QString &name, const QVariant &value)
{
    const int column = columnIndex(name);
    return column ? setItem(row, column, value) : -1;
}

bool Buffer::parse(int column, const QString &text, QVariant &value) const
{
    if (column < 1 || column > m_def.columns.size())
        return false;
    return parseValue(m_def.columns.at(column - 1).type, text, value);
}

void Buffer::keepIdentity(Edited &row, quint32 handle) const
{
    if (handle >= kNewRow)
        return; // an added row has neither
    if (m_statement.identified())
        row.id = m_store.value(int(handle), int(m_def.columns.size()));
    row.stored.clear();
    for (int c = 0; c < m_def.columns.size(); ++c)
        row.stored << m_store.stored(int(handle), c);
    row.unknown = 0;
}

bool Buffer::writesByIdentity() const
{
    return m_statement.identified()
           && m_statement.identity().compare(m_def.updateTable + QStringLiteral(".rowid"), Qt::CaseInsensitive) == 0;
}

namespace {
// A value as the database holds what the program wrote: texts as their UTF-8 bytes.
QVariant storedForm(const QVariant &value)
{
    return value.typeId() == QMetaType::QString ? QVariant(value.toString().toUtf8()) : value;
}

// The condition that the expression still reads as the value read: a text by its bytes, a date by the ISO
// text it was read from, a number by its value, the number read bound again so that a REAL compares equal to
// itself. No value: none stored.
QString sameAsRead(const QString &expr, const QVariant &stored, QVariantList &args)
{
    const bool none = !stored.isValid() || (stored.typeId() != QMetaType::QByteArray && stored.isNull());
    if (none)
        return QStringLiteral("%1 IS NULL").arg(expr);
    if (stored.typeId() == QMetaType::QByteArray) {
        // The bytes as stored, whether or not they are UTF-8, and a date's text that is no day (read as no
        // date, yet a text the database holds): never through Qt's text.
        args << stored;
        return QStringLiteral("CAST(%1 AS BLOB) = ?").arg(expr);
    }
    if (stored.typeId() == QMetaType::QDate) {
        args << stored.toDate().toString(Qt::ISODate).toLatin1();
        return QStringLiteral("substr(CAST(%1 AS BLOB), 1, 10) = ?").arg(expr);
    }
    args << stored;
    return expr + QStringLiteral(" = ?");
}
} // namespace

QString Buffer::comparedAs(int column) const
{
    // Read from the update table alone, a column is compared as the select list reads it; from several
    // tables, only a key column, by its name in the update table.
    const bool alone =
        m_statement.identity().compare(m_def.updateTable + QStringLiteral(".rowid"), Qt::CaseInsensitive) == 0;
    const QString item = alone ? m_statement.selectItem(column + 1) : QString();
    static const QRegularExpression name(QStringLiteral("^[A-Za-z_][A-Za-z0-9_.]*$"));
    if (name.match(item).hasMatch())
        return item;
    if (!item.isEmpty() && !item.contains(u'?'))
        return u'(' + item + u')';
    return m_def.columns.at(column).key ? m_def.columns.at(column).name : QString();
}

QString Buffer::rowWhere(const Edited &row, QVariantList &args) const
{
    QStringList parts;
    if (const QVariant id = identityOf(row); !id.isNull()) {
        parts << QStringLiteral("rowid = ?");
        args << id;
    }
    for (int c = 0; c < m_def.columns.size(); ++c) {
        const QString expr = comparedAs(c);
        if (expr.isEmpty() || (row.unknown & bit(c)))
            continue;
        parts << sameAsRead(expr, row.stored.value(c), args);
    }
    return parts.join(QStringLiteral(" AND "));
}

QString Buffer::rowName(int row, const QVariantList &values) const
{
    // The key columns the grid shows, else the first texts it shows, each under its header.
    QStringList named;
    auto add = [&](bool keysOnly) {
        for (const Cell &cell : std::as_const(m_def.cells)) {
            const int c = cell.compute || cell.header.isEmpty() ? 0 : columnIndex(cell.name);
            if (!c || (keysOnly && !m_def.columns.at(c - 1).key))
                continue;
            const QString text = displayText(values.value(c - 1)).trimmed();
            if (!keysOnly && text.isEmpty())
                continue;
            named << QStringLiteral("%1“%2”").arg(cell.header.simplified(), text);
            if (!keysOnly && named.size() == 2)
                return;
        }
    };
    add(true);
    if (named.isEmpty())
        add(false);
    const QString what = named.join(QStringLiteral("，"));
    const QString place = row > 0 ? QStringLiteral("第 %1 行").arg(row) : QStringLiteral("删除的行");
    return what.isEmpty() ? place : QStringLiteral("%1（%2）").arg(place, what);
}

struct Buffer::Write {
    enum Kind { Delete, Update, Insert };
    Kind kind = Insert;
    QString sql;
    QVariantList args;
    QString row; // the row as the operator knows it
    QVariant id; // the row's identity where the statement finds it by that (none: by its values alone)
};

int Buffer::update(db::Transaction &transaction)
{
    endPass(); // an edit ends a pass
    if (!writable(transaction))
        return -1;
    const QList<Write> statements = writes();
    if (!run(transaction, statements)) {
        rollBack(transaction);
        return -1;
    }
    transaction.setOk(int(statements.size()));
    return 1;
}

bool Buffer::writable(db::Transaction &transaction) const
{
    const bool hasKey =
        std::any_of(m_def.columns.cbegin(), m_def.columns.cend(), [](const Column &c) { return c.key; });
    if (m_def.updateTable.isEmpty() || !hasKey) {
        transaction.setError(-1, QStringLiteral("数据窗口 %1 没有可更新的数据表或主键。").arg(m_def.name));
        return false;
    }
    // Rows that could not all be read are no ground for writing: the operator retrieves again first.
    if (m_failed) {
        transaction.setError(m_failureCode, m_failureText);
        return false;
    }
    return true;
}

QList<Buffer::Write> Buffer::writes() const
{
    QList<Write> statements;
    for (const Edited &row : std::as_const(m_deleted)) {
        Write st{Write::Delete, QStringLiteral("DELETE FROM ") + m_def.updateTable, {}, rowName(0, row.original),
                 identityOf(row)};
        st.sql += QStringLiteral(" WHERE ") + rowWhere(row, st.args);
        statements << st;
    }
    if (m_edits.isEmpty())
        return statements;
    std::vector<std::pair<int, quint32>> rows;
    m_rows.forEach([&rows](int r, quint32 id) { rows.emplace_back(r, id); });
    for (const auto &[number, handle] : rows) {
        const auto it = m_edits.constFind(handle);
        if (it == m_edits.constEnd())
            continue;
        const std::optional<Write> st = it->status == RowStatus::DataModified  ? updateOf(*it, number)
                                        : it->status == RowStatus::NewModified ? insertOf(*it)
                                                                               : std::nullopt;
        if (st)
            statements << *st;
    }
    return statements;
}

std::optional<Buffer::Write> Buffer::updateOf(const Edited &row, int number) const
{
    Write st{Write::Update, {}, {}, rowName(number, row.original), identityOf(row)};
    QStringList sets;
    for (int c = 0; c < m_def.columns.size(); ++c) {
        if (m_def.columns.at(c).updatable && (row.changed & bit(c))) {
            sets << m_def.columns.at(c).name + QStringLiteral(" = ?");
            st.args << row.values.at(c);
        }
    }
    if (sets.isEmpty())
        return std::nullopt;
    st.sql = QStringLiteral("UPDATE %1 SET %2 WHERE ").arg(m_def.updateTable, sets.join(QStringLiteral(", ")));
    st.sql += rowWhere(row, st.args);
    return st;
}

QVariant Buffer::identityOf(const Edited &row) const { return writesByIdentity() ? row.id : QVariant(); }

std::optional<Buffer::Write> Buffer::insertOf(const Edited &row) const
{
    Write st;
    QStringList columns, marks;
    for (int c = 0; c < m_def.columns.size(); ++c) {
        if (!m_def.columns.at(c).updatable)
            continue; // keys the database assigns are not sent
        columns << m_def.columns.at(c).name;
        marks << QStringLiteral("?");
        st.args << row.values.at(c);
    }
    if (columns.isEmpty())
        return std::nullopt;
    st.sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                 .arg(m_def.updateTable, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    return st;
}

bool Buffer::run(db::Transaction &transaction, const QList<Write> &statements) const
{
    for (const Write &st : statements) {
        transaction.execute(st.sql, st.args);
        // A statement must reach exactly the row the operator chose: none means another program changed or
        // deleted it; several (a row found by a key that repeats) would change rows the operator never chose.
        if (transaction.SQLCode == 0 && st.kind != Write::Insert && transaction.SQLNRows != 1) {
            const qint64 rows = transaction.SQLNRows;
            // Whether a row of its identity still stands (none: another program deleted it).
            qint64 standing = -1;
            if (rows == 0 && !st.id.isNull())
                transaction.selectInto(
                    QStringLiteral("SELECT count ( * ) FROM %1 WHERE rowid = ?").arg(m_def.updateTable), {st.id},
                    {standing});
            const bool deleted = transaction.SQLCode == 0 && standing == 0;
            // A row deleted as the operator deletes it is gone as wanted.
            if (deleted && st.kind == Write::Delete)
                continue;
            transaction.setError(-3, refusal(st, rows, deleted));
        }
        if (transaction.SQLCode != 0)
            return false;
    }
    return true;
}

QString Buffer::refusal(const Write &statement, qint64 rows, bool deleted)
{
    if (deleted) // deleted in the window too, the row no longer stands in the way of the other edits
        return QStringLiteral("%1已被其他程序删除。这次保存的内容都没有写入；在窗口中也删除这一行后，其余的修改可以保存。")
            .arg(statement.row);
    const QString verb = statement.kind == Write::Delete ? QStringLiteral("删除") : QStringLiteral("修改");
    const QString why = rows == 0 ? QStringLiteral("已被其他程序修改或删除")
                                  : QStringLiteral("在数据库中有 %1 行与它相同，无法只%2这一行").arg(rows).arg(verb);
    // Read again, a row changed meanwhile can be edited anew; rows alike stay alike.
    const QString advice = rows == 0 ? QStringLiteral("，请重新读取后再改") : QString();
    return QStringLiteral("%1%2。这次保存的内容都没有写入%3。").arg(statement.row, why, advice);
}

void Buffer::rollBack(db::Transaction &transaction)
{
    // Nothing of this update may stay: undo what went before the failed statement, keeping why it failed.
    const int code = transaction.SQLDBCode;
    const QString text = transaction.SQLErrText;
    if (transaction.isConnected())
        transaction.rollback();
    transaction.setError(code, text);
}

void Buffer::resetUpdate()
{
    m_deleted.clear();
    // Edited rows stay unpacked, now as read: their values are what the database holds.
    for (Edited &row : m_edits) {
        if (row.status == RowStatus::NewModified || row.status == RowStatus::DataModified) {
            const bool inserted = row.status == RowStatus::NewModified;
            if (inserted)
                row.stored = QVariantList(m_def.columns.size());
            for (int c = 0; c < m_def.columns.size(); ++c) {
                const Column &column = m_def.columns.at(c);
                // What was written is now stored as the program wrote it. A row added has no row id of its own
                // here: what it sent finds it from now on; a column it did not send (a key the database gives)
                // holds what the database gave it, unknown here, so it is not compared.
                if (column.updatable && (inserted || (row.changed & bit(c))))
                    row.stored[c] = storedForm(row.values.value(c));
                else if (inserted)
                    row.unknown |= bit(c);
            }
        }
        row.original = row.values;
        row.changed = 0;
        row.status = RowStatus::NotModified;
    }
}

} // namespace dw
