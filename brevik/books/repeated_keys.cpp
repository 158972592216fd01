/*
 * Refuses a save that leaves a lookup-key value on more than one row. Before the update, the
 * constructor notes each non-empty trimmed value the save writes into a lookupKey column. After
 * the update, check asks the table, one query per column, which values more than one row holds,
 * and it stops on the first noted key among them. refusal turns that key into the operator's
 * message, naming its grid row and, when it can, the other row.
 */
#include "books/repeated_keys.h"

#include "dataview/dataview.h"
#include "platform/gbk.h"
#include "platform/messagebox.h"
#include "platform/transaction.h"

#include <QSet>

namespace brevik {

RepeatedKeys::RepeatedKeys(const dw::Buffer &rows) : m_rows(rows)
{
    const QList<dw::Column> &columns = rows.definition().columns;
    for (int c = 1; c <= columns.size(); ++c) {
        if (!columns.at(c - 1).lookupKey)
            continue;
        // Only the rows whose value in this column the save writes are noted; empty keys are left
        // out, matching the query's k <> ''.
        for (const int row : rows.rowsWriting(c))
            if (QString key = gbk::trimBlanks(rows.item(row, c).toString()); !key.isEmpty())
                m_written << Written{c, row, std::move(key)};
    }
}

bool RepeatedKeys::check(db::Transaction &transaction) const
{
    const dw::Definition &def = m_rows.definition();
    int column = 0;
    QSet<QString> repeated;
    for (const Written &w : m_written) {
        // m_written is grouped by column in the constructor's order, so a column's query runs
        // once; column starts at 0, which no 1-based column equals, so the first entry always
        // queries.
        if (w.column != column) {
            // The keys more than one row of the table holds now, the rows this save wrote among them.
            column = w.column;
            repeated.clear();
            const QString name = def.columns.at(column - 1).name;
            db::Cursor keys(transaction,
                            QStringLiteral("SELECT k FROM (SELECT %1 AS k FROM %2) WHERE k <> '' "
                                           "GROUP BY k HAVING count(*) > 1")
                                .arg(gbk::trimBlanksSql(name), def.updateTable));
            keys.open();
            QString key;
            while (keys.fetch({key}) == 0)
                repeated.insert(key);
            // Fetching stops on any non-zero code; 100 is the end of the rows, and anything else
            // is a failure. Its code and text are copied before the close and the rollback run.
            if (transaction.SQLCode != 100) {
                const int code = transaction.SQLDBCode;
                const QString text = transaction.SQLErrText;
                keys.close();
                transaction.rollback();
                dw::showDatabaseError(code, text, transaction.lockWaitMs);
                return false;
            }
        }
        if (repeated.contains(w.key)) {
            transaction.rollback();
            msg::show(QStringLiteral("提示"), refusal(w), msg::Icon::Exclamation);
            return false;
        }
    }
    return true;
}

QString RepeatedKeys::refusal(const Written &written) const
{
    const dw::Definition &def = m_rows.definition();
    // Falls back to the column name when no data cell with a header is named after it.
    QString header = def.columns.at(written.column - 1).name;
    for (const dw::Cell &cell : def.cells)
        if (!cell.compute && !cell.header.isEmpty()
            && cell.name.compare(header, Qt::CaseInsensitive) == 0) {
            header = cell.header.simplified();
            break;
        }
    const QString what = QStringLiteral("第 %1 行的%2“%3”").arg(written.row).arg(header, written.key);
    const QString after = QStringLiteral("：%1不能重复。这次保存的内容都没有写入。").arg(header);
    // The other row as the grid shows it, when the grid holds it.
    for (int r = 1; r <= m_rows.knownCount(); ++r)
        if (r != written.row && m_rows.hasRow(r)
            && gbk::trimBlanks(m_rows.item(r, written.column).toString()) == written.key)
            return what + QStringLiteral("与第 %1 行的相同").arg(r) + after;
    // The other holder is outside the grid's rows, so no row number can be given.
    return what + QStringLiteral("与表中已有的另一行相同") + after;
}
} // namespace brevik
