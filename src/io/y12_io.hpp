#pragma once

#include <memory>
#include <string>
#include "io/abstract_instrument_io.hpp"

namespace io
{
// Gens KMod register dumps (.y12): exactly 128 bytes, the chip's register
// values of one FM channel.
class Y12IO final : public AbstractInstrumentIO
{
public:
    Y12IO();
    std::unique_ptr<AbstractInstrument> load(const ByteBuffer& container, const std::string& instrumentName,
                                             std::weak_ptr<InstrumentsManager> instrumentsManager,
                                             int instrumentNumber) const override;
};
}  // namespace io
