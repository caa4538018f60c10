#pragma once

#include <cstddef>
#include <cstdint>
#include "io/byte_buffer.hpp"

// A RIFF/WAVE image of 16-bit PCM in its canonical shape: one 44-byte header,
// then the sample data. Export builds it empty and appends samples; sample
// import reads a file into it, which checks the file on the way.
class WavFile
{
public:
    // Writer form: an empty image for the given format.
    WavFile(uint32_t newSampleRate, uint16_t newChannels, uint16_t newBitsPerSample);
    // Reader form: checks the bytes of a file and keeps its format and data: 16-bit PCM,
    // in a plain or an extensible format chunk. Throws io::FileCorruptionError (WAV)
    // with the position of the failing field, and io::FileUnsupportedError (WAV) for a
    // consistent file in another encoding (8, 24 or 32 bits, floating point, compressed).
    // A file without a data chunk is damaged where its chunks end. The files of other
    // programs are read as they write them: an odd-length chunk with or without its pad
    // byte; bytes after the RIFF chunk ignored; a data size past the end of the file, and
    // in a streamed file (RIFF size 0 or 0xFFFFFFFF) a data size of 0 or 0xFFFFFFFF, taken
    // as the whole frames up to the end of the chunks (of the file, when the RIFF size is
    // past it too).
    explicit WavFile(const ByteBuffer& file);

    // Appends interleaved 16-bit frames and keeps the size fields current.
    void storeSample(const int16_t* samples, size_t frames);
    void updateSizes();

    ByteBuffer getSample() const;
    uint16_t getChannelCount() const noexcept { return channels; }
    uint16_t getBitsPerSample() const noexcept { return bitsPerSample; }
    uint16_t getBlockAlign() const noexcept { return blockAlign; }
    uint32_t getSampleRate() const noexcept { return sampleRate; }
    uint32_t getByteRate() const noexcept { return byteRate; }
    const ByteBuffer& getImage() const noexcept { return image; }

    static constexpr size_t headerSize = 44;

private:
    uint16_t channels = 0;
    uint16_t bitsPerSample = 0;
    uint16_t blockAlign = 0;
    uint32_t sampleRate = 0;
    uint32_t byteRate = 0;
    ByteBuffer image;

    void readFormatChunk(const ByteBuffer& file, uint64_t chunkPos, uint32_t length);
    void readDataChunk(const ByteBuffer& file, uint64_t chunkPos, uint64_t length);
};
