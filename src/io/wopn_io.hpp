#pragma once

#include <memory>
#include "io/abstract_bank_io.hpp"

namespace io
{
// WOPN2 bank files (.wopn): melodic and percussion banks of 128 voices.
class WopnIO final : public AbstractBankIO
{
public:
    WopnIO();
    std::unique_ptr<AbstractBank> load(const ByteBuffer& container) const override;
};
}  // namespace io
