/*
 * Writes length fields whose value is known only after the data behind them. The position from
 * openLength goes back to closeLength with the same width, before anything that follows the record
 * is appended, because the length is measured to the buffer's current end.
 */
#include "io/write_checks.hpp"

#include "io/byte_buffer.hpp"

namespace io
{
size_t openLength(ByteBuffer& out, size_t width)
{
    const size_t pos = out.size();
    switch (width) {
    case 1:
        out.appendUint8(0);
        break;
    case 2:
        out.appendUint16(0);
        break;
    default:
        out.appendUint32(0);
        break;
    }
    return pos;
}

void closeLength(ByteBuffer& out, size_t pos, size_t width, FileType type)
{
    // The placeholder counts too: a 2-byte field followed by 10 bytes gives 12.
    const size_t length = out.size() - pos;
    switch (width) {
    case 1:
        // Checked before the cast, which would turn 256 into 0.
        requireStorable(fitsUint8(static_cast<long long>(length)), "A record is too long for its file field.", type);
        out.writeUint8(pos, static_cast<uint8_t>(length));
        break;
    case 2:
        requireStorable(fitsUint16(static_cast<long long>(length)),
                        "A sequence is too long to be saved (its record exceeds 65535 bytes).", type);
        out.writeUint16(pos, static_cast<uint16_t>(length));
        break;
    default:
        requireStorable(fitsUint32(length), "The file would exceed 4 GiB.", type);
        out.writeUint32(pos, static_cast<uint32_t>(length));
        break;
    }
}
}  // namespace io
