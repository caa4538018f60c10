/*
 * Describes in one table how each kind of sequence property is stored, and connects each entry to
 * the manager's sequence table it belongs to. The table is built on first use and then shared;
 * findStoredSequenceKind picks an entry by its file id, and the entry's methods pass its
 * `sequence` to the manager's generic calls. Code that reads or writes records can thus treat all
 * the kinds alike and branch only on the layout, type byte and release flag.
 */
#include "io/stored_sequence_kind.hpp"

#include "instrument/instruments_manager.hpp"

namespace io
{
namespace
{
StoredSequenceKind kindOf(uint8_t id, SequenceId sequence, UnitLayout layout, TypeByte typeByte, bool everyRelease)
{
    StoredSequenceKind kind;
    kind.id = id;
    kind.sequence = sequence;
    kind.layout = layout;
    kind.typeByte = typeByte;
    kind.acceptsEveryRelease = everyRelease;
    return kind;
}

// The order of the entries is the order in which the property section is written, so a new kind
// has to be inserted at its place.
std::vector<StoredSequenceKind> buildStoredSequenceKinds()
{
    std::vector<StoredSequenceKind> kinds;
    for (FMEnvelopeParameter param : operatorSequenceParameters()) {
        // The parameter itself serves as the sequence id. The file id is 0x02 plus its value, as
        // in operatorSequenceKind of staged_instrument.cpp.
        kinds.push_back(kindOf(static_cast<uint8_t>(0x02 + static_cast<int>(param)), param,
                               UnitLayout::OPERATOR_SEQUENCE, TypeByte::UNREAD, false));
    }
    kinds.push_back(kindOf(0x28, SequenceKind::ARPEGGIO_FM, UnitLayout::ARPEGGIO_PITCH, TypeByte::ARPEGGIO, false));
    kinds.push_back(kindOf(0x29, SequenceKind::PITCH_FM, UnitLayout::ARPEGGIO_PITCH, TypeByte::PITCH, false));
    kinds.push_back(kindOf(0x2A, SequenceKind::PAN_FM, UnitLayout::PLAIN, TypeByte::NONE, false));
    kinds.push_back(kindOf(0x30, SequenceKind::WAVEFORM_SSG, UnitLayout::SSG_WAVEFORM, TypeByte::UNREAD, false));
    kinds.push_back(kindOf(0x31, SequenceKind::TONE_NOISE_SSG, UnitLayout::TONE_NOISE, TypeByte::UNREAD, false));
    kinds.push_back(kindOf(0x32, SequenceKind::ENVELOPE_SSG, UnitLayout::SSG_ENVELOPE, TypeByte::UNREAD, true));
    kinds.push_back(kindOf(0x33, SequenceKind::ARPEGGIO_SSG, UnitLayout::ARPEGGIO_PITCH, TypeByte::ARPEGGIO, false));
    kinds.push_back(kindOf(0x34, SequenceKind::PITCH_SSG, UnitLayout::ARPEGGIO_PITCH, TypeByte::PITCH, false));
    // The ids go on at 0x41 because 0x40 is the ADPCM sample, which is no sequence.
    kinds.push_back(kindOf(0x41, SequenceKind::ENVELOPE_ADPCM, UnitLayout::ADPCM_ENVELOPE, TypeByte::UNREAD, true));
    // Unlike the FM and SSG arpeggios, the ADPCM one is PLAIN, so the 4-byte units of old files do
    // not apply to it.
    kinds.push_back(kindOf(0x42, SequenceKind::ARPEGGIO_ADPCM, UnitLayout::PLAIN, TypeByte::STRICT_ARPEGGIO, false));
    kinds.push_back(kindOf(0x43, SequenceKind::PITCH_ADPCM, UnitLayout::PLAIN, TypeByte::STRICT_PITCH, false));
    kinds.push_back(kindOf(0x44, SequenceKind::PAN_ADPCM, UnitLayout::PLAIN, TypeByte::NONE, false));
    return kinds;
}
}  // namespace

// Returns a vector of its own; changes to it do not reach the manager, which takes them through
// setUnit and addUnit.
std::vector<InstrumentSequenceExtendUnit> StoredSequenceKind::units(const InstrumentsManager& manager, int n) const
{
    return manager.getSequence(sequence, n);
}

InstrumentSequenceLoopRoot StoredSequenceKind::loopRoot(const InstrumentsManager& manager, int n) const
{
    return manager.getSequenceLoopRoot(sequence, n);
}

InstrumentSequenceRelease StoredSequenceKind::release(const InstrumentsManager& manager, int n) const
{
    return manager.getSequenceRelease(sequence, n);
}

int StoredSequenceKind::type(const InstrumentsManager& manager, int n) const
{
    return manager.getSequenceType(sequence, n);
}

void StoredSequenceKind::setType(InstrumentsManager& manager, int n, int type) const
{
    manager.setSequenceType(sequence, n, type);
}

void StoredSequenceKind::setUnit(InstrumentsManager& manager, int n, int index,
                                 const InstrumentSequenceExtendUnit& unit) const
{
    manager.setSequenceData(sequence, n, index, unit);
}

void StoredSequenceKind::addUnit(InstrumentsManager& manager, int n, const InstrumentSequenceExtendUnit& unit) const
{
    manager.addSequenceData(sequence, n, unit);
}

void StoredSequenceKind::removeLastUnit(InstrumentsManager& manager, int n) const
{
    manager.removeSequenceData(sequence, n);
}

// Passes on the manager's answer, so a caller that must not lose a loop has to check it.
bool StoredSequenceKind::addLoop(InstrumentsManager& manager, int n, const InstrumentSequenceLoop& loop) const
{
    return manager.addSequenceLoop(sequence, n, loop);
}

void StoredSequenceKind::clearLoops(InstrumentsManager& manager, int n) const
{
    manager.clearSequenceLoops(sequence, n);
}

// The release type is not compared with acceptsEveryRelease here; that rule is left to the caller.
void StoredSequenceKind::setRelease(InstrumentsManager& manager, int n, const InstrumentSequenceRelease& release) const
{
    manager.setSequenceRelease(sequence, n, release);
}

std::vector<int> StoredSequenceKind::usedOrEditedIndices(const InstrumentsManager& manager) const
{
    return manager.getUsedOrEditedSequenceIndices(sequence);
}

// Not const on the manager, because its search may reset the property it hands out. It takes no
// start number, so it cannot be told to look above an earlier result.
int StoredSequenceKind::findFirstFree(InstrumentsManager& manager) const
{
    return manager.findFirstFreeSequence(sequence);
}

const std::vector<StoredSequenceKind>& storedSequenceKinds()
{
    // Initialised once, even with several threads, and not changed afterwards, so pointers to its
    // entries stay valid.
    static const std::vector<StoredSequenceKind> kinds = buildStoredSequenceKinds();
    return kinds;
}

// Also null for 0x00, 0x01 and 0x40, the FM envelope, LFO and ADPCM sample, which callers handle
// before they look here.
const StoredSequenceKind* findStoredSequenceKind(uint8_t id)
{
    for (const StoredSequenceKind& kind : storedSequenceKinds()) {
        if (kind.id == id) return &kind;
    }
    return nullptr;
}
}  // namespace io
