#pragma once

#include <memory>
#include <string>
#include "io/abstract_instrument_io.hpp"

namespace io
{
// DefleMask presets (.dmp): an FM preset becomes an FM instrument, a standard
// preset an SSG instrument with its volume and arpeggio macros.
class DmpIO final : public AbstractInstrumentIO
{
public:
    DmpIO();
    // Refuses, as io::FileCorruptionError at the mode byte, a preset of any
    // instrument mode other than FM and standard: there is nothing to import.
    std::unique_ptr<AbstractInstrument> load(const ByteBuffer& container, const std::string& instrumentName,
                                             std::weak_ptr<InstrumentsManager> instrumentsManager,
                                             int instrumentNumber) const override;
};
}  // namespace io
