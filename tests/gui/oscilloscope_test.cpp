/*
 * Checks the wave display and the playback texts. The wave tests follow the samples on their way
 * to the screen: which stereo channel is kept, which points its trace has, and which pixels are
 * painted in the end. The text tests are separate and compare formatted positions and tempos with
 * fixed strings.
 */
#include <QImage>
#include <gtest/gtest.h>
#include <memory>
#include <vector>
#include "gui/main_window/playback_status_text.hpp"
#include "gui/support/gui_test_support.hpp"
#include "gui/widgets/wave_visual.hpp"
#include "settings/color_palette.hpp"

namespace
{
// Left comes first in each pair: {1, 2} and {3, 4} give 1, 3, 2, 4. The right channel must be at
// least as long as the left, whose size sets the count.
std::vector<int16_t> interleave(const std::vector<int16_t>& left, const std::vector<int16_t>& right)
{
    std::vector<int16_t> frames;
    for (size_t i = 0; i < left.size(); ++i) {
        frames.push_back(left[i]);
        frames.push_back(right[i]);
    }
    return frames;
}
}  // namespace

TEST(WaveVisualTest, KeepsTheLouderChannelAndTheLeftOneOnATie)
{
    WaveVisual view;
    auto show = [&view](const std::vector<int16_t>& left, const std::vector<int16_t>& right) {
        const auto frames = interleave(left, right);
        // The count is in stereo frames, half the number of values in the buffer.
        view.setStereoSamples(frames.data(), left.size());
        return view.shownSamples();
    };
    // Loudness is the sum of magnitudes, not the peak: 1 + 2 + 3 = 6 against 5 + 0 + 2 = 7 picks
    // the right channel. In the next case both sums are 6 and the left one stays, although the
    // right has the higher peak.
    EXPECT_EQ(show({1, -2, 3}, {-5, 0, 2}), (std::vector<int16_t>{-5, 0, 2}));
    EXPECT_EQ(show({1, -2, 3}, {-5, 0, 1}), (std::vector<int16_t>{1, -2, 3}));
    EXPECT_EQ(show({4, -4}, {-4, 4}), (std::vector<int16_t>{4, -4}));
    // The magnitude 32768 does not fit in int16_t, so it has to be taken in a wider type for the
    // left channel to win.
    EXPECT_EQ(show({-32768, 0}, {0, 0}), (std::vector<int16_t>{-32768, 0}));
    EXPECT_TRUE(show({}, {}).empty());
}

// The first column has no neighbour on its left, so its joining rows on that side are listed at
// column -1, outside the picture.
TEST(WaveVisualTest, TraceJoinsColumnsAndCentresOnTheMiddleRow)
{
    using Points = std::vector<std::pair<int, int>>;
    // Height 10: half 5; 16383 reaches row 0. Column 0 starts from the centre line; the
    // joining rows on the previous column's side of the middle go to that column.
    EXPECT_EQ(WaveVisual::tracePoints({16383}, 1, 10), (Points{{0, 0}, {-1, 5}, {-1, 4}, {-1, 3}, {0, 2}, {0, 1}}));
    // Sample 0 lies on row 5 and -16383 on row 10, one below the last row. Of the joining rows 5
    // to 9, the first three stay in column 0 and the last two go to column 1.
    EXPECT_EQ(WaveVisual::tracePoints({0, -16383}, 2, 10),
              (Points{{0, 5}, {1, 10}, {0, 5}, {0, 6}, {0, 7}, {1, 8}, {1, 9}}));
    // One pixel high: every sample on row 0.
    EXPECT_EQ(WaveVisual::tracePoints({16383, -16383, 7}, 3, 1), (Points{{0, 0}, {1, 0}, {2, 0}}));
    // Two samples per column: the first of each pair is drawn.
    EXPECT_EQ(WaveVisual::tracePoints({0, 16383, 0, 16383}, 2, 2), (Points{{0, 1}, {1, 1}}));
    EXPECT_TRUE(WaveVisual::tracePoints({}, 10, 10).empty());
}

TEST(WaveVisualTest, PaintsTheSampleRowInTheForegroundOverTheBackground)
{
    WaveVisual view;
    auto palette = std::make_shared<ColorPalette>();
    view.setColorPalette(palette);
    view.resize(200, 60);
    // A steady half-scale left channel: row 30 - 8191 * 30 / 16383 = 16 (truncated) in every column.
    const std::vector<int16_t> frames = interleave(std::vector<int16_t>(400, 8191), std::vector<int16_t>(400, 0));
    view.setStereoSamples(frames.data(), 400);
    view.show();
    const QString png = gui_test::saveGrab(view, "wave_visual");
    const QImage image(png);
    ASSERT_FALSE(image.isNull());
    // Checked far from column 0, where the trace also climbs from the centre row to the sample
    // row.
    EXPECT_EQ(image.pixelColor(100, 16), palette->oscilloscope.foreground);
    EXPECT_EQ(image.pixelColor(150, 16), palette->oscilloscope.foreground);
    EXPECT_EQ(image.pixelColor(100, 40), palette->oscilloscope.background);
    EXPECT_EQ(image.pixelColor(100, 5), palette->oscilloscope.background);

    const std::vector<int16_t> none;
    // An empty buffer has to clear the earlier trace: the pixel that was foreground turns to
    // background.
    view.setStereoSamples(none.data(), 0);
    const QImage empty = view.grab().toImage();
    EXPECT_EQ(empty.pixelColor(100, 16), palette->oscilloscope.background);
}

TEST(PlaybackStatusTextTest, PositionAndTempoTexts)
{
    EXPECT_EQ(playbackPositionText(10, 31, true), "0A/1F");
    EXPECT_EQ(playbackPositionText(10, 31, false), "010/031");
    EXPECT_EQ(playbackPositionText(5, 7, false), "005/007");
    EXPECT_EQ(playbackPositionText(5, 7, true), "05/07");
    EXPECT_EQ(playbackPositionText(255, 255, true), "FF/FF");
    // The expected values fit the first number times 24, divided by the product of the other two:
    // 125 * 24 / 21 = 142.857, shown as 142.86.
    EXPECT_EQ(tempoText(150, 6, 4), "150.00 BPM");
    EXPECT_EQ(tempoText(150, 6, 8), "75.00 BPM");
    EXPECT_EQ(tempoText(125, 3, 7), "142.86 BPM");
}
