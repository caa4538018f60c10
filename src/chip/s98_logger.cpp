/*
 * Turns register writes into S98 command bytes. A write first flushes the pending wait, so the
 * delay lands before the command, and is then sent to a device number or dropped when the target
 * has no chip for it.
 */
#include "chip/s98_logger.hpp"

namespace chip
{
namespace
{
constexpr std::uint8_t waitOneSync = 0xFF;
constexpr std::uint8_t waitSyncs = 0xFE;  // followed by syncs - 2 as a 7-bit varint
constexpr std::uint8_t fmDevicePort0 = 0x00;
constexpr std::uint8_t fmDevicePort1 = 0x01;
constexpr std::uint8_t deviceAfterFm = 0x02;
}  // namespace

S98Logger::S98Logger(int targetMask) : AbstractRegisterWriteLogger(targetMask) {}

int S98Logger::s98FmChip() const
{
    const int fm = fmChip();
    return fm == fmYm2610b ? fmNone : fm;
}

void S98Logger::setRegister(std::uint32_t address, std::uint8_t value)
{
    flushPendingWait();

    const int fm = s98FmChip();
    if (address <= 0x0F) {
        // A separate SSG chip is device 1 behind an FM chip, but device 0 when alone.
        if (hasSeparateSsgChip())
            putCommand(fm != fmNone ? deviceAfterFm : fmDevicePort0, address, value);
        else if (fm != fmNone)
            putCommand(fmDevicePort0, address, value);
    } else if (address & 0x100) {
        if (fm == fmYm2608 || fm == fmYm2612) putCommand(fmDevicePort1, address, value);
    } else if (fm != fmNone && acceptsPort0Write(fm, address, value)) {
        putCommand(fmDevicePort0, address, value);
    }
}

void S98Logger::flushWait()
{
    if (waitSamples == 1) {
        put(waitOneSync);
    } else {
        put(waitSyncs);
        // 130 syncs leave 128, written as 0x80 0x01: low seven bits first, top bit set while more
        // follow.
        std::uint64_t rest = waitSamples - 2;
        do {
            const auto group = static_cast<std::uint8_t>(rest & 0x7F);
            rest >>= 7;
            put(rest != 0 ? static_cast<std::uint8_t>(group | 0x80) : group);
        } while (rest != 0);
    }
    updateLoopOffsetAfterWait();
    waitSamples = 0;
}
}  // namespace chip
