/*
 * Checks the arithmetic under the pattern editor without building the editor itself: walking over
 * rows and columns, the corners of a selection, cell geometry, and turning pixels back into rows
 * and tracks. Song3 supplies order lengths through a size cache, which the cursor walk and the hit
 * test both read, so patterns of unequal length are covered in each. Most tests are tables of
 * hand-computed moves, and the expected values follow from 8 + 4 + 6 steps and from 5 + 2 * extra
 * columns per track.
 */
#include <QApplication>
#include <QFont>
#include <gtest/gtest.h>
#include <map>
#include "gui/pattern_editor/pattern_cursor_walk.hpp"
#include "gui/pattern_editor/pattern_editor_metrics.hpp"
#include "gui/pattern_editor/pattern_hit_test.hpp"
#include "gui/pattern_editor/pattern_selection.hpp"

namespace
{
/// Three orders of 8, 4 and 6 steps; every size is asked once.
struct Song3
{
    std::vector<int> sizes{8, 4, 6};
    mutable std::map<int, int> asked;
    // The lambda captures this, so the cache reads sizes and counts into asked of the object it
    // was built in. Both are declared before the cache and therefore outlive it.
    PatternSizeCache cache{[this](int order) {
                               ++asked[order];
                               return static_cast<std::size_t>(sizes[static_cast<size_t>(order)]);
                           },
                           3};
};

TEST(PatternCursorWalkTest, StepsWrapAcrossOrdersOrInsideThePattern)
{
    Song3 song;
    std::vector<int> extra{0, 1};
    PatternCursorWalk walk(extra, song.cache);
    struct Case
    {
        PatternRow from;
        int n;
        bool warp;
        PatternRow expected;
    };
    // With warp a move runs on into the neighbouring order, and from the last order to the first:
    // 20 steps from {0, 2} are one lap of 18 plus 2. Without it the move circles inside its own
    // pattern, so -4 in the 4-step order 1 returns to the start.
    const Case cases[] = {
        {{0, 7}, 1, true, {1, 0}},  {{0, 7}, 1, false, {0, 0}}, {{2, 5}, 1, true, {0, 0}},
        {{2, 5}, 1, false, {2, 0}}, {{0, 0}, -1, true, {2, 5}}, {{0, 0}, -1, false, {0, 7}},
        {{0, 6}, 4, true, {1, 2}},  {{0, 6}, 7, true, {2, 1}},  {{1, 1}, -4, false, {1, 1}},
        {{1, 1}, -4, true, {0, 5}}, {{0, 2}, 20, true, {0, 4}}, {{2, 3}, 0, true, {2, 3}},
    };
    for (const Case& c : cases) {
        const PatternRow to = walk.moveSteps(c.from, c.n, c.warp);
        EXPECT_EQ(to, c.expected) << c.from.order << "/" << c.from.step << " by " << c.n << " warp " << c.warp;
    }
    // Twelve moves have crossed the same orders by now; a count above 1 would mean the cache asked
    // again for a size it had.
    for (const auto& [order, times] : song.asked)
        EXPECT_EQ(times, 1) << "order " << order;
}

TEST(PatternCursorWalkTest, DistancesAndRowsCountThePatternsBetween)
{
    Song3 song;
    std::vector<int> extra{0, 3, 1};
    PatternCursorWalk walk(extra, song.cache);
    // Two steps leave order 0 (6 to 8), four cross order 1, and one more reaches step 1 of order
    // 2.
    EXPECT_EQ(walk.stepDistance({0, 6}, {2, 1}), 2 + 4 + 1);
    EXPECT_EQ(walk.stepDistance({2, 1}, {0, 6}), -7);
    EXPECT_EQ(walk.stepDistance({1, 3}, {1, 0}), -3);
    EXPECT_EQ(walk.rowAfterSteps({0, 6}, 7), (PatternRow{2, 1}));
    // Unlike moveSteps, rowAfterSteps does not wrap: running off either end of the song gives a
    // default row.
    EXPECT_EQ(walk.rowAfterSteps({0, 1}, -2), PatternRow{});
    EXPECT_EQ(walk.rowAfterSteps({2, 4}, 2), PatternRow{});
    EXPECT_EQ(walk.rowAfterSteps({1, 0}, -1), (PatternRow{0, 7}));

    // The tracks have 5, 11 and 7 columns, so track 2 starts at index 16 and the last index is 22.
    // With the final flag set, columnDistance counts up to 22 instead of 16.
    EXPECT_EQ(walk.columnIndex(2, 1), 5 + 11 + 1);
    EXPECT_EQ(walk.lastColumnIndex(), 5 + 11 + 7 - 1);
    EXPECT_EQ(walk.columnDistance(0, 4, 2, 0, false), 5 + 11 - 4);
    EXPECT_EQ(walk.columnDistance(0, 4, 2, 0, true), 22 - 4);
    EXPECT_THROW(walk.columnCount(3), std::out_of_range);
}

TEST(PatternCursorWalkTest, ColumnsWrapOrStopAtTheEnds)
{
    const PatternSizeCache none;
    std::vector<int> extra{0, 1};  // 5 and 7 columns
    PatternCursorWalk walk(extra, none);
    struct Case
    {
        PatternCursorWalk::Column from;
        int n;
        bool warp;
        PatternCursorWalk::Column expected;
    };
    // The 12 columns form one line: {0, 3} plus 5 is index 8, which is column 3 of track 1.
    // Without warp the move stops at index 0 or 11.
    const Case cases[] = {
        {{0, 4}, 1, true, {1, 0}},  {{1, 6}, 1, true, {0, 0}},   {{1, 6}, 1, false, {1, 6}},
        {{0, 0}, -1, true, {1, 6}}, {{0, 0}, -1, false, {0, 0}}, {{1, 0}, -1, false, {0, 4}},
        {{0, 2}, 12, true, {0, 2}}, {{0, 3}, 5, false, {1, 3}},
    };
    for (const Case& c : cases) {
        const PatternCursorWalk::Column to = walk.moveColumns(c.from, c.n, c.warp);
        EXPECT_EQ(to.track, c.expected.track) << c.from.track << "/" << c.from.column << " by " << c.n;
        EXPECT_EQ(to.column, c.expected.column) << c.from.track << "/" << c.from.column << " by " << c.n;
    }
}

TEST(PatternCursorWalkTest, HighlightMovesStopOnTheHighlightedSteps)
{
    Song3 song;
    std::vector<int> extra{0};
    PatternCursorWalk walk(extra, song.cache);
    // Interval 4 in a pattern of 8: from 5 back to 4, from 4 back to 0, from 0 into
    // the last highlight of the previous order (order 2 has 6 steps: its step 4).
    EXPECT_EQ(walk.previousHighlightMove({0, 5}, 4), -1);
    EXPECT_EQ(walk.previousHighlightMove({0, 4}, 4), -4);
    EXPECT_EQ(walk.moveSteps({0, 0}, walk.previousHighlightMove({0, 0}, 4), true), (PatternRow{2, 4}));
    EXPECT_EQ(walk.nextHighlightMove({0, 1}, 4), 3);
    EXPECT_EQ(walk.nextHighlightMove({0, 4}, 4), 4);  // reaches the end: the move wraps on
    EXPECT_EQ(walk.nextHighlightMove({2, 4}, 4), 2);  // the end of a 6-step pattern comes first
    EXPECT_EQ(walk.nextHighlightMove({1, 1}, 0), 1);  // no interval counts as 1
}

TEST(PatternSelectionTest, CornersFollowTheEndOrderAndClampTheStart)
{
    PatternSelection selection;
    EXPECT_FALSE(selection.exists());
    // Both corners take the order of the end cell, here 1. The start's step 10 is cut to the limit
    // 5, and the corners are then sorted.
    selection.set({1, 3, 0, 10}, {0, 2, 1, 2}, 5);  // dragged left and up into order 1
    EXPECT_EQ(selection.topLeft(), (PatternCell{0, 2, 1, 2}));
    EXPECT_EQ(selection.bottomRight(), (PatternCell{1, 3, 1, 5}));
    // Track and column are compared as one position, so column 4 is inside for track 0 but past
    // the end for track 1, which stops at column 3.
    EXPECT_TRUE(selection.contains(0, 4, 1, 3));
    EXPECT_TRUE(selection.contains(1, 0, 1, 5));
    EXPECT_FALSE(selection.contains(1, 4, 1, 3));
    EXPECT_FALSE(selection.contains(0, 1, 1, 3));
    EXPECT_FALSE(selection.contains(0, 4, 0, 3));
    selection.set({0, 0, 2, 1}, {0, 0, 2, 4}, 7);
    EXPECT_EQ(selection.topLeft().step, 1);
    EXPECT_EQ(selection.bottomRight().step, 4);
    selection.clear();
    EXPECT_FALSE(selection.contains(0, 0, 2, 1));
}

TEST(PatternEditorMetricsTest, CellsTileTheTrackAndHitTheirOwnPixels)
{
    QFont rows("Monospace", 10);
    rows.setStyleHint(QFont::TypeWriter);
    const PatternEditorMetrics m = PatternEditorMetrics::measure(rows, QApplication::font(), true);
    const int w = m.charWidth;
    const int s = w / 5;
    EXPECT_EQ(m.rowNumberWidth, 2 * w + 2 * s);
    EXPECT_EQ(PatternEditorMetrics::measure(rows, QApplication::font(), false).rowNumberWidth, 3 * w + 2 * s);
    for (int extra = 0; extra <= 3; ++extra) {
        const int columns = 5 + 2 * extra;
        EXPECT_EQ(m.cellLeft(columns - 1) + m.cellWidth(columns - 1), m.trackWidth(extra)) << extra;
        // The first and last pixel of each cell must hit that cell, so neighbours leave no gap and
        // do not overlap.
        for (int column = 0; column < columns; ++column) {
            EXPECT_EQ(m.columnAt(m.cellLeft(column), extra), column);
            EXPECT_EQ(m.columnAt(m.cellLeft(column) + m.cellWidth(column) - 1, extra), column);
        }
        EXPECT_EQ(m.columnAt(m.trackWidth(extra), extra), -1);
    }
    EXPECT_EQ(m.textLeft(4), m.cellLeft(4));  // an effect value touches its id
    EXPECT_EQ(m.textLeft(3), m.cellLeft(3) + 2 * s);
}

TEST(PatternHitTestTest, RowsAndColumnsAsPainted)
{
    QFont rows("Monospace", 10);
    const PatternEditorMetrics m = PatternEditorMetrics::measure(rows, QApplication::font(), true);
    Song3 song;
    std::vector<int> extra{0, 1, 0};
    PatternHitTest::View view;
    view.metrics = &m;
    view.extraEffectColumns = &extra;
    view.leftShownIndex = 1;
    view.cursorRowScreenTop = 100;
    view.cursor = {1, 2};
    const PatternHitTest hit(view, song.cache);
    const int h = m.rowHeight;
    EXPECT_EQ(hit.rowAt(100), (PatternRow{1, 2}));
    EXPECT_EQ(hit.rowAt(100 + h - 1), (PatternRow{1, 2}));
    EXPECT_EQ(hit.rowAt(100 + h), (PatternRow{1, 3}));
    // Order 1 has 4 steps: one row below the cursor is its step 3, and the next row already
    // belongs to order 2.
    EXPECT_EQ(hit.rowAt(100 + 2 * h), (PatternRow{2, 0}));
    // One pixel above the cursor row must give the previous row, so the division has to round
    // down, not towards zero.
    EXPECT_EQ(hit.rowAt(99), (PatternRow{1, 1}));
    EXPECT_EQ(hit.rowAt(100 - 3 * h), (PatternRow{0, 7}));
    EXPECT_EQ(hit.rowAt(m.headerHeight - 1), (PatternRow{-2, -2}));
    int track = 0, column = 0;
    hit.columnAt(m.rowNumberWidth, track, column);
    EXPECT_EQ(track, -2);
    hit.columnAt(m.rowNumberWidth + 1, track, column);
    EXPECT_EQ(track, 1);  // the view starts at shown track 1
    EXPECT_EQ(column, 0);
    // Widths are measured from rowNumberWidth itself although that pixel still counts as row
    // number, so track 2 starts exactly one track width later.
    hit.columnAt(m.rowNumberWidth + m.trackWidth(1), track, column);
    EXPECT_EQ(track, 2);
    hit.columnAt(m.rowNumberWidth + m.trackWidth(1) + m.trackWidth(0), track, column);
    EXPECT_EQ(track, -1);
}
}  // namespace
