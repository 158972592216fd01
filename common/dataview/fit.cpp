/*
 * Fits a value's text into its cell's width. A figure keeps all its characters: it is drawn at a
 * smaller point size when that fits, and as a row of '#' marks when no size down to the minimum
 * fits. Any other text is cut with an ellipsis on the right. The helpers measure on the given
 * paint device, or on the default device when none is given, and turn a pixel-sized font into
 * points. showsFigure chooses which of these paths a cell takes. wrappedLines and widthForLines
 * break a fixed heading over lines and search for the least width that fits it into a given number
 * of lines.
 */
#include "dataview/fit.h"

#include "dataview/format.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QTextLayout>

namespace dw {

namespace {
QFontMetricsF metricsOf(const QFont &font, const QPaintDevice *device)
{
    // Measuring on the device that paints, such as a printer, gives widths that match what lands
    // there.
    return device ? QFontMetricsF(font, device) : QFontMetricsF(font);
}

qreal pointsOf(const QFont &font, const QPaintDevice *device)
{
    // A font set in pixels has no point size (Qt reports -1), so its pixel size is converted at
    // the device's vertical DPI: 12 px at 96 dpi is 9 points.
    if (font.pointSizeF() > 0)
        return font.pointSizeF();
    const qreal dpi = device ? device->logicalDpiY() : 96;
    return font.pixelSize() * 72.0 / dpi;
}

QFont scaled(const QFont &font, qreal points)
{
    QFont f = font;
    f.setPointSizeF(points);
    return f;
}

// The cell filled with '#' marks.
FittedText marked(const QFont &font, const QFontMetricsF &metrics, qreal width)
{
    const qreal hash = metrics.horizontalAdvance(u'#');
    // The count is the width divided by one mark's advance, rounded down, with the advance at
    // least 1 px and the count at least 1: a 50 px cell with 7 px marks holds 7.
    const int marks = qMax(1, int(width / qMax<qreal>(1, hash)));
    return {QString(marks, u'#'), font, 0, true};
}
} // namespace

FittedText fitText(const QString &text, bool figure, const QFont &font, qreal width, const QPaintDevice *device)
{
    return fitText(text, figure, font, metricsOf(font, device), width, device);
}

FittedText fitText(const QString &text, bool figure, const QFont &font, const QFontMetricsF &metrics, qreal width,
                   const QPaintDevice *device, qreal minimumPoints)
{
    // The mark stands for a value with no exact figure, so it fills the cell as any unreadable
    // figure would.
    if (figure && text == noFigure())
        return marked(font, metrics, width);
    if (metrics.horizontalAdvance(text) <= width)
        return {text, font};
    if (!figure)
        return {metrics.elidedText(text, Qt::ElideRight, width), font};
    // Smaller type does not narrow a text exactly in proportion (hinting): each try measures again.
    const qreal points = pointsOf(font, device);
    // The first guess scales the points by the share of the width the text may take: 10 points
    // measuring 80 px in a 60 px cell gives 7.5 points.
    qreal size = points * width / metrics.horizontalAdvance(text);
    // There are at most eight tries and none below minimumPoints; leaving the loop either way
    // gives the mark.
    for (int tries = 0; tries < 8 && size >= minimumPoints; ++tries) {
        const QFont smaller = scaled(font, size);
        const QFontMetricsF m = metricsOf(smaller, device);
        const qreal advance = m.horizontalAdvance(text);
        if (advance <= width)
            return {text, smaller, metrics.ascent() - m.ascent(), false, true};
        // Each try rescales by the measured overshoot but always drops at least 0.1 points, so a
        // size that hinting keeps too wide cannot stall the loop.
        size = qMin(size * width / advance, size - 0.1);
    }
    return marked(font, metrics, width);
}

QString toldValue(const QString &text)
{
    return text == noFigure() ? QStringLiteral("存储的金额不是数字，或超出了能准确显示的范围") : text;
}

bool showsFigure(const Definition &definition, const QString &column, const QString &format, bool computed)
{
    // A quoted literal never shows a figure, even in a computed cell.
    if (format.startsWith(u'\''))
        return false;
    if (computed || isFigureFormat(format))
        return true;
    // Otherwise the column decides, matched without case: any type other than text, or a text
    // column flagged as an identifier. A name that matches no column is not a figure.
    for (const Column &c : definition.columns)
        if (c.name.compare(column, Qt::CaseInsensitive) == 0)
            return c.type != Type::Text || c.identifier;
    return false;
}

QStringList wrappedLines(const QString &text, const QFont &font, qreal width)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        // A line made only of blanks trims to nothing and is not counted.
        if (const QString part = text.mid(line.textStart(), line.textLength()).trimmed(); !part.isEmpty())
            lines << part;
    }
    layout.endLayout();
    return lines;
}

qreal widthForLines(const QString &text, const QFont &font, int lines)
{
    const QFontMetricsF metrics(font);
    const qreal whole = metrics.horizontalAdvance(text);
    qreal widest = 0;
    for (const QChar c : text)
        widest = qMax(widest, metrics.horizontalAdvance(c));
    // Broken evenly it takes its share of the whole; where the breaks may fall (a word's end) it takes more.
    qreal width = qMax(widest, whole / qMax(1, lines));
    const qreal step = qMax<qreal>(1, whole / 100);
    // The width grows by steps of a hundredth of the whole text, at least 1 px, until the text
    // wraps into few enough lines. It stops at the whole width, so the result can exceed the true
    // least width by up to one step.
    while (width < whole && wrappedLines(text, font, width).size() > lines)
        width = qMin(whole, width + step);
    return width;
}
} // namespace dw
