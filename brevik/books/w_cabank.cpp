/*
 * Builds the payment list window: a report view over most of the window, with a strip beneath it
 * holding two date boxes and the query, print and exit buttons. Open fills both dates with today
 * and records the design x of the report and of each strip control; each resize then shifts all
 * eight by the same amount so they stay centred. Query and print both first require each date box
 * to hold a real date. The report is retrieved with the start date first and the end date second.
 */
#include "books/w_cabank.h"

#include "books/lists_reports.h"
#include "globals.h"
#include "platform/controls.h"
#include "dataview/print.h"
#include "platform/messagebox.h"
#include "platform/services.h"

#include <algorithm>
#include <cmath>
#include <utility>

using ui::Event;
using ui::Kind;

namespace {
constexpr qint64 kLightBlue = 15780518; // RGB 166, 202, 240
constexpr qint64 kRed = 255;

// The controls that move together when the window is resized, in the order their positions are remembered.
const char *const kMoving[] = {"dw_1", "st_1", "em_1", "cb_1", "cb_2", "cb_3", "em_2", "st_2"};

// The date boxes in the strip's order, by the names the operator knows them: the dates before and after "至".
const std::pair<const char *, const char *> kDateBoxes[] = {{"em_2", "起始日期"}, {"em_1", "截止日期"}};
} // namespace

// The descendant uses the protected constructor with its own class name and report; this one
// supplies the payment report.
w_cabank::w_cabank() : w_cabank(QStringLiteral("w_cabank"), brevik::cabank()) {}

w_cabank::w_cabank(const QString &className, const dw::ReportDefinition &report) : ui::Window(className, 3538, 1960)
{
    setWindowTitle(QStringLiteral("支出明细表"));
    setBackground(kLightBlue);
    setDesignPosition(0, 0);
    const ui::Font song12{QStringLiteral("宋体"), 12};
    // All buttons share y 1716 and width 247; for example print runs from x 2226 to 2473, and exit
    // starts at 2505.
    auto button = [&](const char *name, const char *text, int x, int tab) {
        return ui::ControlSpec{.name = QString::fromLatin1(name), .kind = Kind::CommandButton, .x = x, .y = 1716,
                               .width = 247, .height = 108, .text = QString::fromUtf8(text), .font = song12,
                               .tabOrder = tab};
    };
    auto dateBox = [&](const char *name, int x, int tab) {
        return ui::ControlSpec{.name = QString::fromLatin1(name), .kind = Kind::EditMask, .x = x, .y = 1716,
                               .width = 416, .height = 100, .font = song12, .tabOrder = tab,
                               .picture = QStringLiteral("yyyy.mm.dd")};
    };
    // The build order is not the tab order; with the report at 10, Tab runs print 20, end date 30,
    // start date 40, query 50, exit 60.
    build({
        {.name = QStringLiteral("st_2"), .kind = Kind::StaticText, .x = 1403, .y = 1732, .width = 64, .height = 76,
         .text = QStringLiteral("至"), .font = {QStringLiteral("宋体"), 12, 700}, .textColor = kRed,
         .backColor = kLightBlue, .flags = ui::Disabled},
        dateBox("em_2", 960, 40),
        {.name = QStringLiteral("st_1"), .kind = Kind::StaticText, .x = 603, .y = 1724, .width = 347, .height = 76,
         .text = QStringLiteral("日期输入:"), .font = song12, .textColor = kRed, .backColor = kLightBlue,
         .flags = ui::Disabled},
        button("cb_3", "查询", 1952, 50),
        dateBox("em_1", 1509, 30),
        button("cb_2", "退出", 2505, 60),
        button("cb_1", "打印", 2226, 20),
    });
    // The boxes carry the same names datesValid uses in its messages.
    for (const auto &[box, caption] : kDateBoxes)
        get<ui::EditMask>(QString::fromLatin1(box))->setAccessibleName(QString::fromUtf8(caption));
    m_report = new dw::ReportView(this);
    m_report->setDefinition(report);
    addCustom(QStringLiteral("dw_1"), m_report, 14, 20, 3465, 1680, 10);

    on(QStringLiteral("cb_3"), Event::Clicked, [this] { cb_3_clicked(); });
    on(QStringLiteral("cb_1"), Event::Clicked, [this] { cb_1_clicked(); });
    on(QStringLiteral("cb_2"), Event::Clicked, [this] { closeWindow(); });
}

void w_cabank::open()
{
    const QDate today = services::today();
    get<ui::EditMask>(QStringLiteral("em_1"))->setDate(today);
    get<ui::EditMask>(QStringLiteral("em_2"))->setDate(today);
    // Slot i+1 holds kMoving[i], so slot 0 stays unused. This must run after build and addCustom,
    // since it reads their placed geometry.
    for (int i = 0; i < 8; ++i)
        m_designX[std::size_t(i + 1)] = unitGeometry(QString::fromLatin1(kMoving[i])).x();
    m_opened = true;
}

void w_cabank::resized(int widthUnits, int /*heightUnits*/)
{
    if (!m_opened)
        return; // the design positions are remembered at open
    // Example: a width of 3600 gives p2 3560; the report's 3465 leaves 95, so the shift is
    // trunc(47.5) = 47. A width of 3400 gives -52.5, truncated toward zero to -52.
    p2 = widthUnits - 40;
    const int shift = int(std::trunc((p2 - unitGeometry(QStringLiteral("dw_1")).width()) * 0.5));
    for (int i = 0; i < 8; ++i) {
        const QString name = QString::fromLatin1(kMoving[i]);
        const QRect r = unitGeometry(name);
        // Each resize starts from the design x, so the shifts never add up; the y, width and
        // height stay as they are, the report's width included.
        setUnitGeometry(name, m_designX[std::size_t(i + 1)] + shift, r.y(), r.width(), r.height());
    }
}

bool w_cabank::datesValid()
{
    // Bound as no value, a date that does not exist (2026.02.30, month 13, a part left blank) would list
    // nothing, as if there were no payments; and a print would seem to be of the range typed.
    for (const auto &[name, caption] : kDateBoxes) {
        auto *box = get<ui::EditMask>(QString::fromLatin1(name));
        if (box->date().isValid())
            continue;
        const QString shown = box->displayText();
        // Blank when the shown text has no digit at all, only the mask's separators.
        const bool blank = std::none_of(shown.begin(), shown.end(), [](QChar c) { return c.isDigit(); });
        const QString boxName = QString::fromUtf8(caption);
        msg::show(QStringLiteral("提示"),
                  blank ? QStringLiteral("请输入%1。").arg(boxName)
                        : QStringLiteral("%1“%2”不是有效的日期，请重新输入。").arg(boxName, shown),
                  msg::Icon::Exclamation);
        // The start date is checked first, so with both bad the cursor goes to the start date.
        box->setFocus();
        box->selectAll();
        return false;
    }
    return true;
}

void w_cabank::cb_3_clicked()
{
    if (!datesValid())
        return; // the list retrieved before stays
    // The report is bound to sqlca on every query before it reads.
    m_report->setTransaction(g::sqlca);
    m_report->retrieve({get<ui::EditMask>(QStringLiteral("em_2"))->date(),
                        get<ui::EditMask>(QStringLiteral("em_1"))->date()});
}

void w_cabank::cb_1_clicked()
{
    if (!datesValid())
        return;
    // Print has the same date check as query, so it never runs on a range the boxes cannot hold.
    if (QString error; m_report->print(&error) < 0)
        dw::showPrintError(error);
}
