/*
 * Presents the buffer's rows in a Qt table. GridModel maps the view's 0-based rows onto the
 * buffer's 1-based rows and keeps m_shown, the row count the view knows, in step with the buffer
 * through the reset, fetch, drop, insert and remove notices. The view asks for more rows through
 * canFetchMore and fetchMore, and the buffer's fetch handler answers through rowsFetched. An edit
 * goes from CellDelegate's line editor through setData, which parses the text by the column's type
 * and hands the value to the DataView's setItem. GridView gives keys, presses, paints and
 * current-cell changes to its handler callbacks before Qt's own handling.
 */
#include "dataview/grid.h"

#include "dataview/dataview.h"
#include "platform/post.h"
#include "dataview/fit.h"
#include "platform/services.h"
#include "platform/textinput.h"

#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QToolTip>

namespace dw {

// --- Model ---

GridModel::GridModel(Buffer &buffer, DataView *view)
    : QAbstractTableModel(view), m_buffer(buffer), m_view(view)
{
}

void GridModel::beginReset()
{
    // Set before beginResetModel so that rowsFetched and rowsDropped, called while the result is
    // read, emit nothing; endReset takes the count afresh.
    m_resetting = true;
    beginResetModel();
}

void GridModel::endReset()
{
    // A cell without a colour gets a null variant, so the view paints its default background.
    auto brush = [](qint64 value) { return value == ui::kNoColor ? QVariant() : QVariant(services::color(value)); };
    // Rebuilt on every reset, one pair per cell in cell order, because data() looks the pair up by
    // column index.
    m_colors.clear();
    for (const Cell &cell : m_buffer.definition().cells)
        m_colors.append({brush(cell.currentRowBackground), brush(cell.otherRowBackground)});
    // Set before endResetModel so the rowCount the view asks for right after the reset is already
    // the new one.
    m_shown = m_buffer.knownCount();
    m_resetting = false;
    endResetModel();
}

void GridModel::rowsFetched(int after)
{
    // With 50 rows shown and after = 80, model rows 50 to 79 are inserted and m_shown becomes 80;
    // an after of 50 or less inserts nothing.
    if (m_resetting || after <= m_shown)
        return;
    beginInsertRows({}, m_shown, after - 1);
    m_shown = after;
    endInsertRows();
}

void GridModel::rowsDropped()
{
    const int known = m_buffer.knownCount();
    // With 80 rows shown and 50 known, model rows 50 to 79 are removed; nothing goes while the
    // buffer knows at least as many rows as are shown.
    if (m_resetting || known >= m_shown)
        return;
    beginRemoveRows({}, known, m_shown - 1);
    m_shown = known;
    endRemoveRows();
}

// The row is the buffer's 1-based number; begin comes before the buffer changes, and endInsert
// reads the count only after the change.
void GridModel::beginInsert(int row) { beginInsertRows({}, row - 1, row - 1); }

void GridModel::endInsert()
{
    // The count read once the buffer holds the new row.
    m_shown = m_buffer.knownCount();
    endInsertRows();
}

void GridModel::beginRemove(int row) { beginRemoveRows({}, row - 1, row - 1); }

void GridModel::endRemove()
{
    m_shown = m_buffer.knownCount();
    endRemoveRows();
}

void GridModel::rowChanged(int row)
{
    // Rows outside 1..m_shown are not in the view; only the background role changes, because a
    // row's colours depend on whether it is current.
    if (row >= 1 && row <= m_shown)
        emit dataChanged(index(row - 1, 0), index(row - 1, columnCount() - 1), {Qt::BackgroundRole});
}

void GridModel::cellsChanged(int row)
{
    if (row >= 1 && row <= m_shown)
        emit dataChanged(index(row - 1, 0), index(row - 1, columnCount() - 1));
}

void GridModel::allChanged()
{
    // With no rows, index(-1, …) would be invalid, so nothing is emitted.
    if (m_shown > 0)
        emit dataChanged(index(0, 0), index(m_shown - 1, columnCount() - 1));
}

int GridModel::columnCount(const QModelIndex &parent) const
{
    // A flat table: no index has child columns.
    return parent.isValid() ? 0 : int(m_buffer.definition().cells.size());
}

// Returns false once the buffer knows its end, so the view stops asking.
bool GridModel::canFetchMore(const QModelIndex &parent) const { return !parent.isValid() && !m_buffer.endKnown(); }

void GridModel::fetchMore(const QModelIndex &parent)
{
    // Inserts no rows itself; they arrive through rowsFetched.
    if (!parent.isValid())
        m_buffer.fetchMore(Buffer::kReadRows); // the buffer's fetch handler tells rowsFetched
}

QVariant GridModel::data(const QModelIndex &index, int role) const
{
    // The buffer's rows count from 1.
    const int row = index.row() + 1;
    switch (role) {
    case Qt::DisplayRole:
        return m_buffer.shownText(row, index.column());
    case Qt::EditRole:
        return editText(row, index.column());
    case Qt::TextAlignmentRole:
        return int(m_buffer.definition().cells.at(index.column()).alignment);
    case Qt::BackgroundRole: {
        const auto &c = m_colors.at(index.column());
        // m_current is a 1-based buffer row set by setCurrent; its default 0 matches no row.
        return row == m_current ? c.first : c.second;
    }
    default:
        return {};
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only column headers carry text and alignment.
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    if (role == Qt::DisplayRole)
        return m_buffer.definition().cells.at(section).header;
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    return {};
}

Qt::ItemFlags GridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const Cell &cell = m_buffer.definition().cells.at(index.column());
    // A cell is editable when it has a positive tab order, is not computed and is bound to a
    // buffer column (columnIndex counts from 1).
    const bool editable = cell.tabOrder > 0 && !cell.compute && m_buffer.columnIndex(cell.name) > 0;
    return editable ? Qt::ItemIsEnabled | Qt::ItemIsEditable : Qt::ItemIsEnabled;
}

bool GridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // The flags are checked again, so a setData call from anywhere cannot write to a cell the
    // editor would not open on.
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const Cell &cell = m_buffer.definition().cells.at(index.column());
    QVariant typedValue;
    // A text that is no value of the column's type leaves the item as it was.
    if (!m_buffer.parse(m_buffer.columnIndex(cell.name), value.toString(), typedValue))
        return false;
    // With two places, a stored 1234.5 starts the editor as "1234.50"; giving back that same text
    // calls no setItem.
    if (editText(index.row() + 1, index.column()) == value.toString())
        return true; // leaving a cell unchanged edits nothing
    // Taken only when setItem returns 1.
    return m_view->setItem(index.row() + 1, cell.name, typedValue) == 1;
}

QString GridModel::editText(int row, int cellIndex) const
{
    const Cell &cell = m_buffer.definition().cells.at(cellIndex);
    const QVariant v = m_buffer.item(row, cell.name);
    // An empty item starts the editor empty.
    if (v.isNull())
        return {};
    // A figure as the cell shows it, without its group separators; a value with no figure as it is stored.
    if (const int places = decimalPlaces(cell.format);
        places >= 0 && (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong)) {
        // Two places give the picture "0.00", none gives "0"; a negative count (no number picture
        // in the format) skips this branch.
        const QString picture = places ? QStringLiteral("0.") + QString(places, u'0') : QStringLiteral("0");
        const QString figure = formatValue(v, picture);
        // When formatValue cannot make a figure, the stored value's own text is used.
        if (figure != noFigure())
            return figure;
    }
    return displayText(v);
}

// --- Cell editor ---

QWidget *CellDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const
{
    const Buffer &buffer = m_view->buffer();
    const Cell &cell = buffer.definition().cells.at(index.column());
    // No frame, so the editor fills the cell's rectangle.
    auto *e = new QLineEdit(parent);
    e->setFrame(false);
    e->setAlignment(cell.alignment);
    limitInput(e, buffer, cell);
    if (cell.format.startsWith(u'\''))
        e->setEchoMode(QLineEdit::Password); // a masked cell stays masked while typed into
    // createEditor is const; the pointer is kept so GridView::keyPressEvent can paste into the
    // editor just opened.
    const_cast<CellDelegate *>(this)->editor = e;
    return e;
}

void CellDelegate::setModelData(QWidget *e, QAbstractItemModel *model, const QModelIndex &index) const
{
    auto *line = qobject_cast<QLineEdit *>(e);
    if (!line)
        return;
    const QString text = line->text();
    refused = !model->setData(index, text, Qt::EditRole);
    if (!refused)
        return;
    // A text that is no value of the cell's type ("1,5" as an amount, 2024.13.45 as a date) leaves the cell
    // as it was; the operator is told once the editor has closed and the next cell has the focus.
    const Buffer &buffer = m_view->buffer();
    const Cell &cell = buffer.definition().cells.at(index.column());
    QVariant value;
    QWidget *viewport = e->parentWidget();
    auto *grid = qobject_cast<QAbstractItemView *>(viewport ? viewport->parentWidget() : nullptr);
    // setData also fails for cells it will not write, or when setItem does not return 1; parsing
    // again tells those apart, so only text of the wrong type is reported, and only when the view
    // can be found.
    if (!grid || buffer.parse(buffer.columnIndex(cell.name), text, value))
        return;
    // The persistent index follows the cell if rows move before the deferred call runs.
    post::later(grid, [grid, at = QPersistentModelIndex(index), name = cell.header, text] {
        textinput::refused(grid->viewport(), grid->visualRect(at), name,
                           QStringLiteral("不能取“%1”，保留原值。").arg(text));
    });
}

void CellDelegate::destroyEditor(QWidget *e, const QModelIndex &index) const
{
    // A closed editor has nothing left to commit.
    if (e == editor)
        const_cast<CellDelegate *>(this)->editor = nullptr;
    QStyledItemDelegate::destroyEditor(e, index);
}

void CellDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    option->state &= ~QStyle::State_HasFocus;
    // Fitting here means paint and helpEvent both see the fitted text and font.
    fit(option, index);
}

bool CellDelegate::fit(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    const Definition &def = m_view->buffer().definition();
    const Cell &cell = def.cells.at(index.column());
    // A figure is never elided here, since fitText shrinks it or shows a mark; other text is
    // elided on the right.
    const bool figure = showsFigure(def, cell.name, cell.format, bool(cell.compute));
    const QWidget *widget = option->widget;
    const QStyle *style = widget ? widget->style() : QApplication::style();
    // The style keeps a text this far off the sides of its rectangle.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    // The room left for the text once the margin is taken off both sides.
    const int width = style->subElementRect(QStyle::SE_ItemViewItemText, option, widget).width() - 2 * margin;
    const FittedText fitted = fitText(option->text, figure, option->font, width, widget);
    option->text = fitted.text;
    option->font = fitted.font;
    option->fontMetrics = QFontMetrics(fitted.font);
    option->textElideMode = figure ? Qt::ElideNone : Qt::ElideRight;
    // True when the tooltip must tell the whole value.
    return fitted.tellsValue();
}

void CellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem fitted = option;
    initStyleOption(&fitted, index);
    const QWidget *widget = option.widget;
    const QStyle *style = widget ? widget->style() : QApplication::style();
    // When the text was not made smaller there is no baseline to shift, and an empty text has
    // nothing to shift, so the style draws the cell as usual.
    if (fitted.font == option.font || fitted.text.isEmpty()) {
        style->drawControl(QStyle::CE_ItemViewItem, &fitted, painter, widget);
        return;
    }
    // Both lines centred in the cell: the smaller one drops by half of what its ascent lacks less half of what
    // its descent lacks.
    const QFontMetricsF cell(option.font), smaller(fitted.font);
    // A cell font with ascent 12 and descent 4 and a smaller one with ascent 9 and descent 3 give
    // ((12−9)−(4−3))/2 = 1 pixel down.
    const qreal drop = ((cell.ascent() - smaller.ascent()) - (cell.descent() - smaller.descent())) / 2;
    const QString text = fitted.text;
    // The style draws background and selection; the text is drawn separately so it can be moved
    // down.
    fitted.text.clear();
    style->drawControl(QStyle::CE_ItemViewItem, &fitted, painter, widget); // the ground, without the text
    fitted.text = text;
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRectF area = QRectF(style->subElementRect(QStyle::SE_ItemViewItemText, &fitted, widget))
                            .adjusted(margin, 0, -margin, 0)
                            .translated(0, drop);
    // Chooses between the enabled and disabled palette, matching what the style would use.
    const QPalette::ColorGroup group = fitted.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    painter->save();
    painter->setFont(fitted.font);
    painter->setPen(fitted.palette.color(group, fitted.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                                       : QPalette::Text));
    // No clipping, so the shifted text is not cut off at the edge of the area.
    painter->drawText(area, int(fitted.displayAlignment) | Qt::TextSingleLine | Qt::TextDontClip, text);
    painter->restore();
}

bool CellDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                             const QModelIndex &index)
{
    if (event->type() == QEvent::ToolTip && index.isValid()) {
        QStyleOptionViewItem fitted = option;
        // The base initStyleOption is called, not this class's, so the text is still whole before
        // fit shortens it.
        QStyledItemDelegate::initStyleOption(&fitted, index);
        const QString whole = fitted.text;
        // A tooltip only for text shown smaller or as a mark; any other help event is handled by
        // the base.
        if (fit(&fitted, index)) {
            QToolTip::showText(event->globalPos(), toldValue(whole), view->viewport(), option.rect);
            return true;
        }
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

bool CellDelegate::eventFilter(QObject *watched, QEvent *e)
{
    if (e->type() == QEvent::KeyPress) {
        auto *ke = static_cast<QKeyEvent *>(e);
        switch (ke->key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (auto *w = qobject_cast<QWidget *>(watched))
                emit commitData(w);
            if (m_view->handleKey(ke))
                return true;
            break;
        default:
            break;
        }
    }
    return QStyledItemDelegate::eventFilter(watched, e);
}

namespace {
// The places a number cell without a number picture takes.
constexpr int kPlainPlaces = 4;
} // namespace

void CellDelegate::limitInput(QLineEdit *e, const Buffer &buffer, const Cell &cell)
{
    const int column = buffer.columnIndex(cell.name);
    // A cell bound to no column gets no limits and no accessible name.
    if (column < 1)
        return;
    e->setAccessibleName(cell.header);
    // columnIndex counts from 1, the columns list from 0.
    const Column &of = buffer.definition().columns.at(column - 1);
    const Type type = of.type;
    switch (type) {
    case Type::Text:
        // At most the column's width in GBK bytes, whatever the input method commits.
        if (const int limit = buffer.limitOf(column); limit > 0)
            textinput::limitInput(e, textinput::gbkBytes(limit));
        break;
    case Type::Long:
        // An optional minus and up to 18 digits; an empty or partial entry stays acceptable while
        // typing.
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?\\d{0,18}")), e));
        textinput::describeAccepted(e, QStringLiteral("只能输入整数，最多 18 位"));
        break;
    case Type::Number: {
        // The places the cell shows (an amount's two), so that what is stored is what the operator saw.
        const int shown = decimalPlaces(cell.format);
        // A number cell whose format has no number picture takes kPlainPlaces (4) places.
        const int places = shown < 0 ? kPlainPlaces : shown;
        // No more integer digits than a stored number holds exactly at these places: a figure past them would
        // be stored as another.
        const int digits = textinput::exactIntegerDigits(places);
        e->setValidator(textinput::figureValidator(digits, places, true, e));
        textinput::describeAccepted(
            e, places ? QStringLiteral("只能输入数字，小数点前最多 %1 位，小数点后最多 %2 位").arg(digits).arg(places)
                      : QStringLiteral("只能输入数字，最多 %1 位，没有小数").arg(digits));
        break;
    }
    case Type::Date:
        // Limits only the characters and the length (10); whether the text is a date is left to
        // Buffer::parse in setData.
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[\\d.\\-/]{0,10}")), e));
        textinput::describeAccepted(e, QStringLiteral("只能输入日期，如 2024.06.15"));
        break;
    }
    // Every column that is not text, and each identifier column, holds an identifier.
    textinput::holdIdentifier(e, of.identifier || type != Type::Text);
    textinput::keepSingleLine(e);
}

// --- View ---

bool GridView::event(QEvent *e)
{
    // Tab reaches the view before its key handling: the view's own handler decides first.
    if (e->type() == QEvent::KeyPress && onKey && onKey(static_cast<QKeyEvent *>(e)))
        return true;
    return QTableView::event(e);
}

void GridView::keyPressEvent(QKeyEvent *e)
{
    // A paste into the current cell with no editor open (right after a row was added, say) goes into the cell
    // by its editor's rules: the editor opens on it, its text selected, and takes the paste as it would have
    // taken it open. Without this the view would drop the key.
    const QModelIndex at = currentIndex();
    // Only with no editor open, on a valid editable cell, and only if edit() actually opens the
    // editor.
    if (e->matches(QKeySequence::Paste) && state() != EditingState && at.isValid()
        && (model()->flags(at) & Qt::ItemIsEditable) && edit(at, AllEditTriggers, nullptr)) {
        auto *delegate = dynamic_cast<CellDelegate *>(itemDelegateForIndex(at));
        // The delegate may be of another type or have no editor, in which case the editor does not
        // paste but the key is still accepted.
        if (auto *line = qobject_cast<QLineEdit *>(delegate ? delegate->editor.data() : nullptr))
            line->paste();
        e->accept();
        return;
    }
    QTableView::keyPressEvent(e);
}

void GridView::paintEvent(QPaintEvent *e)
{
    if (beforePaint && model()) {
        // Used as the last row when the bottom of the viewport lies below the last row (rowAt
        // returns -1); a first of -1 (no row at the top) calls nothing.
        const int rows = model()->rowCount();
        const int first = rowAt(0);
        if (first >= 0) {
            const int last = rowAt(viewport()->height() - 1);
            beforePaint(first + 1, last >= 0 ? last + 1 : rows);
        }
    }
    QTableView::paintEvent(e);
}

void GridView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    // Called before Qt moves the current cell, with the 1-based row.
    if (beforeCurrent && current.isValid())
        beforeCurrent(current.row() + 1);
    QTableView::currentChanged(current, previous);
}

int GridView::pressRow(QMouseEvent *e, int &under)
{
    const QModelIndex index = indexAt(e->position().toPoint());
    // 0 when the pointer is over no cell.
    under = index.isValid() ? index.row() + 1 : 0;
    // A press that is not with the left button, or a view with no handler, acts on the row under
    // the pointer.
    return e->button() == Qt::LeftButton && onPress ? onPress(e, under) : under;
}

void GridView::mousePressEvent(QMouseEvent *e)
{
    int under = 0;
    // If the handler made another row current, Qt does not see the press, so it cannot move the
    // current cell back to the pointer's row.
    if (pressRow(e, under) != under) {
        e->accept();
        return;
    }
    QTableView::mousePressEvent(e);
}

void GridView::mouseDoubleClickEvent(QMouseEvent *e)
{
    int under = 0;
    const int row = pressRow(e, under);
    if (row == under)
        QTableView::mouseDoubleClickEvent(e);
    else
        e->accept();
    // Gets the row acted on, which is 0 when the pointer was over no cell and the handler kept
    // that.
    if (e->button() == Qt::LeftButton && onDoubleClick)
        onDoubleClick(row);
}
} // namespace dw
