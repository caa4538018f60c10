#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>
#include "io/byte_buffer.hpp"
#include "io/file_type.hpp"

namespace io
{
// A read cursor over one stretch of a file image (a section, a record). Every
// read is checked against the end of that stretch, so a length or count that
// promises more than is there is reported as io::FileCorruptionError at the
// field that ran out, never as a crash or a read from the next record.
class BoundedReader
{
public:
    // The whole image.
    BoundedReader(const ByteBuffer& newBuffer, FileType newType);
    // [begin, end) of the image; throws io::FileCorruptionError at `begin` when
    // the stretch is not held.
    BoundedReader(const ByteBuffer& newBuffer, FileType newType, size_t begin, size_t end);

    size_t position() const noexcept { return pos; }
    size_t end() const noexcept { return end_; }
    size_t remaining() const noexcept { return end_ - pos; }
    bool atEnd() const noexcept { return pos >= end_; }
    FileType fileType() const noexcept { return type; }

    // The reads check the span once and then take the bytes straight from the
    // image: they run once for every field of every step of a module.
    uint8_t readUint8()
    {
        need(1);
        return buffer->data()[pos++];
    }
    int8_t readInt8() { return static_cast<int8_t>(readUint8()); }
    uint16_t readUint16()
    {
        need(2);
        const uint8_t* p = at();
        pos += 2;
        return static_cast<uint16_t>(p[0] | (p[1] << 8));
    }
    uint32_t readUint32()
    {
        need(4);
        const uint8_t* p = at();
        pos += 4;
        return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
               (static_cast<uint32_t>(p[3]) << 24);
    }
    int32_t readInt32() { return static_cast<int32_t>(readUint32()); }
    std::string readString(size_t n);
    std::vector<uint8_t> readBytes(size_t n);
    void skip(size_t n);
    // Moves to a position within the stretch (the end included).
    void seek(size_t newPos);

    // Reads a length field of `width` bytes that counts from its own first byte
    // and returns the cursor over what it frames: from just after the field to
    // the field's position plus the length. The length must cover at least the
    // field itself and must not run past this stretch. The cursor moves past the
    // framed stretch.
    BoundedReader readFramed(size_t width);
    // The rest of this stretch from the cursor, leaving this cursor at its end.
    BoundedReader takeRest();

    // Throws io::FileCorruptionError for this file at `errorPos`.
    [[noreturn]] void fail(size_t errorPos) const;
    // Fails at `errorPos` unless `condition` holds.
    void require(bool condition, size_t errorPos) const
    {
        if (!condition) fail(errorPos);
    }

private:
    const ByteBuffer* buffer;
    FileType type;
    size_t pos;
    size_t end_;

    void need(size_t n) const
    {
        if (n > end_ - pos) fail(pos);
    }
    const uint8_t* at() const noexcept { return buffer->data() + pos; }
};
}  // namespace io
