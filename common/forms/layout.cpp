/*
 * Maps the six form families onto seven layout slots each and names the columns of the sescr
 * layout rows that each family reads. It reads and checks those rows and the sefonent font rows,
 * and turns a faulty row into the text a print or a settings window shows. columnPairs fixes one
 * column order. layoutColumns, readChecked and readLayoutRow all follow it, so each read value
 * lands in the right field. storedRange is the single rule for allowed values: readChecked uses it
 * when reading and storeRefusal uses it when saving, so a print refuses exactly what a window
 * refuses to store. Field tables, long-field splitting and digit placement serve the printing
 * code.
 */
#include "forms/layout.h"

#include "platform/gbk.h"

#include <QVariant>

#include <algorithm>

namespace forms {

// Bases step by seven, so a family's formats 1 to 7 take slots base+1 to base+7. TransferCheque
// format 3 is slot 10, and the slots run from 1 to 42. The final return covers a value outside the
// enum.
int familyBase(Family family)
{
    switch (family) {
    case Family::CashCheque:
        return 0;
    case Family::TransferCheque:
        return 7;
    case Family::DraftApplication:
        return 14;
    case Family::WireTransfer:
        return 21;
    case Family::DepositForm:
        return 28;
    case Family::BudgetVoucher:
        return 35;
    }
    return 0;
}

// Every valid slot is at least 1, so 0 clearly marks a format outside 1 to 7.
int slotOf(Family family, int format)
{
    return format >= 1 && format <= 7 ? familyBase(family) + format : 0;
}

// After the switch, 15 is the answer for a value outside the enum.
int pairCount(Family family)
{
    switch (family) {
    case Family::CashCheque:
    case Family::TransferCheque:
        return 18;
    case Family::WireTransfer:
        return 19;
    case Family::BudgetVoucher:
        return 17;
    case Family::DraftApplication:
    case Family::DepositForm:
        return 15;
    }
    return 15;
}

int digitPlaces(Family family)
{
    return family == Family::BudgetVoucher ? 11 : 10;
}

bool readsFontRow(Family family)
{
    return family != Family::BudgetVoucher;
}

// Returns the position counted from 1: {false, false, true, …} gives 3.
int firstCheckedFormat(const std::array<bool, 7> &checked)
{
    const auto it = std::find(checked.begin(), checked.end(), true);
    return it == checked.end() ? 0 : int(it - checked.begin()) + 1;
}

namespace {

bool isCheque(Family family)
{
    return family == Family::CashCheque || family == Family::TransferCheque;
}

// Pair k in the order of layoutColumns: the pair numbers, with 0 standing for jj.
QList<int> columnPairs(Family family)
{
    QList<int> pairs;
    const int count = pairCount(family);
    // For cheques, 18 pairs give the order 1…15, 0, 16, 17, 18. The other families place jj (0)
    // after their last pair.
    const int jjAfter = isCheque(family) ? 15 : count;
    for (int k = 1; k <= count; ++k) {
        pairs << k;
        if (k == jjAfter)
            pairs << 0;
    }
    return pairs;
}

} // namespace

// Each pair adds its x column and then its y column. A cheque yields 37 columns. A wire transfer
// yields 39, and with sex and sey that makes 41, the number of targets readChecked binds.
QStringList layoutColumns(Family family)
{
    QStringList columns;
    for (int k : columnPairs(family)) {
        if (k == 0)
            columns << QStringLiteral("jj");
        else
            columns << QStringLiteral("x%1w").arg(k) << QStringLiteral("y%1w").arg(k);
    }
    return columns;
}

namespace {

// Values outside 16 bits are clamped to these bounds when read; they are also the limits for the
// coordinate columns.
constexpr qint64 kInt16Min = -32768;
constexpr qint64 kInt16Max = 32767;

struct Range {
    qint64 low, high;
};

// Whether a column is one of the font row's (sefonent), not the layout row's (sescr).
bool fontColumn(const QString &column)
{
    // Chooses the row name storeRefusal puts in its message.
    return column.startsWith(u"sefont") || column.startsWith(u"senter") || column.startsWith(u"sehigh");
}

// What the layout and font windows store in a column. The digit spacing must be positive: at 0 the digits pile
// up on one point, below it they run from right to left. The font boxes take two digits, three the offsets.
Range storedRange(const QString &column)
{
    // Exact names are tested before prefixes. Any column not named here is an x/y coordinate and
    // may take any 16-bit value.
    if (column == u"jj")
        return {1, kInt16Max};
    if (column == u"sex" || column == u"sey")
        return {2, kInt16Max};
    if (column.startsWith(u"sefont") || column.startsWith(u"senter"))
        return {0, 99};
    if (column.startsWith(u"sehigh"))
        return {0, 999};
    return {kInt16Min, kInt16Max};
}

// The column as the windows name what it holds.
QString caption(const QString &column)
{
    if (column == u"jj")
        return QStringLiteral("金额栏间距");
    if (column == u"sex")
        return QStringLiteral("页面长度");
    if (column == u"sey")
        return QStringLiteral("页面宽度");
    // Takes the last character as the item number, so sefont2 gets the second font caption. An
    // index outside the list returns an empty string.
    const QString n = column.right(1);
    if (column.startsWith(u"sefont"))
        return QStringList{QStringLiteral("普通字体字号"), QStringLiteral("人民币大写字号"),
                           QStringLiteral("小字体字号")}
            .value(n.toInt() - 1);
    if (column.startsWith(u"senter"))
        return QStringLiteral("第%1项转行字数").arg(n);
    if (column.startsWith(u"sehigh"))
        return QStringLiteral("第%1项行间距").arg(n);
    // x12w, y12w
    return QStringLiteral("第%1项%2坐标")
        .arg(column.mid(1, column.size() - 2), column.startsWith(u'x') ? QStringLiteral("横") : QStringLiteral("纵"));
}

QString rowName(bool fontRow, int slot)
{
    return (fontRow ? QStringLiteral("第%1号字号及转行记录") : QStringLiteral("第%1号打印位置记录")).arg(slot);
}

bool isWholeNumber(const QVariant &value)
{
    // Only integer types count, so a stored real such as 3.0 or a numeric text is a fault and
    // reads as 0.
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

// The value as the message shows it after "是".
QString shown(const QVariant &value)
{
    if (value.isNull())
        return QStringLiteral("空值");
    if (value.typeId() == QMetaType::QByteArray)
        return QStringLiteral("二进制数据");
    if (value.typeId() == QMetaType::QString)
        return QStringLiteral("“%1”").arg(value.toString());
    // The leading space keeps a number apart from the word before it: "是 -186".
    return u' ' + value.toString();
}

// Reads the columns of the slot's row into `values` and names the first one at fault. A value that is no whole
// number reads as 0, one beyond 16 bits as its nearest bound.
RowFault readChecked(db::Transaction &sqlca, const QString &table, const QString &key, bool fontRow, int slot,
                     const QStringList &columns, QList<int> &values)
{
    // One target per column of the widest read: 19 pairs, jj and the page size.
    std::array<QVariant, 41> v;
    // Table and key column names are formatted into the statement; only the slot is bound.
    sqlca.selectInto(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(columns.join(u", "), table, key), {slot},
                     {v[0],  v[1],  v[2],  v[3],  v[4],  v[5],  v[6],  v[7],  v[8],  v[9],  v[10],
                      v[11], v[12], v[13], v[14], v[15], v[16], v[17], v[18], v[19], v[20], v[21],
                      v[22], v[23], v[24], v[25], v[26], v[27], v[28], v[29], v[30], v[31], v[32],
                      v[33], v[34], v[35], v[36], v[37], v[38], v[39], v[40]});
    // The list is sized and zeroed before any early return, because readLayoutRow and readFontRow
    // index every column even when the row is missing or unreadable.
    values = QList<int>(columns.size(), 0);
    const QString row = rowName(fontRow, slot);
    if (sqlca.SQLCode == 100)
        return {RowFault::Missing, fontRow, {}, QStringLiteral("没有") + row};
    if (sqlca.SQLCode != 0)
        return {RowFault::Unreadable, fontRow, {},
                QStringLiteral("无法读取%1（%2）").arg(row, db::faultMessage(sqlca))};
    RowFault fault;
    // Every column is still stored after a fault. Once fault is set it converts to true and later
    // columns are skipped, so only the first faulty column is named.
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const QVariant &value = v.at(std::size_t(i));
        const Range range = storedRange(columns.at(i));
        const qint64 number = isWholeNumber(value) ? value.toLongLong() : 0;
        // jj stored as -186 keeps -186 but is a fault, since its range starts at 1. A value of
        // 40000 becomes 32767 and is also a fault.
        values[i] = int(std::clamp(number, kInt16Min, kInt16Max));
        if (fault || (isWholeNumber(value) && number >= range.low && number <= range.high))
            continue;
        const QString &column = columns.at(i);
        fault = {RowFault::Value, fontRow, column,
                 QStringLiteral("%1的“%2”（%3）是%4").arg(row, column, caption(column), shown(value))};
    }
    return fault;
}

} // namespace

LayoutRow readLayoutRow(db::Transaction &sqlca, Family family, int slot)
{
    QList<int> v;
    LayoutRow row;
    // sex and sey are appended after the family's columns, so the last two values are the page
    // size.
    row.fault = readChecked(sqlca, QStringLiteral("sescr"), QStringLiteral("no"), false, slot,
                            layoutColumns(family) << QStringLiteral("sex") << QStringLiteral("sey"), v);
    qsizetype i = 0;
    // Walks the same order that layoutColumns produced, so i stays aligned with v. pair[0] is
    // never written.
    for (int k : columnPairs(family)) {
        if (k == 0) {
            row.jj = v.at(i++);
        } else {
            row.pair[k].setX(v.at(i++));
            row.pair[k].setY(v.at(i++));
        }
    }
    row.sex = v.at(i++);
    row.sey = v.at(i);
    return row;
}

FontRow readFontRow(db::Transaction &sqlca, int slot)
{
    QList<int> v;
    FontRow row;
    row.fault = readChecked(sqlca, QStringLiteral("sefonent"), QStringLiteral("seno"), true, slot,
                            {QStringLiteral("sefont1"), QStringLiteral("sefont2"), QStringLiteral("sefont3"),
                             QStringLiteral("senter1"), QStringLiteral("senter2"), QStringLiteral("senter3"),
                             QStringLiteral("senter4"), QStringLiteral("sehigh1"), QStringLiteral("sehigh2"),
                             QStringLiteral("sehigh3"), QStringLiteral("sehigh4")},
                            v);
    // The values run font1–3 at 0–2, senter1–4 at 3–6 and sehigh1–4 at 7–10. Index 0 of each array
    // stays 0.
    for (std::size_t n = 1; n <= 3; ++n)
        row.font[n] = v.at(qsizetype(n - 1));
    for (std::size_t n = 1; n <= 4; ++n) {
        row.enter[n] = v.at(qsizetype(n + 2));
        row.high[n] = v.at(qsizetype(n + 6));
    }
    return row;
}

bool usablePageSize(int stored)
{
    // The lower bound for sex (2) is the same one storeRefusal enforces when saving.
    return stored >= storedRange(QStringLiteral("sex")).low;
}

QString storeRefusal(int slot, const QString &column, qint64 value, const QString &typed)
{
    const Range range = storedRange(column);
    // A value inside the range gives an empty string, which means the value may be stored.
    if (value >= range.low && value <= range.high)
        return {};
    // A blank box text reads "没有输入数值", while typed "0" for jj reads "输入的 0 不能使用".
    const QString entered = typed.trimmed();
    const QString what =
        entered.isEmpty() ? QStringLiteral("没有输入数值") : QStringLiteral("输入的 %1 不能使用").arg(entered);
    // The two strings fill %1 and %2 first. The range bounds then take %3 and %4 through the
    // integer overloads, and the ending goes last.
    return QStringLiteral("%1的“%2”必须在 %3 到 %4 之间，%5，设置没有保存。")
        .arg(rowName(fontColumn(column), slot), caption(column))
        .arg(range.low)
        .arg(range.high)
        .arg(what);
}

QString printRefusal(const RowFault &fault)
{
    // A missing row asks for a restore from backup. A bad value points to the font settings or the
    // position settings, depending on which row it came from.
    switch (fault.kind) {
    case RowFault::None:
        return {};
    case RowFault::Unreadable:
        return fault.text + QStringLiteral("，不能打印。");
    case RowFault::Missing:
        return fault.text + QStringLiteral("，不能打印。请从备份恢复数据库。");
    case RowFault::Value:
        break;
    }
    const QString where = fault.fontRow ? QStringLiteral("打印定位的“字号及转行设定”") : QStringLiteral("打印定位");
    return fault.text + QStringLiteral("，不能打印。请在%1中重新设定。").arg(where);
}

QString settingsFault(const RowFault &fault)
{
    switch (fault.kind) {
    case RowFault::None:
        return {};
    case RowFault::Unreadable:
        return fault.text + QStringLiteral("。");
    case RowFault::Missing:
        return fault.text + QStringLiteral("，设置无法保存。请从备份恢复数据库。");
    case RowFault::Value:
        break;
    }
    // The page size is saved by a different button from the other columns, so its fault names that
    // button.
    const bool pageSize = fault.column == u"sex" || fault.column == u"sey";
    return fault.text + (pageSize ? QStringLiteral("。请重新输入页面尺寸后按“设置”。")
                                  : QStringLiteral("。请重新设定后按“保存设置”。"));
}

QPair<QString, QString> splitLongField(const QString &text, int length)
{
    const QString trimmed = gbk::trimBlanks(text);
    // A negative length counts as 0, which sends the whole trimmed text to the second line. With
    // length 4, "ab中文字" gives "ab中" and "文字".
    const QString first = gbk::leftBytes(trimmed, std::max(length, 0));
    // The second line starts where the first ends, counted in characters.
    return {first, trimmed.mid(first.size())};
}

QList<QPoint> digitRowPositions(QPoint first, int jj, int places)
{
    QList<QPoint> positions;
    // With first (100, 50), jj 20 and 3 places, the boxes are at (100, 50), (120, 50) and (140,
    // 50).
    for (int j = 0; j < places; ++j)
        positions << QPoint(first.x() + j * jj, first.y());
    return positions;
}

QList<Field> fieldTable(Family family)
{
    // A split of -1 marks the digit-row field. The values are given in the order pair, font,
    // split, air slot, name.
    constexpr int digits = -1;
    switch (family) {
    case Family::CashCheque:
    case Family::TransferCheque:
        return {
            {1, 1, 0, 1, QStringLiteral("stub year")},
            {2, 1, 0, 2, QStringLiteral("stub month")},
            {3, 1, 0, 3, QStringLiteral("stub day")},
            {4, 3, 1, 4, QStringLiteral("stub payee")},
            {5, 1, 0, 5, QStringLiteral("stub amount")},
            {6, 1, 2, 6, QStringLiteral("stub purpose")},
            {7, 1, 0, 7, QStringLiteral("stub operator")},
            {8, 1, 0, 8, QStringLiteral("issue year in capitals")},
            {9, 1, 0, 9, QStringLiteral("issue month in capitals")},
            {10, 1, 0, 10, QStringLiteral("issue day in capitals")},
            {11, 1, 3, 11, QStringLiteral("payee")},
            {12, 1, 0, 12, QStringLiteral("paying bank")},
            {13, 1, 0, 13, QStringLiteral("drawer account")},
            {14, 2, 0, 14, QStringLiteral("amount in capitals")},
            {15, 1, digits, 15, QStringLiteral("amount digits")},
            {16, 1, 4, 25, QStringLiteral("purpose")},
            {17, 1, 0, 12, QStringLiteral("stub account name")},
            {18, 1, 0, 13, QStringLiteral("stub account number")},
        };
    case Family::DraftApplication:
        return {
            {1, 1, 0, 1, QStringLiteral("year")},
            {2, 1, 0, 2, QStringLiteral("month")},
            {3, 1, 0, 3, QStringLiteral("day")},
            {4, 1, 1, 4, QStringLiteral("applicant")},
            {5, 1, 0, 5, QStringLiteral("applicant account")},
            {6, 1, 2, 6, QStringLiteral("purpose")},
            {7, 1, 3, 7, QStringLiteral("payee")},
            {8, 1, 0, 8, QStringLiteral("payee account")},
            {9, 1, 4, 9, QStringLiteral("agent paying bank")},
            {10, 2, 0, 10, QStringLiteral("amount in capitals")},
            {14, 1, 0, 14, QStringLiteral("operator")},
            {15, 1, digits, 15, QStringLiteral("amount digits")},
        };
    case Family::WireTransfer:
        return {
            {1, 1, 0, 1, QStringLiteral("year")},
            {2, 1, 0, 2, QStringLiteral("month")},
            {3, 1, 0, 3, QStringLiteral("day")},
            {4, 1, 1, 4, QStringLiteral("remitter")},
            {5, 1, 0, 5, QStringLiteral("remitter account")},
            {6, 3, 0, 6, QStringLiteral("remitting city")},
            {7, 3, 0, 7, QStringLiteral("remitting province")},
            {8, 3, 0, 8, QStringLiteral("remitting county")},
            {9, 3, 2, 9, QStringLiteral("remitting bank")},
            {10, 2, 0, 10, QStringLiteral("amount in capitals")},
            {11, 1, 3, 11, QStringLiteral("payee")},
            {12, 1, 0, 12, QStringLiteral("payee account")},
            {13, 3, 0, 13, QStringLiteral("receiving city")},
            {14, 3, 0, 14, QStringLiteral("receiving province")},
            {15, 1, digits, 15, QStringLiteral("amount digits")},
            {16, 3, 0, 25, QStringLiteral("receiving county")},
            {17, 3, 4, 26, QStringLiteral("receiving bank")},
            {18, 1, 0, 27, QStringLiteral("purpose")},
            {19, 1, 0, 28, QStringLiteral("operator")},
        };
    case Family::DepositForm:
        return {
            {1, 1, 0, 1, QStringLiteral("year")},
            {2, 1, 0, 2, QStringLiteral("month")},
            {3, 1, 0, 3, QStringLiteral("day")},
            {4, 1, 1, 4, QStringLiteral("drawer")},
            {5, 1, 0, 5, QStringLiteral("drawer account")},
            {6, 1, 2, 6, QStringLiteral("drawer bank")},
            {7, 1, 3, 7, QStringLiteral("payee")},
            {8, 1, 0, 8, QStringLiteral("payee account")},
            {9, 1, 4, 9, QStringLiteral("payee bank")},
            {10, 2, 0, 10, QStringLiteral("amount in capitals")},
            {11, 1, 0, 11, QStringLiteral("kind of bill")},
            {12, 1, 0, 12, QStringLiteral("number of bills")},
            {13, 1, 0, 13, QStringLiteral("bill number")},
            {14, 1, 0, 14, QStringLiteral("operator")},
            {15, 1, digits, 15, QStringLiteral("amount digits")},
        };
    case Family::BudgetVoucher:
        return {
            {1, 1, 0, 1, QStringLiteral("year")},
            {2, 1, 0, 2, QStringLiteral("month")},
            {3, 1, 0, 3, QStringLiteral("day")},
            {4, 1, 0, 4, QStringLiteral("payee")},
            {5, 1, 0, 5, QStringLiteral("payee account")},
            {6, 1, 0, 6, QStringLiteral("payee bank")},
            {7, 1, 0, 7, QStringLiteral("payer")},
            {8, 1, 0, 8, QStringLiteral("payer account")},
            {9, 1, 0, 9, QStringLiteral("payer bank")},
            {10, 2, 0, 10, QStringLiteral("amount in capitals")},
            {11, 1, 0, 11, QStringLiteral("purpose")},
            {12, 1, 0, 12, QStringLiteral("voucher number")},
            {13, 1, 0, 13, QStringLiteral("budget class")},
            {14, 3, 0, 14, QStringLiteral("mark")},
            {15, 1, digits, 15, QStringLiteral("amount digits")},
            {16, 1, 0, 27, QStringLiteral("budget section")},
            {17, 1, 0, 26, QStringLiteral("budget item")},
        };
    }
    // A family outside the enum gets an empty table.
    return {};
}

} // namespace forms
