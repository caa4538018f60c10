/*
 * Maps a widget point to a track, column, order and step. The two axes are resolved apart: x by
 * adding up track widths from the first shown track, y by counting row heights from the cursor row
 * and letting PatternCursorWalk step that far.
 */
#include "gui/pattern_editor/pattern_hit_test.hpp"

#include "gui/pattern_editor/pattern_cursor_walk.hpp"

namespace
{
// Rounds down for a positive b, so the row just above the cursor isn't merged with it: -1 over a
// height of 20 gives -1, where plain division gives 0.
int floorDivide(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
}  // namespace

PatternCell PatternHitTest::cellAt(QPoint point) const
{
    PatternCell cell;
    columnAt(point.x(), cell.track, cell.column);
    const PatternRow row = rowAt(point.y());
    cell.order = row.order;
    cell.step = row.step;
    return cell;
}

PatternRow PatternHitTest::rowAt(int y) const
{
    const PatternEditorMetrics& m = *view.metrics;
    if (y < m.headerHeight) return {-2, -2};
    const int rows = floorDivide(y - view.cursorRowScreenTop, m.rowHeight);
    return PatternCursorWalk(*view.extraEffectColumns, sizes).rowAfterSteps(view.cursor, rows);
}

void PatternHitTest::columnAt(int x, int& track, int& column) const
{
    const PatternEditorMetrics& m = *view.metrics;
    if (x <= m.rowNumberWidth) {
        track = column = -2;
        return;
    }
    const std::vector<int>& extra = *view.extraEffectColumns;
    int left = m.rowNumberWidth;
    for (int t = view.leftShownIndex; t < static_cast<int>(extra.size()); ++t) {
        const int width = m.trackWidth(extra[static_cast<size_t>(t)]);
        if (x < left + width) {
            track = t;
            column = m.columnAt(x - left, extra[static_cast<size_t>(t)]);
            if (column < 0) track = -1;
            return;
        }
        left += width;
    }
    track = column = -1;
}
