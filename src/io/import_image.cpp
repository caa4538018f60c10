/*
 * Copies an imported file into memory of its own and reads numbers, byte runs and text from it at
 * absolute positions. The numeric reads and slice test their range first and throw at the field's
 * position, while zeroEndedText and matches treat the end of the file as an ordinary outcome.
 */
#include "io/import_image.hpp"

#include <stdexcept>
#include "io/file_io_error.hpp"

namespace io
{
ImportImage::ImportImage(const ByteBuffer& buffer, FileType newType)
    : bytes_(buffer.data(), buffer.data() + buffer.size()), type(newType)
{}

void ImportImage::fail(size_t pos) const { throw FileCorruptionError(type, pos); }

uint8_t ImportImage::u8(size_t pos) const
{
    require(pos < size(), pos);
    return bytes_[pos];
}

// Gathers the lowest byte first: 0x34 then 0x12 gives 0x1234. The width may be at most 4, since a
// further byte would be shifted beyond the 32 bits.
uint32_t ImportImage::littleEndian(size_t pos, size_t width) const
{
    require(holds(pos, width), pos);
    uint32_t value = 0;
    for (size_t i = 0; i < width; ++i)
        value |= static_cast<uint32_t>(bytes_[pos + i]) << (8 * i);
    return value;
}

uint16_t ImportImage::u16le(size_t pos) const { return static_cast<uint16_t>(littleEndian(pos, 2)); }
uint32_t ImportImage::u24le(size_t pos) const { return littleEndian(pos, 3); }
uint32_t ImportImage::u32le(size_t pos) const { return littleEndian(pos, 4); }

std::vector<uint8_t> ImportImage::slice(size_t pos, size_t n) const
{
    require(holds(pos, n), pos);
    auto first = bytes_.begin() + static_cast<std::ptrdiff_t>(pos);
    return std::vector<uint8_t>(first, first + static_cast<std::ptrdiff_t>(n));
}

std::string ImportImage::zeroEndedText(size_t pos, size_t maxLength) const
{
    std::string text;
    for (size_t i = 0; i < maxLength && pos + i < size() && bytes_[pos + i] != 0; ++i) {
        text.push_back(static_cast<char>(bytes_[pos + i]));
    }
    return text;
}

bool ImportImage::matches(size_t pos, const std::string& signature) const
{
    if (!holds(pos, signature.size())) return false;
    for (size_t i = 0; i < signature.size(); ++i) {
        // The signature's char may be signed, so it is cast before comparing; otherwise values
        // from 0x80 up would never match.
        if (bytes_[pos + i] != static_cast<uint8_t>(signature[i])) return false;
    }
    return true;
}

std::shared_ptr<InstrumentsManager> lockInstrumentsManager(const std::weak_ptr<InstrumentsManager>& manager)
{
    auto locked = manager.lock();
    if (!locked) throw std::invalid_argument("The instruments manager is gone.");
    return locked;
}
}  // namespace io
