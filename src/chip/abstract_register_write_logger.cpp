/*
 * Collects command bytes in one growing buffer, while elapsed time only adds to counters. A flush
 * hands the pending count to the subclass's flushWait, and both reading the data and fixing the
 * loop point flush first. The loop offset is a byte position in that buffer.
 */
#include "chip/abstract_register_write_logger.hpp"

namespace chip
{
AbstractRegisterWriteLogger::AbstractRegisterWriteLogger(int targetMask)
    : target(targetMask), waitSamples(0), isLoopFixed(false), loopOffset(0), totalSamples(0)
{}

void AbstractRegisterWriteLogger::elapse(std::uint64_t count)
{
    waitSamples += count;
    totalSamples += count;
}

std::vector<std::uint8_t> AbstractRegisterWriteLogger::getData()
{
    flushPendingWait();
    return data;
}

std::uint32_t AbstractRegisterWriteLogger::setLoopPoint()
{
    // Nothing is flushed here, so a wait still pending lands behind this offset and may move it
    // on.
    loopOffset = static_cast<std::uint32_t>(data.size());
    return loopOffset;
}

std::uint32_t AbstractRegisterWriteLogger::fixLoopPoint()
{
    flushPendingWait();
    // Set after the flush, so that this last wait can still move the point.
    isLoopFixed = true;
    return loopOffset;
}

void AbstractRegisterWriteLogger::updateLoopOffsetAfterWait()
{
    if (!isLoopFixed) loopOffset = static_cast<std::uint32_t>(data.size());
}

void AbstractRegisterWriteLogger::flushPendingWait()
{
    if (waitSamples > 0) flushWait();
}

int AbstractRegisterWriteLogger::fmChip() const
{
    // Mask 0x21 gives 1 (YM2608); 0x03 names two chips and gives none.
    const int fm = target & fmChips;
    switch (fm) {
    case fmYm2608:
    case fmYm2612:
    case fmYm2203:
    case fmYm2610b:
        return fm;
    default:
        // Several chips at once is no target a file can describe.
        return fmNone;
    }
}

bool AbstractRegisterWriteLogger::acceptsPort0Write(int fm, std::uint32_t address, std::uint8_t value)
{
    // The YM2203 has three FM channels: key-on of channels 4 to 6 has no meaning there.
    if (address == 0x28 && fm == fmYm2203 && (value & 0x07) > 2) return false;
    // Rhythm registers exist only on the YM2608.
    const bool rhythm = address == 0x29 || (address >= 0x10 && address <= 0x1F);
    return !(rhythm && fm != fmYm2608);
}

void AbstractRegisterWriteLogger::putCommand(std::uint8_t command, std::uint32_t address, std::uint8_t value)
{
    put(command);
    // The port bit is lost here (0x128 becomes 0x28), so `command` must tell the port.
    put(static_cast<std::uint8_t>(address & 0xFF));
    put(value);
}
}  // namespace chip
