#pragma once
#include "platform/export.h"
#include "platform/transaction.h"

#include <QString>
#include <initializer_list>

// Rows found by a key the operator types or chooses (a payee's short code, a remark code, an operator's name).
// The books should hold each key once; where another program stored one twice, a lookup takes nothing from any
// of the rows and tells the operator which key stands more than once, and where it is corrected.
namespace forms {

// What a key is, for the operator.
struct KeyOf {
    QString noun;           // 收款人代码
    QString book;           // the book as its window is captioned: 供应商资料
    QString window;         // where it is corrected, as the menu leads there: 业务管理－供应商资料
    QString fixer = {};     // whom the request turns to: 通知系统管理员; empty: the operator corrects it
    QString thenRetry = {}; // what follows the correction: 后再输入
};

COMMON_EXPORT KeyOf payeeCode();
COMMON_EXPORT KeyOf payerCode();
COMMON_EXPORT KeyOf remarkCode();
COMMON_EXPORT KeyOf accountName();
COMMON_EXPORT KeyOf operatorName();

struct KeyLookup {
    enum Outcome { Found, NotFound, Repeated, Failed };
    Outcome outcome = NotFound;
    QString message; // Repeated: what the operator is told
};

// Runs a single-row select with the key as its one bound value. Found writes the targets; otherwise they keep
// their values. Repeated counts the rows for the message.
COMMON_EXPORT KeyLookup lookUpByKey(db::Transaction &transaction, const KeyOf &what, const QString &key,
                                    const QString &sql, std::initializer_list<db::Into> targets);
// rows < 2 when they could not be counted.
COMMON_EXPORT QString repeatedKeyMessage(const KeyOf &what, const QString &key, int rows);
// Shows the message of a repeated key, the same box wherever a key is looked up.
COMMON_EXPORT void showRepeatedKey(const QString &message);

} // namespace forms
