#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include "helpers/file_size_limit.hpp"
#include "helpers/small_tmpfs.hpp"
#include "io/file_storage.hpp"

namespace
{
ByteBuffer patternBuffer(size_t size, uint8_t seed)
{
    ByteBuffer buffer;
    for (size_t i = 0; i < size; ++i)
        buffer.appendUint8(static_cast<uint8_t>(seed + i * 7));
    return buffer;
}

std::vector<char> fileBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QByteArray all = file.readAll();
    return std::vector<char>(all.begin(), all.end());
}

}  // namespace

TEST(FileStorageTest, WritesReplaceTheFileAndReadBackWhole)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.filePath("song.hqm").toStdString();

    ByteBuffer first = patternBuffer(100000, 3);
    std::string error;
    ASSERT_TRUE(io::writeFileAtomically(path, first, &error)) << error;
    ByteBuffer second = patternBuffer(10, 9);
    ASSERT_TRUE(io::writeFileAtomically(path, second, &error)) << error;

    auto read = io::readWholeFile(path, &error);
    ASSERT_TRUE(read.has_value()) << error;
    EXPECT_EQ(read->toVector(), second.toVector());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"song.hqm"});

    ByteBuffer empty;
    ASSERT_TRUE(io::writeFileAtomically(path, empty, &error)) << error;
    EXPECT_EQ(io::readWholeFile(path)->size(), 0u);
}

TEST(FileStorageTest, FailedWritesLeaveTheOldFileAndNoTemporaryFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("song.hqm");
    ByteBuffer original = patternBuffer(1000, 1);
    ASSERT_TRUE(io::writeFileAtomically(path.toStdString(), original));

    // The disk fills up at `limit` bytes of a `size`-byte image: during the
    // first write, or only when the last piece still held in the write buffer
    // goes out (small images are buffered whole), or a few bytes short of the
    // end of a full buffer.
    constexpr size_t buffer = 16384;
    struct Case
    {
        size_t size;
        rlim_t limit;
    };
    const Case cases[] = {{1 << 20, 4096},
                          {10000, 9997},
                          {buffer, buffer - 3},
                          {2 * buffer + 700, 2 * buffer - 5},
                          {5 * buffer, 5 * buffer - 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE("size " + std::to_string(c.size) + ", limit " + std::to_string(c.limit));
        {
            FileSizeLimit diskFull(c.limit);
            ASSERT_TRUE(diskFull.active());
            std::string error;
            EXPECT_FALSE(io::writeFileAtomically(path.toStdString(), patternBuffer(c.size, 5), &error));
            EXPECT_EQ(error, std::strerror(EFBIG));
        }
        EXPECT_EQ(fileBytes(path), original.toVector());
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"song.hqm"});
    }
    {
        // Exactly at the limit still fits.
        FileSizeLimit diskFull(10000);
        ASSERT_TRUE(diskFull.active());
        EXPECT_TRUE(io::writeFileAtomically(path.toStdString(), patternBuffer(10000, 2)));
    }
    EXPECT_EQ(fileBytes(path), patternBuffer(10000, 2).toVector());

    std::string error;
    EXPECT_FALSE(io::writeFileAtomically(dir.filePath("missing/song.hqm").toStdString(), original, &error));
    EXPECT_FALSE(error.empty());
}

// A disk with room for part of the image: the write stops part-way, and the reason given
// is the system's whether the image fits the write buffer whole or not.
TEST(FileStorageTest, ADiskWithRoomForPartOfTheImageSaysItIsFull)
{
    SmallTmpfs disk;
    if (!disk.mounted()) GTEST_SKIP() << "a tmpfs cannot be mounted here";
    // The room left is counted in the tmpfs's pages.
    const long page = ::sysconf(_SC_PAGESIZE);
    if (page != 4096) GTEST_SKIP() << "the cases are laid out for pages of 4096 bytes, not " << page;
    const QString path = QDir(disk.path()).filePath("song.hqm");
    const ByteBuffer original = patternBuffer(1000, 1);
    ASSERT_TRUE(io::writeFileAtomically(path.toStdString(), original));

    // Fills the disk, then frees `room` bytes of it for each case.
    ASSERT_TRUE(disk.leaveRoom(0));
    ASSERT_GE(disk.filled(), 8 * page);
    struct Case
    {
        size_t size;
        qint64 room;
    };
    const Case cases[] = {{3000, 0},         {4100, page},      {5000, page},      {8292, 2 * page}, {12000, page},
                          {16000, 3 * page}, {16384, 2 * page}, {16385, 3 * page}, {20000, 4 * page}};
    for (const Case& c : cases) {
        SCOPED_TRACE("size " + std::to_string(c.size) + ", room " + std::to_string(c.room));
        ASSERT_TRUE(disk.leaveRoom(c.room));
        std::string error;
        EXPECT_FALSE(io::writeFileAtomically(path.toStdString(), patternBuffer(c.size, 5), &error));
        EXPECT_EQ(error, std::strerror(ENOSPC));
        EXPECT_EQ(fileBytes(path), original.toVector());
        EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files), (QStringList{"filler", "song.hqm"}));
    }
}

TEST(FileStorageTest, ReadingRefusesMissingAndOversizedFiles)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    std::string error;
    EXPECT_FALSE(io::readWholeFile(dir.filePath("none.hqm").toStdString(), &error).has_value());
    EXPECT_FALSE(error.empty());

    const std::string path = dir.filePath("big.wav").toStdString();
    ASSERT_TRUE(io::writeFileAtomically(path, patternBuffer(5000, 0)));
    EXPECT_FALSE(io::readWholeFile(path, nullptr, 4999).has_value());
    EXPECT_EQ(io::readWholeFile(path, nullptr, 5000)->size(), 5000u);
}
