/*
 * Describes five kinds of operator key and looks a key up by a select that should return one row.
 * lookUpByKey reports one of four outcomes. Only for Repeated does it run a second query to count
 * the rows and build the message with repeatedKeyMessage. The caller then passes that message to
 * showRepeatedKey, so every form shows the same box.
 */
#include "forms/keylookup.h"

#include "platform/messagebox.h"

namespace forms {

KeyOf payeeCode()
{
    // The fixer is left empty here, so %5 in the message becomes nothing and the request speaks to
    // the operator directly.
    return {QStringLiteral("收款人代码"), QStringLiteral("供应商资料"), QStringLiteral("业务管理－供应商资料"), {},
            QStringLiteral("后再输入")};
}

KeyOf payerCode()
{
    return {QStringLiteral("付款人代码"), QStringLiteral("销售商资料"), QStringLiteral("业务管理－销售商资料"), {},
            QStringLiteral("后再输入")};
}

KeyOf remarkCode()
{
    return {QStringLiteral("备注代码"), QStringLiteral("备注设定"), QStringLiteral("系统设置－备注设定"), {},
            QStringLiteral("后再输入")};
}

KeyOf accountName()
{
    // The own accounts are set up by the administrator.
    return {QStringLiteral("帐户名称"), QStringLiteral("银行帐号设定"), QStringLiteral("系统设置－开户行设置"),
            QStringLiteral("通知系统管理员"), QStringLiteral("后再选择")};
}

KeyOf operatorName()
{
    // Only the administrator reaches the user settings; the name is no wrong password and may be tried again.
    return {QStringLiteral("用户名"), QStringLiteral("用户设定"), QStringLiteral("系统设置－用户设置"),
            QStringLiteral("通知系统管理员"), {}};
}

void showRepeatedKey(const QString &message)
{
    msg::show(QStringLiteral("资料重复"), message, msg::Icon::Exclamation);
}

QString repeatedKeyMessage(const KeyOf &what, const QString &key, int rows)
{
    // A row count that could not be taken arrives as 0, so it reads "多条"; a count of 3 reads " 3
    // 条".
    const QString count = rows >= 2 ? QStringLiteral(" %1 条").arg(rows) : QStringLiteral("多条");
    return QStringLiteral("%1“%2”在%3中有%4记录，无法确定是哪一条。请%5在“%6”中改正%7。")
        .arg(what.noun, key, what.book, count, what.fixer, what.window, what.thenRetry);
}

KeyLookup lookUpByKey(db::Transaction &transaction, const KeyOf &what, const QString &key, const QString &sql,
                      std::initializer_list<db::Into> targets)
{
    transaction.selectInto(sql, {key}, targets);
    // SQLCode 0 means exactly one row filled the targets, and 100 means no row matched.
    if (transaction.SQLCode == 0)
        return {KeyLookup::Found, {}};
    if (transaction.SQLCode == 100)
        return {KeyLookup::NotFound, {}};
    // Any other error that is not "several rows" ends as Failed, with no message.
    if (!transaction.severalRows())
        return {KeyLookup::Failed, {}};
    int rows = 0;
    // Counts the rows by wrapping the same select as a subquery, bound to the same key.
    transaction.selectInto(QStringLiteral("SELECT count ( * ) FROM ( %1 )").arg(sql), {key}, {rows});
    return {KeyLookup::Repeated, repeatedKeyMessage(what, key, transaction.SQLCode == 0 ? rows : 0)};
}

} // namespace forms
