#pragma once

#include <cstdint>
#include <vector>
#include "instrument/instrument_sequence_extend_unit.hpp"
#include "instrument/instrument_sequence_loop.hpp"
#include "instrument/instrument_sequence_loop_root.hpp"
#include "instrument/instrument_sequence_release.hpp"
#include "instrument/sequence_id.hpp"

class InstrumentsManager;

namespace io
{
// How the units of a kind are laid out, which decides the version rules that
// apply to them.
enum class UnitLayout
{
    PLAIN,              // uint16 data
    OPERATOR_SEQUENCE,  // uint16 data; 4 bytes in old files
    ARPEGGIO_PITCH,     // FM and SSG arpeggio and pitch; 4 bytes in old files
    TONE_NOISE,         // 4 bytes and another value order in old files
    SSG_WAVEFORM,       // uint16 kind + int32 subdata; kind + pitch index in old files
    SSG_ENVELOPE,       // uint16 data + int32 subdata; data + uint16 raw subdata in old files
    ADPCM_ENVELOPE      // uint16 data; 6 bytes in old files
};

// The byte after the release that some kinds carry.
enum class TypeByte
{
    NONE,             // pan kinds: no byte at all
    UNREAD,           // written as 0 and skipped when reading
    ARPEGGIO,         // FM and SSG arpeggio: read from 1.0.1, lenient in old files
    PITCH,            // FM and SSG pitch: the same, without a fixed type
    STRICT_ARPEGGIO,  // ADPCM arpeggio: always read, unknown codes refused
    STRICT_PITCH      // ADPCM pitch: the same, without a fixed type
};

// One kind of instrument sequence property as the files store it: its INSTPROP
// kind id and record rules, and the instruments manager's sequence table it fills.
// Every unit is carried as an extend unit; base-unit kinds use its data.
struct StoredSequenceKind
{
    uint8_t id = 0;
    UnitLayout layout = UnitLayout::PLAIN;
    TypeByte typeByte = TypeByte::NONE;
    SequenceId sequence = SequenceKind::ARPEGGIO_FM;
    // The SSG and ADPCM envelopes take fixed, absolute and relative releases;
    // every other kind only a fixed one.
    bool acceptsEveryRelease = false;

    bool extendUnits() const { return hasExtendUnits(sequence.kind); }
    // Whether the records carry the sequence type (the arpeggio and pitch kinds).
    bool hasType() const { return hasSequenceType(sequence.kind); }

    // The manager's operations on property n of the table.
    std::vector<InstrumentSequenceExtendUnit> units(const InstrumentsManager& manager, int n) const;
    InstrumentSequenceLoopRoot loopRoot(const InstrumentsManager& manager, int n) const;
    InstrumentSequenceRelease release(const InstrumentsManager& manager, int n) const;
    int type(const InstrumentsManager& manager, int n) const;
    void setType(InstrumentsManager& manager, int n, int type) const;
    void setUnit(InstrumentsManager& manager, int n, int index, const InstrumentSequenceExtendUnit& unit) const;
    void addUnit(InstrumentsManager& manager, int n, const InstrumentSequenceExtendUnit& unit) const;
    void removeLastUnit(InstrumentsManager& manager, int n) const;
    bool addLoop(InstrumentsManager& manager, int n, const InstrumentSequenceLoop& loop) const;
    void clearLoops(InstrumentsManager& manager, int n) const;
    void setRelease(InstrumentsManager& manager, int n, const InstrumentSequenceRelease& release) const;
    std::vector<int> usedOrEditedIndices(const InstrumentsManager& manager) const;
    int findFirstFree(InstrumentsManager& manager) const;
};

// Every sequence kind in the order the property section writes them:
// operator sequences AL to DT4 (0x02 to 0x27), FM arpeggio, pitch and pan
// (0x28 to 0x2A), the SSG kinds (0x30 to 0x34), the ADPCM kinds but the sample
// (0x41 to 0x44).
const std::vector<StoredSequenceKind>& storedSequenceKinds();
// Null for an id that is no sequence kind.
const StoredSequenceKind* findStoredSequenceKind(uint8_t id);
}  // namespace io
