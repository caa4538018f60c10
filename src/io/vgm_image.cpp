/*
 * Assembles a whole VGM file in memory. The GD3 strings are finished first, because their lengths
 * enter the size field of the header, which is then filled over 256 zero bytes. Header, data, end
 * command and tag are appended in exactly the order the header's offsets assume, so a change to
 * one part's size or place must be made in both.
 */
#include "io/vgm_image.hpp"

#include <array>
#include <string>

namespace io
{
namespace
{
constexpr uint32_t headerSize = 0x100;
constexpr uint32_t vgmVersion = 0x171;
constexpr uint32_t gd3Version = 0x100;
constexpr uint8_t endOfSoundData = 0x66;

// A NUL inside a GD3 string would end it early and shift every later string,
// so each string is rebuilt from its non-zero content plus one terminator.
std::string finishWideString(const std::string& bytes)
{
    std::string finished;
    for (size_t i = 0; i < bytes.size(); i += 2) {
        char low = bytes[i];
        char high = (i + 1 < bytes.size()) ? bytes[i + 1] : '\0';
        // Dropped only when both halves are zero: the letter A is 41 00 and must stay. An odd last
        // byte has been given a zero high half.
        if (low == '\0' && high == '\0') continue;
        finished += low;
        finished += high;
    }
    // An empty string still yields two bytes, which keeps the later strings in their places.
    finished.append(2, '\0');
    return finished;
}

// Every GD3 string, the Japanese ones included, is UTF-16LE text.
std::array<std::string, 11> finishedStrings(const GD3Tag& tag)
{
    return {finishWideString(tag.trackNameEn), finishWideString(tag.trackNameJp),  finishWideString(tag.gameNameEn),
            finishWideString(tag.gameNameJp),  finishWideString(tag.systemNameEn), finishWideString(tag.systemNameJp),
            finishWideString(tag.authorEn),    finishWideString(tag.authorJp),     finishWideString(tag.releaseDate),
            finishWideString(tag.creator),     finishWideString(tag.notes)};
}

void putChipClocks(ByteBuffer& header, uint32_t target, uint32_t clock)
{
    // Only the FM chip bits select here, so the SSG bits may be set alongside. Target 1 takes the
    // default branch.
    switch (target & 0x0F) {
    case 0:
        break;
    case 2:
        header.writeUint32(0x2C, clock);
        break;
    case 4:
        header.writeUint32(0x44, clock / 2);
        break;
    case 8:
        header.writeUint32(0x4C, ym2610ClockField(static_cast<int>(target), clock));
        break;
    default:
        header.writeUint32(0x48, clock);
        break;
    }

    const uint32_t separateSsg = target & 0x30;
    if (separateSsg != 0) {
        header.writeUint32(0x74, clock / 4);
        if (separateSsg == 0x20) header.writeUint8(0x78, 0x10);  // YM2149; 0x10 and 0x30 stay AY8910
        header.writeUint8(0x79, 1);
    }
}
}  // namespace

uint32_t ym2610ClockField(int target, uint32_t clock)
{
    // Masking off the SSG bits lets 0x18 count as 8 too. A clock of 8000000 (0x007A1200) becomes
    // 0x807A1200.
    constexpr int fmChipBits = 0x0F;
    constexpr int ym2610b = 8;
    if ((target & fmChipBits) != ym2610b) return 0;
    return clock | 0x80000000u;
}

void buildVgmImage(ByteBuffer& out, uint32_t target, const std::vector<uint8_t>& data, uint32_t clock, uint32_t rate,
                   bool loopEnabled, uint32_t loopPosition, uint32_t loopSamples, uint32_t totalSamples,
                   bool gd3Enabled, const GD3Tag& tag)
{
    const auto dataSize = static_cast<uint32_t>(data.size());
    std::array<std::string, 11> strings;
    uint32_t gd3Length = 0;
    if (gd3Enabled) {
        strings = finishedStrings(tag);
        for (const auto& s : strings)
            gd3Length += static_cast<uint32_t>(s.size());
    }
    // The 1 is the end command and the 12 are the tag's identifier, version and length. With 1000
    // data bytes the file takes 1257 bytes, or 1291 with a tag of eleven empty strings.
    const uint32_t fileSize = headerSize + dataSize + 1 + (gd3Enabled ? 12 + gd3Length : 0);

    ByteBuffer header;
    // Zero is also the value for "absent": a chip whose clock field is not written below does not
    // exist for a VGM reader.
    for (uint32_t i = 0; i < headerSize; ++i)
        header.appendUint8(0);
    header.writeString(0x00, "Vgm ");
    header.writeUint32(0x04, fileSize - 0x04);
    header.writeUint32(0x08, vgmVersion);
    // Offsets are stored relative to their own field, hence the subtraction; 0 means there is no
    // tag.
    header.writeUint32(0x14, gd3Enabled ? headerSize + dataSize + 1 - 0x14 : 0);
    header.writeUint32(0x18, totalSamples);
    // loopPosition counts from the start of the data, so a loop to the first command stores 0x100
    // - 0x1C = 0xE4.
    header.writeUint32(0x1C, loopEnabled ? headerSize + loopPosition - 0x1C : 0);
    header.writeUint32(0x20, loopEnabled ? loopSamples : 0);
    header.writeUint32(0x24, rate);
    header.writeUint32(0x34, headerSize - 0x34);
    putChipClocks(header, target, clock);

    out.appendByteBuffer(header);
    out.appendVector(data);
    out.appendUint8(endOfSoundData);
    if (gd3Enabled) {
        out.appendString("Gd3 ");
        out.appendUint32(gd3Version);
        out.appendUint32(gd3Length);
        for (const auto& s : strings)
            out.appendString(s);
    }
}
}  // namespace io
