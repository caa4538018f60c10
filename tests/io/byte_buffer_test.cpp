/*
 * Checks a growable byte container through hand-laid images: values are appended, then read back
 * at explicit offsets in other widths or signedness, so the expected results fix the byte layout
 * as well as the round trip. Bounds tests use positions near the end of a six-byte buffer and
 * compare its contents afterwards. The remaining tests cover overwriting in place, which must keep
 * the size, and copying by range, string, vector, array or whole buffer.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include "io/byte_buffer.hpp"

namespace
{
ByteBuffer bufferOf(std::initializer_list<uint8_t> bytes)
{
    ByteBuffer buffer;
    for (uint8_t b : bytes)
        buffer.appendUint8(b);
    return buffer;
}
}  // namespace

TEST(ByteBufferTest, MultiByteValuesAreLittleEndianAndSignedReadsShareTheBytes)
{
    ByteBuffer buffer;
    buffer.appendUint16(0x1234);
    buffer.appendUint32(0x10600);
    // -2 is stored as FE FF FF FF at offset 6, so the signed and unsigned reads below see the same
    // four bytes as -2 and 0xFFFFFFFE.
    buffer.appendInt32(-2);
    buffer.appendInt8(-1);

    EXPECT_EQ(buffer.size(), 11u);
    EXPECT_EQ(buffer.readUint8(0), 0x34);
    EXPECT_EQ(buffer.readUint8(1), 0x12);
    EXPECT_EQ(buffer.readUint16(0), 0x1234);
    EXPECT_EQ(buffer.toVector(), (std::vector<char>{0x34, 0x12, 0x00, 0x06, 0x01, 0x00, char(0xFE), char(0xFF),
                                                    char(0xFF), char(0xFF), char(0xFF)}));
    EXPECT_EQ(buffer.readUint32(2), 0x10600u);
    EXPECT_EQ(buffer.readInt32(6), -2);
    EXPECT_EQ(buffer.readUint32(6), 0xFFFFFFFEu);
    EXPECT_EQ(buffer.readInt8(10), -1);
    EXPECT_EQ(buffer.readChar(10), char(-1));

    ByteBuffer ones = bufferOf({0xFF, 0xFF});
    EXPECT_EQ(ones.readInt16(0), -1);
    EXPECT_EQ(ones.readUint16(0), 65535);
}

TEST(ByteBufferTest, SpansPastTheEndFailWithoutChangingAnything)
{
    ByteBuffer empty;
    EXPECT_EQ(empty.size(), 0u);
    EXPECT_THROW(empty.readUint8(0), std::out_of_range);
    EXPECT_THROW(empty.writeUint8(0, 1), std::out_of_range);

    ByteBuffer buffer = bufferOf({1, 2, 3, 4, 5, 6});
    const size_t n = buffer.size();
    EXPECT_THROW(buffer.readUint32(n - 2), std::out_of_range);
    EXPECT_THROW(buffer.readInt16(n - 1), std::out_of_range);
    EXPECT_THROW(buffer.readString(n - 1, 2), std::out_of_range);
    EXPECT_THROW(buffer.getSubContainer(n - 1, 2), std::out_of_range);
    EXPECT_THROW(buffer.writeUint16(n - 1, 0xAAAA), std::out_of_range);
    // Three of the four bytes would still fit here. The final content check therefore also catches
    // a write that stores what fits before it throws.
    EXPECT_THROW(buffer.writeUint32(n - 3, 0xAAAAAAAA), std::out_of_range);
    EXPECT_THROW(buffer.writeString(n - 1, "ab"), std::out_of_range);
    // A position so large that position + length wraps around must fail too.
    EXPECT_THROW(buffer.readString(SIZE_MAX, 2), std::out_of_range);
    // 2 + SIZE_MAX wraps to 1, which would pass a plain comparison of the sum with the size of 6.
    EXPECT_THROW(buffer.getSubContainer(2, SIZE_MAX), std::out_of_range);
    EXPECT_EQ(buffer.toVector(), (std::vector<char>{1, 2, 3, 4, 5, 6}));
}

TEST(ByteBufferTest, BackPatchedLengthCountsFromItsOwnField)
{
    ByteBuffer buffer;
    buffer.appendString("ID");
    const size_t pos = buffer.size();
    buffer.appendUint32(0);
    for (int i = 0; i < 12; ++i)
        buffer.appendUint8(static_cast<uint8_t>(i));
    // The field starts at 2, after "ID", and the finished buffer holds 2 + 4 + 12 = 18 bytes, so
    // the stored length is 18 - 2 = 16: it includes its own four bytes but not the tag.
    buffer.writeUint32(pos, static_cast<uint32_t>(buffer.size() - pos));
    EXPECT_EQ(buffer.readUint32(pos), 16u);

    buffer.writeUint16(pos, 0xBEEF);
    buffer.writeString(0, "XY");
    EXPECT_EQ(buffer.readUint16(pos), 0xBEEF);
    EXPECT_EQ(buffer.readString(0, 2), "XY");
    EXPECT_EQ(buffer.size(), 18u);
}

TEST(ByteBufferTest, SubContainersStringsAndAppendsCopyExactly)
{
    ByteBuffer buffer = bufferOf({10, 11, 12, 13, 14, 15, 16});
    EXPECT_EQ(buffer.getSubContainer(4, 0).size(), 0u);
    ByteBuffer sub = buffer.getSubContainer(2, 3);
    EXPECT_EQ(sub.size(), 3u);
    EXPECT_EQ(sub.readUint8(0), 12);
    EXPECT_EQ(sub.readUint16(1), 0x0E0D);
    // A position equal to the size is valid as long as the length is zero.
    EXPECT_EQ(buffer.getSubContainer(7, 0).size(), 0u);

    ByteBuffer text;
    text.appendString("");
    EXPECT_EQ(text.size(), 0u);
    // The explicit length keeps the embedded zero byte; building the string from the literal alone
    // would stop after "a".
    text.appendString(std::string("a\0b", 3));
    EXPECT_EQ(text.readString(0, 3), std::string("a\0b", 3));
    EXPECT_EQ(text.readString(1, 0), "");

    text.appendVector(std::vector<char>{'x'});
    text.appendVector(std::vector<uint8_t>{0xC0});
    const uint8_t raw[] = {1, 2};
    text.appendArray(raw, 2);
    text.appendByteBuffer(sub);
    EXPECT_EQ(text.toVector(), (std::vector<char>{'a', 0, 'b', 'x', char(0xC0), 1, 2, 12, 13, 14}));
}
