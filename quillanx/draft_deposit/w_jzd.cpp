/*
 * Builds the bank deposit form titled 银行进帐单开票. controls() lays out the drawer's block on the left
 * and the payee's block on the right, the amount in capitals and digit columns, the kind and count
 * of bills, and the signature row. describe() binds those controls for open, for the save into jzd
 * rows marked 汇票进帐单, for the reset, for the print on the deposit form slots and for a payer-book
 * lookup. The unit is the payee, so its name and account list sit on the right, while the drawer's
 * details come from the lookup. The constructor passes the description to form::FormWindow, sets
 * the icon, frames the label cells and lets the two block labels wrap.
 */
#include "draft_deposit/w_jzd.h"

#include "cheques/paper.h"
#include "platform/services.h"

#include <QIcon>
#include <QLabel>

using form::SaveColumn;
using form::Source;
using form::Target;
using ui::ControlSpec;
using ui::Font;
using ui::Kind;
using namespace paper;

namespace {
const Font kLabel{kHei, 12, 700};
const Font kSmallLabel{kHei, 10, 700};
const Font kEntry{kSong, 12};

// The drawer's block on the left, the payee's on the right: a tall block label, three rows of a label
// cell and its box, and one row more under the block.
constexpr int kRowY[4] = {330, 440, 550, 660};
// Each box is 96 high, so box() adds 7 to centre it in a 110 row: (110 − 96) / 2 = 7. blockLabel
// covers 330 to 660, three rows, which leaves row 3 (660 to 770) for cells that span the block.
constexpr int kRowHeight = 110;
constexpr int kLeftX = 80, kRightX = 1750;
// kBoxWidth is indexed by the bool right: [false] is 1150 for the drawer and [true] is 1230 for
// the payee. Left boxes run 540 to 1690 and right boxes 2210 to 3440.
constexpr int kBoxOffset = 460, kBoxWidth[2] = {1150, 1230};

// A word of the paper form: disabled, on the paper's cream unless given another ground.
ControlSpec word(const QString &name, int x, int y, int w, int h, const QString &text, Font font,
                 qint64 color = kWindowText, quint32 flags = 0, qint64 ground = kCream)
{
    // Disabled is always set. ground defaults to kCream, and only the signature words pass another
    // colour.
    return label(name, x, y, w, h, text, font, color, ground, ui::Disabled | flags);
}

ControlSpec cell(int st, int row, bool right, const QString &text, Font font = kLabel)
{
    // Rows of the block sit right of the tall label; the row under the block spans both.
    const int x = (right ? kRightX : kLeftX) + (row < 3 ? 120 : 0);
    // Example, left column: row 1 gives x = 80 + 120 = 200 and width 330, ending at 530; row 3
    // gives x = 80 and width 450, also ending at 530. Either way the cell ends 10 before the box
    // at 540.
    return word(paper::st(st), x, kRowY[row], row < 3 ? 330 : 450, kRowHeight, text, font, kWindowText,
                ui::AlignCenter);
}

ControlSpec box(int n, int row, bool right, int tabOrder, quint32 flags = 0)
{
    // Example: box(5, 2, true, 80) gives sle(5) at x 1750 + 460 = 2210, y 557, 1230 wide.
    return edit(sle(n), (right ? kRightX : kLeftX) + kBoxOffset, kRowY[row] + 7, kBoxWidth[right], 96, kEntry,
                tabOrder, flags);
}

ControlSpec blockLabel(int st, bool right, const QString &text)
{
    // Covers rows 0 to 2 at the column's own x and is 120 wide, which is why cell() shifts those
    // rows 120 to the right.
    return word(paper::st(st), right ? kRightX : kLeftX, kRowY[0], 120, 3 * kRowHeight, text, kLabel, kWindowText,
                ui::AlignCenter);
}

QList<ControlSpec> controls()
{
    QList<ControlSpec> t;
    // Lies on the right end of the drawer's name box sle(6), at x 80 + 460 + 1150 − 95 = 1595, y
    // 349. sle(6) is also the lookup key in describe().
    t << pickerButton(QStringLiteral("pb_1"), kLeftX + kBoxOffset + kBoxWidth[0] - 95, kRowY[0] + 19, 20);

    // Heading and date.
    t << word(st(1), 1260, 50, 1000, 140, QStringLiteral("银行进帐单"), {kHei, 18, 700}, kBlue, ui::AlignCenter);
    const Font dateFont{kHei, 10, 700};
    // sle(1) to sle(3) are the open's date boxes and print pairs 1 to 3.
    t << edit(sle(1), 1440, 222, 200, 88, dateFont, 0, ui::NoHScroll)
      << word(st(4), 1645, 226, 70, 84, QStringLiteral("年"), kSmallLabel)
      << edit(sle(2), 1720, 222, 120, 88, dateFont, 0, ui::NoHScroll)
      << word(st(5), 1845, 226, 70, 84, QStringLiteral("月"), kSmallLabel)
      << edit(sle(3), 1920, 222, 120, 88, dateFont, 0, ui::NoHScroll)
      << word(st(6), 2045, 226, 70, 84, QStringLiteral("日"), kSmallLabel);

    // Drawer's block, in tab order.
    t << blockLabel(2, false, QStringLiteral("  出票人"));
    t << cell(7, 0, false, QStringLiteral("全    称")) << box(6, 0, false, 10);
    // The drawer's bank and account are display-only: the payer-book lookup keyed on sle(6) fills
    // them.
    t << cell(24, 1, false, QStringLiteral("开户银行")) << box(7, 1, false, 30, ui::DisplayOnly);
    t << cell(9, 2, false, QStringLiteral("帐    号")) << box(9, 2, false, 40, ui::DisplayOnly);
    // The bill-number row spans the block above it; the number is saved as zphm and printed as
    // pair 13.
    t << cell(23, 3, false, QStringLiteral("票据号码")) << box(8, 3, false, 50, ui::NoHScroll | ui::Identifier);
    // Payee's block: the unit itself with one of its accounts.
    t << blockLabel(11, true, QStringLiteral("  收款人"));
    // sle(4) is the open's unit box, so the payee name is the unit's.
    t << cell(8, 0, true, QStringLiteral("全    称")) << box(4, 0, true, 60);
    // The account list, named ddlb_1 in describe(), takes the payee bank's box slot. It is tied to
    // sle(5) as its number box and gives print pair 9 its print bank.
    t << cell(3, 1, true, QStringLiteral("开户银行"))
      << accountList(kRightX + kBoxOffset, kRowY[1] + 7, kBoxWidth[1], 70, 600);
    t << cell(10, 2, true, QStringLiteral("帐    号")) << box(5, 2, true, 80, ui::Identifier);
    // kSmallLabel fits the longer label into the 450-wide spanning cell. The amount box takes row
    // 3's box slot.
    t << cell(33, 3, true, QStringLiteral("收款金额(小写)"), kSmallLabel)
      << amountBox(kRightX + kBoxOffset, kRowY[3] + 7, kBoxWidth[1], 96, 90);

    // Amount row.
    t << word(st(12), 100, 830, 420, 88, QStringLiteral("人民币(大写)"), {kSong, 12, 700});
    // Display-only. It serves as the amount's capitals box in describe() and is printed as pair
    // 10.
    t << edit(sle(10), 530, 826, 1780, 96, {kHei, 12, 700}, 0, ui::DisplayOnly | ui::NoBorder, kGreen, kWindowText);
    // digitHeads(13) and digitBoxes(14) must name the same controls that describe() and the
    // constructor use.
    t << digitColumns({.heads = digitHeads(13), .boxes = digitBoxes(14), .x = 2380, .step = 104, .headY = 790,
                       .headHeight = 80, .boxY = 870, .headFont = {kSong, 10, 700}, .boxFont = {kSong, 10, 700},
                       .ground = kCream, .headFlags = ui::Disabled, .boxFlags = ui::NoHScroll});

    // Kind and number of bills, the stamp area, the signature row.
    t << word(st(35), 80, 990, 450, 110, QStringLiteral("票据种类"), kLabel, kWindowText, ui::AlignCenter);
    t << edit(sle(13), 540, 997, 700, 96, kEntry, 100, ui::NoHScroll);
    // Starts as 银行汇票 and is saved as et. Because the reset does not empty it, an edited text stays
    // for the next form. w_zzzp::depositForm prints the same pairs 11 and 12 from fixed texts
    // instead of these boxes.
    t.last().text = QStringLiteral("银行汇票");
    t << word(st(34), 80, 1110, 450, 110, QStringLiteral("票据张数"), kLabel, kWindowText, ui::AlignCenter);
    t << edit(sle(12), 540, 1117, 700, 96, kEntry, 110, ui::NoHScroll);
    // Likewise starts as 1张, stays across the reset and prints as pair 12.
    t.last().text = QStringLiteral("1张");
    t << word(st(40), 2300, 1150, 800, 80, QStringLiteral("出票人开户行盖章"), {kSong, 10, 700}, kWindowText,
              ui::AlignCenter);
    // The signature words sit on light blue. The operator box sle(24) lies between 会计, which ends
    // at 1060, and 复核 at 1800, so the operator is saved under the 会计 caption.
    t << word(st(36), 120, 1280, 300, 84, QStringLiteral("单位主管"), kSmallLabel, kWindowText, ui::AlignCenter,
              kLightBlue)
      << word(st(37), 900, 1280, 160, 84, QStringLiteral("会计"), kSmallLabel, kWindowText, ui::AlignCenter,
              kLightBlue)
      << word(st(38), 1800, 1280, 160, 84, QStringLiteral("复核"), kSmallLabel, kWindowText, ui::AlignCenter,
              kLightBlue)
      << word(st(39), 2600, 1280, 160, 84, QStringLiteral("记帐"), kSmallLabel, kWindowText, ui::AlignCenter,
              kLightBlue);
    t << edit(sle(24), 1070, 1276, 450, 92, dateFont, 0, ui::NoBorder | ui::NoHScroll, kCream, kWindowText);

    // The paper, lowest first.
    t << shape(QStringLiteral("r_1"), Kind::Rectangle, 40, 30, 3440, 1390, kDarkGrey, kCream)
      << shape(QStringLiteral("ln_1"), Kind::Line, 1360, 190, 800, 0, kBlue, ui::kNoColor, 2)
      << shape(QStringLiteral("r_3"), Kind::Rectangle, 70, 320, 3380, 1070, kGrey, kCream, 6)
      << shape(QStringLiteral("r_2"), Kind::Rectangle, 80, 790, 2250, 170, kGrey)
      << shape(QStringLiteral("ln_2"), Kind::Line, 1740, 970, 0, 290, kGrey);

    // The format band sits at y 1474, below the paper r_1, which ends at 30 + 1390 = 1420.
    t << formatBand(st(41), 1450, 1474, {120, 130, 140, 150, 160, 0, 0}, Order::RadiosFirst);
    // Only positioning is given a face here, kSong. The numbers run 170 to 210, after the band's
    // 120 to 160.
    t << buttonRow({.x = 900, .y = 1640, .gap = 40, .positioningWidth = 420, .save = {170},
                    .positioning = {180, kSong}, .print = {190}, .next = {200}, .exit = {210}});
    // describe() pairs st(25) with rr_2 as the saved mark.
    t << savedMark(st(25), 90, 50, 144, 46, kCream);
    return t;
}
} // namespace

form::FormDescription w_jzd::describe()
{
    form::FormDescription d;
    d.className = QStringLiteral("w_jzd");
    d.title = QStringLiteral("银行进帐单开票");
    d.width = 3520;
    d.height = 1888;
    d.controls = controls();

    // The unit is the payee, written before the operator; slot 8 (a remark) is not this form's.
    d.open = {.dateBoxes = {sle(1), sle(2), sle(3)},
              .operatorBox = sle(24),
              .unitBox = sle(4),
              .unitBeforeOperator = true,
              .accountList = QStringLiteral("ddlb_1"),
              .pickerSlotsCleared = {1, 2, 3, 4, 5, 6}};
    d.buttons.positioning = QStringLiteral("cb_5");
    d.buttons.savedMark = {st(25), QStringLiteral("rr_2")};
    // Ties em_1 to the capitals box sle(10) and to the digitBoxes(14) that controls() built.
    d.amount = {.box = QStringLiteral("em_1"), .capitals = sle(10), .digitBoxes = digitBoxes(14)};

    // Rows go into the jzd table marked 汇票进帐单. shbank is read from the account list, so the payee
    // bank saved is the unit's chosen account.
    d.save = {QStringLiteral("jzd"),
              {{QStringLiteral("rq"), SaveColumn::Rq},
               {QStringLiteral("zphm"), SaveColumn::Box, sle(8)},
               {QStringLiteral("xkr"), SaveColumn::Box, sle(6)},
               {QStringLiteral("et"), SaveColumn::Box, sle(13)},
               {QStringLiteral("fkhm"), SaveColumn::Box, sle(7)},
               {QStringLiteral("fkzh"), SaveColumn::Box, sle(9)},
               {QStringLiteral("kpr"), SaveColumn::Box, sle(24)},
               {QStringLiteral("an"), SaveColumn::Amount},
               {QStringLiteral("shbank"), SaveColumn::Box, QStringLiteral("ddlb_1")},
               {QStringLiteral("shcode"), SaveColumn::Box, sle(5)},
               {QStringLiteral("bz"), SaveColumn::Literal, QStringLiteral("汇票进帐单")}}};
    // The boxes as the operator reads them, for a text the register cannot hold.
    d.save.captions = {{QStringLiteral("zphm"), QStringLiteral("票据号码")},
                       {QStringLiteral("xkr"), QStringLiteral("出票人全称")},
                       {QStringLiteral("et"), QStringLiteral("票据种类")},
                       {QStringLiteral("fkhm"), QStringLiteral("出票人开户银行")},
                       {QStringLiteral("fkzh"), QStringLiteral("出票人帐号")},
                       {QStringLiteral("kpr"), QStringLiteral("会计")},
                       {QStringLiteral("shbank"), QStringLiteral("收款人开户银行")},
                       {QStringLiteral("shcode"), QStringLiteral("收款人帐号")}};

    // Kind and number of bills stay for the next form, as the payee and the operator do.
    d.reset.accountList = QStringLiteral("ddlb_1");
    // The payee name sle(4), the operator sle(24), the dates, sle(13) and sle(12) are left out and
    // carry over. The drawer's details, the bill number, the amount and the payee account sle(5)
    // are emptied.
    d.reset.emptied =
        QStringList{sle(6), sle(7), sle(9), sle(8), QStringLiteral("em_1"), sle(5), sle(10)} + digitBoxes(14);

    // Pair 9 prints the chosen account's print name; the layout window shows the account's name.
    d.print = {.family = forms::Family::DepositForm,
               .fields = {{1, Source::box(sle(1))},
                          {2, Source::box(sle(2))},
                          {3, Source::box(sle(3))},
                          {4, Source::box(sle(6))},
                          {5, Source::box(sle(9))},
                          {6, Source::box(sle(7))},
                          {7, Source::box(sle(4))},
                          {8, Source::box(sle(5))},
                          {9, Source::printBank(), Source::box(QStringLiteral("ddlb_1"))},
                          {10, Source::box(sle(10))},
                          {15, {}},
                          {11, Source::box(sle(13))},
                          {12, Source::box(sle(12))},
                          {13, Source::box(sle(8))},
                          {14, Source::box(sle(24))}},
               .layoutWindow = QStringLiteral("w_setprint")};

    // Unlike the draft application, readsPrintBank is not set to false here. The lookup below maps
    // its selected columns in order: skrname to sle(6), skrcode to sle(9), skrbank to sle(7).
    d.account = form::AccountChoice{.list = QStringLiteral("ddlb_1"), .numberBox = sle(5)};
    // The drawer comes from the payer book.
    d.lookups = {
        {.keyBox = sle(6),
         .sql = QStringLiteral("SELECT skrname , skrcode , skrbank FROM fkrbook WHERE bs = ?"),
         .targets = {Target::box(sle(6)), Target::box(sle(9)), Target::box(sle(7))},
         .key = forms::payerCode()},
    };
    return d;
}

w_jzd::w_jzd() : form::FormWindow(describe())
{
    // Loads the icon through the shared picture resources by its file name.
    setWindowIcon(QIcon(services::pictureResource(QStringLiteral("RunReport5.ico"))));
    // Frames both block labels, the eight cells beside them, the kind and count labels and the
    // digit heads. The date, signature and stamp words stay unframed.
    frameLabels(this, QStringList{st(2), st(7), st(24), st(9), st(23), st(11), st(8), st(3), st(10), st(33), st(35),
                                  st(34)}
                          + digitHeads(13));
    // The block labels stand upright: one character a line.
    for (const QString &name : {st(2), st(11)})
        if (auto *label = get<QLabel>(name))
            label->setWordWrap(true);
}
