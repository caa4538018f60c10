#pragma once

#include <cstdint>
#include <memory>
#include "io/abstract_bank_io.hpp"

namespace io
{
// PMD P86 sample banks (.p86): signed 8-bit PCM samples, encoded as they are read.
class P86IO final : public AbstractBankIO
{
public:
    P86IO();
    std::unique_ptr<AbstractBank> load(const ByteBuffer& container) const override;
};
}  // namespace io
