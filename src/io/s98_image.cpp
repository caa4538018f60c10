/*
 * Builds a complete S98 image in one pass: a header of fixed size, the dump with its end mark,
 * then the optional tag block. The target bits and the clock are first turned into device entries
 * for the header. Because the header size is constant, the tag and loop offsets can be worked out
 * before the data they point to is appended.
 */
#include "io/s98_image.hpp"

#include <string>
#include <utility>

namespace io
{
namespace
{
constexpr uint32_t headerSize = 0x80;
constexpr uint32_t maxDeviceEntries = 6;
constexpr uint8_t endOfDump = 0xFD;

enum DeviceType : uint32_t
{
    YM2149 = 1,
    YM2203 = 2,
    YM2612 = 3,
    YM2608 = 4,
    AY38910 = 15
};

struct Device
{
    uint32_t type;
    uint32_t clock;
};

// The low four bits pick the FM device and bits 4 and 5 the SSG device, so the list has two
// entries at most and is empty when both fields are 0. With a clock of 8000000 a YM2203 gets
// 4000000 and an AY38910 gets 2000000.
std::vector<Device> devicesOf(uint32_t target, uint32_t clock)
{
    std::vector<Device> devices;
    switch (target & 0x0F) {
    case 0:
        break;
    case 2:
        devices.push_back({YM2612, clock});
        break;
    case 4:
        devices.push_back({YM2203, clock / 2});
        break;
    default:
        devices.push_back({YM2608, clock});
        break;
    }
    switch (target & 0x30) {
    case 0:
        break;
    case 0x20:
        devices.push_back({YM2149, clock / 2});
        break;
    default:
        devices.push_back({AY38910, clock / 4});
        break;
    }
    return devices;
}

// The tag block is one line per key: a line feed or a NUL inside a value would
// end the value (or the whole block) early, so both are dropped.
std::string lineSafe(const std::string& value)
{
    std::string safe;
    for (char c : value) {
        if (c != '\n' && c != '\0') safe += c;
    }
    return safe;
}

// An empty value still gets its key line. The closing NUL ends the block.
void appendTag(ByteBuffer& out, const S98Tag& tag)
{
    const std::pair<const char*, const std::string*> lines[] = {
        {"title=", &tag.title},         {"artist=", &tag.artist}, {"game=", &tag.game},
        {"year=", &tag.year},           {"genre=", &tag.genre},   {"comment=", &tag.comment},
        {"copyright=", &tag.copyright}, {"s98by=", &tag.s98by},   {"system=", &tag.system}};
    out.appendString("[S98]");
    out.appendString("\xEF\xBB\xBF");  // the values are UTF-8
    for (const auto& [key, value] : lines) {
        out.appendString(key);
        out.appendString(lineSafe(*value));
        out.appendUint8(0x0A);
    }
    out.appendUint8(0);
}
}  // namespace

void buildS98Image(ByteBuffer& out, uint32_t target, const std::vector<uint8_t>& dump, uint32_t clock,
                   uint32_t syncRate, bool loopEnabled, uint32_t loopPosition, bool tagEnabled, const S98Tag& tag)
{
    const auto dumpSize = static_cast<uint32_t>(dump.size());
    const std::vector<Device> devices = devicesOf(target, clock);

    out.appendString("S98");
    out.appendString("3");
    out.appendUint32(1);  // one sync unit lasts 1 / syncRate seconds
    out.appendUint32(syncRate);
    out.appendUint32(0);  // no compression
    // The 1 counts the end mark after the dump: with 100 dump bytes the mark sits at 228 and the
    // tag at 229.
    out.appendUint32(tagEnabled ? headerSize + dumpSize + 1 : 0);
    out.appendUint32(headerSize);
    // `loopPosition` counts from the start of the dump, while the header wants an offset from the
    // start of the file.
    out.appendUint32(loopEnabled ? headerSize + loopPosition : 0);
    out.appendUint32(static_cast<uint32_t>(devices.size()));
    for (const Device& device : devices) {
        out.appendUint32(device.type);
        out.appendUint32(device.clock);
        out.appendUint32(0);  // pan
        out.appendUint32(0);  // reserved
    }
    // Unused entries are filled with zeros so that the dump starts at 0x80: 32 bytes of fields and
    // six entries of 16 bytes make 128.
    for (uint32_t i = 0; i < 4 * (maxDeviceEntries - devices.size()); ++i)
        out.appendUint32(0);

    out.appendVector(dump);
    // Added here, so `dump` has to come without its own end mark.
    out.appendUint8(endOfDump);
    if (tagEnabled) appendTag(out, tag);
}
}  // namespace io
