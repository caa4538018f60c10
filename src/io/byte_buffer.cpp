/*
 * Implements the byte container on one vector. Multi-byte values pass through private helpers that
 * move them byte by byte, lowest first, so the result does not depend on the host's byte order;
 * the typed methods only choose the width and the cast. Appends grow the vector, while the write
 * methods replace bytes already there and never change the size.
 */
#include "io/byte_buffer.hpp"

#include <algorithm>
#include <stdexcept>

ByteBuffer::ByteBuffer() = default;

// An empty span exactly at the end passes, because holds() accepts pos == size() with n == 0.
void ByteBuffer::checkSpan(size_t pos, size_t n) const
{
    if (!holds(pos, n)) {
        throw std::out_of_range("ByteBuffer: span [" + std::to_string(pos) + ", +" + std::to_string(n) +
                                ") is past the end (size " + std::to_string(size()) + ")");
    }
}

ByteBuffer ByteBuffer::getSubContainer(size_t pos, size_t length) const
{
    checkSpan(pos, length);
    ByteBuffer sub;
    // The check above also guarantees that pos + length cannot wrap.
    sub.bytes.assign(bytes.begin() + static_cast<std::ptrdiff_t>(pos),
                     bytes.begin() + static_cast<std::ptrdiff_t>(pos + length));
    return sub;
}

std::vector<char> ByteBuffer::toVector() const { return std::vector<char>(bytes.begin(), bytes.end()); }

void ByteBuffer::appendByteBuffer(const ByteBuffer& other)
{
    bytes.insert(bytes.end(), other.bytes.begin(), other.bytes.end());
}

void ByteBuffer::appendBytes(uint32_t value, size_t width)
{
    // The value 0x1234 with width 2 is stored as 34 12; bits above the width are dropped.
    for (size_t i = 0; i < width; ++i)
        bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void ByteBuffer::overwriteBytes(size_t pos, uint32_t value, size_t width)
{
    checkSpan(pos, width);
    for (size_t i = 0; i < width; ++i)
        bytes[pos + i] = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t ByteBuffer::readBytes(size_t pos, size_t width) const
{
    checkSpan(pos, width);
    uint32_t value = 0;
    // The cast comes before the shift because a uint8_t promotes to int, where a top byte of 0x80
    // or more shifted by 24 would not fit.
    for (size_t i = 0; i < width; ++i)
        value |= static_cast<uint32_t>(bytes[pos + i]) << (8 * i);
    return value;
}

void ByteBuffer::appendUint16(uint16_t v) { appendBytes(v, 2); }
void ByteBuffer::appendUint32(uint32_t v) { appendBytes(v, 4); }
void ByteBuffer::appendInt32(int32_t v) { appendBytes(static_cast<uint32_t>(v), 4); }
void ByteBuffer::appendString(const std::string& s) { bytes.insert(bytes.end(), s.begin(), s.end()); }
void ByteBuffer::appendVector(const std::vector<char>& v) { bytes.insert(bytes.end(), v.begin(), v.end()); }
void ByteBuffer::appendVector(const std::vector<uint8_t>& v) { bytes.insert(bytes.end(), v.begin(), v.end()); }
void ByteBuffer::appendArray(const uint8_t* p, size_t n) { bytes.insert(bytes.end(), p, p + n); }

void ByteBuffer::writeUint8(size_t pos, uint8_t v) { bytes.at(pos) = v; }
void ByteBuffer::writeUint16(size_t pos, uint16_t v) { overwriteBytes(pos, v, 2); }
void ByteBuffer::writeUint32(size_t pos, uint32_t v) { overwriteBytes(pos, v, 4); }

// Neither a terminator nor a length is written, so bytes after the text keep their old values.
void ByteBuffer::writeString(size_t pos, const std::string& s)
{
    checkSpan(pos, s.size());
    std::copy(s.begin(), s.end(), bytes.begin() + static_cast<std::ptrdiff_t>(pos));
}

uint8_t ByteBuffer::readUint8(size_t pos) const { return bytes.at(pos); }
int8_t ByteBuffer::readInt8(size_t pos) const { return static_cast<int8_t>(bytes.at(pos)); }
char ByteBuffer::readChar(size_t pos) const { return static_cast<char>(readInt8(pos)); }
uint16_t ByteBuffer::readUint16(size_t pos) const { return static_cast<uint16_t>(readBytes(pos, 2)); }
// Narrowing to 16 bits first is what restores the sign: bytes FF FE read as 0xFEFF, which becomes
// -257.
int16_t ByteBuffer::readInt16(size_t pos) const { return static_cast<int16_t>(readUint16(pos)); }
uint32_t ByteBuffer::readUint32(size_t pos) const { return readBytes(pos, 4); }
int32_t ByteBuffer::readInt32(size_t pos) const { return static_cast<int32_t>(readUint32(pos)); }

std::string ByteBuffer::readString(size_t pos, size_t n) const
{
    checkSpan(pos, n);
    const char* first = reinterpret_cast<const char*>(bytes.data()) + pos;
    return std::string(first, n);
}
