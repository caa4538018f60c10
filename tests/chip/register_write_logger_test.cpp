/*
 * Checks the exact bytes that the VGM and S98 loggers produce for waits, register writes, an ADPCM
 * data block and loop points. Time given to elapse stays pending until a following write, getData
 * or fixLoopPoint turns it into wait bytes, so the order of these calls decides the layout. The
 * table tests build a new logger for each row, which keeps earlier bytes and pending time out of
 * the result. The later tests run longer sequences on one logger and follow its byte offsets.
 */
#include "chip/s98_logger.hpp"
#include "chip/vgm_logger.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{
using Bytes = std::vector<std::uint8_t>;
using chip::AbstractRegisterWriteLogger;
using chip::S98Logger;
using chip::VgmLogger;

// An FM and an SSG choice are combined with | into one target, and 0 selects neither.
constexpr int ym2608 = AbstractRegisterWriteLogger::fmYm2608;
constexpr int ym2612 = AbstractRegisterWriteLogger::fmYm2612;
constexpr int ym2203 = AbstractRegisterWriteLogger::fmYm2203;
constexpr int ym2610b = AbstractRegisterWriteLogger::fmYm2610b;
constexpr int ay8910 = AbstractRegisterWriteLogger::ssgAy8910;
constexpr int ym2149 = AbstractRegisterWriteLogger::ssgYm2149;

// Works on a new logger: elapse only adds up time, and getData then writes it out, so the result
// is the encoding of this one wait.
Bytes waitBytes(AbstractRegisterWriteLogger& logger, std::uint64_t samples)
{
    logger.elapse(samples);
    return logger.getData();
}

Bytes writeBytes(AbstractRegisterWriteLogger& logger, std::uint32_t address, std::uint8_t value)
{
    logger.setRegister(address, value);
    return logger.getData();
}
}  // namespace

TEST(VgmLoggerTest, WaitsByteForByte)
{
    struct Case
    {
        int tickFrequency;
        std::uint64_t samples;
        Bytes expected;
    };
    // Waits take the short forms where they fit. At 60 Hz, 0x62 stands for a tick of 735 samples
    // and 0x70 to 0x7F for 1 to 16, so 751 = 735 + 16 gives 62 7F, but 752 needs 61 with the
    // 16-bit count 0x02F0, low byte first. Above 65535 the wait is split: 66000 is 0xFEF1 = 65265
    // plus one tick of 735. At 50 Hz the tick is 882 samples, written as 0x63. At 100 Hz even 16
    // samples take the three-byte form.
    const Case cases[] = {
        {60, 1, {0x70}},
        {60, 16, {0x7F}},
        {60, 17, {0x61, 0x11, 0x00}},
        {60, 735, {0x62}},
        {60, 736, {0x62, 0x70}},
        {60, 751, {0x62, 0x7F}},
        {60, 752, {0x61, 0xF0, 0x02}},
        {60, 1470, {0x62, 0x62}},
        {60, 1471, {0x62, 0x62, 0x70}},
        {60, 1486, {0x62, 0x62, 0x7F}},
        {60, 2204, {0x61, 0x9C, 0x08}},
        {60, 2205, {0x62, 0x62, 0x62}},
        {60, 2206, {0x61, 0x9E, 0x08}},
        {60, 65535, {0x61, 0xFF, 0xFF}},
        {60, 66000, {0x61, 0xF1, 0xFE, 0x62}},
        {60, 66270, {0x61, 0xFF, 0xFF, 0x62}},
        {60, 100000, {0x61, 0xFF, 0xFF, 0x61, 0xA1, 0x86}},
        {50, 882, {0x63}},
        {50, 66000, {0x61, 0x5E, 0xFE, 0x63}},
        {100, 16, {0x61, 0x10, 0x00}},
        {100, 66000, {0x61, 0xFF, 0xFF, 0x61, 0xD1, 0x01}},
    };
    for (const Case& c : cases) {
        VgmLogger logger(ym2608, c.tickFrequency);
        EXPECT_EQ(waitBytes(logger, c.samples), c.expected) << c.samples << " samples at " << c.tickFrequency << " Hz";
        // The count is in samples and does not depend on how many wait commands the time was split
        // into.
        EXPECT_EQ(logger.getElapsedSampleCount(), c.samples);
    }
}

TEST(S98LoggerTest, WaitsByteForByte)
{
    struct Case
    {
        std::uint64_t syncs;
        Bytes expected;
    };
    // One sync is the single byte FF. From two on, FE is followed by the count less 2 in groups of
    // seven bits, lowest first, with the top bit set while more follow: 130 - 2 = 128 gives 80 01.
    // The rows sit on both sides of each change in length.
    const Case cases[] = {
        {1, {0xFF}},
        {2, {0xFE, 0x00}},
        {129, {0xFE, 0x7F}},
        {130, {0xFE, 0x80, 0x01}},
        {16385, {0xFE, 0xFF, 0x7F}},
        {16386, {0xFE, 0x80, 0x80, 0x01}},
    };
    for (const Case& c : cases) {
        S98Logger logger(ym2608);
        EXPECT_EQ(waitBytes(logger, c.syncs), c.expected) << c.syncs << " syncs";
    }
}

TEST(VgmLoggerTest, WritesGoWhereTheTargetHasThem)
{
    struct Case
    {
        int target;
        std::uint32_t address;
        std::uint8_t value;
        Bytes expected;  // empty: left out
    };
    // The first byte selects the chip and port, and the address keeps its low eight bits: 0x1A4 on
    // the YM2608 becomes 57 A4. Once an SSG chip is in the target, registers 0x00 to 0x0F go to it
    // through A0. On the YM2203 a 0x028 write is kept for value F2 but dropped for F4, whose low
    // bits name a channel this three-channel chip does not have.
    const Case cases[] = {
        {ym2608, 0x007, 0x38, {0x56, 0x07, 0x38}},
        {ym2608, 0x010, 0x3F, {0x56, 0x10, 0x3F}},
        {ym2608, 0x028, 0xF6, {0x56, 0x28, 0xF6}},
        {ym2608, 0x1A4, 0x22, {0x57, 0xA4, 0x22}},
        {ym2608, 0x108, 0x80, {0x57, 0x08, 0x80}},  // ADPCM, not SSG, on port 1
        {ym2612, 0x007, 0x38, {0x52, 0x07, 0x38}},
        {ym2612, 0x1A4, 0x22, {0x53, 0xA4, 0x22}},
        {ym2612, 0x018, 0x1F, {}},
        {ym2612, 0x029, 0x80, {}},
        {ym2612, 0x028, 0x06, {0x52, 0x28, 0x06}},
        {ym2203, 0x007, 0x38, {0x55, 0x07, 0x38}},
        {ym2203, 0x1A4, 0x22, {}},
        {ym2203, 0x028, 0xF2, {0x55, 0x28, 0xF2}},
        {ym2203, 0x028, 0xF4, {}},
        {ym2203, 0x011, 0x3F, {}},
        {ym2610b, 0x007, 0x38, {0x58, 0x07, 0x38}},
        {ym2610b, 0x1A4, 0x22, {0x59, 0xA4, 0x22}},
        {ym2610b, 0x018, 0x1F, {}},
        {ym2610b, 0x0A4, 0x22, {0x58, 0xA4, 0x22}},
        {ym2608 | ay8910, 0x007, 0x38, {0xA0, 0x07, 0x38}},
        {ym2608 | ay8910, 0x0A4, 0x22, {0x56, 0xA4, 0x22}},
        {ym2203 | ym2149, 0x00F, 0x01, {0xA0, 0x0F, 0x01}},
        {ay8910, 0x007, 0x38, {0xA0, 0x07, 0x38}},
        {ay8910, 0x0A4, 0x22, {}},
        {ay8910, 0x1A4, 0x22, {}},
        {0, 0x007, 0x38, {}},
        {0, 0x0A4, 0x22, {}},
        {0, 0x1A4, 0x22, {}},
    };
    for (const Case& c : cases) {
        VgmLogger logger(c.target, 60);
        EXPECT_EQ(writeBytes(logger, c.address, c.value), c.expected)
            << "target " << c.target << ", address " << c.address;
    }
}

TEST(S98LoggerTest, WritesGoWhereTheTargetHasThem)
{
    struct Case
    {
        int target;
        std::uint32_t address;
        std::uint8_t value;
        Bytes expected;
    };
    // The first byte is a device number with its port, not a chip command: 00 and 01 are the two
    // ports of the FM chip. A separate SSG chip beside it gets 02, but on its own it is the first
    // device and gets 00.
    const Case cases[] = {
        {ym2608, 0x007, 0x38, {0x00, 0x07, 0x38}},
        {ym2608, 0x1A4, 0x22, {0x01, 0xA4, 0x22}},
        {ym2608, 0x018, 0x1F, {0x00, 0x18, 0x1F}},
        {ym2612, 0x1A4, 0x22, {0x01, 0xA4, 0x22}},
        {ym2612, 0x018, 0x1F, {}},
        {ym2203, 0x007, 0x38, {0x00, 0x07, 0x38}},
        {ym2203, 0x1A4, 0x22, {}},
        {ym2203, 0x028, 0x05, {}},
        {ym2203, 0x029, 0x80, {}},
        {ym2608 | ym2149, 0x007, 0x38, {0x02, 0x07, 0x38}},
        {ym2608 | ym2149, 0x0A4, 0x22, {0x00, 0xA4, 0x22}},
        {ay8910, 0x007, 0x38, {0x00, 0x07, 0x38}},
        {ay8910, 0x0A4, 0x22, {}},
        {ym2610b, 0x007, 0x38, {}},  // not an S98 device
        {ym2610b, 0x1A4, 0x22, {}},
        {0, 0x007, 0x38, {}},
        {0, 0x1A4, 0x22, {}},
    };
    for (const Case& c : cases) {
        S98Logger logger(c.target);
        EXPECT_EQ(writeBytes(logger, c.address, c.value), c.expected)
            << "target " << c.target << ", address " << c.address;
    }
}

TEST(VgmLoggerTest, PendingWaitPrecedesTheNextWrite)
{
    VgmLogger logger(ym2608, 60);
    logger.setRegister(0x28, 0x00);
    logger.setRegister(0x28, 0x01);  // no time between: back to back
    logger.elapse(10);
    logger.setRegister(0x28, 0x02);
    logger.elapse(735);  // the last wait only shows in getData
    // The 10 samples become 0x79, written just before the third register write, and the last tick
    // becomes 0x62: 3 + 3 + 1 + 3 + 1 = 11 bytes.
    EXPECT_EQ(logger.getData(), (Bytes{0x56, 0x28, 0x00, 0x56, 0x28, 0x01, 0x79, 0x56, 0x28, 0x02, 0x62}));
    EXPECT_EQ(logger.getElapsedSampleCount(), 745u);
    EXPECT_EQ(logger.getData().size(), 11u);  // reading twice writes nothing more
}

TEST(VgmLoggerTest, NoTargetStillWritesWaits)
{
    VgmLogger logger(0, 60);
    logger.setRegister(0x07, 0x38);
    logger.elapse(735);
    logger.setRegister(0x1A4, 0x22);
    logger.elapse(1);
    // Writes without a target add no bytes, but the time around them must remain, or the log would
    // run shorter than the music.
    EXPECT_EQ(logger.getData(), (Bytes{0x62, 0x70}));

    S98Logger s98(0);
    s98.setRegister(0x07, 0x38);
    s98.elapse(3);
    s98.setRegister(0x1A4, 0x22);
    // Three syncs give FE and 3 - 2 = 1.
    EXPECT_EQ(s98.getData(), (Bytes{0xFE, 0x01}));
}

TEST(VgmLoggerTest, DataBlockHoldsTheAdpcmImage)
{
    VgmLogger logger(ym2608, 60);
    EXPECT_EQ(logger.getElapsedSampleCount(), 0u);
    Bytes image(256);
    for (std::size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<std::uint8_t>(i);
    logger.elapse(5);  // the block does not flush the pending wait
    logger.setDataBlock(image);
    // After 67 66 81 come three 32-bit numbers, low byte first: the block size 0x108 = 264, which
    // is the 256 image bytes plus the 8 bytes of the two numbers after it, then the image size
    // 0x100, then the start 0.
    Bytes expected{0x67, 0x66, 0x81, 0x08, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    expected.insert(expected.end(), image.begin(), image.end());
    const Bytes withoutWait = expected;
    // The five samples elapsed before the block, yet their wait byte 0x74 comes after it.
    expected.push_back(0x74);
    EXPECT_EQ(logger.getData(), expected);
    // getData above has already written the wait, so the point lies behind it: 15 header bytes +
    // 256 image bytes + 1 = 272.
    EXPECT_EQ(logger.setLoopPoint(), withoutWait.size() + 1);
}

TEST(RegisterWriteLoggerTest, LoopPointFollowsWaitsUntilFixed)
{
    // Both formats share the expected offsets because a register write takes three bytes and a
    // wait of one unit takes one byte in each.
    for (int format = 0; format < 2; ++format) {
        std::unique_ptr<AbstractRegisterWriteLogger> logger;
        if (format == 0)
            logger = std::make_unique<VgmLogger>(ym2608, 60);
        else
            logger = std::make_unique<S98Logger>(ym2608);
        SCOPED_TRACE(format == 0 ? "VGM" : "S98");

        logger->setRegister(0x10, 0xBF);  // 3 bytes before the loop
        EXPECT_EQ(logger->setLoopPoint(), 3u);
        logger->setRegister(0x28, 0xF0);  // writes alone do not move it
        logger->elapse(1);
        // The wait is still pending, so the point is the end of the six bytes written so far,
        // where the wait will begin.
        EXPECT_EQ(logger->setLoopPoint(), 6u);
        logger->setRegister(0x28, 0x00);  // a one-byte wait at 6, then the write
        logger->elapse(1);
        // Fixing writes the pending wait first: the point is the tick boundary after it.
        EXPECT_EQ(logger->fixLoopPoint(), 11u);
        // From here on the data grows but the point must not move: 11 + 3 for this write, + 1 + 3
        // for the wait and the next write, + 1 for the last wait gives 19 bytes.
        logger->setRegister(0x28, 0xF0);
        logger->elapse(1);
        logger->setRegister(0x28, 0x00);
        logger->elapse(1);
        EXPECT_EQ(logger->getData().size(), 19u);
        // Fixing a second time returns the first result, even though time has passed and more
        // bytes have been written.
        EXPECT_EQ(logger->fixLoopPoint(), 11u);
    }
}
