/*
 * Builds S98 images in memory with io::buildS98Image and checks them byte by byte: the header
 * fields, the device entries from 0x20, the dump from 0x80 with its 0xFD end byte, and the
 * optional tag behind it. The tests share buildImage, which fixes the clock and the timer value,
 * so each varies only target, dump, loop or tag.
 */
#include <gtest/gtest.h>

#include "io/s98_image.hpp"

namespace
{
constexpr uint32_t chipClock = 7987200;

ByteBuffer buildImage(uint32_t target, const std::vector<uint8_t>& dump, bool loop, uint32_t loopPos, bool tagOn,
                      const S98Tag& tag = {})
{
    ByteBuffer out;
    io::buildS98Image(out, target, dump, chipClock, 1000, loop, loopPos, tagOn, tag);
    return out;
}

// 69 bytes; with "[S98]", the three-byte UTF-8 mark and the final NUL, an empty tag takes 78.
const std::string bareTagLines = "title=\nartist=\ngame=\nyear=\ngenre=\ncomment=\ncopyright=\ns98by=\nsystem=\n";
}  // namespace

TEST(S98ImageTest, EmptyDumpWithoutTagIs129Bytes)
{
    ByteBuffer image = buildImage(1, {}, false, 0, false);
    // 0x80 bytes of header and the end byte; an empty dump adds nothing.
    ASSERT_EQ(image.size(), 129u);
    EXPECT_EQ(image.readString(0, 4), "S983");
    EXPECT_EQ(image.readUint32(0x04), 1u);
    EXPECT_EQ(image.readUint32(0x08), 1000u);
    EXPECT_EQ(image.readUint32(0x0C), 0u);
    EXPECT_EQ(image.readUint32(0x10), 0u);
    EXPECT_EQ(image.readUint32(0x14), 0x80u);
    EXPECT_EQ(image.readUint32(0x18), 0u);
    EXPECT_EQ(image.readUint32(0x1C), 1u);
    EXPECT_EQ(image.readUint32(0x20), 4u);
    EXPECT_EQ(image.readUint32(0x24), chipClock);
    for (size_t pos = 0x28; pos < 0x80; ++pos)
        EXPECT_EQ(image.readUint8(pos), 0) << pos;
    EXPECT_EQ(image.readUint8(0x80), 0xFD);
}

TEST(S98ImageTest, TargetsGiveTheirDeviceEntries)
{
    struct Device
    {
        uint32_t type;
        uint32_t clock;
    };
    struct Case
    {
        uint32_t target;
        std::vector<Device> devices;
    };
    // The low digit selects the first entry and the high digit adds another; 0x20 alone moves up
    // to the first place. In 0x32 both high bits are set, and 0x10 wins over 0x20: type 15, not
    // type 1. Clocks other than chipClock are its half, 3993600, or its quarter, 1996800.
    const Case cases[] = {
        {0x00, {}},
        {0x01, {{4, chipClock}}},
        {0x02, {{3, chipClock}}},
        {0x04, {{2, 3993600}}},
        {0x08, {{4, chipClock}}},
        {0x21, {{4, chipClock}, {1, 3993600}}},
        {0x24, {{2, 3993600}, {1, 3993600}}},
        {0x14, {{2, 3993600}, {15, 1996800}}},
        {0x32, {{3, chipClock}, {15, 1996800}}},
        {0x20, {{1, 3993600}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        ByteBuffer image = buildImage(c.target, {}, false, 0, false);
        ASSERT_EQ(image.size(), 129u);
        ASSERT_EQ(image.readUint32(0x1C), c.devices.size());
        size_t pos = 0x20;
        for (const Device& d : c.devices) {
            EXPECT_EQ(image.readUint32(pos), d.type);
            EXPECT_EQ(image.readUint32(pos + 4), d.clock);
            EXPECT_EQ(image.readUint32(pos + 8), 0u);
            EXPECT_EQ(image.readUint32(pos + 12), 0u);
            pos += 16;
        }
        // Unused entry space stays zero, so the dump begins at 0x80 however many devices there
        // are.
        for (; pos < 0x80; ++pos)
            EXPECT_EQ(image.readUint8(pos), 0) << pos;
    }
}

TEST(S98ImageTest, DumpLoopAndTagOffsets)
{
    const std::vector<uint8_t> dump = {0x00, 0x28, 0xF0, 0xFF, 0xFE, 0x05};
    const uint32_t n = static_cast<uint32_t>(dump.size());
    // Loop position 3 counts from the start of the dump and is stored as file offset 0x83. The tag
    // offset is 0x80 + 6 + 1 = 0x87, just behind the end byte.
    ByteBuffer image = buildImage(1, dump, true, 3, true);
    ASSERT_EQ(image.size(), 0x81 + n + 78);
    EXPECT_EQ(image.readUint32(0x10), 0x80 + n + 1);
    EXPECT_EQ(image.readUint32(0x18), 0x80u + 3);
    for (uint32_t i = 0; i < n; ++i)
        EXPECT_EQ(image.readUint8(0x80 + i), dump[i]);
    EXPECT_EQ(image.readUint8(0x80 + n), 0xFD);
    EXPECT_EQ(image.readString(0x81 + n, 78), "[S98]\xEF\xBB\xBF" + bareTagLines + std::string(1, '\0'));
    // Without the loop flag the position is ignored.
    EXPECT_EQ(buildImage(1, dump, false, 3, false).readUint32(0x18), 0u);
}

TEST(S98ImageTest, TagValuesFollowTheirKeysWithoutLineBreaksOrNuls)
{
    S98Tag tag;
    tag.title = "Title \xE6\x9B\xB2";
    tag.artist = "two\nlines";
    // The explicit length keeps the text behind the NUL, where a plain literal would stop after
    // "nul".
    tag.game = std::string("nul\0inside", 10);
    tag.system = "PC-98\n";
    ByteBuffer image = buildImage(1, {}, false, 0, true, tag);
    const std::string expected = "[S98]\xEF\xBB\xBF"
                                 "title=Title \xE6\x9B\xB2\nartist=twolines\ngame=nulinside\nyear=\ngenre=\n"
                                 "comment=\ncopyright=\ns98by=\nsystem=PC-98\n" +
                                 std::string(1, '\0');
    ASSERT_EQ(image.size(), 0x81 + expected.size());
    EXPECT_EQ(image.readString(0x81, expected.size()), expected);
}
