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

void BoundedReader::need(size_t n) const { require(n <= remaining(), pos_); }

uint8_t BoundedReader::readUint8()
{
    need(1);
    return buffer_->readUint8(pos_++);
}

int8_t BoundedReader::readInt8() { return static_cast<int8_t>(readUint8()); }

uint16_t BoundedReader::readUint16()
{
    need(2);
    uint16_t v = buffer_->readUint16(pos_);
    pos_ += 2;
    return v;
}

uint32_t BoundedReader::readUint32()
{
    need(4);
    uint32_t v = buffer_->readUint32(pos_);
    pos_ += 4;
    return v;
}

int32_t BoundedReader::readInt32() { return static_cast<int32_t>(readUint32()); }

std::string BoundedReader::readString(size_t n)
{
    need(n);
    std::string s = buffer_->readString(pos_, n);
    pos_ += n;
    return s;
}

std::vector<uint8_t> BoundedReader::readBytes(size_t n)
{
    need(n);
    std::vector<uint8_t> bytes;
    bytes.reserve(n);
    for (size_t i = 0; i < n; ++i)
        bytes.push_back(buffer_->readUint8(pos_ + i));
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
