/*
 * Runs the login window. On open, the name list is filled from the pass table. Clicking p_3, or
 * leaving the password box with Tab, Enter or Page Down, checks the typed password through
 * lookUpOperator and passwordAccepted. A right password sets g::name, marks m_loggedIn, opens
 * w_main and closes this window. nn counts wrong tries. Any close without a login reaches
 * closed(), which closes w_face and halts; m_ended keeps that from running twice after closeQuery
 * has already halted.
 */
#include "app/w_pass.h"

#include "app/operators.h"
#include "forms/keylookup.h"
#include "globals.h"
#include "platform/controls.h"
#include "platform/gbk.h"
#include "platform/messagebox.h"
#include "platform/post.h"
#include "platform/services.h"
#include "platform/units.h"

using ui::Event;
using ui::Kind;

w_pass::w_pass() : ui::Window(QStringLiteral("w_pass"), 1403, 664)
{
    setWindowTitle(QStringLiteral("Fennick用户登录"));
    // Keeps a close button, so the platform's close request goes through closeQuery.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setBackground(276856960);
    setDesignPosition(9, 12);
    // Built in the order p_4, p_3, p_2, p_1, sle_1, ddlb_1.
    build({
        {.name = QStringLiteral("p_4"), .kind = Kind::Picture, .x = 855, .y = 460, .width = 215, .height = 72,
         .tabOrder = 40, .picture = QStringLiteral("001\\sign.gif")},
        {.name = QStringLiteral("p_3"), .kind = Kind::Picture, .x = 402, .y = 460, .width = 215, .height = 72,
         .tabOrder = 30, .picture = QStringLiteral("001\\login.gif")},
        {.name = QStringLiteral("p_2"), .kind = Kind::Picture, .x = 146, .y = 268, .width = 137, .height = 120,
         .picture = QStringLiteral("001\\pass.bmp")},
        {.name = QStringLiteral("p_1"), .kind = Kind::Picture, .x = 146, .y = 76, .width = 137, .height = 120,
         .picture = QStringLiteral("001\\User.bmp")},
        {.name = QStringLiteral("sle_1"), .kind = Kind::Edit, .x = 357, .y = 296, .width = 814, .height = 92,
         .font = {QStringLiteral("宋体"), 12}, .textColor = 33554432, .tabOrder = 20, .flags = ui::Password},
        {.name = QStringLiteral("ddlb_1"), .kind = Kind::DropDown, .x = 357, .y = 100, .width = 814, .height = 92,
         .font = {QStringLiteral("Arial"), 12}, .textColor = 33554432, .tabOrder = 10, .flags = ui::AllowEdit,
         .limit = 8},
    });
    // Only the two clickable pictures, login and sign-off, show a hand cursor.
    for (const char *p : {"p_3", "p_4"})
        control(QString::fromLatin1(p))->setCursor(Qt::PointingHandCursor);

    on(QStringLiteral("p_3"), Event::Clicked, [this] { p_3_clicked(); });
    on(QStringLiteral("p_4"), Event::Clicked, [this] { p_4_clicked(); });
    on(QStringLiteral("sle_1"), Event::Modified, [this] { sle_1_modified(); });
    on(QStringLiteral("ddlb_1"), Event::Modified, [this] { ddlb_1_modified(); });
}

void w_pass::open()
{
    // Starts at 1, so after two wrong tries the third click ends the program (see p_3_clicked).
    nn = 1;
    int npw = 0;
    // If the count fails, npw stays 0 and the list stays empty.
    g::sqlca.selectInto(QStringLiteral("SELECT count(id) FROM pass"), {}, {npw});
    auto *list = get<ui::DropDownList>(QStringLiteral("ddlb_1"));
    // Ids 1..count: a missing id repeats the previous name, as the list has always shown it.
    QString km;
    for (int n = 1; n <= npw; ++n) {
        g::sqlca.selectInto(QStringLiteral("SELECT name FROM pass WHERE id = ?"), {n}, {km});
        list->addItemText(km);
    }
    // Leaves the name box empty, with no operator chosen in advance.
    list->setTextByCode(QString());
}

void w_pass::activate()
{
    const int h = units::toUnitsY(g::ge_every.screenHeight);
    const int w = units::toUnitsX(g::ge_every.screenWidth);
    // Centres only on a screen of at least 1400 by 1012 units. For example, a width of 2000 and a
    // height of 1500 give x = 300 and y = 644.
    if (h >= 1012 && w >= 1400)
        moveToUnits(int((w - 1400) * 0.5), int((h - 212) * 0.5));
}

bool w_pass::closeQuery()
{
    // The exit question is asked only while g::we_1 is 5. p_3_clicked sets it to 3, so a close
    // that follows a login attempt asks nothing.
    if (g::we_1 != 5)
        return true;
    const int answer = msg::show(QStringLiteral("提示"), QStringLiteral("确定要退出吗(Yes/No)?"), msg::Icon::Exclamation,
                                 msg::Buttons::YesNo, 1);
    if (answer == 1) {
        m_ended = true;
        ui::closeWindowByName(QStringLiteral("w_face"));
        services::halt();
        return true;
    }
    return false;
}

void w_pass::closed()
{
    // Closed without a login: the splash would be the only window left, so the program ends.
    if (m_loggedIn || m_ended)
        return;
    m_ended = true;
    ui::closeWindowByName(QStringLiteral("w_face"));
    services::halt();
}

void w_pass::p_4_clicked()
{
    // No login took place, so closed() halts the program after this close.
    closeWindow();
    ui::closeWindowByName(QStringLiteral("w_face"));
}

void w_pass::p_3_clicked()
{
    // Set before any close below, so closeQuery lets those closes pass without a question.
    g::we_1 = 3;
    const QString root = gbk::trimBlanks(get<ui::DropDownList>(QStringLiteral("ddlb_1"))->text());
    const StoredOperator stored = lookUpOperator(root);

    // Tested before the password, so once nn has reached 3 even a right password ends the program.
    if (nn == 3) {
        msg::show(QStringLiteral("警告!"), QStringLiteral(" 非法用户，正在退出! "), msg::Icon::StopSign);
        closeWindow(); // no question now; closing without a login ends the program
        return;
    }
    if (passwordAccepted(get<ui::SingleLineEdit>(QStringLiteral("sle_1"))->text(), stored)) {
        g::name = stored.name;
        m_loggedIn = true;
        ui::openWindow(QStringLiteral("w_main"));
        closeWindow();
        return;
    }
    if (!stored.repeated.isEmpty()) {
        // No password was wrong: the try does not count towards ending the program.
        forms::showRepeatedKey(stored.repeated);
        return;
    }
    ++nn;
    msg::show(QStringLiteral("Dallow财务软件"), QStringLiteral(" 用户名或口令错误! "), msg::Icon::StopSign);
}

void w_pass::sle_1_modified()
{
    // Posted so that the login runs after the edit's own key handling has finished.
    if (keystate::isDown(Qt::Key_Tab) || keystate::isDown(Qt::Key_Return) || keystate::isDown(Qt::Key_PageDown))
        post::later(this, [this] { p_3_clicked(); });
}

void w_pass::ddlb_1_modified()
{
    // Moves from the name to the password box on the same keys that log in from the password box.
    if (keystate::isDown(Qt::Key_Tab) || keystate::isDown(Qt::Key_Return) || keystate::isDown(Qt::Key_PageDown))
        control(QStringLiteral("sle_1"))->setFocus(Qt::TabFocusReason);
}
