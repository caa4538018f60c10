#include "chip/vgm_logger.hpp"

#include <algorithm>

namespace chip
{
namespace
{
constexpr std::uint8_t WAIT_16BIT = 0x61;
constexpr std::uint8_t WAIT_60HZ_FRAME = 0x62;
constexpr std::uint8_t WAIT_50HZ_FRAME = 0x63;
constexpr std::uint8_t WAIT_SHORT = 0x70;  // 0x70 + n waits n + 1 samples, n 0 to 15
constexpr std::uint8_t DATA_BLOCK = 0x67;
constexpr std::uint8_t DATA_BLOCK_GUARD = 0x66;
constexpr std::uint8_t BLOCK_TYPE_YM2608_ADPCM = 0x81;
constexpr std::uint8_t SEPARATE_SSG = 0xA0;
constexpr std::uint64_t MAX_16BIT_WAIT = 65535;
constexpr std::uint64_t MAX_SHORT_WAIT = 16;

struct FmCommands
{
    std::uint8_t port0;
    std::uint8_t port1;  // 0: the chip has no second port
};

FmCommands commandsFor(int fm)
{
    switch (fm) {
    case AbstractRegisterWriteLogger::FM_YM2608:
        return {0x56, 0x57};
    case AbstractRegisterWriteLogger::FM_YM2612:
        return {0x52, 0x53};
    case AbstractRegisterWriteLogger::FM_YM2203:
        return {0x55, 0};
    case AbstractRegisterWriteLogger::FM_YM2610B:
        return {0x58, 0x59};
    default:
        return {0, 0};
    }
}

void putLittleEndian32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}
}  // namespace

VgmLogger::VgmLogger(int targetMask, int frequency) : AbstractRegisterWriteLogger(targetMask), tickFrequency(frequency)
{}

void VgmLogger::setRegister(std::uint32_t address, std::uint8_t value)
{
    flushPendingWait();

    const int fm = fmChip();
    const FmCommands commands = commandsFor(fm);
    if (address <= 0x0F) {
        if (hasSeparateSsgChip())
            putCommand(SEPARATE_SSG, address, value);
        else if (fm != FM_NONE)
            putCommand(commands.port0, address, value);
    } else if (address & 0x100) {
        if (commands.port1 != 0) putCommand(commands.port1, address, value);
    } else if (fm != FM_NONE && acceptsPort0Write(fm, address, value)) {
        putCommand(commands.port0, address, value);
    }
}

void VgmLogger::setDataBlock(const std::vector<std::uint8_t>& image)
{
    const auto size = static_cast<std::uint32_t>(image.size());
    put(DATA_BLOCK);
    put(DATA_BLOCK_GUARD);
    put(BLOCK_TYPE_YM2608_ADPCM);
    putLittleEndian32(data, size + 8);  // the block: memory size, start address, image
    putLittleEndian32(data, size);      // the whole memory
    putLittleEndian32(data, 0);         // loaded at address 0
    data.insert(data.end(), image.begin(), image.end());
}

void VgmLogger::putWait16(std::uint64_t samples)
{
    put(WAIT_16BIT);
    put(static_cast<std::uint8_t>(samples & 0xFF));
    put(static_cast<std::uint8_t>((samples >> 8) & 0xFF));
}

void VgmLogger::flushWait()
{
    std::uint64_t frame = 0;
    std::uint8_t frameCommand = 0;
    if (tickFrequency == 60) {
        frame = 735;
        frameCommand = WAIT_60HZ_FRAME;
    } else if (tickFrequency == 50) {
        frame = 882;
        frameCommand = WAIT_50HZ_FRAME;
    }

    std::uint64_t& w = waitSamples;
    while (w > 0) {
        if (frame == 0) {
            const std::uint64_t part = std::min(w, MAX_16BIT_WAIT);
            putWait16(part);
            w -= part;
        } else if (w <= MAX_SHORT_WAIT) {
            put(static_cast<std::uint8_t>(WAIT_SHORT + (w - 1)));
            w = 0;
        } else if (w <= MAX_16BIT_WAIT) {
            // Whole ticks with at most a short wait after them, else one 16-bit wait.
            if (w == 3 * frame) {
                put(frameCommand);
                put(frameCommand);
                put(frameCommand);
                w = 0;
            } else if (w >= 2 * frame && w <= 2 * frame + MAX_SHORT_WAIT) {
                put(frameCommand);
                put(frameCommand);
                w -= 2 * frame;
            } else if (w >= frame && w <= frame + MAX_SHORT_WAIT) {
                put(frameCommand);
                w -= frame;
            } else {
                putWait16(w);
                w = 0;
            }
        } else {
            // Longer than one 16-bit wait: leave whole ticks for the short forms when
            // the excess fits in them.
            const std::uint64_t excess = w - MAX_16BIT_WAIT;
            std::uint64_t rest = w - MAX_16BIT_WAIT;
            for (std::uint64_t ticks = 1; ticks <= 3; ++ticks) {
                if (excess <= ticks * frame) {
                    rest = ticks * frame;
                    break;
                }
            }
            putWait16(w - rest);
            w = rest;
        }
    }
    updateLoopOffsetAfterWait();
}
}  // namespace chip
