/*
 * Turns the measurements of two fonts into the pixel sizes of the grid and answers where a column
 * lies and which column lies under a point. The cells of a track touch, so cellLeft plus cellWidth
 * of one column must equal cellLeft of the next; columnAt relies on it.
 */
#include "gui/pattern_editor/pattern_editor_metrics.hpp"

#include <QFont>
#include <QFontMetrics>
#include <algorithm>

PatternEditorMetrics PatternEditorMetrics::measure(const QFont& rowFont, const QFont& headerFont, bool rowNumberInHex)
{
    PatternEditorMetrics m;
    const QFontMetrics rows(rowFont);
    m.charWidth = rows.horizontalAdvance('0');
    m.rowCapHeight = rows.capHeight();
    // Added to the cap height this gives ascent plus half the descent: with 12, 9 and 4 for
    // ascent, cap height and descent, the offset is 5 and the row 14 high.
    m.rowTextOffset = rows.ascent() - rows.capHeight() + rows.descent() / 2;
    m.rowHeight = std::max(1, m.rowTextOffset + m.rowCapHeight);
    const QFontMetrics header(headerFont);
    m.headerBaseline = header.ascent() + 2;

    const int w = m.charWidth;
    // Integer division: an advance of 10 gives 2, one below 5 gives no padding.
    const int s = w / 5;
    m.cellPadding = 2 * s;
    m.trackPadding = 4 * s;
    m.rowNumberDigits = rowNumberInHex ? 2 : 3;
    m.rowNumberRadix = rowNumberInHex ? 16 : 10;
    m.rowNumberWidth = m.rowNumberDigits * w + 2 * s;
    m.noteWidth = 3 * w;
    m.instrumentWidth = m.volumeWidth = m.effectIdWidth = m.effectValueWidth = 2 * w;
    m.extraEffectWidth = 4 * s + 4 * w;
    m.oneEffectTrackWidth = 16 * s + 11 * w;
    m.plusMinusWidth = header.horizontalAdvance('+');
    m.muteBarWidth = m.oneEffectTrackWidth - 3 * (w / 2) - m.plusMinusWidth;
    m.headerHeight = header.height() * 2 + 1;
    m.plusBaseline = m.headerHeight / 4 + header.lineSpacing() / 2 - header.leading() / 2 - header.descent();
    m.minusBaseline = m.plusBaseline + m.headerHeight / 2;
    return m;
}

int PatternEditorMetrics::cellLeft(int column) const
{
    const int w = charWidth;
    const int s = w / 5;
    switch (column) {
    case 0:
        return 0;
    case 1:
        return 4 * s + 3 * w;
    case 2:
        return 8 * s + 5 * w;
    default:
        break;
    }
    // Columns 3 and 4 give k = 0, columns 5 and 6 give k = 1. With w = 10 the ids start at 94 and
    // 142, the values at 118 and 166.
    const int k = (column - 3) / 2;
    const int id = 12 * s + 7 * w + k * extraEffectWidth;
    return column % 2 == 1 ? id : id + 2 * s + 2 * w;
}

int PatternEditorMetrics::cellWidth(int column) const
{
    const int w = charWidth;
    const int s = w / 5;
    switch (column) {
    case 0:
        return 4 * s + 3 * w;
    case 1:
    case 2:
        return 4 * s + 2 * w;
    default:
        return 2 * s + 2 * w;
    }
}

int PatternEditorMetrics::textLeft(int column) const
{
    // The value of an effect starts at its cell: the padding lies before the id.
    const bool effectValue = column >= 4 && column % 2 == 0;
    return cellLeft(column) + (effectValue ? 0 : cellPadding);
}

int PatternEditorMetrics::columnAt(int x, int extraEffectColumns) const
{
    if (x < 0) return -1;
    const int columns = 5 + 2 * extraEffectColumns;
    // The first cell whose right edge lies beyond x wins. With w = 10, x = 40 is in column 1,
    // which spans 38 to 65.
    for (int column = 0; column < columns; ++column)
        if (x < cellLeft(column) + cellWidth(column)) return column;
    return -1;
}
