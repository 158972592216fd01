// The layout windows: half-scale placing of the stored positions, dragging the sample fields, the save of
// the family's columns into the slot captured at open, the page size and each window's own differences.
#include "layouttest.h"

#include "app/windows.h"

#include "layout/font_window.h"
#include "layout/layout_units.h"
#include "layout/layout_window.h"
#include "layout/sample_fields.h"
#include "platform/balloon.h"
#include "platform/controls.h"
#include "platform/units.h"

#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace layouttest;

namespace {
// pair is the number k of the xKw/yKw columns. control is the widget placed from that pair.
// airSlot is the g::air index whose text the control shows, or 0 when it shows none.
struct Expected {
    int pair;
    QString control;
    int airSlot;
};

// Pairs 1..14 are st_1..st_14 with their own sample texts and pair 15 the grid; the rest per window.
QList<Expected> samplesOf(const QString &window)
{
    QList<Expected> out;
    for (int k = 1; k <= 14; ++k)
        out << Expected{k, QStringLiteral("st_%1").arg(k), k};
    out << Expected{15, "uo_1", 0};
    if (window == "w_setprint3")
        out << Expected{16, "st_15", 25} << Expected{17, "st_16", 26} << Expected{18, "st_17", 27}
            << Expected{19, "st_18", 28};
    if (window == "w_setprint1")
        out << Expected{16, "st_15", 25} << Expected{17, "st_35", 12} << Expected{18, "st_36", 13};
    if (window == "w_setprint4")
        out << Expected{16, "st_19", 27} << Expected{17, "st_28", 26};
    return out;
}

layout::LayoutWindow *layoutWindow(ui::Window *w) { return qobject_cast<layout::LayoutWindow *>(w); }

// Falls back to the label of that name when no line edit has it. This lets one helper read both
// page-size boxes and sample fields.
QString text(ui::Window *w, const QString &name)
{
    if (auto *e = w->get<QLineEdit>(name))
        return e->text();
    return w->get<QLabel>(name)->text();
}

void click(ui::Window *w, const QString &button) { w->get<QAbstractButton>(button)->click(); }

// Drags through the window system, as the operator's mouse does: press at a point of the window, move,
// release. The point is in the window's own coordinates.
void drag(QWidget *window, QPoint from, QPoint by)
{
    // Events go to the QWindow rather than the widget. The press lands on whatever sits under the
    // point, and the halfway move gives the drag an intermediate step as a real mouse would.
    QWindow *handle = window->windowHandle();
    QTest::mousePress(handle, Qt::LeftButton, {}, from);
    QTest::mouseMove(handle, from + by / 2);
    QTest::mouseMove(handle, from + by);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, from + by);
}

// Maps the field's centre into the window's coordinates, the space drag expects its points in.
QPoint centreOf(QWidget *window, QWidget *w) { return w->mapTo(window, w->rect().center()); }
} // namespace

class tst_layout_windows : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { registerOnce(); }

    void conversions_data();
    void conversions();
    void storedStaysWithin16Bits();
    void overLongFigureRefusedWhole();
    void wholeNumbers_data();
    void wholeNumbers();

    void open_data();
    void open();
    void saveUnmoved_data() { open_data(); }
    void saveUnmoved();
    void dragField();
    void dragGridByItsCells_data();
    void dragGridByItsCells();
    void pressOnPictureMovesNothing();
    void capturedSlot();
    void pageSize_data();
    void pageSize();
    void storedPageTooSmallOpensAtDesignSize_data();
    void storedPageTooSmallOpensAtDesignSize();
    void digitSpacing_data();
    void digitSpacing();
    void exitDropsMoves();
    void missingRow();
    void failedSaveIsReported();
    void draftHidesPairs11To13();
    void chequeShowsSlot();
    void budgetGridAndNoFontButton();
    void fontButtonOpensFontWindow_data();
    void fontButtonOpensFontWindow();
    void handOverFromChequeForm();
    void handOverAgainWhileOpen();
    void grab_data();
    void grab();
};

void tst_layout_windows::conversions_data()
{
    // toWindow halves with truncation toward zero: 301 gives 150 and -3 gives -1. toStored
    // doubles, so an odd stored value comes back one step nearer zero: 301 becomes 300 and -3
    // becomes -2.
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("shown");
    QTest::addColumn<int>("storedBack");
    QTest::newRow("odd") << 301 << 150 << 300;
    QTest::newRow("even") << 300 << 150 << 300;
    QTest::newRow("negative odd") << -3 << -1 << -2;
    QTest::newRow("zero") << 0 << 0 << 0;
    // 32767 halves to 16383 and doubles back to 32766. -32768 halves to -16384 and doubles back
    // exactly.
    QTest::newRow("largest") << 32767 << 16383 << 32766;
    QTest::newRow("smallest") << -32768 << -16384 << -32768;
}

void tst_layout_windows::conversions()
{
    QFETCH(int, stored);
    QFETCH(int, shown);
    QFETCH(int, storedBack);
    QCOMPARE(layout::toWindow(stored), shown);
    QCOMPARE(layout::toStored(shown), storedBack);
}

void tst_layout_windows::storedStaysWithin16Bits()
{
    // A field dragged far off the paper stops at the last even 16-bit value instead of wrapping around.
    QCOMPARE(layout::toStored(16383), 32766);
    // Doubling 16384 would give 32768, one past the 16-bit range, so it stops at 32766. -16384
    // doubles exactly to -32768, the lowest value.
    QCOMPARE(layout::toStored(16384), 32766);
    QCOMPARE(layout::toStored(40000), 32766);
    QCOMPARE(layout::toStored(-16384), -32768);
    QCOMPARE(layout::toStored(-40000), -32768);
}

void tst_layout_windows::wholeNumbers_data()
{
    // After trimming, the whole text must be an integer, or the result is 0; "12a" and "12.5" both
    // give 0. Integers outside 16 bits clamp to 32767 or -32768, however many digits they have.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::newRow("number") << "163" << 163;
    QTest::newRow("blanks around") << " 42 " << 42;
    QTest::newRow("negative") << "-7" << -7;
    QTest::newRow("letters") << "abc" << 0;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("decimal") << "12.5" << 0;
    QTest::newRow("digits then letters") << "12a" << 0;
    QTest::newRow("above 16 bits") << "70000" << 32767;
    QTest::newRow("below 16 bits") << "-70000" << -32768;
    QTest::newRow("more digits than any integer") << "123456789012345678901234567890" << 32767;
}

void tst_layout_windows::wholeNumbers()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    QCOMPARE(layout::wholeNumber(text), value);
}

void tst_layout_windows::open_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("slot");
    // pairs must equal the size of samplesOf for the window; open checks this.
    QTest::addColumn<int>("pairs");
    QTest::newRow("deposit form") << "w_setprint" << 30 << 15;
    QTest::newRow("draft application") << "w_setprint2" << 16 << 15;
    QTest::newRow("wire transfer") << "w_setprint3" << 23 << 19;
    QTest::newRow("transfer cheque") << "w_setprint1" << 9 << 18;
    QTest::newRow("budget voucher") << "w_setprint4" << 37 << 17;
}

void tst_layout_windows::open()
{
    QFETCH(QString, window);
    QFETCH(int, slot);
    QFETCH(int, pairs);
    Fixture f;
    QVERIFY(f.connect());
    setKnownRow(f, slot);
    fillSampleTexts();
    // setKnownRow and fillSampleTexts make the stored positions and the g::air texts predictable
    // before the window reads them at open.
    auto *w = layoutWindow(openAt(window, slot));
    QVERIFY(w);
    QCOMPARE(w->slot(), slot);
    const QList<Expected> expected = samplesOf(window);
    QCOMPARE(expected.size(), pairs);
    for (const Expected &e : expected) {
        QCOMPARE(w->sampleOf(e.pair), e.control);
        const QRect u = w->unitGeometry(e.control);
        // Each field sits at half its stored pair, truncated the same way as toWindow.
        QCOMPARE(u.topLeft(), QPoint(storedX(e.pair) / 2, storedY(e.pair) / 2));
        if (e.airSlot > 0)
            QCOMPARE(text(w, e.control), QStringLiteral("样%1").arg(e.airSlot));
    }
    QCOMPARE(w->unitGeometry("st_2").x(), -1); // -3 shows at -1
    QCOMPARE(text(w, "sle_3"), QString("163"));
    // sle_1 shows the stored length 6134 and sle_2 the width 3056; the length halves to 3067 units
    // of window width.
    QCOMPARE(text(w, "sle_1"), QString("6134"));
    QCOMPARE(text(w, "sle_2"), QString("3056"));
    QCOMPARE(w->pageWidthUnits(), 3067);
    QCOMPARE(text(w, "st_100"), QString("样30"));
    QStringList digits;
    // The digit cells show g::air 15 to 24. w_setprint4 has one more place in front, showing
    // g::air 25.
    for (QLabel *cell : w->grid()->digitCells())
        digits << cell->text();
    QStringList want;
    if (window == "w_setprint4")
        want << "样25";
    for (int k = 15; k <= 24; ++k)
        want << QStringLiteral("样%1").arg(k);
    QCOMPARE(digits, want);
    QCOMPARE(w->windowTitle(), QString(window == "w_setprint1" ? "打印设置" : "打印定位"));
}

void tst_layout_windows::saveUnmoved()
{
    QFETCH(QString, window);
    QFETCH(int, slot);
    QFETCH(int, pairs);
    Fixture f;
    QVERIFY(f.connect());
    setKnownRow(f, slot);
    const QVariantList before = rowOf(f, slot);
    const QVariantList neighbour = rowOf(f, slot + 1);
    // A row of another family: slot 40 for low slots, slot 1 otherwise, so neither lies near the
    // slot under test.
    const QVariantList otherFamily = rowOf(f, slot <= 7 ? 40 : 1);
    fillSampleTexts();
    auto *w = layoutWindow(openAt(window, slot));
    QVERIFY(w);
    // cb_3 saves positions. With nothing moved, each of the window's pairs is still rewritten
    // through toStored(toWindow()).
    click(w, "cb_3");
    QVERIFY(f.boxes.isEmpty());
    const QVariantList after = rowOf(f, slot);
    const QStringList columns = allColumns();
    for (int k = 1; k <= 19; ++k) {
        // The window's pairs come back as twice their truncated half; the others are never touched.
        const int x = after.at(2 * (k - 1)).toInt(), y = after.at(2 * (k - 1) + 1).toInt();
        if (k <= pairs) {
            // For example, a stored 301 is written back as 300.
            QCOMPARE(x, 2 * (storedX(k) / 2));
            QCOMPARE(y, 2 * (storedY(k) / 2));
        } else {
            QCOMPARE(x, storedX(k));
            QCOMPARE(y, storedY(k));
        }
    }
    // Pair 2 was stored as -3 and comes back as -2.
    QCOMPARE(after.at(columns.indexOf("x2w")).toInt(), -2);
    QCOMPARE(after.at(columns.indexOf("jj")).toInt(), 163);
    // The position save leaves the page size and the spacing as stored.
    QCOMPARE(after.at(columns.indexOf("sex")), before.at(columns.indexOf("sex")));
    QCOMPARE(after.at(columns.indexOf("sey")), before.at(columns.indexOf("sey")));
    QCOMPARE(rowOf(f, slot + 1), neighbour);
    QCOMPARE(rowOf(f, slot <= 7 ? 40 : 1), otherFamily);
    // Committed: a second connection sees it.
    QCOMPARE(f.scalar("SELECT x1w FROM sescr WHERE no = ?", {slot}).toInt(), 2 * (storedX(1) / 2));
}

void tst_layout_windows::dragField()
{
    // The initial rows: fields apart from each other, every coordinate even.
    Fixture f;
    QVERIFY(f.connect());
    const QVariantList before = rowOf(f, 30);
    auto *w = layoutWindow(openAt("w_setprint", 30));
    QVERIFY(w);
    const QRect start = w->unitGeometry("st_4");
    QWidget *field = w->control("st_4");
    drag(w, centreOf(w, field), QPoint(10, 5));
    // 4.5 units per pixel across, 4 down.
    QCOMPARE(w->unitGeometry("st_4"), start.translated(45, 20));
    // The widget is placed from its units through units::toPixels, so its pixel position follows
    // the unit geometry.
    QCOMPARE(field->geometry().topLeft(), units::toPixels(start.x() + 45, start.y() + 20, 1, 1).topLeft());
    click(w, "cb_3");
    QVariantList after = rowOf(f, 30);
    const QStringList columns = allColumns();
    // Units are doubled on save: the new x4w is twice the moved unit x.
    QCOMPARE(after.at(columns.indexOf("x4w")).toInt(), 2 * (start.x() + 45));
    QCOMPARE(after.at(columns.indexOf("y4w")).toInt(), 2 * (start.y() + 20));
    // Every other value is exactly as it was.
    after[columns.indexOf("x4w")] = before.at(columns.indexOf("x4w"));
    after[columns.indexOf("y4w")] = before.at(columns.indexOf("y4w"));
    QCOMPARE(after, before);

    // Dragging back by the same travel returns the field to its exact units, not to a rounded neighbour.
    const QRect moved = w->unitGeometry("st_4");
    // 7 px across is 31.5 units, not a whole number, which makes the return trip a test of
    // exactness.
    drag(w, centreOf(w, field), QPoint(7, 3));
    drag(w, centreOf(w, field), QPoint(-7, -3));
    QCOMPARE(w->unitGeometry("st_4"), moved);
}

void tst_layout_windows::dragGridByItsCells_data()
{
    QTest::addColumn<QString>("cell");
    QTest::newRow("caption") << "st_60";
    QTest::newRow("digit") << "st_3";
}

void tst_layout_windows::dragGridByItsCells()
{
    QFETCH(QString, cell);
    Fixture f;
    QVERIFY(f.connect());
    setKnownRow(f, 30);
    fillSampleTexts();
    auto *w = layoutWindow(openAt("w_setprint", 30));
    QVERIFY(w);
    layout::DigitGrid *grid = w->grid();
    const QRect start = w->unitGeometry("uo_1");
    // st_3 names both a grid cell and a sample field, so the cell is taken from the grid, not from
    // the window.
    QLabel *pressed = grid->cell(cell);
    const QPoint captionOffset = grid->cell("st_60")->pos() - grid->cell("st_10")->pos();
    drag(w, centreOf(w, pressed), QPoint(-20, 8));
    // A press on any cell moves the whole grid uo_1: -20 px gives -90 units and 8 px gives 32
    // units.
    QCOMPARE(w->unitGeometry("uo_1"), start.translated(-90, 32));
    // Captions and digits move together.
    QCOMPARE(grid->cell("st_60")->pos() - grid->cell("st_10")->pos(), captionOffset);
    click(w, "cb_3");
    // The grid is pair 15, saved as x15w/y15w.
    QCOMPARE(f.scalar("SELECT x15w FROM sescr WHERE no = 30").toInt(), 2 * (start.x() - 90));
    QCOMPARE(f.scalar("SELECT y15w FROM sescr WHERE no = 30").toInt(), 2 * (start.y() + 32));
}

void tst_layout_windows::pressOnPictureMovesNothing()
{
    Fixture f;
    QVERIFY(f.connect());
    auto *w = layoutWindow(openAt("w_setprint", 30));
    QVERIFY(w);
    QHash<QString, QRect> before;
    for (const QString &name : w->controlNames())
        before.insert(name, w->unitGeometry(name));
    // st_31 and st_100 do not move when dragged, and neither does anything else in the window.
    drag(w, centreOf(w, w->control("st_31")), QPoint(15, 15));
    drag(w, centreOf(w, w->control("st_100")), QPoint(15, 15));
    for (const QString &name : w->controlNames())
        QCOMPARE(w->unitGeometry(name), before.value(name));
}

void tst_layout_windows::capturedSlot()
{
    Fixture f;
    QVERIFY(f.connect());
    setKnownRow(f, 30);
    const QVariantList other = rowOf(f, 31);
    auto *w = layoutWindow(openAt("w_setprint", 30));
    QVERIFY(w);
    // Another form's positioning button changes acer while the window is open.
    g::acer = 31;
    drag(w, centreOf(w, w->control("st_1")), QPoint(4, 4));
    click(w, "cb_3");
    // cb_2 stores the page size, also into the captured row 30.
    w->get<QLineEdit>("sle_1")->setText("5000");
    click(w, "cb_2");
    QCOMPARE(rowOf(f, 31), other);
    // The 4 px drag is 18 units across, so x1w becomes twice the truncated half plus 36.
    QCOMPARE(f.scalar("SELECT x1w FROM sescr WHERE no = 30").toInt(), 2 * (storedX(1) / 2 + 18));
    QCOMPARE(f.scalar("SELECT sex FROM sescr WHERE no = 30").toInt(), 5000);
    QCOMPARE(g::acer, 31);
}

void tst_layout_windows::overLongFigureRefusedWhole()
{
    // A page size is a figure: a paste wider than its box is refused whole, never cut to its first digits,
    // and the balloon at the box says so.
    Fixture f;
    QVERIFY(f.connect());
    auto *w = layoutWindow(openAt("w_setprint", 30));
    QVERIFY(w);
    // Any earlier balloon is cleared first, so the check below sees the one raised by this paste.
    balloon::hide();
    auto *box = w->get<QLineEdit>("sle_1");
    box->setFocus(Qt::MouseFocusReason);
    box->setText("5000");
    box->selectAll();
    QGuiApplication::clipboard()->setText("123456789012345678901234");
    // The pasted text replaces the selected "5000", and the box refuses the whole result.
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(box->text(), QString("5000"));
    QVERIFY(!balloon::text().isEmpty());
    QVERIFY2(balloon::text().contains("“长度”"), qPrintable(balloon::text()));
}

void tst_layout_windows::pageSize_data()
{
    QTest::addColumn<QString>("length");
    QTest::addColumn<QString>("width");
    QTest::addColumn<int>("sex");
    QTest::addColumn<int>("sey");
    QTest::addColumn<int>("windowWidth");
    // A size no print takes is refused with this, the row and the window kept as they were.
    QTest::addColumn<QString>("refusal");
    // Length and width pass through halving and doubling: 4001 is stored as 4000 and 3057 as 3056.
    // The window width is half the stored length, for example 6812 gives 3406.
    QTest::newRow("odd length") << "4001" << "3056" << 4000 << 3056 << 2000 << "";
    QTest::newRow("cheque page") << "6813" << "3057" << 6812 << 3056 << 3406 << "";
    // 99999 clamps to 32767 as text, halves to 16383 and is stored as 32766.
    QTest::newRow("beyond 16 bits") << "99999" << "3056" << 32766 << 3056 << 16383 << "";
    const QString length = "第30号打印位置记录的“页面长度”必须在 2 到 32767 之间，输入的 %1 不能使用，设置没有保存。";
    // Each refusal names the text typed: a size is halved and doubled on the way (1 would be named 0, 3 as 2),
    // and a text that is no number reads as 0.
    QTest::newRow("letters") << "abc" << "3056" << 6134 << 3056 << 3067 << length.arg("abc");
    // 1 would halve to 0, so it is refused below 2 and keeps 6134.
    QTest::newRow("one") << "1" << "3056" << 6134 << 3056 << 3067 << length.arg(1);
    QTest::newRow("negative odd") << " -41 " << "3056" << 6134 << 3056 << 3067 << length.arg(-41);
    QTest::newRow("no width") << "6813" << "" << 6134 << 3056 << 3067
                              << "第30号打印位置记录的“页面宽度”必须在 2 到 32767 之间，没有输入数值，设置没有保存。";
    // A window that cannot show the boxes that set its size could not be mended from itself.
    const QString small = "第30号打印位置记录的页面尺寸（长度 %1，宽度 %2）太小：窗口放不下“长度”“宽度”和“设置”，"
                          "长度至少要 2972，宽度至少要 264，设置没有保存。";
    // The window must fit its own size boxes, so it needs a length of at least 2972 and a width of
    // at least 264. A length of 300 fails even though it is a valid figure.
    QTest::newRow("a zero too few") << "300" << "3056" << 6134 << 3056 << 3067 << small.arg(300).arg(3056);
    QTest::newRow("too low") << "6813" << "101" << 6134 << 3056 << 3067 << small.arg(6813).arg(101);
    // 2971 is refused although halving and doubling would give 2970; the check names the typed
    // value.
    QTest::newRow("odd, a zero too few") << "2971" << "3057" << 6134 << 3056 << 3067 << small.arg(2971).arg(3057);
    // Exactly the least size passes: 2972 by 264, a window 1486 units wide.
    QTest::newRow("least") << "2972" << "264" << 2972 << 264 << 1486 << "";
}

void tst_layout_windows::pageSize()
{
    QFETCH(QString, length);
    QFETCH(QString, width);
    QFETCH(int, sex);
    QFETCH(int, sey);
    QFETCH(int, windowWidth);
    QFETCH(QString, refusal);
    Fixture f;
    QVERIFY(f.connect());
    setKnownRow(f, 30);
    // Fixes the starting size, so a refused row keeps 6134 by 3056 and a 3067-unit window.
    f.exec("UPDATE sescr SET sex = 6134, sey = 3056 WHERE no = 30");
    auto *w = layoutWindow(openAt("w_setprint", 30));
    QVERIFY(w);
    w->get<QLineEdit>("sle_1")->setText(length);
    w->get<QLineEdit>("sle_2")->setText(width);
    click(w, "cb_2");
    if (refusal.isEmpty()) {
        QVERIFY(f.boxes.isEmpty());
    } else {
        QCOMPARE(f.boxes.size(), 1);
        QCOMPARE(f.boxes.at(0).title, QString("错误!"));
        QCOMPARE(f.boxes.at(0).text, refusal);
    }
    QCOMPARE(f.scalar("SELECT sex FROM sescr WHERE no = 30").toInt(), sex);
    QCOMPARE(f.scalar("SELECT sey FROM sescr WHERE no = 30").toInt(), sey);
    QCOMPARE(w->pageWidthUnits(), windowWidth);
    // The window height always follows half the stored width.
    QCOMPARE(w->pageHeightUnits(), sey / 2);
    // The boxes keep the typed texts; positions and spacing are not written.
    QCOMPARE(text(w, "sle_1"), length);
    QCOMPARE(f.scalar("SELECT x1w FROM sescr WHERE no = 30").toInt(), storedX(1));
    QCOMPARE(f.scalar("SELECT jj FROM sescr WHERE no = 30").toInt(), 163);
    // The next opening shows the stored size.
    w->close();
    QCoreApplication::processEvents();
    w = layoutWindow(openAt("w_setprint", 30));
    // After reopening, a refused length shows as the stored 6134, not the typed text.
    QCOMPARE(text(w, "sle_1"), QString::number(sex));
}

void tst_layout_windows::storedPageTooSmallOpensAtDesignSize_data()
{
    QTest::addColumn<int>("sex");
    QTest::addColumn<int>("sey");
    QTest::newRow("a zero too few") << 300 << 3056;
    QTest::newRow("too low") << 6134 << 100;
}

void tst_layout_windows::storedPageTooSmallOpensAtDesignSize()
{
    // Stored by another program: the window would open too small to show the boxes that mend it.
    QFETCH(int, sex);
    QFETCH(int, sey);
    Fixture f;
    QVERIFY(f.connect());
    setKnownRow(f, 30);
    f.exec("UPDATE sescr SET sex = ?, sey = ? WHERE no = 30", {sex, sey});
    auto *w = layoutWindow(openAt("w_setprint", 30));
    QVERIFY(w);
    // The window opens at its design size, 3067 by 1528 units, instead of the stored one.
    QCOMPARE(w->pageWidthUnits(), 3067);
    QCOMPARE(w->pageHeightUnits(), 1528);
    QCOMPARE(f.boxes.size(), 1);
    QCOMPARE(f.boxes.at(0).text,
             QString("第30号打印位置记录的页面尺寸（长度 %1，宽度 %2）太小：窗口放不下“长度”“宽度”和“设置”，"
                     "长度至少要 2972，宽度至少要 264，现按原始尺寸显示。请重新输入页面尺寸后按“设置”。")
                 .arg(sex)
                 .arg(sey));
    // The row stays as stored until the operator sets a size.
    QCOMPARE(f.scalar("SELECT sex FROM sescr WHERE no = 30").toInt(), sex);
}

void tst_layout_windows::digitSpacing_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("jj");
    // A spacing no print takes is refused with this, the row kept as it was.
    QTest::addColumn<QString>("refusal");
    // The spacing must lie between 1 and 32767. Zero, negatives, letters and empty text are
    // refused, and the row keeps its 200.
    const QString refused = "第5号打印位置记录的“金额栏间距”必须在 1 到 32767 之间，输入的 %1 不能使用，设置没有保存。";
    QTest::newRow("as typed") << "163" << 163 << "";
    QTest::newRow("one") << "1" << 1 << "";
    // The spacing is not halved, so 70000 clamps to 32767 itself, an odd value.
    QTest::newRow("beyond 16 bits") << "70000" << 32767 << "";
    QTest::newRow("letters") << "abc" << 200 << refused.arg("abc");
    QTest::newRow("empty") << "" << 200
                           << "第5号打印位置记录的“金额栏间距”必须在 1 到 32767 之间，没有输入数值，设置没有保存。";
    QTest::newRow("zero") << "0" << 200 << refused.arg(0);
    QTest::newRow("right to left") << "-186" << 200 << refused.arg(-186);
}

void tst_layout_windows::digitSpacing()
{
    QFETCH(QString, typed);
    QFETCH(int, jj);
    QFETCH(QString, refusal);
    Fixture f;
    QVERIFY(f.connect());
    setKnownRow(f, 5);
    f.exec("UPDATE sescr SET jj = 200 WHERE no = 5");
    auto *w = layoutWindow(openAt("w_setprint1", 5));
    QVERIFY(w);
    const QVariantList before = rowOf(f, 5);
    // The drag before the save lets the test show whether the positions were written along with
    // the spacing.
    drag(w, centreOf(w, w->control("st_5")), QPoint(30, 30));
    w->get<QLineEdit>("sle_3")->setText(typed);
    click(w, "cb_3");
    QCOMPARE(f.scalar("SELECT jj FROM sescr WHERE no = 5").toInt(), jj);
    // The position save leaves the page length of slot 5 at 6135.
    QCOMPARE(f.scalar("SELECT sex FROM sescr WHERE no = 5").toInt(), 6135);
    if (refusal.isEmpty()) {
        QVERIFY(f.boxes.isEmpty());
        QVERIFY(rowOf(f, 5) != before);
    } else {
        // Nothing of the save is written, the moved field neither.
        QCOMPARE(f.boxes.size(), 1);
        QCOMPARE(f.boxes.at(0).text, refusal);
        QCOMPARE(rowOf(f, 5), before);
    }
}

void tst_layout_windows::exitDropsMoves()
{
    Fixture f;
    QVERIFY(f.connect());
    setKnownRow(f, 30);
    const QVariantList before = rowOf(f, 30);
    auto *w = layoutWindow(openAt("w_setprint", 30));
    QVERIFY(w);
    drag(w, centreOf(w, w->control("st_5")), QPoint(30, 30));
    w->get<QLineEdit>("sle_3")->setText("99");
    QPointer<QWidget> guard(w);
    // cb_1 closes the window. The close finishes during processEvents, and neither the moves nor
    // the typed spacing are written.
    click(w, "cb_1");
    QCoreApplication::processEvents();
    QVERIFY(!ui::findWindow("w_setprint"));
    QCOMPARE(rowOf(f, 30), before);
    QVERIFY(f.boxes.isEmpty());
}

void tst_layout_windows::missingRow()
{
    Fixture f;
    QVERIFY(f.connect());
    f.exec("DELETE FROM sescr WHERE no = 30");
    auto *w = layoutWindow(openAt("w_setprint", 30));
    QVERIFY(w);
    // With no row, every position reads as 0 and the spacing box shows 0.
    QCOMPARE(w->unitGeometry("st_4").topLeft(), QPoint(0, 0));
    QCOMPARE(w->unitGeometry("uo_1").topLeft(), QPoint(0, 0));
    QCOMPARE(text(w, "sle_3"), QString("0"));
    // The window takes its design size, and the operator is told at once that the row is missing.
    QCOMPARE(w->pageWidthUnits(), 3067);
    QCOMPARE(w->pageHeightUnits(), 1528);
    QCOMPARE(f.boxes.size(), 1);
    QCOMPARE(f.boxes.at(0).title, QString("错误!"));
    QCOMPARE(f.boxes.at(0).text, QString("没有第30号打印位置记录，设置无法保存。请从备份恢复数据库。"));
    // Nothing can be saved into a row that is not there.
    click(w, "cb_3");
    QCOMPARE(f.boxes.size(), 2);
    QCOMPARE(f.boxes.at(1).title, QString("错误!"));
    QVERIFY(f.boxes.at(1).text.contains("30"));
    QCOMPARE(f.scalar("SELECT COUNT(*) FROM sescr WHERE no = 30").toInt(), 0);
}

void tst_layout_windows::failedSaveIsReported()
{
    Fixture f;
    QVERIFY(f.connect());
    setKnownRow(f, 30);
    const QVariantList before = rowOf(f, 30);
    auto *w = layoutWindow(openAt("w_setprint", 30));
    QVERIFY(w);
    // The trigger aborts every UPDATE, so both the position save and the page-size save below must
    // fail with a box each.
    f.exec("CREATE TRIGGER refuse BEFORE UPDATE ON sescr BEGIN SELECT RAISE(ABORT, 'layout locked'); END");
    drag(w, centreOf(w, w->control("st_6")), QPoint(10, 10));
    click(w, "cb_3");
    QCOMPARE(f.boxes.size(), 1);
    QCOMPARE(f.boxes.at(0).title, QString("错误!"));
    QVERIFY(f.boxes.at(0).text.contains("layout locked"));
    w->get<QLineEdit>("sle_1")->setText("5000");
    click(w, "cb_2");
    QCOMPARE(f.boxes.size(), 2);
    f.exec("DROP TRIGGER refuse");
    QCOMPARE(rowOf(f, 30), before);
    // The transaction is left clean: a later save goes through.
    click(w, "cb_3");
    QCOMPARE(f.boxes.size(), 2);
    // The drag was kept in the window, so the later save writes it: x6w sits at index 10, that is
    // 2 × (6 − 1), of the row.
    QVERIFY(f.scalar("SELECT x6w FROM sescr WHERE no = 30").toInt() != before.at(10).toInt());
}

void tst_layout_windows::draftHidesPairs11To13()
{
    Fixture f;
    QVERIFY(f.connect());
    setKnownRow(f, 16);
    // Empty texts for pairs 11 to 13 hide their fields, along with the other listed controls.
    g::air[11] = g::air[12] = g::air[13] = QString();
    auto *w = layoutWindow(openAt("w_setprint2", 16));
    QVERIFY(w);
    for (const char *hidden : {"st_11", "st_12", "st_13", "st_35", "st_29", "st_26", "st_28"})
        QVERIFY2(!w->control(hidden)->isVisible(), hidden);
    for (const char *shown : {"st_10", "st_14", "st_39", "st_24", "uo_1"})
        QVERIFY2(w->control(shown)->isVisible(), shown);
    QCOMPARE(text(w, "st_39"), QString("收款人"));
    QCOMPARE(text(w, "st_24"), QString("申请人"));
    QCOMPARE(text(w, "st_33"), QString("经办"));
    QCOMPARE(w->unitGeometry("st_100").x(), 718);
    QVERIFY(w->control("cb_4")->isVisible());
    click(w, "cb_3");
    // Hidden pairs are still saved like every other pair of the window, as twice their truncated
    // half.
    for (int k = 11; k <= 13; ++k) {
        QCOMPARE(f.scalar(QString("SELECT x%1w FROM sescr WHERE no = 16").arg(k)).toInt(), 2 * (storedX(k) / 2));
        QCOMPARE(f.scalar(QString("SELECT y%1w FROM sescr WHERE no = 16").arg(k)).toInt(), 2 * (storedY(k) / 2));
    }
}

void tst_layout_windows::chequeShowsSlot()
{
    Fixture f;
    QVERIFY(f.connect());
    f.exec("UPDATE sescr SET x19w = 777 WHERE no = 10");
    const int x12 = f.scalar("SELECT x12w FROM sescr WHERE no = 10").toInt();
    const int x17 = f.scalar("SELECT x17w FROM sescr WHERE no = 10").toInt();
    const int y17 = f.scalar("SELECT y17w FROM sescr WHERE no = 10").toInt();
    fillSampleTexts();
    auto *w = layoutWindow(openAt("w_setprint1", 10));
    QVERIFY(w);
    // st_16 shows the slot number. st_35 and st_36 repeat the texts of pairs 12 and 13 from g::air
    // 12 and 13.
    QCOMPARE(text(w, "st_16"), QString("10"));
    QCOMPARE(text(w, "st_35"), text(w, "st_12"));
    QCOMPARE(text(w, "st_36"), text(w, "st_13"));
    // Moving only pair 17 changes only pair 17; pair 12, showing the same text, stays.
    drag(w, centreOf(w, w->control("st_35")), QPoint(2, 10));
    click(w, "cb_3");
    // 2 px across is 9 units, stored as +18; 10 px down is 40 units, stored as +80.
    QCOMPARE(f.scalar("SELECT x17w FROM sescr WHERE no = 10").toInt(), x17 + 18);
    QCOMPARE(f.scalar("SELECT y17w FROM sescr WHERE no = 10").toInt(), y17 + 80);
    QCOMPARE(f.scalar("SELECT x12w FROM sescr WHERE no = 10").toInt(), x12);
    // The cheque window has 18 pairs, so pair 19 keeps the 777 set above.
    QCOMPARE(f.scalar("SELECT x19w FROM sescr WHERE no = 10").toInt(), 777);
    // The cash cheque's row of the same format is another row.
    QCOMPARE(f.scalar("SELECT x17w FROM sescr WHERE no = 3").toInt(), x17);
}

void tst_layout_windows::budgetGridAndNoFontButton()
{
    Fixture f;
    QVERIFY(f.connect());
    fillSampleTexts();
    // An empty g::air 25 leaves the front place cell empty, while the next cell shows g::air 15.
    g::air[25] = QString();
    auto *w = layoutWindow(openAt("w_setprint4", 38));
    QVERIFY(w);
    QCOMPARE(w->grid()->places(), 11);
    QCOMPARE(w->grid()->digitCells().size(), 11);
    QCOMPARE(w->grid()->cell("st_12")->text(), QString());
    QCOMPARE(w->grid()->cell("st_10")->text(), QString("样15"));
    QCOMPARE(w->grid()->cell("st_15")->text(), QString("亿"));
    QCOMPARE(w->unitGeometry("uo_1").width(), 1033);
    QVERIFY(!w->control("cb_4"));
    QVERIFY(!w->control("cb_5"));
    for (QPushButton *b : w->findChildren<QPushButton *>())
        QVERIFY(b->text() != "字号及转行设定");
    QCOMPARE(text(w, "st_19"), QString("样27"));
    QCOMPARE(text(w, "st_28"), QString("样26"));
}

void tst_layout_windows::fontButtonOpensFontWindow_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("slot");
    QTest::newRow("deposit form") << "w_setprint" << "cb_4" << 33;
    QTest::newRow("draft application") << "w_setprint2" << "cb_4" << 17;
    QTest::newRow("wire transfer") << "w_setprint3" << "cb_4" << 25;
    // Cheque windows carry the font button as cb_5; the other windows carry it as cb_4.
    QTest::newRow("cheques") << "w_setprint1" << "cb_5" << 12;
}

void tst_layout_windows::fontButtonOpensFontWindow()
{
    QFETCH(QString, window);
    QFETCH(QString, button);
    QFETCH(int, slot);
    Fixture f;
    QVERIFY(f.connect());
    auto *w = layoutWindow(openAt(window, slot));
    QVERIFY(w);
    QCOMPARE(w->get<QPushButton>(button)->text(), QString("字号及转行设定"));
    // The font window must take the layout window's slot, not the 40 now in g::acer.
    g::acer = 40; // another form has changed it meanwhile
    click(w, button);
    ui::Window *fonts = ui::findWindow("w_setextenter");
    QVERIFY(fonts);
    QCOMPARE(qobject_cast<layout::FontWindow *>(fonts)->slot(), slot);
    // The font window outlives the layout window.
    w->close();
    QCoreApplication::processEvents();
    QVERIFY(ui::findWindow("w_setextenter"));
}

// The cash cheque form's positioning button hands its texts over and opens the cheque layout window.
void tst_layout_windows::handOverFromChequeForm()
{
    Fixture f;
    QVERIFY(f.connect());
    registerChequeWindows();
    ui::Window *form = ui::openWindow("w_xjzp");
    QVERIFY(form);
    QApplication::setActiveWindow(form);
    QVERIFY(QTest::qWaitForWindowActive(form));
    // Tab and processEvents after each text let the form take it in before the hand-over.
    for (const auto &[box, typed] : {std::pair{"sle_4", "某某公司"}, std::pair{"em_1", "1234.5"}}) {
        form->control(box)->setFocus(Qt::MouseFocusReason);
        typeText(form->control(box), typed);
        QTest::keyClick(form->control(box), Qt::Key_Tab);
        QCoreApplication::processEvents();
    }
    // rb_3 picks the format whose slot is 3; cb_10 hands the texts over and opens the cheque
    // layout window.
    QTest::mouseClick(form->control("rb_3"), Qt::LeftButton);
    QTest::mouseClick(form->control("cb_10"), Qt::LeftButton);
    QCoreApplication::processEvents();
    auto *w = layoutWindow(ui::findWindow("w_setprint1"));
    QVERIFY(w);
    QCOMPARE(w->slot(), 3);
    QCOMPARE(text(w, "st_16"), QString("3"));
    QCOMPARE(text(w, "st_4"), QString("某某公司"));
    QCOMPARE(text(w, "st_11"), QString("某某公司"));
    QCOMPARE(w->grid()->cell("st_7")->text(), QString("￥"));
    // 1234.5 is shown as 1234.50, with the lowest cell st_1 holding 0 and st_2 holding 5.
    QCOMPARE(w->grid()->cell("st_1")->text(), QString("0"));
    QCOMPARE(w->grid()->cell("st_2")->text(), QString("5"));
    QCOMPARE(text(w, "st_100"), QString("银行现金支票开票"));
    const int x4 = f.scalar("SELECT x4w FROM sescr WHERE no = 3").toInt();
    // The field sits at half of the stored x4w of slot 3.
    QCOMPARE(w->unitGeometry("st_4").x(), x4 / 2);
}

void tst_layout_windows::handOverAgainWhileOpen()
{
    Fixture f;
    QVERIFY(f.connect());
    registerChequeWindows();
    ui::Window *form = ui::openWindow("w_xjzp");
    QVERIFY(form);
    auto typeInto = [form](const char *box, const QString &typed) {
        auto *e = form->get<QLineEdit>(box);
        e->setFocus(Qt::MouseFocusReason);
        // Selecting all first makes the typed text replace the box's content.
        e->selectAll();
        typeText(e, typed);
        QTest::keyClick(e, Qt::Key_Tab);
        QCoreApplication::processEvents();
    };
    auto handOver = [form](const char *radio) {
        QApplication::setActiveWindow(form);
        [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(form);
        QTest::mouseClick(form->control(radio), Qt::LeftButton);
        QTest::mouseClick(form->control("cb_10"), Qt::LeftButton);
        QCoreApplication::processEvents();
        return QPointer<layout::LayoutWindow>(layoutWindow(ui::findWindow("w_setprint1")));
    };
    typeInto("sle_4", "甲公司");
    QPointer<layout::LayoutWindow> first = handOver("rb_3");
    QVERIFY(first);
    drag(first, centreOf(first, first->control("st_4")), QPoint(4, 4));
    const QRect moved = first->unitGeometry("st_4");

    // The same hand-over again: the open window comes to the front as it is, unsaved moves included.
    QCOMPARE(handOver("rb_3"), first);
    QCOMPARE(first->unitGeometry("st_4"), moved);
    QTRY_VERIFY(QApplication::activeWindow() == first);

    // Another format: the window starts afresh on that slot, in front.
    QPointer<layout::LayoutWindow> second = handOver("rb_5");
    // A different format closes the first window, which nulls its QPointer, and opens a new one on
    // slot 5.
    QVERIFY(!first);
    QVERIFY(second);
    QCOMPARE(second->slot(), 5);
    QCOMPARE(text(second, "st_16"), QString("5"));
    QCOMPARE(second->unitGeometry("st_4").x(), f.scalar("SELECT x4w FROM sescr WHERE no = 5").toInt() / 2);
    QTRY_VERIFY(QApplication::activeWindow() == second);

    // The same format with other texts on the form: afresh with the new samples.
    typeInto("sle_4", "乙公司");
    QPointer<layout::LayoutWindow> third = handOver("rb_5");
    // The same format with a new company text also replaces the window, so the new sample shows.
    QVERIFY(!second);
    QVERIFY(third);
    QCOMPARE(third->slot(), 5);
    QCOMPARE(text(third, "st_4"), QString("乙公司"));
}

void tst_layout_windows::grab_data() { open_data(); }

// Pictures of the windows for a look by eye: only when GRAB_DIR names a folder.
void tst_layout_windows::grab()
{
    QFETCH(QString, window);
    QFETCH(int, slot);
    const QString dir = qEnvironmentVariable("GRAB_DIR");
    if (dir.isEmpty())
        QSKIP("GRAB_DIR not set");
    Fixture f;
    QVERIFY(f.connect());
    g::air = {};
    const QStringList texts = {"", "2026", "3", "5", "某某有限公司", "1234567890123", "中国工商银行", "张三",
                               "李四", "农业银行", "壹万贰仟叁佰肆拾伍元陆角柒分", "转帐支票", "1张", "123456",
                               "王五"};
    // Starts at index 1 because entry 0 of the list is unused, and fills g::air 1 to 14.
    for (int k = 1; k < texts.size(); ++k)
        g::air[std::size_t(k)] = texts.at(k);
    const QStringList digits = {"", "￥", "1", "2", "3", "4", "5", "6", "7", "8"};
    // g::air 15 to 24 get the grid's digit texts, with an empty first place and "￥" in the second.
    for (int k = 0; k < 10; ++k)
        g::air[std::size_t(15 + k)] = digits.at(k);
    g::air[25] = "县";
    g::air[26] = "建设银行";
    g::air[27] = "货款";
    g::air[28] = "赵六";
    g::air[30] = "银行进帐单";
    auto *w = layoutWindow(openAt(window, slot));
    QVERIFY(w);
    QVERIFY(w->grab().save(QDir(dir).filePath(window + ".png")));
    // For the deposit window on slot 30, the font window is also captured, after its family-4 load
    // has run.
    if (window == "w_setprint") {
        click(w, "cb_4");
        auto *fonts = ui::findWindow("w_setextenter");
        fonts->get<QAbstractButton>("cb_4")->click();
        QCoreApplication::processEvents();
        QVERIFY(fonts->grab().save(QDir(dir).filePath("w_setextenter.png")));
    }
}

QTEST_MAIN(tst_layout_windows)
#include "tst_layout_windows.moc"
