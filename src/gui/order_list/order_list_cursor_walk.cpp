/*
 * Integer arithmetic behind cursor steps and column scrolling in the order list; it keeps no
 * state, so every result follows from the arguments alone.
 */
#include "gui/order_list/order_list_cursor_walk.hpp"

#include <algorithm>

namespace order_list_walk
{
namespace
{
// The remainder takes the sign of `value`, hence the second step: -1 in 5 gives -1, then 4.
int wrapInto(int value, int size) { return ((value % size) + size) % size; }
}  // namespace

int walkTracks(int index, int n, int count, bool warp)
{
    if (count <= 0) return 0;
    const int target = index + n;
    if (target >= count) return warp ? wrapInto(target, count) : count - 1;
    if (target < 0) return warp ? wrapInto(target, count) : 0;
    return target;
}

int walkOrders(int order, int n, int size)
{
    if (size <= 0) return 0;
    return wrapInto(order + n, size);
}

int leftIndexShowing(int index, int previous, int left, int orderNumberWidth, int trackWidth, int widgetWidth)
{
    if (index > previous) {
        // With widths 20, 30 and 100, index 3 and left 0 need 140, then 110, then 80, so left
        // stops at 2.
        while (left < index && orderNumberWidth + trackWidth * (index - left + 1) > widgetWidth)
            ++left;
    }
    return std::min(left, index);
}

int lastLeftIndex(int count, int orderNumberWidth, int trackWidth, int widgetWidth)
{
    if (trackWidth <= 0) return 0;
    const int fitting = std::max(0, (widgetWidth - orderNumberWidth) / trackWidth);
    return std::max(0, count - fitting);
}
}  // namespace order_list_walk
