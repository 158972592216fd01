// The data view engine reading its rows as they are needed, over small books and registers and over ones of a
// few thousand rows: the row count and the last row, the order of the rows (texts in GBK order, equal values,
// no value first), totals and group runs against the database's own aggregates, editing and the update while
// rows are unread, a write on the connection during a read, the current row on a re-read, find, the grid's
// Ctrl+End and the report view's heading and group totals.
#include "fixture.h"
#include "printedpages.h"

#include "books/book_views.h"
#include "books/lists_reports.h"
#include "books/sdwfkbk.h"
#include "books/sdwskrbk.h"
#include "globals.h"
#include "letter/dw_ywwts.h"
#include "dataview/dataview.h"
#include "dataview/report.h"
#include "platform/transaction.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringEncoder>
#include <QTableView>
#include <QtTest>

#include <algorithm>
#include <sqlite3.h>

namespace {
// A retrieve reads this many rows at first; the large books and registers hold many times more.
constexpr int kFirstRows = 256;
constexpr int kSmall = 14;
constexpr int kLarge = 3000;

const QDate kFrom(2016, 1, 1), kTo(2025, 12, 31);

// Bank and payee names whose GBK order differs from their code-point order, with shared prefixes,
// ASCII in both cases and a full-width letter.
const QStringList kBanks = {"中国工商银行", "中国农业银行", "中国银行", "中国建设银行", "交通银行",
                            "招商银行",     "兴业银行",     "浦发银行", "民生银行",     "光大银行",
                            "华夏银行",     "北京银行",     "ABC Bank", "abc bank"};
const QStringList kNames = {"张三", "李四", "王五", "阿六", "赵七", "钱八", "孙九", "周十", "吴一", "郑二",
                            "北京甲公司", "上海乙公司", "安徽丙厂", "啊", "丂", "ABC贸易", "abc", "Ａ公司", "齄"};
const QStringList kSuffixes = {"", "有限公司", "（分）", "2"};

QByteArray gbkBytes(const QString &text)
{
    static QStringEncoder encoder("GBK", QStringConverter::Flag::Stateless);
    return encoder.encode(text);
}

// Orders two values as the lists show them: no value first, texts by their GBK bytes.
int compareValues(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return int(b.isNull()) - int(a.isNull());
    if (a.typeId() == QMetaType::QString) {
        const QByteArray x = gbkBytes(a.toString()), y = gbkBytes(b.toString());
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    const auto order = QVariant::compare(a, b);
    return order == QPartialOrdering::Less ? -1 : (order == QPartialOrdering::Greater ? 1 : 0);
}

// The books and registers, n rows each, written in one transaction. Every sixth row repeats the values the
// lists order by of the row before it; some rows have no date, no bank, an empty bank, no amount or no name.
void generate(Fixture &f, int n)
{
    const QString name = QStringLiteral("lazy-fill");
    {
        QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        d.setDatabaseName(f.databasePath());
        // The registers' and books' indexes keep texts in GBK order: a writer needs the collation.
        if (!d.open() || !db::registerGbkCollation(d) || !d.transaction())
            qFatal("cannot fill the test database");
        QSqlQuery pay(d), receive(d), payee(d), payer(d), remark(d);
        pay.prepare("INSERT INTO xjzp (rq, bz, zphm, xkr, shbank, shcode, et, an, fkhm, fkzh, kpr, fkrm) "
                    "VALUES (?, '现金支票', ?, ?, ?, ?, '货款', ?, ?, ?, 'system', ?)");
        receive.prepare("INSERT INTO jzd (rq, bz, zphm, xkr, shbank, shcode, et, an, fkhm, fkzh, kpr) "
                        "VALUES (?, '汇票进帐单', ?, ?, ?, ?, '转帐支票', ?, ?, ?, 'system')");
        payee.prepare("INSERT INTO skrbook (bs, skrname, skrcode, skrbank, prov, city, xian) "
                      "VALUES (?, ?, ?, ?, '浙江', '杭州', NULL)");
        payer.prepare("INSERT INTO fkrbook (bs, skrname, skrcode, skrbank, prov, city, xian) "
                      "VALUES (?, ?, ?, ?, '江苏', '南京', '江宁')");
        remark.prepare("INSERT INTO bs_1 (cid, ctext, ccode) VALUES (?, ?, ?)");
        auto insert = [](QSqlQuery &q, const QVariantList &values) {
            for (const QVariant &v : values)
                q.addBindValue(v);
            if (!q.exec())
                qFatal("fill: %s", qPrintable(q.lastError().text()));
        };
        QVariant rq, bank, personName, cid;
        for (int i = 1; i <= n; ++i) {
            if (i % 6 != 1 || i == 1) {
                rq = i % 17 == 3 ? QVariant() : QVariant(kFrom.addDays((i * 7919) % 1200 * 3).toString(Qt::ISODate));
                bank = i % 11 == 5    ? QVariant()
                       : i % 13 == 10 ? QVariant(QString(""))
                                      : QVariant(kBanks.at(i * 5 % kBanks.size()));
                personName = i % 19 == 2 ? QVariant()
                                         : QVariant(kNames.at(i * 5 % kNames.size())
                                                    + kSuffixes.at(i / kNames.size() % kSuffixes.size()));
                cid = QString::number(i * 37 % 500);
            }
            const QVariant an = i % 10 == 4   ? QVariant()
                                : i % 23 == 0 ? QVariant(-(i % 1000) - 0.25)
                                              : QVariant((i * 7919) % 100000 / 100.0 + (i % 50 == 0 ? 1234567 : 0));
            const QString payeeName = kNames.at(i * 3 % kNames.size());
            const QString otherBank = kBanks.at(i * 3 % kBanks.size());
            const QString number = QString::number(10000000 + i);
            const QString account = QStringLiteral("6222%1").arg(i), otherAccount = QStringLiteral("9558%1").arg(i);
            insert(pay, {rq, number, payeeName, otherBank, account, an, bank, otherAccount, personName});
            insert(receive, {rq, number, payeeName, bank, account, an, otherBank, otherAccount});
            for (QSqlQuery *book : {&payee, &payer})
                insert(*book, {QString::number(i % 1000), personName, account, otherBank});
            insert(remark, {cid, payeeName, number});
        }
        if (!d.commit())
            qFatal("fill: commit failed");
    }
    QSqlDatabase::removeDatabase(name);
}

// Database files already filled, by their number of rows: each test gets a copy.
QHash<int, QString> &filledFiles()
{
    static QHash<int, QString> files;
    return files;
}

void fill(Fixture &f, int n)
{
    const QString filled = filledFiles().value(n);
    if (filled.isEmpty()) {
        generate(f, n);
        return;
    }
    if (!QFile::remove(f.databasePath()) || !QFile::copy(filled, f.databasePath()))
        qFatal("cannot copy the filled database");
}

// A fresh database with the books and registers filled, connected as the program connects.
struct Filled {
    Fixture fixture;
    explicit Filled(int size)
    {
        fill(fixture, size);
        if (!fixture.connect())
            qFatal("cannot connect to the test database");
    }
};

// A definition the tests name, with its retrieval arguments, what the database aggregates it over, and its group.
struct ViewCase {
    dw::Definition definition;
    QVariantList arguments;
    QString from;  // FROM and WHERE of the same rows, with the arguments as ?
    QString group; // the report's group column
    dw::ReportDefinition report;
};

ViewCase viewCase(const QString &name)
{
    const QString payments = QStringLiteral("xjzp WHERE rq >= ? AND rq <= ?");
    const QString receipts = QStringLiteral("jzd WHERE rq >= ? AND rq <= ?");
    if (name == "payee book")
        return {brevik::views::dwskrbk(), {}, "skrbook", {}, {}};
    if (name == "payee picker")
        return {brevik::sdwskrbk(), {"%"}, "skrbook WHERE skrname LIKE ?", {}, {}};
    if (name == "payer book")
        return {brevik::views::dwfkbk(), {}, "fkrbook", {}, {}};
    if (name == "payer picker")
        return {brevik::sdwfkbk(), {"%"}, "fkrbook WHERE skrname LIKE ?", {}, {}};
    if (name == "payers without an order") {
        dw::Definition d = brevik::sdwfkbk();
        d.sql = d.sql.section(" ORDER BY ", 0, 0);
        return {d, {"%"}, "fkrbook WHERE skrname LIKE ?", {}, {}};
    }
    if (name == "payers, names last first") {
        // A descending term over names some payers lack (no value comes last), then an ascending one.
        dw::Definition d = brevik::views::dwfkbk();
        d.sort.clear();
        d.sql += " ORDER BY skrname COLLATE gbk DESC, skrbank";
        return {d, {}, "fkrbook", {}, {}};
    }
    if (name == "remarks")
        return {brevik::views::cnbs1(), {}, "bs_1", {}, {}};
    if (name == "payment register")
        return {brevik::views::gobank(), {}, "xjzp", {}, {}};
    if (name == "receipt register")
        return {brevik::views::inbank(), {}, "jzd", {}, {}};
    if (name == "letter")
        return {ostrel::dw_ywwts_definition(), {}, "xjzp", {}, {}};
    if (name == "payment list") {
        const dw::ReportDefinition r = brevik::cabank();
        return {r.data, {kFrom, kTo}, payments, r.groupBy, r};
    }
    if (name == "payment list, one year") {
        const dw::ReportDefinition r = brevik::cabank();
        return {r.data, {QDate(2019, 1, 1), QDate(2019, 12, 31)}, payments, r.groupBy, r};
    }
    if (name == "receipt list") {
        const dw::ReportDefinition r = brevik::eabank();
        return {r.data, {kFrom, kTo}, receipts, r.groupBy, r};
    }
    qFatal("no view case %s", qPrintable(name));
}

QVariant bindable(const QVariant &v) { return v.typeId() == QMetaType::QDate ? v.toDate().toString(Qt::ISODate) : v; }

// A query on the connection the views use (it sees what that connection wrote and has not committed). The
// values bind the ?s in order, or the :names of a definition's arguments.
QSqlQuery run(const QString &sql, const QVariantList &args = {}, const QList<dw::Argument> &names = {})
{
    QSqlQuery q(g::sqlca.database());
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        qFatal("prepare %s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
    for (int a = 0; a < args.size(); ++a) {
        if (names.isEmpty())
            q.addBindValue(bindable(args.at(a)));
        else
            q.bindValue(QLatin1Char(':') + names.at(a).name, bindable(args.at(a)));
    }
    if (!q.exec())
        qFatal("run %s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
    return q;
}

// The rows of a query, typed as the definition's columns.
QList<QVariantList> typedRows(QSqlQuery &q, const dw::Definition &d)
{
    QList<QVariantList> rows;
    while (q.next()) {
        QVariantList row;
        for (int c = 0; c < d.columns.size(); ++c)
            row << dw::typedValue(q.value(c), d.columns.at(c).type);
        rows << row;
    }
    return rows;
}

// The rows as the engine gave them when it read everything at once: the query run as written, then ordered on
// the client by the sort columns (texts by their GBK bytes, no value first), rows equal there keeping the
// query's own order.
QList<QVariantList> expectedRows(const dw::Definition &d, const QVariantList &args)
{
    QSqlQuery q = run(d.sql, args, d.arguments);
    QList<QVariantList> rows = typedRows(q, d);
    QList<int> sortColumns;
    for (const QString &name : d.sort)
        for (int c = 0; c < d.columns.size(); ++c)
            if (d.columns.at(c).name.compare(name, Qt::CaseInsensitive) == 0)
                sortColumns << c;
    std::stable_sort(rows.begin(), rows.end(), [&](const QVariantList &a, const QVariantList &b) {
        for (int c : std::as_const(sortColumns))
            if (const int order = compareValues(a.at(c), b.at(c)))
                return order < 0;
        return false;
    });
    return rows;
}

QVariantList rowOf(const dw::Buffer &b, int row)
{
    QVariantList values;
    for (int c = 1; c <= b.definition().columns.size(); ++c)
        values << b.item(row, c);
    return values;
}

// Every row of the buffer, read through readTo as a presentation reads them.
QList<QVariantList> rowsOf(dw::Buffer &b)
{
    QList<QVariantList> rows;
    for (int r = 1; b.readTo(r); ++r)
        rows << rowOf(b, r);
    return rows;
}

// Every row of a view, read as its windows read them.
QList<QVariantList> rowsOf(dw::DataView &view)
{
    QList<QVariantList> rows;
    const int count = view.rowCount();
    for (int r = 1; r <= count; ++r)
        rows << rowOf(view.buffer(), r);
    return rows;
}

int countOf(const ViewCase &v)
{
    QSqlQuery q = run("SELECT count(*) FROM " + v.from, v.arguments);
    return q.next() ? q.value(0).toInt() : -1;
}

QString rowText(const QVariantList &row)
{
    QStringList parts;
    for (const QVariant &v : row)
        parts << (v.isNull() ? QStringLiteral("NULL") : dw::displayText(v));
    return parts.join(QStringLiteral(" | "));
}

// Empty when the rows are the same, else where they first differ.
QString difference(const QList<QVariantList> &actual, const QList<QVariantList> &expected)
{
    for (qsizetype r = 0; r < qMin(actual.size(), expected.size()); ++r)
        if (actual.at(r) != expected.at(r))
            return QStringLiteral("row %1 of %2:\n   actual   %3\n   expected %4")
                .arg(r + 1)
                .arg(expected.size())
                .arg(rowText(actual.at(r)), rowText(expected.at(r)));
    if (actual.size() != expected.size())
        return QStringLiteral("%1 rows, expected %2").arg(actual.size()).arg(expected.size());
    return {};
}

// The first column of each row: the register's line.
QList<qint64> keys(const QList<QVariantList> &rows)
{
    QList<qint64> out;
    for (const QVariantList &row : rows)
        out << row.at(0).toLongLong();
    return out;
}

qint64 cents(const QVariant &v) { return qRound64(v.toDouble() * 100); }

// A date as the database holds it, only when it is a day that exists (date() alone lets 2021-02-30 pass; a
// modifier makes it work the day out).
QString validDate(const QString &column)
{
    return QStringLiteral("CASE WHEN date(%1, '+0 days') IS %1 THEN %1 END").arg(column);
}

// What the database itself counts and adds up over a group of rows (or all of them).
struct Aggregates {
    qint64 count = 0;
    qint64 sum = 0; // cents
    QVariant least, greatest;
};

Aggregates aggregatesOf(QSqlQuery &q, int first)
{
    return {q.value(first).toLongLong(), cents(q.value(first + 1)), dw::typedValue(q.value(first + 2), dw::Type::Date),
            dw::typedValue(q.value(first + 3), dw::Type::Date)};
}

QString aggregateList()
{
    return QStringLiteral("count(*), total(an), min(%1), max(%1)").arg(validDate("rq"));
}

// A group value as a map key that tells no value from an empty text.
QString groupKey(const QVariant &v) { return v.isNull() ? QStringLiteral("<null>") : QLatin1Char('=') + v.toString(); }

QStringList tableRows(const QString &table)
{
    QStringList out;
    QSqlQuery q = run(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(table));
    while (q.next()) {
        QStringList values;
        for (int c = 0; c < q.record().count(); ++c)
            values << (q.isNull(c) ? QStringLiteral("NULL") : q.value(c).toString());
        out << values.join(u'|');
    }
    return out;
}
// The payment register editor's grid, bound to the connection and on screen.
bool showRegister(dw::DataView &view)
{
    view.setDefinition(brevik::views::gobank());
    view.setTransaction(g::sqlca);
    view.resize(800, 300);
    view.show();
    return QTest::qWaitForWindowExposed(&view);
}

// A register editor and the ten-year payment list on the connection, both partly read, and the rows and the
// list's total of their retrieve as the database gives them.
struct PartlyRead {
    dw::DataView editor;
    ViewCase list = viewCase("payment list");
    dw::Buffer listed{list.definition};
    QList<QVariantList> editorRows, listedRows;
    qint64 listedSum = 0;

    bool retrieve()
    {
        editor.setDefinition(brevik::views::gobank());
        editor.setTransaction(g::sqlca);
        if (editor.retrieve() != kFirstRows || listed.retrieve(g::sqlca, list.arguments) != kFirstRows)
            return false;
        editorRows = expectedRows(editor.definition(), {});
        listedRows = expectedRows(list.definition, list.arguments);
        for (const QVariantList &row : std::as_const(listedRows))
            listedSum += cents(row.at(listed.columnIndex("an") - 1));
        return true;
    }

    // Each view holds exactly the rows of its retrieve, none came in, none went, and the list's total, groups
    // and last group's sum (from the database while rows remain unread) are theirs.
    void checkTheirRetrieve()
    {
        const int an = listed.columnIndex("an"), group = listed.columnIndex(list.group);
        QCOMPARE(cents(listed.total(dw::Aggregate::Sum, an)), listedSum);
        QList<dw::Buffer::Run> runs;
        qint64 lastRunSum = 0;
        for (int r = 0; r < listedRows.size(); ++r) {
            if (runs.isEmpty() || listedRows.at(r).at(group - 1) != listedRows.at(r - 1).at(group - 1)) {
                runs.append({r + 1, r + 1});
                lastRunSum = 0;
            }
            runs.last().last = r + 1;
            lastRunSum += cents(listedRows.at(r).at(an - 1));
        }
        const QList<dw::Buffer::Run> counted = listed.runs(group);
        QCOMPARE(counted.size(), runs.size());
        QCOMPARE(counted.last().first, runs.last().first);
        QCOMPARE(cents(listed.runTotal(group, int(runs.size()) - 1, dw::Aggregate::Sum, an)), lastRunSum);
        QString diff = difference(rowsOf(editor), editorRows);
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
        diff = difference(rowsOf(listed), listedRows);
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
        QCOMPARE(editor.grid()->model()->rowCount(), int(editorRows.size()));
    }
};

// The data table of a test over views, each over the small and the large books and registers.
void viewsBySize(std::initializer_list<const char *> views)
{
    QTest::addColumn<QString>("view");
    QTest::addColumn<int>("size");
    for (const char *view : views)
        for (const int size : {kSmall, kLarge})
            QTest::addRow("%s, %d rows", view, size) << QString::fromUtf8(view) << size;
}
} // namespace

// The rows a plain statement gives.
QList<QVariantList> plainRows(const dw::Definition &d, const QString &sql)
{
    QSqlQuery q = run(sql);
    return typedRows(q, d);
}

// A view read as its window reads it, afresh for each place: its first and last rows, a jump to the place, and
// a screenful before and after the rows the jump read, which come from the rows at the ends of those by their
// identity where the view's rows bring one. Every row held then, and every row of the last walk read
// in turn, is compared with the rows expected.
void walkPlaces(dw::Buffer &b, const QVariantList &arguments, const QList<QVariantList> &expected,
                const QList<int> &places)
{
    const int n = int(expected.size());
    for (const int place : places) {
        if (place < 1 || place > n)
            continue; // past the rows of this fixture
        QCOMPARE(b.retrieve(g::sqlca, arguments), kFirstRows);
        b.readEnd();
        QCOMPARE(b.knownCount(), n);
        QVERIFY(b.readTo(place));
        int first = place, last = place;
        while (b.hasRow(first - 1))
            --first;
        while (b.hasRow(last + 1))
            ++last;
        for (const int r : {first - 1, last + 1, first - kFirstRows, last + kFirstRows})
            if (r >= 1 && r <= n)
                QVERIFY2(b.readTo(r), qPrintable(QString("row %1").arg(r)));
        // Far from the first rows, none was read from them on towards the place.
        if (first > 5 * kFirstRows)
            QCOMPARE(b.fetchedCount(), kFirstRows);
        for (int r = 1; r <= n; ++r)
            if (b.hasRow(r) && rowOf(b, r) != expected.at(r - 1))
                QFAIL(qPrintable(QString("row %1 about place %2 (read %3-%4): %5, expected %6")
                                     .arg(r)
                                     .arg(place)
                                     .arg(first)
                                     .arg(last)
                                     .arg(rowText(rowOf(b, r)), rowText(expected.at(r - 1)))));
    }
    const QList<QVariantList> rows = rowsOf(b);
    QVERIFY2(rows == expected, qPrintable(difference(rows, expected)));
}

// The rows of a view in their order, and the buffer over it after a retrieve (its first rows read).
QList<QVariantList> retrieved(const ViewCase &v, dw::Buffer &b)
{
    b.setDefinition(v.definition);
    b.retrieve(g::sqlca, v.arguments);
    return expectedRows(v.definition, v.arguments);
}

// A connection of its own to the test database: what an update writes through it costs the view no reading
// of its own beyond the update's. Whatever was written is rolled back at the end.
struct Writer {
    db::Transaction transaction;
    Writer()
    {
        transaction.AutoCommit = false;
        transaction.DBParm = g::sqlca.DBParm;
        transaction.connect();
    }
    ~Writer() { transaction.rollback(); }
    QVariant value(const QString &sql, const QVariantList &args = {})
    {
        QVariant v;
        transaction.selectInto(sql, args, {v});
        return v;
    }
};

class tst_dataview_lazy : public QObject {
    Q_OBJECT
    QTemporaryDir m_filled;
private slots:
    void initTestCase();

    void rowsAreReadAsNeeded_data();
    void rowsAreReadAsNeeded();
    void rowsComeInTheOrderTheyAlwaysHad_data();
    void rowsComeInTheOrderTheyAlwaysHad();
    void namesInGbkOrder_data();
    void namesInGbkOrder();
    void equalValuesKeepTheOrderOfEntry_data();
    void equalValuesKeepTheOrderOfEntry();
    void totalsAndGroupsEqualTheDatabase_data();
    void totalsAndGroupsEqualTheDatabase();
    void groupsWhileHalfReadEqualGroupsWhenRead();
    void dayThatDoesNotExistIsNoDate_data();
    void dayThatDoesNotExistIsNoDate();
    void editsAndUpdateWhilePartlyRead_data();
    void editsAndUpdateWhilePartlyRead();
    void recordFoundByItsPlace_data();
    void recordFoundByItsPlace();
    void lastRowsReadFromTheEnd_data();
    void lastRowsReadFromTheEnd();
    void editsAtTheEndReadNoFurtherRows();
    void updateReadsNoFurtherRows_data();
    void updateReadsNoFurtherRows();
    void writeDuringReadKeepsTheRetrieve_data();
    void writeDuringReadKeepsTheRetrieve();
    void anotherProgramWritesWhileViewsArePartlyRead();
    void currentRowOnReread_data();
    void currentRowOnReread();
    void findRow_data();
    void findRow();
    void ctrlEndReachesTheLastRow_data();
    void ctrlEndReachesTheLastRow();
    void jumpReadsTheRowsWhereTheyAre_data();
    void jumpReadsTheRowsWhereTheyAre();
    void editsBetweenPlacesKeepTheirRows();
    void rowsAfterADeletedLastRowOfAPlace_data();
    void rowsAfterADeletedLastRowOfAPlace();
    void gridJumpsReadOnlyWhereTheyLand();
    void reportDraggedToItsEndReadsNoRowsBetween();
    void askingForValuesReadsNothing();
    void rowsBetweenComeInWhenMovedTo();
    void totalsWithEditsCountTheRowsBetween();
    void reportShowsDatabaseTotalsWithoutReadingEveryRow_data();
    void reportShowsDatabaseTotalsWithoutReadingEveryRow();
    void printReadsEveryRowAsThePagesGo_data();
    void printReadsEveryRowAsThePagesGo();
    void walkAroundWithEdits_data();
    void walkAroundWithEdits();
    void manyJumpsKeepMemoryBounded();
    void totalsAfterADeleteWasWritten();
    void rowsFoundByWhatTheyAre_data();
    void rowsFoundByWhatTheyAre();
    void placeCountsARowDeletedAmongTheLastRows();
    void farJumpsKeepAnEditOrADelete_data();
    void farJumpsKeepAnEditOrADelete();
    void ordersWrittenInOtherFormsReadRight_data();
    void ordersWrittenInOtherFormsReadRight();
    void readingAroundPlacesWhereTheOrderIsHard_data();
    void readingAroundPlacesWhereTheOrderIsHard();
    void recordWithoutAKeyValueFoundWhereItIs();
    void rowsBeforeADeletedFirstRowOfAPlace_data();
    void rowsBeforeADeletedFirstRowOfAPlace();
    void keyThatMayBeEmptyReadRight_data();
    void keyThatMayBeEmptyReadRight();
};

void tst_dataview_lazy::initTestCase()
{
    // The client-side order below is the reference: it needs the GBK encoder.
    QVERIFY(QStringEncoder("GBK").isValid());
    QVERIFY(gbkBytes("啊") < gbkBytes("张")); // GBK puts the common characters in pinyin order
    for (const int n : {kSmall, kLarge}) {
        Fixture f;
        generate(f, n);
        const QString file = m_filled.filePath(QStringLiteral("%1.db").arg(n));
        QVERIFY(QFile::copy(f.databasePath(), file));
        filledFiles().insert(n, file);
    }
}

// --- Row count and the last row ---

void tst_dataview_lazy::rowsAreReadAsNeeded_data()
{
    viewsBySize({"payment register", "payment list", "letter", "payee book"});
}

void tst_dataview_lazy::rowsAreReadAsNeeded()
{
    QFETCH(QString, view);
    QFETCH(int, size);
    Filled filled(size);
    const ViewCase v = viewCase(view);
    const QList<QVariantList> expected = expectedRows(v.definition, v.arguments);
    const int n = int(expected.size());
    QVERIFY(n > (size == kLarge ? 2 * kFirstRows : 0));
    QCOMPARE(countOf(v), n);

    dw::Buffer b(v.definition);
    const int first = qMin(n, kFirstRows);
    QCOMPARE(b.retrieve(g::sqlca, v.arguments), first);
    QCOMPARE(g::sqlca.SQLCode, 0);
    QCOMPARE(b.fetchedCount(), first);
    QCOMPARE(b.complete(), n < kFirstRows);

    // A row a little beyond those read brings in that far and a little more, not everything.
    const int beyond = first + 10;
    QCOMPARE(b.readTo(beyond), beyond <= n);
    if (n > 2 * kFirstRows + 10)
        QVERIFY2(b.fetchedCount() >= beyond && b.fetchedCount() < n, qPrintable(QString::number(b.fetchedCount())));

    QVERIFY(b.readTo(n));
    QCOMPARE(rowOf(b, n), expected.last());
    QVERIFY(!b.readTo(n + 1));
    QCOMPARE(b.rowCount(), n);
    QVERIFY(b.complete());
    QCOMPARE(rowOf(b, n + 1), QVariantList(v.definition.columns.size()));
    QCOMPARE(rowOf(b, 1), expected.first());

    // A new retrieve starts over with the first rows.
    QCOMPARE(b.retrieve(g::sqlca, v.arguments), first);
    QCOMPARE(b.fetchedCount(), first);
    QCOMPARE(b.rowCount(), n);
}

// --- Order ---

void tst_dataview_lazy::rowsComeInTheOrderTheyAlwaysHad_data()
{
    viewsBySize({"payee book", "payee picker", "payer book", "payer picker", "remarks", "payment register",
                 "receipt register", "payment list", "payment list, one year", "receipt list", "letter"});
}

void tst_dataview_lazy::rowsComeInTheOrderTheyAlwaysHad()
{
    QFETCH(QString, view);
    QFETCH(int, size);
    Filled filled(size);
    const ViewCase v = viewCase(view);
    const QList<QVariantList> expected = expectedRows(v.definition, v.arguments);
    dw::Buffer b(v.definition);
    QVERIFY(b.retrieve(g::sqlca, v.arguments) > 0);
    // Rows with no value in the first sort column lead, where there are any.
    if (!v.definition.sort.isEmpty() && expected.first().at(b.columnIndex(v.definition.sort.first()) - 1).isNull())
        QVERIFY(b.item(1, v.definition.sort.first()).isNull());
    const QString diff = difference(rowsOf(b), expected);
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
}

void tst_dataview_lazy::namesInGbkOrder_data()
{
    QTest::addColumn<QVariantList>("entered");
    QTest::addColumn<QVariantList>("expected");
    using L = QVariantList;
    QTest::newRow("pinyin") << L{"张三", "王五", "阿六", "李四"} << L{"阿六", "李四", "王五", "张三"};
    QTest::newRow("shared prefixes") << L{"中国银行", "中国", "中国工商银行", "中", "中国农业银行"}
                                     << L{"中", "中国", "中国工商银行", "中国农业银行", "中国银行"};
    QTest::newRow("ASCII, then full-width, then Chinese") << L{"阿", "b", "Ａ", "B", "a", "1"}
                                                          << L{"1", "B", "a", "b", "Ａ", "阿"};
    QTest::newRow("rarer characters after the common ones") << L{"齄", "亍", "啊", "丂"} << L{"丂", "啊", "亍", "齄"};
    QTest::newRow("no name first, then the empty one") << L{"乙", QVariant(), "甲", ""} << L{QVariant(), "", "甲", "乙"};
    QTest::newRow("blank ends count") << L{"甲 ", "甲", " 甲"} << L{" 甲", "甲", "甲 "};
}

void tst_dataview_lazy::namesInGbkOrder()
{
    QFETCH(QVariantList, entered);
    QFETCH(QVariantList, expected);
    // The reference order agrees with the one written down.
    QVariantList sorted = entered;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const QVariant &a, const QVariant &b) { return compareValues(a, b) < 0; });
    QCOMPARE(sorted, expected);

    // The same names over a large book: each name many times, in order of entry within a name.
    for (const int copies : {1, kLarge / int(entered.size())}) {
        Fixture f;
        QVERIFY(f.connect());
        QList<QVariantList> rows; // name, then the entry number
        f.exec("BEGIN");
        for (int c = 0; c < copies; ++c)
            for (const QVariant &name : std::as_const(entered)) {
                f.exec("INSERT INTO skrbook (bs, skrname) VALUES (?, ?)", {QString::number(rows.size()), name});
                rows << QVariantList{name, QString::number(rows.size())};
            }
        f.exec("COMMIT");
        std::stable_sort(rows.begin(), rows.end(), [](const QVariantList &a, const QVariantList &b) {
            return compareValues(a.at(0), b.at(0)) < 0;
        });
        dw::Buffer b(brevik::views::dwskrbk());
        QVERIFY(b.retrieve(g::sqlca, {}) > 0);
        QList<QVariantList> shown;
        for (int r = 1; b.readTo(r); ++r)
            shown << QVariantList{b.item(r, "skrname"), b.item(r, "bs")};
        const QString diff = difference(shown, rows);
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
    }
}

void tst_dataview_lazy::equalValuesKeepTheOrderOfEntry_data()
{
    QTest::addColumn<QString>("view");
    for (const char *view : {"payee book", "payee picker", "payer book", "payer picker", "remarks", "payment register",
                             "payment list", "receipt list"})
        QTest::newRow(view) << QString::fromUtf8(view);
}

void tst_dataview_lazy::equalValuesKeepTheOrderOfEntry()
{
    QFETCH(QString, view);
    Fixture f;
    QVERIFY(f.connect());
    // Three rows equal in what the view orders by, entered with banks whose code-point order is the reverse of
    // the order of entry (中 U+4E2D, 农 U+519C, 工 U+5DE5), between rows that sort before and after them.
    const QStringList banks = {"工商银行", "农业银行", "中国银行"};
    const bool book = view.endsWith("book") || view.endsWith("picker");
    const QString marker = book ? "skrcode" : view == "remarks" ? "ccode" : "zphm";
    auto add = [&](const QString &name, const QString &bank, const QString &mark) {
        const QVariantList values = {name, bank, mark};
        if (book)
            f.exec(QStringLiteral("INSERT INTO %1 (bs, skrname, skrbank, skrcode) VALUES ('x', ?, ?, ?)")
                       .arg(view.startsWith("payee") ? "skrbook" : "fkrbook"),
                   values);
        else if (view == "remarks")
            f.exec("INSERT INTO bs_1 (cid, ctext, ccode) VALUES (?, ?, ?)", values);
        else if (view == "receipt list")
            f.exec("INSERT INTO jzd (rq, shbank, fkhm, zphm, an) VALUES ('2020-05-05', ?, ?, ?, 1)", values);
        else
            f.exec("INSERT INTO xjzp (rq, fkhm, shbank, zphm, an) VALUES ('2020-05-05', ?, ?, ?, 1)", values);
    };
    add("丙", "工商银行", "other");
    for (int i = 0; i < banks.size(); ++i)
        add("乙", banks.at(i), QString::number(i + 1));
    add("甲", "农业银行", "other");

    const ViewCase v = viewCase(view);
    dw::Buffer b(v.definition);
    QCOMPARE(b.retrieve(g::sqlca, v.arguments), 5);
    QStringList markers;
    for (int r = 1; r <= b.rowCount(); ++r)
        markers << b.itemString(r, marker);
    markers.removeAll("other");
    QCOMPARE(markers, QStringList({"1", "2", "3"}));
}

// --- Totals and groups ---

void tst_dataview_lazy::totalsAndGroupsEqualTheDatabase_data()
{
    QTest::addColumn<QString>("view");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("readFirst");
    for (const char *view : {"payment list", "payment list, one year", "receipt list", "payment register"})
        for (const int size : {kSmall, kLarge})
            for (const bool readFirst : {false, true})
                QTest::addRow("%s, %d rows, %s", view, size, readFirst ? "all read" : "as retrieved")
                    << QString::fromUtf8(view) << size << readFirst;
}

void tst_dataview_lazy::totalsAndGroupsEqualTheDatabase()
{
    QFETCH(QString, view);
    QFETCH(int, size);
    QFETCH(bool, readFirst);
    Filled filled(size);
    const ViewCase v = viewCase(view);
    dw::Buffer b(v.definition);
    QVERIFY(b.retrieve(g::sqlca, v.arguments) > 0);
    const int n = countOf(v);
    if (readFirst)
        QCOMPARE(b.rowCount(), n);
    const int an = b.columnIndex("an"), rq = b.columnIndex("rq");
    const int group = v.group.isEmpty() ? 0 : b.columnIndex(v.group);

    // The buffer's totals and runs, taken before any row beyond the first is looked at.
    const QVariant sum = b.total(dw::Aggregate::Sum, an), least = b.total(dw::Aggregate::Min, rq),
                   greatest = b.total(dw::Aggregate::Max, rq);
    const QList<dw::Buffer::Run> runs = b.runs(group);
    if (!readFirst) // the database counted and added them up: nothing more was read for them
        QCOMPARE(b.fetchedCount(), qMin(n, kFirstRows));
    // A group's totals are asked for when its header is in sight, its first row read by then.
    QList<Aggregates> runTotals;
    for (int r = 0; r < runs.size(); ++r)
        runTotals << Aggregates{runs.at(r).last - runs.at(r).first + 1,
                                cents(b.runTotal(group, r, dw::Aggregate::Sum, an)),
                                b.runTotal(group, r, dw::Aggregate::Min, rq),
                                b.runTotal(group, r, dw::Aggregate::Max, rq)};
    QSqlQuery all = run("SELECT " + aggregateList() + " FROM " + v.from, v.arguments);
    QVERIFY(all.next());
    const Aggregates db = aggregatesOf(all, 0);
    QCOMPARE(cents(sum), db.sum);
    QCOMPARE(least, db.least);
    QCOMPARE(greatest, db.greatest);

    // The database's groups, keyed by their value (a total over everything without a group column).
    QHash<QString, Aggregates> dbGroups;
    if (group) {
        QSqlQuery q = run(QStringLiteral("SELECT %1, %2 FROM %3 GROUP BY %1").arg(v.group, aggregateList(), v.from),
                          v.arguments);
        while (q.next())
            dbGroups.insert(groupKey(q.value(0)), aggregatesOf(q, 1));
    } else {
        dbGroups.insert(groupKey({}), db);
    }
    QCOMPARE(runs.size(), dbGroups.size());
    int next = 1;
    for (int r = 0; r < runs.size(); ++r) {
        const dw::Buffer::Run run = runs.at(r);
        QCOMPARE(run.first, next); // runs follow each other over every row
        next = run.last + 1;
        QVERIFY(b.readTo(run.last));
        const QVariant value = group ? b.item(run.first, group) : QVariant();
        for (int row = run.first; row <= run.last; ++row)
            QVERIFY2(!group || b.item(row, group) == value, qPrintable(QStringLiteral("row %1").arg(row)));
        if (group && b.readTo(run.last + 1))
            QVERIFY(b.item(run.last + 1, group) != value);
        const QString key = groupKey(value);
        QVERIFY2(dbGroups.contains(key), qPrintable(key));
        const Aggregates expected = dbGroups.value(key);
        QCOMPARE(runTotals.at(r).count, expected.count);
        QCOMPARE(runTotals.at(r).sum, expected.sum);
        QCOMPARE(runTotals.at(r).least, expected.least);
        QCOMPARE(runTotals.at(r).greatest, expected.greatest);
    }
    QCOMPARE(next, n + 1);
    // Reading every row changed none of them.
    QCOMPARE(cents(b.total(dw::Aggregate::Sum, an)), db.sum);
    QCOMPARE(b.runs(group).size(), runs.size());
}

// Banks named by texts GBK cannot order alone ('?' and characters it lacks, which once compared equal): the
// database's groups while most rows are unread are the groups of the rows read in full.
void tst_dataview_lazy::groupsWhileHalfReadEqualGroupsWhenRead()
{
    Filled filled(kLarge);
    const QStringList banks = {"?", "😀", "😁", "𠀀", "Ā", "？", "中国银行"};
    for (int k = 0; k < banks.size(); ++k)
        filled.fixture.exec("UPDATE xjzp SET fkhm = ? WHERE rowid % 8 = ?", {banks.at(k), k});
    // Bytes that are no UTF-8, as another tool may have written them: both read as U+FFFD.
    filled.fixture.exec("UPDATE xjzp SET fkhm = CAST(x'C3' AS TEXT) WHERE rowid % 16 = 7");
    filled.fixture.exec("UPDATE xjzp SET fkhm = CAST(x'C4' AS TEXT) WHERE rowid % 32 = 15");
    const ViewCase v = viewCase("payment list");
    dw::Buffer halfRead(v.definition), read(v.definition);
    QVERIFY(halfRead.retrieve(g::sqlca, v.arguments) > 0);
    QVERIFY(read.retrieve(g::sqlca, v.arguments) > 0);
    QCOMPARE(read.rowCount(), countOf(v));
    const int group = read.columnIndex(v.group);
    const auto bounds = [](const QList<dw::Buffer::Run> &runs) {
        QList<std::pair<int, int>> out;
        for (const dw::Buffer::Run &r : runs)
            out.append({r.first, r.last});
        return out;
    };
    const QList<dw::Buffer::Run> runs = halfRead.runs(group);
    QCOMPARE(halfRead.fetchedCount(), kFirstRows);
    QCOMPARE(bounds(runs), bounds(read.runs(group)));
    for (const QString &bank : banks) // each a group of its own
        QCOMPARE(std::count_if(runs.begin(), runs.end(), [&](const dw::Buffer::Run &r) {
                     return read.item(r.first, group).toString() == bank;
                 }),
                 1);
}

void tst_dataview_lazy::dayThatDoesNotExistIsNoDate_data()
{
    QTest::addColumn<bool>("readFirst");
    QTest::newRow("as retrieved") << false;
    QTest::newRow("all read") << true;
}

void tst_dataview_lazy::dayThatDoesNotExistIsNoDate()
{
    QFETCH(bool, readFirst);
    Filled filled(kLarge);
    // A text that is no day (November has 30) in the range of the list, after every real date.
    filled.fixture.exec("INSERT INTO xjzp (rq, fkhm, an) VALUES ('2025-11-31', '北京银行', 1)");
    const ViewCase v = viewCase("payment list");
    dw::Buffer b(v.definition);
    QCOMPARE(b.retrieve(g::sqlca, v.arguments), kFirstRows);
    if (readFirst)
        b.rowCount();
    QSqlQuery q = run("SELECT " + aggregateList() + " FROM " + v.from, v.arguments);
    QVERIFY(q.next());
    const Aggregates db = aggregatesOf(q, 0);
    QVERIFY(db.greatest.toDate().isValid());
    QCOMPARE(b.total(dw::Aggregate::Min, b.columnIndex("rq")), db.least);
    QCOMPARE(b.total(dw::Aggregate::Max, b.columnIndex("rq")), db.greatest);
}

// --- Editing while rows are unread ---

void tst_dataview_lazy::editsAndUpdateWhilePartlyRead_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("changed");
    QTest::addColumn<int>("removed");
    QTest::addColumn<int>("insertBefore"); // 0: appended
    QTest::newRow("small") << kSmall << 4 << 2 << 6;
    QTest::newRow("small, last rows, appended") << kSmall << kSmall << kSmall - 1 << 0;
    QTest::newRow("large, first rows") << kLarge << 10 << 5 << 100;
    QTest::newRow("large, rows not read yet") << kLarge << 900 << 700 << 1500;
    QTest::newRow("large, removed after the changed one") << kLarge << 300 << 1200 << 2;
    QTest::newRow("large, last rows, appended") << kLarge << kLarge << kLarge - 1 << 0;
}

void tst_dataview_lazy::editsAndUpdateWhilePartlyRead()
{
    QFETCH(int, size);
    QFETCH(int, changed);
    QFETCH(int, removed);
    QFETCH(int, insertBefore);
    Filled filled(size);
    dw::DataView view;
    QVERIFY(showRegister(view));
    QCOMPARE(view.retrieve(), qMin(size, kFirstRows));
    const dw::Buffer &b = view.buffer();
    QList<qint64> expected = keys(expectedRows(b.definition(), {}));
    const QStringList before = tableRows("xjzp");

    const qint64 changedKey = view.item(changed, "line").toLongLong();
    QCOMPARE(changedKey, expected.at(changed - 1));
    QCOMPARE(view.setItem(changed, "an", 4321.5), 1);
    QCOMPARE(view.setItem(changed, "xkr", QStringLiteral("改过的收款人")), 1);
    const qint64 removedKey = view.item(removed, "line").toLongLong();
    QCOMPARE(view.deleteRow(removed), 1);
    expected.removeOne(removedKey);
    const int inserted = view.insertRow(insertBefore);
    QCOMPARE(inserted, insertBefore ? insertBefore : int(expected.size()) + 1);
    QCOMPARE(view.setItem(inserted, "rq", QDate(2026, 3, 5)), 1);
    QCOMPARE(view.setItem(inserted, "an", 77.7), 1);
    expected.insert(inserted - 1, 0); // a new row has no key yet
    if (size == kLarge && insertBefore)
        QVERIFY2(!b.complete(), "only part of the rows should have been read");

    QCOMPARE(b.modifiedCount(), 2);
    QCOMPARE(b.deletedCount(), 1);
    const int changedRow = b.findHeld({changedKey});
    QVERIFY(changedRow > 0);
    QCOMPARE(b.rowStatus(changedRow), dw::RowStatus::DataModified);
    QCOMPARE(b.rowStatus(inserted), dw::RowStatus::NewModified);
    QCOMPARE(b.item(changedRow, "an").toDouble(), 4321.5);
    // Every row after the edited ones is there, in its order; the grid shows them all once read.
    QCOMPARE(keys(rowsOf(view)), expected);
    QCOMPARE(view.grid()->model()->rowCount(), int(expected.size()));

    QCOMPARE(view.update(), 1);
    g::sqlca.commit();
    QCOMPARE(g::sqlca.SQLCode, 0);
    view.resetUpdate();
    QCOMPARE(b.modifiedCount(), 0);
    QCOMPARE(b.rowStatus(inserted), dw::RowStatus::NotModified);

    // The database changed in those rows and no other.
    QStringList after = tableRows("xjzp");
    QCOMPARE(after.size(), before.size());
    const QString added = after.takeLast();
    const qint64 lastLine = before.last().section('|', 0, 0).toLongLong();
    QVERIFY2(added.startsWith(QString::number(lastLine + 1) + "|2026-03-05|"), qPrintable(added));
    QVERIFY2(added.contains("|77.7|"), qPrintable(added));
    QStringList expectedTable = before;
    for (QString &row : expectedTable) {
        const qint64 line = row.section('|', 0, 0).toLongLong();
        if (line == changedKey) {
            QStringList values = row.split('|');
            values[4] = QStringLiteral("改过的收款人"); // xkr
            values[8] = QStringLiteral("4321.5");    // an
            row = values.join('|');
        }
    }
    expectedTable.removeIf([&](const QString &row) { return row.section('|', 0, 0).toLongLong() == removedKey; });
    QCOMPARE(after, expectedTable);
}

void tst_dataview_lazy::recordFoundByItsPlace_data()
{
    QTest::addColumn<QString>("view");
    QTest::addColumn<QString>("which");
    QTest::addColumn<bool>("byPlace"); // false: the order does not allow it, the rows are read up to it
    for (const char *view : {"payee picker", "payment register", "receipt register"}) {
        for (const char *which : {"middle", "last", "no bank", "empty bank", "near the first rows"})
            if (QString(view).contains("register") || !QString(which).contains("bank"))
                QTest::newRow(QString("%1, %2").arg(view, which).toUtf8())
                    << QString(view) << QString(which) << (QString(which) != "near the first rows");
    }
    QTest::newRow("payer picker, middle") << "payer picker" << "middle" << true;
    // A query without an order of its own is in the order of entry, found by place too.
    QTest::newRow("payers without an order") << "payers without an order" << "middle" << true;
}

void tst_dataview_lazy::recordFoundByItsPlace()
{
    QFETCH(QString, view);
    QFETCH(QString, which);
    QFETCH(bool, byPlace);
    Filled filled(kLarge);
    const ViewCase v = viewCase(view);
    dw::Buffer b;
    const QList<QVariantList> expected = retrieved(v, b);
    const int n = int(expected.size());
    QCOMPARE(b.fetchedCount(), kFirstRows);
    // The record: by place, or the first past the middle whose second order column has no value (or '').
    const int bank = b.columnIndex(view == "receipt register" ? "shbank" : "fkhm") - 1;
    int row = which == "middle" ? n / 2 : which == "last" ? n : which == "near the first rows" ? kFirstRows + 100 : 0;
    for (int r = n / 2; !row && r <= n; ++r)
        if (which == "no bank" ? expected.at(r - 1).value(bank).isNull() : expected.at(r - 1).value(bank) == QString())
            row = r;
    QVERIFY(row > 0);
    const int key = b.columnIndex(view.contains("register") ? "line" : "code") - 1;
    const QVariantList record{expected.at(row - 1).at(key)};

    QCOMPARE(b.locateRow(record), row);
    if (byPlace)
        QCOMPARE(b.fetchedCount(), kFirstRows); // nothing read up to it
    else
        QVERIFY(b.fetchedCount() >= row);
    // The rows around it are those of the order, and reading every row still gives the order itself.
    for (const int r : {row - 1, row, row + 1, row - kFirstRows + 1, kFirstRows + 1})
        if (r >= 1 && r <= n) {
            QVERIFY(b.readTo(r));
            QCOMPARE(rowOf(b, r), expected.at(r - 1));
        }
    const QList<QVariantList> rows = rowsOf(b);
    QVERIFY2(rows == expected, qPrintable(difference(rows, expected)));
    QVERIFY(b.complete());

    // A record no longer there is not looked for.
    QCOMPARE(b.retrieve(g::sqlca, v.arguments), kFirstRows);
    QCOMPARE(b.locateRow({qint64(999999)}), 0);
    QCOMPARE(b.fetchedCount(), kFirstRows);
}

void tst_dataview_lazy::lastRowsReadFromTheEnd_data()
{
    QTest::addColumn<QString>("view");
    QTest::addColumn<bool>("fromTheEnd"); // false: the order cannot be turned round, every row is read
    QTest::newRow("payment register") << "payment register" << true;
    QTest::newRow("receipt register") << "receipt register" << true;
    QTest::newRow("payment list") << "payment list" << true;
    QTest::newRow("payee book") << "payee book" << true;
    QTest::newRow("payee picker") << "payee picker" << true;
    QTest::newRow("payer picker") << "payer picker" << true;
    // Queries without an order of their own: in the order of entry, which turns round too.
    QTest::newRow("payers without an order") << "payers without an order" << true;
    QTest::newRow("letter, in the order of entry") << "letter" << true;
}

void tst_dataview_lazy::lastRowsReadFromTheEnd()
{
    QFETCH(QString, view);
    QFETCH(bool, fromTheEnd);
    Filled filled(kLarge);
    const ViewCase v = viewCase(view);
    dw::Buffer b;
    const QList<QVariantList> expected = retrieved(v, b);
    const int n = int(expected.size());
    QCOMPARE(b.fetchedCount(), kFirstRows);
    QVERIFY(b.readTo(300));
    const int read = b.fetchedCount();

    b.readEnd();
    QVERIFY(b.endKnown());
    QCOMPARE(b.knownCount(), n);
    QCOMPARE(b.fetchedCount(), fromTheEnd ? read : n);
    QCOMPARE(b.rowCount(), n);
    QCOMPARE(b.fetchedCount(), fromTheEnd ? read : n);
    for (const int row : {n, n - 1, n - kFirstRows + 1, 1, read})
        QCOMPARE(rowOf(b, row), expected.at(row - 1));
    QVERIFY(!b.readTo(n + 1));

    // The rows between come in as they are read and meet the last rows in order; asking for a value reads
    // nothing.
    if (fromTheEnd) {
        QVERIFY(!b.hasRow(n / 2));
        QCOMPARE(rowOf(b, n / 2), QVariantList(expected.first().size()));
        QCOMPARE(b.fetchedCount(), read);
    }
    QVERIFY(b.readTo(n / 2));
    QCOMPARE(rowOf(b, n / 2), expected.at(n / 2 - 1));
    QVERIFY(b.fetchedCount() < n || !fromTheEnd);
    const QList<QVariantList> rows = rowsOf(b);
    QVERIFY2(rows == expected, qPrintable(difference(rows, expected)));
    QVERIFY(b.complete());
    QCOMPARE(b.fetchedCount(), n);
}

void tst_dataview_lazy::editsAtTheEndReadNoFurtherRows()
{
    // Add appends after the last row without reading the rows before it; rows near the end are edited and
    // deleted there, and the update writes them by key.
    Filled filled(kLarge);
    dw::Buffer b(brevik::views::gobank());
    QCOMPARE(b.retrieve(g::sqlca, {}), kFirstRows);
    QList<qint64> lines = keys(expectedRows(b.definition(), {}));
    const int n = int(lines.size());
    QCOMPARE(b.insertRow(0), n + 1);
    QCOMPARE(b.fetchedCount(), kFirstRows);
    QCOMPARE(b.setItem(n + 1, "kpr", QStringLiteral("新行")), 1);
    QCOMPARE(b.setItem(n - 1, "xkr", QStringLiteral("改过")), 1);
    QCOMPARE(b.deleteRow(n), 1);
    QCOMPARE(b.rowCount(), n);
    QCOMPARE(b.itemString(n, "kpr"), QStringLiteral("新行"));
    QCOMPARE(b.rowStatus(n), dw::RowStatus::NewModified);
    QCOMPARE(b.rowStatus(n - 1), dw::RowStatus::DataModified);
    QCOMPARE(b.fetchedCount(), kFirstRows);

    Writer writer;
    QCOMPARE(b.update(writer.transaction), 1);
    QCOMPARE(b.fetchedCount(), kFirstRows);
    auto value = [&writer](const QString &sql, const QVariantList &args = {}) { return writer.value(sql, args); };
    QCOMPARE(value("SELECT count(*) FROM xjzp").toInt(), n);
    QCOMPARE(value("SELECT count(*) FROM xjzp WHERE line = ?", {lines.at(n - 1)}).toInt(), 0);
    QCOMPARE(value("SELECT xkr FROM xjzp WHERE line = ?", {lines.at(n - 2)}).toString(), QStringLiteral("改过"));
    QCOMPARE(value("SELECT count(*) FROM xjzp WHERE kpr = '新行'").toInt(), 1);

    // Every row is still there once read, the new one last.
    lines.removeLast();
    lines << 0;
    const QList<QVariantList> rows = rowsOf(b);
    QList<qint64> held;
    for (const QVariantList &row : rows)
        held << (row.first().isNull() ? 0 : row.first().toLongLong());
    QCOMPARE(held, lines);
}

void tst_dataview_lazy::updateReadsNoFurtherRows_data()
{
    QTest::addColumn<QString>("edit");
    for (const char *edit : {"change", "delete", "insert", "all three"})
        QTest::newRow(edit) << QString(edit);
}

void tst_dataview_lazy::updateReadsNoFurtherRows()
{
    // The statements find their rows by key: the rows not read yet have no part in them. Written here through
    // a connection of its own, so that only the update's own reading counts.
    QFETCH(QString, edit);
    Filled filled(kLarge);
    dw::Buffer b(brevik::views::gobank());
    QCOMPARE(b.retrieve(g::sqlca, {}), kFirstRows);
    const qint64 changed = b.keyOf(10).value(0).toLongLong(), removed = b.keyOf(20).value(0).toLongLong();
    const bool all = edit == "all three";
    if (all || edit == "change")
        QCOMPARE(b.setItem(10, "xkr", QStringLiteral("改过")), 1);
    if (all || edit == "delete")
        QCOMPARE(b.deleteRow(20), 1);
    if (all || edit == "insert") {
        const int row = b.insertRow(30);
        QCOMPARE(row, 30);
        QCOMPARE(b.setItem(row, "kpr", QStringLiteral("新行")), 1);
    }
    Writer writer;
    QCOMPARE(writer.transaction.SQLCode, 0);
    const int held = b.fetchedCount();
    QCOMPARE(b.update(writer.transaction), 1);
    QCOMPARE(b.fetchedCount(), held);
    QVERIFY(!b.complete());

    // The writer's connection holds what was written, and nothing else changed.
    auto value = [&writer](const QString &sql, const QVariantList &args = {}) { return writer.value(sql, args); };
    QCOMPARE(value("SELECT count(*) FROM xjzp").toInt(), kLarge + (all || edit == "insert") - (all || edit == "delete"));
    QCOMPARE(value("SELECT count(*) FROM xjzp WHERE line = ?", {removed}).toInt(), (all || edit == "delete") ? 0 : 1);
    QCOMPARE(value("SELECT xkr = '改过' FROM xjzp WHERE line = ?", {changed}).toInt(), (all || edit == "change") ? 1 : 0);
    QCOMPARE(value("SELECT count(*) FROM xjzp WHERE kpr = '新行'").toInt(), (all || edit == "insert") ? 1 : 0);
}

// --- A write on the connection while a view is partly read ---

void tst_dataview_lazy::writeDuringReadKeepsTheRetrieve_data()
{
    QTest::addColumn<bool>("log");       // the write-ahead log, else the rollback journal
    QTest::addColumn<QString>("before"); // run before the views retrieve
    QTest::addColumn<QString>("write");  // run while they are partly read
    // Whether the write leaves the views partly read: with the log they read apart, unless they retrieved while
    // the connection had writes not yet committed.
    QTest::addColumn<bool>("stayPartlyRead");
    const QString insert = "INSERT INTO xjzp (rq, fkhm, an) VALUES ('2020-02-02', '交通银行', 8)";
    for (const bool log : {true, false}) {
        const char *journal = log ? "write-ahead log" : "rollback journal";
        QTest::addRow("insert of rows that sort first and last, %s", journal)
            << log << ""
            << "INSERT INTO xjzp (rq, fkhm, an) VALUES ('2016-01-01', NULL, 5), ('2025-12-31', '北京银行', 6)" << log;
        QTest::addRow("delete of rows not read yet, %s", journal) << log << "" << "DELETE FROM xjzp WHERE line > 100"
                                                                  << log;
        QTest::addRow("update of every row, %s", journal) << log << "" << "UPDATE xjzp SET an = 0, fkhm = '改'" << log;
        QTest::addRow("commit, %s", journal) << log << insert << "commit" << false;
        QTest::addRow("rollback, %s", journal) << log << insert << "rollback" << false;
        QTest::addRow("commit of a write made while they were partly read, %s", journal)
            << log << "" << insert + ";commit" << log;
        QTest::addRow("update of another view, %s", journal) << log << "" << "another view" << log;
        // A disconnect drops them where they are, without reading on.
        QTest::addRow("disconnect, %s", journal) << log << "" << "disconnect" << true;
    }
}

void tst_dataview_lazy::writeDuringReadKeepsTheRetrieve()
{
    QFETCH(bool, log);
    QFETCH(QString, before);
    QFETCH(QString, write);
    QFETCH(bool, stayPartlyRead);
    g::sqlca.writeAheadLog = log;
    Filled filled(kLarge);
    g::sqlca.writeAheadLog = true;
    QCOMPARE(g::sqlca.readsApart(), log);
    if (!before.isEmpty()) {
        g::sqlca.execute(before);
        QCOMPARE(g::sqlca.SQLCode, 0);
    }
    PartlyRead views;
    QVERIFY(views.retrieve());
    dw::DataView &editor = views.editor;
    dw::Buffer &listed = views.listed;

    if (write == "commit") {
        g::sqlca.commit();
    } else if (write == "rollback") {
        g::sqlca.rollback();
    } else if (write == "disconnect") {
        g::sqlca.disconnect();
    } else if (write == "another view") {
        dw::DataView other;
        other.setDefinition(brevik::views::gobank());
        other.setTransaction(g::sqlca);
        other.retrieve();
        QCOMPARE(other.setItem(3, "an", 1.5), 1);
        QCOMPARE(other.deleteRow(5), 1);
        QCOMPARE(other.update(), 1);
    } else if (write.endsWith(";commit")) {
        g::sqlca.execute(write.chopped(7));
        QCOMPARE(g::sqlca.SQLCode, 0);
        g::sqlca.commit();
    } else {
        g::sqlca.execute(write);
    }
    QCOMPARE(g::sqlca.SQLCode, 0);

    // A view read apart is left as it was; one read on the connection read the rest before the write.
    QCOMPARE(editor.buffer().fetchedCount() == kFirstRows, stayPartlyRead);
    QCOMPARE(listed.fetchedCount() == kFirstRows, stayPartlyRead);
    QCOMPARE(!editor.buffer().complete(), stayPartlyRead);
    if (write == "disconnect") {
        QVERIFY(editor.buffer().failed() && listed.failed());
        return;
    }
    views.checkTheirRetrieve();
    if (QTest::currentTestFailed())
        return;

    // A new retrieve shows what the database holds now.
    editor.retrieve();
    const QString diff = difference(rowsOf(editor), expectedRows(editor.definition(), {}));
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
}

void tst_dataview_lazy::anotherProgramWritesWhileViewsArePartlyRead()
{
    Filled filled(kLarge);
    PartlyRead views;
    QVERIFY(views.retrieve());
    dw::DataView &editor = views.editor;

    // Another program: a connection of its own that does not wait for a lock, writing rows the views have not
    // read yet, in three transactions.
    sqlite3 *other = nullptr;
    QCOMPARE(sqlite3_open_v2(qPrintable(filled.fixture.databasePath()), &other, SQLITE_OPEN_READWRITE, nullptr),
             SQLITE_OK);
    QVERIFY(db::registerGbkCollation(other));
    for (const char *sql : {"INSERT INTO xjzp (rq, fkhm, an) VALUES ('2016-01-01', NULL, 5), ('2025-12-31', '北京银行', 6)",
                            "DELETE FROM xjzp WHERE line > 2000", "UPDATE xjzp SET an = an + 1, fkhm = '改'"}) {
        char *error = nullptr;
        const int rc = sqlite3_exec(other, sql, nullptr, nullptr, &error);
        const QString text = QString::fromUtf8(error ? error : "");
        sqlite3_free(error);
        QVERIFY2(rc == SQLITE_OK, qPrintable(text));
    }
    sqlite3_close(other);

    // The views read on in the moment of their retrieve: the rows and the total are those of before the writes.
    QCOMPARE(editor.buffer().fetchedCount(), kFirstRows);
    QCOMPARE(views.listed.fetchedCount(), kFirstRows);
    views.checkTheirRetrieve();
    if (QTest::currentTestFailed())
        return;

    // A new retrieve shows the other program's rows, and the program's own write goes through.
    QCOMPARE(editor.retrieve(), kFirstRows);
    const QList<QVariantList> now = expectedRows(editor.definition(), {});
    QVERIFY(now.size() < views.editorRows.size());
    const QString diff = difference(rowsOf(editor), now);
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
    g::sqlca.execute("UPDATE xjzp SET an = 1 WHERE line = 1");
    QCOMPARE(g::sqlca.SQLCode, 0);
    g::sqlca.commit();
    QCOMPARE(g::sqlca.SQLCode, 0);
}

// --- The current row on a re-read, and find ---

void tst_dataview_lazy::currentRowOnReread_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("current");
    QTest::addColumn<bool>("sameRecord");
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("expected");
    QTest::newRow("small, same record") << kSmall << 5 << true << "" << 5;
    QTest::newRow("small, first row") << kSmall << 5 << false << "" << 1;
    QTest::newRow("small, record moved down") << kSmall << 5 << true << "row ahead" << 6;
    QTest::newRow("large, same record beyond the first rows") << kLarge << 2000 << true << "" << 2000;
    QTest::newRow("large, record moved down") << kLarge << 2000 << true << "row ahead" << 2001;
    QTest::newRow("large, record deleted") << kLarge << 2000 << true << "deleted" << 1;
    QTest::newRow("large, first row") << kLarge << 2000 << false << "" << 1;
    QTest::newRow("large, same record on the last row") << kLarge << kLarge << true << "" << kLarge;
}

void tst_dataview_lazy::currentRowOnReread()
{
    QFETCH(int, size);
    QFETCH(int, current);
    QFETCH(bool, sameRecord);
    QFETCH(QString, change);
    QFETCH(int, expected);
    Filled filled(size);
    dw::DataView view;
    QVERIFY(showRegister(view));
    view.retrieve();
    view.setCurrentRow(current);
    QCOMPARE(view.currentRow(), current);
    const QVariantList key = view.buffer().keyOf(current);
    QVERIFY(!key.first().isNull());

    if (change == "row ahead") // the earliest date: it comes right after the rows without one
        g::sqlca.execute("INSERT INTO xjzp (rq, an) VALUES ('2010-01-01', 1)");
    else if (change == "deleted")
        g::sqlca.execute("DELETE FROM xjzp WHERE line = ?", key);
    if (!change.isEmpty()) {
        QCOMPARE(g::sqlca.SQLCode, 0);
        g::sqlca.commit();
    }
    const int readBefore = view.buffer().fetchedCount();
    view.retrieve({}, sameRecord ? dw::DataView::Keep::SameRecord : dw::DataView::Keep::FirstRow);
    QCOMPARE(view.currentRow(), expected);
    if (change != "deleted" && sameRecord)
        QCOMPARE(view.buffer().keyOf(expected), key);
    // A re-read costs about what the rows read before did.
    QVERIFY2(view.buffer().fetchedCount() <= qMax(readBefore, current) + 2 * kFirstRows,
             qPrintable(QString::number(view.buffer().fetchedCount())));
    if (!sameRecord)
        QVERIFY2(view.buffer().fetchedCount() <= 2 * kFirstRows,
                 qPrintable(QString::number(view.buffer().fetchedCount())));
    QTableView *grid = view.grid();
    QCoreApplication::processEvents();
    QVERIFY(grid->viewport()->rect().contains(grid->visualRect(grid->model()->index(expected - 1, 1)).center()));
}

void tst_dataview_lazy::findRow_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("row"); // whose key is looked for; 0: a key no row has
    QTest::addColumn<int>("within");
    QTest::addColumn<int>("expected");
    QTest::newRow("small, last row") << kSmall << kSmall << 0 << kSmall;
    QTest::newRow("small, no such key") << kSmall << 0 << 0 << 0;
    QTest::newRow("large, among the first rows") << kLarge << 10 << 0 << 10;
    QTest::newRow("large, beyond the first rows") << kLarge << 1500 << 0 << 1500;
    QTest::newRow("large, last row") << kLarge << kLarge << 0 << kLarge;
    QTest::newRow("large, no such key") << kLarge << 0 << 0 << 0;
    QTest::newRow("large, not within") << kLarge << 1500 << 1000 << 0;
    QTest::newRow("large, just within") << kLarge << 1500 << 1500 << 1500;
    QTest::newRow("large, within the first rows") << kLarge << 1500 << 20 << 0;
}

void tst_dataview_lazy::findRow()
{
    QFETCH(int, size);
    QFETCH(int, row);
    QFETCH(int, within);
    QFETCH(int, expected);
    Filled filled(size);
    dw::Buffer b(brevik::views::gobank());
    QCOMPARE(b.retrieve(g::sqlca, {}), qMin(size, kFirstRows));
    const QList<qint64> lines = keys(expectedRows(b.definition(), {}));
    const QVariantList key = {row ? lines.at(row - 1) : qint64(999999)};
    QCOMPARE(b.findRow(key, within), expected);
    QCOMPARE(b.findRow({}, within), 0);
    // The search reads no further than it has to.
    const int needed = expected ? expected : (within ? within : size);
    QVERIFY2(b.fetchedCount() >= qMin(needed, size) && b.fetchedCount() <= qMax(needed, kFirstRows) + kFirstRows,
             qPrintable(QString::number(b.fetchedCount())));
    QCOMPARE(b.complete(), needed >= size || size < kFirstRows);
}

// --- The grid ---

void tst_dataview_lazy::ctrlEndReachesTheLastRow_data()
{
    QTest::addColumn<int>("size");
    QTest::newRow("small") << kSmall;
    QTest::newRow("large") << kLarge;
}

void tst_dataview_lazy::askingForValuesReadsNothing()
{
    Filled filled(kLarge);
    const dw::Definition def = brevik::views::gobank();
    const QList<QVariantList> expected = expectedRows(def, {});
    const int payee = dw::Buffer(def).columnIndex("xkr");

    // The buffer: what is const answers from the rows read, as a model's data() does; reading is asked for.
    dw::Buffer b(def);
    QCOMPARE(b.retrieve(g::sqlca, {}), kFirstRows);
    const dw::Buffer &rows = b;
    const int beyond = kFirstRows + 10;
    const QVariantList key{expected.at(beyond - 1).at(0)};
    QVERIFY(!rows.hasRow(beyond));
    QVERIFY(rows.item(beyond, payee).isNull());
    QVERIFY(rows.item(beyond, QStringLiteral("xkr")).isNull());
    QVERIFY(rows.cellText(beyond, 0).isEmpty());
    QVERIFY(rows.shownText(beyond, 0).isEmpty());
    QVERIFY(rows.keyOf(beyond).isEmpty());
    QCOMPARE(rows.findHeld(key), 0);
    QCOMPARE(rows.rowStatus(beyond), dw::RowStatus::NotModified);
    QCOMPARE(b.fetchedCount(), kFirstRows);
    QVERIFY(b.readTo(beyond));
    QCOMPARE(rows.item(beyond, payee), expected.at(beyond - 1).at(payee - 1));
    QCOMPARE(rows.findHeld(key), beyond);

    // The grid after Ctrl+End: the rows between the first and the last are known by number only. The model
    // gives nothing for them and reads nothing; scrolled into sight, they are read before they are painted.
    dw::DataView view;
    QVERIFY(showRegister(view));
    QCOMPARE(view.retrieve(), kFirstRows);
    view.grid()->setFocus();
    QTest::keyClick(view.grid(), Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(view.currentRow(), kLarge);
    const int read = view.buffer().fetchedCount();
    QVERIFY2(read < kLarge / 2, qPrintable(QString::number(read)));
    int cell = 0;
    while (def.cells.at(cell).name != QStringLiteral("xkr"))
        ++cell;
    QAbstractItemModel *model = view.grid()->model();
    const QModelIndex middle = model->index(kLarge / 2 - 1, cell);
    QCOMPARE(model->data(middle, Qt::DisplayRole).toString(), QString());
    QCOMPARE(view.buffer().fetchedCount(), read);
    view.grid()->scrollTo(middle, QAbstractItemView::PositionAtCenter);
    view.grid()->viewport()->repaint();
    QVERIFY(view.buffer().hasRow(kLarge / 2));
    QCOMPARE(model->data(middle, Qt::DisplayRole), expected.at(kLarge / 2 - 1).at(payee - 1));
}

void tst_dataview_lazy::rowsBetweenComeInWhenMovedTo()
{
    // After Ctrl+End, Page Up moves the current cell into the rows known by number only: its editor opens on the
    // row's own text, and moving on changes nothing.
    Filled filled(kLarge);
    dw::DataView view;
    QVERIFY(showRegister(view));
    QCOMPARE(view.retrieve(), kFirstRows);
    QTableView *grid = view.grid();
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(view.currentRow(), kLarge);
    const int read = view.buffer().fetchedCount();
    for (int i = 0; i < 100 && view.currentRow() > kLarge - kFirstRows - 20; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp);
    const int row = view.currentRow();
    QVERIFY2(row <= kLarge - kFirstRows - 20 && row > read, qPrintable(QString::number(row)));
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(editor);
    const QString text = grid->model()->data(grid->currentIndex(), Qt::EditRole).toString();
    QVERIFY(!text.isEmpty());
    QCOMPARE(editor->text(), text);
    QTest::keyClick(editor, Qt::Key_Up);
    QCOMPARE(view.currentRow(), row - 1);
    QCOMPARE(view.buffer().modifiedCount(), 0);
}

void tst_dataview_lazy::totalsWithEditsCountTheRowsBetween()
{
    // With a row added after the last (the last rows read from the end) the database no longer adds up; the
    // rows between come in for the total and the groups.
    Filled filled(kLarge);
    dw::Buffer b(brevik::views::gobank());
    QCOMPARE(b.retrieve(g::sqlca, {}), kFirstRows);
    const int an = b.columnIndex("an"), bank = b.columnIndex("fkhm");
    const QList<QVariantList> rows = expectedRows(b.definition(), {});
    qint64 sum = 0;
    int runs = 0;
    for (int r = 0; r < rows.size(); ++r) {
        sum += cents(rows.at(r).at(an - 1));
        runs += r == 0 || rows.at(r).at(bank - 1) != rows.at(r - 1).at(bank - 1);
    }
    const int added = b.insertRow(0);
    QCOMPARE(added, kLarge + 1);
    QCOMPARE(b.fetchedCount(), kFirstRows);
    QCOMPARE(b.setItem(added, an, 10.5), 1);
    QCOMPARE(b.setItem(added, bank, QStringLiteral("新开户行")), 1);
    QCOMPARE(cents(b.total(dw::Aggregate::Sum, an)), sum + 1050);
    const QList<dw::Buffer::Run> groups = b.runs(bank);
    QCOMPARE(groups.size(), runs + 1);
    QCOMPARE(groups.last().first, added);
    QCOMPARE(groups.last().last, added);
}

void tst_dataview_lazy::ctrlEndReachesTheLastRow()
{
    QFETCH(int, size);
    Filled filled(size);
    dw::DataView view;
    QVERIFY(showRegister(view));
    view.retrieve();
    const QList<qint64> lines = keys(expectedRows(view.definition(), {}));
    QTableView *grid = view.grid();
    const QAbstractItemModel *model = grid->model();
    QCOMPARE(model->rowCount(), qMin(size, kFirstRows));

    // Scrolling to the end of the rows read brings in more; the model grows with them.
    grid->scrollToBottom();
    QCoreApplication::processEvents();
    if (size == kLarge) {
        QVERIFY2(model->rowCount() > kFirstRows && model->rowCount() < size,
                 qPrintable(QString::number(model->rowCount())));
        QCOMPARE(model->rowCount(), view.buffer().fetchedCount());
    } else {
        QCOMPARE(model->rowCount(), size);
    }

    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
    QCoreApplication::processEvents();
    QCOMPARE(view.currentRow(), size);
    QCOMPARE(model->rowCount(), size);
    QCOMPARE(view.item(size, "line").toLongLong(), lines.last());
    QCOMPARE(view.rowCount(), size);
    // The grid shows the last row's current cell (Ctrl+End goes to the last column too).
    QCOMPARE(grid->currentIndex().row(), size - 1);
    QVERIFY(grid->viewport()->rect().contains(grid->visualRect(grid->currentIndex()).center()));

    QTest::keyClick(grid, Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(view.currentRow(), 1);
    QCOMPARE(view.item(1, "line").toLongLong(), lines.first());
}

// --- Jumps into the rows between ---

void tst_dataview_lazy::jumpReadsTheRowsWhereTheyAre_data()
{
    QTest::addColumn<QString>("view");
    QTest::addColumn<QString>("place");
    // The register's order finds rows by its values; the list's and the book's by their place in the order.
    for (const char *view : {"payment register", "payment list", "payee book"})
        for (const char *place : {"just after the first rows", "a few screens past the first rows", "middle",
                                  "well before the last rows", "just before the last rows", "first of the last rows",
                                  "last"})
            QTest::newRow(QString("%1, %2").arg(view, place).toUtf8()) << QString(view) << QString(place);
}

void tst_dataview_lazy::jumpReadsTheRowsWhereTheyAre()
{
    QFETCH(QString, view);
    QFETCH(QString, place);
    Filled filled(kLarge);
    const ViewCase v = viewCase(view);
    dw::Buffer b;
    const QList<QVariantList> expected = retrieved(v, b);
    const int n = int(expected.size());
    QVERIFY(n > 6 * kFirstRows);
    b.readEnd();
    QVERIFY(b.endKnown());
    QCOMPARE(b.knownCount(), n);
    QCOMPARE(b.fetchedCount(), kFirstRows);
    const QHash<QString, int> places = {{"just after the first rows", kFirstRows + 1},
                                        {"a few screens past the first rows", 4 * kFirstRows},
                                        {"middle", n / 2},
                                        {"well before the last rows", n - 4 * kFirstRows},
                                        {"just before the last rows", n - kFirstRows},
                                        {"first of the last rows", n - kFirstRows + 1},
                                        {"last", n}};
    const int row = places.value(place);

    // The row and a screenful around it come in, and no row between the first rows and two screenfuls
    // before it: nothing is read from the first row up to it.
    QVERIFY(b.readTo(row));
    QCOMPARE(rowOf(b, row), expected.at(row - 1));
    auto heldApart = [&] {
        QList<int> apart;
        for (int r = kFirstRows + 1; r <= n - kFirstRows; ++r)
            if (b.hasRow(r) && (r < row - 2 * kFirstRows || r > row + 2 * kFirstRows))
                apart << r;
        return apart;
    };
    QCOMPARE(heldApart(), QList<int>());
    // Every row held is the row of a full read at its place.
    for (int r = 1; r <= n; ++r)
        if (b.hasRow(r) && rowOf(b, r) != expected.at(r - 1))
            QFAIL(qPrintable(QStringLiteral("row %1: %2, expected %3")
                                 .arg(r)
                                 .arg(rowText(rowOf(b, r)), rowText(expected.at(r - 1)))));
    // The rows next to it, on either side, come from there too.
    for (const int r : {row - 1, row + 1, row - kFirstRows, row + kFirstRows})
        if (r >= 1 && r <= n) {
            QVERIFY(b.readTo(r));
            QCOMPARE(rowOf(b, r), expected.at(r - 1));
        }

    // Another place and back keep what was read exact; reading every row afterwards still gives the order.
    QVERIFY(b.readTo(n / 3));
    QCOMPARE(rowOf(b, n / 3), expected.at(n / 3 - 1));
    QVERIFY(b.readTo(row));
    QCOMPARE(rowOf(b, row), expected.at(row - 1));
    const QList<QVariantList> rows = rowsOf(b);
    QVERIFY2(rows == expected, qPrintable(difference(rows, expected)));
    QVERIFY(b.complete());
}

// The payment register read from the first and from the end; the rows of a full read.
QList<QVariantList> registerAtBothEnds(dw::Buffer &b)
{
    b.setDefinition(brevik::views::gobank());
    b.retrieve(g::sqlca, {});
    b.readEnd();
    return expectedRows(b.definition(), {});
}

void tst_dataview_lazy::editsBetweenPlacesKeepTheirRows()
{
    // Rows edited, added and deleted around a place in the middle keep their numbers and values while other
    // places are read and dropped; the update writes them all, and every row then reads as the database has it.
    Filled filled(kLarge);
    dw::Buffer b;
    const QList<QVariantList> expected = registerAtBothEnds(b);
    QCOMPARE(b.fetchedCount(), kFirstRows);
    const int n = int(expected.size());
    const int middle = n / 2;
    QVERIFY(b.readTo(middle));
    QCOMPARE(b.setItem(middle, "kpr", QStringLiteral("中间")), 1);
    QCOMPARE(b.deleteRow(middle + 1), 1);
    QCOMPARE(b.insertRow(middle), middle);
    QCOMPARE(b.setItem(middle, "kpr", QStringLiteral("新的")), 1);
    // Many places far from it come and go.
    for (int i = 1; i <= 12; ++i) {
        const int r = i % 2 ? middle / 2 + i * 40 : middle + (n - middle) / 2 + i * 40;
        QVERIFY(b.readTo(r));
        QCOMPARE(rowOf(b, r), expected.at(r - 1));
    }
    QVERIFY(b.fetchedCount() < middle / 2);
    QCOMPARE(b.itemString(middle, "kpr"), QStringLiteral("新的"));
    QCOMPARE(b.itemString(middle + 1, "kpr"), QStringLiteral("中间"));
    QCOMPARE(b.item(middle + 2, "line"), expected.at(middle + 1).at(0));
    QCOMPARE(b.knownCount(), n);

    Writer writer;
    QCOMPARE(b.update(writer.transaction), 1);
    auto value = [&writer](const QString &sql, const QVariantList &args = {}) { return writer.value(sql, args); };
    QCOMPARE(value("SELECT kpr FROM xjzp WHERE line = ?", {expected.at(middle - 1).at(0)}).toString(),
             QStringLiteral("中间"));
    QCOMPARE(value("SELECT count(*) FROM xjzp WHERE line = ?", {expected.at(middle).at(0)}).toInt(), 0);
    QCOMPARE(value("SELECT count(*) FROM xjzp WHERE kpr = '新的'").toInt(), 1);
    // Every row in order: the new one before the edited one, the deleted one gone.
    QVariantList lines;
    for (const QVariantList &row : expected)
        lines << row.at(0);
    lines.removeAt(middle);
    lines.insert(middle - 1, QVariant());
    QVariantList held;
    for (const QVariantList &row : rowsOf(b))
        held << row.at(0);
    QCOMPARE(held, lines);
    QCOMPARE(b.itemString(middle + 1, "kpr"), QStringLiteral("中间"));
}

void tst_dataview_lazy::rowsAfterADeletedLastRowOfAPlace_data()
{
    QTest::addColumn<bool>("written"); // the delete written by an update before reading on
    QTest::newRow("waiting") << false;
    QTest::newRow("written") << true;
}

void tst_dataview_lazy::rowsAfterADeletedLastRowOfAPlace()
{
    // The last row of a place read in the middle deleted (and one added there): the rows read on after the
    // place do not bring the deleted row back.
    Filled filled(kLarge);
    dw::Buffer b;
    const QList<QVariantList> expected = registerAtBothEnds(b);
    QCOMPARE(b.fetchedCount(), kFirstRows);
    const int n = int(expected.size());
    // Nearer the end than the first row: read from the end, so the rows after it are read by their order's
    // values.
    const int middle = 2 * n / 3;
    QVERIFY(b.readTo(middle));
    int last = middle;
    while (b.hasRow(last + 1))
        ++last;
    QVERIFY(last < n - kFirstRows);
    QCOMPARE(b.deleteRow(last), 1);
    QCOMPARE(b.insertRow(middle), middle);
    QFETCH(bool, written);
    Writer writer;
    if (written)
        QCOMPARE(b.update(writer.transaction), 1);
    QVERIFY(b.readTo(last + 1));
    for (int r = last + 1; r <= last + 3; ++r)
        QCOMPARE(b.item(r, "line"), expected.at(r - 1).at(0));
}

void tst_dataview_lazy::gridJumpsReadOnlyWhereTheyLand()
{
    Filled filled(kLarge);
    dw::DataView view;
    QVERIFY(showRegister(view));
    view.retrieve();
    const QList<QVariantList> expected = expectedRows(view.definition(), {});
    const int n = int(expected.size());
    QTableView *grid = view.grid();
    grid->setFocus();
    // Ctrl+End, then Page Up well past the rows read from the end.
    QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
    QCoreApplication::processEvents();
    QCOMPARE(view.currentRow(), n);
    const int perPage = qMax(1, grid->viewport()->height() / grid->verticalHeader()->defaultSectionSize());
    const int presses = 2 * kFirstRows / perPage + 3;
    for (int i = 0; i < presses; ++i)
        QTest::keyClick(grid, Qt::Key_PageUp);
    QCoreApplication::processEvents();
    QVERIFY(view.currentRow() < n - kFirstRows);
    QCOMPARE(view.buffer().fetchedCount(), kFirstRows);
    QCOMPARE(view.item(view.currentRow(), "line"), expected.at(view.currentRow() - 1).at(0));

    // The scroll bar dragged to the middle: the rows in sight are painted from their place.
    QScrollBar *bar = grid->verticalScrollBar();
    bar->setValue(bar->maximum() / 2);
    grid->viewport()->repaint();
    const int top = grid->rowAt(0) + 1, bottom = grid->rowAt(grid->viewport()->height() - 1) + 1;
    QVERIFY(top > n / 3 && bottom < 2 * n / 3);
    for (int r = top; r <= bottom; ++r) {
        QVERIFY(view.buffer().hasRow(r));
        QCOMPARE(view.item(r, "line"), expected.at(r - 1).at(0));
    }
    QCOMPARE(view.buffer().fetchedCount(), kFirstRows);
}

// --- The report view ---

void tst_dataview_lazy::reportShowsDatabaseTotalsWithoutReadingEveryRow_data()
{
    viewsBySize({"payment list", "payment list, one year", "receipt list"});
}

void tst_dataview_lazy::reportShowsDatabaseTotalsWithoutReadingEveryRow()
{
    QFETCH(QString, view);
    QFETCH(int, size);
    Filled filled(size);
    const ViewCase v = viewCase(view);
    const dw::ReportDefinition &def = v.report;
    dw::ReportView report;
    report.setDefinition(def);
    report.setTransaction(g::sqlca);
    report.resize(1000, 700);
    report.show();
    QVERIFY(QTest::qWaitForWindowExposed(&report));
    QVERIFY(report.retrieve(v.arguments) > 0);
    report.viewport()->repaint();

    QSqlQuery q = run("SELECT " + aggregateList() + " FROM " + v.from, v.arguments);
    QVERIFY(q.next());
    const Aggregates db = aggregatesOf(q, 0);
    if (db.count > 2 * kFirstRows) { // the heading and the groups in sight came without reading every row
        QVERIFY(!report.buffer().complete());
        QCOMPARE(report.buffer().fetchedCount(), kFirstRows);
    }

    // The groups in their order, with the database's own sums.
    QList<QPair<QString, QString>> groups;
    {
        QHash<QString, qint64> sums;
        QSqlQuery g = run(QStringLiteral("SELECT %1, total(an) FROM %2 GROUP BY %1").arg(v.group, v.from), v.arguments);
        while (g.next())
            sums.insert(groupKey(g.value(0)), cents(g.value(1)));
        const QList<QVariantList> rows = expectedRows(v.definition, v.arguments);
        const int column = report.buffer().columnIndex(v.group) - 1;
        for (qsizetype r = 0; r < rows.size(); ++r)
            if (r == 0 || rows.at(r).at(column) != rows.at(r - 1).at(column))
                groups.append({rows.at(r).at(column).toString(),
                               dw::formatValue(sums.value(groupKey(rows.at(r).at(column))) / 100.0, "#,##0.00")});
    }

    // What the screen shows of one text of a band, by where it is in the report, top to bottom.
    QScrollBar *bar = report.verticalScrollBar();
    auto shown = [&](const dw::ReportText &of) {
        QMap<int, QString> found;
        for (const dw::PrintedText &t : report.visibleContent().texts)
            if (t.rect.x() == of.x && t.rect.width() == of.width)
                found.insert(t.rect.y() + bar->value(), t.text);
        return found;
    };
    const QString dateFormat = "yyyy.MM.dd";
    QCOMPARE(shown(def.header.texts.at(1)).values(), QStringList{db.least.toDate().toString(dateFormat)});
    QCOMPARE(shown(def.header.texts.at(3)).values(), QStringList{db.greatest.toDate().toString(dateFormat)});
    QVERIFY(!shown(def.groupHeader.texts.at(0)).isEmpty());

    // Page by page to the end: every group with the database's sum, in the order of the rows.
    QMap<int, QString> names, sums;
    for (int at = 0;; at += bar->pageStep()) {
        bar->setValue(at);
        names.insert(shown(def.groupHeader.texts.at(0)));
        sums.insert(shown(def.groupHeader.texts.at(1)));
        if (at >= bar->maximum())
            break;
    }
    QCOMPARE(names.keys(), sums.keys());
    QList<QPair<QString, QString>> shownGroups;
    for (const int y : names.keys())
        shownGroups.append({names.value(y), sums.value(y)});
    QCOMPARE(shownGroups, groups);

    // At the end: the last row and the total of every row.
    const QStringList numbers = shown(def.detail.texts.at(0)).values();
    QVERIFY(!numbers.isEmpty());
    QCOMPARE(numbers.last(), QString::number(db.count));
    QCOMPARE(shown(def.summary.texts.last()).values(), QStringList{dw::formatValue(db.sum / 100.0, "#,##0.00")});
}

void tst_dataview_lazy::reportDraggedToItsEndReadsNoRowsBetween()
{
    Filled filled(kLarge);
    const ViewCase v = viewCase("payment list");
    dw::ReportView report;
    report.setDefinition(v.report);
    report.setTransaction(g::sqlca);
    report.resize(1000, 700);
    report.show();
    QVERIFY(QTest::qWaitForWindowExposed(&report));
    QVERIFY(report.retrieve(v.arguments) > 0);
    const int n = countOf(v);
    QScrollBar *bar = report.verticalScrollBar();
    bar->setValue(bar->maximum());
    QStringList numbers;
    for (const dw::PrintedText &t : report.visibleContent().texts)
        if (t.rect.x() == v.report.detail.texts.at(0).x && t.rect.width() == v.report.detail.texts.at(0).width)
            numbers << t.text;
    QVERIFY(!numbers.isEmpty());
    QCOMPARE(numbers.last(), QString::number(n));
    // The last rows came from the end, none from the first rows up to them.
    QCOMPARE(report.buffer().fetchedCount(), kFirstRows);
}

// --- Printing ---

void tst_dataview_lazy::printReadsEveryRowAsThePagesGo_data() { viewsBySize({"payment register", "payment list"}); }

// A print goes through every row, however few were read, and leaves the rows held as they were.
void tst_dataview_lazy::printReadsEveryRowAsThePagesGo()
{
    QFETCH(QString, view);
    QFETCH(int, size);
    Filled filled(size);
    const ViewCase v = viewCase(view);
    QStringList expected;
    const int payee = dw::Buffer(v.definition).columnIndex("xkr") - 1;
    for (const QVariantList &row : expectedRows(v.definition, v.arguments))
        expected << row.at(payee).toString();
    const int n = int(expected.size());
    QVERIFY(n > (size == kLarge ? 2 * kFirstRows : 0));

    PrintedPages printed;
    const dw::Buffer *buffer = nullptr;
    int where = 0; // the left edge of the payee's texts on the page
    dw::DataView grid;
    dw::ReportView report;
    if (v.report.data.name.isEmpty()) {
        grid.setDefinition(v.definition);
        grid.setTransaction(g::sqlca);
        QVERIFY(grid.retrieve(v.arguments) > 0);
        QCOMPARE(grid.print(), 1);
        buffer = &grid.buffer();
        where = -1; // under the payee's heading
    } else {
        report.setDefinition(v.report);
        report.setTransaction(g::sqlca);
        QVERIFY(report.retrieve(v.arguments) > 0);
        QCOMPARE(report.print(), 1);
        buffer = &report.buffer();
        for (const dw::ReportText &t : v.report.detail.texts)
            if (t.value && t.width == 5556)
                where = t.x;
    }
    QStringList payees;
    QCOMPARE(printed.documents.size(), 1);
    for (const dw::PrintedPage &page : printed.documents.first().pages) {
        int left = where, right = where;
        for (const dw::PrintedText &t : page.texts)
            if (where < 0 && t.fixed && t.text == "收款人全称")
                left = t.rect.left(), right = t.rect.right();
        for (const dw::PrintedText &t : page.texts)
            if (t.rect.x() >= left && t.rect.x() <= right && t.rect.y() > 0 && !t.fixed)
                payees << t.text;
    }
    QCOMPARE(payees.size(), n);
    QCOMPARE(payees, expected);
    QCOMPARE(buffer->fetchedCount(), qMin(n, kFirstRows));
}

void tst_dataview_lazy::walkAroundWithEdits_data()
{
    QTest::addColumn<QString>("view");
    QTest::addColumn<int>("seed");
    for (const char *view : {"payment register", "receipt register", "payment list", "receipt list", "payee book",
                             "payee picker", "payer picker", "payers without an order", "remarks", "letter"})
        for (const int seed : {1, 2, 3})
            QTest::addRow("%s, %d", view, seed) << QString::fromUtf8(view) << seed;
}

void tst_dataview_lazy::walkAroundWithEdits()
{
    // Places far apart, near the last rows and about the middle, in a fixed random order, with rows changed,
    // deleted and added there and an update half-way: every row held is the row of a full read at its place
    // (with the edits), and so are the totals, the groups, a print pass and every row read at the end.
    QFETCH(QString, view);
    QFETCH(int, seed);
    Filled filled(kLarge);
    const ViewCase v = viewCase(view);
    dw::Buffer b;
    QList<QVariantList> model = retrieved(v, b);
    const dw::Definition &d = v.definition;
    int textColumn = 0;
    for (int c = 0; c < d.columns.size() && !textColumn; ++c)
        if (d.columns.at(c).type == dw::Type::Text && !d.columns.at(c).key)
            textColumn = c + 1;
    QRandomGenerator random(seed);
    auto check = [&](const char *what, int step) {
        for (int r = 1; r <= int(model.size()); ++r)
            if (b.hasRow(r) && rowOf(b, r) != model.at(r - 1))
                return QStringLiteral("%1 step %2 row %3: %4, expected %5")
                    .arg(what)
                    .arg(step)
                    .arg(r)
                    .arg(rowText(rowOf(b, r)), rowText(model.at(r - 1)));
        return QString();
    };
    if (seed == 2)
        b.readEnd(); // Ctrl+End first; the others reach the end by a place near it
    for (int step = 0; step < 120; ++step) {
        const int n = int(model.size());
        const int kind = random.bounded(10);
        int row = 0;
        if (kind < 4)
            row = 1 + random.bounded(n);
        else if (kind < 6)
            row = n - random.bounded(3 * kFirstRows);
        else
            row = qBound(1, step ? n / 2 + random.bounded(-700, 700) : 1, n);
        row = qBound(1, row, n);
        QVERIFY2(b.readTo(row), qPrintable(QString::number(row)));
        QString diff = check("read", step);
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
        if (step == 60) {
            // Written elsewhere: the view reads on in its own moment of the database.
            Writer writer;
            b.update(writer.transaction);
        }
        if (!b.endKnown() || seed == 3 || step % 3)
            continue; // the third walk stays as retrieved, for the print pass
        const int edit = random.bounded(3);
        if (edit == 0 && textColumn) {
            const QString text = QStringLiteral("改%1").arg(step);
            QCOMPARE(b.setItem(row, textColumn, text), 1);
            model[row - 1][textColumn - 1] = text;
        } else if (edit == 1) {
            QCOMPARE(b.deleteRow(row), 1);
            model.removeAt(row - 1);
        } else {
            QCOMPARE(b.insertRow(row), row);
            QVariantList empty;
            for (int c = 0; c < d.columns.size(); ++c)
                empty << QVariant();
            model.insert(row - 1, empty);
        }
        diff = check("edit", step);
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
    }
    QVERIFY2(b.memoryUsed() < 4 * 1024 * 1024, qPrintable(QString::number(b.memoryUsed())));
    if (seed == 3) {
        // A record found where it stands, among the places read.
        for (const int r : {int(model.size()) / 3, int(model.size()) - 300, 2 * int(model.size()) / 3}) {
            QVariantList key;
            for (int c = 0; c < d.columns.size(); ++c)
                if (d.columns.at(c).key)
                    key << model.at(r - 1).at(c);
            if (!key.isEmpty())
                QCOMPARE(b.locateRow(key), r);
        }
        dw::Buffer::Pass pass(b);
        for (int r = 1; r <= int(model.size()); ++r) {
            QVERIFY(b.readTo(r));
            QVERIFY2(rowOf(b, r) == model.at(r - 1),
                     qPrintable(QString("pass row %1: %2, expected %3")
                                    .arg(r)
                                    .arg(rowText(rowOf(b, r)), rowText(model.at(r - 1)))));
        }
        QVERIFY(!b.readTo(int(model.size()) + 1));
    }
    if (const int an = b.columnIndex("an")) {
        qint64 sum = 0;
        for (const QVariantList &row : std::as_const(model))
            sum += cents(row.at(an - 1));
        QCOMPARE(cents(b.total(dw::Aggregate::Sum, an)), sum);
    }
    if (!v.group.isEmpty()) {
        const int group = b.columnIndex(v.group);
        int count = 0;
        for (int r = 0; r < model.size(); ++r)
            count += r == 0 || model.at(r).at(group - 1) != model.at(r - 1).at(group - 1);
        QCOMPARE(int(b.runs(group).size()), count);
    }
    const QList<QVariantList> rows = rowsOf(b);
    QVERIFY2(rows == model, qPrintable(difference(rows, model)));
}

void tst_dataview_lazy::manyJumpsKeepMemoryBounded()
{
    // A register many screens long, jumped about among more places than are kept, each too far from the others
    // to join them: the rows of the places dropped go, so the memory held after ten rounds is that of one.
    Filled filled(30000);
    dw::Buffer b;
    const QList<QVariantList> expected = registerAtBothEnds(b);
    const int n = int(expected.size());
    const int apart = 3 * kFirstRows + kFirstRows / 2;
    const int places = (n - 2 * apart) / apart;
    qsizetype first = 0, later = 0;
    for (int round = 1; round <= 10; ++round) {
        for (int p = 1; p <= places; ++p) {
            const int row = apart + p * apart;
            QVERIFY(b.readTo(row));
            QCOMPARE(rowOf(b, row), expected.at(row - 1));
            qsizetype &peak = round == 1 ? first : later;
            peak = qMax(peak, b.memoryUsed());
        }
    }
    QVERIFY2(later < first * 3 / 2,
             qPrintable(QString("%1 bytes in the first round, %2 after").arg(first).arg(later)));
    QCOMPARE(b.fetchedCount(), kFirstRows);
}

void tst_dataview_lazy::totalsAfterADeleteWasWritten()
{
    // A row deleted in the middle and written by an update while rows remain unread: a print pass and the
    // total count the rows held, not those of the moment the rows were read in.
    Filled filled(kLarge);
    dw::Buffer b;
    const QList<QVariantList> expected = registerAtBothEnds(b);
    const int n = int(expected.size());
    const int an = b.columnIndex("an");
    QVERIFY(b.readTo(n / 2));
    qint64 sum = 0;
    for (const QVariantList &row : expected)
        sum += cents(row.at(an - 1));
    sum -= cents(expected.at(n / 2 - 1).at(an - 1));
    QCOMPARE(b.deleteRow(n / 2), 1);
    Writer writer;
    QCOMPARE(b.update(writer.transaction), 1);
    {
        dw::Buffer::Pass pass(b);
        for (const int r : {n / 4, n / 2 + 300})
            QVERIFY(b.readTo(r) && b.item(r, "line") == expected.at(r >= n / 2 ? r : r - 1).at(0));
    }
    QCOMPARE(cents(b.total(dw::Aggregate::Sum, an)), sum);
    QCOMPARE(b.locateRow({expected.at(n - 600).at(0)}), n - 600);
}

// --- Rows found by what they are ---

namespace {
// Every row of a view read from the first on, as one cursor gives them.
QList<QVariantList> readFromTheFirst(const ViewCase &v)
{
    dw::Buffer b(v.definition);
    b.retrieve(g::sqlca, v.arguments);
    b.fetchMore(-1);
    return rowsOf(b);
}

// Empty when every row the view holds is the row of the full read at its place, else the first that is not.
QString heldRowsDiffer(const dw::Buffer &b, const QList<QVariantList> &expected)
{
    for (int r = 1; r <= int(expected.size()); ++r)
        if (b.hasRow(r) && rowOf(b, r) != expected.at(r - 1))
            return QStringLiteral("row %1: %2, expected %3").arg(r).arg(rowText(rowOf(b, r)), rowText(expected.at(r - 1)));
    return {};
}
} // namespace

void tst_dataview_lazy::rowsFoundByWhatTheyAre_data()
{
    QTest::addColumn<QString>("view");
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("pages");
    // Payers typed in twice (every fifth repeats the one before, names missing among them); texts another
    // program wrote that are no UTF-8 (C3 41 ...) in a column the rows are ordered by, in 24,000 rows.
    QTest::newRow("payer book, payers entered twice") << "payer book" << "twins" << 14;
    QTest::newRow("payer picker, payers entered twice") << "payer picker" << "twins" << 14;
    QTest::newRow("payers by name last first, entered twice") << "payers, names last first" << "twins" << 14;
    QTest::newRow("payment register, payer banks not UTF-8") << "payment register" << "malformed" << 20;
    QTest::newRow("receipt register, receipt banks not UTF-8") << "receipt register" << "malformed" << 20;
    QTest::newRow("payment list, payer banks not UTF-8") << "payment list" << "malformed" << 20;
}

void tst_dataview_lazy::rowsFoundByWhatTheyAre()
{
    // Ctrl+End, pages up and jumps about show exactly the rows a read from the first row shows, whatever the
    // values of the rows at the edges of those held.
    QFETCH(QString, view);
    QFETCH(QString, change);
    QFETCH(int, pages);
    Filled filled(kLarge);
    if (change == "twins") {
        // Names missing from one payer in seven: a block of rows without a value, past the first rows.
        run("UPDATE fkrbook SET skrname = NULL WHERE code % 7 = 0");
        run("UPDATE fkrbook SET (bs, skrname, skrbank, skrcode) = (SELECT p.bs, p.skrname, p.skrbank, p.skrcode "
            "FROM fkrbook p WHERE p.code = fkrbook.code - 1) WHERE code % 5 = 0");
    } else {
        const QString payments = "rq, bz, zphm, xkr, shbank, shcode, et, an, fkhm, fkzh, kpr, fkrm";
        const QString receipts = "rq, bz, zphm, xkr, shbank, shcode, et, an, fkhm, fkzh, kpr";
        for (int i = 0; i < 3; ++i) {
            run(QString("INSERT INTO xjzp (%1) SELECT %1 FROM xjzp").arg(payments));
            run(QString("INSERT INTO jzd (%1) SELECT %1 FROM jzd").arg(receipts));
        }
        run("UPDATE xjzp SET fkhm = CAST(X'C341' AS TEXT) || (line % 4) WHERE line % 3 = 0");
        run("UPDATE jzd SET shbank = CAST(X'C341' AS TEXT) || (line % 4) WHERE line % 3 = 0");
    }
    const ViewCase v = viewCase(view);
    const QList<QVariantList> expected = readFromTheFirst(v);
    const int n = int(expected.size());
    QVERIFY(n > 8 * kFirstRows);

    // Through the grid as the operator moves in it; a list (a report's rows) through its buffer, as its
    // pages ask for rows.
    dw::DataView shown;
    dw::Buffer listed(v.definition);
    const bool grid = !v.definition.cells.isEmpty();
    const dw::Buffer &b = grid ? shown.buffer() : listed;
    int current = 0;
    auto moveTo = [&](int row) {
        if (grid) {
            shown.setCurrentRow(row);
            QCoreApplication::processEvents();
            current = shown.currentRow();
        } else {
            current = listed.readTo(row) ? row : 0;
        }
    };
    if (grid) {
        shown.setDefinition(v.definition);
        shown.setTransaction(g::sqlca);
        shown.resize(800, 600);
        shown.show();
        QVERIFY(QTest::qWaitForWindowExposed(&shown));
        QVERIFY(shown.retrieve(v.arguments) > 0);
        shown.grid()->setFocus();
        QTest::keyClick(shown.grid(), Qt::Key_End, Qt::ControlModifier);
        QCoreApplication::processEvents();
        current = shown.currentRow();
    } else {
        QVERIFY(listed.retrieve(g::sqlca, v.arguments) > 0);
        listed.readEnd();
        moveTo(n);
    }
    QCOMPARE(current, n);
    QCOMPARE(b.fetchedCount(), kFirstRows);
    for (int p = 1; p <= pages; ++p) {
        if (grid) {
            QTest::keyClick(shown.grid(), Qt::Key_PageUp);
            QCoreApplication::processEvents();
            current = shown.currentRow();
        } else {
            moveTo(current - 25);
        }
        const QString diff = heldRowsDiffer(b, expected);
        QVERIFY2(diff.isEmpty(), qPrintable(QString("page up %1, %2").arg(p).arg(diff)));
    }
    QVERIFY2(current < n - kFirstRows, qPrintable(QString::number(current)));
    QRandomGenerator random(24);
    for (int jump = 1; jump <= 14; ++jump) {
        // Two places near the first rows (among the payers without a name), then anywhere.
        const int row = jump <= 2 ? jump * 2 * kFirstRows : 1 + int(random.bounded(n));
        // The place, and on and back from it.
        for (const int r : {row, row - 300, row + 300}) {
            moveTo(qBound(1, r, n));
            QCOMPARE(current, qBound(1, r, n));
        }
        const QString diff = heldRowsDiffer(b, expected);
        QVERIFY2(diff.isEmpty(), qPrintable(QString("jump %1 to row %2, %3").arg(jump).arg(row).arg(diff)));
    }
}

void tst_dataview_lazy::placeCountsARowDeletedAmongTheLastRows()
{
    // A row deleted among the rows read from the end is still in the moment the rows are read in: a place
    // read from the end by its place counts it, and reading on from there by place meets the last rows.
    Filled filled(kLarge);
    dw::Buffer b;
    QList<QVariantList> expected = registerAtBothEnds(b);
    const int n = int(expected.size());
    QCOMPARE(b.deleteRow(n - 10), 1);
    expected.removeAt(n - 11);
    const int row = n - 4 * kFirstRows; // far from the last rows, nearer the end than the first
    QVERIFY(b.readTo(row));
    for (int r = row; r < n; ++r)
        QVERIFY(b.readTo(r));
    QCOMPARE(b.knownCount(), n - 1);
    const QString diff = heldRowsDiffer(b, expected);
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
}

void tst_dataview_lazy::farJumpsKeepAnEditOrADelete_data()
{
    QTest::addColumn<bool>("deleted");
    QTest::newRow("an edit") << false;
    QTest::newRow("a delete") << true;
}

void tst_dataview_lazy::farJumpsKeepAnEditOrADelete()
{
    // A row edited or deleted in the middle, then jumps to more places than are kept, far apart (the places
    // dropped, the packed rows made again): the edit stays on its row, the row deleted stays away, and the
    // update writes either.
    QFETCH(bool, deleted);
    Filled filled(30000);
    dw::Buffer b;
    QList<QVariantList> expected = registerAtBothEnds(b);
    const int n = int(expected.size());
    const int middle = n / 2 + 100;
    QVERIFY(b.readTo(middle));
    const QVariant line = b.item(middle, "line");
    if (deleted) {
        QCOMPARE(b.deleteRow(middle), 1);
        expected.removeAt(middle - 1);
    } else {
        QCOMPARE(b.setItem(middle, "kpr", QStringLiteral("李")), 1);
        expected[middle - 1][b.columnIndex("kpr") - 1] = QStringLiteral("李");
    }
    const int apart = 3 * kFirstRows + kFirstRows / 2;
    int jumps = 0;
    for (int round = 1; round <= 2; ++round)
        for (int row = 2 * apart; row < n - 2 * apart; row += apart)
            if (qAbs(row - middle) > 2 * apart) {
                QVERIFY(b.readTo(row));
                ++jumps;
            }
    QVERIFY(jumps > 40);
    QCOMPARE(b.knownCount(), deleted ? n - 1 : n);
    QVERIFY(b.readTo(middle));
    QString diff = heldRowsDiffer(b, expected);
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
    QCOMPARE(b.rowStatus(middle), deleted ? dw::RowStatus::NotModified : dw::RowStatus::DataModified);
    QCOMPARE(b.deletedCount(), deleted ? 1 : 0);

    Writer writer;
    QCOMPARE(b.update(writer.transaction), 1);
    const QVariant kpr = writer.value("SELECT kpr FROM xjzp WHERE line = ?", {line});
    QCOMPARE(kpr, deleted ? QVariant() : QVariant(QStringLiteral("李")));
}

void tst_dataview_lazy::ordersWrittenInOtherFormsReadRight_data()
{
    // The payment register's statement with its order written otherwise, and the same order as plain terms.
    QTest::addColumn<QString>("bank"); // the bank's result column as the select list writes it
    QTest::addColumn<QString>("order");
    QTest::addColumn<QString>("plain");
    QTest::newRow("a column by its number") << "fkhm" << " ORDER BY 2 DESC" << " ORDER BY rq DESC, line";
    QTest::newRow("comments inside") << "fkhm" << " /* by day */ ORDER BY rq -- the day\n, fkhm"
                                     << " ORDER BY rq, fkhm, line";
    QTest::newRow("a comment at the end") << "fkhm" << " ORDER BY rq DESC, fkhm -- newest first"
                                          << " ORDER BY rq DESC, fkhm, line";
    QTest::newRow("names in brackets") << "fkhm" << " ORDER BY [rq] DESC, [fkhm]" << " ORDER BY rq DESC, fkhm, line";
    QTest::newRow("names in backticks") << "fkhm" << " ORDER BY `fkhm`, `rq` DESC" << " ORDER BY fkhm, rq DESC, line";
    // A result column's own name, which no statement of the table knows.
    QTest::newRow("a result name in brackets") << "fkhm AS [付款行, 名]" << " ORDER BY [付款行, 名] DESC, rq"
                                                << " ORDER BY fkhm DESC, rq, line";
    QTest::newRow("a result name in backticks") << "fkhm AS `付款行 名`" << " ORDER BY `付款行 名`, rq DESC"
                                                 << " ORDER BY fkhm, rq DESC, line";
}

void tst_dataview_lazy::ordersWrittenInOtherFormsReadRight()
{
    // An order the view cannot compare as written is read by place; none is misread.
    QFETCH(QString, bank);
    QFETCH(QString, order);
    QFETCH(QString, plain);
    Filled filled(kLarge);
    dw::Definition d = brevik::views::gobank();
    const QString base = d.sql.section(" ORDER BY ", 0, 0);
    d.sql = QString(base).replace(", fkhm,", ", " + bank + ",") + order;
    const QList<QVariantList> expected = plainRows(d, base + plain);
    dw::Buffer b;
    b.setDefinition(d);
    const int n = int(expected.size());
    walkPlaces(b, {}, expected, {n / 2, n - 600, kFirstRows + 600});
}

void tst_dataview_lazy::readingAroundPlacesWhereTheOrderIsHard_data()
{
    QTest::addColumn<QString>("view");
    QTest::addColumn<QString>("plain"); // the view's order as a plain statement
    QTest::addColumn<bool>("namesMissing"); // in two of three rows
    QTest::newRow("names last first") << "payers, names last first"
                                      << "SELECT code, bs, skrname, skrbank, skrcode, prov, city, xian FROM fkrbook "
                                         "ORDER BY skrname COLLATE gbk DESC, skrbank, code"
                                      << false;
    QTest::newRow("names last first, most missing") << "payers, names last first"
                                                    << "SELECT code, bs, skrname, skrbank, skrcode, prov, city, xian "
                                                       "FROM fkrbook ORDER BY skrname COLLATE gbk DESC, skrbank, code"
                                                    << true;
    QTest::newRow("names, most missing") << "payee book"
                                         << "SELECT code, skrname, skrbank, skrcode, prov, city, xian, bs FROM skrbook "
                                            "ORDER BY skrname COLLATE gbk, code"
                                         << true;
}

void tst_dataview_lazy::readingAroundPlacesWhereTheOrderIsHard()
{
    // Places amid the rows whose first term has no value, where those rows end, and amid those with one; the
    // rows read back and on from each come from the held row by its identity.
    QFETCH(QString, view);
    QFETCH(QString, plain);
    QFETCH(bool, namesMissing);
    Filled filled(kLarge);
    if (namesMissing) {
        filled.fixture.exec("UPDATE skrbook SET skrname = NULL WHERE code % 3 <> 0");
        filled.fixture.exec("UPDATE fkrbook SET skrname = NULL WHERE code % 3 <> 0");
    }
    const ViewCase v = viewCase(view);
    const QList<QVariantList> expected = plainRows(v.definition, plain);
    const int n = int(expected.size());
    dw::Buffer b;
    b.setDefinition(v.definition);
    const int name = b.columnIndex("skrname") - 1;
    int boundary = 1; // the last row of the first run of rows alike in having a name or not
    while (boundary < n && expected.at(boundary).at(name).isNull() == expected.at(0).at(name).isNull())
        ++boundary;
    QVERIFY(boundary < n);
    // Among the places: the jump's rows end with the run (a jump reads from half a screen before its row) and
    // begin after it.
    walkPlaces(b, v.arguments, expected,
               {n / 3, boundary - 200, boundary - kFirstRows / 2 + 1, boundary, boundary + kFirstRows / 2 + 1,
                boundary + 200, 2 * n / 3, 5 * n / 6 - 200});
}

void tst_dataview_lazy::recordWithoutAKeyValueFoundWhereItIs()
{
    // Payers found by their name, bank and account, two of three without a name: a record far down without
    // one is found at its place, from the database and not by reading every row up to it.
    Filled filled(kLarge);
    filled.fixture.exec("UPDATE fkrbook SET skrname = NULL WHERE code % 3 <> 0");
    const ViewCase v = viewCase("payer book");
    dw::Buffer b;
    const QList<QVariantList> expected = retrieved(v, b);
    const int n = int(expected.size());
    const int name = b.columnIndex("skrname") - 1;
    int row = n / 2;
    while (!expected.at(row - 1).at(name).isNull())
        --row;
    QVERIFY(row > kFirstRows + 4 * dw::Buffer::kReadRows);
    QVariantList key;
    for (int c = 0; c < v.definition.columns.size(); ++c)
        if (v.definition.columns.at(c).key)
            key << expected.at(row - 1).at(c);
    QVERIFY(key.first().isNull());
    QCOMPARE(b.locateRow(key), row);
    QVERIFY(b.fetchedCount() < row);
    QCOMPARE(rowOf(b, row), expected.at(row - 1));
}

void tst_dataview_lazy::rowsBeforeADeletedFirstRowOfAPlace_data() { rowsAfterADeletedLastRowOfAPlace_data(); }

void tst_dataview_lazy::rowsBeforeADeletedFirstRowOfAPlace()
{
    // The first row of a place far from the first rows deleted: the rows read back before the place do not
    // bring the deleted row back, and each is the row of its number.
    Filled filled(kLarge);
    dw::Buffer b;
    const QList<QVariantList> expected = registerAtBothEnds(b);
    const int n = int(expected.size());
    const int middle = 2 * n / 3;
    QVERIFY(b.readTo(middle));
    int first = middle;
    while (b.hasRow(first - 1))
        --first;
    QVERIFY(first > 2 * kFirstRows);
    const QVariant deleted = b.item(first, "line");
    QCOMPARE(deleted, expected.at(first - 1).at(0));
    QCOMPARE(b.deleteRow(first), 1);
    QFETCH(bool, written);
    Writer writer;
    if (written)
        QCOMPARE(b.update(writer.transaction), 1);
    QVERIFY(b.readTo(first - 1));
    for (int r = first - 3; r < first; ++r)
        QCOMPARE(b.item(r, "line"), expected.at(r - 1).at(0));
    QCOMPARE(b.item(first, "line"), expected.at(first).at(0));
    // Every row, the deleted one left out.
    QList<QVariantList> left = expected;
    left.removeAt(first - 1);
    const QList<QVariantList> rows = rowsOf(b);
    QVERIFY2(rows == left, qPrintable(difference(rows, left)));
}

void tst_dataview_lazy::keyThatMayBeEmptyReadRight_data()
{
    // The operators' table as another program may have made it: its key declared so that SQLite makes it no
    // row id, which then may be empty (three operators without an id), or as the row id itself.
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("empty"); // operators without an id
    QTest::addColumn<QString>("order"); // the view's, the operators with no id first (ascending) or last
    QTest::newRow("INTEGER PRIMARY KEY DESC, three ids empty") << "id INTEGER PRIMARY KEY DESC" << 3 << "id";
    QTest::newRow("the same, the highest id first") << "id INTEGER PRIMARY KEY DESC" << 3 << "id DESC";
    QTest::newRow("integer primary key desc in small letters") << "id integer primary key desc" << 3 << "id";
    QTest::newRow("an INTEGER column, three ids empty") << "id INTEGER" << 3 << "id";
    QTest::newRow("INTEGER PRIMARY KEY, the row id") << "id INTEGER PRIMARY KEY" << 0 << "id";
    QTest::newRow("the row id, the highest first") << "id INTEGER PRIMARY KEY" << 0 << "id DESC";
}

void tst_dataview_lazy::keyThatMayBeEmptyReadRight()
{
    // The operators read around places far down and back to the first rows: those without an id, first in the
    // order, are neither left out nor counted away.
    QFETCH(QString, key);
    QFETCH(int, empty);
    QFETCH(QString, order);
    Fixture f;
    f.exec("DROP TABLE pass");
    f.exec(QString("CREATE TABLE pass (%1, name TEXT, passwd TEXT)").arg(key));
    for (int i = 0; i < empty; ++i)
        f.exec("INSERT INTO pass (id, name, passwd) VALUES (NULL, ?, 'pw')", {QString("无编号%1").arg(i)});
    f.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
           "INSERT INTO pass (id, name, passwd) SELECT i, 'op' || i, 'pw' FROM n",
           {kLarge});
    QVERIFY(f.connect());
    dw::Definition d = brevik::views::gates();
    d.sql = d.sql.section(" ORDER BY ", 0, 0) + " ORDER BY " + order;
    const QList<QVariantList> expected =
        plainRows(d, QString("SELECT id, name, passwd FROM pass ORDER BY %1, rowid").arg(order));
    QCOMPARE(expected.size(), kLarge + empty);
    dw::Buffer b;
    b.setDefinition(d);
    const int n = int(expected.size());
    walkPlaces(b, {}, expected, {n / 2, n - 600, kFirstRows + 600, 2 * kFirstRows});
    // A record found by its key where it is, counted from the first row on.
    const int row = n - 700;
    QCOMPARE(b.retrieve(g::sqlca, {}), kFirstRows);
    QCOMPARE(b.locateRow({expected.at(row - 1).at(0)}), row);
}

QTEST_MAIN(tst_dataview_lazy)
#include "tst_dataview_lazy.moc"
