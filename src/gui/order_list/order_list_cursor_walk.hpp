#pragma once

/// How the order list's cursor and view move, as plain arithmetic.
namespace order_list_walk
{
/// The visible index `n` columns right of `index` (left when negative) among `count`
/// columns: with `warp` it wraps around the row, else it stops at the first or last column.
int walkTracks(int index, int n, int count, bool warp);

/// The order `n` orders below `order` (above when negative) in a song of `size` orders;
/// the list always wraps between its last and first order.
int walkOrders(int order, int n, int size);

/// The leftmost column to draw once the cursor went from column `previous` to `index`:
/// a cursor that moved right past the widget's right edge pulls the view one column at
/// a time until its column fits; a cursor left of the view becomes its first column.
int leftIndexShowing(int index, int previous, int left, int orderNumberWidth, int trackWidth, int widgetWidth);

/// The largest leftmost column that still leaves no room unused: the number of columns
/// minus the whole columns that fit beside the order numbers (0 when all fit).
int lastLeftIndex(int count, int orderNumberWidth, int trackWidth, int widgetWidth);
}  // namespace order_list_walk
