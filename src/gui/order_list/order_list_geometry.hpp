#pragma once

#include <QPointF>
#include "gui/widgets/order_list_cell.hpp"

class QFont;

/// Where things lie in the order list panel, in logical pixels: the metrics that follow
/// from the two fonts, the row layers that follow from the widget's height, and the
/// cell under a point as the rows are painted.
///
/// The row layers hold an odd number of rows, at least one more than the rows shown, so
/// that the cursor row sits exactly in their middle; the panel shows the layers' band
/// from `layerOffsetY` on, just below the header, so the cursor row is also in the
/// middle of the rows shown.
struct OrderListGeometry
{
    // From the fonts (measureFonts).
    int charWidth = 0;
    int rowHeight = 1;
    int capHeight = 0;
    int leading = 0;
    int headerHeight = 0;
    int headerBaseline = 0;
    int quarterWidth = 0;
    int trackWidth = 1;
    int orderNumberDigits = 2;
    int orderNumberRadix = 16;
    int orderNumberWidth = 0;

    // From the widget's height (fitHeight).
    int layerRowCount = 3;
    int rowAreaHeight = 1;
    int layerHeight = 3;
    int layerOffsetY = 0;
    int cursorRowTop = 0;
    int cursorRowBaseline = 0;
    int middleLine = 0;
    /// The reference line of the Menu key's menu position.
    int hoverAnchorLine = 0;

    /// Order numbers in two hexadecimal digits or three decimal ones.
    void measureFonts(const QFont& rowFont, const QFont& headerFont, bool hexOrderNumbers);
    /// Row layers for a widget of this height.
    void fitHeight(int widgetHeight);

    /// Top of the cursor row on the widget.
    int cursorRowScreenTop() const { return headerHeight + cursorRowTop - layerOffsetY; }
    /// Width of the order numbers and `columns` columns.
    int widthOf(int columns) const { return orderNumberWidth + trackWidth * columns; }

    /// The cell under a point, hit in the bands as they are painted: order -2 over the
    /// header, -1 above the first or below the last order; track -2 over the order
    /// numbers, -1 right of the last column.
    OrderListCell hit(QPointF point, int cursorOrder, int orderCount, int leftShownIndex, int columnCount) const;
};
