#pragma once

#include "chip/abstract_register_write_logger.hpp"

namespace chip
{
/// VGM command stream. Waits are in samples at 44100 Hz; at a tick frequency of 60 or
/// 50 Hz whole ticks use the one-byte frame waits.
class VgmLogger final : public AbstractRegisterWriteLogger
{
public:
    VgmLogger(int targetMask, int newTickFrequency);

    void setRegister(std::uint32_t address, std::uint8_t value) override;

    /// Appends a data block holding the image of the ADPCM memory (loaded at
    /// address 0). Leaves the pending wait and the loop point alone.
    void setDataBlock(const std::vector<std::uint8_t>& image);

private:
    int tickFrequency;

    void flushWait() override;
    void putWait16(std::uint64_t samples);
};
}  // namespace chip
