/*
 * Describes to the common page class which sequence each page edits, and reads that sequence's
 * state out of an instrument. A binding carries a callable that yields the sequence id, next to
 * the type items and the keyboard flag. Pages of one fixed kind capture that kind, while three FM
 * pages call a selector, so their id follows the window without a new binding. Reading goes from
 * the instrument to its slot, and with the slot's number to the data held by the owning manager.
 */
#include <QCoreApplication>
#include "gui/instrument_editor/sequence_page.hpp"
#include "instrument/instruments_manager.hpp"
#include "instrument/sequence_type.hpp"

namespace sequence_pages
{
namespace
{
SequenceData dataOf(const InstrumentSequenceExtendUnit& unit)
{
    // Missing sub-data becomes -1, which the page turns back into a plain unit when it writes.
    return {unit.data, unit.subdataType == InstrumentSequenceExtendUnit::NO_SUBDATA ? -1 : unit.subdata, {}};
}

QString text(const char* source) { return QCoreApplication::translate("SequencePage", source); }

std::vector<std::pair<QString, int>> arpeggioTypes()
{
    // The order is that of the combo box; what gets stored is the type beside the text, so
    // reordering does not alter saved meaning.
    return {
        {text("Absolute"), ABSOLUTE_SEQUENCE}, {text("Fixed"), FIXED_SEQUENCE}, {text("Relative"), RELATIVE_SEQUENCE}};
}

std::vector<std::pair<QString, int>> pitchTypes()
{
    return {{text("Absolute"), ABSOLUTE_SEQUENCE}, {text("Relative"), RELATIVE_SEQUENCE}};
}

SequencePageBinding pageOf(SequenceKind kind, std::vector<std::pair<QString, int>> typeItems = {},
                           bool keyboardTracking = false)
{
    // The kind is captured by value, as the callable outlives this call.
    return {[kind] { return SequenceId(kind); }, std::move(typeItems), keyboardTracking};
}
}  // namespace

std::optional<SequencePageSnapshot> read(const AbstractInstrument& instrument, SequenceId sequence)
{
    const InstrumentsManager* owner = instrument.getOwner();
    // Checked before the slot is asked for: the slot must belong to an instrument of the
    // sequence's kind, and the data below come from the owner.
    if (!owner || instrument.getType() != instrumentTypeOf(sequence.kind)) return std::nullopt;
    const InstrumentsManager::SequenceSlot slot = InstrumentsManager::getSequenceSlot(instrument, sequence);
    SequencePageSnapshot snapshot;
    snapshot.enabled = slot.enabled;
    snapshot.number = slot.number;
    // Read whether or not the slot is enabled, so a switched-off page still shows the sequence its
    // number refers to.
    for (const InstrumentSequenceExtendUnit& unit : owner->getSequence(sequence, slot.number))
        snapshot.units.push_back(dataOf(unit));
    snapshot.loops = owner->getSequenceLoopRoot(sequence, slot.number).getAllNestedLoops();
    snapshot.release = owner->getSequenceRelease(sequence, slot.number);
    // Kinds without a type are not asked for one and report 0.
    snapshot.type = hasSequenceType(sequence.kind) ? owner->getSequenceType(sequence, slot.number) : 0;
    return snapshot;
}

SequencePageBinding fmOperatorSequence(std::function<FMEnvelopeParameter()> parameter)
{
    // The selector is kept and called later, so whatever it captures has to live as long as the
    // binding.
    return {[parameter] { return SequenceId(parameter()); }, {}, false};
}

SequencePageBinding fmArpeggio(std::function<FMOperatorTarget()> target)
{
    return {[target] { return SequenceId(SequenceKind::ARPEGGIO_FM, target()); }, arpeggioTypes(), false};
}

SequencePageBinding fmPitch(std::function<FMOperatorTarget()> target)
{
    return {[target] { return SequenceId(SequenceKind::PITCH_FM, target()); }, pitchTypes(), false};
}

SequencePageBinding fmPan() { return pageOf(SequenceKind::PAN_FM); }
SequencePageBinding ssgWaveform() { return pageOf(SequenceKind::WAVEFORM_SSG); }
SequencePageBinding ssgToneNoise() { return pageOf(SequenceKind::TONE_NOISE_SSG); }
SequencePageBinding ssgEnvelope() { return pageOf(SequenceKind::ENVELOPE_SSG); }
SequencePageBinding ssgArpeggio() { return pageOf(SequenceKind::ARPEGGIO_SSG, arpeggioTypes()); }
SequencePageBinding ssgPitch() { return pageOf(SequenceKind::PITCH_SSG, pitchTypes(), true); }
SequencePageBinding adpcmEnvelope() { return pageOf(SequenceKind::ENVELOPE_ADPCM); }
SequencePageBinding adpcmArpeggio() { return pageOf(SequenceKind::ARPEGGIO_ADPCM, arpeggioTypes()); }
SequencePageBinding adpcmPitch() { return pageOf(SequenceKind::PITCH_ADPCM, pitchTypes(), true); }
SequencePageBinding adpcmPan() { return pageOf(SequenceKind::PAN_ADPCM); }
}  // namespace sequence_pages
