#pragma once

#include <cstdint>
#include "io/bounded_reader.hpp"
#include "io/byte_buffer.hpp"
#include "io/file_type.hpp"
#include "io/stored_sequence_kind.hpp"

class InstrumentsManager;

namespace io
{
// What older files of a format do differently in the property records. The
// module, instrument and bank files each number their versions on their own,
// so each format fills this from its own version.
struct PropertyReadRules
{
    bool operatorSequenceUnitsWide = false;  // 4-byte units, the last 2 ignored
    bool arpeggioPitchUnitsWide = false;     // FM and SSG arpeggio and pitch: 4-byte units
    bool toneNoiseUnitsWide = false;         // 4-byte units
    bool toneNoiseReversed = false;          // values in each group of 32 in reverse order
    bool ssgExtendUnitsOld = false;          // 4-byte SSG waveform and envelope units
    bool adpcmEnvelopeUnitsWide = false;     // 6-byte units, the last 4 ignored
    bool arpeggioPitchTypeByte = true;       // FM and SSG arpeggio and pitch carry a type byte
    bool arpeggioPitchTypeStrict = true;     // an unknown type code there is refused, not read as absolute

    static PropertyReadRules forModuleVersion(uint32_t version);
};

// The records of the property section, from their length field on (the module
// and bank files put the property number in front, the instrument file the
// kind id). Readers take a cursor at the length field and leave it past the
// record, wherever the record's own content ended; the property number n
// must be 0 to 127.
void writeEnvelopeFMRecord(ByteBuffer& out, const InstrumentsManager& manager, int n);
void readEnvelopeFMRecord(BoundedReader& in, InstrumentsManager& manager, int n);
void writeLFOFMRecord(ByteBuffer& out, const InstrumentsManager& manager, int n);
void readLFOFMRecord(BoundedReader& in, InstrumentsManager& manager, int n);
void writeSampleADPCMRecord(ByteBuffer& out, const InstrumentsManager& manager, int n);
void readSampleADPCMRecord(BoundedReader& in, InstrumentsManager& manager, int n);
// Fails the save (io::FileIOError of `type`) when the sequence does not fit its
// 16-bit fields.
void writeSequenceRecord(ByteBuffer& out, const InstrumentsManager& manager, const StoredSequenceKind& kind, int n,
                         FileType type);
void readSequenceRecord(BoundedReader& in, InstrumentsManager& manager, const StoredSequenceKind& kind, int n,
                        const PropertyReadRules& rules);
}  // namespace io
