// The font and line-split window: the family button offered by the slot, the load of the slot's font row,
// the save of its eleven values, the limits of its boxes and the slot it keeps.
#include "layouttest.h"

#include "layout/font_window.h"
#include "layout/layout_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace layouttest;

namespace {
// Sets g::acer to the slot before opening, because a font window opened without a layout window
// reads its slot from there. Returns null when the opened window is not a FontWindow. The exposure
// result is dropped, so a slow display does not fail the helper itself.
layout::FontWindow *openFonts(int slot, ui::Window *opener = nullptr)
{
    g::acer = slot;
    auto *w = qobject_cast<layout::FontWindow *>(ui::openWindow("w_setextenter", opener));
    if (w) {
        QApplication::setActiveWindow(w);
        [[maybe_unused]] const bool exposed = QTest::qWaitForWindowExposed(w);
    }
    return w;
}

// Box n is control em_n. Boxes 1 to 11 follow the order of kColumns, so box n saves into column n
// - 1 of that list.
layout::NumberBox *box(ui::Window *w, int n) { return w->get<layout::NumberBox>(QStringLiteral("em_%1").arg(n)); }

QStringList boxTexts(ui::Window *w)
{
    QStringList out;
    for (int n = 1; n <= 11; ++n)
        out << box(w, n)->text();
    return out;
}

// Reads st_4 to st_7. Before a family is loaded these show their own digits "4" to "7"; after a
// load they show the family's four long-field names.
QStringList labels(ui::Window *w)
{
    QStringList out;
    for (int n = 4; n <= 7; ++n)
        out << w->get<QLabel>(QStringLiteral("st_%1").arg(n))->text();
    return out;
}

bool enabled(ui::Window *w, const QString &name) { return w->control(name)->isEnabled(); }

// Clicks a family button and lets the posted load run.
void chooseFamily(ui::Window *w, int family)
{
    // The click only posts the load. Without processEvents, the boxes and labels would still hold
    // their old texts when the caller reads them.
    w->get<QAbstractButton>(QStringLiteral("cb_%1").arg(family))->click();
    QCoreApplication::processEvents();
}

// Column order matches box order: three font sizes, then four line-split lengths, then four
// offsets. fontRow and setFontRow both rely on it, so their lists compare directly with boxTexts.
const QStringList kColumns = {"sefont1", "sefont2", "sefont3", "senter1", "senter2", "senter3",
                              "senter4", "sehigh1", "sehigh2", "sehigh3", "sehigh4"};

QStringList fontRow(Fixture &f, int slot)
{
    QStringList out;
    for (const QString &c : kColumns)
        out << f.scalar(QStringLiteral("SELECT %1 FROM sefonent WHERE seno = ?").arg(c), {slot}).toString();
    return out;
}

// Builds "sefont1 = ?, …, sehigh4 = ?" and binds the values in kColumns order, with the slot bound
// last for the WHERE clause. values must hold at least eleven entries.
void setFontRow(Fixture &f, int slot, const QList<int> &values)
{
    QStringList set;
    QVariantList args;
    for (int i = 0; i < kColumns.size(); ++i) {
        set << kColumns.at(i) + " = ?";
        args << values.at(i);
    }
    args << slot;
    f.exec(QStringLiteral("UPDATE sefonent SET %1 WHERE seno = ?").arg(set.join(", ")), args);
}

void typeInto(QWidget *w, const QString &keys)
{
    // Ctrl+A then Delete empties the box whatever it held. Tab then leaves the box, as an operator
    // would, before the test reads or saves it.
    w->setFocus();
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(w, Qt::Key_Delete);
    QTest::keyClicks(w, keys);
    QTest::keyClick(w, Qt::Key_Tab);
}
} // namespace

class tst_font_window : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { registerOnce(); }

    void familyBySlot_data();
    void familyBySlot();
    void emptyAtOpen();
    void familyButtonLoads_data();
    void familyButtonLoads();
    void reloadDropsTyping();
    void save();
    void boxLimits_data();
    void boxLimits();
    void emptyBoxSavesZero();
    void storedBeyondBox();
    void missingRow();
    void failedSaveIsReported();
    void keepsItsSlot();
    void layoutWindowsSlot();
    void exitDropsTyping();
};

void tst_font_window::familyBySlot_data()
{
    // Slots 1–14 give family 1, 15–21 family 2, 22–28 family 3 and 29–35 family 4. Zero, negatives
    // and slots past 35 give 0, meaning no family button is enabled. Each row sits on or near a
    // range edge.
    QTest::addColumn<int>("slot");
    QTest::addColumn<int>("family");
    for (int slot : {1, 8, 14})
        QTest::addRow("cheque %d", slot) << slot << 1;
    for (int slot : {15, 21})
        QTest::addRow("draft %d", slot) << slot << 2;
    for (int slot : {22, 28})
        QTest::addRow("wire %d", slot) << slot << 3;
    for (int slot : {29, 35})
        QTest::addRow("deposit %d", slot) << slot << 4;
    for (int slot : {0, 36, 42, -1})
        QTest::addRow("none %d", slot) << slot << 0;
}

void tst_font_window::familyBySlot()
{
    QFETCH(int, slot);
    QFETCH(int, family);
    Fixture f;
    QVERIFY(f.connect());
    auto *w = openFonts(slot);
    QVERIFY(w);
    for (int b = 1; b <= 4; ++b)
        QCOMPARE(enabled(w, QStringLiteral("cb_%1").arg(b)), b == family);
    // cb_6 is the exit and is enabled from the start. cb_5, the save, stays disabled until a
    // family button has loaded the row.
    QVERIFY(enabled(w, "cb_6"));
    QVERIFY(!enabled(w, "cb_5"));
    QVERIFY(!w->control("cb_7")->isVisible());
}

void tst_font_window::emptyAtOpen()
{
    Fixture f;
    QVERIFY(f.connect());
    auto *w = openFonts(3);
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QString("字号及转行设定"));
    // Opening alone loads nothing: all eleven boxes and the caption st_10 stay empty until a
    // family button is pressed.
    QCOMPARE(boxTexts(w), QStringList(11, QString()));
    QCOMPARE(labels(w), QStringList({"4", "5", "6", "7"}));
    QCOMPARE(w->get<QLabel>("st_10")->text(), QString());
}

void tst_font_window::familyButtonLoads_data()
{
    QTest::addColumn<int>("slot");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("longFields");
    // One slot per family: each row gives the family's button caption and the four long-field
    // names its load shows.
    QTest::newRow("cheques") << 9 << "现金转帐支票"
                             << QStringList{"存根栏单位名称", "存根栏单位用途", "单位名称", "用途"};
    QTest::newRow("draft") << 20 << "汇票申请书" << QStringList{"申请人名称", "用途", "收款人名称", "代理付款行"};
    QTest::newRow("wire") << 22 << "银行电汇" << QStringList{"汇款人全称", "汇出行名", "收款人全称", "汇入行名"};
    QTest::newRow("deposit") << 35 << "进帐单"
                             << QStringList{"出票人全称", "出票人开户银行", "收款人全称", "收款人开户银行"};
}

void tst_font_window::familyButtonLoads()
{
    QFETCH(int, slot);
    QFETCH(QString, caption);
    QFETCH(QStringList, longFields);
    Fixture f;
    QVERIFY(f.connect());
    // Every value differs, so a box wired to the wrong column would show up. 999 also checks that
    // the three-digit offset boxes take their full width.
    setFontRow(f, slot, {11, 14, 9, 20, 21, 22, 23, 100, 200, 300, 999});
    auto *w = openFonts(slot);
    QVERIFY(w);
    // familyOfSlot maps the slot to its family number, for example 9 to 1 and 35 to 4, matching
    // familyBySlot_data.
    const int family = layout::FontWindow::familyOfSlot(slot);
    QCOMPARE(w->get<QPushButton>(QStringLiteral("cb_%1").arg(family))->text(), caption);
    chooseFamily(w, family);
    QCOMPARE(w->get<QLabel>("st_10")->text(), caption);
    QCOMPARE(labels(w), longFields);
    QCOMPARE(boxTexts(w), QStringList({"11", "14", "9", "20", "21", "22", "23", "100", "200", "300", "999"}));
    // A successful load is what enables the save button.
    QVERIFY(enabled(w, "cb_5"));
}

void tst_font_window::reloadDropsTyping()
{
    Fixture f;
    QVERIFY(f.connect());
    auto *w = openFonts(30);
    chooseFamily(w, 4);
    typeInto(box(w, 2), "33");
    QCOMPARE(box(w, 2)->text(), QString("33"));
    // Pressing the family button again reloads from the row. The typed 33 in box 2 gives way to
    // the stored 12.
    chooseFamily(w, 4);
    QCOMPARE(box(w, 2)->text(), QString("12"));
}

void tst_font_window::save()
{
    Fixture f;
    QVERIFY(f.connect());
    // Rows 2 and 10 are read first so the test can prove that the save writes only row 9.
    const QStringList cashRow = fontRow(f, 2);
    const QStringList neighbour = fontRow(f, 10);
    auto *w = openFonts(9);
    chooseFamily(w, 1);
    typeInto(box(w, 1), "14");
    typeInto(box(w, 7), "36");
    typeInto(box(w, 11), "175");
    w->get<QAbstractButton>("cb_5")->click();
    QVERIFY(f.boxes.isEmpty());
    // The typed 14, 36 and 175 appear in boxes 1, 7 and 11. Every other column is written back
    // with the value loaded from the row.
    QCOMPARE(fontRow(f, 9), QStringList({"14", "12", "10", "40", "40", "40", "36", "150", "150", "150", "175"}));
    QCOMPARE(fontRow(f, 2), cashRow);
    QCOMPARE(fontRow(f, 10), neighbour);
    // The save binds numbers, not box texts. SQLite therefore stores integers, which the print
    // side can read.
    QCOMPARE(f.scalar("SELECT typeof(sefont1) FROM sefonent WHERE seno = 9").toString(), QString("integer"));
    // Saved: save waits for the family button again; the boxes keep what was written.
    QVERIFY(!enabled(w, "cb_5"));
    QCOMPARE(box(w, 1)->text(), QString("14"));
    // Pressing the family button again reloads and re-enables the save.
    chooseFamily(w, 1);
    QVERIFY(enabled(w, "cb_5"));
}

void tst_font_window::boxLimits_data()
{
    QTest::addColumn<int>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    // Box 1 (font size) and box 5 (split length) take two digits; box 8 (offset) takes three.
    // Letters and the minus sign are dropped as typed, so "a1b" leaves "1".
    QTest::newRow("font size, two digits") << 1 << "123" << "12";
    QTest::newRow("split length, two digits") << 5 << "999" << "99";
    QTest::newRow("offset, three digits") << 8 << "1234" << "123";
    QTest::newRow("letters refused") << 3 << "a1b" << "1";
    QTest::newRow("minus refused") << 9 << "-5" << "5";
}

void tst_font_window::boxLimits()
{
    QFETCH(int, box);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    Fixture f;
    QVERIFY(f.connect());
    auto *w = openFonts(30);
    chooseFamily(w, 4);
    // The QFETCH variable named box hides the helper, so the helper is reached through the global
    // scope.
    typeInto(::box(w, box), typed);
    QCOMPARE(::box(w, box)->text(), shown);
    w->get<QAbstractButton>("cb_5")->click();
    // The saved column, kColumns at box - 1, holds exactly what the box shows after its limits
    // were applied.
    QCOMPARE(f.scalar(QStringLiteral("SELECT %1 FROM sefonent WHERE seno = 30").arg(kColumns.at(box - 1))).toString(),
             shown);
}

void tst_font_window::emptyBoxSavesZero()
{
    Fixture f;
    QVERIFY(f.connect());
    auto *w = openFonts(30);
    chooseFamily(w, 4);
    // Typing nothing leaves the box empty. The save must still write the integer 0, not NULL or
    // empty text.
    typeInto(box(w, 4), "");
    QCOMPARE(box(w, 4)->text(), QString());
    w->get<QAbstractButton>("cb_5")->click();
    QCOMPARE(f.scalar("SELECT senter1 FROM sefonent WHERE seno = 30").toInt(), 0);
    QCOMPARE(f.scalar("SELECT typeof(senter1) FROM sefonent WHERE seno = 30").toString(), QString("integer"));
}

void tst_font_window::storedBeyondBox()
{
    Fixture f;
    QVERIFY(f.connect());
    // Three values exceed their boxes: 150 does not fit two digits, 1500 does not fit three, and
    // -4 is negative.
    setFontRow(f, 30, {150, 12, 10, 40, 40, 40, 40, 1500, 150, 150, -4});
    auto *w = openFonts(30);
    chooseFamily(w, 4);
    // Each is cut to what the box can show: 150 to 99, 1500 to 999 and -4 to 0.
    QCOMPARE(box(w, 1)->text(), QString("99"));
    QCOMPARE(box(w, 8)->text(), QString("999"));
    QCOMPARE(box(w, 11)->text(), QString("0"));
    // The first of them is named: a print of this slot is refused until the row is saved again.
    QCOMPARE(f.boxes.size(), 1);
    QCOMPARE(f.boxes.at(0).text, QString("第30号字号及转行记录的“sefont1”（普通字体字号）是 150。请重新设定后按“保存设置”。"));
}

void tst_font_window::missingRow()
{
    Fixture f;
    QVERIFY(f.connect());
    // With the row deleted, the family load finds nothing. It reports this once and leaves the
    // boxes empty.
    f.exec("DELETE FROM sefonent WHERE seno = 30");
    auto *w = openFonts(30);
    chooseFamily(w, 4);
    QCOMPARE(boxTexts(w), QStringList(11, QString()));
    QCOMPARE(f.boxes.size(), 1);
    QCOMPARE(f.boxes.at(0).title, QString("错误!"));
    QCOMPARE(f.boxes.at(0).text, QString("没有第30号字号及转行记录，设置无法保存。请从备份恢复数据库。"));
    w->get<QAbstractButton>("cb_5")->click();
    // The save is refused with a second error box, and the row count shows no row was added back.
    QCOMPARE(f.boxes.size(), 2);
    QCOMPARE(f.boxes.at(1).title, QString("错误!"));
    QCOMPARE(f.scalar("SELECT COUNT(*) FROM sefonent").toInt(), 34);
}

void tst_font_window::failedSaveIsReported()
{
    Fixture f;
    QVERIFY(f.connect());
    const QStringList before = fontRow(f, 30);
    auto *w = openFonts(30);
    chooseFamily(w, 4);
    // The trigger makes every UPDATE of the table abort with its message. The window's report must
    // carry the database's own text.
    f.exec("CREATE TRIGGER refuse BEFORE UPDATE ON sefonent BEGIN SELECT RAISE(ABORT, 'fonts locked'); END");
    typeInto(box(w, 1), "20");
    w->get<QAbstractButton>("cb_5")->click();
    QCOMPARE(f.boxes.size(), 1);
    QVERIFY(f.boxes.at(0).text.contains("fonts locked"));
    // Not saved: save stays available.
    QVERIFY(enabled(w, "cb_5"));
    f.exec("DROP TRIGGER refuse");
    // After the trigger is dropped, the row is as before. The box still holds the typed 20, so a
    // second save writes it.
    QCOMPARE(fontRow(f, 30), before);
    w->get<QAbstractButton>("cb_5")->click();
    QCOMPARE(f.scalar("SELECT sefont1 FROM sefonent WHERE seno = 30").toInt(), 20);
}

void tst_font_window::keepsItsSlot()
{
    Fixture f;
    QVERIFY(f.connect());
    const QStringList other = fontRow(f, 3);
    auto *w = openFonts(31);
    // The window captured slot 31 at open, so changing g::acer afterwards must not redirect the
    // load or the save.
    g::acer = 3;
    chooseFamily(w, 4);
    typeInto(box(w, 3), "8");
    w->get<QAbstractButton>("cb_5")->click();
    QCOMPARE(f.scalar("SELECT sefont3 FROM sefonent WHERE seno = 31").toInt(), 8);
    QCOMPARE(fontRow(f, 3), other);
}

void tst_font_window::layoutWindowsSlot()
{
    Fixture f;
    QVERIFY(f.connect());
    // The layout window captures slot 24 at open. openFonts then sets g::acer to 2, but the font
    // window takes the slot of the layout window that opened it.
    g::acer = 24;
    auto *layoutWindow = qobject_cast<layout::LayoutWindow *>(ui::openWindow("w_setprint3"));
    QVERIFY(layoutWindow);
    // A form changed acer after the layout window opened: the font window follows the layout window.
    auto *w = openFonts(2, layoutWindow);
    QCOMPARE(w->slot(), 24);
    // Slot 24 lies in family 3 (22–28), so only cb_3 is enabled.
    QVERIFY(enabled(w, "cb_3"));
    QVERIFY(!enabled(w, "cb_1"));

    // The font button of another layout window, for another slot, starts the font window afresh for it.
    chooseFamily(w, 3);
    // g::acer is still 2 from openFonts, so this cheque layout window opens on slot 2.
    auto *cheques = qobject_cast<layout::LayoutWindow *>(ui::openWindow("w_setprint1"));
    QCOMPARE(cheques->slot(), 2);
    QApplication::setActiveWindow(cheques);
    QTRY_VERIFY(QApplication::activeWindow() == cheques);
    cheques->get<QAbstractButton>("cb_5")->click();
    QCoreApplication::processEvents();
    // The font window is looked up again because the old one is replaced. The new one has no
    // family loaded yet, so its caption is empty and its family-1 button is enabled for slot 2.
    auto *again = qobject_cast<layout::FontWindow *>(ui::findWindow("w_setextenter"));
    QVERIFY(again);
    QCOMPARE(again->slot(), 2);
    // The closing font window hands the activation back to its layout window; the new one stays in front.
    QTRY_VERIFY(QApplication::activeWindow() == again);
    QVERIFY(enabled(again, "cb_1"));
    QCOMPARE(again->get<QLabel>("st_10")->text(), QString());
}

void tst_font_window::exitDropsTyping()
{
    Fixture f;
    QVERIFY(f.connect());
    const QStringList before = fontRow(f, 30);
    auto *w = openFonts(30);
    chooseFamily(w, 4);
    typeInto(box(w, 1), "30");
    // cb_6 closes the window. The close completes only once events are processed, and the typed 30
    // is never written and never asked about.
    w->get<QAbstractButton>("cb_6")->click();
    QCoreApplication::processEvents();
    QVERIFY(!ui::findWindow("w_setextenter"));
    QCOMPARE(fontRow(f, 30), before);
    QVERIFY(f.boxes.isEmpty());
}

QTEST_MAIN(tst_font_window)
#include "tst_font_window.moc"
