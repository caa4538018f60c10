#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The one byte container every file image passes through, one contiguous
// block. Readers address it by absolute position; writers append and later
// patch length fields in place. Multi-byte values are little-endian. Every
// positioned operation checks its whole span first and throws
// std::out_of_range without touching anything when the span is not held.
class ByteBuffer
{
public:
    ByteBuffer();

    size_t size() const noexcept { return bytes.size(); }
    // The bytes themselves, valid until the next append.
    const uint8_t* data() const noexcept { return bytes.data(); }
    void reserve(size_t n) { bytes.reserve(n); }
    ByteBuffer getSubContainer(size_t pos, size_t length) const;
    std::vector<char> toVector() const;
    void appendByteBuffer(const ByteBuffer& other);

    void appendUint8(uint8_t v) { bytes.push_back(v); }
    void appendInt8(int8_t v) { bytes.push_back(static_cast<uint8_t>(v)); }
    void appendUint16(uint16_t v);
    void appendUint32(uint32_t v);
    void appendInt32(int32_t v);
    void appendString(const std::string& s);
    void appendVector(const std::vector<char>& v);
    void appendVector(const std::vector<uint8_t>& v);
    void appendArray(const uint8_t* p, size_t n);

    void writeUint8(size_t pos, uint8_t v);
    void writeUint16(size_t pos, uint16_t v);
    void writeUint32(size_t pos, uint32_t v);
    void writeString(size_t pos, const std::string& s);

    uint8_t readUint8(size_t pos) const;
    int8_t readInt8(size_t pos) const;
    char readChar(size_t pos) const;
    uint16_t readUint16(size_t pos) const;
    int16_t readInt16(size_t pos) const;
    uint32_t readUint32(size_t pos) const;
    int32_t readInt32(size_t pos) const;
    std::string readString(size_t pos, size_t n) const;

    // True when the n bytes from pos are all held (overflow-safe).
    bool holds(size_t pos, size_t n) const noexcept { return pos <= size() && n <= size() - pos; }

private:
    std::vector<uint8_t> bytes;

    void appendBytes(uint32_t value, size_t width);
    void overwriteBytes(size_t pos, uint32_t value, size_t width);
    uint32_t readBytes(size_t pos, size_t width) const;
    void checkSpan(size_t pos, size_t n) const;
};
