#pragma once

#include <cstdint>
#include <functional>
#include <vector>
#include "instrument/instrument_sequence_extend_unit.hpp"
#include "instrument/instrument_sequence_loop.hpp"
#include "instrument/instrument_sequence_loop_root.hpp"
#include "instrument/instrument_sequence_release.hpp"

class InstrumentsManager;

namespace io
{
// How the units of a kind are laid out, which decides the version rules that
// apply to them.
enum class UnitLayout
{
    Plain,             // uint16 data
    OperatorSequence,  // uint16 data; 4 bytes in old files
    ArpeggioPitch,     // FM and SSG arpeggio and pitch; 4 bytes in old files
    ToneNoise,         // 4 bytes and another value order in old files
    SsgWaveform,       // uint16 kind + int32 subdata; kind + pitch index in old files
    SsgEnvelope,       // uint16 data + int32 subdata; data + uint16 raw subdata in old files
    AdpcmEnvelope      // uint16 data; 6 bytes in old files
};

// The byte after the release that some kinds carry.
enum class TypeByte
{
    None,            // pan kinds: no byte at all
    Unread,          // written as 0 and skipped when reading
    Arpeggio,        // FM and SSG arpeggio: read from 1.0.1, lenient in old files
    Pitch,           // FM and SSG pitch: the same, without a fixed type
    StrictArpeggio,  // ADPCM arpeggio: always read, unknown codes refused
    StrictPitch      // ADPCM pitch: the same, without a fixed type
};

// One kind of instrument sequence property as the files store it (its INSTPROP
// kind id and record rules), with the instruments manager's members for that
// kind. Every unit is carried as an extend unit; base-unit kinds use its data.
struct SequenceKind
{
    uint8_t id = 0;
    UnitLayout layout = UnitLayout::Plain;
    TypeByte typeByte = TypeByte::None;
    bool extendUnits = false;
    // The SSG and ADPCM envelopes take fixed, absolute and relative releases;
    // every other kind only a fixed one.
    bool acceptsEveryRelease = false;

    std::function<std::vector<InstrumentSequenceExtendUnit>(const InstrumentsManager&, int)> units;
    std::function<InstrumentSequenceLoopRoot(const InstrumentsManager&, int)> loopRoot;
    std::function<InstrumentSequenceRelease(const InstrumentsManager&, int)> release;
    std::function<int(const InstrumentsManager&, int)> type;  // empty for kinds without a type
    std::function<void(InstrumentsManager&, int, int)> setType;
    std::function<void(InstrumentsManager&, int, int, const InstrumentSequenceExtendUnit&)> setUnit;
    std::function<void(InstrumentsManager&, int, const InstrumentSequenceExtendUnit&)> addUnit;
    std::function<void(InstrumentsManager&, int)> removeLastUnit;
    std::function<bool(InstrumentsManager&, int, const InstrumentSequenceLoop&)> addLoop;
    std::function<void(InstrumentsManager&, int)> clearLoops;
    std::function<void(InstrumentsManager&, int, const InstrumentSequenceRelease&)> setRelease;
    std::function<std::vector<int>(const InstrumentsManager&)> usedOrEditedIndices;
    std::function<int(InstrumentsManager&)> findFirstFree;
};

// Every sequence kind in the order the property section writes them:
// operator sequences AL to DT4 (0x02 to 0x27), FM arpeggio, pitch and pan
// (0x28 to 0x2A), the SSG kinds (0x30 to 0x34), the ADPCM kinds but the sample
// (0x41 to 0x44).
const std::vector<SequenceKind>& sequenceKinds();
// Null for an id that is no sequence kind.
const SequenceKind* findSequenceKind(uint8_t id);
}  // namespace io
