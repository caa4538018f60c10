#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include "io/byte_buffer.hpp"
#include "io/file_type.hpp"

class InstrumentsManager;

namespace io
{
// A contiguous copy of an imported file with checked reads at absolute
// positions. Files of other tools are never trusted: a read that the file does
// not hold fails as io::FileCorruptionError at the field's position, so a short
// or damaged file can only ever be refused, never read past.
class ImportImage
{
public:
    ImportImage(const ByteBuffer& buffer, FileType newType);

    size_t size() const noexcept { return bytes_.size(); }
    FileType fileType() const noexcept { return type; }
    const std::vector<uint8_t>& bytes() const noexcept { return bytes_; }
    // True when the n bytes from pos are all held (overflow-safe).
    bool holds(size_t pos, size_t n) const noexcept { return pos <= size() && n <= size() - pos; }

    uint8_t u8(size_t pos) const;
    int8_t i8(size_t pos) const { return static_cast<int8_t>(u8(pos)); }
    uint16_t u16le(size_t pos) const;
    uint32_t u24le(size_t pos) const;
    uint32_t u32le(size_t pos) const;
    int32_t i32le(size_t pos) const { return static_cast<int32_t>(u32le(pos)); }
    // The n bytes from pos, refused unless all are held.
    std::vector<uint8_t> slice(size_t pos, size_t n) const;
    // The bytes from pos up to the first zero byte or `maxLength` bytes,
    // whichever comes first, cut at the end of the file.
    std::string zeroEndedText(size_t pos, size_t maxLength) const;
    bool matches(size_t pos, const std::string& signature) const;

    // Throws io::FileCorruptionError of this file at `pos`.
    [[noreturn]] void fail(size_t pos) const;
    void require(bool condition, size_t pos) const
    {
        if (!condition) fail(pos);
    }

private:
    std::vector<uint8_t> bytes_;
    FileType type;

    uint32_t littleEndian(size_t pos, size_t width) const;
};

// The manager a reader fills, held for the length of the call. A reader that
// outlives its manager is a program error, not a file error.
std::shared_ptr<InstrumentsManager> lockInstrumentsManager(const std::weak_ptr<InstrumentsManager>& manager);
}  // namespace io
