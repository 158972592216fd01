/*
 * Builds the bank draft application form titled 汇票委托书开票. controls() lays out the paper form on a
 * grid of two columns and four rows: words, entry boxes, the amount's capitals and digit columns,
 * and the ruled shapes. describe() adds what the shared form window needs: the boxes filled on
 * open, the amount's parts, the save into xjzp rows marked 银行汇票, what the reset empties, the print
 * pairs, the account list and two lookups. describe() refers to controls by the names controls()
 * gives them, so a rename has to change both. The constructor passes the description to
 * form::FormWindow and then frames the grid cells and digit heads.
 */
#include "draft_deposit/w_find.h"

#include "cheques/paper.h"

using form::PrintField;
using form::SaveColumn;
using form::Source;
using form::Target;
using ui::ControlSpec;
using ui::Font;
using ui::Kind;
using namespace paper;

namespace {
const Font kLabel{kHei, 12, 700};
const Font kEntry{kSong, 12};

// The grid of bordered label cells: two columns of four rows, each cell followed by its box.
constexpr int kRowY[4] = {330, 460, 590, 720};
// Each box is 96 high, so box() adds 17 to centre it in a 130 row: (130 − 96) / 2 = 17. The four
// rows end at 720 + 130 = 850, the bottom of the grey frame r_2 (330 + 520).
constexpr int kRowHeight = 130;
// The left box ends at 480 + 1260 = 1740, 20 short of the right column's label at 1760. The right
// box ends at 2170 + 1270 = 3440, 10 inside r_2's right edge at 70 + 3380 = 3450.
constexpr int kLeftLabelX = 70, kLeftBoxX = 480, kLeftBoxWidth = 1260;
constexpr int kRightLabelX = 1760, kRightBoxX = 2170, kRightBoxWidth = 1270;
// With labels 400 wide, each box starts 10 past its label's end: 70 + 400 = 470 before 480, and
// 1760 + 400 = 2160 before 2170.
constexpr int kLabelWidth = 400;

// A word of the paper form: disabled, on the paper's green.
ControlSpec word(const QString &name, int x, int y, int w, int h, const QString &text, Font font,
                 qint64 color = kWindowText, quint32 flags = 0)
{
    // Disabled is OR'd in whatever flags are given, so a caller can add alignment but cannot make
    // a word active.
    return label(name, x, y, w, h, text, font, color, kGreen, ui::Disabled | flags);
}

// row indexes kRowY, so it must be 0 to 3, and right picks the column. Example: cell(11, 2, true,
// ...) gives st 11 at x 1760, y 590, 400 by 130.
ControlSpec cell(int st, int row, bool right, const QString &text, Font font = kLabel)
{
    return word(paper::st(st), right ? kRightLabelX : kLeftLabelX, kRowY[row], kLabelWidth, kRowHeight, text, font,
                kWindowText, ui::AlignCenter);
}

// Takes the same row and column as cell(), so a box lands beside its label. Example: box(6, 2,
// true, 80) gives sle(6) at x 2170, y 607, 1270 wide.
ControlSpec box(int n, int row, bool right, int tabOrder, quint32 flags = 0)
{
    return edit(sle(n), right ? kRightBoxX : kLeftBoxX, kRowY[row] + 17, right ? kRightBoxWidth : kLeftBoxWidth,
                96, kEntry, tabOrder, flags);
}

QList<ControlSpec> controls()
{
    QList<ControlSpec> t;
    // The picker buttons lie over the right ends of the payee and purpose boxes.
    t << pickerButton(QStringLiteral("pb_1"), kRightBoxX + kRightBoxWidth - 95, kRowY[0] + 29, 90)
      << pickerButton(QStringLiteral("pb_2"), kLeftBoxX + kLeftBoxWidth - 95, kRowY[3] + 29, 210);

    // Heading, application number and date.
    t << word(st(1), 1160, 56, 1200, 130, QStringLiteral("银行汇票申请书"), {kHei, 16, 700}, kNavy, ui::AlignCenter);
    t << word(st(33), 2720, 88, 150, 88, QStringLiteral("号码"), kLabel);
    // Tab order 10 is the lowest non-zero order given on this form, which describe() relies on
    // when it sets no focus.
    t << edit(sle(21), 2880, 84, 540, 96, {kHei, 12, 700}, 10, ui::NoHScroll | ui::Identifier, kGreen, kRed);
    const Font dateFont{kHei, 10, 700};
    // Each date box ends 5 before its unit word: 1540 + 200 = 1740 before 年 at 1745, and 1820 +
    // 120 = 1940 before 月 at 1945.
    t << word(st(2), 1180, 226, 360, 84, QStringLiteral("申请日期："), dateFont)
      << edit(sle(17), 1540, 222, 200, 88, dateFont, 0, ui::NoHScroll)
      << word(st(3), 1745, 226, 70, 84, QStringLiteral("年"), dateFont)
      << edit(sle(18), 1820, 222, 120, 88, dateFont, 0, ui::NoHScroll)
      << word(st(4), 1945, 226, 70, 84, QStringLiteral("月"), dateFont)
      << edit(sle(19), 2020, 222, 120, 88, dateFont, 0, ui::NoHScroll)
      << word(st(5), 2145, 226, 70, 84, QStringLiteral("日"), dateFont);

    // Applicant's side.
    t << cell(6, 0, false, QStringLiteral("申请人")) << box(1, 0, false, 20, ui::DisplayOnly);
    // The paying bank is chosen from the unit's account list instead of typed. describe() refers
    // to that list as ddlb_1 and ties it to sle(2) in the row below.
    t << cell(7, 1, false, QStringLiteral("付款行名称"))
      << accountList(kLeftBoxX, kRowY[1] + 17, kLeftBoxWidth, 30, 600);
    t << cell(30, 2, false, QStringLiteral("帐号或住址")) << box(2, 2, false, 40);
    t << cell(8, 3, false, QStringLiteral("用途")) << box(3, 3, false, 50);
    // Payee's side.
    t << cell(9, 0, true, QStringLiteral("收款人")) << box(4, 0, true, 60);
    // Display-only: the payee lookup in describe() fills it together with sle(4) and sle(6).
    t << cell(31, 1, true, QStringLiteral("帐号或住址")) << box(24, 1, true, 70, ui::DisplayOnly);
    t << cell(11, 2, true, QStringLiteral("代理付款行")) << box(6, 2, true, 80);
    // The amount box takes row 3's box slot, with the same x, the same +17 offset and the same
    // width that box() would give.
    t << cell(10, 3, true, QStringLiteral("汇款金额(小写)"), {kHei, 10, 700})
      << amountBox(kRightBoxX, kRowY[3] + 17, kRightBoxWidth, 96, 100);

    // Amount row: capitals and the digit columns.
    t << word(st(12), 80, 916, 380, 88, QStringLiteral("汇票金额"), {kHei, 14, 700}, kWindowText, ui::AlignCenter);
    t << word(st(13), 490, 916, 420, 88, QStringLiteral("人民币(大写)"), {kHei, 12});
    // Holds the amount in capitals. describe() names it as the amount's capitals box, and print
    // pair 10 prints it.
    t << edit(sle(20), 920, 910, 1420, 100, {kHei, 12, 700}, 0, 0, kCream);
    // digitHeads(14) and digitBoxes(7) must name the same controls that describe() gives to
    // d.amount and d.reset and the constructor gives to frameLabels.
    t << digitColumns({.heads = digitHeads(14), .boxes = digitBoxes(7), .x = 2380, .step = 104, .headY = 876,
                       .headHeight = 84, .boxY = 960, .headFont = {kHei, 10, 700}, .boxFont = {kSong, 11},
                       .ground = kGreen, .headFlags = ui::Disabled, .boxFlags = ui::NoHScroll});

    // Lower part: remarks on the left, accounts and signatures on the right.
    t << word(st(24), 90, 1080, 200, 84, QStringLiteral("备注"), kLabel)
      << word(st(25), 1780, 1080, 700, 84, QStringLiteral("科    目"), kLabel, kTeal)
      << word(st(26), 1780, 1170, 700, 84, QStringLiteral("对方科目"), kLabel, kTeal)
      << word(st(27), 1780, 1300, 300, 84, QStringLiteral("财务主管"), kLabel)
      << word(st(28), 2160, 1300, 160, 84, QStringLiteral("复核"), kLabel)
      << word(st(29), 2560, 1300, 160, 84, QStringLiteral("经办"), kLabel);
    // The operator box that describe() fills on open. It sits just right of 经办 (2560 + 160 = 2720,
    // box at 2730), and the reset leaves its text.
    t << edit(sle(22), 2730, 1296, 600, 92, {kHei, 12, 700}, 0, ui::NoBorder | ui::NoHScroll, kGreen, kWindowText);

    // The paper, lowest first.
    t << shape(QStringLiteral("r_1"), Kind::Rectangle, 40, 30, 3440, 1380, kDarkGrey, kGreen)
      << shape(QStringLiteral("ln_1"), Kind::Line, 1260, 190, 1000, 0, kNavy, ui::kNoColor, 2)
      << shape(QStringLiteral("r_2"), Kind::Rectangle, 70, 330, 3380, 520, kGrey)
      << shape(QStringLiteral("r_3"), Kind::Rectangle, 70, 870, 3380, 180, kGrey)
      << shape(QStringLiteral("ln_3"), Kind::Line, 470, 870, 0, 180, kGrey)
      << shape(QStringLiteral("ln_2"), Kind::Line, 1740, 1050, 0, 360, kGrey);

    // The format band sits at y 1474, below the paper r_1, which ends at 30 + 1380 = 1410.
    t << formatBand(st(32), 1450, 1474, {110, 120, 130, 140, 150, 0, 0}, Order::RadiosFirst);
    // The numbers given to the buttons run 160 to 200, after the band's 110 to 150. describe()
    // names cb_5 as the positioning button.
    t << buttonRow({.x = 900, .y = 1640, .gap = 40, .positioningWidth = 420, .save = {160}, .positioning = {170},
                    .print = {180}, .next = {190}, .exit = {200}});
    // describe() pairs st(34) with rr_2 as the saved mark.
    t << savedMark(st(34), 90, 60, 144, 46, kGreen);
    return t;
}
} // namespace

form::FormDescription w_find::describe()
{
    form::FormDescription d;
    d.className = QStringLiteral("w_find");
    d.title = QStringLiteral("汇票委托书开票");
    d.width = 3520;
    d.height = 1888;
    d.controls = controls();

    // No focus is set: the application number, the first tab stop, has it.
    d.open = {.dateBoxes = {sle(17), sle(18), sle(19)},
              .operatorBox = sle(22),
              .unitBox = sle(1),
              .accountList = QStringLiteral("ddlb_1"),
              .pickerSlotsCleared = {1, 2, 3, 4, 5, 6, 8}};
    d.buttons.positioning = QStringLiteral("cb_5");
    d.buttons.savedMark = {st(34), QStringLiteral("rr_2")};
    // Ties em_1 to the capitals box sle(20) and to the same digitBoxes(7) that controls() built.
    d.amount = {.box = QStringLiteral("em_1"), .capitals = sle(20), .digitBoxes = digitBoxes(7)};

    // Rows go into the xjzp table with bz fixed to 银行汇票. rq and an take no box name: they carry
    // the date and the amount as the form computes them.
    d.save = {QStringLiteral("xjzp"),
              {{QStringLiteral("rq"), SaveColumn::Rq},
               {QStringLiteral("zphm"), SaveColumn::Box, sle(21)},
               {QStringLiteral("xkr"), SaveColumn::Box, sle(4)},
               {QStringLiteral("et"), SaveColumn::Box, sle(3)},
               {QStringLiteral("fkhm"), SaveColumn::Box, QStringLiteral("ddlb_1")},
               {QStringLiteral("fkzh"), SaveColumn::Box, sle(2)},
               {QStringLiteral("kpr"), SaveColumn::Box, sle(22)},
               {QStringLiteral("an"), SaveColumn::Amount},
               {QStringLiteral("shbank"), SaveColumn::Box, sle(6)},
               {QStringLiteral("shcode"), SaveColumn::Box, sle(24)},
               {QStringLiteral("bz"), SaveColumn::Literal, QStringLiteral("银行汇票")}}};
    // The boxes as the operator reads them, for a text the register cannot hold.
    d.save.captions = {{QStringLiteral("zphm"), QStringLiteral("号码")},
                       {QStringLiteral("xkr"), QStringLiteral("收款人")},
                       {QStringLiteral("et"), QStringLiteral("用途")},
                       {QStringLiteral("fkhm"), QStringLiteral("付款行名称")},
                       {QStringLiteral("fkzh"), QStringLiteral("申请人帐号或住址")},
                       {QStringLiteral("kpr"), QStringLiteral("经办")},
                       {QStringLiteral("shbank"), QStringLiteral("代理付款行")},
                       {QStringLiteral("shcode"), QStringLiteral("收款人帐号或住址")}};

    // The reset unchecks the first format only: a later format stays checked for the next application.
    d.reset.accountList = QStringLiteral("ddlb_1");
    // The unit sle(1), the operator sle(22) and the date boxes are left out, so they keep their
    // text for the next application, while the application number sle(21) is emptied.
    d.reset.emptied = QStringList{sle(21), sle(2), sle(3), sle(4), sle(24), sle(6), QStringLiteral("em_1"), sle(20)}
                      + digitBoxes(7);
    d.reset.uncheckedRadios = QStringList{QStringLiteral("rb_1")};

    // Pairs 11 to 13 have no field on this form: read with the row, never printed, handed over empty.
    d.print = {.family = forms::Family::DraftApplication,
               .fields = {{1, Source::box(sle(17))},
                          {2, Source::box(sle(18))},
                          {3, Source::box(sle(19))},
                          {4, Source::box(sle(1))},
                          {5, Source::box(sle(2))},
                          {6, Source::box(sle(3))},
                          {7, Source::box(sle(4))},
                          {8, Source::box(sle(24))},
                          {9, Source::box(sle(6))},
                          {10, Source::box(sle(20))},
                          {15, {}},
                          {14, Source::box(sle(22))}},
               .extraSamples = {{11, Source::literal({})}, {12, Source::literal({})}, {13, Source::literal({})}},
               .layoutWindow = QStringLiteral("w_setprint2")};

    // The account number only: the draft application prints no bank name of the unit's account.
    d.account = form::AccountChoice{.list = QStringLiteral("ddlb_1"), .numberBox = sle(2), .readsPrintBank = false};
    // The purpose box sle(3) looks up remarks into itself. The payee key sle(4) fills its targets
    // in order: the name into sle(4), the account or address into sle(24), and the agent paying
    // bank into sle(6).
    d.lookups = {
        form::remarkLookup(sle(3), Target::box(sle(3))),
        form::payeeLookup(sle(4), {Target::box(sle(4)), Target::box(sle(24)), Target::box(sle(6))}),
    };
    return d;
}

w_find::w_find() : form::FormWindow(describe())
{
    // Frames the eight grid cells, left column then right, and the digit heads. The heading, the
    // date words and the lower labels stay unframed.
    frameLabels(this, QStringList{st(6), st(7), st(30), st(8), st(9), st(31), st(11), st(10)} + digitHeads(14));
}
