/*
 * Walks a file image through a borrowed pointer, so the buffer must outlive every reader made from
 * it, framed ones included. The plain reads call need() before they touch the bytes or move pos,
 * so a failed one leaves the cursor where it was.
 */
#include "io/bounded_reader.hpp"

#include "io/file_io_error.hpp"

namespace io
{
BoundedReader::BoundedReader(const ByteBuffer& newBuffer, FileType newType)
    : buffer(&newBuffer), type(newType), pos(0), end_(newBuffer.size())
{}

BoundedReader::BoundedReader(const ByteBuffer& newBuffer, FileType newType, size_t begin, size_t end)
    : buffer(&newBuffer), type(newType), pos(begin), end_(end)
{
    // Holding begin <= end here keeps end_ - pos, which need() relies on, from wrapping round.
    require(begin <= end && end <= newBuffer.size(), begin);
}

void BoundedReader::fail(size_t errorPos) const { throw FileCorruptionError(type, errorPos); }

std::string BoundedReader::readString(size_t n)
{
    need(n);
    std::string s(reinterpret_cast<const char*>(at()), n);
    pos += n;
    return s;
}

std::vector<uint8_t> BoundedReader::readBytes(size_t n)
{
    need(n);
    std::vector<uint8_t> bytes(at(), at() + n);
    pos += n;
    return bytes;
}

void BoundedReader::skip(size_t n)
{
    need(n);
    pos += n;
}

void BoundedReader::seek(size_t newPos)
{
    require(newPos <= end_, pos);
    pos = newPos;
}

BoundedReader BoundedReader::readFramed(size_t width)
{
    const size_t fieldPos = pos;
    uint32_t length = 0;
    switch (width) {
    case 1:
        length = readUint8();
        break;
    case 2:
        length = readUint16();
        break;
    default:
        length = readUint32();
        break;
    }
    // The lower bound stops a frame from ending before its own length field does. A 2-byte field
    // at 10 that holds 6 frames 12 to 16 and leaves this cursor at 16.
    require(length >= width && length <= end_ - fieldPos, fieldPos);
    BoundedReader framed(*buffer, type, pos, fieldPos + length);
    pos = fieldPos + length;
    return framed;
}

BoundedReader BoundedReader::takeRest()
{
    BoundedReader rest(*buffer, type, pos, end_);
    pos = end_;
    return rest;
}
}  // namespace io
