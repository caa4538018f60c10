#include <gtest/gtest.h>
#include "gui/instrument_editor/macro_scroll.hpp"
#include "gui/instrument_editor/macro_sequence.hpp"

namespace
{
MacroSequence sequenceOf(int length, std::vector<MacroLoop> loops)
{
    MacroSequence seq;
    seq.columns.resize(static_cast<std::size_t>(length));
    seq.loops = std::move(loops);
    return seq;
}
}  // namespace

// Side-by-side loops: an edge stops one column short of its neighbour.
TEST(MacroSequenceTest, EdgesStopBeforeTheNeighbouringLoop)
{
    MacroSequence seq = sequenceOf(10, {{0, 2, 1}, {5, 7, 1}});
    MacroLoopEdit edit = seq.moveLoopEdge(1, true, 1);
    EXPECT_EQ(edit.kind, MacroLoopEdit::CHANGED);
    EXPECT_EQ(edit.loop, (MacroLoop{3, 7, 1}));
    EXPECT_EQ(edit.prevBegin, 5);

    seq = sequenceOf(10, {{0, 2, 1}, {5, 7, 1}});
    edit = seq.moveLoopEdge(0, false, 6);
    EXPECT_EQ(edit.loop, (MacroLoop{0, 4, 1}));
    EXPECT_EQ(seq.loops, (std::vector<MacroLoop>{{0, 4, 1}, {5, 7, 1}}));
}

TEST(MacroSequenceTest, EdgesDraggedPastEachOtherRemoveTheLoopWithItsInnerLoops)
{
    MacroSequence seq = sequenceOf(10, {{1, 6, 1}, {2, 3, 2}, {8, 9, 1}});
    MacroLoopEdit edit = seq.moveLoopEdge(0, true, 7);
    EXPECT_EQ(edit.kind, MacroLoopEdit::REMOVED);
    EXPECT_EQ(seq.loops, (std::vector<MacroLoop>{{8, 9, 1}}));

    seq = sequenceOf(10, {{1, 6, 1}, {2, 3, 2}});
    EXPECT_EQ(seq.moveLoopEdge(0, false, 0).kind, MacroLoopEdit::REMOVED);
    EXPECT_TRUE(seq.loops.empty());

    seq = sequenceOf(10, {{1, 6, 1}, {2, 3, 2}});
    EXPECT_EQ(seq.clickLoopStrip(5, false).kind, MacroLoopEdit::REMOVED);  // the outer loop, times 1
    EXPECT_TRUE(seq.loops.empty());
}

// Nested loops: an inner edge stays inside its enclosing loop and beside its siblings;
// an outer edge may reach an inner loop but not cut it; begin never passes end.
TEST(MacroSequenceTest, NestedEdgesKeepTheTreeValid)
{
    struct Case
    {
        int loop;
        bool begin;
        int to;
        MacroLoop expected;  // {-1,...}: nothing changes
    };
    // outer 2..9, inner 3..4 and 6..8
    const std::vector<MacroLoop> tree = {{2, 9, 1}, {3, 4, 2}, {6, 8, 3}};
    for (const Case& c : {
             Case{1, true, 0, {2, 4, 2}},     // stays inside the outer loop
             Case{2, true, 3, {5, 8, 3}},     // stops after its sibling
             Case{1, false, 7, {3, 5, 2}},    // stops before its sibling
             Case{2, false, 11, {6, 9, 3}},   // stays inside the outer loop
             Case{0, true, 5, {3, 9, 1}},     // reaches the first inner loop, does not cut it
             Case{0, false, 5, {2, 8, 1}},    // the same at the end
             Case{0, false, 11, {2, 11, 1}},  // the outermost loop may grow to the last column
         }) {
        MacroSequence seq = sequenceOf(12, tree);
        const MacroLoopEdit edit = seq.moveLoopEdge(c.loop, c.begin, c.to);
        ASSERT_EQ(edit.kind, MacroLoopEdit::CHANGED) << c.loop << " " << c.to;
        EXPECT_EQ(edit.loop, c.expected) << c.loop << " " << c.to;
        for (const MacroLoop& l : seq.loops)
            EXPECT_LE(l.begin, l.end);
    }
    // An inner loop of the same extent as its parent is not made.
    MacroSequence seq = sequenceOf(6, {{0, 5, 1}, {1, 5, 2}});
    EXPECT_EQ(seq.moveLoopEdge(1, true, 0).kind, MacroLoopEdit::NONE);
}

TEST(MacroSequenceTest, LoopStripClicksCountUpDownAndRemove)
{
    MacroSequence seq = sequenceOf(4, {});
    EXPECT_EQ(seq.clickLoopStrip(2, true).kind, MacroLoopEdit::ADDED);
    EXPECT_EQ(seq.clickLoopStrip(2, true).loop.times, 2);
    EXPECT_EQ(seq.clickLoopStrip(2, false).loop.times, 1);
    EXPECT_EQ(seq.clickLoopStrip(2, false).kind, MacroLoopEdit::REMOVED);
    EXPECT_EQ(seq.clickLoopStrip(2, false).kind, MacroLoopEdit::NONE);
    // The innermost loop is the one acted on.
    seq = sequenceOf(8, {{0, 7, 1}, {2, 3, 4}});
    EXPECT_EQ(seq.clickLoopStrip(3, true).loop, (MacroLoop{2, 3, 5}));
    EXPECT_EQ(seq.loopWithEdgeAt(3, false), 1);
    EXPECT_EQ(seq.loopWithEdgeAt(0, true), 0);
}

TEST(MacroSequenceTest, ReleaseStripClicks)
{
    MacroSequence seq = sequenceOf(6, {});
    EXPECT_TRUE(seq.clickReleaseStrip(3, true, false));
    EXPECT_EQ(seq.release, InstrumentSequenceRelease(FIXED_RELEASE, 3));
    EXPECT_FALSE(seq.clickReleaseStrip(4, true, false));  // one type only
    EXPECT_TRUE(seq.clickReleaseStrip(1, true, false));
    EXPECT_EQ(seq.release.getBegin(), 1);
    for (int type : {ABSOLUTE_RELEASE, RELATIVE_RELEASE, FIXED_RELEASE}) {
        EXPECT_TRUE(seq.clickReleaseStrip(2, true, true));
        EXPECT_EQ(seq.release.getType(), type);
    }
    EXPECT_FALSE(seq.clickReleaseStrip(0, false, true));  // right of nothing
    EXPECT_TRUE(seq.clickReleaseStrip(1, false, true));
    EXPECT_EQ(seq.release, InstrumentSequenceRelease(NO_RELEASE, -1));
}

TEST(MacroSequenceTest, TruncationShortensLoopsAndDropsReleaseBeyondTheEnd)
{
    MacroSequence seq = sequenceOf(5, {{0, 4, 1}, {4, 4, 2}});
    seq.release = InstrumentSequenceRelease(FIXED_RELEASE, 4);
    seq.truncate(4);
    EXPECT_EQ(seq.loops, (std::vector<MacroLoop>{{0, 3, 1}}));
    EXPECT_EQ(seq.release.getType(), NO_RELEASE);
}

TEST(MacroScrollTest, SharingAndScrollMaths)
{
    EXPECT_EQ(macro_scroll::shareLengths(10, 4), (std::vector<int>{2, 3, 2, 3}));
    EXPECT_EQ(macro_scroll::shareLengths(100, 3), (std::vector<int>{33, 33, 33}));
    EXPECT_TRUE(macro_scroll::shareLengths(50, 0).empty());
    EXPECT_EQ(macro_scroll::upperRowForBarValue(81, 15, 81), 14);
    EXPECT_EQ(macro_scroll::barValueForUpperRow(81, 15, 55), 40);
    EXPECT_EQ(macro_scroll::upperRowForBarValue(81, 15, 0), 95);
    EXPECT_EQ(macro_scroll::wheelBarValue(40, 240, 96, 15), 38);
    EXPECT_EQ(macro_scroll::wheelBarValue(1, 360, 96, 15), 0);
    EXPECT_EQ(macro_scroll::wheelBarValue(80, -360, 96, 15), 81);
    EXPECT_EQ(macro_scroll::wheelBarValue(0, -120, 10, 15), 0);  // fewer rows than shown
}
