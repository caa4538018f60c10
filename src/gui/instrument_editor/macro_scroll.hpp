#pragma once

#include <vector>

/// The arithmetic of a sequence editor's view: which row is on top for a scroll bar
/// value, where the wheel takes the bar, and how pixels are shared among rows or columns.
namespace macro_scroll
{
/// With the bar at `value` of `maximum` and `shown` rows displayed, the top row.
inline int upperRowForBarValue(int maximum, int shown, int value) { return maximum + shown - value - 1; }
/// The bar value that puts `upperRow` on top.
inline int barValueForUpperRow(int maximum, int shown, int upperRow) { return maximum + shown - upperRow - 1; }
/// The bar value after a wheel turn of `angleDelta` (120 a notch) from `value`.
int wheelBarValue(int value, int angleDelta, int rowCount, int maxShown);
/// `total` pixels shared among `count` rows or columns, the fractions spread evenly
/// (10 over 4 gives 2, 3, 2, 3). Empty for no count.
std::vector<int> shareLengths(int total, int count);
}  // namespace macro_scroll
