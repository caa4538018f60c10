#include "chip/linear_resampler.hpp"

#include <gtest/gtest.h>

#include <numeric>
#include <utility>
#include <vector>

namespace
{
using chip::LinearResampler;

/// Interpolates the same source on both channels (the right one negated) and returns
/// the left output; checks that the right one mirrors it.
std::vector<int> run(LinearResampler& resampler, const std::vector<int>& source, std::size_t n, std::size_t srcCount)
{
    std::vector<std::int32_t> left(source.begin(), source.end());
    std::vector<std::int32_t> right;
    for (int v : source)
        right.push_back(-v);
    const auto out = resampler.interpolate({left.data(), right.data()}, n, srcCount);
    std::vector<int> result(out[0], out[0] + n);
    for (std::size_t i = 0; i < n; ++i) {
        // Truncation toward zero is symmetric, so the negated channel mirrors exactly.
        EXPECT_EQ(out[1][i], -out[0][i]) << "sample " << i;
    }
    return result;
}
}  // namespace

TEST(LinearResamplerTest, InterpolatesInSinglePrecision)
{
    struct Case
    {
        int srcRate;
        int destRate;
        std::vector<int> source;
        std::size_t n;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {125, 100, {0, 100, 200, 300, 400, 500, 600}, 5, {0, 125, 250, 375, 500}},
        // -150.5 truncates toward zero.
        {1, 2, {-100, -201, 0}, 3, {-100, -150, -201}},
        {44100, 44100, {7, -3, 12, 9}, 4, {7, -3, 12, 9}},
        // No averaging: every second sample.
        {2, 1, {1, 2, 3, 4, 5, 6, 7}, 4, {1, 3, 5, 7}},
    };
    for (const Case& c : cases) {
        LinearResampler resampler;
        resampler.init(c.srcRate, c.destRate, 0);
        EXPECT_EQ(run(resampler, c.source, c.n, c.source.size()), c.expected) << c.srcRate << " to " << c.destRate;
    }
}

TEST(LinearResamplerTest, RatioAndRateChanges)
{
    LinearResampler resampler;
    resampler.init(55466, 44100, 20);
    EXPECT_FLOAT_EQ(resampler.getRateRatio(), 1.2577324f);
    EXPECT_EQ(resampler.getMaxDuration(), 20u);
    resampler.setMaxDuration(40);
    EXPECT_EQ(resampler.getMaxDuration(), 40u);
    EXPECT_FLOAT_EQ(resampler.getRateRatio(), 1.2577324f);

    resampler.init(2, 1, 0);
    EXPECT_EQ(run(resampler, {0, 10, 20, 30}, 2, 4), (std::vector<int>{0, 20}));
    resampler.setDestinationRate(2);  // no transition: the next block uses it
    EXPECT_EQ(run(resampler, {0, 10, 20, 30}, 4, 4), (std::vector<int>{0, 10, 20, 30}));
}

TEST(LinearResamplerTest, HoldsTheLastRenderedSampleAtTheBlockEdge)
{
    // Upsampling 1:2, four outputs from two rendered samples: the last output lies
    // between source[1] and the sample after it, which was never rendered (999 is
    // what an earlier block left there).
    LinearResampler resampler;
    resampler.init(1, 2, 0);
    EXPECT_EQ(run(resampler, {10, 20, 999}, 4, 2), (std::vector<int>{10, 15, 20, 20}));

    // Nothing rendered yet: silence rather than the old buffer contents.
    LinearResampler fresh;
    fresh.init(1, 2, 0);
    EXPECT_EQ(run(fresh, {5, 5, 5}, 3, 0), (std::vector<int>{0, 0, 0}));
}

// However a stream is cut into blocks, it gives the same samples as one long block:
// the position and its fraction run on, and each block needs exactly the source
// samples its outputs lie on.
TEST(LinearResamplerTest, BlocksJoinWithoutSeams)
{
    const std::pair<int, int> rates[] = {{55466, 44100}, {249600, 48000}, {55466, 96000}, {3, 7}, {5, 5}};
    const std::vector<std::size_t> cuts = {1, 2, 3, 5, 16, 64, 735, 1, 1, 300};
    for (const auto& [source, destination] : rates) {
        std::vector<int> signal(20000);
        for (std::size_t i = 0; i < signal.size(); ++i)
            signal[i] = static_cast<int>((i * 7919) % 2001) - 1000;

        std::size_t total = 0;
        for (std::size_t cut : cuts)
            total += cut;
        LinearResampler whole;
        whole.init(source, destination, 0);
        const std::size_t needed = whole.sourceCountFor(total);
        const auto expected = run(whole, signal, total, needed);

        LinearResampler pieces;
        pieces.init(source, destination, 0);
        std::vector<int> joined;
        std::size_t consumed = 0;
        for (std::size_t cut : cuts) {
            const std::size_t count = pieces.sourceCountFor(cut);
            const std::vector<int> block(signal.begin() + static_cast<std::ptrdiff_t>(consumed),
                                         signal.begin() + static_cast<std::ptrdiff_t>(consumed + count));
            const auto out = run(pieces, block, cut, count);
            joined.insert(joined.end(), out.begin(), out.end());
            consumed += count;
        }
        EXPECT_EQ(joined, expected) << source << " to " << destination;
        EXPECT_EQ(consumed, needed) << source << " to " << destination;
        // n outputs take n × source ÷ destination source samples, rounded once.
        EXPECT_LE(static_cast<double>(needed) - static_cast<double>(total) * source / destination, 2.0);
        EXPECT_GE(static_cast<double>(needed) - static_cast<double>(total - 1) * source / destination, 0.0);
    }
}

TEST(LinearResamplerTest, EmptyAndOversizedRequests)
{
    LinearResampler resampler;
    resampler.init(1, 1, 0);
    const std::vector<int> source{1, 2, 3};
    const auto out = run(resampler, source, 0, source.size());
    EXPECT_TRUE(out.empty());

    // A request past the buffer is cut to it; nothing is written or read beyond.
    std::vector<std::int32_t> big(LinearResampler::bufferSize + 10);
    std::iota(big.begin(), big.end(), 0);
    resampler.init(1, 1, 0);
    const auto channels = resampler.interpolate({big.data(), big.data()}, big.size(), big.size());
    EXPECT_EQ(channels[0][LinearResampler::bufferSize - 1], static_cast<std::int32_t>(LinearResampler::bufferSize - 1));
}
