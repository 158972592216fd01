// The totals of a data view's rows: counts, sums, least, greatest and longest values, over every row and over
// runs of equal values, by the database while rows remain unread, else from the rows.
#include "dataview/totals.h"

#include "platform/fen.h"
#include "platform/transaction.h"

#include <QScopedValueRollback>
#include <QSqlError>
#include <QSqlQuery>
#include <cmath>

namespace dw {

void Buffer::dropTotals() { m_totals.reset(); }

int Buffer::sumRefusalCode() const { return m_totals ? m_totals->sumRefusalCode : 0; }

QString Buffer::sumRefusal() const { return m_totals ? m_totals->sumRefusal : QString(); }

Buffer::Totals &Buffer::totals()
{
    if (!m_totals)
        m_totals = std::make_unique<Totals>();
    return *m_totals;
}

void Buffer::refuseSum(int code, const QString &text)
{
    // Every row is still there to read, and the dates and counts over them stand: only the sum has no figure.
    Totals &t = totals();
    if (!t.sumRefusal.isEmpty())
        return; // a list's group sums and total refused alike are said once
    t.sumRefusalCode = code;
    t.sumRefusal = text;
    if (m_onSumRefused)
        m_onSumRefused(code, text);
}

bool Buffer::databaseTotals() const
{
    // While rows remain unread and none was changed, the database counts and adds up: it reads no more than
    // it must, and nothing is kept. A row deleted by an update is still in the moment the rows are read in.
    if (!m_snapshot || !m_transaction || !m_edits.isEmpty() || !m_deleted.isEmpty())
        return false;
    for (int i = 0; i < m_rows.count(); ++i)
        if (!noneDeleted(m_rows.segment(i)))
            return false;
    return true;
}

namespace {
QString aggregateKey(Aggregate kind, int column, int run = -1)
{
    return QStringLiteral("%1:%2:%3").arg(int(kind)).arg(column).arg(run);
}

// A sum of a number column adds amounts: each taken to the fen and added in integers, by the database as by
// the rows, so that it is exact and equals the sum of the figures shown. Other columns add as numbers. An
// amount with no exact fen refuses the sum, as a sum past 64 bits of fen does (the database's fen_sum(x)
// raises both), whatever order the amounts are added in.
QString sumTerm(const Column &c)
{
    return c.type == Type::Number ? QStringLiteral("coalesce(fen_sum(%1), 0)").arg(c.name)
                                  : QStringLiteral("total(%1)").arg(c.name);
}

// The least or greatest value of a column, by the database. Of a number column, the values that show a figure
// only, each by the amount it shows (figureDecidingWidth): SQLite sorts every text above every number and a
// real past 2^63 above every integer, and neither, shown as the mark, may decide a width, while a text or bytes
// that spell an amount show, and widen, as that amount.
QString extremeTerm(Aggregate kind, const Column &c)
{
    const QString function = kind == Aggregate::Max ? QStringLiteral("max") : QStringLiteral("min");
    if (c.type == Type::Number)
        return QStringLiteral("%1(CASE typeof(%2) WHEN 'integer' THEN %2 WHEN 'real' THEN (CASE WHEN abs(%2) < %3 "
                              "THEN %2 END) ELSE fen_or_null(%2) / 100.0 END)")
            .arg(function, c.name, QLatin1String(fen::kWholeLimitSql));
    return QStringLiteral("%1(%2)").arg(function, c.name);
}

// A number column's value as extremeTerm measures it: every integer, a real below 2^63, a text that spells an
// amount by that amount; none for a value shown as the mark.
QVariant figureDecidingWidth(const QVariant &v)
{
    if (v.typeId() == QMetaType::Double)
        return fen::belowWholeLimit(v.toDouble()) ? v : QVariant();
    if (v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray) {
        const std::optional<qint64> fen = toFen(v);
        return fen ? QVariant(double(*fen) / 100.0) : QVariant();
    }
    return v;
}

// A sum as the database or the rows added it; none where none came (the database refused the sum: sumTerm
// always gives a value otherwise), never 0.
QVariant sumValue(const Column &c, const QVariant &added)
{
    if (added.isNull())
        return {};
    return c.type == Type::Number ? QVariant::fromValue(Fen{added.toLongLong()}) : QVariant(added.toDouble());
}

// SQLite's code for its own sum's overflow (SQLITE_ERROR), which the program's sum gives too.
constexpr int kSumOverflowCode = 1;

void keepBest(QVariant &best, const QVariant &v, bool greatest)
{
    if (v.isNull())
        return;
    const auto order = QVariant::compare(v, best);
    if (best.isNull() || (greatest ? order == QPartialOrdering::Greater : order == QPartialOrdering::Less))
        best = v;
}
} // namespace

QVariant Buffer::aggregate(Aggregate kind, int column, int first, int last)
{
    QVariant best;
    const Column &c = m_def.columns.at(column - 1);
    double sum = 0;
    fen::Sum fen;
    for (int r = first; r <= last; ++r) {
        // A row between those read from the first on and those read from the end comes in first.
        if (!hasRow(r) && !readTo(r))
            break; // the read failed: the caller gives no value
        const QVariant v = item(r, column);
        if (kind == Aggregate::Longest) {
            if (!v.isNull() && (best.isNull() || v.toString().size() > best.toString().size()))
                best = v;
        } else if (kind != Aggregate::Sum) {
            keepBest(best, c.type == Type::Number ? figureDecidingWidth(v) : v, kind == Aggregate::Max);
        } else if (c.type == Type::Number) {
            // An amount with no exact fen is no sum: refused as the database's is, never counting as 0.
            const std::optional<qint64> one = v.isNull() ? std::optional<qint64>(0) : toFen(v);
            if (!one) {
                refuseSum(kSumOverflowCode, fen::noFenText());
                return {};
            }
            fen.add(*one);
        } else {
            sum += v.toDouble();
        }
    }
    if (kind != Aggregate::Sum)
        return best;
    if (c.type != Type::Number || m_failed)
        return sumValue(c, sum);
    // A sum past the fen's range is no sum either, whatever order its amounts came in.
    const std::optional<qint64> total = fen.total();
    if (!total) {
        refuseSum(kSumOverflowCode, fen::overflowText());
        return {};
    }
    return sumValue(c, *total);
}

QVariant Buffer::databaseTotal(Aggregate kind, const Column &c)
{
    QVariant value;
    // A plain least or greatest lets the database answer from an index. A date is text that sorts as a
    // date; one without a value ('' or NULL) is left out, as the rows show none.
    const QString function = kind == Aggregate::Min ? QStringLiteral("min") : QStringLiteral("max");
    if (kind == Aggregate::Sum) {
        value = sumValue(c, scalar(sumTerm(c)));
    } else if (kind == Aggregate::Longest) {
        value = longestOf(c, scalar(QStringLiteral("max(length(%1))").arg(c.name)));
    } else if (c.type == Type::Date) {
        const QVariant raw = scalar(QStringLiteral("%1(%2)").arg(function, c.name), c.name + QStringLiteral(" > ''"));
        value = typedValue(raw, c.type);
        // A text that is no date (a day the month does not have) is no value: ask again for real dates only.
        if (value.isNull() && !raw.isNull())
            value = typedValue(scalar(QStringLiteral("%1(substr(%2, 1, 10))").arg(function, c.name),
                                      QStringLiteral("date(substr(%1, 1, 10), '+0 days') = substr(%1, 1, 10)")
                                          .arg(c.name)),
                               c.type);
    } else {
        const QString where = c.type == Type::Text ? c.name + QStringLiteral(" > ''") : QString();
        value = typedValue(scalar(extremeTerm(kind, c), where), c.type);
    }
    return value;
}

QVariantList Buffer::Pass::totals(const QList<std::pair<Aggregate, int>> &asked)
{
    Buffer &b = m_buffer;
    QVariantList values;
    if (!b.m_pass) { // the view's own rows (edited, or all read)
        for (const auto &[kind, column] : asked)
            values << b.total(kind, column);
        return values;
    }
    QStringList terms;
    for (const auto &[kind, column] : asked) {
        const Column &c = b.m_def.columns.at(column - 1);
        terms << (kind == Aggregate::Longest ? QStringLiteral("max(length(%1))").arg(c.name) : extremeTerm(kind, c));
    }
    const QScopedValueRollback<bool> own(b.m_passQuery, true);
    const QVariantList found = failureCode() ? QVariantList() : b.scalars(terms.join(QStringLiteral(", ")));
    for (int i = 0; i < asked.size(); ++i) {
        const Column &c = b.m_def.columns.at(asked.at(i).second - 1);
        values << (asked.at(i).first == Aggregate::Longest ? b.longestOf(c, found.value(i))
                                                            : typedValue(found.value(i), c.type));
    }
    return values;
}

QVariant Buffer::longestOf(const Column &c, const QVariant &length)
{
    // The first row's value of that length.
    if (length.isNull())
        return {};
    return typedValue(scalar(c.name, QStringLiteral("length(%1) = ?").arg(c.name), {length}), c.type);
}

QVariant Buffer::total(Aggregate kind, int column)
{
    if (column < 1 || column > m_def.columns.size() || m_failed)
        return {};
    Totals &t = totals();
    const QString key = aggregateKey(kind, column);
    if (const auto it = t.values.constFind(key); it != t.values.constEnd())
        return *it;
    QVariant value;
    const Column &c = m_def.columns.at(column - 1);
    if (databaseTotals()) {
        value = databaseTotal(kind, c);
    } else {
        value = aggregate(kind, column, 1, rowCount());
    }
    // A total over rows that could not all be read is no total.
    if (m_failed)
        return {};
    t.values.insert(key, value);
    return value;
}

QList<Buffer::Run> Buffer::runs(int column)
{
    Totals &t = totals();
    if (t.runsColumn == column && t.runsAfterFailure == m_failed)
        return t.runs;
    t.runs.clear();
    t.runsColumn = column;
    // The database counts the rows of each group; its groups come in the rows' order when the group column is
    // the first the rows are sorted by.
    const bool groupsFollowOrder =
        column == 0 || (!m_def.sort.isEmpty() && columnIndex(m_def.sort.first()) == column);
    if (databaseTotals() && groupsFollowOrder && column <= m_def.columns.size()) {
        QSqlQuery q(m_snapshot->database());
        q.setForwardOnly(true);
        const QString group = column ? m_def.columns.at(column - 1).name : QString();
        const QString order = column ? m_statement.orderTerm(column, group) : QString();
        const QString sql = column ? m_statement.over(QStringLiteral("count(*)"), order)
                                   : m_statement.over(QStringLiteral("count(*)"));
        if (m_transaction->prepare(q, sql, m_bound) && q.exec()) {
            int first = 1;
            while (q.next()) {
                const int count = q.value(0).toInt();
                if (count > 0)
                    t.runs.append({first, first + count - 1});
                first += count;
            }
            if (!q.lastError().isValid()) {
                t.runsAfterFailure = false;
                return t.runs;
            }
        }
        failOn(q);
        t.runs.clear();
    }
    // Runs of the rows there are, every one of them held; after a failure, of the rows read before it.
    readAll();
    const int rows = fetchedCount();
    for (int r = 1; r <= rows; ++r) {
        if (t.runs.isEmpty() || (column && !sameValue(r, r - 1, column)))
            t.runs.append({r, r});
        t.runs.last().last = r;
    }
    t.runsAfterFailure = m_failed;
    return t.runs;
}

bool Buffer::sameValue(int rowA, int rowB, int column) const
{
    const quint32 a = m_rows.at(rowA), b = m_rows.at(rowB);
    // Rows as read compare as the database groups them; an edited or added row holds the operator's text.
    if (a < kNewRow && b < kNewRow && (m_edits.isEmpty() || (!m_edits.contains(a) && !m_edits.contains(b))))
        return m_store.sameValue(int(a), int(b), column - 1);
    return item(rowA, column) == item(rowB, column);
}

QVariant Buffer::runTotal(int column, int run, Aggregate kind, int of)
{
    // No column: the one run is every row.
    if (column == 0)
        return run == 0 ? total(kind, of) : QVariant();
    const QList<Run> all = runs(column);
    if (run < 0 || run >= all.size() || of < 1 || of > m_def.columns.size() || m_failed)
        return {};
    Totals &t = totals();
    const QString key = aggregateKey(kind, of, run);
    if (const auto it = t.values.constFind(key); it != t.values.constEnd())
        return *it;
    const Run r = all.at(run);
    QVariant value;
    // Read first: reaching the group's first row may read the rest of the rows and end the snapshot.
    readTo(r.first);
    const QVariant groupValue = item(r.first, column);
    if (databaseTotals() && r.last > fetchedCount()) {
        // A group not read to its end: the database adds up the rows with its value.
        const Column &g = m_def.columns.at(column - 1);
        const Column &c = m_def.columns.at(of - 1);
        const QString select = kind == Aggregate::Sum ? sumTerm(c) : extremeTerm(kind, c);
        const QString where = groupValue.isNull() ? g.name + QStringLiteral(" IS NULL")
                                                  : m_statement.orderTerm(column, g.name) + QStringLiteral(" = ?");
        value = scalar(select, where, groupValue.isNull() ? QVariantList() : QVariantList{groupValue});
        value = kind == Aggregate::Sum ? sumValue(c, value) : typedValue(value, c.type);
    } else {
        value = aggregate(kind, of, r.first, r.last);
    }
    if (m_failed)
        return {};
    t.values.insert(key, value);
    return value;
}
} // namespace dw
