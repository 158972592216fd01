// A layout or font row that the layout and font windows would never have stored (missing, empty, a digit
// spacing that runs the digits backwards, a coordinate or a font size out of range, no page size): the print
// says which slot and value and prints nothing, and the positioning button opens the layout window at a
// size the operator can work in, with the same word. Values the windows do store still print.
#include "vouchertest.h"

#include "brevik.h"
#include "layout/layout_window.h"

using namespace vouchertest;

namespace {

// Holds what the cases need to know about one form; refusedWithItsReason expects the layout window
// at designWidth units when the row or its page size is unusable, and at half of the row's sex
// otherwise.
struct Form {
    int slot;            // format 3
    QString positioning; // the button that opens the layout window
    QString layoutWindow;
    int designWidth; // of the layout window, in units
};

// Any name but "w_xjzp" gets the second form's shape, so kForms must hold only these two names;
// another form would need its own branch here.
Form formOf(const QString &name)
{
    if (name == "w_xjzp")
        return {3, "cb_10", "w_setprint1", 3406};
    return {24, "cb_5", "w_setprint3", 3525};
}

// A sheet saved in format 3, its layout and font rows as the database brings them.
ui::Window *savedSheet(Fixture &f, const QString &name)
{
    addAccounts(f);
    g::name = QStringLiteral("王出纳");
    ui::Window *w = nullptr;
    if (name == "w_xjzp") {
        w_xjzp *cheque = openCheque();
        fillSheet(cheque);
        w = cheque;
    } else {
        // Only the second form needs a payee and a unit; the cheque is filled by fillSheet from
        // the accounts alone.
        addPayee(f);
        setUnit(f);
        w = openWire();
        choose(w, "ddlb_1", 0);
        enter(w, "sle_7", "A01");
        enter(w, "em_1", "40050");
    }
    // Format 3 is chosen and the sheet saved while its rows are still the stored ones, so the
    // change made afterwards is seen only by the print and the positioning button.
    click(w, "rb_3");
    click(w, "cb_1");
    return w;
}

// The saved sheet once its slot's rows were changed (%1 in the statement is the slot).
ui::Window *sheetWith(Fixture &f, const QString &form, const QString &change)
{
    ui::Window *w = savedSheet(f, form);
    // The statement is run after the save, e.g. "DELETE FROM sescr WHERE no = %1" becomes "… no =
    // 3" for w_xjzp and "… no = 24" for w_yhdh.
    f.exec(change.arg(formOf(form).slot));
    return w;
}

// Both data functions add every row once per form, so each case runs for both sheets.
const QStringList kForms = {"w_xjzp", "w_yhdh"};

} // namespace

class tst_unusablerows : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { brevik::registerWindows(); }
    // Each case starts on the recording backend with no calls left over, so an empty
    // print::recorded() shows that the refused print opened no job.
    void init()
    {
        print::setBackend(print::Backend::Recording);
        print::clearRecorded();
    }

    void refusedWithItsReason_data();
    void refusedWithItsReason();
    void storableValuesPrint_data();
    void storableValuesPrint();
};

void tst_unusablerows::refusedWithItsReason_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("change");  // %1 is the slot
    QTest::addColumn<QString>("printed"); // the print's message
    QTest::addColumn<QString>("layout");  // the layout window's, empty for none
    QTest::addColumn<bool>("designSize");

    // The expected texts are built from shared pieces: reset and resetFont end the print's
    // message, save and size end the layout window's; row and fonts keep %1 for the slot, filled
    // with arg() in refusedWithItsReason.
    const QString reset = QStringLiteral("，不能打印。请在打印定位中重新设定。");
    const QString resetFont = QStringLiteral("，不能打印。请在打印定位的“字号及转行设定”中重新设定。");
    const QString save = QStringLiteral("。请重新设定后按“保存设置”。");
    const QString size = QStringLiteral("。请重新输入页面尺寸后按“设置”。");
    const QString row = QStringLiteral("第%1号打印位置记录的");
    const QString fonts = QStringLiteral("第%1号字号及转行记录的");
    // designSize is true only for a missing layout row or an unusable page size, the cases where
    // the layout window cannot take its width from the row.
    const struct {
        const char *tag;
        QString change, printed, layout;
        bool designSize;
    } rows[] = {
        {"no layout row", "DELETE FROM sescr WHERE no = %1",
         "没有第%1号打印位置记录，不能打印。请从备份恢复数据库。",
         "没有第%1号打印位置记录，设置无法保存。请从备份恢复数据库。", true},
        {"no font row", "DELETE FROM sefonent WHERE seno = %1",
         "没有第%1号字号及转行记录，不能打印。请从备份恢复数据库。", "", false},
        {"jj -186", "UPDATE sescr SET jj = -186 WHERE no = %1", row + "“jj”（金额栏间距）是 -186" + reset,
         row + "“jj”（金额栏间距）是 -186" + save, false},
        {"jj 0", "UPDATE sescr SET jj = 0 WHERE no = %1", row + "“jj”（金额栏间距）是 0" + reset,
         row + "“jj”（金额栏间距）是 0" + save, false},
        {"jj NULL", "UPDATE sescr SET jj = NULL WHERE no = %1", row + "“jj”（金额栏间距）是空值" + reset,
         row + "“jj”（金额栏间距）是空值" + save, false},
        {"jj a text", "UPDATE sescr SET jj = 'abc' WHERE no = %1", row + "“jj”（金额栏间距）是“abc”" + reset,
         row + "“jj”（金额栏间距）是“abc”" + save, false},
        {"coordinate 10^9", "UPDATE sescr SET x15w = 1000000000 WHERE no = %1",
         row + "“x15w”（第15项横坐标）是 1000000000" + reset, row + "“x15w”（第15项横坐标）是 1000000000" + save,
         false},
        {"coordinate NULL", "UPDATE sescr SET y4w = NULL WHERE no = %1", row + "“y4w”（第4项纵坐标）是空值" + reset,
         row + "“y4w”（第4项纵坐标）是空值" + save, false},
        {"sefont1 -5", "UPDATE sefonent SET sefont1 = -5 WHERE seno = %1",
         fonts + "“sefont1”（普通字体字号）是 -5" + resetFont, "", false},
        {"sefont1 100000", "UPDATE sefonent SET sefont1 = 100000 WHERE seno = %1",
         fonts + "“sefont1”（普通字体字号）是 100000" + resetFont, "", false},
        {"sehigh3 1000", "UPDATE sefonent SET sehigh3 = 1000 WHERE seno = %1",
         fonts + "“sehigh3”（第3项行间距）是 1000" + resetFont, "", false},
        {"sex 0", "UPDATE sescr SET sex = 0 WHERE no = %1", row + "“sex”（页面长度）是 0" + reset,
         row + "“sex”（页面长度）是 0" + size, true},
        {"sey NULL", "UPDATE sescr SET sey = NULL WHERE no = %1", row + "“sey”（页面宽度）是空值" + reset,
         row + "“sey”（页面宽度）是空值" + size, true},
        {"page size NULL", "UPDATE sescr SET sex = NULL, sey = NULL WHERE no = %1",
         row + "“sex”（页面长度）是空值" + reset, row + "“sex”（页面长度）是空值" + size, true},
    };
    for (const QString &form : kForms)
        for (const auto &r : rows)
            QTest::addRow("%s %s", qPrintable(form), r.tag)
                << form << r.change << r.printed << r.layout << r.designSize;
}

void tst_unusablerows::refusedWithItsReason()
{
    QFETCH(QString, form);
    QFETCH(QString, change);
    QFETCH(QString, printed);
    QFETCH(QString, layout);
    QFETCH(bool, designSize);
    const Form shape = formOf(form);
    Fixture f;
    QVERIFY(f.connect());
    ui::Window *w = sheetWith(f, form, change);
    // Read before the click for the width check: a sex of 6812 would give a window 3406 units
    // wide. Rows whose sex is NULL read 0 here, but those rows all expect the design width
    // instead.
    const int sex = f.scalar("SELECT sex FROM sescr WHERE no = ?", {shape.slot}).toInt();

    click(w, "cb_2");
    QCOMPARE(g::acer, shape.slot);
    QVERIFY(print::recorded().isEmpty()); // no job opened
    QCOMPARE(f.boxes.size(), 1);
    QCOMPARE(f.boxes.at(0).title, QStringLiteral("错误!"));
    QCOMPARE(f.boxes.at(0).text, printed.arg(shape.slot));
    QVERIFY(!enabled(w, "cb_3")); // nothing printed: the next sheet is not offered

    // The refused print must not stop the positioning button: the layout window still opens for
    // the same slot.
    click(w, shape.positioning);
    auto *lw = qobject_cast<layout::LayoutWindow *>(ui::findWindow(shape.layoutWindow));
    QVERIFY(lw);
    QCOMPARE(lw->pageWidthUnits(), designSize ? shape.designWidth : sex / 2);
    // A height above 100 stands for a window the operator can work in, not one sized from the
    // unusable row.
    QVERIFY(lw->height() > 100);
    // Font-row cases leave the layout window silent, so only the print's box is there; layout-row
    // cases add the window's own message as the second box.
    QCOMPARE(f.boxes.size(), layout.isEmpty() ? 1 : 2);
    if (!layout.isEmpty())
        QCOMPARE(f.boxes.at(1).text, layout.arg(shape.slot));
    // Closing the window ends the case with no layout window left open.
    lw->close();
}

void tst_unusablerows::storableValuesPrint_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("change");
    // Each change sets values at the edge of what the windows store: jj at 1 and 32767,
    // coordinates at the 16-bit bounds, font sizes 0 and 99, splits 0 to 99 and spacings 0 to 999,
    // and a page of sex 2.
    const struct {
        const char *tag, *change;
    } rows[] = {
        {"jj 1", "UPDATE sescr SET jj = 1 WHERE no = %1"},
        {"jj 16 bits", "UPDATE sescr SET jj = 32767 WHERE no = %1"},
        {"coordinates at the 16-bit bounds", "UPDATE sescr SET x15w = -32768, y15w = 32767 WHERE no = %1"},
        {"odd coordinate", "UPDATE sescr SET x4w = 301 WHERE no = %1"},
        {"font sizes 0 and 99", "UPDATE sefonent SET sefont1 = 0, sefont3 = 99 WHERE seno = %1"},
        {"splits at the boxes' bounds",
         "UPDATE sefonent SET senter1 = 0, senter4 = 99, sehigh1 = 0, sehigh4 = 999 WHERE seno = %1"},
        {"smallest page", "UPDATE sescr SET sex = 2, sey = 32767 WHERE no = %1"},
    };
    for (const QString &form : kForms)
        for (const auto &r : rows)
            QTest::addRow("%s %s", qPrintable(form), r.tag) << form << QString::fromUtf8(r.change);
}

void tst_unusablerows::storableValuesPrint()
{
    QFETCH(QString, form);
    QFETCH(QString, change);
    Fixture f;
    QVERIFY(f.connect());
    ui::Window *w = sheetWith(f, form, change);
    click(w, "cb_2");
    // The failure message shows the first box's text; value(0) gives an empty text when there is
    // no box.
    QVERIFY2(f.boxes.isEmpty(), qPrintable(f.boxes.value(0).text));
    const QStringList calls = recordedCalls();
    // value(0) gives an empty text when nothing was recorded, so the check fails rather than
    // reading past the list.
    QVERIFY(calls.value(0).startsWith(QStringLiteral("open(")));
    QCOMPARE(calls.last(), QStringLiteral("close()"));
    QVERIFY(enabled(w, "cb_3"));
}

QTEST_MAIN(tst_unusablerows)
#include "tst_unusablerows.moc"
