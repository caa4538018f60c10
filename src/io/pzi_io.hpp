#pragma once

#include <cstdint>
#include <memory>
#include "io/abstract_bank_io.hpp"

namespace io
{
// FMP PZI sample banks (.pzi): unsigned 8-bit PCM samples with a rate and a loop each.
class PziIO final : public AbstractBankIO
{
public:
    PziIO();
    std::unique_ptr<AbstractBank> load(const ByteBuffer& container) const override;

    // The delta-N that plays a sample recorded at `rate` Hz at its own pitch:
    // rate x 65536 / 55500, rounded to the nearest (halves away from zero).
    static int deltaNFromRate(uint16_t rate);
};
}  // namespace io
