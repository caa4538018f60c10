// Channels: algorithms, pan, channel 3's special and CSM modes, the six-channel bit.

#include "fm_test_support.hpp"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace chip::test
{
namespace
{
/// The published carriers of each algorithm (bit k = OP(k+1)).
constexpr unsigned publishedCarriers[8] = {0x8, 0x8, 0x8, 0x8, 0xA, 0xE, 0xE, 0xF};

/// The published direct modulations (modulator, modulated), operators numbered 1-4.
std::set<std::pair<int, int>> publishedConnections(unsigned algorithm)
{
    switch (algorithm) {
    case 0:
        return {{1, 2}, {2, 3}, {3, 4}};
    case 1:
        return {{1, 3}, {2, 3}, {3, 4}};
    case 2:
        return {{1, 4}, {2, 3}, {3, 4}};
    case 3:
        return {{1, 2}, {2, 4}, {3, 4}};
    case 4:
        return {{1, 2}, {3, 4}};
    case 5:
        return {{1, 2}, {1, 3}, {1, 4}};
    case 6:
        return {{1, 2}};
    default:
        return {};
    }
}

int frozenOutput(unsigned algorithm, unsigned operatorMask)
{
    CoreDriver driver;
    driver.setUpChannel(0, OperatorSetup{}, static_cast<std::uint8_t>(algorithm));
    driver.keyOnFrozenAtCrest(0, operatorMask);
    return driver.render(1)[0];
}

TEST(FmChannel, AlgorithmsConnectThePublishedOperators)
{
    // Frozen at the crest, a lone carrier gives 4084; a modulator at its crest (8168)
    // moves the next operator's phase by 4084, to 244 of 1024.
    const int modulated = publishedOperatorOutput(256 + 4084, 0) >> 1;
    for (unsigned algorithm = 0; algorithm < 8; ++algorithm) {
        SCOPED_TRACE(algorithm);
        const std::set<std::pair<int, int>> connections = publishedConnections(algorithm);
        for (int i = 1; i <= 4; ++i) {
            const bool iCarrier = publishedCarriers[algorithm] & (1u << (i - 1));
            EXPECT_EQ(frozenOutput(algorithm, 1u << (i - 1)), iCarrier ? 4084 : 0) << "OP" << i;
            for (int j = i + 1; j <= 4; ++j) {
                const bool jCarrier = publishedCarriers[algorithm] & (1u << (j - 1));
                const int expected =
                    (iCarrier ? 4084 : 0) + (jCarrier ? (connections.count({i, j}) ? modulated : 4084) : 0);
                EXPECT_EQ(frozenOutput(algorithm, (1u << (i - 1)) | (1u << (j - 1))), expected)
                    << "OP" << i << " and OP" << j;
            }
        }
    }
}

TEST(FmChannel, ModulatorsActWithinTheSameSample)
{
    // Channel 3's special mode lets OP1 run while OP2-OP4 stand at phase 0 (F-number
    // 0). In algorithm 0 each sample's output then follows from OP1's phase of that
    // same sample through the whole chain: OP1 -> OP2 -> OP3 -> OP4, no sample delay.
    CoreDriver driver;
    driver.write(0x27, 0x40);
    driver.setUpChannel(2, OperatorSetup{}, 0x00);
    driver.write(0xAD, 0x24);  // OP1: block 4, F-number 0x400: phase +8 per sample
    driver.write(0xA9, 0x00);
    for (unsigned low : {0xAAu, 0xA8u, 0xA2u}) {
        driver.write(low + 4, 0x00);
        driver.write(low, 0x00);
    }
    driver.key(2, 0xF);
    const std::vector<std::int32_t> out = driver.render(300);
    const unsigned increment = ((2 * 0x400) << 4) >> 2;  // 8192 of 2^20 per sample
    for (std::size_t n = 0; n < out.size(); ++n) {
        const int out1 = publishedOperatorOutput(static_cast<unsigned>((n * increment) & 0xFFFFF) >> 10, 0);
        const int out2 = publishedOperatorOutput(static_cast<unsigned>(out1 >> 1), 0);
        const int out3 = publishedOperatorOutput(static_cast<unsigned>(out2 >> 1), 0);
        ASSERT_EQ(out[n], publishedOperatorOutput(static_cast<unsigned>(out3 >> 1), 0) >> 1) << "sample " << n;
    }
}

TEST(FmChannel, PanSwitchesTheSidesAndTheChannelRunsOnWhenMuted)
{
    struct Case
    {
        std::uint8_t pan;
        bool left, right;
    };
    const Case cases[] = {{0xC0, true, true}, {0x80, true, false}, {0x40, false, true}, {0x00, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.pan));
        CoreDriver driver;
        driver.setUpChannel(0, OperatorSetup{}, 0x3F);  // FB 7, algorithm 7
        driver.write(0xB4, c.pan);
        driver.writeFrequency(0, 4, 1040);
        driver.key(0, 0x1);
        std::vector<std::int32_t> right;
        const std::vector<std::int32_t> left = driver.render(500, &right);
        EXPECT_EQ(*std::max_element(left.begin(), left.end()) > 0, c.left);
        EXPECT_EQ(*std::max_element(right.begin(), right.end()) > 0, c.right);
        // Feedback history and phase went on while a side was off: switching both on
        // gives the same samples as a channel that was never panned.
        driver.write(0xB4, 0xC0);
        const std::vector<std::int32_t> after = driver.render(100);
        CoreDriver reference;
        reference.setUpChannel(0, OperatorSetup{}, 0x3F);
        reference.writeFrequency(0, 4, 1040);
        reference.key(0, 0x1);
        reference.render(500);
        EXPECT_EQ(after, reference.render(100));
    }
}

TEST(FmChannel, Channel3SpecialModeGivesEachOperatorItsOwnPitch)
{
    // Special-mode registers: OP1 <- 0xA9/0xAD, OP2 <- 0xAA/0xAE, OP3 <- 0xA8/0xAC,
    // OP4 <- the channel's own 0xA2/0xA6.
    struct Register
    {
        unsigned low, high, fnumber;
    };
    const Register registers[4] = {{0xA9, 0xAD, 600}, {0xAA, 0xAE, 800}, {0xA8, 0xAC, 1000}, {0xA2, 0xA6, 1200}};
    const unsigned block = 4;
    for (const bool special : {true, false}) {
        for (unsigned op = 0; op < 4; ++op) {
            SCOPED_TRACE(testing::Message() << (special ? "special" : "normal") << " OP" << op + 1);
            CoreDriver driver;
            driver.write(0x27, special ? 0x40 : 0x00);
            driver.setUpChannel(2, OperatorSetup{});
            for (const Register& r : registers) {
                driver.write(r.high, static_cast<std::uint8_t>((block << 3) | (r.fnumber >> 8)));
                driver.write(r.low, static_cast<std::uint8_t>(r.fnumber & 0xFF));
            }
            driver.key(2, 1u << op);
            const unsigned fnumber = special ? registers[op].fnumber : registers[3].fnumber;
            EXPECT_NEAR(measureFrequency(driver.render(30000), 100), frequencyOfIncrement((2 * fnumber << block) >> 2),
                        0.05);
        }
    }
}

TEST(FmChannel, LowFNumberWritesReuseTheSharedLatch)
{
    // The high register fills one latch for every channel; each low write takes the
    // latch as it stands.
    CoreDriver driver;
    driver.setUpChannel(1, OperatorSetup{});
    driver.write(0xA4, 0x24);  // block 4, F bits 10-8 = 4: meant for channel 1
    driver.write(0xA1, 0x10);  // ... but channel 2's low write takes it: F = 0x410
    driver.key(1, 0x1);
    EXPECT_NEAR(measureFrequency(driver.render(30000), 100), frequencyOfIncrement((2 * 0x410 << 4) >> 2), 0.05);
}

TEST(FmChannel, CsmKeysChannel3OnAtEveryTimerAOverflow)
{
    const int period = 201;  // a multiple of the envelope's three-sample tick
    CoreDriver driver;
    OperatorSetup setup;
    setup.amDecay = 10;
    driver.setUpChannel(2, setup);
    driver.writeFrequency(2, 4, 1040);
    driver.write(0x24, static_cast<std::uint8_t>((1024 - period) >> 2));
    driver.write(0x25, static_cast<std::uint8_t>((1024 - period) & 3));
    driver.write(0x27, 0x81);  // CSM, timer A running
    const std::vector<std::int32_t> out = driver.render(4 * period);
    for (int i = 0; i < period - 1; ++i)
        ASSERT_EQ(out[static_cast<std::size_t>(i)], 0) << i;
    // Each overflow restarts the phase and the attack: every burst is the same.
    EXPECT_NE(*std::max_element(out.begin() + period, out.begin() + 2 * period), 0);
    for (int i = 0; i < period; ++i)
        ASSERT_EQ(out[static_cast<std::size_t>(2 * period + i)], out[static_cast<std::size_t>(3 * period + i)]) << i;

    CoreDriver normal;
    normal.setUpChannel(2, setup);
    normal.writeFrequency(2, 4, 1040);
    normal.write(0x24, static_cast<std::uint8_t>((1024 - period) >> 2));
    normal.write(0x27, 0x01);  // the same timer, normal mode: no key on
    for (std::int32_t value : normal.render(4 * period))
        ASSERT_EQ(value, 0);
}

TEST(FmChannel, ChannelsFourToSixNeedTheSixChannelBit)
{
    const auto setUp = [](CoreDriver& driver) {
        driver.setUpChannel(0, OperatorSetup{});
        driver.setUpChannel(3, OperatorSetup{});
        driver.writeFrequency(0, 4, 1040);  // 440 Hz on channel 1
        driver.writeFrequency(3, 5, 1040);  // 880 Hz on channel 4
    };
    CoreDriver threeChannels;
    threeChannels.write(0x29, 0x00);
    setUp(threeChannels);
    threeChannels.key(3, 0x1);  // 0x28 = 0x14: lands on channel 1
    EXPECT_NEAR(measureFrequency(threeChannels.render(30000), 100), 440.1, 0.5);

    CoreDriver sixChannels;
    sixChannels.write(0x29, 0x80);
    setUp(sixChannels);
    sixChannels.key(3, 0x1);
    EXPECT_NEAR(measureFrequency(sixChannels.render(30000), 100), 880.2, 0.5);
}
}  // namespace
}  // namespace chip::test
