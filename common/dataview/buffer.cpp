#include "dataview/buffer.h"
#include "dataview/totals.h"

#include "platform/fen.h"
#include "platform/gbk.h"
#include "platform/transaction.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cmath>
#include <limits>
#include <sqlite3.h>

namespace dw {

Expression rowNumber()
{
    return [](const Buffer &, int row) { return QVariant(qint64(row)); };
}

// The rows a pass reads past those held: a window of them, from row `first` on.
struct Buffer::Passing {
    std::unique_ptr<RowCursor> cursor; // opened when first needed
    RowStore store;
    std::vector<quint32> ids;
    int first = 0;
    int failureCode = 0; // a read that failed, with the engine's text
    QString failureText;
};

Buffer::Buffer(Definition definition) { setDefinition(std::move(definition)); }

Buffer::~Buffer() { closeCursor(); }

void Buffer::setDefinition(Definition definition)
{
    reset();
    m_def = std::move(definition);
    m_statement.compile(m_def);
    m_cellColumn.clear();
    for (const Cell &cell : std::as_const(m_def.cells))
        m_cellColumn << (cell.compute ? 0 : columnIndex(cell.name));
}

int Buffer::columnIndex(const QString &name) const
{
    for (int i = 0; i < m_def.columns.size(); ++i)
        if (m_def.columns.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return i + 1;
    return 0;
}

// --- Reading ---

void Buffer::reset()
{
    m_pass.reset();
    closeCursor();
    m_store.clear();
    m_rows.clear();
    m_edits.clear();
    m_deleted.clear();
    m_nextNew = kNewRow;
    m_failed = false;
    m_failureCode = 0;
    m_failureText.clear();
    dropTotals();
}

void Buffer::fail(int code, const QString &text, bool tell)
{
    closeCursor();
    if (m_failed)
        return; // the first failure is the one reported
    m_failed = true;
    m_failureCode = code;
    m_failureText = text;
    if (tell && m_onFailed)
        m_onFailed(code, text);
}

std::pair<int, QString> Buffer::failureOf(const QSqlQuery &query) const
{
    // A query that could not even be prepared left its reason with the transaction.
    const QSqlError e = query.lastError();
    if (!e.isValid())
        return {m_transaction->SQLDBCode, m_transaction->SQLErrText};
    if (db::engineText(e) == u"integer overflow") // SQLite's sum()
        return {db::engineCode(e), fen::overflowText()};
    return {db::engineCode(e), db::engineText(e)};
}

void Buffer::failOn(QSqlQuery &query)
{
    const auto [code, text] = failureOf(query);
    query.finish(); // the failure ends the snapshot the query reads in
    fail(code, text);
}

void Buffer::closeCursor()
{
    for (int i = 0; i < m_rows.count(); ++i)
        m_rows.segment(i).cursor.reset();
    if (!m_rows.endKnown())
        m_rows.setTail(0); // nothing more is read: what is known is all there is
    if (!m_snapshot)
        return;
    m_snapshot.reset();
    if (m_transaction)
        m_transaction->removeReader(this);
}

int Buffer::retrieve(db::Transaction &transaction, const QVariantList &arguments)
{
    reset();
    if (!transaction.recover()) {
        fail(transaction.SQLDBCode, transaction.SQLErrText, false);
        return -1;
    }
    m_transaction = &transaction;
    m_bound = m_statement.bind(arguments);
    m_snapshot = std::make_unique<db::Snapshot>(transaction);
    m_statement.learn(m_snapshot->database());
    std::unique_ptr<RowCursor> &cursor = m_rows.segment(0).cursor;
    cursor = openCursor(m_statement.sql(), m_bound);
    if (!cursor) {
        fail(transaction.SQLDBCode, transaction.SQLErrText, false);
        return -1;
    }
    transaction.addReader(this, m_snapshot->apart());
    std::vector<quint32> ids;
    const int read = cursor->read(m_store, ids, kReadRows);
    if (read < 0) {
        // As a failure further on: the rows read before it stay (none, if none), not the whole result. The
        // caller reports it, so the failure handler is not told.
        transaction.setError(cursor->errorCode(), cursor->errorText());
        m_rows.append(0, ids);
        fail(transaction.SQLDBCode, transaction.SQLErrText, false);
        return -1;
    }
    m_rows.append(0, ids);
    if (cursor->atEnd())
        closeCursor();
    transaction.setOk(fetchedCount());
    transaction.SQLCode = ids.empty() ? 100 : 0;
    return fetchedCount();
}

int Buffer::fetchMore(int count) { return readAfter(m_rows.count() - 1, count); }

namespace {
// Rows held around each place shown besides the first and the last ones: places beyond these go first.
constexpr int kPlaces = 8;
// A row this near the rows held is read on to (or back to) from them rather than from its place.
constexpr int kNear = 2 * Buffer::kReadRows;
} // namespace

int Buffer::readAfter(int segment, int count)
{
    if (!m_snapshot || count == 0)
        return 0;
    const bool last = segment + 1 == m_rows.count();
    // With the rows after known by number, reading stops where the next rows held begin.
    const int room = last ? m_rows.tail() : m_rows.segment(segment + 1).gap;
    if (room == 0)
        return 0;
    if (room > 0)
        count = count < 0 ? room : qMin(count, room);
    RowIndex::Segment &s = m_rows.segment(segment);
    if (!s.cursor) {
        // The rows after a segment read from a place: after its last row, found by its identity, or by their
        // place.
        const int lastRow = m_rows.firstRow(segment) + int(s.ids.size()) - 1;
        Edge edge;
        QVariantList args = m_bound;
        if (edgeOf(segment, lastRow, edge))
            s.cursor = openCursor(m_statement.rowsFrom(edge, false, args, true), args);
        else
            s.cursor = openCursor(m_statement.slice(false),
                                  m_bound + QVariantList{-1, m_rows.resultBefore(segment) + s.read});
        if (!s.cursor) {
            fail(m_transaction->SQLDBCode, m_transaction->SQLErrText);
            return 0;
        }
    }
    const int before = knownCount();
    std::vector<quint32> ids;
    const int read = s.cursor->read(m_store, ids, count);
    if (read < 0) {
        const int code = s.cursor->errorCode();
        const QString text = s.cursor->errorText();
        s.cursor.reset();
        m_rows.append(segment, ids); // those read before the failure
        failRead(code, text, before);
        return 0;
    }
    const bool atEnd = s.cursor->atEnd();
    if (atEnd)
        s.cursor.reset();
    m_rows.append(segment, ids);
    if (atEnd && last)
        m_rows.setTail(0);
    settle(before);
    return read;
}

void Buffer::failRead(int code, const QString &text, int before)
{
    // A failure in the middle of the rows ends the reading there: the rows read from the first on stay (those
    // read after them are dropped: a gap would be shown as no gap), and the view is told that they are not
    // all.
    forgetBack();
    fail(code, text);
    settle(before);
}

bool Buffer::readBefore(int segment, int count)
{
    std::vector<quint32> ids;
    const int firstRow = m_rows.firstRow(segment);
    Edge edge;
    QVariantList args = m_bound;
    if (edgeOf(segment, firstRow, edge)) {
        // Before its first row, found by its identity, the order turned round: the rows before it, last first.
        const QString sql = m_statement.rowsFrom(edge, true, args) + QStringLiteral(" LIMIT ?");
        const std::unique_ptr<RowCursor> back = openCursor(sql, args + QVariantList{count});
        const int read = back ? back->read(m_store, ids, count) : 0;
        if (read < 0)
            failRead(back->errorCode(), back->errorText(), knownCount());
        if (read != count)
            return false;
        std::reverse(ids.begin(), ids.end());
    } else if (!readSlice(m_rows.resultBefore(segment) - count, count, ids) || int(ids.size()) != count) {
        return false;
    }
    const int before = knownCount();
    m_rows.prepend(segment, ids);
    settle(before);
    return true;
}

bool Buffer::readAt(int row, const RowIndex::Gap &gap)
{
    // A screenful from a little before the row, as far as the gap goes.
    const int first = qMax(gap.first, row - kReadRows / 2);
    const int count = gap.last < 0 ? kReadRows : qMin(kReadRows, gap.last - first + 1);
    const RowIndex::Segment &s = m_rows.segment(gap.before);
    const qint64 offset = qint64(m_rows.resultBefore(gap.before)) + s.read + (first - gap.first);
    std::vector<quint32> ids;
    std::unique_ptr<RowCursor> cursor;
    if (!readSlice(offset, count, ids, &cursor) || ids.empty())
        return false;
    const int before = knownCount();
    const bool meets = gap.last >= 0 && first + int(ids.size()) - 1 >= gap.last;
    const int at = m_rows.place(first, std::move(ids));
    if (at < 0)
        return false;
    if (!meets)
        m_rows.segment(at).cursor = std::move(cursor);
    // The places shown longest ago and farthest away go; rows edited there stay.
    m_rows.dropFar(row, kPlaces, [this](const RowIndex::Segment &seg) {
        if (seg.read != int(seg.ids.size()))
            return true;
        for (const quint32 id : seg.ids)
            if (id >= kNewRow || m_edits.contains(id))
                return true;
        return false;
    });
    compact();
    settle(before);
    return true;
}

void Buffer::compact()
{
    int held = 0;
    m_rows.forEach([&held](int, quint32 id) { held += id < kNewRow; });
    if (m_store.size() <= 2 * held + kPlaces * kNear)
        return;
    RowStore kept;
    QHash<quint32, Edited> edits;
    const int columns = storedColumns();
    m_rows.remap([&](quint32 id) {
        if (id >= kNewRow)
            return id;
        // As read, not through the values: a later write compares what the database held.
        const quint32 moved = quint32(kept.addRow(m_store, int(id), columns));
        if (const auto it = m_edits.constFind(id); it != m_edits.constEnd())
            edits.insert(moved, *it);
        return moved;
    });
    for (auto it = m_edits.cbegin(); it != m_edits.cend(); ++it)
        if (it.key() >= kNewRow)
            edits.insert(it.key(), it.value());
    m_store = std::move(kept);
    m_edits = std::move(edits);
}

bool Buffer::readSlice(qint64 offset, int count, std::vector<quint32> &ids, std::unique_ptr<RowCursor> *keep)
{
    if (offset < 0 || !m_snapshot)
        return false;
    // From the end when that passes over fewer rows (the rows come last first then), else from the first;
    // a cursor kept goes on after them.
    const qint64 rows = m_rows.endKnown() ? m_rows.resultRows() : -1;
    const qint64 fromEnd = rows - offset - count;
    const bool reverse = rows >= 0 && fromEnd >= 0 && fromEnd < offset && !m_statement.reverseSql().isEmpty();
    const QVariantList args = m_bound + QVariantList{reverse || !keep ? count : -1, reverse ? fromEnd : offset};
    std::unique_ptr<RowCursor> cursor = openCursor(m_statement.slice(reverse), args);
    if (!cursor)
        return false;
    if (cursor->read(m_store, ids, count) < 0) {
        failRead(cursor->errorCode(), cursor->errorText(), knownCount());
        return false;
    }
    if (reverse)
        std::reverse(ids.begin(), ids.end());
    else if (keep && !cursor->atEnd())
        *keep = std::move(cursor);
    return true;
}

bool Buffer::noneDeleted(const RowIndex::Segment &s) const
{
    // Rows added there are not among those read: a row added and one deleted would count as none.
    const auto added = std::count_if(s.ids.begin(), s.ids.end(), [](quint32 id) { return id >= kNewRow; });
    return s.read == int(s.ids.size() - size_t(added));
}

int Buffer::storedColumns() const { return int(m_def.columns.size()) + (m_statement.identified() ? 1 : 0); }

bool Buffer::byIdentity(const RowIndex::Segment *segment) const
{
    // A row deleted next to the rows held (see noneDeleted) is still in the moment the rows are read in: the
    // rows after it are found by place.
    return m_statement.identified() && (!segment || noneDeleted(*segment));
}

bool Buffer::edgeOf(int segment, int row, Edge &edge)
{
    // A row added has no identity yet.
    if (!byIdentity(&m_rows.segment(segment)) || row < 1 || !m_rows.held(row) || m_rows.at(row) >= kNewRow)
        return false;
    // The identity the row was read with (an edit leaves it as read).
    edge.id = m_store.value(int(m_rows.at(row)), int(m_def.columns.size()));
    if (edge.id.isNull())
        return false;
    QSqlQuery q(m_snapshot->database());
    q.setForwardOnly(true);
    QVariantList args;
    if (!m_transaction->prepare(q, m_statement.edgeOf(edge.id, args), args) || !q.exec() || !q.next())
        return false;
    edge.nulls.clear();
    for (int i = 1; i < q.record().count(); ++i)
        edge.nulls << q.value(i).toBool();
    return true;
}

void Buffer::settle(int before)
{
    if (m_rows.whole())
        closeCursor();
    if (knownCount() > before && m_onFetched)
        m_onFetched(before, knownCount());
}

void Buffer::forgetBack()
{
    m_rows.dropAfterFirst();
    if (!m_rows.segment(0).cursor)
        m_rows.setTail(0);
}

void Buffer::readEnd()
{
    if (endKnown())
        return;
    const int last = m_rows.count() - 1;
    const int before = knownCount();
    const QString reverse = m_statement.reverseSql();
    const qint64 rows = reverse.isEmpty() || !m_transaction ? -1 : scalar(QStringLiteral("count(*)")).toLongLong();
    if (m_failed)
        return; // the count failed: the view has been told
    const qint64 unread = rows - m_rows.resultRows();
    // A few screenfuls are read on at once; so is a result whose order cannot be turned round.
    if (rows < 0 || unread <= 4 * kReadRows) {
        readAfter(last, -1);
        return;
    }
    const std::unique_ptr<RowCursor> end = openCursor(m_statement.slice(true), m_bound + QVariantList{kReadRows, 0});
    if (!end) {
        readAfter(last, -1);
        return;
    }
    std::vector<quint32> ids;
    const int read = end->read(m_store, ids, kReadRows);
    if (read < 0) {
        fail(end->errorCode(), end->errorText());
        return;
    }
    if (read != kReadRows) {
        readAfter(last, -1);
        return;
    }
    std::reverse(ids.begin(), ids.end());
    m_rows.setTail(int(unread));
    m_rows.place(before + int(unread) - kReadRows + 1, std::move(ids));
    settle(before);
}

std::unique_ptr<RowCursor> Buffer::openCursor(const QString &sql, const QVariantList &args)
{
    QList<Type> types;
    for (const Column &c : std::as_const(m_def.columns))
        types << c.type;
    if (m_statement.identified())
        types << Type::Long; // the row's identity, after the result columns
    auto cursor = std::make_unique<RowCursor>(types);
    if (!cursor->open(*m_transaction, m_snapshot->database(), sql, args))
        return nullptr;
    return cursor;
}

namespace {
// The rows to read for `row` to be there, a screenful beyond it, counted in 64 bits: a row asked for near the
// largest int must not wrap round.
int readAhead(int row, int known)
{
    return int(qMin<qint64>(qint64(row) - known + Buffer::kReadRows, std::numeric_limits<int>::max()));
}
} // namespace

bool Buffer::readTo(int row)
{
    if (row < 1)
        return false;
    if (held(row))
        return true;
    if (!m_snapshot)
        return false;
    if (m_pass && ahead(row))
        return passTo(row);
    const RowIndex::Gap gap = m_rows.gapAt(row);
    if (gap.before < 0)
        return false; // past the last row
    // Near the rows held before it, or beyond what is known: read on. Near those after it: read back. Far
    // from both: read where it is, never from the first row up to it.
    const bool next = gap.last >= 0 && gap.before + 1 < m_rows.count();
    if (gap.last < 0 || row - gap.first < kNear) {
        readAfter(gap.before, readAhead(row, gap.first - 1));
    } else if (next && gap.last - row < kNear) {
        if (!readBefore(gap.before + 1, gap.last - qMax(gap.first, row - kReadRows) + 1) && !m_failed)
            readAfter(gap.before, readAhead(row, gap.first - 1));
    } else if (!readAt(row, gap) && !m_failed) {
        readAfter(gap.before, readAhead(row, gap.first - 1));
    }
    return hasRow(row);
}

bool Buffer::hasRow(int row) const { return held(row) || inPass(row); }

bool Buffer::held(int row) const { return m_rows.held(row); }

bool Buffer::ahead(int row) const
{
    return row > fetchedCount() && !held(row) && (!endKnown() || row <= knownCount());
}

quint32 Buffer::handleAt(int row) const { return m_rows.at(row); }

void Buffer::placeHandle(int index, quint32 handle) { m_rows.insert(index + 1, handle); }

quint32 Buffer::takeHandle(int index) { return m_rows.take(index + 1); }

int Buffer::rowCount()
{
    if (!endKnown())
        readAfter(m_rows.count() - 1, -1);
    return knownCount();
}

int Buffer::countRows()
{
    if (complete())
        return fetchedCount();
    const QList<Run> all = runs(0);
    return all.isEmpty() ? 0 : all.last().last;
}

void Buffer::finish()
{
    m_pass.reset();
    readAll();
}

void Buffer::drop()
{
    m_pass.reset();
    // Not the whole result: the rows read so far stay, as after a failed read.
    fail(SQLITE_ABORT, QStringLiteral("数据库连接已重新打开，这些数据没有读完。请重新检索。"));
}

void Buffer::readAll()
{
    // The rows between, joining each segment in turn.
    while (m_snapshot && !m_rows.whole())
        if (readFront(-1) <= 0)
            break; // the result ended early or the read failed
}

Buffer::Pass::Pass(Buffer &buffer) : m_buffer(buffer)
{
    if (buffer.databaseTotals())
        buffer.m_pass = std::make_unique<Passing>();
}

Buffer::Pass::~Pass() { m_buffer.m_pass.reset(); }

int Buffer::Pass::failureCode() const { return m_buffer.m_pass ? m_buffer.m_pass->failureCode : 0; }

QString Buffer::Pass::failureText() const { return m_buffer.m_pass ? m_buffer.m_pass->failureText : QString(); }

void Buffer::endPass() { m_pass.reset(); }

bool Buffer::inPass(int row) const
{
    return m_pass && ahead(row) && row >= m_pass->first && row < m_pass->first + int(m_pass->ids.size());
}

bool Buffer::passTo(int row)
{
    Passing &p = *m_pass;
    if (p.failureCode)
        return false; // the print has failed: nothing more is read
    auto failed = [&](int code, const QString &text) {
        p.failureCode = code ? code : -1;
        p.failureText = text;
        p.cursor.reset();
        p.store.clear();
        p.ids.clear();
        return false;
    };
    auto readOn = [&] {
        p.store.clear(); // the window moves on: the rows before it go
        p.first += int(p.ids.size());
        p.ids.clear();
        return p.cursor->read(p.store, p.ids, kReadRows) >= 0 || failed(p.cursor->errorCode(), p.cursor->errorText());
    };
    if (!p.cursor || row < p.first) {
        // The same statement on the same connection, so the same moment of the database as the rows held;
        // the rows held are passed over.
        p.cursor = openCursor(m_statement.sql(), m_bound);
        p.ids.clear();
        p.first = 1;
        if (!p.cursor)
            return failed(m_transaction->SQLDBCode, m_transaction->SQLErrText);
        while (p.first + int(p.ids.size()) <= fetchedCount() && !p.cursor->atEnd())
            if (!readOn())
                return false;
    }
    while (row >= p.first + int(p.ids.size())) {
        if (p.cursor->atEnd() || !readOn())
            return false;
    }
    return true;
}

qsizetype Buffer::memoryUsed() const
{
    qsizetype edited = 0;
    for (const Edited &e : m_edits)
        edited += 2 * e.values.size() * qsizetype(sizeof(QVariant)) + 64;
    return m_store.memoryUsed() + m_rows.capacity() * qsizetype(sizeof(quint32)) + edited;
}

QVariant Buffer::scalar(const QString &select, const QString &where, const QVariantList &more)
{
    return scalars(select, where, more).value(0);
}

QVariantList Buffer::scalars(const QString &select, const QString &where, const QVariantList &more)
{
    if (!m_snapshot)
        return {};
    QSqlQuery q(m_snapshot->database());
    q.setForwardOnly(true);
    const QString sql = m_statement.over(select) + (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where);
    if (!m_transaction->prepare(q, sql, m_bound + more) || !q.exec() || !q.next()) {
        if (m_passQuery && m_pass && !m_pass->failureCode) {
            const auto [code, text] = failureOf(q);
            m_pass->failureCode = code ? code : -1;
            m_pass->failureText = text;
            return {};
        }
        // The database's sum refused (fen_sum(x)): no read failed, the rows go on being read.
        if (const auto [code, text] = failureOf(q); text == fen::noFenText() || text == fen::overflowText()) {
            q.finish();
            refuseSum(code, text);
            return {};
        }
        failOn(q);
        return {};
    }
    QVariantList values;
    for (int i = 0; i < q.record().count(); ++i)
        values << q.value(i);
    return values;
}

// --- Items ---

QVariantList Buffer::valuesOf(quint32 handle) const
{
    if (const auto it = m_edits.constFind(handle); it != m_edits.constEnd())
        return it->values;
    return m_store.values(int(handle), int(m_def.columns.size()));
}

QVariant Buffer::item(int row, int column) const
{
    if (column < 1 || column > m_def.columns.size() || !hasRow(row))
        return {};
    if (inPass(row))
        return m_pass->store.value(int(m_pass->ids[size_t(row - m_pass->first)]), column - 1);
    const quint32 handle = handleAt(row);
    if (!m_edits.isEmpty())
        if (const auto it = m_edits.constFind(handle); it != m_edits.constEnd())
            return it->values.at(column - 1);
    return m_store.value(int(handle), column - 1);
}

QVariant Buffer::item(int row, const QString &name) const
{
    if (const int column = columnIndex(name))
        return item(row, column);
    if (!hasRow(row))
        return {};
    for (const Cell &cell : m_def.cells)
        if (cell.compute && cell.name.compare(name, Qt::CaseInsensitive) == 0)
            return cell.compute(*this, row);
    return {};
}

QString Buffer::itemString(int row, const QString &name) const { return displayText(item(row, name)); }

QString Buffer::cellText(int row, int cell) const
{
    if (cell < 0 || cell >= m_def.cells.size() || !hasRow(row))
        return {};
    const Cell &c = m_def.cells.at(cell);
    if (c.compute)
        return displayText(c.compute(*this, row));
    const int column = m_cellColumn.at(cell);
    const QVariant value = item(row, column);
    // A number column without a picture (a grid made at run time) shows its amounts as the pictures do, to
    // the fen and never as another figure: "1,234.56" stored as text is no amount the lists can add, and a
    // double's 15 digits cut 90,071,992,547,409.94.
    if (column > 0 && m_def.columns.at(column - 1).type == Type::Number)
        return generalNumber(value);
    return displayText(value);
}

QString Buffer::shownText(int row, int cell) const
{
    if (cell < 0 || cell >= m_def.cells.size())
        return {};
    const Cell &c = m_def.cells.at(cell);
    return c.format.isEmpty() ? cellText(row, cell) : formatValue(item(row, c.name), c.format);
}

RowStatus Buffer::rowStatus(int row) const
{
    if (!held(row) || m_edits.isEmpty())
        return RowStatus::NotModified;
    const auto it = m_edits.constFind(handleAt(row));
    return it == m_edits.constEnd() ? RowStatus::NotModified : it->status;
}

QVariantList Buffer::keyOf(int row) const
{
    QVariantList key;
    if (!hasRow(row))
        return key;
    for (int c = 0; c < m_def.columns.size(); ++c)
        if (m_def.columns.at(c).key)
            key << item(row, c + 1);
    return key;
}

bool Buffer::rowHasKey(int row, const QVariantList &key) const
{
    qsizetype k = 0;
    for (int c = 0; c < m_def.columns.size(); ++c)
        if (m_def.columns.at(c).key && (k >= key.size() || item(row, c + 1) != key.at(k++)))
            return false;
    return k == key.size();
}

int Buffer::findRow(const QVariantList &key, int within)
{
    if (key.isEmpty())
        return 0;
    for (int r = 1; within <= 0 || r <= within; ++r) {
        if (!readTo(r))
            return 0;
        if (rowHasKey(r, key))
            return r;
    }
    return 0;
}

int Buffer::findHeld(const QVariantList &key) const
{
    if (key.isEmpty())
        return 0;
    // The rows read from the first on, then those around places and from the end.
    int found = 0;
    m_rows.forEach([&](int row, quint32) {
        if (!found && rowHasKey(row, key))
            found = row;
    });
    return found;
}

QString Buffer::keyWhere(const QVariantList &key, QVariantList &args) const
{
    QStringList names;
    for (const Column &c : std::as_const(m_def.columns))
        names << c.name;
    return keyCondition(m_def.columns, names, key, args);
}

int Buffer::locateRow(const QVariantList &key)
{
    if (key.isEmpty())
        return 0;
    if (const int row = findHeld(key))
        return row;
    if (!m_snapshot)
        return 0;
    if (databaseTotals()) {
        if (const int row = readAround(key); row >= 0)
            return row;
        QVariantList args;
        const QVariant held = scalar(QStringLiteral("count(*)"), keyWhere(key, args), args);
        if (held.isValid() && held.toLongLong() == 0)
            return 0;
    }
    return findRow(key);
}

int Buffer::readAround(const QVariantList &key)
{
    // Where the record stands in the order: its identity, and the rows before it counted.
    if (!byIdentity(nullptr))
        return -1;
    QVariantList args = m_bound;
    const QString locate = m_statement.locate(key, args);
    if (locate.isEmpty())
        return -1;
    QSqlQuery q(m_snapshot->database());
    q.setForwardOnly(true);
    if (!m_transaction->prepare(q, locate, args) || !q.exec())
        return -1;
    if (!q.next())
        return q.lastError().isValid() ? -1 : 0; // no such record
    Edge edge{q.value(0), {}};
    for (int i = 1; i < q.record().count(); ++i)
        edge.nulls << q.value(i).toBool();
    q.finish();
    args = m_bound;
    if (!m_transaction->prepare(q, m_statement.countBefore(edge, args), args) || !q.exec() || !q.next())
        return -1;
    const qint64 place = q.value(0).toLongLong() + 1;
    q.finish();
    if (place <= fetchedCount() + 4 * kReadRows)
        return -1; // near enough to read on to it
    const int row = int(place);
    // Among the rows known by number: read where it is.
    if (row <= knownCount())
        return readTo(row) && rowHasKey(row, key) ? row : -1;

    // Beyond them: a screenful before it, last first, and the rows from it on through a cursor of their own.
    std::vector<quint32> ids;
    args = m_bound;
    const QString before = m_statement.rowsFrom(edge, true, args) + QStringLiteral(" LIMIT ?");
    const std::unique_ptr<RowCursor> above = openCursor(before, args + QVariantList{kReadRows});
    if (!above || above->read(m_store, ids, kReadRows) < 0)
        return -1;
    std::vector<quint32> on;
    args = m_bound;
    std::unique_ptr<RowCursor> from = openCursor(m_statement.rowsFrom(edge, false, args), args);
    if (!from || from->read(m_store, on, kReadRows) <= 0)
        return -1;
    const int known = knownCount();
    const int first = row - int(ids.size());
    if (first <= known)
        return -1;
    std::reverse(ids.begin(), ids.end());
    ids.insert(ids.end(), on.begin(), on.end());
    const int at = m_rows.place(first, std::move(ids));
    if (at < 0)
        return -1;
    if (from->atEnd())
        m_rows.setTail(0);
    else
        m_rows.segment(at).cursor = std::move(from);
    if (!rowHasKey(row, key)) {
        // The count and the rows disagree: forget them and read on.
        forgetBack();
        return -1;
    }
    settle(known);
    return row;
}

} // namespace dw
