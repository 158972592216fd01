// The book maintenance window and the reference books: open, add, delete, save, the Enter rule per book,
// the operators' rules, failed saves, the unit window's messages, printing, and the picker's re-read.
#include "fixture.h"
#include "printedpages.h"

#include "books/grid_editor.h"
#include "books/reference_books.h"
#include "books/w_passgate.h"
#include "app/windows.h"
#include "brevik.h"
#include "globals.h"
#include "pickers/picker.h"
#include "platform/controls.h"
#include "dataview/dataview.h"
#include "platform/balloon.h"
#include "platform/window.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLineEdit>
#include <QTableView>
#include <QtTest>
#include <sqlite3.h>

namespace {
// Null when no window opens or the window that opens is not a GridEditor, because qobject_cast
// returns null for other classes.
brevik::GridEditor *openBook(const QString &name, ui::Window *opener = nullptr)
{
    return qobject_cast<brevik::GridEditor *>(openActive(name, opener));
}

// The focused widget as a line edit, or null when the focus is elsewhere; the tests use this to
// tell whether a cell editor is open.
QLineEdit *editor() { return qobject_cast<QLineEdit *>(QApplication::focusWidget()); }

// Calls click() on the button directly, without a mouse event; a test that needs the mouse sends
// one itself.
void click(ui::Window *w, const QString &button) { w->get<QAbstractButton>(button)->click(); }

// The editor must open on the cell as soon as it becomes current. Select-all makes the typed text
// replace the old one, and Tab hands the text to the grid and moves on.
void typeInto(dw::DataView *view, int row, const QString &column, const QString &text)
{
    view->setCurrentCell(row, column);
    QLineEdit *e = editor();
    QVERIFY(e);
    e->selectAll();
    typeText(e, text);
    QTest::keyClick(e, Qt::Key_Tab);
}

// Every row of a table as stored, by row id: each column's type and bytes, so that texts that are no UTF-8
// and NULLs compare exactly.
QMap<qint64, QStringList> storedRows(Fixture &f, const QString &table, QStringList *names = nullptr)
{
    const QStringList columns =
        f.scalar(QString("SELECT group_concat(name, ',') FROM pragma_table_info('%1')").arg(table)).toString().split(u',');
    if (names)
        *names = columns;
    QStringList parts;
    // Each value becomes its type and its hex bytes: the integer 1 gives "integer:31", and NULL
    // gives "null:" because hex of NULL is empty.
    for (const QString &c : columns)
        parts << QString("typeof(%1) || ':' || hex(%1)").arg(c);
    // Hex digits and type names never contain ';', '|' or '=', so splitting on them below cannot
    // cut a value apart. Rows are ordered by rowid and keyed by it.
    const QString rows =
        f.scalar(QString("SELECT group_concat(r, ';') FROM (SELECT rowid || '=' || %1 AS r FROM %2 ORDER BY rowid)")
                     .arg(parts.join(" || '|' || "), table))
            .toString();
    QMap<qint64, QStringList> out;
    // With an empty table group_concat yields NULL, which reads as an empty string; SkipEmptyParts
    // turns that into an empty map.
    for (const QString &row : rows.split(u';', Qt::SkipEmptyParts))
        out.insert(row.section(u'=', 0, 0).toLongLong(), row.section(u'=', 1).split(u'|'));
    return out;
}

// Connects, sets the rows up and opens the window over them; null when any step fails.
brevik::GridEditor *openOver(Fixture &f, const QStringList &setup, const QString &window)
{
    // Connects first, then runs the setup, then opens the window, so the window reads the rows as
    // set up.
    if (!f.connect())
        return nullptr;
    for (const QString &sql : setup)
        f.exec(sql);
    return openBook(window);
}

// What the operator does in a grid window: "delete" the row, "add" a row and type into it, or type into the
// row ("edit"); the cells typed as "column=text". Returns the row worked on.
int work(brevik::GridEditor *w, const QString &action, int row, const QStringList &typed)
{
    // The row argument counts for delete and edit; for add it is replaced by the new row's number.
    dw::DataView *v = w->grid();
    // The row is selected first, because cb_2 deletes the current row.
    if (action == "delete") {
        v->setCurrentRow(row);
        click(w, "cb_2");
        return row;
    }
    // cb_1 appends a row, and rememberedRow reports its number.
    if (action == "add") {
        click(w, "cb_1");
        row = w->rememberedRow();
    }
    // Each cell is typed where the operator clicks into it; moving to the next one, or OK, takes the text.
    for (const QString &cell : typed) {
        // The name is the text before the first '='; the typed text is everything after it, so it
        // may contain '=' itself.
        const QString name = cell.section(u'=', 0, 0);
        // A new row is being typed from its first cell already.
        if (v->currentRow() != row || v->currentColumn() != v->buffer().columnIndex(name))
            v->setCurrentCell(row, name);
        // When the grid holds the focus without an open editor, F2 opens the editor on the current
        // cell.
        if (!editor() && QApplication::focusWidget())
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2); // the grid has the focus, not the cell
        // Without an editor nothing can be typed. The caller gets -1, so a test comparing the
        // result with the row fails.
        QLineEdit *e = editor();
        if (!e)
            return -1;
        // The last cell is left open with its text and is not taken until a later move or OK takes
        // it.
        e->selectAll();
        typeText(e, cell.section(u'=', 1));
    }
    return row;
}

// A COMMIT the engine turns into a rollback, as a full disk would fail it.
int refuseCommit(void *) { return 1; }

// Grid rows count from 1; itemString gives the text the grid shows for the cell.
QStringList column(dw::DataView *view, const QString &name)
{
    QStringList out;
    for (int r = 1; r <= view->rowCount(); ++r)
        out << view->itemString(r, name);
    return out;
}

// Nothing is written unless GRAB_DIR is set; when it is, the window's picture is saved there as
// name.png, creating the folder if needed.
void grab(QWidget *w, const QString &name)
{
    const QString dir = qEnvironmentVariable("GRAB_DIR");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    w->grab().save(dir + u'/' + name + QStringLiteral(".png"));
}
} // namespace

class tst_books : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void opensWithItsLook_data();
    void opensWithItsLook();
    void operatorsAddTypeSave();
    void operatorsRulesRefuseSave_data();
    void operatorsRulesRefuseSave();
    void deleteThenSaveScrollsToTheRememberedRow();
    void enterInTheLastCell_data();
    void enterInTheLastCell();
    void enterInAnEmptyGridAddsNothing();
    void failedSaveCommitsNothingAndKeepsEdits();
    void rowDeletedElsewhereCanBeDroppedAndTheRestSaved_data();
    void rowDeletedElsewhereCanBeDroppedAndTheRestSaved();
    void okWithACellTextThatIsNoValueSavesNothing_data();
    void okWithACellTextThatIsNoValueSavesNothing();
    void refusedSaveLeavesAddAndDeleteAvailable_data();
    void refusedSaveLeavesAddAndDeleteAvailable();
    void exitDropsEdits();
    void payeeBookAssignsKeysAndPrintsEdits();
    void printFormatsOnlyGetNewNames();
    void unitWindowMessages_data();
    void unitWindowMessages();
    void unitWindowCodes_data();
    void unitWindowCodes();
    void unitWindowSaves();
    void resizeStretchesTheGrid();
    void pickerListsRowsSavedInTheBook();
    void saveReachesExactlyTheRowChosen_data();
    void saveReachesExactlyTheRowChosen();
    void failedCommitKeepsEverythingForTheNextSave_data();
    void failedCommitKeepsEverythingForTheNextSave();
    void pasteRightAfterAdd_data();
    void pasteRightAfterAdd();
};

// Registers the book and picker windows once, for all the tests of the class.
void tst_books::initTestCase()
{
    brevik::registerWindows();
    registerPickerWindows();
}

// Closes every window after each test, so no window, focus or opener is left over for the next
// one.
void tst_books::cleanup()
{
    closeOpenWindows();
}

// The expected row counts follow the rows opensWithItsLook inserts: two accounts, two payees, one
// payer and one remark. The operator book holds only system, and print formats and unit show rows
// already in the database. A window's title and caption need not agree: the payee book is titled
// 银行帐号设定 but captioned 供应商资料.
void tst_books::opensWithItsLook_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("ok");
    QTest::addColumn<QStringList>("buttons"); // shown, left to right
    QTest::addColumn<int>("rows");
    const QStringList all{"增加", "删除", "确定", "退出"};
    const QStringList withPrint{"增加", "删除", "确定", "打印", "退出"};
    QTest::newRow("operators") << "w_passgate" << "用户设定" << "用户设定" << "确定" << all << 1;
    QTest::newRow("bank accounts") << "w_bank" << "银行帐号设定" << "银行帐号设定" << "确定" << all << 2;
    QTest::newRow("payees") << "w_skrbk" << "银行帐号设定" << "供应商资料" << "确定" << withPrint << 2;
    QTest::newRow("payers") << "w_fkrbk" << "银行帐号设定" << "销售商资料" << "确定" << withPrint << 1;
    QTest::newRow("remarks") << "w_cnbs1" << "用户设定" << "备注设定" << "保存"
                             << QStringList{"增加", "删除", "保存", "退出"} << 1;
    QTest::newRow("print formats") << "w_prsz" << "打印格式设定" << "打印格式设定" << "修改"
                                   << QStringList{"修改", "退出"} << 7;
    QTest::newRow("unit") << "w_gate" << "单位信息设置" << "单位信息设置" << "修改" << QStringList{"修改", "退出"} << 1;
}

void tst_books::opensWithItsLook()
{
    QFETCH(QString, window);
    QFETCH(QString, title);
    QFETCH(QString, caption);
    QFETCH(QString, ok);
    QFETCH(QStringList, buttons);
    QFETCH(int, rows);
    Fixture f;
    QVERIFY(f.connect());
    f.exec("INSERT INTO bankoffice (code, bankcode, bankoffice, printbank) VALUES (2, '2', '乙户', '乙行'), "
           "(1, '1', '甲户', '甲行')");
    f.exec("INSERT INTO skrbook (bs, skrname) VALUES ('b', '乙'), ('a', '甲')");
    f.exec("INSERT INTO fkrbook (bs, skrname) VALUES ('c', '丙')");
    f.exec("INSERT INTO bs_1 (cid, ctext) VALUES ('01', '货款')");
    auto *w = openBook(window);
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), title);
    QCOMPARE(w->get<QLabel>("st_1")->text(), caption);
    QCOMPARE(w->get<QAbstractButton>("cb_3")->text(), ok);
    // Only buttons that exist, are not hidden and are enabled count. They are sorted by x, so the
    // expected list reads left to right whatever the buttons are named.
    QList<QAbstractButton *> shown;
    for (const char *name : {"cb_1", "cb_2", "cb_3", "cb_4", "cb_5"})
        if (auto *b = w->get<QAbstractButton>(name); b && !b->isHidden() && b->isEnabled())
            shown << b;
    std::sort(shown.begin(), shown.end(), [](auto *a, auto *b) { return a->x() < b->x(); });
    QStringList texts;
    for (auto *b : shown)
        texts << b->text();
    QCOMPARE(texts, buttons);
    QCOMPARE(w->grid()->rowCount(), rows);
    // The focus may be on the grid itself or on a widget inside it, such as an open cell editor.
    QVERIFY(w->grid()->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == w->grid());
    // No row is remembered until an add or a delete.
    QCOMPARE(w->rememberedRow(), 0);
    grab(w, window);
}

// Adding gives row 2, remembers it, disables cb_1 until the save, and opens row 2's first cell,
// the id. Enter moves on to the name and then to the masked password, whose editor shows echo mode
// Password.
void tst_books::operatorsAddTypeSave()
{
    Fixture f;
    QVERIFY(f.connect());
    auto *w = openBook("w_passgate");
    dw::DataView *v = w->grid();
    click(w, "cb_1");
    QCOMPARE(v->rowCount(), 2);
    QCOMPARE(w->rememberedRow(), 2);
    QVERIFY(!w->control("cb_1")->isEnabled());
    // Typing along with Enter: id, name, password.
    QCOMPARE(v->currentRow(), 2);
    QCOMPARE(v->currentColumn(), 1);
    typeText(editor(), "2");
    QTest::keyClick(editor(), Qt::Key_Return);
    typeText(editor(), "出纳");
    QTest::keyClick(editor(), Qt::Key_Return);
    QCOMPARE(editor()->echoMode(), QLineEdit::Password);
    typeText(editor(), "pw");
    click(w, "cb_3");
    // The last cell is still open as OK is pressed, and its text 'pw' is saved all the same.
    QCOMPARE(f.scalar("SELECT name || '/' || passwd FROM pass WHERE id = 2").toString(), QString("出纳/pw"));
    QCOMPARE(v->rowCount(), 2);
    QCOMPARE(v->currentRow(), 2);
    // After a save the add button is enabled again.
    QVERIFY(w->control("cb_1")->isEnabled());
    QVERIFY(f.boxes.isEmpty());
    // The password cell shows only the mask.
    QCOMPARE(v->grid()->model()->index(1, 2).data().toString(), QString("*****"));
    grab(w, "w_passgate-saved");
}

void tst_books::operatorsRulesRefuseSave_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("gap in the ids") << "gap";
    QTest::newRow("repeated id") << "repeat";
    QTest::newRow("administrator deleted") << "delete system";
    QTest::newRow("administrator renamed") << "rename system";
    // The login takes off ASCII blanks only: this name would never log in as the administrator.
    QTest::newRow("administrator renamed with an ideographic space after") << "rename system\u3000";
}

// The rows have ids 1 system, 2 a, 3 b. Each change breaks one rule: deleting row 2 leaves the ids
// 1 and 3; setting row 3's id to 2 repeats an id; deleting system and renumbering the rest to 1
// and 2 leaves only the administrator missing; renaming row 1 removes the name system.
void tst_books::operatorsRulesRefuseSave()
{
    QFETCH(QString, change);
    Fixture f;
    QVERIFY(f.connect());
    f.exec("INSERT INTO pass (id, name, passwd) VALUES (2, 'a', '1'), (3, 'b', '2')");
    auto *w = openBook("w_passgate");
    dw::DataView *v = w->grid();
    if (change == "gap") {
        v->setCurrentRow(2);
        click(w, "cb_2");
    } else if (change == "repeat") {
        // setItem writes to the buffer without opening an editor.
        v->setItem(3, "id", 2);
    } else if (change == "delete system") {
        v->setCurrentRow(1);
        click(w, "cb_2");
        v->setItem(1, "id", 1);
        v->setItem(2, "id", 2);
    } else {
        v->setItem(1, "name", change == "rename system" ? QString("admin") : QString("system\u3000"));
    }
    click(w, "cb_3");
    // A refusal is one box titled 提示; the database still holds the three rows as they were.
    QCOMPARE(f.boxes.size(), 1);
    QCOMPARE(f.boxes.first().title, QString("提示"));
    // Nothing written, the edits stay.
    QCOMPARE(f.scalar("SELECT group_concat(id || name, ',') FROM (SELECT * FROM pass ORDER BY id)").toString(),
             QString("1system,2a,3b"));
    // The refused edits are still pending in the buffer, to be corrected and saved.
    QVERIFY(v->buffer().modifiedCount() + v->buffer().deletedCount() > 0);
}

void tst_books::deleteThenSaveScrollsToTheRememberedRow()
{
    Fixture f;
    QVERIFY(f.connect());
    // The three rows have codes 1 to 3 and names a to c; the delete removes row 3, c.
    f.exec("INSERT INTO bankoffice (code, bankoffice) VALUES (1, 'a'), (2, 'b'), (3, 'c')");
    auto *w = openBook("w_bank");
    dw::DataView *v = w->grid();
    v->setCurrentRow(3);
    click(w, "cb_2");
    QCOMPARE(w->rememberedRow(), 3);
    // cb_2 stays disabled from the delete until the save.
    QVERIFY(!w->control("cb_2")->isEnabled());
    click(w, "cb_3");
    QCOMPARE(column(v, "bankoffice"), (QStringList{"a", "b"}));
    // Row 3 is past the end: the grid lands on the last row.
    QCOMPARE(v->currentRow(), 2);
    QVERIFY(w->control("cb_2")->isEnabled());
    QCOMPARE(f.scalar("SELECT count(*) FROM bankoffice").toInt(), 2);
}

// Which cell's Enter appends a row depends on the book: payees append from bs and payers from
// xian, while print formats and the unit window never append. first is empty wherever nothing is
// appended.
void tst_books::enterInTheLastCell_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<bool>("appends");
    QTest::addColumn<QString>("first"); // the new row's first cell, where its typing starts
    QTest::newRow("operators: password") << "w_passgate" << "passwd" << true << "id";
    QTest::newRow("operators: name") << "w_passgate" << "name" << false << "";
    QTest::newRow("bank: print name") << "w_bank" << "printbank" << true << "code";
    QTest::newRow("payees: short code") << "w_skrbk" << "bs" << true << "bs";
    QTest::newRow("payees: county") << "w_skrbk" << "xian" << false << "";
    QTest::newRow("payers: county") << "w_fkrbk" << "xian" << true << "bs";
    QTest::newRow("payers: short code") << "w_fkrbk" << "bs" << false << "";
    QTest::newRow("remarks: ccode") << "w_cnbs1" << "ccode" << true << "cid";
    QTest::newRow("print formats: bz") << "w_prsz" << "bz" << false << "";
    QTest::newRow("unit: county") << "w_gate" << "xian" << false << "";
}

void tst_books::enterInTheLastCell()
{
    QFETCH(QString, window);
    QFETCH(QString, cell);
    QFETCH(bool, appends);
    QFETCH(QString, first);
    Fixture f;
    QVERIFY(f.connect());
    // One row in each table, so every grid has a last row to press Enter in. The operator book
    // already has system's row, and print formats and unit have rows of their own.
    f.exec("INSERT INTO bankoffice (code, bankoffice) VALUES (1, 'a')");
    f.exec("INSERT INTO skrbook (skrname) VALUES ('甲')");
    f.exec("INSERT INTO fkrbook (skrname) VALUES ('丙')");
    f.exec("INSERT INTO bs_1 (cid) VALUES ('01')");
    auto *w = openBook(window);
    dw::DataView *v = w->grid();
    const int rows = v->rowCount();
    v->setCurrentCell(rows, cell);
    QWidget *focus = QApplication::focusWidget();
    QVERIFY(focus);
    QTest::keyClick(focus, Qt::Key_Return);
    // A row is appended only by Enter in the book's own cell; from any other cell the row count
    // stays the same.
    QCOMPARE(v->rowCount(), appends ? rows + 1 : rows);
    if (appends) {
        QCOMPARE(w->rememberedRow(), rows + 1);
        // The new row starts at its first cell: what is typed next goes there, not into the last column.
        QCOMPARE(v->currentRow(), rows + 1);
        QCOMPARE(v->currentColumn(), v->buffer().columnIndex(first));
        // Again, although the add button is disabled now.
        QVERIFY(!w->control("cb_1")->isEnabled());
        // The second Enter is pressed in the same cell of the new row, so it too is in the last
        // row.
        v->setCurrentCell(rows + 1, cell);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(v->rowCount(), rows + 2);
        QCOMPARE(w->rememberedRow(), rows + 2);
        QCOMPARE(v->currentColumn(), v->buffer().columnIndex(first));
        // Rows added but never typed into are not saved.
        click(w, "cb_3");
        QCOMPARE(v->rowCount(), rows);
    }
}

// An empty grid has no last row, so Enter appends nothing.
void tst_books::enterInAnEmptyGridAddsNothing()
{
    Fixture f;
    QVERIFY(f.connect());
    auto *w = openBook("w_bank");
    QCOMPARE(w->grid()->rowCount(), 0);
    w->grid()->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(w->grid()->rowCount(), 0);
}

// The deleted row is b (code 2); the added row takes code 1, which a's row already has. The whole
// save is refused: the table still holds a and b, b's deletion is still pending, and the new row
// is still shown.
void tst_books::failedSaveCommitsNothingAndKeepsEdits()
{
    Fixture f;
    QVERIFY(f.connect());
    f.exec("INSERT INTO bankoffice (code, bankoffice) VALUES (1, 'a'), (2, 'b')");
    auto *w = openBook("w_bank");
    dw::DataView *v = w->grid();
    v->setCurrentRow(2);
    click(w, "cb_2");
    // A new account with the code of an existing one: the database refuses it.
    click(w, "cb_1");
    v->setItem(2, "code", 1);
    v->setItem(2, "bankoffice", "重号");
    click(w, "cb_3");
    // The grid reports the failure itself, with the engine's text; the check accepts any text
    // mentioning UNIQUE or a constraint.
    QCOMPARE(f.boxes.size(), 1); // the grid's own report, with the engine's text
    QVERIFY(f.boxes.first().text.contains(QStringLiteral("UNIQUE"), Qt::CaseInsensitive)
            || f.boxes.first().text.contains(QStringLiteral("constraint"), Qt::CaseInsensitive));
    QCOMPARE(f.scalar("SELECT group_concat(bankoffice, ',') FROM bankoffice").toString(), QString("a,b"));
    QCOMPARE(column(v, "bankoffice"), (QStringList{"a", "重号"}));
    QCOMPARE(v->buffer().deletedCount(), 1);
    // Corrected, it saves.
    v->setItem(2, "code", 5);
    click(w, "cb_3");
    QCOMPARE(f.scalar("SELECT group_concat(code || bankoffice, ',') FROM bankoffice").toString(), QString("1a,5重号"));
}

// Each text has the right shape for its column but is no value of it: 30 February, month 13, and a
// separator inside an amount.
void tst_books::okWithACellTextThatIsNoValueSavesNothing_data()
{
    // The window, the cell typed into and left open as OK is pressed, what it holds, and then a text it takes.
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("corrected");
    QTest::newRow("payments: a date the calendar lacks") << "gobank" << "xjzp" << "rq" << "2026.02.30" << "2026.02.28";
    QTest::newRow("receipts: a month past twelve") << "inbank" << "jzd" << "rq" << "2026.13.05" << "2026.12.05";
    QTest::newRow("payments: an amount with a misplaced separator") << "gobank" << "xjzp" << "an" << "1,5" << "15";
}

void tst_books::okWithACellTextThatIsNoValueSavesNothing()
{
    // The text is no value of the cell's type: OK writes nothing, the other edit stays, the cell stays open with
    // the text and the balloon says why; corrected, the next OK saves both.
    QFETCH(QString, window);
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(QString, typed);
    QFETCH(QString, corrected);
    Fixture f;
    // One row with kpr 'a', so the kpr edit can be told apart from the stored value afterwards.
    auto *w = openOver(f, {QString("INSERT INTO %1 (rq, xkr, an, kpr) VALUES ('2026-03-04', '甲', 1, 'a')").arg(table)},
                       window);
    QVERIFY(w);
    dw::DataView *v = w->grid();
    // kpr is taken when the editor moves on to the next cell; the second cell is left open with
    // its text as OK is pressed.
    QCOMPARE(work(w, "edit", 1, {"kpr=b", column + "=" + typed}), 1);
    // The table is read after the typing and before OK, so the comparison below shows that OK
    // wrote nothing.
    const QMap<qint64, QStringList> before = storedRows(f, table);
    // The balloon is hidden first, so any text it shows later comes from this OK.
    balloon::hide();
    click(w, "cb_3");
    QCoreApplication::processEvents();
    QCOMPARE(storedRows(f, table), before);
    // The kpr edit is still the one pending change: the refused text cost no other edit.
    QCOMPARE(v->buffer().modifiedCount(), 1);
    QVERIFY2(balloon::text().contains(typed), qPrintable(balloon::text()));
    // The editor is still open with the refused text, ready to be corrected in place.
    QVERIFY(editor());
    QCOMPARE(editor()->text(), typed);
    editor()->selectAll();
    typeText(editor(), corrected);
    click(w, "cb_3");
    QCOMPARE(f.boxes.size(), 0);
    QCOMPARE(v->buffer().modifiedCount(), 0);
    QCOMPARE(f.scalar(QString("SELECT kpr FROM %1").arg(table)).toString(), QString("b"));
    const QString stored = f.scalar(QString("SELECT %1 FROM %2").arg(column, table)).toString();
    // A date is stored with '-' where '.' was typed, so 2026.02.28 becomes 2026-02-28; the amount
    // is stored as typed, '15'.
    QCOMPARE(stored, column == "rq" ? QString(corrected).replace(u'.', u'-') : corrected);
}

void tst_books::rowDeletedElsewhereCanBeDroppedAndTheRestSaved_data()
{
    // Two rows edited; another program deletes the first meanwhile. The save is refused naming the row as
    // deleted; the operator deletes it in the window too and the next OK saves the other edit.
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("cell");
    QTest::newRow("payments") << "gobank" << "xjzp"
                              << "INSERT INTO xjzp (rq, xkr, an, kpr) VALUES ('2026-03-04', '甲', 1, 'a'), "
                                 "('2026-03-05', '乙', 2, 'b')"
                              << "kpr";
    QTest::newRow("payees") << "w_skrbk" << "skrbook"
                            << "INSERT INTO skrbook (bs, skrname, prov) VALUES ('A1', 'a', 'x'), ('B2', 'b', 'y')"
                            << "prov";
    QTest::newRow("operators, the last one") << "w_passgate" << "pass"
                                             << "INSERT INTO pass (id, name, passwd) VALUES (2, 'a', '1')"
                                             << "passwd";
}

void tst_books::rowDeletedElsewhereCanBeDroppedAndTheRestSaved()
{
    QFETCH(QString, window);
    QFETCH(QString, table);
    QFETCH(QString, setup);
    QFETCH(QString, cell);
    Fixture f;
    auto *w = openOver(f, {setup}, window);
    QVERIFY(w);
    dw::DataView *v = w->grid();
    // The last row is the one the DELETE below removes: the row with the highest rowid, taken to
    // be the grid's last row. The row before it is kept. For operators that means row 2 ('a') goes
    // and system's row is kept.
    const int gone = v->rowCount(), kept = gone - 1;
    // Each edit is left open and taken by the next step: the first by the move to the other row,
    // the second by OK.
    QCOMPARE(work(w, "edit", gone, {cell + "=改一"}), gone);
    QCOMPARE(work(w, "edit", kept, {cell + "=改二"}), kept);
    f.exec(QString("DELETE FROM %1 WHERE rowid = (SELECT max(rowid) FROM %1)").arg(table));
    const QMap<qint64, QStringList> before = storedRows(f, table);
    click(w, "cb_3");
    QCOMPARE(f.boxes.size(), 1);
    // The message names the grid row, says another program deleted it, and tells the operator to
    // delete the row here too.
    QVERIFY2(f.boxes.last().text.contains(QString("第 %1 行").arg(gone))
                 && f.boxes.last().text.contains("已被其他程序删除")
                 && f.boxes.last().text.contains("删除这一行"),
             qPrintable(f.boxes.last().text));
    // Nothing of the refused save is written, including the edit to the kept row.
    QCOMPARE(storedRows(f, table), before);
    work(w, "delete", gone, {});
    click(w, "cb_3");
    // The second save shows no box, so the count stays at 1.
    QCOMPARE(f.boxes.size(), 1);
    QCOMPARE(v->buffer().modifiedCount() + v->buffer().deletedCount(), 0);
    // Only the kept row is left, so the column holds its edit alone.
    QCOMPARE(f.scalar(QString("SELECT group_concat(%1, ',') FROM %2").arg(cell, table)).toString(),
             QString("改二"));
}

// stored is the key column, a colon, and the keys left after the final save, for example
// "code:1,3".
void tst_books::refusedSaveLeavesAddAndDeleteAvailable_data()
{
    // A row deleted and a row added, the added one refused at OK (by the database, by the rule for repeated
    // keys): the operator drops the added row with 删除 and saves the deletion, or adds another row.
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("setup");
    QTest::addColumn<QStringList>("typed"); // into the added row
    QTest::addColumn<QString>("stored");    // the key column, then the rows' keys after the save
    QTest::newRow("bank accounts, a code taken") << "w_bank" << "bankoffice"
                                                 << QStringList{"INSERT INTO bankoffice (code, bankoffice) VALUES "
                                                                "(1, 'a'), (2, 'b'), (3, 'c')"}
                                                 << QStringList{"code=1", "bankoffice=重号"} << "code:1,3";
    QTest::newRow("payees, a short code repeated")
        << "w_skrbk" << "skrbook"
        << QStringList{"INSERT INTO skrbook (bs, skrname) VALUES ('A1', 'a'), ('B2', 'b'), ('C3', 'c')"}
        << QStringList{"bs=A1", "skrname=d"} << "bs:A1,C3";
}

void tst_books::refusedSaveLeavesAddAndDeleteAvailable()
{
    QFETCH(QString, window);
    QFETCH(QString, table);
    QFETCH(QStringList, setup);
    QFETCH(QStringList, typed);
    QFETCH(QString, stored);
    Fixture f;
    auto *w = openOver(f, setup, window);
    QVERIFY(w);
    dw::DataView *v = w->grid();
    // Row 2 is deleted first. The added row's number comes from rememberedRow, because the add
    // ignores the row passed in.
    work(w, "delete", 2, {});
    const int added = work(w, "add", 0, typed);
    QVERIFY(added > 0);
    click(w, "cb_3");
    QCOMPARE(f.boxes.size(), 1);
    // Both buttons are enabled again after the refusal, although the pending add and delete would
    // otherwise keep them disabled.
    QVERIFY(w->control("cb_1")->isEnabled());
    QVERIFY(w->control("cb_2")->isEnabled());
    // Another row can be added (and left empty), the refused one dropped.
    click(w, "cb_1");
    QCOMPARE(v->rowCount(), added + 1);
    work(w, "delete", added, {});
    // The pending deletion of row 2 is saved, leaving keys 1 and 3; no second box is shown.
    click(w, "cb_3");
    QCOMPARE(f.boxes.size(), 1);
    const QString key = stored.section(u':', 0, 0);
    QCOMPARE(f.scalar(QString("SELECT group_concat(%1, ',') FROM (SELECT %1 FROM %2 ORDER BY %1)").arg(key, table))
                 .toString(),
             stored.section(u':', 1));
}

void tst_books::exitDropsEdits()
{
    Fixture f;
    QVERIFY(f.connect());
    f.exec("INSERT INTO bs_1 (cid, ctext) VALUES ('01', '货款')");
    auto *w = openBook("w_cnbs1");
    // The edit and the new row are made in the buffer only; cb_4 then closes the window.
    w->grid()->setItem(1, "ctext", "改");
    click(w, "cb_1");
    w->grid()->setItem(2, "cid", "02");
    QPointer<ui::Window> alive = w;
    click(w, "cb_4");
    // The window is deleted after the click returns, so the check waits for the pointer to become
    // null.
    QTRY_VERIFY(!alive);
    // Committing the program's connection first means anything left pending in its transaction
    // would be stored and show up in the check below; the table still holds only the original row.
    g::sqlca.commit();
    QCOMPARE(f.scalar("SELECT group_concat(cid || ctext, ',') FROM bs_1").toString(), QString("01货款"));
    QVERIFY(f.boxes.isEmpty());
}

void tst_books::payeeBookAssignsKeysAndPrintsEdits()
{
    Fixture f;
    QVERIFY(f.connect());
    f.exec("INSERT INTO skrbook (bs, skrname) VALUES ('z', '乙公司')");
    auto *w = openBook("w_skrbk");
    dw::DataView *v = w->grid();
    // The new row opens on bs; Tab moves on through the name to the next cell.
    click(w, "cb_1");
    typeText(editor(), "jg");
    QTest::keyClick(editor(), Qt::Key_Tab);
    typeText(editor(), "甲公司");
    QTest::keyClick(editor(), Qt::Key_Tab);
    typeInto(v, 1, "xian", "某县");
    {
        // The block limits printed to the print click, before the save.
        PrintedPages printed;
        click(w, "cb_5");
        // The print shows what is in the grid, unsaved edits included.
        QVERIFY(printed.allTexts().contains("甲公司"));
        QVERIFY(printed.allTexts().contains("某县"));
    }
    click(w, "cb_3");
    // The database gives the key; the book reads back in name order.
    QCOMPARE(column(v, "skrname"), (QStringList{"甲公司", "乙公司"}));
    // The code is given by the database on the save and read back with the rows.
    QVERIFY(v->item(1, "code").toLongLong() > 0);
    QCOMPARE(f.scalar("SELECT bs FROM skrbook WHERE skrname = '甲公司'").toString(), QString("jg"));
    grab(w, "w_skrbk-saved");
}

void tst_books::printFormatsOnlyGetNewNames()
{
    Fixture f;
    QVERIFY(f.connect());
    // prsz holds a row with prid 8, yet the grid shows only 1 to 7.
    f.exec("INSERT INTO prsz (prid, psname) VALUES (8, '多余')");
    auto *w = openBook("w_prsz");
    dw::DataView *v = w->grid();
    QCOMPARE(column(v, "prid"), (QStringList{"1", "2", "3", "4", "5", "6", "7"}));
    // The number is shown, not edited: Tab goes from the name to the remark and on to the next row's name.
    v->setCurrentCell(1, "psname");
    // Two Tabs go from row 1's name to its remark and then to row 2's name, which the test finds
    // as column 2: the number column is passed over.
    QTest::keyClick(editor(), Qt::Key_Tab);
    QTest::keyClick(editor(), Qt::Key_Tab);
    QCOMPARE(v->currentRow(), 2);
    QCOMPARE(v->currentColumn(), 2);
    typeInto(v, 3, "psname", "票据");
    click(w, "cb_3");
    QCOMPARE(f.scalar("SELECT psname FROM prsz WHERE prid = 3").toString(), QString("票据"));
    // Rows can be neither added nor deleted here.
    QVERIFY(w->control("cb_1")->isHidden());
    QVERIFY(w->control("cb_2")->isHidden());
}

void tst_books::unitWindowMessages_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("message"); // empty: the grid's own report
    QTest::newRow("blank") << "CREATE TABLE myname (ltdname TEXT NOT NULL, prov TEXT, city TEXT, xian TEXT)"
                           << "null" << "栏位不允许空白";
    QTest::newRow("duplicate") << "CREATE TABLE myname (ltdname TEXT UNIQUE, prov TEXT, city TEXT, xian TEXT)"
                               << "duplicate" << "资料重复,请重新输入!";
    QTest::newRow("too long") << "CREATE TABLE myname (ltdname TEXT, prov TEXT, city TEXT, xian TEXT)"
                              << "long" << "";
}

void tst_books::unitWindowMessages()
{
    QFETCH(QString, table);
    QFETCH(QString, change);
    QFETCH(QString, message);
    Fixture f;
    // The unit table is replaced before connecting, so each row uses a table made to fail in its
    // own way.
    f.exec("DROP TABLE myname");
    f.exec(table);
    f.exec("INSERT INTO myname (ltdname, prov) VALUES ('本单位', '浙江')");
    // The second row makes renaming the first to the other name a UNIQUE conflict.
    if (change == "duplicate")
        f.exec("INSERT INTO myname (ltdname) VALUES ('别的单位')");
    QVERIFY(f.connect());
    auto *w = openBook("w_gate");
    dw::DataView *v = w->grid();
    if (change == "null")
        v->setItem(1, "ltdname", QVariant());
    else if (change == "duplicate")
        v->setItem(1, "ltdname", v->itemString(1, "ltdname") == "本单位" ? "别的单位" : "本单位");
    else {
        // Past the view's limit only the transaction sees it: lift the view's limit for this case.
        dw::Definition d = v->definition();
        d.columns[2].limit = 100;
        v->setDefinition(d);
        // Re-reading applies the changed definition before the long text is set.
        v->retrieve();
        // The view accepts six characters once its limit is lifted; setItem returns 1.
        QCOMPARE(v->setItem(1, "city", QString(6, QChar(0x5E02))), 1);
    }
    click(w, "cb_3");
    QCOMPARE(f.boxes.size(), 1);
    // With no expected message the grid's own report is shown, which never carries the unit
    // window's title.
    if (message.isEmpty()) {
        QVERIFY(f.boxes.first().title != "警告讯息");
    } else {
        QCOMPARE(f.boxes.first().title, QString("警告讯息"));
        QCOMPARE(f.boxes.first().text, message);
        QCOMPARE(f.boxes.first().buttons, msg::Buttons::Ok);
    }
    g::sqlca.commit();
    // The row's prov is still 浙江 after the commit, so the failed save left nothing in the table.
    QCOMPARE(f.scalar("SELECT prov FROM myname WHERE ltdname = '本单位'").toString(), QString("浙江"));
}

// 19 is SQLite's constraint code and 787 its foreign-key constraint code. For 19 the NOT NULL text
// selects the blank message. A width refusal maps to no message, and the grid's own report is
// shown instead.
void tst_books::unitWindowCodes_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("-195") << -195 << "" << "栏位不允许空白";
    QTest::newRow("-193") << -193 << "" << "资料重复,请重新输入!";
    QTest::newRow("2292") << 2292 << "" << "主键不允许修改";
    QTest::newRow("sqlite not null") << 19 << "NOT NULL constraint failed: myname.ltdname" << "栏位不允许空白";
    QTest::newRow("sqlite foreign key") << 787 << "" << "主键不允许修改";
    QTest::newRow("width refusal") << -1 << "myname.ltdname 的内容过长" << "";
}

void tst_books::unitWindowCodes()
{
    QFETCH(int, code);
    QFETCH(QString, text);
    QFETCH(QString, message);
    // messageFor is called without a window: the mapping depends only on the code and the text.
    QCOMPARE(brevik::w_gate::messageFor(code, text), message);
}

// The unit window shows one row as separate fields, not as a grid.
void tst_books::unitWindowSaves()
{
    Fixture f;
    QVERIFY(f.connect());
    auto *w = openBook("w_gate");
    dw::DataView *v = w->grid();
    QVERIFY(v->field("ltdname"));
    v->setCurrentCell(1, "ltdname");
    QCOMPARE(QApplication::focusWidget(), v->field("ltdname"));
    // Enter moves from field to field and does nothing in the last.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), v->field("prov"));
    typeText(QApplication::focusWidget(), "浙江");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // The first Enter leaves prov and the second leaves city, so two presses reach xian.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), v->field("xian"));
    typeText(QApplication::focusWidget(), "某县");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // Enter in the last field keeps the focus there and adds no row.
    QCOMPARE(QApplication::focusWidget(), v->field("xian"));
    QCOMPARE(v->rowCount(), 1);
    click(w, "cb_3");
    QVERIFY(f.boxes.isEmpty());
    QCOMPARE(f.scalar("SELECT ltdname || prov || xian FROM myname").toString(), QString("本单位浙江某县"));
    // The save updates the single row and never adds one.
    QCOMPARE(f.scalar("SELECT count(*) FROM myname").toInt(), 1);
    grab(w, "w_gate-saved");
}

void tst_books::resizeStretchesTheGrid()
{
    Fixture f;
    QVERIFY(f.connect());
    auto *w = openBook("w_passgate");
    const QRect button = w->unitGeometry("cb_3");
    w->resizeUnits(3000, 1800);
    const QRect grid = w->unitGeometry("dw_1");
    // The grid keeps 20 units on its left and 20 on its right, and the workspace height minus 200;
    // the OK button keeps its place.
    QCOMPARE(grid.x(), 20);
    QCOMPARE(grid.width(), w->workspaceWidthUnits() - 40);
    QCOMPARE(grid.height(), w->workspaceHeightUnits() - 200);
    QCOMPARE(w->unitGeometry("cb_3"), button);
}

void tst_books::pickerListsRowsSavedInTheBook()
{
    Fixture f;
    QVERIFY(f.connect());
    // The picker starts with an empty payee table, so its list is empty.
    auto *picker = qobject_cast<pickers::Picker *>(ui::openWindow("w_temp1"));
    QVERIFY(picker);
    QApplication::setActiveWindow(picker);
    QVERIFY(QTest::qWaitForWindowActive(picker));
    QCOMPARE(picker->list()->rowCount(), 0);
    // cb_4 opens the payee book with the picker as its opener.
    click(picker, "cb_4");
    auto *book = qobject_cast<brevik::GridEditor *>(ui::findWindow("w_skrbk"));
    QVERIFY(book);
    QCOMPARE(book->opener(), picker);
    QApplication::setActiveWindow(book);
    QVERIFY(QTest::qWaitForWindowActive(book));
    click(book, "cb_1");
    // The new row is row 1, because the book was empty.
    book->grid()->setItem(1, "skrname", "新收款人");
    click(book, "cb_3");
    click(book, "cb_4");
    QTRY_VERIFY(!ui::findWindow("w_skrbk"));
    QApplication::setActiveWindow(picker);
    // The picker reads the book again when it becomes active after the book closes, so the saved
    // row appears there.
    QTRY_COMPARE(picker->list()->rowCount(), 1);
    QCOMPARE(picker->list()->itemString(1, "skrname"), QString("新收款人"));
}

void tst_books::saveReachesExactlyTheRowChosen_data()
{
    // Each writing book and register editor, its rows set up as another program or the operator left them;
    // the operator chooses one row (its number in the grid, its row id) and deletes it, or types into one of
    // its cells, then presses the window's OK button. Exactly that row changes, whatever its key holds; and
    // only while it holds every value it was read with: one another program changed after the window read it
    // (`meanwhile`) is refused, whatever its key, and nothing is written.
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("setup");
    QTest::addColumn<int>("row");
    QTest::addColumn<qint64>("chosen");
    QTest::addColumn<QString>("cell"); // typed into; empty: the row is deleted
    QTest::addColumn<QStringList>("meanwhile");
    QTest::addColumn<bool>("refused");

    // One writing window, the cell an edit types into, and its four kinds of setup; an empty setup
    // list means that kind is not tried for this book.
    struct Book {
        const char *name, *window, *table, *cell;
        bool deletes; // the window has a delete button
        // Setups: twins, key bytes that are no UTF-8 (as text, and as a blob another program bound), twins with
        // no key.
        QStringList alike, bytes, blob, none;
        // The setups put the chosen row at this grid row and give it this row id, so one number
        // serves as both.
        int row;                        // the grid row chosen in each setup, which is row id `row` too
    };
    // GBK bytes (甲公司, 出纳, 格式二, 本单位) written as text: no UTF-8.
    const QString gbk = "CAST(X'BCD7B9ABCBBE' AS TEXT)";
    // Print formats and unit change rows the database already holds instead of inserting them. The
    // unit's rows-alike setup copies its single row onto itself with INSERT ... SELECT.
    const QList<Book> books{
        {"payers", "w_fkrbk", "fkrbook", "prov", true,
         {"INSERT INTO fkrbook (bs, skrname, skrbank, skrcode, prov) VALUES ('1', '甲公司', '甲行', '6222', '浙江'), "
          "('1', '甲公司', '甲行', '6222', '浙江'), ('1', '甲公司', '甲行', '6222', '浙江'), "
          "('2', '乙公司', '乙行', '6223', '江苏')"},
         {"INSERT INTO fkrbook (bs, skrname, skrbank, skrcode) VALUES ('2', '乙公司', '乙行', '6223')",
          "INSERT INTO fkrbook (bs, skrname, skrbank, skrcode) VALUES ('1', " + gbk + ", '甲行', '6222')"},
         {"INSERT INTO fkrbook (bs, skrname, skrbank, skrcode) VALUES ('2', '乙公司', '乙行', '6223')",
          "INSERT INTO fkrbook (bs, skrname, skrbank, skrcode) VALUES ('1', X'BCD7B9ABCBBE', '甲行', '6222')"},
         {"INSERT INTO fkrbook (bs, prov) VALUES ('1', '浙江'), ('1', '浙江')",
          "INSERT INTO fkrbook (bs, skrname, skrbank, skrcode) VALUES ('2', '乙公司', '乙行', '6223')"},
         2},
        {"payees", "w_skrbk", "skrbook", "prov", true,
         {"INSERT INTO skrbook (bs, skrname, skrbank, skrcode) VALUES ('1', '甲公司', '甲行', '6222'), "
          "('1', '甲公司', '甲行', '6222'), ('2', '乙公司', '乙行', '6223')"},
         {"INSERT INTO skrbook (bs, skrname, skrbank, skrcode) VALUES ('2', '乙公司', '乙行', '6223')",
          "INSERT INTO skrbook (bs, skrname, skrbank, skrcode) VALUES ('1', " + gbk + ", '甲行', '6222')"},
         {},
         {},
         2},
        {"own accounts", "w_bank", "bankoffice", "printbank", true,
         {"INSERT INTO bankoffice (bankcode, bankoffice, printbank) VALUES ('6222', '甲户', '甲行'), "
          "('6222', '甲户', '甲行'), ('6223', '乙户', '乙行')"},
         {"INSERT INTO bankoffice (bankcode, bankoffice, printbank) VALUES ('6223', '乙户', '乙行')",
          "INSERT INTO bankoffice (bankcode, bankoffice, printbank) VALUES ('6222', " + gbk + ", '甲行')"},
         {},
         {},
         2},
        {"remarks", "w_cnbs1", "bs_1", "ccode", true,
         {"INSERT INTO bs_1 (cid, ctext, ccode) VALUES ('01', '货款', ''), ('01', '货款', ''), ('02', '运费', '')"},
         {"INSERT INTO bs_1 (cid, ctext) VALUES ('01', '货款')",
          "INSERT INTO bs_1 (cid, ctext) VALUES ('02', " + gbk + ")"},
         {},
         {},
         2},
        {"operators", "w_passgate", "pass", "name", true,
         {"INSERT INTO pass (id, name, passwd) VALUES (2, '出纳', '1'), (3, '出纳', '1')"},
         {"INSERT INTO pass (id, name, passwd) VALUES (2, '出纳', '1'), (3, CAST(X'B3F6C4C9' AS TEXT), '1')"},
         {},
         {},
         3},
        {"print formats", "w_prsz", "prsz", "bz", false,
         {"UPDATE prsz SET psname = '格式一', bz = '' WHERE prid <= 2"},
         {"UPDATE prsz SET psname = CAST(X'B8F1CABDB6FE' AS TEXT) WHERE prid = 2"},
         {},
         {},
         2},
        {"unit", "w_gate", "myname", "xian", false,
         {"INSERT INTO myname SELECT * FROM myname"},
         {"UPDATE myname SET ltdname = CAST(X'B1BEB5A5CEBB' AS TEXT), prov = '浙江'"},
         {"UPDATE myname SET ltdname = X'B1BEB5A5CEBB', prov = '浙江'"},
         {"UPDATE myname SET prov = NULL, city = NULL", "INSERT INTO myname SELECT * FROM myname"},
         1},
        {"receipts", "inbank", "jzd", "kpr", true,
         {"INSERT INTO jzd (rq, xkr, an, shbank, kpr) VALUES ('2026-03-05', '甲公司', 100, '工商银行', 'system'), "
          "('2026-03-05', '甲公司', 100, '工商银行', 'system')"},
         {"INSERT INTO jzd (rq, xkr, an, shbank) VALUES ('2026-03-04', '乙公司', 5, '工商银行'), "
          "('2026-03-05', " + gbk + ", 100, '工商银行')"},
         {},
         {},
         2},
        {"payments", "gobank", "xjzp", "kpr", true,
         {"INSERT INTO xjzp (rq, xkr, an, fkhm, kpr) VALUES ('2026-03-05', '甲公司', 100, '工商银行', 'system'), "
          "('2026-03-05', '甲公司', 100, '工商银行', 'system')"},
         {"INSERT INTO xjzp (rq, xkr, an, fkhm) VALUES ('2026-03-04', '乙公司', 5, '工商银行'), "
          "('2026-03-05', " + gbk + ", 100, '工商银行')"},
         {},
         {},
         2},
    };
    // The row id passed on equals the grid row in every case built here.
    auto add = [](const char *name, const char *window, const char *table, const QStringList &setup, int row,
                  const char *cell, const QStringList &meanwhile, bool refused) {
        QTest::newRow(name) << window << table << setup << row << qint64(row) << cell << meanwhile << refused;
    };
    for (const Book &b : books) {
        const QList<QPair<const char *, QStringList>> setups{{"rows alike", b.alike},
                                                            {"key bytes no UTF-8", b.bytes},
                                                            {"key bytes as a blob", b.blob},
                                                            {"no key, twice", b.none}};
        // Each non-empty setup gives an edit case, and a delete case too where the window can
        // delete.
        for (const auto &[what, setup] : setups) {
            if (setup.isEmpty())
                continue;
            add(qPrintable(QString("%1, %2, edit").arg(b.name, what)), b.window, b.table, setup, b.row, b.cell, {},
                false);
            if (b.deletes)
                add(qPrintable(QString("%1, %2, delete").arg(b.name, what)), b.window, b.table, setup, b.row, "", {},
                    false);
        }
    }

    // Changed by another program after the read, or left as read whatever the values.
    const QStringList operators{"INSERT INTO pass (id, name, passwd) VALUES (2, '出纳', '1')"};
    // id 2 is given to another row with other values: the key is the same but the row is not, so
    // the save is refused.
    const QStringList bobTakesId2{"DELETE FROM pass WHERE id = 2",
                                  "INSERT INTO pass (id, name, passwd) VALUES (2, 'bob', 'x')"};
    add("operators, another operator took the id, edit", "w_passgate", "pass", operators, 2, "passwd", bobTakesId2,
        true);
    add("operators, another operator took the id, delete", "w_passgate", "pass", operators, 2, "", bobTakesId2, true);
    add("print formats, another format took the id, edit", "w_prsz", "prsz", {}, 2, "bz",
        {"DELETE FROM prsz WHERE prid = 2", "INSERT INTO prsz (prid, psname, bz) VALUES (2, '别的', 'x')"}, true);
    const QStringList payee{"INSERT INTO skrbook (bs, skrname, skrbank, skrcode) VALUES ('a', '甲公司', '甲行', '6222')"};
    add("payees, bank changed, edit", "w_skrbk", "skrbook", payee, 1, "prov", {"UPDATE skrbook SET skrbank = '丙行'"},
        true);
    add("payees, bank changed, delete", "w_skrbk", "skrbook", payee, 1, "", {"UPDATE skrbook SET skrbank = '丙行'"},
        true);
    // Going from a value to NULL is a change as well.
    add("payees, bank emptied, edit", "w_skrbk", "skrbook", payee, 1, "prov", {"UPDATE skrbook SET skrbank = NULL"},
        true);
    // Amounts with cents are stored as REAL: 1234.56 and 0.1.
    const QStringList payment{
        "INSERT INTO xjzp (rq, zphm, xkr, an, kpr) VALUES ('2026-03-04', '001', '甲公司', 1234.56, '张')"};
    const QStringList receipt{
        "INSERT INTO jzd (rq, zphm, xkr, an, kpr) VALUES ('2026-03-04', '001', '甲公司', 0.1, '张')"};
    // A change of one cent counts.
    add("payments, amount changed, edit", "gobank", "xjzp", payment, 1, "kpr", {"UPDATE xjzp SET an = 1234.57"}, true);
    add("receipts, date changed, delete", "inbank", "jzd", receipt, 1, "", {"UPDATE jzd SET rq = '2026-03-06'"}, true);
    // As read: amounts with cents (REAL), dates, no values, a date that is no date.
    add("payments, as read, edit", "gobank", "xjzp", payment, 1, "kpr", {}, false);
    add("receipts, as read, delete", "inbank", "jzd", receipt, 1, "", {}, false);
    // A date that is no date can still be matched and changed.
    add("receipts, date that is no date, edit", "inbank", "jzd",
        {"INSERT INTO jzd (rq, xkr, an) VALUES ('不是日期', '甲公司', 12.5)"}, 1, "kpr", {}, false);
    // NULL read and NULL stored match.
    add("remarks, no value, edit", "w_cnbs1", "bs_1",
        {"INSERT INTO bs_1 (cid, ctext, ccode) VALUES ('01', '货款', NULL)"}, 1, "ctext", {}, false);
    // No value as read is none stored: an empty text another program put there since is a change.
    const QStringList payeeWithoutBank{"INSERT INTO skrbook (bs, skrname, skrcode) VALUES ('a', '甲公司', '6222')"};
    add("payees, no bank then an empty one, edit", "w_skrbk", "skrbook", payeeWithoutBank, 1, "prov",
        {"UPDATE skrbook SET skrbank = ''"}, true);
    add("payees, no bank then an empty one, delete", "w_skrbk", "skrbook", payeeWithoutBank, 1, "",
        {"UPDATE skrbook SET skrbank = ''"}, true);

    // Register rows another program stored with a day the month does not have, a year 0, a time after the
    // day, or an empty text: no date in the window, yet each row is changed or deleted as any other. Such a
    // row sorts before the other (row 2, 2030-01-01), so it is grid row 1 and row id 1.
    const QStringList noDays{"2026-02-30", "2025-02-29", "2026-04-31", "0000-01-01", "2026-02-30 10:00:00", ""};
    for (const char *table : {"jzd", "xjzp"}) {
        const bool receipts = QByteArray(table) == "jzd";
        const char *window = receipts ? "inbank" : "gobank";
        // The column that holds the cheque kind: et in receipts, bz in payments.
        const char *kind = receipts ? "et" : "bz"; // 支票类型
        const QString name = receipts ? "receipts" : "payments";
        // Two rows: the one under test with the given day, and one dated 2030-01-01 that sorts
        // after it.
        auto rows = [table, kind](const QString &day) {
            return QStringList{QString("INSERT INTO %1 (rq, %2, xkr, an, kpr) VALUES ('%3', '转帐支票', '甲公司', 12.5, "
                                       "'张'), ('2030-01-01', '现金支票', '乙公司', 7, '王')")
                                   .arg(table, kind, day)};
        };
        for (const QString &day : noDays) {
            add(qPrintable(QString("%1, stored day '%2', edit").arg(name, day)), window, table, rows(day), 1, kind, {},
                false);
            add(qPrintable(QString("%1, stored day '%2', delete").arg(name, day)), window, table, rows(day), 1, "", {},
                false);
        }
        // What it holds changed by another program since the read: another day that does not exist, none, or
        // a real day; and none read, an empty text since.
        const QList<QPair<QString, QString>> changes{{"2026-02-30", "'2026-02-31'"},
                                                     {"2026-02-30", "NULL"},
                                                     {"2026-02-30", "'2026-03-01'"},
                                                     {"2026-02-30", "'2026-02-30 '"},
                                                     {"", "NULL"}};
        for (const auto &[day, meanwhile] : changes) {
            // The changed value is an SQL literal; '2026-02-30 ' differs from the day read by one
            // trailing blank, and that alone counts as a change.
            const QStringList changed{QString("UPDATE %1 SET rq = %2 WHERE rowid = 1").arg(table, meanwhile)};
            for (const bool deletes : {false, true})
                add(qPrintable(QString("%1, stored day '%2' changed to %3, %4")
                                   .arg(name, day, meanwhile, deletes ? "delete" : "edit")),
                    window, table, rows(day), 1, deletes ? "" : kind, changed, true);
        }
        // rows("") writes the date as '', the only empty text in that statement, so the replace
        // turns exactly that into NULL.
        QStringList withoutDate = rows("");
        withoutDate.first().replace("''", "NULL");
        const QStringList emptied{QString("UPDATE %1 SET rq = '' WHERE rowid = 1").arg(table)};
        // NULL read, then an empty text stored: refused, as for the payee's bank.
        add(qPrintable(name + ", no day then an empty text, edit"), window, table, withoutDate, 1, kind, emptied,
            true);
        add(qPrintable(name + ", no day then an empty text, delete"), window, table, withoutDate, 1, "", emptied,
            true);
    }
}

void tst_books::saveReachesExactlyTheRowChosen()
{
    QFETCH(QString, window);
    QFETCH(QString, table);
    QFETCH(QStringList, setup);
    QFETCH(int, row);
    QFETCH(qint64, chosen);
    QFETCH(QString, cell);
    QFETCH(QStringList, meanwhile);
    QFETCH(bool, refused);
    Fixture f;
    auto *w = openOver(f, setup, window);
    QVERIFY(w);
    // These run after the window has read its rows, so the grid still holds the values from before
    // them.
    for (const QString &sql : meanwhile)
        f.exec(sql);
    QStringList names;
    // The expected table starts as it is after the changes, so a refused save must leave it
    // exactly so.
    QMap<qint64, QStringList> expected = storedRows(f, table, &names);
    QVERIFY(expected.contains(chosen));

    dw::DataView *v = w->grid();
    if (cell.isEmpty()) {
        v->setCurrentRow(row);
        click(w, "cb_2");
    } else {
        typeInto(v, row, cell, "改过");
    }
    click(w, "cb_3");
    // A refusal is one box saying the row was changed or deleted by another program; the single
    // pending change stays.
    if (refused) {
        QCOMPARE(f.boxes.size(), 1);
        QVERIFY2(f.boxes.first().text.contains(QString("已被其他程序修改或删除")), qPrintable(f.boxes.first().text));
        // The edit stays in the window.
        QCOMPARE(v->buffer().modifiedCount() + v->buffer().deletedCount(), 1);
    } else if (cell.isEmpty()) {
        QCOMPARE(f.boxes.size(), 0);
        expected.remove(chosen);
    } else {
        QCOMPARE(f.boxes.size(), 0);
        // The edited cell is expected in storedRows' form: "text:" and the uppercase hex of the
        // UTF-8 bytes of 改过. Every other cell and row must be unchanged.
        expected[chosen][names.indexOf(cell)] = "text:" + QString::fromLatin1(QByteArray("改过").toHex().toUpper());
    }
    QCOMPARE(storedRows(f, table), expected);
    // The picture is named after the data tag, with blanks turned into underscores.
    grab(w, QString::fromUtf8(QTest::currentDataTag()).replace(u' ', u'_'));
}

void tst_books::failedCommitKeepsEverythingForTheNextSave_data()
{
    // Each writing window and what the operator does in it; after the failed saves the operator types on into
    // the same row (`then`), and the next save, the fault gone, must store what one save without it stores.
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("setup");
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QStringList>("then");

    const QStringList operators{"INSERT INTO pass (id, name, passwd) VALUES (2, '出纳', '1')"};
    const QStringList accounts{"INSERT INTO bankoffice (code, bankcode, bankoffice, printbank) VALUES "
                               "(1, '6222', '甲户', '甲行'), (2, '6223', '乙户', '乙行')"};
    const QStringList payees{"INSERT INTO skrbook (bs, skrname, skrbank, skrcode) VALUES ('a', '甲公司', '甲行', "
                             "'6222'), ('b', '乙公司', '乙行', '6223')"};
    // The payers get the payees' rows, with only the table name changed.
    const QStringList payers{QString(payees.first()).replace("skrbook", "fkrbook")};
    const QStringList remarks{"INSERT INTO bs_1 (cid, ctext, ccode) VALUES ('01', '货款', ''), ('02', '运费', '')"};
    auto registers = [](const char *table) {
        return QStringList{QString("INSERT INTO %1 (rq, zphm, xkr, an, kpr) VALUES ('2026-03-04', '001', '甲公司', "
                                   "1234.56, '张'), ('2026-03-05', '002', '乙公司', 0.1, '王')")
                               .arg(table)};
    };
    // A case without then types nothing more after the failed saves; deletions use that.
    auto add = [](const char *name, const char *window, const char *table, const QStringList &setup,
                  const char *action, int row, const QStringList &typed, const QStringList &then = {}) {
        QTest::newRow(name) << window << table << setup << action << row << typed << then;
    };
    add("operators, edit", "w_passgate", "pass", operators, "edit", 2, {"name=会计"}, {"passwd=22"});
    add("operators, new row", "w_passgate", "pass", operators, "add", 0, {"id=3", "name=会计", "passwd=3"},
        {"passwd=33"});
    add("operators, deletion", "w_passgate", "pass", operators, "delete", 2, {});
    add("bank accounts, edit", "w_bank", "bankoffice", accounts, "edit", 1, {"bankoffice=甲户改"}, {"printbank=丙行"});
    // Changing the code changes the key the row is stored under.
    add("bank accounts, key", "w_bank", "bankoffice", accounts, "edit", 2, {"code=5"}, {"bankoffice=乙户改"});
    add("bank accounts, new row", "w_bank", "bankoffice", accounts, "add", 0, {"code=7", "bankoffice=丙户"},
        {"printbank=丙行"});
    add("bank accounts, deletion", "w_bank", "bankoffice", accounts, "delete", 1, {});
    add("payees, edit", "w_skrbk", "skrbook", payees, "edit", 1, {"skrbank=甲行改"}, {"prov=浙江"});
    add("payees, new row", "w_skrbk", "skrbook", payees, "add", 0, {"skrname=丙公司"}, {"skrbank=丙行"});
    add("payees, deletion", "w_skrbk", "skrbook", payees, "delete", 2, {});
    add("payers, edit", "w_fkrbk", "fkrbook", payers, "edit", 1, {"prov=浙江"}, {"city=杭州"});
    add("payers, key", "w_fkrbk", "fkrbook", payers, "edit", 2, {"skrname=丁公司"}, {"prov=江苏"});
    add("payers, new row", "w_fkrbk", "fkrbook", payers, "add", 0, {"skrname=丙公司"}, {"skrbank=丙行"});
    add("payers, deletion", "w_fkrbk", "fkrbook", payers, "delete", 1, {});
    add("remarks, edit", "w_cnbs1", "bs_1", remarks, "edit", 2, {"ctext=运杂费"}, {"ccode=备"});
    add("remarks, new row", "w_cnbs1", "bs_1", remarks, "add", 0, {"cid=03", "ctext=杂费"}, {"ccode=备"});
    add("remarks, deletion", "w_cnbs1", "bs_1", remarks, "delete", 1, {});
    // Print formats and unit use the rows the database already holds, so they have no setup.
    add("print formats, edit", "w_prsz", "prsz", {}, "edit", 2, {"psname=新格式"}, {"bz=备注"});
    add("unit, key", "w_gate", "myname", {}, "edit", 1, {"ltdname=新单位"}, {"prov=浙江"});
    for (const char *table : {"jzd", "xjzp"}) {
        const bool receipts = QByteArray(table) == "jzd";
        const char *window = receipts ? "inbank" : "gobank";
        const QString name = receipts ? "receipts" : "payments";
        add(qPrintable(name + ", edit"), window, table, registers(table), "edit", 2, {"xkr=丙公司"}, {"kpr=李"});
        add(qPrintable(name + ", new row"), window, table, registers(table), "add", 0, {"xkr=丁公司"}, {"kpr=李"});
        add(qPrintable(name + ", deletion"), window, table, registers(table), "delete", 1, {});
    }
}

void tst_books::failedCommitKeepsEverythingForTheNextSave()
{
    QFETCH(QString, window);
    QFETCH(QString, table);
    QFETCH(QStringList, setup);
    QFETCH(QString, action);
    QFETCH(int, row);
    QFETCH(QStringList, typed);
    QFETCH(QStringList, then);

    // What one save without a fault stores.
    QMap<qint64, QStringList> saved;
    {
        // The clean run has its own Fixture, so the faulty run below starts from the same setup.
        Fixture f;
        auto *w = openOver(f, setup, window);
        QVERIFY(w);
        const int worked = work(w, action, row, typed);
        // The then cells go into the row the first step worked on, and that row's number must come
        // back.
        QCOMPARE(work(w, "edit", worked, then), worked);
        click(w, "cb_3");
        QCOMPARE(f.boxes.size(), 0);
        saved = storedRows(f, table);
        // Windows are closed while this Fixture still exists, before the block ends it.
        closeOpenWindows();
    }

    Fixture f;
    auto *w = openOver(f, setup, window);
    QVERIFY(w);
    const QMap<qint64, QStringList> before = storedRows(f, table);
    // The two tables must differ, otherwise the final comparison could not tell a lost save from a
    // good one.
    QVERIFY(saved != before);
    const int worked = work(w, action, row, typed);
    QVERIFY(worked > 0);
    // The hook is installed after the typing and before the first OK, so every OK in the loop hits
    // a COMMIT that is rolled back.
    sqlite3_commit_hook(g::sqlca.sqliteHandle(), refuseCommit, nullptr);
    // Every OK while the fault lasts says that nothing was saved, and nothing is.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        click(w, "cb_3");
        // Each OK adds exactly one box, and the table stays as it was read.
        QCOMPARE(f.boxes.size(), attempt);
        QCOMPARE(f.boxes.last().title, QString("数据库错误"));
        QVERIFY2(f.boxes.last().text.startsWith(QString("保存没有完成")), qPrintable(f.boxes.last().text));
        QCOMPARE(storedRows(f, table), before);
    }
    // Typing goes on in the same row after two failed saves.
    QCOMPARE(work(w, "edit", worked, then), worked);
    // With the hook removed the next COMMIT goes through.
    sqlite3_commit_hook(g::sqlca.sqliteHandle(), nullptr, nullptr);
    click(w, "cb_3");
    // The successful save adds no box, so the count stays at 2.
    QCOMPARE(f.boxes.size(), 2);
    // One save after the failures stores exactly what the clean run stored: new rows are not
    // inserted twice, and no deletion or earlier edit is lost.
    QCOMPARE(storedRows(f, table), saved);
    QCOMPARE(w->grid()->buffer().modifiedCount() + w->grid()->buffer().deletedCount(), 0);
}

void tst_books::pasteRightAfterAdd_data()
{
    // The window, the clipboard's text, the cell the new row starts in and the text it then shows, and the
    // balloon (none: empty).
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("sign");
    // The refusal given for pasted text with a line break or tab; each case puts its column's name
    // in front of it.
    const QString refused = "只能输入一行，输入的内容有换行或制表符，未放入。";
    QTest::newRow("payee book: a name") << "w_skrbk" << "ABC" << "bs" << "ABC" << "";
    // A single trailing line end is taken off, so 'ABC\r\n' pastes as ABC.
    QTest::newRow("payee book: a name copied with its line end") << "w_skrbk" << "ABC\r\n" << "bs" << "ABC" << "";
    // Eight letters need eight bytes; bs holds six, so nothing is pasted and the cell stays empty.
    QTest::newRow("payee book: a code past the column's width refused")
        << "w_skrbk" << "ABCDEFGH" << "bs" << "" << "“助记码”最多 6 字节（3 个汉字），输入的内容放不下，未放入。";
    // Pasted dates are shown as yy.mm.dd whichever separator they came with: 2026-03-05 shows as
    // 26.03.05.
    QTest::newRow("payment register: a date") << "gobank" << "2026-03-05" << "rq" << "26.03.05" << "";
    QTest::newRow("receipt register: a date") << "inbank" << "2026.03.06" << "rq" << "26.03.06" << "";
    QTest::newRow("payment register: two dates refused")
        << "gobank" << "2026-03-05\n2026-03-06" << "rq" << "" << "“日期”" + refused;
    QTest::newRow("payment register: no date refused")
        << "gobank" << "三月五日" << "rq" << "" << "“日期”只能输入日期，如 2024.06.15，输入的内容不能放入。";
}

// Ctrl+V right after 增加, the button clicked as the operator clicks it: the paste goes into the new row's first
// cell by the rules of the cell's editor, or is refused there with the balloon, the cell as it was.
void tst_books::pasteRightAfterAdd()
{
    QFETCH(QString, window);
    QFETCH(QString, clipboard);
    QFETCH(QString, column);
    QFETCH(QString, shown);
    QFETCH(QString, sign);
    Fixture f;
    QVERIFY(f.connect());
    auto *w = openBook(window);
    QVERIFY(w);
    dw::DataView *v = w->grid();
    // A real mouse click on the button, unlike click(), so focus moves as it does for the
    // operator.
    QTest::mouseClick(w->get<QAbstractButton>("cb_1"), Qt::LeftButton);
    // The new row is appended, so it is the last one.
    const int row = v->rowCount();
    QCOMPARE(v->currentRow(), row);
    QCOMPARE(v->currentColumn(), v->buffer().columnIndex(column));
    // The balloon is hidden first, so an empty text afterwards means the paste raised none.
    balloon::hide();
    QGuiApplication::clipboard()->setText(clipboard);
    QWidget *focus = QApplication::focusWidget();
    QVERIFY(focus);
    // The paste goes to whatever widget has the focus after the add, which the test does not
    // choose.
    QTest::keyClick(focus, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(balloon::text(), sign);
    // Taken as the cell's value once the operator moves on.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // The position of the column in the definition's cells is its column in the model.
    const QList<dw::Cell> &cells = v->definition().cells;
    const auto cell = std::find_if(cells.cbegin(), cells.cend(), [&](const dw::Cell &c) { return c.name == column; });
    QVERIFY(cell != cells.cend());
    // Model rows count from 0, hence row - 1. An empty shown text means the refused paste left the
    // cell empty.
    QCOMPARE(v->grid()->model()->index(row - 1, int(cell - cells.cbegin())).data().toString(), shown);
    // Refusals are shown only in the balloon, never in a message box.
    QVERIFY(f.boxes.isEmpty());
}

QTEST_MAIN(tst_books)
#include "tst_books.moc"
