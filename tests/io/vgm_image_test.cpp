/*
 * Builds VGM images in memory through io::buildVgmImage and compares them with fixed byte
 * positions. buildImage holds the clock, rate and sample counts constant, so a test varies the
 * target mask, the log data, the loop and the tag. The layout is a 256-byte header, the log data,
 * an end byte 0x66 and, on request, a Gd3 block. Offsets in the header count from the field that
 * stores them, not from the start of the file.
 */
#include <gtest/gtest.h>

#include "io/vgm_image.hpp"

namespace
{
constexpr uint32_t chipClock = 7987200;

ByteBuffer buildImage(uint32_t target, const std::vector<uint8_t>& data, bool loop, uint32_t loopPos, bool gd3,
                      const GD3Tag& tag)
{
    ByteBuffer out;
    io::buildVgmImage(out, target, data, chipClock, 60, loop, loopPos, 1000, 5000, gd3, tag);
    return out;
}

// The count constructor is needed, since a literal of NUL characters would end at the first one.
// Two zero bytes are one 16-bit NUL unit.
std::string terminator() { return std::string(2, '\0'); }

// Eleven terminators of 2 bytes give the 22 bytes of string data that the offset test adds up.
GD3Tag emptyTag()
{
    GD3Tag tag;
    for (std::string* s :
         {&tag.trackNameEn, &tag.trackNameJp, &tag.gameNameEn, &tag.gameNameJp, &tag.systemNameEn, &tag.systemNameJp,
          &tag.authorEn, &tag.authorJp, &tag.releaseDate, &tag.creator, &tag.notes}) {
        *s = terminator();
    }
    return tag;
}
}  // namespace

TEST(VgmImageTest, EmptyLogWithoutLoopOrTagIs257Bytes)
{
    ByteBuffer image = buildImage(1, {}, false, 0, false, {});
    ASSERT_EQ(image.size(), 257u);
    EXPECT_EQ(image.readString(0, 4), "Vgm ");
    // 257 - 4 = 253, the distance from this field to the end of the file.
    EXPECT_EQ(image.readUint32(0x04), 253u);
    EXPECT_EQ(image.readUint32(0x08), 0x171u);
    EXPECT_EQ(image.readUint32(0x14), 0u);
    EXPECT_EQ(image.readUint32(0x18), 5000u);
    EXPECT_EQ(image.readUint32(0x1C), 0u);
    EXPECT_EQ(image.readUint32(0x20), 0u);
    EXPECT_EQ(image.readUint32(0x24), 60u);
    // The data begins at 0x100, and 0x100 - 0x34 = 0xCC.
    EXPECT_EQ(image.readUint32(0x34), 0xCCu);
    EXPECT_EQ(image.readUint32(0x48), chipClock);
    EXPECT_EQ(image.readUint8(256), 0x66);
    for (size_t pos : {0x0C, 0x10, 0x28, 0x2C, 0x30, 0x38, 0x3C, 0x40, 0x44, 0x4C, 0x74}) {
        EXPECT_EQ(image.readUint32(pos), 0u) << pos;
    }
    for (size_t pos = 0x78; pos < 0x100; ++pos)
        EXPECT_EQ(image.readUint8(pos), 0) << pos;
}

TEST(VgmImageTest, TargetsPlaceTheClocksAndTheSeparateSsg)
{
    struct Case
    {
        uint32_t target;
        size_t fmClockAt;  // 0: no FM clock anywhere
        uint32_t fmClock;
        uint32_t ayClock;
        uint8_t ayType;
        uint8_t ayFlags;
    };
    // With several FM bits set the lowest one is expected to win, so 0x07 gives the same clock as
    // 0x01. The separate SSG runs at a quarter of the chip clock, 7987200 / 4 = 1996800.
    const Case cases[] = {
        {0x01, 0x48, chipClock, 0, 0, 0},
        {0x02, 0x2C, chipClock, 0, 0, 0},
        {0x04, 0x44, chipClock / 2, 0, 0, 0},
        {0x08, 0x4C, chipClock | 0x80000000u, 0, 0, 0},
        {0x00, 0, 0, 0, 0, 0},
        {0x07, 0x48, chipClock, 0, 0, 0},
        {0x21, 0x48, chipClock, 1996800, 0x10, 1},
        {0x11, 0x48, chipClock, 1996800, 0, 1},
        {0x30, 0, 0, 1996800, 0, 1},
        {0x14, 0x44, 3993600, 1996800, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        ByteBuffer image = buildImage(c.target, {}, false, 0, false, {});
        for (size_t pos : {0x2C, 0x44, 0x48, 0x4C}) {
            // Reading the four positions together also catches a clock written to a second field.
            // A fmClockAt of 0 matches none of them, so zeros are expected throughout.
            EXPECT_EQ(image.readUint32(pos), pos == c.fmClockAt ? c.fmClock : 0u) << pos;
        }
        EXPECT_EQ(image.readUint32(0x74), c.ayClock);
        EXPECT_EQ(image.readUint8(0x78), c.ayType);
        EXPECT_EQ(image.readUint8(0x79), c.ayFlags);
    }
}

TEST(VgmImageTest, Ym2610bClockCarriesBit31)
{
    // Target masks: the FM chip in the low four bits, a separate SSG chip in 0x10.
    constexpr int ym2608 = 1;
    constexpr int ym2610b = 8;
    constexpr int ay8910 = 0x10;
    EXPECT_EQ(io::ym2610ClockField(ym2610b, 8000000), 0x80000000u | 8000000u);
    EXPECT_EQ(io::ym2610ClockField(ym2610b | ay8910, 8000000), 0x80000000u | 8000000u);
    EXPECT_EQ(io::ym2610ClockField(ym2608, 7987200), 0u);
    EXPECT_EQ(io::ym2610ClockField(0, 7987200), 0u);
}

TEST(VgmImageTest, DataLoopAndTagOffsets)
{
    const std::vector<uint8_t> data = {0x56, 0x28, 0xF0, 0x61, 0x10, 0x00, 0x62};
    ByteBuffer image = buildImage(1, data, true, 3, true, emptyTag());
    const uint32_t n = static_cast<uint32_t>(data.size());
    ASSERT_EQ(image.size(), 0x10D + n + 22);
    EXPECT_EQ(image.readUint32(0x04), n + 265 + 22);
    // The tag follows the end byte, at 0x101 + n; less 0x14 this is n + 237.
    EXPECT_EQ(image.readUint32(0x14), n + 237);
    // Loop position 3 lies at 0x103 in the file, and 0x103 - 0x1C = 231.
    EXPECT_EQ(image.readUint32(0x1C), 3u + 228);
    EXPECT_EQ(image.readUint32(0x20), 1000u);
    for (uint32_t i = 0; i < n; ++i)
        EXPECT_EQ(image.readUint8(0x100 + i), data[i]);
    EXPECT_EQ(image.readUint8(0x100 + n), 0x66);
    EXPECT_EQ(image.readString(0x14 + image.readUint32(0x14), 4), "Gd3 ");
    EXPECT_EQ(image.readUint32(0x105 + n), 0x100u);
    EXPECT_EQ(image.readUint32(0x109 + n), 22u);
    EXPECT_EQ(image.readString(0x10D + n, 22), std::string(22, '\0'));
    EXPECT_EQ(image.readUint8(0x1C + image.readUint32(0x1C)), 0x61);

    // A loop from the first data byte still has a nonzero offset, 0x100 - 0x1C = 228, so 0 can
    // stand for no loop. With the loop off, the position passed in is ignored.
    EXPECT_EQ(buildImage(1, data, true, 0, false, {}).readUint32(0x1C), 228u);
    EXPECT_EQ(buildImage(1, data, false, 5, false, {}).readUint32(0x1C), 0u);
}

TEST(VgmImageTest, TagStringsAreCopiedButCannotBreakTheStructure)
{
    GD3Tag tag = emptyTag();
    tag.trackNameEn = std::string("a\0b\0c\0\0\0", 8);
    tag.trackNameJp = std::string("\xc6\x30\xb9\x30\xc8\x30\0\0", 8);  // Japanese text is UTF-16LE too
    tag.gameNameEn = std::string("x\0\0\0y\0\0\0", 8);                 // a NUL unit inside the text
    tag.gameNameJp = std::string("\x42\x30\x61", 3);                   // a half unit and no terminator
    tag.systemNameEn = std::string("N\0E\0C\0", 6);                    // terminator missing
    tag.notes = std::string("l\0\n\0m\0\0\0", 8);

    ByteBuffer image = buildImage(1, {}, false, 0, true, tag);
    // The NUL unit inside gameNameEn is dropped, the half unit of gameNameJp gets a zero high byte
    // and a terminator, and the ten zeros are the five untouched strings from systemNameJp to
    // creator. The sum is 54 bytes.
    const std::string expected = std::string("a\0b\0c\0\0\0", 8) + std::string("\xc6\x30\xb9\x30\xc8\x30\0\0", 8) +
                                 std::string("x\0y\0\0\0", 6) + std::string("\x42\x30\x61\0\0\0", 6) +
                                 std::string("N\0E\0C\0\0\0", 8) + std::string(10, '\0') +
                                 std::string("l\0\n\0m\0\0\0", 8);
    ASSERT_EQ(image.readUint32(0x109), expected.size());
    EXPECT_EQ(image.readString(0x10D, expected.size()), expected);
    EXPECT_EQ(image.size(), 0x10D + expected.size());
    EXPECT_EQ(image.readUint32(0x04), image.size() - 4);

    // Walking the block as 16-bit units finds exactly eleven strings.
    int strings = 0;
    // A NUL left inside a text would count as a twelfth string; a missing terminator would merge
    // two.
    for (size_t pos = 0x10D; pos + 1 < image.size(); pos += 2) {
        if (image.readUint16(pos) == 0) ++strings;
    }
    EXPECT_EQ(strings, 11);
}
