#pragma once

#include "chip/abstract_register_write_logger.hpp"

namespace chip
{
/// S98 command stream. Waits are in syncs; device k, port p is written as 2k + p,
/// the FM chip (when there is one) being device 0. The YM2610B is no S98 target:
/// with it only a separate SSG chip receives writes.
class S98Logger final : public AbstractRegisterWriteLogger
{
public:
    explicit S98Logger(int targetMask);

    void setRegister(std::uint32_t address, std::uint8_t value) override;

private:
    void flushWait() override;
    /// The FM chip as an S98 device, or FM_NONE.
    int s98FmChip() const;
};
}  // namespace chip
