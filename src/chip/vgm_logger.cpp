/*
 * Turns register writes and the waits between them into VGM command bytes. Each write first
 * flushes the pending wait, then goes out under the command byte of the chip the target mask
 * selects, or is dropped if no chip takes it. Flushing drains the pending sample count into the
 * shortest wait forms found for the tick frequency, then lets the base class update the loop
 * offset.
 */
#include "chip/vgm_logger.hpp"

#include <algorithm>

namespace chip
{
namespace
{
constexpr std::uint8_t wait16bit = 0x61;
constexpr std::uint8_t wait60hzFrame = 0x62;
constexpr std::uint8_t wait50hzFrame = 0x63;
constexpr std::uint8_t waitShort = 0x70;  // 0x70 + n waits n + 1 samples, n 0 to 15
constexpr std::uint8_t dataBlock = 0x67;
constexpr std::uint8_t dataBlockGuard = 0x66;
constexpr std::uint8_t blockTypeYm2608Adpcm = 0x81;
constexpr std::uint8_t separateSsg = 0xA0;
constexpr std::uint64_t max16bitWait = 65535;
constexpr std::uint64_t maxShortWait = 16;

struct FmCommands
{
    std::uint8_t port0;
    std::uint8_t port1;  // 0: the chip has no second port
};

FmCommands commandsFor(int fm)
{
    switch (fm) {
    case AbstractRegisterWriteLogger::fmYm2608:
        return {0x56, 0x57};
    case AbstractRegisterWriteLogger::fmYm2612:
        return {0x52, 0x53};
    case AbstractRegisterWriteLogger::fmYm2203:
        return {0x55, 0};
    case AbstractRegisterWriteLogger::fmYm2610b:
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

VgmLogger::VgmLogger(int targetMask, int newTickFrequency)
    : AbstractRegisterWriteLogger(targetMask), tickFrequency(newTickFrequency)
{}

void VgmLogger::setRegister(std::uint32_t address, std::uint8_t value)
{
    // Done before the routing, so a write that is dropped below still flushes the wait.
    flushPendingWait();

    const int fm = fmChip();
    const FmCommands commands = commandsFor(fm);
    if (address <= 0x0F) {
        if (hasSeparateSsgChip())
            putCommand(separateSsg, address, value);
        else if (fm != fmNone)
            putCommand(commands.port0, address, value);
    } else if (address & 0x100) {
        // A zero command byte drops the write, which covers the YM2203 and the case of no FM chip.
        if (commands.port1 != 0) putCommand(commands.port1, address, value);
    } else if (fm != fmNone && acceptsPort0Write(fm, address, value)) {
        putCommand(commands.port0, address, value);
    }
}

void VgmLogger::setDataBlock(const std::vector<std::uint8_t>& image)
{
    const auto size = static_cast<std::uint32_t>(image.size());
    put(dataBlock);
    put(dataBlockGuard);
    put(blockTypeYm2608Adpcm);
    putLittleEndian32(data, size + 8);  // the block: memory size, start address, image
    putLittleEndian32(data, size);      // the whole memory
    putLittleEndian32(data, 0);         // loaded at address 0
    data.insert(data.end(), image.begin(), image.end());
}

// Low byte first; bits above 16 are lost, so callers keep samples at 65535 or less.
void VgmLogger::putWait16(std::uint64_t samples)
{
    put(wait16bit);
    put(static_cast<std::uint8_t>(samples & 0xFF));
    put(static_cast<std::uint8_t>((samples >> 8) & 0xFF));
}

void VgmLogger::flushWait()
{
    std::uint64_t frame = 0;
    std::uint8_t frameCommand = 0;
    if (tickFrequency == 60) {
        frame = 735;
        frameCommand = wait60hzFrame;
    } else if (tickFrequency == 50) {
        frame = 882;
        frameCommand = wait50hzFrame;
    }

    // A reference, so the loop drains the member itself and leaves it at 0.
    std::uint64_t& w = waitSamples;
    while (w > 0) {
        // Other tick frequencies have no frame command here and use 16-bit waits alone.
        if (frame == 0) {
            const std::uint64_t part = std::min(w, max16bitWait);
            putWait16(part);
            w -= part;
        } else if (w <= maxShortWait) {
            put(static_cast<std::uint8_t>(waitShort + (w - 1)));
            w = 0;
        } else if (w <= max16bitWait) {
            // Whole ticks with at most a short wait after them, else one 16-bit wait.
            if (w == 3 * frame) {
                put(frameCommand);
                put(frameCommand);
                put(frameCommand);
                w = 0;
            } else if (w >= 2 * frame && w <= 2 * frame + maxShortWait) {
                put(frameCommand);
                put(frameCommand);
                w -= 2 * frame;
            } else if (w >= frame && w <= frame + maxShortWait) {
                put(frameCommand);
                w -= frame;
            } else {
                putWait16(w);
                w = 0;
            }
        } else {
            // Longer than one 16-bit wait: leave whole ticks for the short forms when
            // the excess fits in them.
            const std::uint64_t excess = w - max16bitWait;
            // The rest is never below the excess, so the wait put first fits 16 bits. At 60 Hz,
            // 66000 samples exceed the limit by 465: the rest becomes 735, 65265 go out now and
            // one frame byte follows. An excess above three ticks stays as it is, after a full
            // 65535 wait.
            std::uint64_t rest = w - max16bitWait;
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
