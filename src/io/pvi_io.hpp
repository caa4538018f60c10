#pragma once

#include <cstdint>
#include <memory>
#include "io/abstract_bank_io.hpp"

namespace io
{
// FMP PVI sample banks (.pvi): ADPCM-B samples with one playback rate for the file.
class PviIO final : public AbstractBankIO
{
public:
    PviIO();
    std::unique_ptr<AbstractBank> load(const ByteBuffer& container) const override;
};
}  // namespace io
