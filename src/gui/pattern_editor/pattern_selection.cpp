/*
 * Keeps a block of cells as two ordered corners, so that a drag in any direction gives the same
 * shape and the containment test needs no case for direction. Both corners take the end cell's
 * order.
 */
#include "gui/pattern_editor/pattern_selection.hpp"

#include <algorithm>

void PatternSelection::clear()
{
    topLeft_ = PatternCell::none();
    bottomRight_ = PatternCell::none();
}

void PatternSelection::set(const PatternCell& start, const PatternCell& end, int lastStepOfEndOrder)
{
    const bool startFirst = start.track < end.track || (start.track == end.track && start.column <= end.column);
    const PatternCell& left = startFirst ? start : end;
    const PatternCell& right = startFirst ? end : start;
    topLeft_ = {left.track, left.column, end.order, 0};
    bottomRight_ = {right.track, right.column, end.order, 0};
    if (start.step > end.step) {
        topLeft_.step = end.step;
        // The start may come from a longer order: start 40, end 10 and last step 31 select 10 to
        // 31.
        bottomRight_.step = std::min(start.step, lastStepOfEndOrder);
    } else {
        topLeft_.step = start.step;
        bottomRight_.step = end.step;
    }
}

bool PatternSelection::contains(int track, int column, int order, int step) const
{
    if (!exists()) return false;
    // Compares pairs with the first number leading, so tracks strictly between the corners count
    // with all their columns.
    const auto before = [](int a1, int a2, int b1, int b2) { return a1 < b1 || (a1 == b1 && a2 < b2); };
    if (before(track, column, topLeft_.track, topLeft_.column)) return false;
    if (before(bottomRight_.track, bottomRight_.column, track, column)) return false;
    if (before(order, step, topLeft_.order, topLeft_.step)) return false;
    if (before(bottomRight_.order, bottomRight_.step, order, step)) return false;
    return true;
}
