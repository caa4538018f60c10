#include "io/bounded_reader.hpp"

#include "io/file_io_error.hpp"

namespace io
{
BoundedReader::BoundedReader(const ByteBuffer& buffer, FileType type)
    : buffer_(&buffer), type_(type), pos_(0), end_(buffer.size())
{}

BoundedReader::BoundedReader(const ByteBuffer& buffer, FileType type, size_t begin, size_t end)
    : buffer_(&buffer), type_(type), pos_(begin), end_(end)
{
    require(begin <= end && end <= buffer.size(), begin);
}

void BoundedReader::fail(size_t pos) const { throw FileCorruptionError(type_, pos); }

std::string BoundedReader::readString(size_t n)
{
    need(n);
    std::string s(reinterpret_cast<const char*>(at()), n);
    pos_ += n;
    return s;
}

std::vector<uint8_t> BoundedReader::readBytes(size_t n)
{
    need(n);
    std::vector<uint8_t> bytes(at(), at() + n);
    pos_ += n;
    return bytes;
}

void BoundedReader::skip(size_t n)
{
    need(n);
    pos_ += n;
}

void BoundedReader::seek(size_t pos)
{
    require(pos <= end_, pos_);
    pos_ = pos;
}

BoundedReader BoundedReader::readFramed(size_t width)
{
    const size_t fieldPos = pos_;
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
    require(length >= width && length <= end_ - fieldPos, fieldPos);
    BoundedReader framed(*buffer_, type_, pos_, fieldPos + length);
    pos_ = fieldPos + length;
    return framed;
}

BoundedReader BoundedReader::takeRest()
{
    BoundedReader rest(*buffer_, type_, pos_, end_);
    pos_ = end_;
    return rest;
}
}  // namespace io
