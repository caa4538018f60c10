#pragma once

#include <cstdint>
#include <memory>
#include "io/abstract_bank_io.hpp"

namespace io
{
// PMD PPC sample banks (.ppc): ADPCM-B samples addressed in 32-byte blocks.
class PpcIO final : public AbstractBankIO
{
public:
    PpcIO();
    std::unique_ptr<AbstractBank> load(const ByteBuffer& container) const override;
};
}  // namespace io
