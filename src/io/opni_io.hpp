#pragma once

#include <memory>
#include <string>
#include "io/abstract_instrument_io.hpp"
#include "io/wopn2.hpp"

class InstrumentFM;

namespace io
{
// WOPN2 instrument files (.opni): one voice, which keeps its own name.
class OpniIO final : public AbstractInstrumentIO
{
public:
    OpniIO();
    std::unique_ptr<AbstractInstrument> load(const ByteBuffer& container, const std::string& instrumentName,
                                             std::weak_ptr<InstrumentsManager> instrumentsManager,
                                             int instrumentNumber) const override;
};

// A WOPN2 voice as a new FM instrument named after the voice, with an LFO when
// the voice has LFO sensitivity and an absolute arpeggio when it has a note
// offset. A full property table fails as io::FileCorruptionError of the bank
// type at 0, whichever file the voice came from.
std::unique_ptr<InstrumentFM> convertOpniInstrument(const wopn2::InstrumentRecord& record,
                                                    std::weak_ptr<InstrumentsManager> instrumentsManager,
                                                    int instrumentNumber);
}  // namespace io
