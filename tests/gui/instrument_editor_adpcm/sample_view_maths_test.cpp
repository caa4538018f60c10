/*
 * Checks the arithmetic behind the sample view with plain numbers and no widget. A fit made by
 * refit() is passed on through zoomIn() and zoomOut(), while the index, row, rate and root key
 * functions are checked one call at a time.
 */
#include <gtest/gtest.h>
#include <limits>
#include "gui/instrument_editor/adpcm/sample_view_maths.hpp"

using namespace sample_view_maths;

TEST(SampleViewMathsTest, RefitHalvesPerLevelAndStopsAtTwo)
{
    struct Case
    {
        int samples, zoom, count, zoomAfter;
    };
    // 100 samples at zoom 2 show 100 / 4 = 25. Zoom 7 falls back to 6, the first level where
    // halving leaves fewer than 2, and the count is held at 2. Views of 1 or 0 samples keep their
    // own count at zoom 0.
    for (const Case& c : {Case{100, 2, 25, 2}, Case{100, 7, 2, 6}, Case{4, 3, 2, 1}, Case{1000, 3, 125, 3},
                          Case{2, 5, 2, 0}, Case{1, 0, 1, 0}, Case{0, 4, 0, 0}, Case{7, 0, 7, 0}}) {
        const ViewFit fit = refit(c.samples, c.zoom);
        EXPECT_EQ(fit.count, c.count) << c.samples << " at " << c.zoom;
        EXPECT_EQ(fit.zoom, c.zoomAfter) << c.samples << " at " << c.zoom;
        EXPECT_EQ(fit.scrollMaximum, c.samples - c.count);
    }
}

TEST(SampleViewMathsTest, ZoomStepsStopAtTheirEnds)
{
    ViewFit fit = refit(100, 0);
    fit = zoomIn(zoomIn(fit, 100), 100);
    EXPECT_EQ(fit.zoom, 2);  // the status text shows x3
    EXPECT_EQ(fit.count, 25);
    fit = zoomOut(fit, 100);
    EXPECT_EQ(fit.count, 50);
    EXPECT_EQ(fit.scrollMaximum, 50);
    fit = zoomOut(zoomOut(fit, 100), 100);
    EXPECT_EQ(fit.zoom, 0);
    EXPECT_EQ(fit.count, 100);

    // Halving 3 gives 1, so the count is raised to 2 and a further step in changes neither count
    // nor zoom.
    ViewFit three = refit(3, 0);
    three = zoomIn(three, 3);
    EXPECT_EQ(three.count, 2);
    EXPECT_EQ(zoomIn(three, 3).count, 2) << "2 samples is the closest view";
    EXPECT_EQ(zoomIn(three, 3).zoom, three.zoom);
}

TEST(SampleViewMathsTest, CursorAndColumnIndicesStayInsideTheViewWithoutOverflow)
{
    EXPECT_EQ(cursorIndex(0, 101, 10, 1000), 10);
    EXPECT_EQ(cursorIndex(100, 101, 10, 1000), 1009);
    EXPECT_EQ(cursorIndex(500, 101, 10, 1000), 1009) << "clamped to the view";
    // Fewer samples than columns: 5 samples on 101 columns, thresholds every 25.25 px.
    EXPECT_EQ(cursorIndex(0, 101, 0, 5), 0);
    // 13 / 25.25 is about 0.51 and rounds to sample 1, while 120 / 25.25 rounds to 5, past the
    // last index 4, and gives -1.
    EXPECT_EQ(cursorIndex(13, 101, 0, 5), 1);
    EXPECT_EQ(cursorIndex(100, 101, 0, 5), 4);
    EXPECT_EQ(cursorIndex(120, 101, 0, 5), -1);
    // A 524288-sample view on a wide panel: k * x overflows int.
    const int count = 1 << 21;
    // 2097152 * 1999 is about 4.19 billion, beyond the 2147483647 that a 32-bit int holds.
    EXPECT_EQ(columnIndex(1999, 2000, 0, count), count - 1);
    EXPECT_EQ(cursorIndex(1999, 2000, 0, count), count - 1);
    EXPECT_EQ(rowOf(32767, 100), 0);
    EXPECT_EQ(rowOf(-32768, 100), 100);
    EXPECT_EQ(rowOf(0, 100), 50);
}

TEST(SampleViewMathsTest, RateSuffixAndRootKey)
{
    // The rate is the value * 55500 / 65536, so 256 gives 216.797. The hex part is padded to three
    // digits, as 0x001 shows.
    EXPECT_EQ(rateSuffix(18893), " (0x49CD | 15999.779Hz)");
    EXPECT_EQ(rateSuffix(65535), " (0xFFFF | 55499.153Hz)");
    EXPECT_EQ(rateSuffix(256), " (0x100 | 216.797Hz)");
    EXPECT_EQ(rateSuffix(1), " (0x001 | 0.847Hz)");
    // The pair is note first, octave second: 60 = 5 * 12 + 0, and 11 with 7 joins to 7 * 12 + 11 =
    // 95.
    EXPECT_EQ(splitRootKey(60), std::make_pair(0, 5));
    EXPECT_EQ(joinRootKey(0, 4), 48);
    EXPECT_EQ(joinRootKey(11, 7), 95);
}
