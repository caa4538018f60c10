/*
 * Does the arithmetic of moving through the pattern grid, by columns across tracks of different
 * widths and by steps across orders of different lengths. A move adds the whole distance first and
 * then carries the excess into the neighbouring tracks or orders until it is in range. At the
 * song's ends moveSteps can wrap round, while rowAfterSteps gives a default row.
 */
#include "gui/pattern_editor/pattern_cursor_walk.hpp"

#include <algorithm>

PatternCursorWalk::PatternCursorWalk(const std::vector<int>& extraEffectColumns, const PatternSizeCache& newSizes)
    : extra(extraEffectColumns), sizes(newSizes)
{}

int PatternCursorWalk::columnCount(int track) const { return columnCountFor(extra.at(static_cast<size_t>(track))); }

int PatternCursorWalk::columnIndex(int track, int column) const
{
    int index = column;
    for (int t = 0; t < track; ++t)
        index += columnCount(t);
    return index;
}

int PatternCursorWalk::lastColumnIndex() const
{
    if (extra.empty()) return 0;
    return columnIndex(trackCount() - 1, lastColumn(trackCount() - 1));
}

int PatternCursorWalk::columnDistance(int track1, int column1, int track2, int column2, bool allColumns) const
{
    // Here each track counts 11 columns, shown or not: from track 0 column 4 to track 1 column 0
    // is 7, but only 1 when track 0 shows 5 columns.
    if (allColumns) return (track2 * 11 + column2) - (track1 * 11 + column1);
    return columnIndex(track2, column2) - columnIndex(track1, column1);
}

PatternCursorWalk::Column PatternCursorWalk::moveColumns(Column from, int n, bool warp) const
{
    Column at = from;
    at.column += n;
    const int last = trackCount() - 1;
    if (n > 0) {
        // With 5 columns per track, moving 4 right from track 0 column 3 gives 7, which becomes
        // column 2 of track 1.
        while (at.column >= columnCount(at.track)) {
            if (at.track == last) {
                if (!warp) {
                    at.column = lastColumn(at.track);
                    break;
                }
                at.column -= columnCount(at.track);
                at.track = 0;
            } else {
                at.column -= columnCount(at.track);
                ++at.track;
            }
        }
    } else {
        while (at.column < 0) {
            if (at.track == 0) {
                if (!warp) {
                    at.column = 0;
                    break;
                }
                at.track = last;
            } else {
                --at.track;
            }
            // Adds the width of the track just entered, so the track has to change first.
            at.column += columnCount(at.track);
        }
    }
    return at;
}

PatternRow PatternCursorWalk::moveSteps(PatternRow from, int n, bool warpAcrossOrders) const
{
    const int orders = sizes.orderCount();
    PatternRow at{from.order, from.step + n};
    if (orders <= 0) return from;
    while (at.step >= sizes.size(at.order)) {
        const int size = sizes.size(at.order);
        // Subtracting the size of an empty order would bring the step no nearer, so the whole move
        // is given up.
        if (size <= 0) return from;
        at.step -= size;
        if (warpAcrossOrders) at.order = (at.order + 1) % orders;
    }
    while (at.step < 0) {
        if (warpAcrossOrders) at.order = at.order == 0 ? orders - 1 : at.order - 1;
        const int size = sizes.size(at.order);
        if (size <= 0) return from;
        at.step += size;
    }
    return at;
}

int PatternCursorWalk::stepDistance(PatternRow from, PatternRow to) const
{
    if (from.order == to.order) return to.step - from.step;
    if (to < from) return -stepDistance(to, from);
    // From order 0 step 60 to order 2 step 3, with 64 steps each, this sums 4 + 64 + 3 = 71.
    int distance = sizes.size(from.order) - from.step;
    for (int order = from.order + 1; order < to.order; ++order)
        distance += sizes.size(order);
    return distance + to.step;
}

PatternRow PatternCursorWalk::rowAfterSteps(PatternRow from, int n) const
{
    PatternRow at{from.order, from.step + n};
    if (at.order < 0 || at.order >= sizes.orderCount()) return {};
    // Each pass changes the order, so an order without steps is passed over and the loop still
    // ends.
    while (at.step >= sizes.size(at.order)) {
        at.step -= sizes.size(at.order);
        if (++at.order >= sizes.orderCount()) return {};
    }
    while (at.step < 0) {
        if (--at.order < 0) return {};
        at.step += sizes.size(at.order);
    }
    return at;
}

int PatternCursorWalk::previousHighlightMove(PatternRow from, int interval) const
{
    interval = std::max(interval, 1);
    int base = from.step;
    // At step 0 the move counts back from the end of the previous order, which for order 0 is the
    // last one.
    if (base == 0) base = sizes.size(from.order == 0 ? sizes.lastOrder() : from.order - 1);
    if (base <= 0) return -1;
    // With interval 16, step 20 moves by -4 to 16 and step 16 by -16 to 0.
    return -((base - 1) % interval) - 1;
}

int PatternCursorWalk::nextHighlightMove(PatternRow from, int interval) const
{
    interval = std::max(interval, 1);
    const int size = sizes.size(from.order);
    // With interval 16, step 20 of 64 moves by 12 to 32; step 50 of 60 moves by 10, just past the
    // order's last step.
    return std::min(size, interval * (from.step / interval + 1)) - from.step;
}
