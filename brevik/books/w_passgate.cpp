/*
 * Builds the user-settings window over the gates grid, where the login names, numbers and
 * passwords are edited through GridEditor's add, delete, OK and exit. The constructor builds the
 * caption, the note and the buttons, then fixes texts and places through setTexts and placeLayout;
 * a descendant can reuse both with its own values through the protected constructor. Enter in the
 * grid moves to the next cell, and on the last cell of the last row it adds a row. Before any
 * save, saveAllowed requires ids numbered from 1 without gaps or repeats, and exactly one user
 * named system.
 */
#include "books/w_passgate.h"

#include "books/book_views.h"
#include "platform/controls.h"
#include "platform/gbk.h"
#include "platform/messagebox.h"

#include <QSet>

namespace brevik {
namespace {
constexpr int kDesignWidth = 2336;
constexpr int kDesignHeight = 1440;
constexpr int kButtonWidth = 247;
constexpr int kButtonHeight = 108;
constexpr int kButtonGap = 150;
constexpr int kCaptionWidth = 900;
constexpr qint64 kRed = 255;
constexpr qint64 kBackground = 0xF0FBFF; // RGB 255, 251, 240
} // namespace

// The default window uses the 2336 by 1440 design and the gates view.
w_passgate::w_passgate() : w_passgate(QStringLiteral("w_passgate"), kDesignWidth, kDesignHeight, views::gates()) {}

w_passgate::w_passgate(const QString &className, int width, int height, const dw::Definition &view)
    : GridEditor(className, width, height, view)
{
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint
                   | Qt::WindowCloseButtonHint);
    setBackground(kBackground);
    const ui::Font button{QStringLiteral("宋体"), 10, 400};
    using ui::Kind;
    // The buttons are built without positions; placeLayout places them. No cb_5 is built, so
    // placeButtons lists only the four it finds.
    build({
        {.name = QStringLiteral("st_2"), .kind = Kind::StaticText, .x = 23, .y = 1200, .width = 2222, .height = 84,
         .font = {QStringLiteral("宋体"), 12, 700}},
        {.name = QStringLiteral("st_1"), .kind = Kind::StaticText, .x = (kDesignWidth - kCaptionWidth) / 2, .y = 28,
         .width = kCaptionWidth, .height = 80, .font = {QStringLiteral("黑体"), 12, 700}, .textColor = kRed,
         .flags = ui::AlignCenter | ui::Transparent},
        {.name = QStringLiteral("cb_4"), .kind = Kind::CommandButton, .text = QStringLiteral("退出"), .font = button,
         .tabOrder = 40},
        {.name = QStringLiteral("cb_3"), .kind = Kind::CommandButton, .text = QStringLiteral("确定"), .font = button,
         .tabOrder = 30},
        {.name = QStringLiteral("cb_2"), .kind = Kind::CommandButton, .text = QStringLiteral("删除"), .font = button,
         .tabOrder = 50},
        {.name = QStringLiteral("cb_1"), .kind = Kind::CommandButton, .text = QStringLiteral("增加"), .font = button,
         .tabOrder = 20},
    });
    // The usage note is framed in red.
    if (auto *note = get<ui::StaticText>(QStringLiteral("st_2")))
        note->setStyleSheet(QStringLiteral("QLabel { border: 1px solid red; padding-left: 4px; }"));
    // Tab order 10 puts the grid ahead of the buttons at 20 to 50.
    addCustom(QStringLiteral("dw_1"), m_dw, 23, 124, 2254, 856, 10);
    setTexts(QStringLiteral("用户设定"), QStringLiteral("用户设定"),
             QStringLiteral("使用说明:编号,操作员,密码必须填写,操作完成必须按确定."), QStringLiteral("确定"));
    placeLayout(124, 2254, 856, 1024, 1200);
    // The handler returns true in both branches, so the grid takes every Enter as handled.
    m_dw->setEnterHandler([this] { return enterInGrid(); });
}

void w_passgate::setTexts(const QString &title, const QString &caption, const QString &note, const QString &okText)
{
    setWindowTitle(title);
    get<ui::StaticText>(QStringLiteral("st_1"))->setText(caption);
    get<ui::StaticText>(QStringLiteral("st_2"))->setText(note);
    get<ui::CommandButton>(QStringLiteral("cb_3"))->setText(okText);
}

void w_passgate::placeLayout(int gridY, int gridWidth, int gridHeight, int buttonY, int noteY)
{
    setUnitGeometry(QStringLiteral("dw_1"), 23, gridY, gridWidth, gridHeight);
    // With four buttons: 4×247 + 3×150 = 1438; x starts at (2254 − 1438) / 2 + 23 = 431, and each
    // next button sits 397 to the right.
    placeButtons({QStringLiteral("cb_1"), QStringLiteral("cb_2"), QStringLiteral("cb_3"), QStringLiteral("cb_5"),
                  QStringLiteral("cb_4")},
                 buttonY, kButtonWidth, kButtonHeight, kButtonGap);
    const QRect note = unitGeometry(QStringLiteral("st_2"));
    // The note keeps its x and height; its width of 2254 − 32 = 2222 matches its built width.
    setUnitGeometry(QStringLiteral("st_2"), note.x(), noteY, gridWidth - 32, note.height());
    const QRect caption = unitGeometry(QStringLiteral("st_1"));
    // The caption is re-centred over the grid rather than the design width: 23 + (2254 − 900) / 2
    // = 700, where it was built at 718.
    setUnitGeometry(QStringLiteral("st_1"), 23 + (gridWidth - caption.width()) / 2, caption.y(), caption.width(),
                    caption.height());
}

void w_passgate::open()
{
    // Reads the users and puts the cursor in the grid, ready to type.
    retrieve();
    m_dw->setFocus(Qt::OtherFocusReason);
}

void w_passgate::resized(int width, int height)
{
    // The grid follows the window; the buttons and texts keep their places and stay above it.
    const int gridWidth = width - 40;
    // Example: a width of 3000 gives a grid 2960 wide at x 20 and height − 200 tall.
    setUnitGeometry(QStringLiteral("dw_1"), (width - gridWidth) / 2, unitGeometry(QStringLiteral("dw_1")).y(),
                    gridWidth, height - 200);
    // The resized grid may cover the texts and buttons, so they are raised above it.
    for (const char *name : {"st_1", "st_2", "cb_1", "cb_2", "cb_3", "cb_4", "cb_5"})
        if (QWidget *w = control(QString::fromLatin1(name)))
            w->raise();
}

bool w_passgate::enterInGrid()
{
    const int rows = m_dw->rowCount();
    // An add is made only when the add button is not hidden.
    if (m_dw->currentColumn() == m_dw->columnCount() && m_dw->currentRow() == rows
        && !control(QStringLiteral("cb_1"))->isHidden()) {
        // Also while the add button is disabled after an earlier add.
        addRow();
        return true;
    }
    // Any other Enter moves on as Tab would.
    m_dw->nextCell();
    return true;
}

bool w_passgate::saveAllowed()
{
    // A null id or a repeat marks the ids incomplete; a null id reads as 0 from toLongLong and is
    // still inserted.
    QSet<qint64> ids;
    int administrators = 0;
    bool idsComplete = true;
    const int rows = m_dw->rowCount();
    for (int r = 1; r <= rows; ++r) {
        // A row added but never typed into is not saved, so it does not count.
        if (m_dw->buffer().rowStatus(r) == dw::RowStatus::New)
            continue;
        const QVariant id = m_dw->item(r, QStringLiteral("id"));
        if (id.isNull() || ids.contains(id.toLongLong()))
            idsComplete = false;
        ids.insert(id.toLongLong());
        // As the login takes the name: without the ASCII blanks at either end, nothing else.
        administrators += gbk::trimBlanks(m_dw->itemString(r, QStringLiteral("name"))) == QStringLiteral("system");
    }
    // Every number from 1 to the count of distinct ids must be present: {1, 2, 4} lacks 3 and is
    // refused, and {1, 2, 3} passes.
    for (qint64 i = 1; idsComplete && i <= ids.size(); ++i)
        idsComplete = ids.contains(i);
    if (!idsComplete) {
        msg::show(QStringLiteral("提示"), QStringLiteral(" 编号必须从1开始连续编排,不能重复或空缺! "),
                  msg::Icon::Exclamation);
        return false;
    }
    // Zero or two rows named system both refuse the save, and nothing is written.
    if (administrators != 1) {
        msg::show(QStringLiteral("提示"), QStringLiteral(" 必须保留一个且只能有一个用户 system! "),
                  msg::Icon::Exclamation);
        return false;
    }
    return true;
}
} // namespace brevik
