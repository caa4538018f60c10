/*
 * Checks the message, file type and position carried by the file error classes, and the packing of
 * version numbers into hexadecimal digits that read as decimal. The errors are also thrown and
 * caught through their base class, since that is how a general handler meets them. The version
 * tests cover both ends of the accepted range and compare packed values.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include "io/file_io_error.hpp"
#include "io/version.hpp"

TEST(FileIOErrorTest, EachClassHasItsTextTypeAndPosition)
{
    for (FileType type :
         {FileType::MODULE, FileType::INSTRUMENT, FileType::WAV, FileType::VGM, FileType::BANK, FileType::S98}) {
        io::FileCorruptionError corruption(type, 0);
        EXPECT_STREQ(corruption.what(), "File corruption error");
        EXPECT_EQ(corruption.getFileType(), type);
        EXPECT_EQ(corruption.getFailedPosition(), 0u);
        EXPECT_STREQ(io::FileVersionError(type).what(), "File version error");
        EXPECT_STREQ(io::FileUnsupportedError(type).what(), "File unsupported error");
        EXPECT_EQ(io::FileNotExistError(type).getFileType(), type);
    }

    try {
        throw io::FileCorruptionError(FileType::BANK, 1234567);
    } catch (const io::FileIOError& e) {
        // The position is reached through the derived class, so the handler must catch by
        // reference; catching by value would slice the object and this cast would give null.
        const auto* corruption = dynamic_cast<const io::FileCorruptionError*>(&e);
        ASSERT_NE(corruption, nullptr);
        io::FileCorruptionError copy = *corruption;
        EXPECT_EQ(copy.getFailedPosition(), 1234567u);
        EXPECT_EQ(copy.getFileType(), FileType::BANK);
    }
    // The numeric values are pinned, so inserting or reordering file types fails here.
    EXPECT_EQ(static_cast<int>(FileType::S98), 5);
    EXPECT_EQ(static_cast<int>(FileType::BANK), 4);
}

TEST(VersionTest, PacksEachPartAsDecimalDigits)
{
    EXPECT_EQ(Version::uitobcd(1, 6, 0), 0x10600u);
    EXPECT_EQ(Version::uitobcd(99, 99, 99), 0x999999u);
    EXPECT_EQ(Version::uitobcd(0, 0, 0), 0u);
    // Each part takes two hexadecimal digits, so revision 10 is packed as 0x10, not 0x0A.
    EXPECT_EQ(Version::uitobcd(1, 2, 10), 0x10210u);
    EXPECT_LT(Version::uitobcd(1, 0, 9), Version::uitobcd(1, 1, 0));

    // 100 is the first value that needs a third digit, and 255 is the largest a uint8_t can hold.
    for (auto [major, minor, revision] : {std::tuple<int, int, int>{100, 0, 0}, {0, 100, 0}, {0, 0, 255}}) {
        try {
            Version::uitobcd(static_cast<uint8_t>(major), static_cast<uint8_t>(minor), static_cast<uint8_t>(revision));
            ADD_FAILURE() << "no exception for " << major << "." << minor << "." << revision;
        } catch (const std::out_of_range& e) {
            EXPECT_STREQ(e.what(), "[Version::uitobcd] Argument error: out of range");
        }
    }
    EXPECT_EQ(Version::toString(0, 5, 0), "0.5.0");
    // The text form has no two-digit limit, so 200 is accepted here.
    EXPECT_EQ(Version::toString(1, 10, 200), "1.10.200");
}
