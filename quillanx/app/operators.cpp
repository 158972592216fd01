#include "app/operators.h"

#include "forms/keylookup.h"
#include "globals.h"
#include "platform/gbk.h"

StoredOperator lookUpOperator(const QString &userName)
{
    QString name, password;
    const forms::KeyLookup found =
        forms::lookUpByKey(g::sqlca, forms::operatorName(), userName,
                           // ASCII blanks at either end make no other name, on either side: the user settings
                           // refuse "bob" beside "bob ", and a name saved with a blank logs in as listed.
                           QStringLiteral("SELECT name, passwd FROM pass WHERE %1 = %2")
                               .arg(gbk::trimBlanksSql(QStringLiteral("name")), gbk::trimBlanksSql(QStringLiteral("?"))),
                           {name, password});
    return {gbk::trimBlanks(name), gbk::trimBlanks(password), found.message};
}

bool passwordAccepted(const QString &typedPassword, const StoredOperator &stored)
{
    const QString typed = gbk::trimBlanks(typedPassword);
    return !typed.isEmpty() && typed == stored.password;
}
