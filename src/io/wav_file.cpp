#include "io/wav_file.hpp"

#include "io/file_io_error.hpp"

#include <algorithm>
#include <vector>

namespace
{
constexpr uint32_t formatChunkSize = 16;
constexpr uint16_t pcmFormat = 1;
constexpr uint16_t extensibleFormat = 0xFFFE;
// WAVE_FORMAT_EXTENSIBLE: after the 16 bytes of the plain chunk, the extension size (at
// least 22), the valid bits, the speaker mask and the 16-byte sub-format, whose first two
// bytes give the format code and whose other 14 are the same for every standard code.
// Positions count from the chunk's id.
constexpr uint64_t extensionSizePos = 24, subFormatPos = 32;
constexpr uint32_t extensibleChunkSize = 40;
constexpr uint8_t standardSubFormatTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                               0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

[[noreturn]] void corrupt(uint64_t pos) { throw io::FileCorruptionError(FileType::WAV, static_cast<size_t>(pos)); }

// Reads of the file go through these so a cut-off file is reported where it ends
// rather than escaping as a range error.
void require(const ByteBuffer& file, uint64_t pos, size_t n)
{
    if (pos > file.size() || !file.holds(static_cast<size_t>(pos), n)) corrupt(pos);
}

uint16_t read16(const ByteBuffer& file, uint64_t pos)
{
    require(file, pos, 2);
    return file.readUint16(static_cast<size_t>(pos));
}

uint32_t read32(const ByteBuffer& file, uint64_t pos)
{
    require(file, pos, 4);
    return file.readUint32(static_cast<size_t>(pos));
}

std::string readId(const ByteBuffer& file, uint64_t pos)
{
    require(file, pos, 4);
    return file.readString(static_cast<size_t>(pos), 4);
}

// The size a streaming writer leaves in a field it cannot fill in.
bool isUnknownSize(uint32_t size) { return size == 0 || size == 0xFFFFFFFFu; }

// Whether a chunk header stands at `pos`: an identifier of four printable characters and
// a length that ends by `end` (a data chunk's may run past it, as a streaming writer
// leaves it).
bool isChunkHeaderAt(const ByteBuffer& file, uint64_t pos, uint64_t end)
{
    if (pos + 8 > end) return false;
    for (uint64_t i = 0; i < 4; ++i) {
        const uint8_t c = file.readUint8(static_cast<size_t>(pos + i));
        if (c < 0x20 || c > 0x7E) return false;
    }
    return readId(file, pos) == "data" || pos + 8 + read32(file, pos + 4) <= end;
}

// Where the chunk after one whose bytes end at `chunkEnd` starts. A chunk of odd length
// is followed by a pad byte that its length does not count, but some writers leave the
// pad byte out: the next header then stands right at the end. A pad byte (zero) cannot
// begin a header, while the position after it may look like one by chance (the tail of
// "data" and the low byte of its length), so the unpadded position is tried first.
uint64_t nextChunkPosition(const ByteBuffer& file, uint64_t chunkEnd, bool oddLength, uint64_t end)
{
    if (oddLength && !isChunkHeaderAt(file, chunkEnd, end)) return chunkEnd + 1;
    return chunkEnd;
}

ByteBuffer zeroHeader()
{
    ByteBuffer header;
    for (size_t i = 0; i < WavFile::headerSize; ++i)
        header.appendUint8(0);
    return header;
}
}  // namespace

WavFile::WavFile(uint32_t newSampleRate, uint16_t newChannels, uint16_t newBitsPerSample)
    : channels(newChannels), bitsPerSample(newBitsPerSample),
      blockAlign(static_cast<uint16_t>(newBitsPerSample / 8 * newChannels)), sampleRate(newSampleRate),
      byteRate(newSampleRate * blockAlign), image(zeroHeader())
{
    image.writeString(0, "RIFF");
    image.writeString(8, "WAVE");
    image.writeString(12, "fmt ");
    image.writeUint32(16, formatChunkSize);
    image.writeUint16(20, pcmFormat);
    image.writeUint16(22, channels);
    image.writeUint32(24, sampleRate);
    image.writeUint32(28, byteRate);
    image.writeUint16(32, blockAlign);
    image.writeUint16(34, bitsPerSample);
    image.writeString(36, "data");
    updateSizes();
}

WavFile::WavFile(const ByteBuffer& file) : image(zeroHeader())
{
    const uint64_t fileSize = file.size();
    if (readId(file, 0) != "RIFF") corrupt(0);
    image.writeString(0, "RIFF");
    // The chunks end where the RIFF size says: what follows (a tag trailer, a stray byte)
    // belongs to no chunk. A program that streams its output (to a pipe) cannot go back to
    // fill in the sizes and leaves 0, 0xFFFFFFFF or a placeholder beyond the end of the
    // file there; its chunks then run to the end of the file.
    const uint32_t riffSize = read32(file, 4);
    const bool streamed = isUnknownSize(riffSize);
    const uint64_t riffEnd = streamed ? fileSize : std::min(fileSize, uint64_t{riffSize} + 8);
    if (readId(file, 8) != "WAVE") corrupt(8);
    image.writeString(8, "WAVE");

    // 64-bit positions: a length near 4 GiB cannot wrap the walk back to an
    // earlier chunk, and every chunk moves it on by at least 8 bytes.
    bool hasFormat = false;
    bool hasData = false;
    uint64_t pos = 12;
    while (pos < riffEnd) {
        std::string id = readId(file, pos);
        uint64_t length = read32(file, pos + 4);
        if (id == "fmt ") {
            readFormatChunk(file, pos, static_cast<uint32_t>(length));
            hasFormat = true;
        } else if (id == "data") {
            hasData = true;
            const uint64_t start = pos + 8;
            if ((streamed && isUnknownSize(static_cast<uint32_t>(length))) || start + length > fileSize) {
                // Whole frames up to the end of the chunks (when the format came first),
                // which ends the walk.
                length = riffEnd - std::min(riffEnd, start);
                if (blockAlign != 0) length -= length % blockAlign;
                readDataChunk(file, pos, length);
                break;
            }
            readDataChunk(file, pos, length);
        }
        pos = nextChunkPosition(file, pos + 8 + length, length % 2 != 0, riffEnd);
    }
    // Without a format the samples cannot be interpreted at all.
    if (!hasFormat) corrupt(12);
    if (!hasData) corrupt(riffEnd);
    // Offset 40 keeps the length of the last data chunk, as the walk wrote it.
    image.writeUint32(4, static_cast<uint32_t>(image.size() - 8));
}

void WavFile::readFormatChunk(const ByteBuffer& file, uint64_t chunkPos, uint32_t length)
{
    image.writeString(12, "fmt ");
    image.writeUint32(16, formatChunkSize);
    // A valid file in another encoding (floating point, compressed, other sample sizes)
    // is not damaged, only of a kind this reader does not read.
    uint16_t encoding = read16(file, chunkPos + 8);
    if (encoding == extensibleFormat) {
        if (length < extensibleChunkSize || read16(file, chunkPos + extensionSizePos) < 22) {
            corrupt(chunkPos + extensionSizePos);
        }
        encoding = read16(file, chunkPos + subFormatPos);
        const uint64_t tail = chunkPos + subFormatPos + 2;
        require(file, tail, sizeof(standardSubFormatTail));
        for (size_t i = 0; i < sizeof(standardSubFormatTail); ++i) {
            if (file.readUint8(static_cast<size_t>(tail + i)) != standardSubFormatTail[i]) {
                throw io::FileUnsupportedError(FileType::WAV);
            }
        }
    }
    if (encoding != pcmFormat) throw io::FileUnsupportedError(FileType::WAV);
    image.writeUint16(20, pcmFormat);

    channels = read16(file, chunkPos + 10);
    if (channels == 0) corrupt(chunkPos + 10);
    sampleRate = read32(file, chunkPos + 12);
    if (sampleRate == 0) corrupt(chunkPos + 12);
    byteRate = read32(file, chunkPos + 16);
    image.writeUint16(22, channels);
    image.writeUint32(24, sampleRate);
    image.writeUint32(28, byteRate);

    blockAlign = read16(file, chunkPos + 20);
    if (uint64_t{sampleRate} * blockAlign != byteRate) corrupt(chunkPos + 20);
    image.writeUint16(32, blockAlign);

    bitsPerSample = read16(file, chunkPos + 22);
    // Each frame holds every channel's sample in whole bytes.
    if (bitsPerSample == 0 || blockAlign != (bitsPerSample + 7u) / 8 * channels) corrupt(chunkPos + 22);
    if (bitsPerSample != 16) throw io::FileUnsupportedError(FileType::WAV);
    image.writeUint16(34, bitsPerSample);
}

void WavFile::readDataChunk(const ByteBuffer& file, uint64_t chunkPos, uint64_t length)
{
    image.writeString(36, "data");
    image.writeUint32(40, static_cast<uint32_t>(length));
    image.appendByteBuffer(file.getSubContainer(static_cast<size_t>(chunkPos + 8), static_cast<size_t>(length)));
}

void WavFile::storeSample(const int16_t* samples, size_t frames)
{
    // Little-endian, gathered first: appended one byte at a time they cost an export
    // more than the chip's render of them.
    const size_t count = frames * channels;
    std::vector<uint8_t> bytes(2 * count);
    for (size_t i = 0; i < count; ++i) {
        const auto value = static_cast<uint16_t>(samples[i]);
        bytes[2 * i] = static_cast<uint8_t>(value);
        bytes[2 * i + 1] = static_cast<uint8_t>(value >> 8);
    }
    image.appendVector(bytes);
    updateSizes();
}

void WavFile::updateSizes()
{
    image.writeUint32(4, static_cast<uint32_t>(image.size() - 8));
    image.writeUint32(40, static_cast<uint32_t>(image.size() - headerSize));
}

ByteBuffer WavFile::getSample() const { return image.getSubContainer(headerSize, image.size() - headerSize); }
