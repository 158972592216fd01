// The keys the forms, the lists and the login find one row by (account name, short codes, operator name): a
// save through the book windows never makes one twice, and leaves alone the keys it does not write.
#include "fixture.h"

#include "books/grid_editor.h"
#include "brevik.h"
#include "dataview/dataview.h"
#include "globals.h"
#include "platform/window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QtTest>
#include <algorithm>

namespace {
// A book, its key column and a column the test edits beside it; its first two rows hold keys a and b with x1
// and x2 beside them.
struct Book {
    const char *name, *window, *table, *key, *header, *other;
    const char *append; // Enter in this cell of the last row adds a row
    QStringList keys; // a, b, c
    const char *rows; // the SQL values of rows a and b, and (third) the row that repeats a as stored
    const char *stored; // condition on the rows of the book (the operators' administrator stays out)
};

const QList<Book> &books()
{
    static const QList<Book> list{
        {"bank accounts", "w_bank", "bankoffice", "bankoffice", "开户名", "printbank", "printbank",
         {"一般户", "基本户", "专用户"},
         "INSERT INTO bankoffice (code, bankoffice, printbank) VALUES (1, '%1', 'x1'), (2, '%2', 'x2')|"
         "(3, '%1', 'x3')",
         "1"},
        {"payees", "w_skrbk", "skrbook", "bs", "助记码", "prov", "bs", {"A1", "B2", "C3"},
         "INSERT INTO skrbook (bs, skrname, prov) VALUES ('%1', '甲', 'x1'), ('%2', '乙', 'x2')|('%1', '张', 'x3')",
         "1"},
        {"payers", "w_fkrbk", "fkrbook", "bs", "助记码", "prov", "xian", {"A1", "B2", "C3"},
         "INSERT INTO fkrbook (bs, skrname, prov) VALUES ('%1', '甲', 'x1'), ('%2', '乙', 'x2')|('%1', '张', 'x3')",
         "1"},
        {"remarks", "w_cnbs1", "bs_1", "cid", "编号", "ccode", "ccode", {"01", "02", "03"},
         "INSERT INTO bs_1 (cid, ctext, ccode) VALUES ('%1', '货款', 'x1'), ('%2', '运费', 'x2')|('%1', '杂费', 'x3')",
         "1"},
        {"operators", "w_passgate", "pass", "name", "用户名", "passwd", "passwd", {"张三", "李四", "王五"},
         "INSERT INTO pass (id, name, passwd) VALUES (2, '%1', 'x1'), (3, '%2', 'x2')|(4, '%1', 'x3')", "id > 1"},
    };
    return list;
}

QLineEdit *editor() { return qobject_cast<QLineEdit *>(QApplication::focusWidget()); }

void typeInto(dw::DataView *view, int row, const QString &column, const QString &text)
{
    view->setCurrentCell(row, column);
    if (!editor()) // the cell was current already: open it as a click on it does
        view->grid()->edit(view->grid()->currentIndex());
    QLineEdit *e = editor();
    QVERIFY(e);
    e->selectAll();
    typeText(e, text);
    QTest::keyClick(e, Qt::Key_Tab);
}

// The row whose edited column holds the text (the stored rows are told apart by it).
int rowHolding(dw::DataView *view, const QString &column, const QString &text)
{
    for (int r = 1; r <= view->rowCount(); ++r)
        if (view->itemString(r, column) == text)
            return r;
    return 0;
}

// A column of the grid as shown, top to bottom.
QStringList column(dw::DataView *view, const QString &name)
{
    QStringList out;
    for (int r = 1; r <= view->rowCount(); ++r)
        out << view->itemString(r, name);
    return out;
}

// The rows of the book as stored: "key/other", sorted.
QStringList storedPairs(Fixture &f, const Book &b)
{
    const QString pairs =
        f.scalar(QString("SELECT group_concat(p, ',') FROM (SELECT coalesce(%1, '') || '/' || coalesce(%2, '') AS p "
                         "FROM %3 WHERE %4 ORDER BY p)")
                     .arg(b.key, b.other, b.table, b.stored))
            .toString();
    return pairs.split(u',', Qt::SkipEmptyParts);
}
} // namespace

class tst_bookkeys : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { brevik::registerWindows(); }
    void cleanup() { closeOpenWindows(); }
    void keysFoundByNeverRepeat_data();
    void keysFoundByNeverRepeat();
};

void tst_bookkeys::keysFoundByNeverRepeat_data()
{
    // Keys in the cases: a, b, c the book's keys, a_ key a with a blank after it, - no key. Rows: a and b the
    // stored rows with x1 and x2 beside their keys, n1 and n2 the rows added.
    QTest::addColumn<int>("book");
    QTest::addColumn<bool>("storedRepeat"); // a third row, stored by another program, repeats key a
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<QString>("refusedRow"); // empty: the save goes through
    QTest::addColumn<QString>("otherRow"); // empty: a row the grid does not show
    QTest::addColumn<QStringList>("after"); // the rows as stored after a save that went through

    struct Case {
        const char *tag;
        bool storedRepeat;
        QStringList actions;
        const char *refusedRow, *otherRow;
        QStringList after;
    };
    const QList<Case> cases{
        {"added row repeats a stored one", false, {"add a"}, "n1", "a", {}},
        {"two added rows repeat each other", false, {"add c", "add c"}, "n1", "n2", {}},
        {"key changed into a repeat", false, {"set b a"}, "b", "a", {}},
        {"added row repeats one another program stored meanwhile", false, {"elsewhere b c", "add c"}, "n1", "", {}},
        {"blanks after a key make no other key", false, {"add a_"}, "n1", "a", {}},
        {"rows without a key", false, {"add -", "add -"}, "", "", {"a/x1", "b/x2", "-/", "-/"}},
        {"a stored repeat stays editable", true, {"edit a"}, "", "", {"a/改过", "b/x2", "a/x3"}},
        {"a stored repeat's key set back to it", true, {"set a c", "set a a", "edit a"}, "", "",
         {"a/改过", "b/x2", "a/x3"}},
        {"two keys swapped in one save", false, {"set a b", "set b a"}, "", "", {"b/x1", "a/x2"}},
        {"a key moved on in one save", false, {"set a c", "set b a"}, "", "", {"c/x1", "a/x2"}},
        {"a key given to a new row as its holder goes", false, {"delete a", "add a"}, "", "", {"b/x2", "a/"}},
    };
    for (int i = 0; i < books().size(); ++i)
        for (const Case &c : cases)
            QTest::newRow(qPrintable(QString("%1: %2").arg(books().at(i).name, c.tag)))
                << i << c.storedRepeat << c.actions << c.refusedRow << c.otherRow << c.after;
}

void tst_bookkeys::keysFoundByNeverRepeat()
{
    QFETCH(int, book);
    QFETCH(bool, storedRepeat);
    QFETCH(QStringList, actions);
    QFETCH(QString, refusedRow);
    QFETCH(QString, otherRow);
    QFETCH(QStringList, after);
    const Book &b = books().at(book);
    auto keyOf = [&b](const QString &name) {
        if (name == "-")
            return QString();
        const QString key = b.keys.at(name.at(0).unicode() - 'a');
        return name.endsWith(u'_') ? key + u' ' : key;
    };
    Fixture f;
    QVERIFY(f.connect());
    const QStringList rows = QString::fromUtf8(b.rows).arg(b.keys.at(0), b.keys.at(1)).split(u'|');
    f.exec(rows.at(0) + (storedRepeat ? ", " + rows.at(1) : QString()));

    auto *w = qobject_cast<brevik::GridEditor *>(openActive(b.window));
    QVERIFY(w);
    dw::DataView *v = w->grid();
    QHash<QString, int> rowOf; // the rows the case names
    auto storedRow = [&](const QString &name) { return rowHolding(v, b.other, name == "a" ? "x1" : "x2"); };
    for (const QString &action : actions) {
        const QStringList words = action.split(u' ');
        if (words.at(0) == "add") {
            // The add button, and once it is disabled after an add, Enter in the last row's last cell.
            if (auto *add = w->get<QAbstractButton>("cb_1"); add->isEnabled()) {
                add->click();
            } else {
                v->setCurrentCell(v->rowCount(), b.append);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            }
            const int row = w->rememberedRow();
            QCOMPARE(row, v->rowCount());
            rowOf.insert(rowOf.contains("n1") ? "n2" : "n1", row);
            // What makes the row one to save besides its key: the operators' id (the ids run 1..n), an
            // account's number, a name.
            if (b.window == QLatin1String("w_passgate")) {
                qint64 id = 1;
                while (rowHolding(v, "id", QString::number(id)))
                    ++id;
                typeInto(v, row, "id", QString::number(id));
            } else if (b.window == QLatin1String("w_bank")) {
                typeInto(v, row, "code", QString::number(100 + row));
            } else {
                typeInto(v, row, b.table == QLatin1String("bs_1") ? "ctext" : "skrname", "新");
            }
            if (words.at(1) != "-")
                typeInto(v, row, b.key, keyOf(words.at(1)));
        } else if (words.at(0) == "set") {
            rowOf.insert(words.at(1), storedRow(words.at(1)));
            typeInto(v, storedRow(words.at(1)), b.key, keyOf(words.at(2)));
        } else if (words.at(0) == "elsewhere") { // another program changes the row's key
            f.exec(QString("UPDATE %1 SET %2 = ? WHERE %3 = ?").arg(b.table, b.key, b.other),
                   {keyOf(words.at(2)), words.at(1) == "a" ? "x1" : "x2"});
        } else if (words.at(0) == "edit") {
            typeInto(v, storedRow(words.at(1)), b.other, "改过");
        } else {
            v->setCurrentRow(storedRow(words.at(1)));
            w->get<QAbstractButton>("cb_2")->click();
        }
    }
    if (!rowOf.contains(otherRow) && !otherRow.isEmpty())
        rowOf.insert(otherRow, storedRow(otherRow));
    const QStringList before = storedPairs(f, b);
    const int pending = v->buffer().modifiedCount() + v->buffer().deletedCount();
    const QStringList shown = column(v, b.key);

    w->get<QAbstractButton>("cb_3")->click();
    if (refusedRow.isEmpty()) {
        QCOMPARE(f.boxes.size(), 0);
        QStringList expected;
        for (const QString &pair : after)
            expected << keyOf(pair.section(u'/', 0, 0)) + u'/' + pair.section(u'/', 1);
        std::sort(expected.begin(), expected.end());
        QCOMPARE(storedPairs(f, b), expected);
        return;
    }
    // Refused, naming both rows by their number in the grid and the key under its header.
    QCOMPARE(f.boxes.size(), 1);
    QCOMPARE(f.boxes.first().title, QString("提示"));
    const QString key = keyOf(actions.last().section(u' ', -1)).trimmed();
    const QString other = otherRow.isEmpty() ? QString("与表中已有的另一行相同")
                                             : QString("与第 %1 行的相同").arg(rowOf.value(otherRow));
    QCOMPARE(f.boxes.first().text, QString("第 %1 行的%2“%3”%4：%2不能重复。这次保存的内容都没有写入。")
                                       .arg(rowOf.value(refusedRow))
                                       .arg(b.header, key, other));
    // Nothing written; the edits stay in the window, to be corrected and saved.
    g::sqlca.commit();
    QCOMPARE(storedPairs(f, b), before);
    QCOMPARE(column(v, b.key), shown);
    QCOMPARE(v->buffer().modifiedCount() + v->buffer().deletedCount(), pending);
}

QTEST_MAIN(tst_bookkeys)
#include "tst_bookkeys.moc"
