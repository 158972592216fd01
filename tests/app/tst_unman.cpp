// The change of operator: its list of operators, the password rule with three allowed failures, its
// messages, and the main window locked while it is open.
#include "fixture.h"

#include "app/m_mainmenu.h"
#include "app/w_main.h"
#include "app/windows.h"
#include "globals.h"
#include "platform/controls.h"
#include "platform/window.h"

#include <QApplication>
#include <QtTest>

namespace {
// A window of the given class with a fixed size of 1000 by 500 and nothing in it; the fixture
// registers it under w_passgate so a test can see, through findWindow, whether a menu item opens
// that class.
class Dummy : public ui::Window {
public:
    explicit Dummy(const QString &cls) : ui::Window(cls, 1000, 500) {}
};

// Each test builds one of these: it opens the main window as the operator system and then the
// change-operator window from the menu. The Fixture is declared first, so it is constructed before
// the windows and destroyed after them.
struct Change {
    Fixture f;
    w_main *main = nullptr;
    ui::Window *w = nullptr;

    // The setup statements run before connect, so the rows are in place when the window reads the
    // operator list. An empty list leaves the table as the Fixture made it.
    explicit Change(const QStringList &setup = {})
    {
        for (const QString &sql : setup)
            f.exec(sql);
        registerFrameWindows();
        ui::registerWindow("w_passgate", [] { return new Dummy("w_passgate"); });
        // No test here can go on without the database, so a failed connection aborts the whole run
        // rather than failing one test.
        if (!f.connect())
            qFatal("no database");
        // Every test starts with system as the operator; the refused cases check that this name is
        // still there afterwards.
        g::name = "system";
        g::we_1 = 3;
        // The menu item m_g.m_10 opens the change-operator window. It is then looked up by class
        // and made active so that the key and mouse events the tests send reach it.
        main = static_cast<w_main *>(ui::openWindow("w_main"));
        main->mmp4()->item("m_g.m_10")->click();
        w = ui::findWindow("w_unman");
        QApplication::setActiveWindow(w);
    }
    // The controls are looked up by name on each call, so they follow c.w when a test reassigns it
    // after reopening the window.
    ui::DropDownList *list() const { return w->get<ui::DropDownList>("ddlb_1"); }
    ui::SingleLineEdit *password() const { return w->get<ui::SingleLineEdit>("sle_1"); }
    // The drop-down's entries in the order shown, including an empty entry when the list has one.
    QStringList items() const
    {
        QStringList out;
        for (int i = 0; i < list()->count(); ++i)
            out << list()->itemText(i);
        return out;
    }
    // One try as the operator makes it: pick the name, empty and focus the password box, type,
    // then press cb_1 with a real mouse click. The name is selected by whatever index findText
    // gives for it, which is how the no-user row picks nothing.
    void attempt(const QString &user, const QString &pass)
    {
        list()->setCurrentIndex(list()->findText(user));
        // After a wrong password the window keeps the typed text, so without this clear the next
        // try would be appended to it.
        password()->clear();
        password()->setFocus();
        QTest::keyClicks(password(), pass);
        QTest::mouseClick(w->control("cb_1"), Qt::LeftButton);
    }
    // The last message box as "title|text", or an empty string when none was shown, so a test can
    // compare it without first checking for an empty list.
    QString lastBox() const
    {
        return f.boxes.isEmpty() ? QString() : f.boxes.last().title + "|" + f.boxes.last().text;
    }
};
} // namespace

class tst_unman : public QObject {
    Q_OBJECT
private slots:
    void listsEveryOperatorOnceSorted_data();
    void listsEveryOperatorOnceSorted();
    void opensLockedMainWindowNothingChosen();
    void rightPasswordChangesOperator_data();
    void rightPasswordChangesOperator();
    void wrongPasswordKeepsWindowAndUnlocksMain_data();
    void wrongPasswordKeepsWindowAndUnlocksMain();
    void fourthAttemptEndsTheProgram();
    void nameStandingTwiceIsNamed();
    void countStartsAgainAtNextOpening();
    void operatorCannotCloseItOtherwise();
    void newAdministratorGetsTheAdministratorItems();
};

// The expected lists are sorted by name without regard to case, ids play no part, Chinese names
// are in pinyin order, and an empty table gives one empty entry rather than no entries.
void tst_unman::listsEveryOperatorOnceSorted_data()
{
    QTest::addColumn<QStringList>("setup");
    QTest::addColumn<QStringList>("items");
    QTest::newRow("one operator") << QStringList{} << QStringList{"system"};
    // The ids 7, 3 and 4 are inserted in that order, yet the list is li, system, wang, zhang: it
    // follows the names alone.
    QTest::newRow("rows out of order, gaps in ids")
        << QStringList{"INSERT INTO pass (id, name, passwd) VALUES (7, 'zhang', '1')",
                       "INSERT INTO pass (id, name, passwd) VALUES (3, 'li', '2')",
                       "INSERT INTO pass (id, name, passwd) VALUES (4, 'wang', '3')"}
        << QStringList{"li", "system", "wang", "zhang"};
    QTest::newRow("names sharing a beginning")
        << QStringList{"INSERT INTO pass (id, name, passwd) VALUES (2, 'sys', '1')",
                       "INSERT INTO pass (id, name, passwd) VALUES (3, 'system2', '2')"}
        << QStringList{"sys", "system", "system2"};
    // System and system differ only in case; both stay, side by side, between Clerk and zed.
    QTest::newRow("case does not order")
        << QStringList{"INSERT INTO pass (id, name, passwd) VALUES (2, 'System', '1')",
                       "INSERT INTO pass (id, name, passwd) VALUES (3, 'zed', '2')",
                       "INSERT INTO pass (id, name, passwd) VALUES (4, 'Clerk', '3')",
                       "INSERT INTO pass (id, name, passwd) VALUES (5, 'bob', '4')"}
        << QStringList{"bob", "Clerk", "system", "System", "zed"};
    // The DELETE removes system's row as well, so only the four inserted names are listed.
    QTest::newRow("Chinese names by pinyin")
        << QStringList{"DELETE FROM pass", "INSERT INTO pass (id, name, passwd) VALUES (1, '张三', '1')",
                       "INSERT INTO pass (id, name, passwd) VALUES (2, '王五', '2')",
                       "INSERT INTO pass (id, name, passwd) VALUES (3, '安静', '3')",
                       "INSERT INTO pass (id, name, passwd) VALUES (4, '李四', '4')"}
        << QStringList{"安静", "李四", "王五", "张三"};
    QTest::newRow("empty table: one empty entry") << QStringList{"DELETE FROM pass"} << QStringList{""};
}

void tst_unman::listsEveryOperatorOnceSorted()
{
    QFETCH(QStringList, setup);
    QFETCH(QStringList, items);
    Change c(setup);
    QCOMPARE(c.items(), items);
}

// While the window is open the main window is disabled and this one is enabled; no name is chosen,
// the list has the focus, the password is masked and no box has been shown.
void tst_unman::opensLockedMainWindowNothingChosen()
{
    Change c;
    QVERIFY(c.w);
    QCOMPARE(c.w->opener(), static_cast<ui::Window *>(c.main));
    QCOMPARE(c.w->windowTitle(), QString("更换操作员"));
    // Without a close button, cb_1 is the only way out of the window.
    QVERIFY(!(c.w->windowFlags() & Qt::WindowCloseButtonHint));
    QVERIFY(!c.main->isEnabled());
    QVERIFY(c.w->isEnabled());
    QCOMPARE(c.list()->currentIndex(), -1);
    QCOMPARE(c.list()->text(), QString());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(c.list()));
    QVERIFY(c.password()->echoMode() == QLineEdit::Password);
    QVERIFY(c.f.boxes.isEmpty());
}

// Blanks around the typed text and around the stored password are both ignored: ' xyz  ' stored
// matches 'xyz' typed, and '  abc ' typed matches 'abc'.
void tst_unman::rightPasswordChangesOperator_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("typed");
    QTest::newRow("exact") << "zhang" << "abc";
    QTest::newRow("blanks around the typed password") << "zhang" << "  abc ";
    QTest::newRow("stored with blanks") << "li" << "xyz";
}

void tst_unman::rightPasswordChangesOperator()
{
    QFETCH(QString, user);
    QFETCH(QString, typed);
    Change c({"INSERT INTO pass (id, name, passwd) VALUES (2, 'zhang', 'abc')",
              "INSERT INTO pass (id, name, passwd) VALUES (3, 'li', ' xyz  ')"});
    // A QPointer, because a successful change may delete the window; the check below then accepts
    // a window that is gone or one that is hidden.
    QPointer<ui::Window> w = c.w;
    c.attempt(user, typed);
    QCOMPARE(g::name, user);
    QVERIFY(!ui::findWindow("w_unman"));
    QVERIFY(!w || !w->isVisible());
    QCOMPARE(c.f.boxes.size(), 1);
    // The blanks inside the message are part of the expected text and must match exactly.
    QCOMPARE(c.lastBox(), QString("更换操作员!| 现在操作员是%1! ").arg(user));
    QCOMPARE(c.f.boxes[0].icon, msg::Icon::Exclamation);
    QVERIFY(c.main->isEnabled());
    // halts records each request to end the program; a successful change makes none.
    QVERIFY(c.f.halts.isEmpty());
}

// Case counts ('ABC' against 'abc'), no chosen name is refused, and an empty password is refused
// even where the stored one is empty too.
void tst_unman::wrongPasswordKeepsWindowAndUnlocksMain_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("typed");
    QTest::newRow("wrong password") << "zhang" << "abd";
    QTest::newRow("case counts") << "zhang" << "ABC";
    QTest::newRow("no user chosen") << "" << "abc";
    QTest::newRow("empty password, empty stored") << "nopass" << "";
}

void tst_unman::wrongPasswordKeepsWindowAndUnlocksMain()
{
    QFETCH(QString, user);
    QFETCH(QString, typed);
    // The two 'twice' rows are in the table but not tried here; their case is in
    // nameStandingTwiceIsNamed.
    Change c({"INSERT INTO pass (id, name, passwd) VALUES (2, 'zhang', 'abc')",
              "INSERT INTO pass (id, name, passwd) VALUES (3, 'nopass', '')",
              "INSERT INTO pass (id, name, passwd) VALUES (4, 'twice', 't')",
              "INSERT INTO pass (id, name, passwd) VALUES (5, 'twice', 't')"});
    c.attempt(user, typed);
    QCOMPARE(g::name, QString("system"));
    QCOMPARE(ui::findWindow("w_unman"), c.w);
    QVERIFY(c.w->isVisible());
    // The typed password stays in the box after a refusal.
    QCOMPARE(c.password()->text(), typed);
    QCOMPARE(c.lastBox(), QString("错误!| 密码错误，请重新输入! "));
    QCOMPARE(c.f.boxes.last().icon, msg::Icon::StopSign);
    // The main window is usable beside the change-operator window from now on.
    QVERIFY(c.main->isEnabled());
}

// Each of three wrong presses gives the wrong-password box without ending the program. The fourth
// press ends it whatever is typed: it shows the warning, closes the window and leaves system as
// the operator.
void tst_unman::fourthAttemptEndsTheProgram()
{
    Change c({"INSERT INTO pass (id, name, passwd) VALUES (2, 'zhang', 'abc')"});
    for (int i = 0; i < 3; ++i) {
        c.attempt("zhang", "bad");
        QCOMPARE(c.lastBox(), QString("错误!| 密码错误，请重新输入! "));
        QVERIFY(c.f.halts.isEmpty());
    }
    // The right password does not help on the fourth press.
    c.attempt("zhang", "abc");
    QCOMPARE(c.f.boxes.size(), 4);
    QCOMPARE(c.lastBox(), QString("警告!| 非法用户，正在退出! "));
    QCOMPARE(c.f.boxes.last().icon, msg::Icon::StopSign);
    QVERIFY(!ui::findWindow("w_unman"));
    // Exactly one request to end the program, made with false.
    QCOMPARE(c.f.halts, QList<bool>{false});
    QCOMPARE(g::name, QString("system"));
}

void tst_unman::nameStandingTwiceIsNamed()
{
    // A name standing twice changes nothing, however often it is tried: the operator is told why, and the
    // tries do not count towards ending the program.
    Change c({"INSERT INTO pass (id, name, passwd) VALUES (2, 'zhang', 'abc')",
              "INSERT INTO pass (id, name, passwd) VALUES (4, 'twice', 't')",
              "INSERT INTO pass (id, name, passwd) VALUES (5, 'twice', 't')"});
    // Four presses, one more than the wrong-password limit allows, with no halt each time: a name
    // found twice is not counted as a failure.
    for (int i = 0; i < 4; ++i) {
        c.attempt("twice", "t");
        // The message gives the number of records found, 2 here, and points to the operator book
        // for the correction.
        QCOMPARE(c.lastBox(), QString("资料重复|用户名“twice”在用户设定中有 2 条记录，无法确定是哪一条。"
                                      "请通知系统管理员在“系统设置－用户设置”中改正。"));
        QCOMPARE(c.f.boxes.last().icon, msg::Icon::Exclamation);
        QCOMPARE(g::name, QString("system"));
        QCOMPARE(ui::findWindow("w_unman"), c.w);
        QVERIFY(c.main->isEnabled());
        QVERIFY(c.f.halts.isEmpty());
    }
    // Even after those four presses the right password still works, which shows that none of them
    // counted.
    c.attempt("zhang", "abc");
    QCOMPARE(g::name, QString("zhang"));
    QVERIFY(c.f.halts.isEmpty());
}

// Two failures come before the success. Had they carried over, the second wrong try after
// reopening would already be the fourth press and would end the program early.
void tst_unman::countStartsAgainAtNextOpening()
{
    Change c({"INSERT INTO pass (id, name, passwd) VALUES (2, 'zhang', 'abc')"});
    c.attempt("zhang", "bad");
    c.attempt("zhang", "bad");
    c.attempt("zhang", "abc");
    QCOMPARE(g::name, QString("zhang"));
    // The same menu item opens the window again, and the main window is locked again.
    c.main->mmp4()->item("m_g.m_10")->click();
    c.w = ui::findWindow("w_unman");
    QVERIFY(c.w);
    QVERIFY(!c.main->isEnabled());
    for (int i = 0; i < 3; ++i)
        c.attempt("system", "bad");
    // The fourth press after reopening ends the program whatever the password, and only this one
    // halt is recorded.
    c.attempt("system", "quill58");
    QCOMPARE(c.f.halts, QList<bool>{false});
}

// Neither close() nor Escape takes the window away, and neither shows a box.
void tst_unman::operatorCannotCloseItOtherwise()
{
    Change c;
    QVERIFY(!c.w->close());
    QCOMPARE(ui::findWindow("w_unman"), c.w);
    QVERIFY(c.w->isVisible());
    QTest::keyClick(c.list(), Qt::Key_Escape);
    QVERIFY(c.w->isVisible());
    QVERIFY(c.f.boxes.isEmpty());
}

// With zhang as the operator, menu item m_14.m_use shows the warning and does not open w_passgate.
// After changing back to system, the same item opens it: the permission follows g::name at the
// moment of the click.
void tst_unman::newAdministratorGetsTheAdministratorItems()
{
    Change c({"INSERT INTO pass (id, name, passwd) VALUES (2, 'zhang', 'abc')"});
    c.attempt("zhang", "abc");
    c.main->mmp4()->item("m_14.m_use")->click();
    QVERIFY(!ui::findWindow("w_passgate"));
    QCOMPARE(c.lastBox(), QString("警告!|请以系统管理员身份登录!"));

    c.main->mmp4()->item("m_g.m_10")->click();
    c.w = ui::findWindow("w_unman");
    c.attempt("system", "quill58");
    QCOMPARE(g::name, QString("system"));
    c.main->mmp4()->item("m_14.m_use")->click();
    QVERIFY(ui::findWindow("w_passgate"));
}

QTEST_MAIN(tst_unman)
#include "tst_unman.moc"
