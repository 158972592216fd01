// Keys that stand more than once in the books (stored by another program): a payee, payer or remark code
// shared by two rows takes nothing from either, empties what its lookup fills and tells the operator, so that
// neither the code nor an earlier payee's bank and account is stored or printed; two accounts of one name are
// two choices, each with its own number and bank. The same on all six forms.
#include "../cheques/chequetest.h"
#include "printcalls.h"

#include "platform/printjob.h"

#include <QSqlQuery>
#include <QSqlRecord>

using namespace chequetest;

namespace {
struct FormCase {
    const char *window;
    void (*registerGroup)();
    const char *payee;      // the box a short code is typed into
    QStringList payeeFills; // the boxes the payee lookup fills, the body copies included
    const char *remark;     // empty: the form has no remark lookup
    QStringList remarkFills;
    const char *accounts;
    const char *number; // the own account's number box
    bool printsBank;    // the chosen account's bank is printed
    QStringList prints;
    const char *table;
    bool payerBook; // the code is looked up among the payers
};

const QList<FormCase> &formCases()
{
    static const QList<FormCase> list = {
        {"w_xjzp", registerChequeWindows, "sle_4", {"sle_4", "sle_11"}, "sle_6", {"sle_6", "sle_24"}, "ddlb_2",
         "sle_10", true, {"cb_2"}, "xjzp", false},
        {"w_zzzp", registerChequeWindows, "sle_4", {"sle_4", "sle_11", "sle_27", "sle_28"}, "sle_6",
         {"sle_6", "sle_24"}, "ddlb_2", "sle_10", true, {"cb_9", "cb_5"}, "xjzp", false},
        {"w_find", registerDraftDepositWindows, "sle_4", {"sle_4", "sle_24", "sle_6"}, "sle_3", {"sle_3"}, "ddlb_1",
         "sle_2", false, {"cb_2"}, "xjzp", false},
        {"w_yhdh", registerVoucherWindows, "sle_7", {"sle_7", "sle_9", "sle_8", "sle_14", "sle_15", "sle_16"},
         "sle_27", {"sle_27"}, "ddlb_1", "sle_5", true, {"cb_2"}, "xjzp", false},
        {"w_ysbk", registerVoucherWindows, "sle_6", {"sle_6", "sle_7", "sle_9"}, "sle_13", {"sle_13"}, "ddlb_1",
         "sle_5", true, {"cb_2"}, "xjzp", false},
        {"w_jzd", registerDraftDepositWindows, "sle_6", {"sle_6", "sle_9", "sle_7"}, "", {}, "ddlb_1", "sle_5", true,
         {"cb_2"}, "jzd", true},
    };
    return list;
}

// One payee of its own code, and a code two payees share, in both the payee and the payer book; a remark code
// two remarks share.
void addRepeats(Fixture &f)
{
    for (const char *book : {"skrbook", "fkrbook"})
        f.exec(QStringLiteral("INSERT INTO %1 (bs, skrname, skrcode, skrbank, prov, city, xian) VALUES "
                              "('A1', '甲方商行', '7777000077770007', '甲方银行', '甲省', '甲市', '甲县'), "
                              "('D1', '乙方商行', '8888000088880008', '乙方银行', '乙省', '乙市', '乙县'), "
                              "('D1', '丙方商行', '9999000099990009', '丙方银行', '丙省', '丙市', '丙县')")
                   .arg(QLatin1String(book)));
    f.exec("INSERT INTO bs_1 (cid, ctext) VALUES ('R1', '差旅费'), ('R1', '办公费')");
}

// Every value of the register's newest row.
QString newestRow(const QString &table)
{
    QSqlQuery q(g::sqlca.database());
    if (!q.exec(QStringLiteral("SELECT * FROM %1 ORDER BY line DESC LIMIT 1").arg(table)) || !q.next())
        return QStringLiteral("<no row>");
    QStringList values;
    for (int i = 0; i < q.record().count(); ++i)
        values << q.value(i).toString();
    return values.join(u'|');
}

QStringList boxTexts(const Fixture &f)
{
    QStringList out;
    for (const msg::Call &b : f.boxes)
        out << b.title + u'|' + b.text;
    return out;
}

form::FormWindow *openCase(const FormCase &c)
{
    return openForm<form::FormWindow>(c.registerGroup, QString::fromLatin1(c.window));
}
} // namespace

class tst_repeatedkeys : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        print::setBackend(print::Backend::Recording);
        print::clearRecorded();
    }
    void codeOfSeveralRowsTakesNothing_data();
    void codeOfSeveralRowsTakesNothing();
    void accountsOfOneNameAreEachTheirOwn_data();
    void accountsOfOneNameAreEachTheirOwn();
    void accountReplacedSinceOpen_data();
    void accountReplacedSinceOpen();
    void accountNameStoredInAnotherCodeIsChosen_data();
    void accountNameStoredInAnotherCodeIsChosen();
};

void tst_repeatedkeys::codeOfSeveralRowsTakesNothing_data()
{
    QTest::addColumn<int>("form");
    for (int i = 0; i < formCases().size(); ++i)
        QTest::newRow(formCases().at(i).window) << i;
}

void tst_repeatedkeys::codeOfSeveralRowsTakesNothing()
{
    QFETCH(int, form);
    const FormCase &c = formCases().at(form);
    Fixture f;
    QVERIFY(f.connect());
    addAccounts(f);
    addRepeats(f);
    form::FormWindow *w = openCase(c);
    QVERIFY(w);
    choose(w, c.accounts, 0);

    // A payee of its own code fills every box of the lookup first.
    enter(w, c.payee, "A1");
    for (const QString &box : c.payeeFills)
        QVERIFY2(!text(w, box).isEmpty(), qPrintable(box));
    QVERIFY(f.boxes.isEmpty());

    // The shared code: none of the two payees, nor the code as a name, nor the first payee's bank beside it.
    clear(w, c.payee);
    enter(w, c.payee, "D1");
    for (const QString &box : c.payeeFills)
        QVERIFY2(text(w, box).isEmpty(), qPrintable(box + " holds " + text(w, box)));
    const QString payeeMessage =
        c.payerBook ? "资料重复|付款人代码“D1”在销售商资料中有 2 条记录，无法确定是哪一条。"
                      "请在“业务管理－销售商资料”中改正后再输入。"
                    : "资料重复|收款人代码“D1”在供应商资料中有 2 条记录，无法确定是哪一条。"
                      "请在“业务管理－供应商资料”中改正后再输入。";
    QStringList told{payeeMessage};
    if (*c.remark) {
        enter(w, c.remark, "R1");
        for (const QString &box : c.remarkFills)
            QVERIFY2(text(w, box).isEmpty(), qPrintable(box + " holds " + text(w, box)));
        told << "资料重复|备注代码“R1”在备注设定中有 2 条记录，无法确定是哪一条。请在“系统设置－备注设定”中改正后再输入。";
    }
    QCOMPARE(boxTexts(f), told);
    QCOMPARE(f.boxes.first().icon, msg::Icon::Exclamation);

    // Neither the codes nor any row's values are stored or printed.
    enter(w, "em_1", "1.00");
    click(w, "rb_1");
    click(w, "cb_1");
    QCOMPARE(boxTexts(f), told);
    const QString row = newestRow(QString::fromLatin1(c.table));
    for (const QString &print : c.prints)
        click(w, print);
    const QString printed = printedTexts();
    QVERIFY2(row.contains("6222020012345678"), qPrintable(row));
    QVERIFY2(printed.contains("6222020012345678"), qPrintable(printed));
    for (const char *foreign : {"D1", "R1", "甲", "乙", "丙", "7777", "8888", "9999", "差旅费", "办公费"}) {
        QVERIFY2(!row.contains(QString::fromUtf8(foreign)), qPrintable(row));
        QVERIFY2(!printed.contains(QString::fromUtf8(foreign)), qPrintable(printed));
    }
}

void tst_repeatedkeys::accountsOfOneNameAreEachTheirOwn_data()
{
    codeOfSeveralRowsTakesNothing_data();
}

void tst_repeatedkeys::accountsOfOneNameAreEachTheirOwn()
{
    QFETCH(int, form);
    const FormCase &c = formCases().at(form);
    Fixture f;
    QVERIFY(f.connect());
    addAccounts(f);
    f.exec("INSERT INTO bankoffice (bankcode, bankoffice, printbank) VALUES ('220070002', '一般户', '农业银行海淀支行')");
    form::FormWindow *w = openCase(c);
    QVERIFY(w);
    auto *list = w->get<ui::DropDownList>(c.accounts);
    QCOMPARE(list->count(), 3);
    QCOMPARE(list->itemText(2), QString("一般户"));

    // The second of the two items named alike is the second account, after another account and the first.
    choose(w, c.accounts, 0);
    QCOMPARE(text(w, c.number), QString("6222020012345678"));
    choose(w, c.accounts, 1);
    QCOMPARE(text(w, c.number), QString("110060001"));
    choose(w, c.accounts, 2);
    QCOMPARE(text(w, c.number), QString("220070002"));
    QVERIFY(f.boxes.isEmpty());

    // Name, number and bank of the one account chosen are stored and printed, nothing of the others.
    enter(w, c.payee, "PAYEE");
    enter(w, "em_1", "1.00");
    click(w, "rb_1");
    click(w, "cb_1");
    QVERIFY(f.boxes.isEmpty());
    const QString row = newestRow(QString::fromLatin1(c.table));
    QVERIFY2(row.contains("一般户") && row.contains("220070002"), qPrintable(row));
    for (const QString &print : c.prints)
        click(w, print);
    const QString printed = printedTexts();
    QVERIFY2(printed.contains("220070002"), qPrintable(printed));
    if (c.printsBank)
        QVERIFY2(printed.contains("农业银行海淀支行"), qPrintable(printed));
    for (const char *other : {"6222020012345678", "110060001", "工商银行北京分行", "建设银行朝阳支行"}) {
        QVERIFY2(!row.contains(QString::fromUtf8(other)), qPrintable(row));
        QVERIFY2(!printed.contains(QString::fromUtf8(other)), qPrintable(printed));
    }
}

void tst_repeatedkeys::accountReplacedSinceOpen_data()
{
    QTest::addColumn<int>("form");
    QTest::addColumn<bool>("twice");
    for (int i = 0; i < formCases().size(); ++i) {
        QTest::newRow(qPrintable(QString::fromLatin1(formCases().at(i).window) + " once")) << i << false;
        QTest::newRow(qPrintable(QString::fromLatin1(formCases().at(i).window) + " twice")) << i << true;
    }
}

void tst_repeatedkeys::accountReplacedSinceOpen()
{
    // The row an item was read from is gone: the name finds the account that replaced it, unless it now
    // stands twice; then neither, and not the account chosen before either.
    QFETCH(int, form);
    QFETCH(bool, twice);
    const FormCase &c = formCases().at(form);
    Fixture f;
    QVERIFY(f.connect());
    addAccounts(f);
    form::FormWindow *w = openCase(c);
    QVERIFY(w);
    choose(w, c.accounts, 0);
    QCOMPARE(text(w, c.number), QString("6222020012345678"));
    f.exec("DELETE FROM bankoffice WHERE bankoffice = '一般户'");
    f.exec("INSERT INTO bankoffice (bankcode, bankoffice, printbank) VALUES ('330080003', '一般户', '交通银行东城支行')");
    if (twice)
        f.exec("INSERT INTO bankoffice (bankcode, bankoffice, printbank) VALUES ('440090004', '一般户', '招商银行西城支行')");
    choose(w, c.accounts, 1);
    if (twice) {
        QCOMPARE(text(w, c.number), QString());
        QCOMPARE(boxTexts(f), QStringList{"资料重复|帐户名称“一般户”在银行帐号设定中有 2 条记录，无法确定是哪一条。"
                                          "请通知系统管理员在“系统设置－开户行设置”中改正后再选择。"});
    } else {
        QCOMPARE(text(w, c.number), QString("330080003"));
        QVERIFY(f.boxes.isEmpty());
    }
    f.boxes.clear();

    enter(w, c.payee, "PAYEE");
    enter(w, "em_1", "1.00");
    click(w, "rb_1");
    click(w, "cb_1");
    QVERIFY(f.boxes.isEmpty());
    for (const QString &print : c.prints)
        click(w, print);
    const QString printed = printedTexts();
    if (!twice) {
        QVERIFY2(printed.contains("330080003"), qPrintable(printed));
        if (c.printsBank)
            QVERIFY2(printed.contains("交通银行东城支行"), qPrintable(printed));
    }
    for (const char *other : {"6222020012345678", "工商银行北京分行", "440090004", "招商银行西城支行"}) {
        QVERIFY2(!printed.contains(QString::fromUtf8(other)), qPrintable(printed));
        QVERIFY2(!newestRow(QString::fromLatin1(c.table)).contains(QString::fromUtf8(other)), qPrintable(other));
    }
}

void tst_repeatedkeys::accountNameStoredInAnotherCodeIsChosen_data()
{
    codeOfSeveralRowsTakesNothing_data();
}

void tst_repeatedkeys::accountNameStoredInAnotherCodeIsChosen()
{
    // Names another program stored in GBK (基本户, 一般户) read as no UTF-8: the list shows them as best it can,
    // and each item still gives its own account's number.
    QFETCH(int, form);
    const FormCase &c = formCases().at(form);
    Fixture f;
    QVERIFY(f.connect());
    f.exec("INSERT INTO bankoffice (bankcode, bankoffice, printbank) VALUES "
           "('6222020012345678', CAST(X'BBF9B1BEBBA7' AS TEXT), '工商银行北京分行'), "
           "('110060001', CAST(X'D2BBB0E3BBA7' AS TEXT), '建设银行朝阳支行')");
    form::FormWindow *w = openCase(c);
    QVERIFY(w);
    QCOMPARE(w->get<ui::DropDownList>(c.accounts)->count(), 2);
    choose(w, c.accounts, 1);
    QCOMPARE(text(w, c.number), QString("110060001"));
    choose(w, c.accounts, 0);
    QCOMPARE(text(w, c.number), QString("6222020012345678"));
    QVERIFY(f.boxes.isEmpty());
}

QTEST_MAIN(tst_repeatedkeys)
#include "tst_repeatedkeys.moc"
