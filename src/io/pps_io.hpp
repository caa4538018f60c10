#pragma once

#include <cstdint>
#include <memory>
#include "io/abstract_bank_io.hpp"

namespace io
{
// PMD PPS sample banks (.pps): 4-bit PCM samples for the SSG, encoded as they are read.
class PpsIO final : public AbstractBankIO
{
public:
    PpsIO();
    std::unique_ptr<AbstractBank> load(const ByteBuffer& container) const override;
};
}  // namespace io
