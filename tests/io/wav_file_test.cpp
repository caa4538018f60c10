/*
 * Checks WavFile as a writer and as a reader of RIFF data built in memory. The builders nest:
 * formatBody or extensibleBody makes the format fields, appendChunk wraps a body, riff adds the
 * outer header and fixes its size, and fileWithFormat or standardFile joins these into a minimal
 * file. The reader tests cover files refused as damaged at an exact position, irregular files
 * whose samples must still be recovered, and intact files in encodings that are refused as
 * unsupported.
 */
#include <gtest/gtest.h>

#include <functional>
#include "io/file_io_error.hpp"
#include "io/wav_file.hpp"

namespace
{
// Fields in the order they are stored. None is derived from another, so a test can make them
// contradict each other; the defaults agree, as 2 channels * 2 bytes = 4 and 44100 * 4 = 176400.
struct Format
{
    uint16_t code = 1;
    uint16_t channels = 2;
    uint32_t rate = 44100;
    uint32_t byteRate = 176400;
    uint16_t blockAlign = 4;
    uint16_t bits = 16;
};

// A chunk as RIFF lays it out: a body of odd length is followed by a pad byte that the
// length does not count.
void appendChunk(ByteBuffer& file, const std::string& id, const ByteBuffer& body)
{
    file.appendString(id);
    file.appendUint32(static_cast<uint32_t>(body.size()));
    file.appendByteBuffer(body);
    if (body.size() % 2 != 0) file.appendUint8(0);
}

// The body has 16 bytes; with the 8-byte chunk header, a format chunk at 12 ends at 36.
ByteBuffer formatBody(const Format& f)
{
    ByteBuffer body;
    body.appendUint16(f.code);
    body.appendUint16(f.channels);
    body.appendUint32(f.rate);
    body.appendUint32(f.byteRate);
    body.appendUint16(f.blockAlign);
    body.appendUint16(f.bits);
    return body;
}

// The WAVE_FORMAT_EXTENSIBLE form of a format: code 0xFFFE, the extension of 22 bytes
// (valid bits, speaker mask) and the sub-format whose first two bytes are `subFormat`.
ByteBuffer extensibleBody(Format f, uint16_t subFormat, uint16_t extensionSize = 22)
{
    f.code = 0xFFFE;
    ByteBuffer body = formatBody(f);
    // Just the length field changes with extensionSize; the 22 bytes that follow are written in
    // full anyway.
    body.appendUint16(extensionSize);
    body.appendUint16(f.bits);
    body.appendUint32(f.channels == 1 ? 0x4 : 0x3);
    body.appendUint16(subFormat);
    // With the 2 bytes of subFormat these 14 complete the 16-byte identifier, and 2 + 4 + 16 = 22.
    for (uint8_t b : {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71})
        body.appendUint8(b);
    return body;
}

ByteBuffer bytesBody(std::initializer_list<uint8_t> bytes)
{
    ByteBuffer body;
    for (uint8_t b : bytes)
        body.appendUint8(b);
    return body;
}

// "RIFF", the size field fixed up to match, "WAVE", then the chunks.
ByteBuffer riff(const std::function<void(ByteBuffer&)>& chunks)
{
    ByteBuffer file;
    file.appendString("RIFF");
    // The size is unknown until the chunks are appended, so a 0 holds its place.
    file.appendUint32(0);
    file.appendString("WAVE");
    chunks(file);
    // The size leaves out the 8 bytes of the id and of the field itself. Bytes a caller appends to
    // the returned file are therefore outside the RIFF chunk.
    file.writeUint32(4, static_cast<uint32_t>(file.size() - 8));
    return file;
}

ByteBuffer fileWithFormat(const ByteBuffer& format)
{
    return riff([&](ByteBuffer& file) {
        appendChunk(file, "fmt ", format);
        appendChunk(file, "data", bytesBody({1, 2, 3, 4, 5, 6, 7, 8}));
    });
}

ByteBuffer standardFile(const Format& f = {}) { return fileWithFormat(formatBody(f)); }

// Exceptions of other types pass through and fail the test by themselves. An accepted file returns
// UINT64_MAX, which equals no expected position.
uint64_t readFailurePosition(const ByteBuffer& file)
{
    try {
        WavFile wav(file);
    } catch (const io::FileCorruptionError& e) {
        EXPECT_EQ(e.getFileType(), FileType::WAV);
        return e.getFailedPosition();
    }
    ADD_FAILURE() << "the file was accepted";
    return UINT64_MAX;
}
}  // namespace

TEST(WavFileTest, WriterHeaderAndStoredSamples)
{
    WavFile wav(44100, 2, 16);
    const ByteBuffer& image = wav.getImage();
    ASSERT_EQ(image.size(), 44u);
    EXPECT_EQ(image.readString(0, 4), "RIFF");
    EXPECT_EQ(image.readUint32(4), 36u);
    EXPECT_EQ(image.readString(8, 8), "WAVEfmt ");
    EXPECT_EQ(image.readUint32(16), 16u);
    EXPECT_EQ(image.readUint16(20), 1);
    EXPECT_EQ(image.readUint16(22), 2);
    EXPECT_EQ(image.readUint32(24), 44100u);
    EXPECT_EQ(image.readUint32(28), 176400u);
    EXPECT_EQ(image.readUint16(32), 4);
    EXPECT_EQ(image.readUint16(34), 16);
    EXPECT_EQ(image.readString(36, 4), "data");
    EXPECT_EQ(image.readUint32(40), 0u);

    int16_t frames[20];
    for (int i = 0; i < 20; ++i)
        frames[i] = static_cast<int16_t>(i * 1000 - 9000);
    // The count is in frames: 10 stereo frames are 20 values or 40 bytes, so the file grows to 84
    // and the RIFF size to 76. The last value, 19 * 1000 - 9000 = 10000, sits at byte 38.
    wav.storeSample(frames, 10);
    EXPECT_EQ(wav.getImage().size(), 84u);
    EXPECT_EQ(wav.getImage().readUint32(4), 76u);
    EXPECT_EQ(wav.getImage().readUint32(40), 40u);
    ByteBuffer sample = wav.getSample();
    ASSERT_EQ(sample.size(), 40u);
    EXPECT_EQ(sample.readInt16(0), -9000);
    EXPECT_EQ(sample.readInt16(38), 10000);
}

TEST(WavFileTest, ReaderKeepsFormatAndSkipsOtherChunks)
{
    WavFile plain(standardFile({1, 1, 22050, 44100, 2, 16}));
    EXPECT_EQ(plain.getChannelCount(), 1);
    EXPECT_EQ(plain.getSampleRate(), 22050u);
    EXPECT_EQ(plain.getSample().toVector(), (std::vector<char>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(plain.getImage().readUint32(4), 44u);
    EXPECT_EQ(plain.getImage().readUint32(40), 8u);

    // A LIST chunk in between, a format chunk with extra bytes, and two data chunks.
    ByteBuffer longFormat = formatBody({});
    // The extra field makes the format body 18 bytes long, so the reader must step by the chunk
    // length and not by a fixed 16.
    longFormat.appendUint16(0);
    ByteBuffer file = riff([&](ByteBuffer& f) {
        appendChunk(f, "fmt ", longFormat);
        // The 5-byte body is odd, so appendChunk pads it and the reader has to skip 6 bytes to
        // find the data.
        appendChunk(f, "LIST", bytesBody({'I', 'N', 'F', 'O', 0}));
        appendChunk(f, "data", bytesBody({1, 2, 3, 4}));
        appendChunk(f, "data", bytesBody({5, 6, 7, 8, 9, 10, 11, 12}));
    });
    WavFile wav(file);
    EXPECT_EQ(wav.getChannelCount(), 2);
    EXPECT_EQ(wav.getSample().toVector(), (std::vector<char>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(wav.getImage().readUint32(40), 8u);
    EXPECT_EQ(wav.getImage().readUint32(4), 48u);
    // The image gets a 16-byte format chunk again, without the two extra bytes of the input.
    EXPECT_EQ(wav.getImage().readUint32(16), 16u);
}

TEST(WavFileTest, DamagedFilesAreRefusedAtTheFailingField)
{
    // The fields lie at fmt + 8 code, + 10 channels, + 12 rate, + 16 byte rate, + 20 block align
    // and + 22 bits; fmt + 24 is the end of a 16-byte body.
    const size_t fmt = 12;  // position of the format chunk in standardFile
    ByteBuffer notRiff = standardFile();
    notRiff.writeString(0, "RIFX");
    ByteBuffer notWave = standardFile();
    notWave.writeString(8, "AVI ");
    // The header promises 16 bytes and 4 follow, so the file ends at 12 + 8 + 4 = 24, where the
    // rate would be.
    ByteBuffer cutFormat = riff([](ByteBuffer& f) {
        f.appendString("fmt ");
        f.appendUint32(16);
        f.appendUint16(1);
        f.appendUint16(2);
    });
    // Two bytes cannot hold a chunk header; the position expected is where that header starts, 36.
    ByteBuffer cutChunkHeader = riff([](ByteBuffer& f) {
        appendChunk(f, "fmt ", formatBody({}));
        f.appendString("da");
    });
    ByteBuffer noFormat = riff([](ByteBuffer& f) { appendChunk(f, "data", bytesBody({1, 2})); });
    ByteBuffer noData = riff([](ByteBuffer& f) {
        appendChunk(f, "fmt ", formatBody({}));
        appendChunk(f, "LIST", bytesBody({'I', 'N', 'F', 'O', 0}));
    });
    // The sizes a program streaming to a pipe leaves do not make a cut file whole.
    ByteBuffer placeholderCutFormat = cutFormat;
    // The size now claims far more than the file holds, yet the failing position stays that of the
    // file with a correct size.
    placeholderCutFormat.writeUint32(4, 0x7FFFF024u);
    ByteBuffer placeholderNoData = noData;
    placeholderNoData.writeUint32(4, 0x7FFFF024u);
    ByteBuffer noDataBeforeTrailer = noData;
    // The RIFF size is left as it was, so these three bytes lie beyond the chunk and the failure
    // is reported at the chunk's end, not the file's.
    noDataBeforeTrailer.appendString("TAG");

    struct Case
    {
        const char* what;
        ByteBuffer file;
        uint64_t position;
    };
    // A contradiction is reported at the later field: 44100 * 4 is not 176000, which shows at the
    // block align, fmt + 20. The rows with a wrong block align keep the byte rate consistent with
    // it, such as 44100 * 8 = 352800, so that this check passes and the one at fmt + 22 fails.
    const Case cases[] = {
        {"not RIFF", notRiff, 0},
        {"not WAVE", notWave, 8},
        {"zero channels", standardFile({1, 0, 44100, 0, 0, 16}), fmt + 10},
        {"zero rate", standardFile({1, 2, 0, 0, 4, 16}), fmt + 12},
        {"byte rate not rate times block align", standardFile({1, 2, 44100, 176000, 4, 16}), fmt + 20},
        {"block align not twice the channels", standardFile({1, 1, 44100, 176400, 4, 16}), fmt + 22},
        {"block align not three times the channels of 24 bits", standardFile({1, 2, 44100, 352800, 8, 24}), fmt + 22},
        {"no bits per sample", standardFile({1, 1, 44100, 0, 0, 0}), fmt + 22},
        {"extensible without its extension", standardFile({0xFFFE, 1, 44100, 88200, 2, 16}), fmt + 24},
        {"extensible with a short extension", fileWithFormat(extensibleBody({1, 1, 44100, 88200, 2, 16}, 1, 10)),
         fmt + 24},
        {"format fields cut off", cutFormat, fmt + 12},
        {"chunk header cut off", cutChunkHeader, fmt + 24},
        {"no format chunk", noFormat, 12},
        {"no data chunk", noData, noData.size()},
        {"placeholder sizes, the file ending inside the format", placeholderCutFormat, fmt + 12},
        {"placeholder sizes and no data chunk", placeholderNoData, placeholderNoData.size()},
        {"no data chunk before bytes after the RIFF chunk", noDataBeforeTrailer, noData.size()},
        {"only a header", ByteBuffer(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(readFailurePosition(c.file), c.position);
    }
}

TEST(WavFileTest, FilesAsOtherProgramsWriteThemGiveTheirFrames)
{
    // 300 mono frames of 16 bits.
    ByteBuffer frames;
    // Frame i holds 7 * i, so lost or shifted bytes show up when the 600 bytes are compared.
    for (int i = 0; i < 300; ++i)
        frames.appendUint16(static_cast<uint16_t>(i * 7));
    const Format mono{1, 1, 22050, 44100, 2, 16};
    const ByteBuffer info = bytesBody({'I', 'N', 'F', 'O', 'I', 'N', 'A', 'M', 1, 0, 0, 0, 'x'});  // 13 bytes
    ByteBuffer oddData = frames;
    oddData.appendUint8(0x55);  // half a frame
    // Sizes left as a streaming writer leaves them.
    auto streamed = [&](uint32_t riffSize, uint32_t dataSize, const ByteBuffer& tail) {
        // Both sizes are written as given, and tail follows the samples directly with no pad byte.
        ByteBuffer file;
        file.appendString("RIFF");
        file.appendUint32(riffSize);
        file.appendString("WAVE");
        appendChunk(file, "fmt ", formatBody(mono));
        file.appendString("data");
        file.appendUint32(dataSize);
        file.appendByteBuffer(frames);
        file.appendByteBuffer(tail);
        return file;
    };
    const ByteBuffer halfFrame = bytesBody({0x55});
    // An odd chunk without its pad byte. The first frame is silent, so the position after
    // the missing pad byte before the samples' header reads "ataX" and a length of 2.
    const ByteBuffer shortInfo = bytesBody({'I', 'N', 'F', 'O', 0});
    auto appendUnpadded = [](ByteBuffer& file, const std::string& id, const ByteBuffer& body) {
        file.appendString(id);
        file.appendUint32(static_cast<uint32_t>(body.size()));
        file.appendByteBuffer(body);
    };
    // The tail goes on after riff has fixed the size, so it lies outside the RIFF chunk.
    auto plain = [&](const ByteBuffer& tail) {
        ByteBuffer file = riff([&](ByteBuffer& f) {
            appendChunk(f, "fmt ", formatBody(mono));
            appendChunk(f, "data", frames);
        });
        file.appendByteBuffer(tail);
        return file;
    };
    ByteBuffer tag;
    tag.appendString("TAG");
    for (int i = 3; i < 128; ++i)
        tag.appendUint8(i < 33 ? 'x' : 0);
    // The RIFF size as a writer may get it wrong: short of the samples, or beyond the end.
    ByteBuffer riffShortOfData = plain(ByteBuffer());
    // A value of size - 8 would be right; size - 9 puts the declared end one byte inside the
    // samples. The 300 frames are still expected, so the data length decides here.
    riffShortOfData.writeUint32(4, static_cast<uint32_t>(riffShortOfData.size() - 9));
    ByteBuffer riffPastEnd = plain(ByteBuffer());
    // Adding 8 to this in 32 bits wraps to 6, in front of the first chunk.
    riffPastEnd.writeUint32(4, 0xFFFFFFFEu);
    // A data size past the end of the file: the samples end with the chunks, not with the
    // trailer after them.
    const size_t dataSizePos = 12 + 8 + 16 + 4;
    ByteBuffer dataPastEnd = plain(halfFrame);
    dataPastEnd.writeUint32(4, static_cast<uint32_t>(dataPastEnd.size() - 8));
    // The data claims 602 bytes where 601 follow. The expected 600 show that samples cut short are
    // trimmed to whole frames, unlike a complete chunk of odd length.
    dataPastEnd.writeUint32(dataSizePos, 602);
    ByteBuffer dataPastEndBeforeTag = plain(tag);
    // The RIFF size of 636 still ends the samples at 644, which keeps the 128 tag bytes out.
    dataPastEndBeforeTag.writeUint32(dataSizePos, 0x7FFFF000u);
    struct Case
    {
        const char* what;
        ByteBuffer file;
        size_t frames;
        bool withHalfFrame = false;  // a data chunk of odd length keeps its last byte
    };
    // In the streamed rows the sizes carry no usable length: 0 must not be taken for an empty data
    // chunk, nor the large values for a damaged file. The samples run to the end of the file, less
    // an incomplete frame.
    const Case cases[] = {
        {"an odd chunk with its pad byte before data", riff([&](ByteBuffer& f) {
             appendChunk(f, "fmt ", formatBody(mono));
             appendChunk(f, "LIST", info);
             appendChunk(f, "data", frames);
         }),
         300},
        {"an odd chunk with its pad byte after data", riff([&](ByteBuffer& f) {
             appendChunk(f, "fmt ", formatBody(mono));
             appendChunk(f, "data", frames);
             appendChunk(f, "LIST", info);
         }),
         300},
        {"data of odd length with its pad byte at the end", riff([&](ByteBuffer& f) {
             appendChunk(f, "fmt ", formatBody(mono));
             appendChunk(f, "data", oddData);
         }),
         300, true},
        {"data of odd length ending the file without its pad byte",
         [&] {
             ByteBuffer file = riff([&](ByteBuffer& f) {
                 appendChunk(f, "fmt ", formatBody(mono));
                 appendChunk(f, "data", oddData);
             });
             // Dropping the last byte removes the pad, and the RIFF size is lowered to match, so
             // the file ends with its 601st sample byte.
             ByteBuffer cut = file.getSubContainer(0, file.size() - 1);
             cut.writeUint32(4, static_cast<uint32_t>(cut.size() - 8));
             return cut;
         }(),
         300, true},
        {"RIFF and data sizes 0xFFFFFFFF", streamed(0xFFFFFFFFu, 0xFFFFFFFFu, ByteBuffer()), 300},
        {"RIFF and data sizes 0", streamed(0, 0, ByteBuffer()), 300},
        {"RIFF size 0, data size 0xFFFFFFFF", streamed(0, 0xFFFFFFFFu, ByteBuffer()), 300},
        {"streamed, cut in the middle of a frame", streamed(0xFFFFFFFFu, 0xFFFFFFFFu, halfFrame), 300},
        {"an odd chunk without its pad byte before data", riff([&](ByteBuffer& f) {
             appendChunk(f, "fmt ", formatBody(mono));
             // The data length 600 is 0x258, stored as 58 02 00 00. Read one byte late, the id is
             // "ata" and 0x58 and the length is 02 00 00 with the first 00 of the silent frame, a
             // believable chunk that a reader skipping the pad byte blindly would follow.
             appendUnpadded(f, "LIST", shortInfo);
             appendChunk(f, "data", frames);
         }),
         300},
        {"an odd chunk without its pad byte after data", riff([&](ByteBuffer& f) {
             appendChunk(f, "fmt ", formatBody(mono));
             appendChunk(f, "data", frames);
             // The next id follows the 13 bytes at once, so skipping a pad byte would land inside
             // "cue ".
             appendUnpadded(f, "LIST", info);
             appendChunk(f, "cue ", bytesBody({0, 0, 0, 0}));  // no cue points
         }),
         300},
        {"data of odd length without its pad byte before another chunk", riff([&](ByteBuffer& f) {
             appendChunk(f, "fmt ", formatBody(mono));
             // The odd last byte belongs to the samples, and the byte after it already starts the
             // LIST id.
             appendUnpadded(f, "data", oddData);
             appendChunk(f, "LIST", info);
         }),
         300, true},
        {"the placeholder sizes of a program writing to a pipe", streamed(0x7FFFF024u, 0x7FFFF000u, ByteBuffer()), 300},
        {"placeholder sizes, cut in the middle of a frame", streamed(0x7FFFF024u, 0x7FFFF000u, halfFrame), 300},
        {"a 128-byte TAG trailer", plain(tag), 300},
        {"one stray byte after the RIFF chunk", plain(halfFrame), 300},
        {"RIFF size short of the samples", riffShortOfData, 300},
        {"RIFF size past the end", riffPastEnd, 300},
        {"data size past the end, cut in the middle of a frame", dataPastEnd, 300},
        {"data size past the end before a TAG trailer", dataPastEndBeforeTag, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            const WavFile wav(c.file);
            EXPECT_EQ(wav.getSample().size(), 2 * c.frames + (c.withHalfFrame ? 1 : 0));
            EXPECT_EQ(wav.getSample().getSubContainer(0, 600).toVector(), frames.toVector());
            EXPECT_EQ(wav.getSampleRate(), 22050u);
        } catch (const io::FileIOError& e) {
            // Reporting the refusal here names the case and lets the remaining ones run.
            ADD_FAILURE() << "refused: " << e.what();
        }
    }
}

TEST(WavFileTest, ChunkLengthsNearTheTopOfTheRangeEndTheWalk)
{
    // The junk chunk starts at 48; in 32 bits 48 + 8 + 0xFFFFFFD4 wraps to 12,
    // the first chunk again, and the walk would never end.
    ByteBuffer file = riff([](ByteBuffer& f) {
        appendChunk(f, "fmt ", formatBody({}));
        appendChunk(f, "data", bytesBody({1, 2, 3, 4}));
        f.appendString("junk");
        // This header stands without a body; the samples read before it must survive.
        f.appendUint32(0xFFFFFFD4u);
    });
    WavFile wav(file);
    EXPECT_EQ(wav.getSample().size(), 4u);
}

TEST(WavFileTest, ExtensibleFormatOf16BitPcmReadsLikeThePlainOne)
{
    const Format mono{1, 1, 22050, 44100, 2, 16};
    const WavFile plain(standardFile(mono));
    // Sub-format 1 is PCM and the extension has its full 22 bytes, the combination that is
    // accepted.
    const WavFile extensible(fileWithFormat(extensibleBody(mono, 1)));
    EXPECT_EQ(extensible.getChannelCount(), 1);
    EXPECT_EQ(extensible.getSampleRate(), 22050u);
    EXPECT_EQ(extensible.getBitsPerSample(), 16);
    EXPECT_EQ(extensible.getSample().toVector(), plain.getSample().toVector());
    EXPECT_EQ(extensible.getImage().toVector(), plain.getImage().toVector());  // the plain header
}

TEST(WavFileTest, OtherEncodingsAreUnsupportedRatherThanDamaged)
{
    // The byte rate and block align of each row agree with its other fields, 44100 * 6 = 264600
    // for 24-bit stereo, so that the encoding is the one reason to refuse.
    const struct
    {
        const char* what;
        ByteBuffer file;
    } cases[] = {
        {"8-bit", standardFile({1, 1, 44100, 44100, 1, 8})},
        {"24-bit", standardFile({1, 2, 44100, 264600, 6, 24})},
        {"32-bit", standardFile({1, 1, 44100, 176400, 4, 32})},
        {"32-bit floating point", standardFile({3, 1, 44100, 176400, 4, 32})},
        {"A-law", standardFile({6, 1, 8000, 8000, 1, 8})},
        {"extensible 24-bit", fileWithFormat(extensibleBody({1, 1, 48000, 144000, 3, 24}, 1))},
        {"extensible floating point", fileWithFormat(extensibleBody({1, 1, 48000, 192000, 4, 32}, 3))},
        {"extensible of another family",
         [] {
             ByteBuffer body = extensibleBody({1, 1, 48000, 96000, 2, 16}, 1);
             // Changes the last byte of the sub-format while its first two still say 1, so the
             // whole identifier has to be compared.
             body.writeUint8(body.size() - 1, 0x72);
             return fileWithFormat(body);
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            WavFile wav(c.file);
            ADD_FAILURE() << "the file was accepted";
        } catch (const io::FileUnsupportedError& e) {
            EXPECT_EQ(e.getFileType(), FileType::WAV);
        } catch (const io::FileIOError& e) {
            ADD_FAILURE() << "refused as " << e.what();
        }
    }
}
