#include "chip/ssg_engine.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <vector>

namespace
{
using chip::SsgEngine;

constexpr std::uint8_t mixerToneAOnly = 0xFE;   // tone A on, all noise off
constexpr std::uint8_t mixerNoiseAOnly = 0xF7;  // noise A on, all tones off
constexpr std::uint8_t mixerAllOff = 0xFF;

std::vector<int> render(SsgEngine& ssg, int ticks)
{
    std::vector<int> samples(static_cast<std::size_t>(ticks));
    for (int& sample : samples) {
        sample = ssg.nextSample();
    }
    return samples;
}

// Ticks at which the output jumps up by more than `threshold` from the tick before.
std::vector<int> risingEdges(const std::vector<int>& samples, int threshold)
{
    std::vector<int> edges;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        if (samples[i] - samples[i - 1] > threshold) {
            edges.push_back(static_cast<int>(i));
        }
    }
    return edges;
}

// Rebuilds whether a full-level channel is on at each tick: it swings by its full level
// when it switches, which shows through the slow DC block as a jump.
std::vector<int> onStates(const std::vector<int>& samples, std::vector<int>& changeTicks)
{
    std::vector<int> bits(samples.size());
    bits[0] = samples[0] > SsgEngine::fullChannelLevel / 2 ? 1 : 0;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        const bool changed = std::abs(samples[i] - samples[i - 1]) > SsgEngine::fullChannelLevel / 2;
        bits[i] = changed ? 1 - bits[i - 1] : bits[i - 1];
        if (changed) {
            changeTicks.push_back(static_cast<int>(i));
        }
    }
    return bits;
}

void setTonePeriod(SsgEngine& ssg, int channel, int period)
{
    ssg.writeRegister(static_cast<std::uint8_t>(2 * channel), static_cast<std::uint8_t>(period & 0xFF));
    ssg.writeRegister(static_cast<std::uint8_t>(2 * channel + 1), static_cast<std::uint8_t>(period >> 8));
}

void setEnvelopePeriod(SsgEngine& ssg, int period)
{
    ssg.writeRegister(0x0B, static_cast<std::uint8_t>(period & 0xFF));
    ssg.writeRegister(0x0C, static_cast<std::uint8_t>(period >> 8));
}

struct ToneCase
{
    int written;        // value written to the two period registers
    int periodInTicks;  // 2 x effective period
};

class SsgTonePeriod : public testing::TestWithParam<ToneCase>
{};

// f = clock / (64 x period) with the output rendered at clock / 32: one cycle is
// 2 x period ticks. Period 0 counts as 1; only 12 bits of the coarse/fine pair count.
TEST_P(SsgTonePeriod, CycleLastsTwicePeriodTicks)
{
    const ToneCase c = GetParam();
    SsgEngine ssg;
    ssg.writeRegister(0x07, mixerToneAOnly);
    ssg.writeRegister(0x08, 15);
    setTonePeriod(ssg, 0, c.written);

    const std::vector<int> edges = risingEdges(render(ssg, 6 * c.periodInTicks + 4), 550);
    ASSERT_GE(edges.size(), 3u);
    for (std::size_t i = 1; i < edges.size(); ++i) {
        EXPECT_EQ(edges[i] - edges[i - 1], c.periodInTicks);
    }
}

INSTANTIATE_TEST_SUITE_P(Periods, SsgTonePeriod,
                         testing::Values(ToneCase{1, 2}, ToneCase{0, 2}, ToneCase{284, 568}, ToneCase{4095, 8190},
                                         ToneCase{0xF123, 2 * 0x123}));

TEST(SsgEngine, A4PeriodGivesTheChipsOwnPitch)
{
    // 7 987 200 / (64 x 284) = 439.4 Hz, whatever the program's tables would like.
    SsgEngine ssg;
    ssg.writeRegister(0x07, mixerToneAOnly);
    ssg.writeRegister(0x08, 15);
    setTonePeriod(ssg, 0, 284);
    const int ssgRate = 7987200 / 32;
    const std::vector<int> edges = risingEdges(render(ssg, ssgRate / 10), 550);
    ASSERT_GE(edges.size(), 2u);
    const double cycles = static_cast<double>(edges.size() - 1);
    const double frequency = cycles * ssgRate / (edges.back() - edges.front());
    EXPECT_NEAR(frequency, 7987200.0 / (64 * 284), 0.01);
}

TEST(SsgEngine, ToneAndNoiseTogetherSoundOnlyWhenBothAreHigh)
{
    SsgEngine ssg;
    ssg.writeRegister(0x07, 0xF6);  // tone A and noise A
    ssg.writeRegister(0x08, 15);
    setTonePeriod(ssg, 0, 3);
    ssg.writeRegister(0x06, 7);
    std::vector<int> changes;
    const std::vector<int> bits = onStates(render(ssg, 60000), changes);
    const double onShare = static_cast<double>(std::count(bits.begin(), bits.end(), 1)) / bits.size();
    EXPECT_NEAR(onShare, 0.25, 0.02);
}

TEST(SsgEngine, ChannelsHaveTheirOwnPeriods)
{
    SsgEngine ssg;
    ssg.writeRegister(0x07, 0xFD);  // tone B only
    ssg.writeRegister(0x09, 15);
    setTonePeriod(ssg, 0, 10);
    setTonePeriod(ssg, 1, 37);
    const std::vector<int> edges = risingEdges(render(ssg, 400), 550);
    ASSERT_GE(edges.size(), 3u);
    EXPECT_EQ(edges[2] - edges[1], 74);
}

class SsgNoisePeriod : public testing::TestWithParam<int>
{};

// The LFSR shifts every 2 x NP ticks (NP 0 counts as 1), so the noise can only change
// on that grid and its shift rate is clock / (64 x NP).
TEST_P(SsgNoisePeriod, ChangesOnlyOnTheShiftGrid)
{
    const int written = GetParam();
    const int shiftTicks = 2 * std::max(written, 1);
    SsgEngine ssg;
    ssg.writeRegister(0x07, mixerNoiseAOnly);
    ssg.writeRegister(0x08, 15);
    ssg.writeRegister(0x06, static_cast<std::uint8_t>(written));
    std::vector<int> changes;
    onStates(render(ssg, 400 * shiftTicks), changes);
    ASSERT_GE(changes.size(), 100u);  // about one change every two shifts
    for (int tick : changes) {
        EXPECT_EQ((tick - changes.front()) % shiftTicks, 0) << "tick " << tick;
    }
    EXPECT_LE(changes.size(), 400u);
}

INSTANTIATE_TEST_SUITE_P(Periods, SsgNoisePeriod, testing::Values(0, 1, 5, 31));

TEST(SsgEngine, NoiseIsTheSeventeenBitLfsr)
{
    // Shift-right LFSR with bit 0 XOR bit 3 fed in at bit 16, output bit 0: the output
    // sequence obeys o[n+17] = o[n] XOR o[n+3], and being maximal its period is
    // 2^17 - 1 shifts (a prime, so no shorter period divides it).
    SsgEngine ssg;
    ssg.writeRegister(0x07, mixerNoiseAOnly);
    ssg.writeRegister(0x08, 15);
    ssg.writeRegister(0x06, 1);  // one shift every 2 ticks
    const int period = (1 << 17) - 1;
    std::vector<int> changes;
    const std::vector<int> perTick = onStates(render(ssg, 2 * (period + 40) + 2), changes);
    const int phase = changes.front() % 2;
    std::vector<int> bits;
    for (std::size_t tick = static_cast<std::size_t>(phase); tick < perTick.size(); tick += 2) {
        bits.push_back(perTick[tick]);
    }
    ASSERT_GT(bits.size(), static_cast<std::size_t>(period + 20));
    for (std::size_t n = 0; n + 17 < bits.size(); ++n) {
        ASSERT_EQ(bits[n + 17], bits[n] ^ bits[n + 3]) << "shift " << n;
    }
    for (std::size_t n = 0; n + period < bits.size(); ++n) {
        ASSERT_EQ(bits[n + period], bits[n]);
    }
    const long ones = std::count(bits.begin(), bits.begin() + period, 1);
    EXPECT_EQ(ones, 1 << 16);  // a maximal sequence has 2^16 ones and 2^16 - 1 zeros
}

// Expected envelope indexes over three segments, from the published shape table.
enum class Segment
{
    FALL,
    RISE,
    LOW,
    HIGH
};

struct ShapeCase
{
    int shape;
    std::array<Segment, 3> segments;
};

int segmentIndex(Segment segment, int step)
{
    switch (segment) {
    case Segment::FALL:
        return 31 - step;
    case Segment::RISE:
        return step;
    case Segment::LOW:
        return 0;
    case Segment::HIGH:
        return 31;
    }
    return -1;
}

class SsgEnvelopeShape : public testing::TestWithParam<ShapeCase>
{};

TEST_P(SsgEnvelopeShape, FollowsThe32StepShape)
{
    const ShapeCase c = GetParam();
    SsgEngine ssg;
    setEnvelopePeriod(ssg, 3);
    ssg.writeRegister(0x0D, static_cast<std::uint8_t>(c.shape));
    for (int segment = 0; segment < 3; ++segment) {
        for (int step = 0; step < 32; ++step) {
            ASSERT_EQ(ssg.envelopeIndex(), segmentIndex(c.segments[static_cast<std::size_t>(segment)], step))
                << "shape " << c.shape << " segment " << segment << " step " << step;
            render(ssg, 3);
        }
    }
}

using S = Segment;
INSTANTIATE_TEST_SUITE_P(
    Shapes, SsgEnvelopeShape,
    testing::Values(ShapeCase{0, {S::FALL, S::LOW, S::LOW}}, ShapeCase{3, {S::FALL, S::LOW, S::LOW}},
                    ShapeCase{4, {S::RISE, S::LOW, S::LOW}}, ShapeCase{7, {S::RISE, S::LOW, S::LOW}},
                    ShapeCase{8, {S::FALL, S::FALL, S::FALL}}, ShapeCase{9, {S::FALL, S::LOW, S::LOW}},
                    ShapeCase{10, {S::FALL, S::RISE, S::FALL}}, ShapeCase{11, {S::FALL, S::HIGH, S::HIGH}},
                    ShapeCase{12, {S::RISE, S::RISE, S::RISE}}, ShapeCase{13, {S::RISE, S::HIGH, S::HIGH}},
                    ShapeCase{14, {S::RISE, S::FALL, S::RISE}}, ShapeCase{15, {S::RISE, S::LOW, S::LOW}}));

class SsgEnvelopePeriod : public testing::TestWithParam<int>
{};

// One step every EP ticks, 32 steps a segment: a saw repeats every 32 x EP ticks,
// i.e. at clock / (1024 x EP).
TEST_P(SsgEnvelopePeriod, SawRepeatsEvery32PeriodTicks)
{
    const int period = GetParam();
    const int segmentTicks = 32 * std::max(period, 1);
    SsgEngine ssg;
    ssg.writeRegister(0x07, mixerAllOff);
    ssg.writeRegister(0x08, 0x10);
    setEnvelopePeriod(ssg, period);
    ssg.writeRegister(0x0D, 8);  // saw down: the jump back to the top marks each segment
    const std::vector<int> edges = risingEdges(render(ssg, 3 * segmentTicks + 2), 550);
    ASSERT_EQ(edges.size(), 3u);
    EXPECT_EQ(edges[0], segmentTicks - 1);  // the first step comes EP ticks after the write
    EXPECT_EQ(edges[1] - edges[0], segmentTicks);
    EXPECT_EQ(edges[2] - edges[1], segmentTicks);
}

INSTANTIATE_TEST_SUITE_P(Periods, SsgEnvelopePeriod, testing::Values(0, 1, 100, 2000));

TEST(SsgEngine, WritingTheShapeRestartsTheEnvelope)
{
    SsgEngine ssg;
    setEnvelopePeriod(ssg, 1);
    ssg.writeRegister(0x0D, 12);
    render(ssg, 20);
    ASSERT_EQ(ssg.envelopeIndex(), 20);
    ssg.writeRegister(0x0D, 12);
    EXPECT_EQ(ssg.envelopeIndex(), 0);
}

TEST(SsgEngine, FixedLevelsSitOnTheOddSteps)
{
    SsgEngine ssg;
    const std::vector<std::pair<int, int>> levelToIndex{{0, 0}, {1, 3}, {7, 15}, {15, 31}};
    for (const auto& [level, index] : levelToIndex) {
        ssg.writeRegister(0x08, static_cast<std::uint8_t>(level));
        EXPECT_EQ(ssg.channelVolumeIndex(0), index) << "level " << level;
    }
    setEnvelopePeriod(ssg, 1);
    ssg.writeRegister(0x0D, 13);
    render(ssg, 5);
    ssg.writeRegister(0x08, 0x1F);  // envelope mode ignores the fixed level bits
    EXPECT_EQ(ssg.channelVolumeIndex(0), 5);
}

TEST(SsgEngine, FullLevelSquareSwingsAbout550AfterTheDcBlock)
{
    // 0.27 x one FM carrier (+-4084) once the adaptor doubles it.
    SsgEngine ssg;
    ssg.writeRegister(0x07, mixerToneAOnly);
    ssg.writeRegister(0x08, 15);
    setTonePeriod(ssg, 0, 284);
    render(ssg, 200000);  // let the DC block settle (time constant 8192 ticks)
    const std::vector<int> samples = render(ssg, 4000);
    const auto [low, high] = std::minmax_element(samples.begin(), samples.end());
    // The DC block's ripple over a half cycle adds about 10.
    EXPECT_NEAR(*high, 550, 12);
    EXPECT_NEAR(*low, -550, 12);
    EXPECT_NEAR(2.0 * 550 / 4084, 0.27, 0.005);
}

TEST(SsgEngine, LevelsFollowThePublishedCurve)
{
    // Constant output (tone and noise off) right after reset, before the DC block moves:
    // the three channels add, each following the 32-step DAC curve.
    struct Case
    {
        int levelA, levelB, levelC;
        double expected;  // in full-channel units
    };
    const std::vector<Case> cases{{15, 0, 0, 1.0},   {14, 0, 0, 0.7528}, {8, 0, 0, 0.1057},
                                  {1, 0, 0, 0.0075}, {15, 15, 15, 3.0},  {13, 11, 0, 0.5196 + 0.2670}};
    for (const Case& c : cases) {
        SsgEngine ssg;
        ssg.writeRegister(0x07, mixerAllOff);
        ssg.writeRegister(0x08, static_cast<std::uint8_t>(c.levelA));
        ssg.writeRegister(0x09, static_cast<std::uint8_t>(c.levelB));
        ssg.writeRegister(0x0A, static_cast<std::uint8_t>(c.levelC));
        EXPECT_NEAR(ssg.nextSample(), c.expected * SsgEngine::fullChannelLevel, 2.0)
            << c.levelA << " " << c.levelB << " " << c.levelC;
    }
}

TEST(SsgEngine, DcBlockRemovesAConstantLevel)
{
    SsgEngine ssg;
    ssg.writeRegister(0x07, mixerAllOff);
    ssg.writeRegister(0x08, 15);
    const std::vector<int> samples = render(ssg, 250000);  // one second
    EXPECT_GT(samples.front(), 1000);
    EXPECT_LT(std::abs(samples.back()), 2);
    // The decay is smooth: a constant step bleeds away without overshoot.
    EXPECT_TRUE(std::all_of(samples.begin(), samples.end(), [](int s) { return s >= -1; }));
}

TEST(SsgEngine, SilentGeneratorsKeepTheirTiming)
{
    // Generators nobody hears keep counting: when a channel, its noise or the envelope
    // become audible later, they carry on exactly where they would be. The second engine
    // is poked with a harmless I/O-port write on every tick, which makes it bring all its
    // generators up to date each time; both must sound the same throughout.
    struct Write
    {
        int tick;
        std::uint8_t address, value;
    };
    const std::vector<Write> script{// Everything silent; the envelope falls once and holds, so nothing forces a run.
                                    {0, 0x00, 0x2D},      {0, 0x01, 0x01},      {0, 0x02, 0x71},
                                    {0, 0x03, 0x01},      {0, 0x04, 0x33},      {0, 0x06, 0x0B},
                                    {0, 0x0B, 0x01},      {0, 0x0D, 0x09},      {0, 0x07, 0xFF},
                                    {5000, 0x08, 15},     {5000, 0x07, 0xFE},  // tone A after 16 unheard flips
                                    {9000, 0x07, 0xF6},  // its noise after hundreds of unheard shifts
                                    {13000, 0x09, 0x10},  {13000, 0x07, 0xF4},  // tone B, on the held envelope
                                    {17000, 0x0C, 0x01},  {17001, 0x0D, 0x0A},  // a slow triangle
                                    {25000, 0x0D, 0x09},                        // falls and holds again
                                    {30000, 0x08, 0},     {30000, 0x09, 0},     {30000, 0x07, 0xFF},
                                    {130000, 0x09, 0x0F}, {130000, 0x07, 0xE5},  // after more than the longest skip
                                    {130500, 0x04, 0x05}, {130501, 0x0A, 0x0C}};
    SsgEngine lazy;
    SsgEngine eager;
    std::size_t next = 0;
    for (int tick = 0; tick < 140000; ++tick) {
        for (; next < script.size() && script[next].tick == tick; ++next) {
            lazy.writeRegister(script[next].address, script[next].value);
            eager.writeRegister(script[next].address, script[next].value);
        }
        eager.writeRegister(0x0E, 0x00);
        ASSERT_EQ(lazy.nextSample(), eager.nextSample()) << "tick " << tick;
        ASSERT_EQ(lazy.envelopeIndex(), eager.envelopeIndex()) << "tick " << tick;
    }
}

TEST(SsgEngine, ShorterPeriodTakesEffectAtOnce)
{
    // A counter already past a newly lowered period flips on the next tick.
    SsgEngine ssg;
    ssg.writeRegister(0x07, mixerToneAOnly);
    ssg.writeRegister(0x08, 15);
    setTonePeriod(ssg, 0, 100);
    std::vector<int> samples = render(ssg, 250);  // flips at ticks 99 and 199; the counter stands at 50
    setTonePeriod(ssg, 0, 20);
    const std::vector<int> after = render(ssg, 100);
    samples.insert(samples.end(), after.begin(), after.end());
    std::vector<int> changes;
    onStates(samples, changes);
    EXPECT_EQ(changes, (std::vector<int>{99, 199, 250, 270, 290, 310, 330}));
}

TEST(SsgEngine, RegistersReadBackMasked)
{
    SsgEngine ssg;
    const std::vector<std::pair<int, int>> writtenToRead{{0x00, 0xFF}, {0x01, 0x0F}, {0x06, 0x1F}, {0x07, 0xFF},
                                                         {0x08, 0x1F}, {0x0C, 0xFF}, {0x0D, 0x0F}, {0x0E, 0xFF}};
    for (const auto& [address, readBack] : writtenToRead) {
        ssg.writeRegister(static_cast<std::uint8_t>(address), 0xFF);
        EXPECT_EQ(ssg.readRegister(static_cast<std::uint8_t>(address)), readBack) << address;
    }
    ssg.writeRegister(0x12, 0x34);  // addresses wrap onto the 16 registers
    EXPECT_EQ(ssg.readRegister(0x02), 0x34);
    ssg.reset();
    EXPECT_EQ(ssg.readRegister(0x08), 0);
    EXPECT_EQ(ssg.nextSample(), 0);
}

// A song-like script over more than two seconds: silence, a level held long enough for
// its DC block to settle, then dropped (the block comes back to rest in ever smaller
// steps, the last 8192 of one unit a tick; the tone comes in 4000 ticks before the end),
// tones, noise and the envelope, and silence again.
struct ScriptWrite
{
    int tick;
    std::uint8_t address, value;
};
const std::vector<ScriptWrite> settlingScript{
    {0, 0x07, 0xFF},      {20000, 0x08, 15},    {190000, 0x08, 0},    {265000, 0x08, 12},   {265000, 0x07, 0xFE},
    {265000, 0x00, 0x2C}, {361000, 0x09, 0x10}, {361000, 0x0B, 0x40}, {361000, 0x0D, 0x0E}, {361000, 0x07, 0xD4},
    {361000, 0x06, 0x07}, {361000, 0x0A, 9},    {361000, 0x04, 0x90}, {400000, 0x08, 0},    {400000, 0x09, 0},
    {400000, 0x0A, 0},    {560000, 0x0A, 15},   {560000, 0x07, 0xFB}, {560000, 0x05, 0x01}};
constexpr int settlingScriptTicks = 600000;

// Plays the script through renderDoubled in stretches of the given lengths (in turn,
// cut at each write) and gives what one side receives.
std::vector<std::int32_t> renderInStretches(SsgEngine& ssg, const std::vector<int>& lengths)
{
    std::vector<std::int32_t> left(settlingScriptTicks);
    std::vector<std::int32_t> right(settlingScriptTicks);
    std::size_t next = 0;
    std::size_t length = 0;
    for (int tick = 0; tick < settlingScriptTicks;) {
        for (; next < settlingScript.size() && settlingScript[next].tick == tick; ++next) {
            ssg.writeRegister(settlingScript[next].address, settlingScript[next].value);
        }
        const int nextWrite = next < settlingScript.size() ? settlingScript[next].tick : settlingScriptTicks;
        const int n = std::min(lengths[length++ % lengths.size()], nextWrite - tick);
        ssg.renderDoubled(left.data() + tick, right.data() + tick, n);
        EXPECT_TRUE(std::equal(left.begin() + tick, left.begin() + tick + n, right.begin() + tick)) << tick;
        tick += n;
    }
    return left;
}

TEST(SsgEngine, StretchesRenderedAtOnceGiveTheTicksOneByOne)
{
    SsgEngine oneByOne;
    std::vector<std::int32_t> expected;
    std::size_t next = 0;
    for (int tick = 0; tick < settlingScriptTicks; ++tick) {
        for (; next < settlingScript.size() && settlingScript[next].tick == tick; ++next) {
            oneByOne.writeRegister(settlingScript[next].address, settlingScript[next].value);
        }
        expected.push_back(2 * oneByOne.nextSample());
    }
    ASSERT_GT(std::count_if(expected.begin(), expected.end(), [](std::int32_t s) { return s != 0; }), 100000);
    const std::vector<std::vector<int>> stretchLengths{{1}, {3}, {4}, {5, 7, 2}, {1000}, {70001}, {4, 1, 64, 333}};
    for (const std::vector<int>& lengths : stretchLengths) {
        SsgEngine stretched;
        const std::vector<std::int32_t> rendered = renderInStretches(stretched, lengths);
        const auto [at, want] = std::mismatch(rendered.begin(), rendered.end(), expected.begin());
        EXPECT_TRUE(at == rendered.end()) << "first stretch " << lengths.front() << ": tick " << (at - rendered.begin())
                                          << " gives " << *at << " instead of " << *want;
    }
}

TEST(SsgEngine, ChannelsHeardAloneAddUpToTheMixToTheBit)
{
    const std::vector<int> lengths{1, 4, 1000, 7, 70001};
    SsgEngine mix;
    const std::vector<std::int32_t> mixed = renderInStretches(mix, lengths);
    std::vector<std::int32_t> sum(mixed.size());
    for (unsigned channel = 0; channel < SsgEngine::channelCount; ++channel) {
        SsgEngine alone;
        alone.setAudibleChannels(1u << channel);
        const std::vector<std::int32_t> part = renderInStretches(alone, lengths);
        ASSERT_TRUE(std::any_of(part.begin(), part.end(), [](std::int32_t s) { return s != 0; })) << channel;
        std::transform(sum.begin(), sum.end(), part.begin(), sum.begin(), std::plus<>());
    }
    const auto [at, want] = std::mismatch(sum.begin(), sum.end(), mixed.begin());
    EXPECT_TRUE(at == sum.end()) << "tick " << (at - sum.begin()) << ": the parts give " << *at << ", the mix "
                                 << *want;
}
}  // namespace
