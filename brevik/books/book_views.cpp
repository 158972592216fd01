/*
 * Builds the dw::Definition of each book and register grid. Each definition holds the select, the
 * table a save writes, the typed columns with their widths and key flags, and the cells shown with
 * headers, widths, alignments, tab orders and formats. The unnamed-namespace helpers supply the
 * shared parts: grid sets the font and heights every definition starts from, text, identifier and
 * lookupKey build columns, cell and rowNumber build cells, and bookCells gives both books one cell
 * layout. The two register views take their columns from dw::selectRegisterColumns and then pass
 * through markCurrentRow.
 */
#include "books/book_views.h"

#include "dataview/registers.h"

namespace brevik::views {
namespace {
using dw::Type;

// The two backgrounds markCurrentRow gives the register editors' data cells: this one for the row
// the cursor is on, the next for every other row.
constexpr qint64 kCurrentRow = 12315646; // light yellow
constexpr qint64 kOtherRow = 1087434968; // pale green

// Every text column is built with its last member true; the key flag goes in the place where the
// Long id columns below also put true.
dw::Column text(const char *name, int width, bool key = false)
{
    // Names are read as Latin-1, so they must be plain ASCII column names; the widths passed here
    // are the column sizes the definitions also use in characters, such as 60 for a name and 6 for
    // a mnemonic.
    return {QString::fromLatin1(name), Type::Text, width, key, true};
}

// A text that is a figure: an account, a cheque number, a code.
dw::Column identifier(const char *name, int width, bool key = false)
{
    dw::Column c = text(name, width, key);
    c.identifier = true;
    return c;
}

// A key the forms, the lists or the login find one row by: never made twice by a save.
dw::Column lookupKey(dw::Column c)
{
    // Taken by value so it can wrap a column from text or identifier; RepeatedKeys reads this flag
    // to pick the columns whose values a save must not repeat.
    c.lookupKey = true;
    return c;
}

// Name and format are Latin-1, the header UTF-8 because the headers are Chinese; by default a cell
// is left-aligned, vertically centred and has no format.
dw::Cell cell(const char *name, const char *header, int width, int tabOrder,
              Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter, const char *format = "")
{
    // Members not named here stay at their defaults, so an ordinary cell has no compute and is
    // treated as a data cell by markCurrentRow, the editor's header captions and the repeat
    // refusal.
    return dw::Cell{.name = QString::fromLatin1(name), .header = QString::fromUtf8(header), .width = width,
                    .alignment = alignment, .tabOrder = tabOrder, .format = QString::fromLatin1(format)};
}

// A computed cell has no tab order, so it cannot be typed into; every check on compute in these
// books skips it.
dw::Cell rowNumber(const char *header, int width)
{
    return dw::Cell{.name = QStringLiteral("rownum"), .header = QString::fromUtf8(header), .width = width,
                    .alignment = Qt::AlignCenter, .compute = dw::rowNumber()};
}

// The table name is the one a save updates. inbank and gobank pass an empty select here and then
// hand the definition to selectRegisterColumns.
dw::Definition grid(const char *name, const char *sql, const char *table)
{
    dw::Definition d;
    d.name = QString::fromLatin1(name);
    d.sql = QString::fromLatin1(sql);
    d.updateTable = QString::fromLatin1(table);
    // Every grid, books and registers alike, starts from this 12-point font, weight 400, with a
    // 72-unit header and 76-unit rows.
    d.font = {QStringLiteral("宋体"), 12, 400};
    d.headerHeight = 72;
    d.rowHeight = 76;
    return d;
}

// The payee and payer books show the same cells; only the name and bank headers differ.
QList<dw::Cell> bookCells(const char *nameHeader, const char *bankHeader)
{
    // Together no wider than the books' grid, so no row needs scrolling across.
    return {rowNumber("编号", 219),
            cell("bs", "助记码", 260, 10),
            cell("skrname", nameHeader, 1000, 20),
            cell("skrbank", bankHeader, 700, 30),
            cell("skrcode", "银行帐号", 580, 40),
            cell("prov", "省", 200, 50),
            cell("city", "市", 200, 60),
            cell("xian", "县", 200, 70)};
}

// The register editors mark the current row by the background of every data cell.
void markCurrentRow(dw::Definition &d)
{
    // Only data cells are coloured; the row-number cell keeps its own background.
    for (dw::Cell &c : d.cells)
        if (!c.compute) {
            c.currentRowBackground = kCurrentRow;
            c.otherRowBackground = kOtherRow;
        }
}
} // namespace

// The login users: id is a Long key column, and name is the lookup key, so a save that leaves two
// rows with the same trimmed name is refused.
dw::Definition gates()
{
    dw::Definition d = grid("gates", "SELECT id, name, passwd FROM pass ORDER BY id", "pass");
    d.columns = {{QStringLiteral("id"), Type::Long, 0, true, true}, lookupKey(text("name", 10)), text("passwd", 8)};
    // The password cell carries the quoted format '*****' where other grids carry date or number
    // patterns.
    d.cells = {cell("id", "编号", 400, 10), cell("name", "用户名", 900, 20),
               cell("passwd", "密码", 900, 30, Qt::AlignLeft | Qt::AlignVCenter, "'*****'")};
    return d;
}

// Bank offices ordered by code; the office name is the lookup key, while the bank code is kept as
// an identifier but may repeat.
dw::Definition dwbank()
{
    dw::Definition d = grid("dwbank", "SELECT code, bankcode, bankoffice, printbank FROM bankoffice ORDER BY code",
                            "bankoffice");
    d.columns = {{QStringLiteral("code"), Type::Long, 0, true, true}, identifier("bankcode", 25),
                 lookupKey(text("bankoffice", 30)), text("printbank", 30)};
    d.cells = {cell("code", "编号", 300, 10), cell("bankcode", "银行帐号", 900, 20),
               cell("bankoffice", "开户名", 1000, 30), cell("printbank", "打印行名", 1000, 40)};
    return d;
}

// The payee book; the columns follow the select's order, the mnemonic bs is the lookup key, and
// the rows are sorted by name in the grid, not in the select.
dw::Definition dwskrbk()
{
    dw::Definition d = grid("dwskrbk", "SELECT code, skrname, skrbank, skrcode, prov, city, xian, bs FROM skrbook",
                            "skrbook");
    d.columns = {{QStringLiteral("code"), Type::Long, 0, true, false},
                 text("skrname", 60),
                 text("skrbank", 40),
                 identifier("skrcode", 25),
                 text("prov", 10),
                 text("city", 10),
                 text("xian", 10),
                 lookupKey(identifier("bs", 6))};
    // The code column gets no cell, so the operator never sees or types it.
    d.cells = bookCells("收款人全称", "收款人开户行");
    d.sort = {QStringLiteral("skrname")};
    return d;
}

// The payer book reads bs second, unlike the payee book, so its columns list keeps that order to
// match the select.
dw::Definition dwfkbk()
{
    dw::Definition d = grid("dwfkbk", "SELECT code, bs, skrname, skrbank, skrcode, prov, city, xian FROM fkrbook",
                            "fkrbook");
    // A payer row's key is its name, bank and account: a save writes the row by its row id, and only while
    // another program has left those as read.
    d.columns = {{QStringLiteral("code"), Type::Long, 0, false, false},
                 lookupKey(identifier("bs", 6)),
                 text("skrname", 60, true),
                 text("skrbank", 40, true),
                 identifier("skrcode", 25, true),
                 text("prov", 10),
                 text("city", 10),
                 text("xian", 10)};
    // The shared cells are matched by name, so the different column order does not change what the
    // operator sees; only the name and bank headers differ from the payee book.
    d.cells = bookCells("付款人全称", "付款人开户行");
    d.sort = {QStringLiteral("skrname")};
    return d;
}

// Remarks keyed by cid: cid is the lookup key and the sort, and the first cell counts the rows
// rather than showing i_id.
dw::Definition cnbs1()
{
    dw::Definition d = grid("cnbs1", "SELECT i_id, cid, ctext, ccode FROM bs_1", "bs_1");
    d.columns = {{QStringLiteral("i_id"), Type::Long, 0, true, false}, lookupKey(identifier("cid", 6)),
                 text("ctext", 60), text("ccode", 15)};
    d.cells = {rowNumber("行号", 219), cell("cid", "编号", 300, 10),
               cell("ctext", "文字名称(备注)", 1300, 20), cell("ccode", "备注", 500, 30)};
    d.sort = {QStringLiteral("cid")};
    return d;
}

dw::Definition prsz()
{
    // Only the rows with prid up to 7 are read, in prid order.
    dw::Definition d = grid("prsz", "SELECT prid, psname, bz FROM prsz WHERE prid <= 7 ORDER BY prid", "prsz");
    d.columns = {{QStringLiteral("prid"), Type::Long, 0, true, false}, text("psname", 6), text("bz", 14)};
    d.cells = {cell("prid", "编号", 300, 0, Qt::AlignCenter), cell("psname", "打印格式名", 700, 10),
               cell("bz", "备    注", 1000, 20)};
    return d;
}

// A single free-form record rather than a grid of rows; every column is marked as key, so the
// values as read identify the row.
dw::Definition dwgate()
{
    dw::Definition d = grid("dwgate", "SELECT ltdname, prov, city, xian FROM myname", "myname");
    d.style = dw::Style::FreeForm;
    // The table has no key and holds one row: the row is found by its values as read.
    d.columns = {text("ltdname", 32, true), text("prov", 10, true), text("city", 10, true), text("xian", 10, true)};
    // Each field's header is the label the operator reads beside it, as a refused input or save names it.
    auto field = [](const char *name, const char *header, int tabOrder, int x, int y, int width) {
        // Each field takes the shared cell and is then placed absolutely; its height matches the
        // labels' height of 84.
        dw::Cell c = cell(name, header, width, tabOrder);
        c.x = x;
        c.y = y;
        c.height = 84;
        return c;
    };
    d.cells = {field("ltdname", "单位名称", 10, 420, 180, 1500), field("prov", "省、自治区", 20, 420, 420, 400),
               field("city", "市", 30, 1280, 420, 400), field("xian", "县", 40, 1840, 420, 300)};
    auto label = [](const char *text, int x, int y, int width) {
        return dw::Label{QString::fromUtf8(text), x, y, width, 84};
    };
    // Each label sits to the left of its field: 单位名称 spans x 80 to 400 and its field starts at
    // 420; 省、自治区 spans 840 to 1260 and the city field starts at 1280.
    d.labels = {label("单位名称", 80, 180, 320), label("单位地址", 80, 420, 320), label("省、自治区", 840, 420, 420),
                label("市", 1700, 420, 120), label("县", 2160, 420, 80)};
    return d;
}

dw::Definition inbank()
{
    dw::Definition d = grid("inbank", "", "jzd");
    // The receipts register over jzd, ordered by date and then receiving bank; line is selected
    // but has no cell of its own, and the row-number cell stands first instead.
    dw::selectRegisterColumns(d, QStringLiteral("jzd"),
                              {QStringLiteral("line"), QStringLiteral("rq"), QStringLiteral("et"),
                               QStringLiteral("zphm"), QStringLiteral("xkr"), QStringLiteral("an"),
                               QStringLiteral("fkhm"), QStringLiteral("fkzh"), QStringLiteral("shbank"),
                               QStringLiteral("shcode"), QStringLiteral("kpr"), QStringLiteral("bz")},
                              true, QStringLiteral("ORDER BY rq, shbank"));
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    const auto left = Qt::AlignLeft | Qt::AlignVCenter;
    // Tab orders run 20 to 120 in steps of 10 in cell order; dates use the yy.mm.dd format and the
    // amount ###,###.00, right-aligned.
    d.cells = {rowNumber("编号", 439),
               cell("rq", "日期", 352, 20, left, "yy.mm.dd"),
               cell("et", "支票类型", 430, 30),
               cell("zphm", "支票号码", 553, 40, Qt::AlignCenter),
               cell("xkr", "销售商名称", 1723, 50),
               cell("an", "金额", 439, 60, right, "###,###.00"),
               cell("fkhm", "付款行名", 1207, 70),
               cell("fkzh", "付款行帐号", 1207, 80),
               cell("shbank", "收款行名", 969, 90),
               cell("shcode", "收款行帐号", 951, 100),
               cell("kpr", "开票人", 402, 110),
               cell("bz", "备注", 489, 120)};
    // Must run after the cells are set, because it walks d.cells; called earlier it would colour
    // nothing.
    markCurrentRow(d);
    return d;
}

dw::Definition gobank()
{
    // The payments register over xjzp, ordered by date and then paying bank. Here et is headed 用途
    // and bz 支票类型, the reverse of their roles in inbank.
    dw::Definition d = grid("gobank", "", "xjzp");
    dw::selectRegisterColumns(d, QStringLiteral("xjzp"),
                              {QStringLiteral("line"), QStringLiteral("rq"), QStringLiteral("bz"),
                               QStringLiteral("zphm"), QStringLiteral("xkr"), QStringLiteral("shbank"),
                               QStringLiteral("shcode"), QStringLiteral("et"), QStringLiteral("an"),
                               QStringLiteral("fkhm"), QStringLiteral("fkzh"), QStringLiteral("kpr")},
                              true, QStringLiteral("ORDER BY rq, fkhm"));
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    const auto left = Qt::AlignLeft | Qt::AlignVCenter;
    d.cells = {rowNumber("编号", 233),
               cell("rq", "日期", 297, 10, left, "yy.mm.dd"),
               cell("bz", "支票类型", 375, 20),
               cell("zphm", "支票号码", 439, 30),
               cell("xkr", "收款人全称", 1102, 40),
               cell("shbank", "收款人开户行", 512, 50),
               cell("shcode", "收款人帐号", 626, 60),
               cell("et", "用途", 512, 70),
               cell("an", "金额", 398, 80, right, "###,###.00"),
               cell("fkhm", "付款行名", 626, 90),
               cell("fkzh", "付款人帐号", 626, 100),
               cell("kpr", "开票人", 352, 110)};
    // As in inbank, the marking follows the cell list it changes.
    markCurrentRow(d);
    return d;
}
} // namespace brevik::views
