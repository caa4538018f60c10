#pragma once

#include <memory>
#include <string>
#include "io/abstract_instrument_io.hpp"

namespace io
{
// VGM Music Maker instruments (.vgi): exactly 43 bytes, one FM voice with its
// LFO sensitivities.
class VgiIO final : public AbstractInstrumentIO
{
public:
    VgiIO();
    std::unique_ptr<AbstractInstrument> load(const ByteBuffer& container, const std::string& instrumentName,
                                             std::weak_ptr<InstrumentsManager> instrumentsManager,
                                             int instrumentNumber) const override;
};
}  // namespace io
