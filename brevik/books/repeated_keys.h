#pragma once
#include "dataview/buffer.h"

#include <QList>
#include <QString>

namespace db {
class Transaction;
}

namespace brevik {

// The keys the forms, the lists and the login find one row by (columns marked lookupKey) are never made twice
// by a save. Taken before the update: the rows whose key the save writes. Checked after the update, inside its
// transaction and before the commit, against the table as the save leaves it: a key moved from one row to
// another in the same save (two rows swapping theirs, a row deleted and its key given to a new one) is no
// repeat, and rows that repeat a key already (stored so by another program) stay editable in their other
// columns. Keys compare without the blanks at their ends, which the operator cannot see; an empty key is none.
class RepeatedKeys {
public:
    explicit RepeatedKeys(const dw::Buffer &rows);
    // True when no key written repeats. Otherwise rolls the transaction back, tells the operator which rows
    // share the key (or why the check could not be made) and returns false: nothing of the save stays.
    bool check(db::Transaction &transaction) const;

private:
    struct Written {
        int column = 0;
        int row = 0;
        QString key;
    };
    // The operator's words for a written key that repeats, naming its row and another that holds it.
    QString refusal(const Written &written) const;

    const dw::Buffer &m_rows;
    QList<Written> m_written;
};
} // namespace brevik
