#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include "io/abstract_instrument_io.hpp"
#include "io/file_type.hpp"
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

// The chip's LFO as a bank header sets it for all its voices, in the layout of
// register 0x22: bit 3 enables, bits 0-2 the frequency.
struct OpnLfoRegister
{
    uint8_t value;
    bool enabled() const { return (value & 0x08) != 0; }
    int frequency() const { return value & 0x07; }
};

// A WOPN2 voice as a new FM instrument named after the voice, with an LFO when
// the voice has LFO sensitivity and an absolute arpeggio when it has a note
// offset. A voice of a bank takes the bank's LFO: its frequency, or no LFO at
// all when the bank's LFO is off; a single voice file keeps the LFO's default
// frequency. A full property table fails as io::FileCorruptionError of the
// bank type at 0, whichever file the voice came from.
std::unique_ptr<InstrumentFM> convertOpniInstrument(const wopn2::InstrumentRecord& record,
                                                    std::weak_ptr<InstrumentsManager> instrumentsManager,
                                                    int instrumentNumber,
                                                    std::optional<OpnLfoRegister> bankLfo = std::nullopt);

// Throws the error that a parser result code other than success stands for:
// a foreign signature is an unsupported format, a newer version a version
// error, data that ends early a corruption at the end of the `size` bytes.
[[noreturn]] void throwWopnResult(int code, FileType type, size_t size);
}  // namespace io
