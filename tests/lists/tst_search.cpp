// The payment search: the statement built from the field, the comparison and the typed value (always bound),
// the grid built from it at run time, the two error boxes, resizing and printing; and the about window.
#include "fixture.h"
#include "printedpages.h"

#include "books/w_about.h"
#include "books/w_search.h"
#include "brevik.h"
#include "globals.h"
#include "platform/controls.h"
#include "dataview/sql.h"
#include "platform/balloon.h"
#include "platform/printjob.h"
#include "platform/services.h"
#include "platform/units.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QHeaderView>
#include <QHelpEvent>
#include <QToolTip>
#include <QSqlDriver>
#include <QTableView>
#include <QtTest>

#include <sqlite3.h>

namespace {
void addPayment(Fixture &f, const QString &zphm, const QString &rq, double an, const QString &xkr, const QString &kpr)
{
    f.exec("INSERT INTO xjzp (rq, bz, zphm, xkr, an, kpr) VALUES (?, '现金支票', ?, ?, ?, ?)", {rq, zphm, xkr, an, kpr});
}

void fill(Fixture &f)
{
    addPayment(f, "123", "2009-02-16", 1000, "中国", "张三");
    addPayment(f, "1234", "2026-03-05", 10000, "北京", "");
    addPayment(f, "O'Brien", "2026-03-05", 5000, "%全%", "李四");
    addPayment(f, "50%", "2026-03-04", 500, "全国", "李四");
    addPayment(f, " 12 ", "2026-03-04", 12, "上海", "李四");
}

// Sets the field and comparison lists, types the value and clicks cb_1. A null text clears a
// list's selection (index -1), which is how the tests choose "no field" or "no comparison". An
// empty but non-null text must match an item; the comparison list's fourth item is empty. A failed
// QVERIFY inside the lambda returns only from the lambda, so the failure is recorded but cb_1 is
// still clicked.
void choose(w_search *w, const QString &field, const QString &comparison, const QString &value)
{
    auto pick = [](ui::DropDownList *list, const QString &text) {
        if (text.isNull())
            list->setCurrentIndex(-1);
        else
            QVERIFY(list->selectItem(text) >= 0);
    };
    pick(w->get<ui::DropDownList>("ddlb_1"), field);
    pick(w->get<ui::DropDownList>("ddlb_2"), comparison);
    w->get<ui::SingleLineEdit>("sle_1")->setText(value);
    w->get<QPushButton>("cb_1")->click();
}

// Reads the zphm cell of each row in the grid's own order, with rows counted from 1 up to
// rowCount(). No rows gives an empty list. Expected lists are compared in this order exactly.
QStringList numbers(dw::DataView *grid)
{
    QStringList out;
    for (int r = 1; r <= grid->rowCount(); ++r)
        out << grid->itemString(r, "zphm");
    return out;
}

// The place of a column's cell among the grid's cells; their count when it has none.
int cellOf(const dw::Definition &def, const QString &name)
{
    int at = 0;
    // Linear search where the first cell with the name wins. Callers test the result against
    // def.cells.size() to see whether the column is there at all.
    while (at < def.cells.size() && def.cells.at(at).name != name)
        ++at;
    return at;
}

// Saves a picture of the widget only when the GRAB_DIR environment variable is set and non-empty.
// The file is the name plus ".png" in that directory. Otherwise it does nothing, and a failed save
// goes unnoticed.
void grab(QWidget *w, const QString &name)
{
    const QString dir = qEnvironmentVariable("GRAB_DIR");
    if (!dir.isEmpty())
        w->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
}
} // namespace

// Each private slot is a Qt Test function, and every slot ending in _data supplies named rows to
// the test of the same name through QFETCH.
class tst_search : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { brevik::registerWindows(); }
    // Runs after each test. It closes any windows that are still open, so the next test's
    // ui::openWindow starts from nothing. It also puts the print backend back to Automatic, so a
    // backend chosen during a test does not carry into the next one.
    void cleanup()
    {
        closeOpenWindows();
        print::setBackend(print::Backend::Automatic);
    }

    void opensEmpty();
    void conditionIsBound_data();
    void conditionIsBound();
    void valueTakenAsTheColumnsType_data();
    void valueTakenAsTheColumnsType();
    void amountsComparedAsShown_data();
    void amountsComparedAsShown();
    void gridOverEveryColumn();
    void identifiersShownWhole_data();
    void identifiersShownWhole();
    void queryThatCannotBeBuilt_data();
    void queryThatCannotBeBuilt();
    void pastedValue_data();
    void pastedValue();
    void descriptionThatCannotMakeAGrid();
    void styleOfTheDescription_data();
    void styleOfTheDescription();
    void describedWithoutRunning();
    void resizeMovesOnlyTheGrid_data();
    void resizeMovesOnlyTheGrid();
    void printsTheGridOnlyAfterAQuery();
    void aboutWindow();
};

// A fresh window has no field and no comparison selected (index -1) and an empty grid. Both lists
// hold their items in a fixed order, and the comparison list ends with an empty item.
void tst_search::opensEmpty()
{
    Fixture f;
    QVERIFY(f.connect());
    auto *w = qobject_cast<w_search *>(ui::openWindow("w_search"));
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QStringLiteral("付款查询"));
    auto *fields = w->get<ui::DropDownList>("ddlb_1");
    auto *comparisons = w->get<ui::DropDownList>("ddlb_2");
    QCOMPARE(fields->currentIndex(), -1);
    QCOMPARE(comparisons->currentIndex(), -1);
    QStringList items;
    for (int i = 0; i < fields->count(); ++i)
        items << fields->itemText(i);
    QCOMPARE(items, (QStringList{"支票号码", "日期", "收款人", "金额", "开票人"}));
    items.clear();
    for (int i = 0; i < comparisons->count(); ++i)
        items << comparisons->itemText(i);
    QCOMPARE(items, (QStringList{">", "<", "=", ""}));
    QCOMPARE(w->grid()->rowCount(), 0);
}

// The expected statement never holds the typed value, only the :value placeholder. Amounts go
// through fen_compare(...) compared with 0. A payee compared with "<" adds COLLATE gbk. The other
// fields use the plain operator.
void tst_search::conditionIsBound_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("comparison");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QStringList>("found");
    QTest::newRow("cheque number equal") << "支票号码" << "=" << "123" << "SELECT * FROM xjzp Where xjzp.zphm=:value"
                                     << QStringList{"123"};
    // The database compares the amount as a number: as text "10000" would sort before "5000".
    QTest::newRow("amount above") << "金额" << ">" << "5000" << "SELECT * FROM xjzp Where fen_compare(xjzp.an, :value)>0"
                                  << QStringList{"1234"};
    // Below 1000 strictly: only the 500 row ("50%") and the 12 row (" 12 ") match. The 1000 row is
    // left out because the comparison is strict.
    QTest::newRow("amount below") << "金额" << "<" << "1000" << "SELECT * FROM xjzp Where fen_compare(xjzp.an, :value)<0"
                                  << QStringList{"50%", " 12 "};
    QTest::newRow("date") << "日期" << "=" << "2009-02-16" << "SELECT * FROM xjzp Where xjzp.rq=:value"
                          << QStringList{"123"};
    // Texts before and after in the lists' order: GBK puts 北, 全 and 上 before 中.
    QTest::newRow("payee before") << "收款人" << "<" << "中" << "SELECT * FROM xjzp Where xjzp.xkr<:value COLLATE gbk"
                                  << QStringList{"1234", "O'Brien", "50%", " 12 "};
    // Issuer equal to an empty value matches only "1234", the one row that fill() inserts with an
    // empty kpr.
    QTest::newRow("empty operator") << "开票人" << "=" << "" << "SELECT * FROM xjzp Where xjzp.kpr=:value"
                                    << QStringList{"1234"};
    QTest::newRow("quote is data") << "支票号码" << "=" << "O'Brien" << "SELECT * FROM xjzp Where xjzp.zphm=:value"
                                   << QStringList{"O'Brien"};
    // The percent signs are compared literally, not as a pattern. Only the payee that is exactly
    // "%全%" matches, and 全国 does not.
    QTest::newRow("percent is data") << "收款人" << "=" << "%全%" << "SELECT * FROM xjzp Where xjzp.xkr=:value"
                                     << QStringList{"O'Brien"};
    // The quotes and OR stay inside one bound string, which equals no cheque number. So nothing is
    // found, and the count at the end of the test shows all five rows still there.
    QTest::newRow("injected condition stays a value")
        << "支票号码" << "=" << "x' OR '1'='1" << "SELECT * FROM xjzp Where xjzp.zphm=:value" << QStringList{};
    // Blanks are not trimmed from a cheque number. " 12 " matches only itself, not "12", "123" or
    // "1234".
    QTest::newRow("blanks are part of the value") << "支票号码" << "=" << " 12 "
                                                  << "SELECT * FROM xjzp Where xjzp.zphm=:value" << QStringList{" 12 "};
}

void tst_search::conditionIsBound()
{
    QFETCH(QString, field);
    QFETCH(QString, comparison);
    QFETCH(QString, value);
    QFETCH(QString, statement);
    QFETCH(QStringList, found);
    Fixture f;
    QVERIFY(f.connect());
    fill(f);
    auto *w = qobject_cast<w_search *>(ui::openWindow("w_search"));
    choose(w, field, comparison, value);
    // The ternary keeps first() from being called on an empty list, which Qt does not allow. When
    // a box did appear, its text becomes the failure message.
    QVERIFY2(f.boxes.isEmpty(), f.boxes.isEmpty() ? "" : qPrintable(f.boxes.first().text));
    // The window's last statement is compared exactly as text, "Where" capitalisation included.
    QCOMPARE(w->lastStatement(), statement);
    QCOMPARE(numbers(w->grid()), found);
    // Running the query must leave the table as fill() made it: five rows.
    QCOMPARE(f.scalar("SELECT count(*) FROM xjzp").toInt(), 5);
}

void tst_search::valueTakenAsTheColumnsType_data()
{
    // Found cheque numbers, or empty with refused set: the statement is refused with the search's box.
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("comparison");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("found");
    QTest::addColumn<bool>("refused");
    const QStringList none;
    // Below 1,000 read as 1000: P1 (999.99) and P5 (0.5). P2 equals 1000 and is left out.
    QTest::newRow("amount with a group separator") << "金额" << "<" << "1,000" << QStringList{"P1", "P5"} << false;
    // Above 1000 strictly: P3 (1000.5), P4 and the two 18-digit rows P6 and P7. P2 at exactly 1000
    // is left out.
    QTest::newRow("amount without one") << "金额" << ">" << "1000" << QStringList{"P3", "P4", "P6", "P7"} << false;
    QTest::newRow("amount with decimals") << "金额" << "=" << "1,000.50" << QStringList{"P3"} << false;
    // The blanks around an amount are dropped, unlike a cheque number's. 99,999,999.98 is one fen
    // under P4's 99999999.99, so P4, P6 and P7 are found.
    QTest::newRow("amount in blanks") << "金额" << ">" << " 99,999,999.98 " << QStringList{"P4", "P6", "P7"} << false;
    // Amounts past the digits a double holds, compared as typed: the one shown so, none that reads alike.
    QTest::newRow("amount of 18 digits") << "金额" << "=" << "123,456,789,012,345,678" << QStringList{"P6"} << false;
    // Only P7 (…679) lies above …678. As doubles both numbers would round to 123456789012345680
    // and could not be told apart, so the comparison keeps every digit.
    QTest::newRow("amount of 18 digits, one less") << "金额" << ">" << "123456789012345678" << QStringList{"P7"}
                                                   << false;
    // An empty amount is not refused. None of the seven rows has an empty amount, so nothing is
    // found and no box appears.
    QTest::newRow("no amount lists the empty ones") << "金额" << "=" << "" << none << false;
    // Dots, slashes, missing leading zeros, eight digits and a two-digit year all read as the same
    // date. P6 and P7 have no date and are never found by a date comparison.
    QTest::newRow("date in the lists' picture") << "日期" << ">" << "2024.06.01" << QStringList{"P3", "P4", "P5"}
                                                << false;
    QTest::newRow("date with slashes") << "日期" << ">" << "2024/06/01" << QStringList{"P3", "P4", "P5"} << false;
    // Only P1 (2024-05-31) lies before 2024-06-01.
    QTest::newRow("date as stored") << "日期" << "<" << "2024-06-01" << QStringList{"P1"} << false;
    QTest::newRow("date without leading zeros") << "日期" << "=" << "2024-6-15" << QStringList{"P3"} << false;
    QTest::newRow("date with slashes, no zeros") << "日期" << "=" << "2024/6/15" << QStringList{"P3"} << false;
    QTest::newRow("date in eight digits") << "日期" << "=" << "20240615" << QStringList{"P3"} << false;
    // The two-digit year 24 is read as 2024 here, giving P3's 2024-06-15.
    QTest::newRow("date in the grids' picture") << "日期" << "=" << "24.06.15" << QStringList{"P3"} << false;
    // From here on the refused rows expect exactly one box and no change to the grid.
    QTest::newRow("amount that is no number") << "金额" << ">" << "abc" << none << true;
    QTest::newRow("amount with letters after it") << "金额" << "=" << "12abc" << none << true;
    // An amount is compared as the decimal it writes; an exponent writes none.
    QTest::newRow("amount with an exponent") << "金额" << ">" << "1e5" << none << true;
    // Separators only between groups of three before the point, as an amount is written.
    QTest::newRow("separator in a group of one") << "金额" << ">" << "1,5" << none << true;
    QTest::newRow("separator in a group of two") << "金额" << "=" << "10,00" << none << true;
    // A comma after the point, or a point before a comma, is refused rather than reread in another
    // convention.
    QTest::newRow("separators swapped") << "金额" << "<" << "1.000,50" << none << true;
    QTest::newRow("separator after the point") << "金额" << ">" << "1,000.500,1" << none << true;
    QTest::newRow("month and day that do not exist") << "日期" << "=" << "2024.13.45" << none << true;
    // Dates are checked against the calendar rather than rolled over. February 2024 has 29 days,
    // so the 30th is refused.
    QTest::newRow("day the month does not have") << "日期" << ">" << "2024-02-30" << none << true;
    // 啊, 北, 一 and 张 come before 中 in GBK, 一 alone in code points; 中国 is after 中 in both.
    QTest::newRow("payee before, in GBK order") << "收款人" << "<" << "中" << QStringList{"P1", "P3", "P4", "P5"}
                                                << false;
    // 中国 sorts after 中 because 中 is its prefix. P6 and P7 have no payee and are found by neither
    // comparison.
    QTest::newRow("payee after, in GBK order") << "收款人" << ">" << "中" << QStringList{"P2"} << false;
    QTest::newRow("payee equal") << "收款人" << "=" << "中国" << QStringList{"P2"} << false;
}

void tst_search::valueTakenAsTheColumnsType()
{
    QFETCH(QString, field);
    QFETCH(QString, comparison);
    QFETCH(QString, value);
    QFETCH(QStringList, found);
    QFETCH(bool, refused);
    Fixture f;
    QVERIFY(f.connect());
    addPayment(f, "P1", "2024-05-31", 999.99, "张三", "");
    addPayment(f, "P2", "2024-06-01", 1000, "中国", "");
    addPayment(f, "P3", "2024-06-15", 1000.5, "啊公司", "");
    addPayment(f, "P4", "2024-12-31", 99999999.99, "一", "");
    addPayment(f, "P5", "2025-01-01", 0.5, "北京", "");
    // Stored as another program stores them, with no date nor payee.
    f.exec("INSERT INTO xjzp (zphm, an) VALUES ('P6', 123456789012345678), ('P7', 123456789012345679)");
    // The P2 query sets a known result first, so a refused value can be shown to leave that result
    // on the grid.
    auto *w = qobject_cast<w_search *>(ui::openWindow("w_search"));
    choose(w, "支票号码", "=", "P2");
    QCOMPARE(numbers(w->grid()), QStringList{"P2"});

    choose(w, field, comparison, value);
    if (!refused) {
        QVERIFY2(f.boxes.isEmpty(), f.boxes.isEmpty() ? "" : qPrintable(f.boxes.first().text));
        QCOMPARE(numbers(w->grid()), found);
        return;
    }
    // A refused value gives exactly one box titled "Syntax From SQL". It names the typed value,
    // has no icon and only an OK button.
    QCOMPARE(f.boxes.size(), 1);
    QCOMPARE(f.boxes.first().title, QStringLiteral("Syntax From SQL"));
    QVERIFY2(f.boxes.first().text.contains(value), qPrintable(f.boxes.first().text));
    QCOMPARE(f.boxes.first().icon, msg::Icon::None);
    QCOMPARE(f.boxes.first().buttons, msg::Buttons::Ok);
    QCOMPARE(numbers(w->grid()), QStringList{"P2"}); // the earlier result stays
}

void tst_search::amountsComparedAsShown_data()
{
    QTest::addColumn<QString>("comparison");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("found");
    const QStringList shown{"B", "R", "M", "F", "H", "P"}; // every row with a figure
    // Above a million: M (2000000) and the two huge integers H and P.
    QTest::newRow("above a million") << ">" << "1000000" << QStringList{"M", "H", "P"};
    // R is stored as 1234.565 and shown as 1234.57, so 1234.57 finds it and 1234.56 finds nothing.
    QTest::newRow("real by its figure") << "=" << "1234.57" << QStringList{"R"};
    QTest::newRow("real less a fen") << "=" << "1234.56" << QStringList{};
    // A third place is rounded as a stored amount's is: the figure it would show.
    QTest::newRow("three places") << "=" << "1234.565" << QStringList{"R"};
    // B is stored as the bytes of "12.34" and is still compared as 12.34.
    QTest::newRow("bytes by their figure") << "=" << "12.34" << QStringList{"B"};
    QTest::newRow("below a hundred") << "<" << "100" << QStringList{"B"};
    // Above 0 gives all six rows with a figure. T ('abc') and E ('') have none and match no
    // comparison, not even "<".
    QTest::newRow("above nothing") << ">" << "0" << shown;
    QTest::newRow("below nothing") << "<" << "0" << QStringList{};
    QTest::newRow("below 18 digits") << "<" << "999,999,999,999,999,999" << shown;
    // Past 2^53 yuan: a double holds 12345678901234567 as ...568.
    QTest::newRow("integer past a double") << "=" << "12345678901234567" << QStringList{"H"};
    // A double would make H equal to this value. The exact comparison finds no row.
    QTest::newRow("the double's neighbour") << "=" << "12345678901234568" << QStringList{};
    QTest::newRow("above the yuan before") << ">" << "12345678901234566" << QStringList{"H", "P"};
    // Strictly below H's value: every shown row except H and P. H itself is left out because the
    // comparison is strict.
    QTest::newRow("below it") << "<" << "12345678901234567" << QStringList{"B", "R", "M", "F"};
}

// Amounts another program stored (bytes, texts, a real of three places, integers past what a double holds) are
// found by the figure the grid shows for them, exactly; one shown as the mark by no comparison.
void tst_search::amountsComparedAsShown()
{
    QFETCH(QString, comparison);
    QFETCH(QString, value);
    QFETCH(QStringList, found);
    Fixture f;
    QVERIFY(f.connect());
    // One row of each stored kind: a blob, a text that is no number, a real with three places,
    // plain integers, an empty text, and two integers beyond a double's exact range.
    f.exec("INSERT INTO xjzp (zphm, an) VALUES ('B', CAST('12.34' AS BLOB)), ('T', 'abc'), ('R', 1234.565), "
           "('M', 2000000), ('F', 500), ('E', ''), ('H', 12345678901234567), ('P', 123456789012345678)");
    // The text each found row should show in the an column. The rows T and E are absent because
    // they are never found.
    const QHash<QString, QString> figures{{"B", "12.34"},   {"R", "1234.57"},           {"M", "2000000"},
                                          {"F", "500"},     {"H", "12345678901234567"}, {"P", "123456789012345678"}};
    auto *w = qobject_cast<w_search *>(ui::openWindow("w_search"));
    choose(w, "金额", comparison, value);
    QVERIFY2(f.boxes.isEmpty(), f.boxes.isEmpty() ? "" : qPrintable(f.boxes.first().text));
    QCOMPARE(numbers(w->grid()), found);
    // Each found as the figure it shows, which the grid still reads as an amount.
    const int an = cellOf(w->grid()->definition(), "an");
    // The an column still has the Number type even though the stored values mix blobs, texts and
    // integers.
    QCOMPARE(int(w->grid()->definition().columns.value(an).type), int(dw::Type::Number));
    // Model rows count from 0 while numbers() counted from 1. Row r of the model is matched to
    // found[r], which relies on the grid keeping the order of numbers().
    for (int r = 0; r < found.size(); ++r)
        QCOMPARE(w->grid()->grid()->model()->index(r, an).data().toString(), figures.value(found.at(r)));
}

void tst_search::gridOverEveryColumn()
{
    Fixture f;
    QVERIFY(f.connect());
    fill(f);
    auto *w = qobject_cast<w_search *>(ui::openWindow("w_search"));
    // Issuer 李四 is on three of fill()'s rows: O'Brien, 50% and " 12 ".
    choose(w, "开票人", "=", "李四");
    QCOMPARE(w->grid()->rowCount(), 3);
    QStringList headers;
    for (const dw::Cell &cell : w->grid()->definition().cells)
        headers << cell.header;
    // The headers are the thirteen column names of xjzp, in table order.
    QCOMPARE(headers, (QStringList{"line", "rq", "bz", "zphm", "xkr", "shbank", "shcode", "et", "an", "fkhm", "fkzh",
                                   "kpr", "fkrm"}));
    QCOMPARE(w->grid()->grid()->palette().color(QPalette::Text), QColor(9, 12, 139));
    grab(w, "w_search");
    // A second query replaces the first result entirely.
    choose(w, "支票号码", "=", "123");
    QCOMPARE(numbers(w->grid()), QStringList{"123"});
}

void tst_search::identifiersShownWhole_data()
{
    // Long digit strings of 15 and 25 characters, each put in the column named in the row.
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("value");
    QTest::newRow("cheque number") << "zphm" << "123456789012345";
    QTest::newRow("payee's account") << "shcode" << "6222021234567890123456789";
    QTest::newRow("paying account") << "fkzh" << "6222029876543210987654321";
}

// The grid made at run time takes what each column is from the register: a cheque number or an account is shown
// whole, in its column's width as made, and drawn smaller where the operator narrows the column, its tooltip
// telling it; never cut.
void tst_search::identifiersShownWhole()
{
    QFETCH(QString, column);
    QFETCH(QString, value);
    Fixture f;
    QVERIFY(f.connect());
    // zphm is already in the column list with '1'. For the zphm row the value therefore goes into
    // shcode, and the update below moves it into zphm.
    f.exec(QString("INSERT INTO xjzp (rq, bz, zphm, xkr, an, kpr, %1) VALUES ('2026-03-05', '现金支票', '1', '甲', 5, "
                   "'李四', ?)")
               .arg(column == u"zphm" ? QStringLiteral("shcode") : column),
           {value});
    if (column == u"zphm")
        f.exec("UPDATE xjzp SET zphm = ?", {value});
    auto *w = qobject_cast<w_search *>(ui::openWindow("w_search"));
    // The window is shown so that the cells have real geometry for visualRect, scrolling and the
    // tooltip event.
    w->show();
    choose(w, "开票人", "=", "李四");
    QCOMPARE(w->grid()->rowCount(), 1);
    const dw::Definition &def = w->grid()->definition();
    const int at = cellOf(def, column);
    QVERIFY(at < def.cells.size());
    QTableView *grid = w->grid()->grid();
    const QModelIndex index = grid->model()->index(0, at);
    QCOMPARE(index.data().toString(), value);
    // Scrolls the cell into view and hides any tooltip left from an earlier call. It then sends a
    // ToolTip help event at the cell's centre to the viewport and returns the text shown, or an
    // empty string when none shows.
    auto tooltip = [&] {
        grid->scrollTo(index);
        QToolTip::hideText();
        const QRect cell = grid->visualRect(index);
        QHelpEvent help(QEvent::ToolTip, cell.center(), grid->viewport()->mapToGlobal(cell.center()));
        QApplication::sendEvent(grid->viewport(), &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    // As made, the column is wide enough for it at its type: no tooltip.
    QCOMPARE(tooltip(), QString());
    // Narrows the column to two thirds, with integer division after the product. For example, 300
    // px becomes 200.
    grid->horizontalHeader()->resizeSection(at, grid->horizontalHeader()->sectionSize(at) * 2 / 3);
    QCOMPARE(tooltip(), value);
}

void tst_search::queryThatCannotBeBuilt_data()
{
    // With no field or no comparison chosen there is no condition to ask for: the operator is told what to
    // choose, and nothing is asked of the database.
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("comparison");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("told");
    const QString chooseField = "请先选择要查询的项目（支票号码、日期、收款人、金额或开票人）。";
    const QString chooseComparison = "请先选择比较方式（>、< 或 =）。";
    // A null field clears the field list to index -1.
    QTest::newRow("no field") << QString() << "=" << "5" << chooseField;
    // When both are missing, the field is asked for first.
    QTest::newRow("no field, no comparison") << QString() << QString() << "5" << chooseField;
    QTest::newRow("no comparison") << "支票号码" << QString() << "5" << chooseComparison;
    // The empty fourth item of the comparison list counts as no comparison, just like no
    // selection.
    QTest::newRow("empty comparison") << "支票号码" << "" << "5" << chooseComparison;
    // The missing comparison is reported before the text "abc" could be refused as an amount.
    QTest::newRow("no comparison, no amount") << "金额" << QString() << "abc" << chooseComparison;
}

void tst_search::queryThatCannotBeBuilt()
{
    QFETCH(QString, field);
    QFETCH(QString, comparison);
    QFETCH(QString, value);
    QFETCH(QString, told);
    Fixture f;
    QVERIFY(f.connect());
    fill(f);
    auto *w = qobject_cast<w_search *>(ui::openWindow("w_search"));
    // The first query leaves one row and a statement, and both must survive the refused query.
    choose(w, "支票号码", "=", "123");
    QCOMPARE(w->grid()->rowCount(), 1);

    choose(w, field, comparison, value);
    QCOMPARE(f.boxes.size(), 1);
    QCOMPARE(f.boxes.first().title, QStringLiteral("查询"));
    QCOMPARE(f.boxes.first().text, told);
    QCOMPARE(f.boxes.first().icon, msg::Icon::None);
    QCOMPARE(f.boxes.first().buttons, msg::Buttons::Ok);
    // The earlier result stays on the screen.
    QCOMPARE(numbers(w->grid()), QStringList{"123"});
    // No new statement was built, so the earlier one is still the last statement.
    QCOMPARE(w->lastStatement(), QStringLiteral("SELECT * FROM xjzp Where xjzp.zphm=:value"));
}

void tst_search::pastedValue_data()
{
    // The value box takes the rule of the field chosen: a cheque number, a date or an amount pasted on two
    // lines (or from two spreadsheet cells) is refused whole, a name is taken on one line; the balloon names
    // the field. `sign` empty: no balloon.
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QString>("sign");
    QTest::addColumn<QStringList>("found"); // the cheque numbers the query finds with "="
    const QString refused = "只能输入一行，输入的内容有换行或制表符，未放入。";
    QTest::newRow("number on two lines") << "支票号码" << "20180003\n34" << "" << "“支票号码”" + refused
                                         << QStringList{};
    QTest::newRow("number from two cells") << "支票号码" << "12\t34" << "" << "“支票号码”" + refused << QStringList{};
    // A trailing line end is dropped. "1234" is kept, with no balloon.
    QTest::newRow("number with its line end") << "支票号码" << "1234\r\n" << "1234" << "" << QStringList{"1234"};
    QTest::newRow("amount on two lines") << "金额" << "500\n12" << "" << "“金额”" + refused << QStringList{};
    QTest::newRow("date from two cells") << "日期" << "2026.03.04\t2026.03.05" << "" << "“日期”" + refused
                                         << QStringList{};
    // The lines of a name are joined with nothing between them. 上海 then equals the payee of the "
    // 12 " row.
    QTest::newRow("name on two lines") << "收款人" << "上\n海" << "上海" << "“收款人”只能输入一行，输入的几行已连成一行。"
                                       << QStringList{" 12 "};
}

void tst_search::pastedValue()
{
    QFETCH(QString, field);
    QFETCH(QString, pasted);
    QFETCH(QString, kept);
    QFETCH(QString, sign);
    QFETCH(QStringList, found);
    Fixture f;
    QVERIFY(f.connect());
    fill(f);
    auto *w = qobject_cast<w_search *>(ui::openWindow("w_search"));
    // The window is made active so that the Ctrl+V key press reaches the focused value box.
    QApplication::setActiveWindow(w);
    QVERIFY(QTest::qWaitForWindowActive(w));
    QVERIFY(w->get<ui::DropDownList>("ddlb_1")->selectItem(field) >= 0);
    QVERIFY(w->get<ui::DropDownList>("ddlb_2")->selectItem("=") >= 0);
    auto *value = w->get<ui::SingleLineEdit>("sle_1");
    value->setFocus(Qt::MouseFocusReason);
    // Any balloon already showing is hidden, so only one raised by this paste is read.
    balloon::hide();
    QGuiApplication::clipboard()->setText(pasted);
    QTest::keyClick(value, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(value->text(), kept);
    QCOMPARE(balloon::text(), sign);
    // When the paste was refused nothing is left to query, and the test ends here.
    if (kept.isEmpty())
        return;
    w->get<QPushButton>("cb_1")->click();
    QVERIFY(f.boxes.isEmpty());
    QCOMPARE(numbers(w->grid()), found);
}

void tst_search::descriptionThatCannotMakeAGrid()
{
    Fixture f;
    QVERIFY(f.connect());
    QString error;
    // style(type=label) cannot make a grid, so the error is set and no columns are described.
    const dw::GridSyntax unsupported = dw::syntaxFromSql(g::sqlca, "SELECT * FROM xjzp", {}, {},
                                                         "style(type=label)", error);
    QVERIFY(!error.isEmpty());
    QVERIFY(unsupported.definition.columns.isEmpty());

    dw::DataView view;
    const dw::GridSyntax good = dw::syntaxFromSql(g::sqlca, "SELECT zphm FROM xjzp", {}, {}, "style(type=grid)", error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY(dw::createGrid(view, good, error));
    QCOMPARE(view.definition().columns.size(), 1);
    // A default GridSyntax describes nothing and fails. The view keeps its earlier single column.
    QVERIFY(!dw::createGrid(view, dw::GridSyntax{}, error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(view.definition().columns.size(), 1); // the view keeps what it showed
}

void tst_search::styleOfTheDescription_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<bool>("grid");
    QTest::addColumn<qint64>("columnColor");
    QTest::newRow("the search's") << "style(type=grid)column(color=9112585)" << true << qint64(9112585);
    // Keywords are read regardless of case and of blanks around the brackets and equals sign.
    QTest::newRow("blanks and capitals") << " Style ( Type = GRID ) column( color= 255 )" << true << qint64(255);
    // Without a column part the colour is ui::kNoColor.
    QTest::newRow("no colour") << "style(type=grid)" << true << ui::kNoColor;
    // Without a style part the presentation is a grid, and colour 0 stays 0, not kNoColor.
    QTest::newRow("grid by default") << "column(color=0)" << true << qint64(0);
    // A freeform style is refused wherever it stands among the parts.
    QTest::newRow("another presentation") << "column(color=255)style(type=freeform)" << false << ui::kNoColor;
}

void tst_search::styleOfTheDescription()
{
    QFETCH(QString, style);
    QFETCH(bool, grid);
    QFETCH(qint64, columnColor);
    Fixture f;
    QVERIFY(f.connect());
    QString error;
    const dw::GridSyntax syntax = dw::syntaxFromSql(g::sqlca, "SELECT zphm FROM xjzp", {}, {}, style, error);
    // The error is empty exactly when a grid can be made. The colour is compared only then.
    QCOMPARE(error.isEmpty(), grid);
    if (grid)
        QCOMPARE(syntax.columnColor, columnColor);
}

void tst_search::describedWithoutRunning()
{
    Fixture f;
    QVERIFY(f.connect());
    fill(f);
    sqlite3 *connection = g::sqlca.sqliteHandle();
    QVERIFY(connection);
    int runs = 0;
    // SQLITE_TRACE_STMT calls back as each statement starts to run. The callback counts those runs
    // in the local runs and returns 0.
    sqlite3_trace_v2(
        connection, SQLITE_TRACE_STMT,
        [](unsigned, void *counter, void *, void *) {
            ++*static_cast<int *>(counter);
            return 0;
        },
        &runs);
    QString error;
    const dw::GridSyntax syntax = dw::syntaxFromSql(g::sqlca, "SELECT * FROM xjzp Where xjzp.an>:value",
                                                    {{"value", dw::Type::Text}}, {"0"}, "style(type=grid)", error);
    // Tracing is switched off before anything else runs, so later statements are not counted and
    // the callback stops writing to the local counter.
    sqlite3_trace_v2(connection, 0, nullptr, nullptr);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // Zero runs: the description was built from the statement without executing it, even with
    // fill()'s five rows present.
    QCOMPARE(runs, 0);
    // The declared types still give the columns their kinds and the text columns their widths.
    const QList<dw::Column> &columns = syntax.definition.columns;
    QCOMPARE(columns.size(), 13);
    QCOMPARE(int(columns.at(0).type), int(dw::Type::Long));   // line
    QCOMPARE(int(columns.at(8).type), int(dw::Type::Number)); // an
    QCOMPARE(int(columns.at(4).type), int(dw::Type::Text));   // xkr
    // xkr's text width comes out as 60.
    QCOMPARE(columns.at(4).limit, 60);
}

void tst_search::resizeMovesOnlyTheGrid_data()
{
    QTest::addColumn<int>("workspace");
    // Workspace widths given in the window's units, not pixels.
    QTest::newRow("design") << 3446;
    QTest::newRow("maximised") << 5000;
    QTest::newRow("narrow") << 3000;
}

void tst_search::resizeMovesOnlyTheGrid()
{
    QFETCH(int, workspace);
    Fixture f;
    QVERIFY(f.connect());
    auto *w = qobject_cast<w_search *>(ui::openWindow("w_search"));
    w->resize(units::toPixelsX(workspace), w->height());
    // Centres the 3406-wide grid in the workspace less 40, then adds 14. If the workspace reads
    // back as 5000 units: (5000−40−3406)×0.5 = 777, so x is 791. If it reads 3446, x is 14. If it
    // reads 3000, trunc(−223) gives −209.
    const int expected = 14 + int(std::trunc((w->workspaceWidthUnits() - 40 - 3406) * 0.5));
    QCOMPARE(w->unitGeometry("dw_scrth").x(), expected);
    // The grid keeps its width, and cb_1 and ddlb_1 keep their design positions whatever the
    // window's width.
    QCOMPARE(w->unitGeometry("dw_scrth").width(), 3406);
    QCOMPARE(w->unitGeometry("cb_1").x(), 2601);
    QCOMPARE(w->unitGeometry("ddlb_1").x(), 471);
}

void tst_search::printsTheGridOnlyAfterAQuery()
{
    Fixture f;
    QVERIFY(f.connect());
    fill(f);
    PrintedPages printed;
    auto *w = qobject_cast<w_search *>(ui::openWindow("w_search"));
    // Before any query, cb_3 prints nothing at all.
    w->get<QPushButton>("cb_3")->click();
    QVERIFY(printed.calls().isEmpty());

    choose(w, "支票号码", "=", "O'Brien");
    w->get<QPushButton>("cb_3")->click();
    // After a query, one print job is opened and closed. The printed texts hold the zphm header
    // and the found row's cheque number and payee.
    QCOMPARE(printed.calls(), (QStringList{"open", "close"}));
    const QStringList texts = printed.allTexts();
    QVERIFY(texts.contains("zphm") && texts.contains("O'Brien") && texts.contains("%全%"));
    QVERIFY(f.boxes.isEmpty());
}

void tst_search::aboutWindow()
{
    Fixture f;
    QList<services::ExternalCall> opened;
    // External calls are recorded instead of carried out, and each one reports 1 as its result.
    services::setExternalRecorder([&](const services::ExternalCall &c) {
        opened << c;
        return qint64(1);
    });
    auto *w = ui::openWindow("w_about");
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QStringLiteral("关于Dallow财务软件"));
    QVERIFY(w->isModal());
    QCOMPARE(w->get<QLabel>("st_1")->text(), QStringLiteral("Fennick 软件    V2.58"));
    grab(w, "w_about");
    // A click on shl_1 makes exactly one external call, a url call to w_about::updateAddress().
    QTest::mouseClick(w->control("shl_1"), Qt::LeftButton);
    QCOMPARE(opened.size(), 1);
    QCOMPARE(opened.first().what, QStringLiteral("url"));
    QCOMPARE(opened.first().target, w_about::updateAddress());
    QVERIFY(ui::findWindow("w_about")); // the link leaves the window open
    // cb_1 closes the window, so it can no longer be found.
    w->get<QPushButton>("cb_1")->click();
    QVERIFY(!ui::findWindow("w_about"));
}

QTEST_MAIN(tst_search)
#include "tst_search.moc"
