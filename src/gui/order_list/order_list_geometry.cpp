/*
 * Turns fonts and widget height into pixel positions, and a point back into a cell. measureFonts
 * has to run before fitHeight, which divides by the row height, and hit relies on the results of
 * both.
 */
#include "gui/order_list/order_list_geometry.hpp"

#include <QFont>
#include <QFontMetrics>
#include <cmath>

void OrderListGeometry::measureFonts(const QFont& rowFont, const QFont& headerFont, bool hexOrderNumbers)
{
    const QFontMetrics rows(rowFont);
    charWidth = rows.horizontalAdvance('0');
    capHeight = rows.capHeight();
    leading = rows.ascent() - capHeight + rows.descent() / 2;
    // Kept at 1 or more, like the track width, because both are divisors later.
    rowHeight = std::max(1, leading + capHeight);

    const QFontMetrics header(headerFont);
    headerHeight = header.height() + 5;
    headerBaseline = header.ascent() + 2;

    quarterWidth = charWidth / 4;
    // A character width of 10 gives quarters of 2, tracks of 34, and order numbers of 22 in
    // hexadecimal or 32 in decimal.
    trackWidth = std::max(1, 3 * charWidth + 2 * quarterWidth);
    if (hexOrderNumbers) {
        orderNumberDigits = 2;
        orderNumberRadix = 16;
        orderNumberWidth = 2 * charWidth + quarterWidth;
    } else {
        orderNumberDigits = 3;
        orderNumberRadix = 10;
        orderNumberWidth = 3 * charWidth + quarterWidth;
    }
}

void OrderListGeometry::fitHeight(int widgetHeight)
{
    const int rowsArea = widgetHeight - headerHeight;
    // A widget too low for one row still gets a full row, with one more above and below in the
    // layer.
    if (rowsArea < rowHeight) {
        rowAreaHeight = rowHeight;
        layerRowCount = 3;
    } else {
        rowAreaHeight = rowsArea;
        const int fitting = rowsArea / rowHeight;
        // An area of 100 with rows of 15 fits 6, so the layer gets 7 rows (105 high), the cursor
        // row starts at 45 and the offset is 2; 7 fitting rows would give 9.
        layerRowCount = fitting % 2 == 0 ? fitting + 1 : fitting + 2;
    }
    layerHeight = layerRowCount * rowHeight;
    cursorRowTop = (layerHeight - rowHeight) / 2;
    layerOffsetY = (layerHeight - rowAreaHeight) / 2;
    cursorRowBaseline = cursorRowTop + capHeight + leading / 2;
    middleLine = (widgetHeight + headerHeight) / 2;
    hoverAnchorLine = middleLine + leading / 2 - capHeight;
}

OrderListCell OrderListGeometry::hit(QPointF point, int cursorOrder, int orderCount, int leftShownIndex,
                                     int columnCount) const
{
    OrderListCell cell;
    if (point.y() < headerHeight) {
        cell.order = -2;
    } else {
        // Rounds down rather than towards zero: 10 pixels above the cursor row with rows of 15 is
        // -0.67, which must mean one row up, not the cursor row.
        const int order = cursorOrder + static_cast<int>(std::floor((point.y() - cursorRowScreenTop()) / rowHeight));
        cell.order = order >= 0 && order < orderCount ? order : -1;
    }
    if (point.x() < orderNumberWidth) {
        cell.track = -2;
    } else {
        const int column = leftShownIndex + static_cast<int>(std::floor((point.x() - orderNumberWidth) / trackWidth));
        cell.track = column < columnCount ? column : -1;
    }
    return cell;
}
