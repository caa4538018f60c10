#pragma once

#include <memory>
#include <vector>
#include "io/bounded_reader.hpp"
#include "io/byte_buffer.hpp"
#include "io/file_type.hpp"

class AbstractInstrument;
class InstrumentsManager;

namespace io
{
// What older files lack in the instrument records; each format fills this from
// its own version numbers.
struct InstrumentSectionRules
{
    bool fmOperatorArpeggioPitch = true;  // per-operator arpeggio and pitch references of FM instruments
    bool pans = true;                     // FM and ADPCM pan references, drum-kit key pans

    static InstrumentSectionRules forModuleVersion(uint32_t version);
};

// The INSTRMNT section: one record per instrument, each naming its properties
// by number with the enable flag in bit 7 of the reference byte. A value the
// records cannot hold fails the save with an io::FileIOError of `type`.
void writeInstrumentSection(ByteBuffer& out, const InstrumentsManager& manager, const std::vector<int>& numbers,
                            FileType type);
// Reads the section content (past its length field) and adopts every
// instrument into the manager at the number the file gives it.
void readInstrumentSection(BoundedReader section, InstrumentsManager& manager, const InstrumentSectionRules& rules);

// One instrument's type byte and body, as the records hold them after the name.
void writeInstrumentBody(ByteBuffer& out, const AbstractInstrument& instrument, FileType type);
std::unique_ptr<AbstractInstrument> readInstrumentBody(BoundedReader& in, InstrumentsManager& manager, int number,
                                                       const std::string& name, const InstrumentSectionRules& rules);
}  // namespace io
