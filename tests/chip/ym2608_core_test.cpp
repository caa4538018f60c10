// The facade: bus protocol, status registers and flags, timers, prescaler and the mix.

#include "chip/ym2608_core.hpp"
#include "fm_test_support.hpp"

#include <gtest/gtest.h>

namespace chip::test
{
namespace
{
std::uint8_t readSsgRegister(Ym2608Core& core, std::uint8_t address)
{
    core.write(Ym2608Core::ADDRESS_PORT0, address);
    return core.read(Ym2608Core::DATA_PORT0);
}

/// Renders one sample at a time until the predicate holds; returns the samples taken.
template <typename Predicate>
int samplesUntil(CoreDriver& driver, Predicate done, int limit = 100000)
{
    for (int n = 1; n <= limit; ++n) {
        driver.render(1);
        if (done()) return n;
    }
    return -1;
}

TEST(Ym2608Core, DataWritesAfterAnAddressOnTheOtherPortAreIgnored)
{
    Ym2608Core core(1024);
    core.write(Ym2608Core::ADDRESS_PORT0, 0x00);
    core.write(Ym2608Core::DATA_PORT0, 0x5A);
    ASSERT_EQ(readSsgRegister(core, 0x00), 0x5A);

    core.write(Ym2608Core::ADDRESS_PORT1, 0x00);
    core.write(Ym2608Core::DATA_PORT0, 0x11);  // port 0 data, port 1 address
    core.write(Ym2608Core::ADDRESS_PORT0, 0x00);
    core.write(Ym2608Core::DATA_PORT1, 0x22);  // port 1 data, port 0 address
    EXPECT_EQ(readSsgRegister(core, 0x00), 0x5A);

    // The latch holds: data writes may follow one another at the same address.
    core.write(Ym2608Core::DATA_PORT0, 0x33);
    core.write(Ym2608Core::DATA_PORT0, 0x44);
    EXPECT_EQ(core.read(Ym2608Core::DATA_PORT0), 0x44);
}

TEST(Ym2608Core, ReadsChipIdAndSsgRegistersThroughPort0)
{
    Ym2608Core core(1024);
    core.write(Ym2608Core::ADDRESS_PORT0, 0xFF);
    EXPECT_EQ(core.read(Ym2608Core::DATA_PORT0), Ym2608Core::chipId);
    core.write(Ym2608Core::ADDRESS_PORT0, 0x02);
    core.write(Ym2608Core::DATA_PORT0, 0xC3);
    EXPECT_EQ(readSsgRegister(core, 0x02), 0xC3);
    // FM registers cannot be read back.
    core.write(Ym2608Core::ADDRESS_PORT0, 0x30);
    core.write(Ym2608Core::DATA_PORT0, 0x71);
    EXPECT_EQ(core.read(Ym2608Core::DATA_PORT0), 0);
}

TEST(Ym2608Core, BusyFollowsADataWriteFor32InternalCycles)
{
    CoreDriver driver;
    driver.render(4);
    EXPECT_EQ(driver.core.status0() & Ym2608Core::statusBusy, 0);
    driver.core.write(Ym2608Core::ADDRESS_PORT0, 0x30);
    EXPECT_EQ(driver.core.status0() & Ym2608Core::statusBusy, 0);  // address writes do not count
    driver.core.write(Ym2608Core::DATA_PORT0, 0x01);
    EXPECT_NE(driver.core.status0() & Ym2608Core::statusBusy, 0);
    EXPECT_NE(driver.core.status1() & Ym2608Core::statusBusy, 0);
    driver.render(1);  // 144 of the 192 master clocks
    EXPECT_NE(driver.core.status0() & Ym2608Core::statusBusy, 0);
    driver.render(1);
    EXPECT_EQ(driver.core.status0() & Ym2608Core::statusBusy, 0);
}

TEST(Ym2608Core, TimerAOverflowsEvery1024MinusNaSamples)
{
    for (unsigned na : {0u, 1000u, 1023u}) {
        SCOPED_TRACE(na);
        CoreDriver driver;
        driver.write(0x24, static_cast<std::uint8_t>(na >> 2));
        driver.write(0x25, static_cast<std::uint8_t>(na & 3));
        driver.write(0x27, 0x05);  // enable flag A, run A
        const auto flagA = [&] { return (driver.core.status0() & 0x01) != 0; };
        EXPECT_EQ(samplesUntil(driver, flagA), static_cast<int>(1024 - na));
        EXPECT_NE(driver.core.status1() & 0x01, 0);
        driver.write(0x27, 0x15);  // reset flag A; the timer runs on
        EXPECT_FALSE(flagA());
        EXPECT_EQ(samplesUntil(driver, flagA), static_cast<int>(1024 - na));
    }
}

TEST(Ym2608Core, TimerBCountsEvery16Samples)
{
    CoreDriver driver;
    driver.write(0x26, 250);
    driver.write(0x27, 0x0A);  // enable flag B, run B
    const auto flagB = [&] { return (driver.core.status0() & 0x02) != 0; };
    const int first = samplesUntil(driver, flagB);
    // The free-running divider may cut the first period by up to 15 samples.
    EXPECT_GT(first, 6 * 16 - 16);
    EXPECT_LE(first, 6 * 16);
    driver.write(0x27, 0x2A);
    EXPECT_EQ(samplesUntil(driver, flagB), 6 * 16);
}

TEST(Ym2608Core, TimerFlagsNeedTheirEnableAndObeyTheFlagMask)
{
    CoreDriver driver;
    driver.write(0x24, 0xFF);
    driver.write(0x25, 0x00);  // NA = 1020: 4 samples
    driver.write(0x27, 0x01);  // runs, flag not enabled
    driver.render(20);
    EXPECT_EQ(driver.core.status0() & 0x01, 0);

    driver.write(0x110, 0x1D);  // timer A masked as well
    driver.write(0x27, 0x05);
    driver.render(20);
    EXPECT_EQ(driver.core.status0() & 0x01, 0);
    driver.write(0x110, 0x1C);  // unmasked: nothing was kept while masked
    EXPECT_EQ(driver.core.status0() & 0x01, 0);
    driver.render(4);
    EXPECT_NE(driver.core.status0() & 0x01, 0);

    // The IRQ line needs the flag's enable bit in 0x29.
    EXPECT_FALSE(driver.core.irq());
    driver.write(0x29, 0x81);
    EXPECT_TRUE(driver.core.irq());

    // IRQ reset clears every flag and leaves the mask alone.
    driver.write(0x110, 0x80);
    EXPECT_EQ(driver.core.status0() & 0x03, 0);
    EXPECT_FALSE(driver.core.irq());
    driver.render(4);
    EXPECT_NE(driver.core.status0() & 0x01, 0);
}

/// Stores bytes into the ADPCM-B memory the way the program does (x8 DRAM, 32-byte
/// blocks), without waiting for BRDY.
void storeAdpcm(CoreDriver& driver, unsigned startBlock, const std::vector<std::uint8_t>& bytes)
{
    const unsigned stopBlock = startBlock + (static_cast<unsigned>(bytes.size()) - 1) / 32;
    driver.write(0x110, 0x80);
    driver.write(0x100, 0x61);
    driver.write(0x100, 0x60);
    driver.write(0x101, 0x02);
    driver.write(0x10C, 0xFF);
    driver.write(0x10D, 0x1F);
    driver.write(0x102, static_cast<std::uint8_t>(startBlock & 0xFF));
    driver.write(0x103, static_cast<std::uint8_t>(startBlock >> 8));
    driver.write(0x104, static_cast<std::uint8_t>(stopBlock & 0xFF));
    driver.write(0x105, static_cast<std::uint8_t>(stopBlock >> 8));
    for (std::uint8_t byte : bytes)
        driver.write(0x108, byte);
    driver.write(0x100, 0x00);
    driver.write(0x110, 0x80);
}

TEST(Ym2608Core, AdpcmFlagsShowThroughStatus1UnderTheFlagMask)
{
    CoreDriver driver;
    storeAdpcm(driver, 0, std::vector<std::uint8_t>(64, 0x77));
    driver.write(0x109, 0x00);
    driver.write(0x10A, 0x80);  // delta-N 0x8000: a nibble every second sample
    driver.write(0x10B, 0xFF);
    driver.write(0x101, 0xC2);
    driver.write(0x100, 0xA0);  // play block 0 (the stop address is still 1)
    driver.render(1);
    EXPECT_NE(driver.core.status1() & AdpcmBEngine::flagBusy, 0);
    driver.render(400);
    // EOS is masked after reset (0x110 = 0x1C).
    EXPECT_EQ(driver.core.status1() & AdpcmBEngine::flagBusy, 0);
    EXPECT_EQ(driver.core.status1() & AdpcmBEngine::flagEos, 0);

    driver.write(0x110, 0x18);  // unmask EOS
    driver.write(0x100, 0xA0);
    driver.render(400);
    EXPECT_NE(driver.core.status1() & AdpcmBEngine::flagEos, 0);
    EXPECT_EQ(driver.core.status0() & AdpcmBEngine::flagEos, 0);  // status 0 shows timers only
    driver.write(0x29, 0x84);
    EXPECT_TRUE(driver.core.irq());
    driver.write(0x110, 0x80);
    EXPECT_EQ(driver.core.status1() & AdpcmBEngine::flagEos, 0);
}

TEST(Ym2608Core, MemoryReadsComeBackThroughPort1Data)
{
    CoreDriver driver;
    std::vector<std::uint8_t> bytes(64);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
    storeAdpcm(driver, 2, bytes);
    driver.write(0x100, 0x20);
    driver.write(0x102, 0x02);
    driver.write(0x103, 0x00);
    driver.write(0x104, 0x03);
    driver.write(0x105, 0x00);
    driver.core.write(Ym2608Core::ADDRESS_PORT1, 0x08);
    driver.core.read(Ym2608Core::DATA_PORT1);  // two dummy reads first
    driver.core.read(Ym2608Core::DATA_PORT1);
    for (std::size_t i = 0; i < 8; ++i)
        EXPECT_EQ(driver.core.read(Ym2608Core::DATA_PORT1), bytes[i]) << i;
}

TEST(Ym2608Core, PrescalerAddressesSpeedTheChipUp)
{
    struct Case
    {
        std::vector<std::uint8_t> addresses;
        double factor;
    };
    // The die's latches: 0x2D sets B, 0x2E sets A, 0x2F clears both;
    // divide 6 with B alone, 3 with A and B, 2 without B.
    const Case cases[] = {
        {{}, 1.0}, {{0x2E}, 2.0}, {{0x2F}, 3.0}, {{0x2E, 0x2D}, 2.0}, {{0x2F, 0x2E}, 3.0}, {{0x2F, 0x2D}, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.factor);
        CoreDriver driver;
        for (std::uint8_t address : c.addresses)
            driver.core.write(Ym2608Core::ADDRESS_PORT0, address);
        // The SSG speeds up with FM: clock / (64 x TP) becomes twice or four times that.
        // It goes first, so that its writes come when FM and SSG stand at the same time.
        driver.write(0x00, 100);
        driver.write(0x07, 0x3E);
        driver.write(0x08, 0x0F);
        std::vector<std::int32_t> ssg(40000);
        std::vector<std::int32_t> ssgRight(40000);
        driver.core.renderSsg(ssg.data(), ssgRight.data(), 40000);
        const double ssgFactor = c.factor == 1.0 ? 1.0 : c.factor == 2.0 ? 2.0 : 4.0;
        EXPECT_NEAR(measureFrequency(ssg, 2000, 7987200.0 / 32), 1248.0 * ssgFactor, 2.0 * ssgFactor);
        EXPECT_EQ(ssg, ssgRight);

        driver.setUpChannel(0, OperatorSetup{});
        driver.writeFrequency(0, 3, 1040);  // 220 Hz at the default divide
        driver.key(0, 0x1);
        EXPECT_NEAR(measureFrequency(driver.render(30000), 200), 220.05 * c.factor, 0.2 * c.factor);

        driver.core.reset();  // back to divide 6
        driver.write(0x29, 0x80);
        driver.setUpChannel(0, OperatorSetup{});
        driver.writeFrequency(0, 3, 1040);
        driver.key(0, 0x1);
        EXPECT_NEAR(measureFrequency(driver.render(30000), 200), 220.05, 0.2);
    }
}

TEST(Ym2608Core, BlocksRenderTheSameSamplesAsSampleBySample)
{
    CoreDriver blocks;
    CoreDriver samples;
    writeBusyScene([&](unsigned address, std::uint8_t value) { blocks.write(address, value); });
    writeBusyScene([&](unsigned address, std::uint8_t value) { samples.write(address, value); });
    std::vector<std::int32_t> blockLeft, blockRight, sampleLeft, sampleRight;
    for (int round = 0; round < 6; ++round) {
        // Blocks of odd sizes, with key offs and new notes between them.
        const int length = 700 + 333 * round;
        std::vector<std::int32_t> right;
        const std::vector<std::int32_t> left = blocks.render(length, &right);
        blockLeft.insert(blockLeft.end(), left.begin(), left.end());
        blockRight.insert(blockRight.end(), right.begin(), right.end());
        for (int i = 0; i < length; ++i) {
            std::int32_t l = 0, r = 0;
            samples.core.renderFmSample(l, r);
            sampleLeft.push_back(l);
            sampleRight.push_back(r);
        }
        for (CoreDriver* driver : {&blocks, &samples}) {
            driver->key(static_cast<unsigned>(round), round % 2 ? 0x0 : 0x5);
            driver->writeFrequency(static_cast<unsigned>(5 - round), 3, 700 + 50 * static_cast<unsigned>(round));
            driver->write(0x22, static_cast<std::uint8_t>(0x08 | round));
        }
    }
    EXPECT_EQ(blockLeft, sampleLeft);
    EXPECT_EQ(blockRight, sampleRight);
    EXPECT_NE(*std::max_element(blockLeft.begin(), blockLeft.end()), 0);
}

TEST(Ym2608Core, ResetStateHasBothSidesOnAndThreeChannels)
{
    CoreDriver driver;
    driver.core.reset();  // 0x29 back to 0x1F: three channels
    driver.setUpChannel(0, OperatorSetup{});
    driver.writeFrequency(0, 4, 1040);
    driver.key(3, 0x1);  // channel 4's key lands on channel 1
    std::vector<std::int32_t> right;
    const std::vector<std::int32_t> left = driver.render(300, &right);
    EXPECT_GT(*std::max_element(left.begin(), left.end()), 4000);
    EXPECT_EQ(left, right);
}

TEST(Ym2608Core, OutputSumsChannelsUnclippedAndSaturatesTheTotal)
{
    // Four carriers frozen at the crest give 4 x 4084 per channel; frozen at the trough
    // (three quarter waves), -4 x 4084.
    struct Case
    {
        unsigned channels;
        int quarterWaves;
        std::int32_t expected;
    };
    const Case cases[] = {
        {1, 1, 16336}, {2, 1, 32672}, {3, 1, 32767}, {6, 1, 32767}, {2, 3, -32672}, {6, 3, -32768},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.channels << " channels, " << c.quarterWaves);
        CoreDriver driver;
        for (unsigned channel = 0; channel < c.channels; ++channel) {
            driver.setUpChannel(channel, OperatorSetup{});
            driver.writeFrequency(channel, 5, 512);
        }
        for (unsigned channel = 0; channel < c.channels; ++channel)
            driver.key(channel, 0xF);
        driver.render(32 * c.quarterWaves);
        for (unsigned channel = 0; channel < c.channels; ++channel)
            driver.writeFrequency(channel, 5, 0);
        std::vector<std::int32_t> right;
        EXPECT_EQ(driver.render(1, &right)[0], c.expected);
        EXPECT_EQ(right[0], c.expected);
    }
}

TEST(Ym2608Core, RhythmAndAdpcmAddIntoTheFmStream)
{
    const auto setUpFm = [](CoreDriver& driver) {
        driver.setUpChannel(0, OperatorSetup{});
        driver.keyOnFrozenAtCrest(0, 0x1);  // a steady 4084 on both sides
    };
    const auto keyDrums = [](CoreDriver& driver) {
        driver.write(0x11, 0x3F);
        driver.write(0x18, 0xDF);
        driver.write(0x19, 0xDF);
        driver.write(0x10, 0x03);  // bass and snare
        driver.write(0x10B, 0xFF);
        driver.write(0x109, 0x00);
        driver.write(0x10A, 0x40);
        driver.write(0x101, 0xC2);
        driver.write(0x100, 0xA0);  // whatever memory holds: zeros give a silent decode
    };
    CoreDriver fm;
    setUpFm(fm);
    CoreDriver drums;
    drums.render(32);
    keyDrums(drums);
    CoreDriver both;
    setUpFm(both);
    keyDrums(both);

    const std::vector<std::int32_t> fmOut = fm.render(2000);
    const std::vector<std::int32_t> drumOut = drums.render(2000);
    const std::vector<std::int32_t> bothOut = both.render(2000);
    ASSERT_NE(*std::max_element(drumOut.begin(), drumOut.end()), 0);
    for (std::size_t i = 0; i < bothOut.size(); ++i)
        ASSERT_EQ(bothOut[i], std::clamp(fmOut[i] + drumOut[i], -32768, 32767)) << i;
}
}  // namespace
}  // namespace chip::test
