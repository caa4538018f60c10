/*
 * Builds one table with a record per kind of instrument sequence, so that calling code can read,
 * edit and look up any kind through the same set of function objects. The operator sequences are
 * bound by a function that captures their parameter, the other kinds by two macros that paste the
 * family's name into the manager's member names. No record holds a manager: it is passed in on
 * each call, so one table serves every manager. The table is built on first use and then shared by
 * the full list and the lookup by id.
 */
#include "io/sequence_kind.hpp"

#include "instrument/instruments_manager.hpp"
#include "instrument/sequence_type.hpp"

namespace io
{
namespace
{
using ExtendUnit = InstrumentSequenceExtendUnit;

// Lifts base units to extend units so that every family yields the same vector type. The macro
// below calls asExtendUnits without knowing which unit a family returns; overload resolution picks
// this version or the next from the getter's result.
std::vector<ExtendUnit> asExtendUnits(const std::vector<InstrumentSequenceBaseUnit>& units)
{
    std::vector<ExtendUnit> converted;
    converted.reserve(units.size());
    for (const auto& unit : units)
        converted.push_back(ExtendUnit::fromData(unit.data));
    return converted;
}

// Passes the vector through by reference. The lambdas that call it have a deduced return type,
// which drops the reference, so callers still receive their own vector and nothing refers to a
// getter's temporary.
const std::vector<ExtendUnit>& asExtendUnits(const std::vector<ExtendUnit>& units) { return units; }

// One of the two choices for the macro's UNIT argument. Whatever the unit carries besides its data
// is dropped here, so this belongs to families that store base units.
int baseData(const ExtendUnit& unit) { return unit.data; }
const ExtendUnit& wholeUnit(const ExtendUnit& unit) { return unit; }

// Fills in just the plain fields. The function members stay empty until a macro or
// operatorSequenceKind binds them, and calling an empty std::function throws
// std::bad_function_call.
SequenceKind kindOf(uint8_t id, UnitLayout layout, TypeByte typeByte, bool extendUnits, bool everyRelease)
{
    SequenceKind kind;
    kind.id = id;
    kind.layout = layout;
    kind.typeByte = typeByte;
    kind.extendUnits = extendUnits;
    kind.acceptsEveryRelease = everyRelease;
    return kind;
}

// The manager has one family of members per kind, named after it; these bind a
// family to the kind's record. UNIT turns the carried unit into what the
// family takes (the data of a base unit, or the whole extend unit).
#define HQ_BIND_SEQUENCE_FAMILY(kind, Family, UNIT)                                                                    \
    kind.units = [](const InstrumentsManager& m, int n) { return asExtendUnits(m.get##Family##Sequence(n)); };         \
    kind.loopRoot = [](const InstrumentsManager& m, int n) { return m.get##Family##LoopRoot(n); };                     \
    kind.release = [](const InstrumentsManager& m, int n) { return m.get##Family##Release(n); };                       \
    kind.setUnit = [](InstrumentsManager& m, int n, int index, const ExtendUnit& unit) {                               \
        m.set##Family##SequenceData(n, index, UNIT(unit));                                                             \
    };                                                                                                                 \
    kind.addUnit = [](InstrumentsManager& m, int n, const ExtendUnit& unit) {                                          \
        m.add##Family##SequenceData(n, UNIT(unit));                                                                    \
    };                                                                                                                 \
    kind.removeLastUnit = [](InstrumentsManager& m, int n) { m.remove##Family##SequenceData(n); };                     \
    kind.addLoop = [](InstrumentsManager& m, int n, const InstrumentSequenceLoop& loop) {                              \
        return m.add##Family##Loop(n, loop);                                                                           \
    };                                                                                                                 \
    kind.clearLoops = [](InstrumentsManager& m, int n) { m.clear##Family##Loops(n); };                                 \
    kind.setRelease = [](InstrumentsManager& m, int n, const InstrumentSequenceRelease& release) {                     \
        m.set##Family##Release(n, release);                                                                            \
    };                                                                                                                 \
    kind.usedOrEditedIndices = [](const InstrumentsManager& m) { return m.getUsedOrEdited##Family##Indices(); };       \
    kind.findFirstFree = [](InstrumentsManager& m) { return m.findFirstFree##Family(); }

// Kept apart from the family macro because the pan, waveform, tone/noise and envelope families are
// bound without a type. For those, `type` and `setType` stay empty and must be tested before a
// call.
#define HQ_BIND_SEQUENCE_TYPE(kind, Family)                                                                            \
    kind.type = [](const InstrumentsManager& m, int n) { return m.get##Family##Type(n); };                             \
    kind.setType = [](InstrumentsManager& m, int n, int type) { m.set##Family##Type(n, type); }

// The operator sequences share one set of manager members that take the parameter as their first
// argument, so the macros, which paste a family name, do not fit. Each lambda fixes that argument
// instead.
SequenceKind operatorSequenceKind(FMEnvelopeParameter param)
{
    // The id follows the enum's numeric value: a parameter with value 5 gets 0x07. Reordering the
    // enum would therefore change the ids that stored files are matched against.
    SequenceKind kind = kindOf(static_cast<uint8_t>(0x02 + static_cast<int>(param)), UnitLayout::OperatorSequence,
                               TypeByte::Unread, false, false);
    // `param` is captured by value here and below, because the record outlives this call and a
    // reference to the argument would dangle.
    kind.units = [param](const InstrumentsManager& m, int n) {
        return asExtendUnits(m.getOperatorSequenceFMSequence(param, n));
    };
    kind.loopRoot = [param](const InstrumentsManager& m, int n) { return m.getOperatorSequenceFMLoopRoot(param, n); };
    kind.release = [param](const InstrumentsManager& m, int n) { return m.getOperatorSequenceFMRelease(param, n); };
    kind.setUnit = [param](InstrumentsManager& m, int n, int index, const ExtendUnit& unit) {
        m.setOperatorSequenceFMSequenceData(param, n, index, unit.data);
    };
    kind.addUnit = [param](InstrumentsManager& m, int n, const ExtendUnit& unit) {
        m.addOperatorSequenceFMSequenceData(param, n, unit.data);
    };
    kind.removeLastUnit = [param](InstrumentsManager& m, int n) { m.removeOperatorSequenceFMSequenceData(param, n); };
    kind.addLoop = [param](InstrumentsManager& m, int n, const InstrumentSequenceLoop& loop) {
        return m.addOperatorSequenceFMLoop(param, n, loop);
    };
    kind.clearLoops = [param](InstrumentsManager& m, int n) { m.clearOperatorSequenceFMLoops(param, n); };
    kind.setRelease = [param](InstrumentsManager& m, int n, const InstrumentSequenceRelease& release) {
        m.setOperatorSequenceFMRelease(param, n, release);
    };
    kind.usedOrEditedIndices = [param](const InstrumentsManager& m) {
        return m.getUsedOrEditedOperatorSequenceFMIndices(param);
    };
    kind.findFirstFree = [param](InstrumentsManager& m) { return m.findFirstFreeOperatorSequenceFM(param); };
    return kind;
}

// The order in which records enter the vector is the order that sequenceKinds() promises, so a new
// kind has to be placed by position as well as given an id.
std::vector<SequenceKind> buildSequenceKinds()
{
    std::vector<SequenceKind> kinds;
    for (FMEnvelopeParameter param : operatorSequenceParameters())
        kinds.push_back(operatorSequenceKind(param));

    SequenceKind arpeggioFM = kindOf(0x28, UnitLayout::ArpeggioPitch, TypeByte::Arpeggio, false, false);
    HQ_BIND_SEQUENCE_FAMILY(arpeggioFM, ArpeggioFM, baseData);
    HQ_BIND_SEQUENCE_TYPE(arpeggioFM, ArpeggioFM);
    SequenceKind pitchFM = kindOf(0x29, UnitLayout::ArpeggioPitch, TypeByte::Pitch, false, false);
    HQ_BIND_SEQUENCE_FAMILY(pitchFM, PitchFM, baseData);
    HQ_BIND_SEQUENCE_TYPE(pitchFM, PitchFM);
    // Pan has no type byte, hence TypeByte::None and no HQ_BIND_SEQUENCE_TYPE line.
    SequenceKind panFM = kindOf(0x2A, UnitLayout::Plain, TypeByte::None, false, false);
    HQ_BIND_SEQUENCE_FAMILY(panFM, PanFM, baseData);

    // The `extendUnits` flag and the UNIT argument must agree: true goes with wholeUnit, false
    // with baseData. A mismatch would make the record describe other units than the ones the
    // manager is handed.
    SequenceKind waveformSSG = kindOf(0x30, UnitLayout::SsgWaveform, TypeByte::Unread, true, false);
    HQ_BIND_SEQUENCE_FAMILY(waveformSSG, WaveformSSG, wholeUnit);
    SequenceKind toneNoiseSSG = kindOf(0x31, UnitLayout::ToneNoise, TypeByte::Unread, false, false);
    HQ_BIND_SEQUENCE_FAMILY(toneNoiseSSG, ToneNoiseSSG, baseData);
    SequenceKind envelopeSSG = kindOf(0x32, UnitLayout::SsgEnvelope, TypeByte::Unread, true, true);
    HQ_BIND_SEQUENCE_FAMILY(envelopeSSG, EnvelopeSSG, wholeUnit);
    SequenceKind arpeggioSSG = kindOf(0x33, UnitLayout::ArpeggioPitch, TypeByte::Arpeggio, false, false);
    HQ_BIND_SEQUENCE_FAMILY(arpeggioSSG, ArpeggioSSG, baseData);
    HQ_BIND_SEQUENCE_TYPE(arpeggioSSG, ArpeggioSSG);
    SequenceKind pitchSSG = kindOf(0x34, UnitLayout::ArpeggioPitch, TypeByte::Pitch, false, false);
    HQ_BIND_SEQUENCE_FAMILY(pitchSSG, PitchSSG, baseData);
    HQ_BIND_SEQUENCE_TYPE(pitchSSG, PitchSSG);

    // Takes every kind of release although its units are base units, so the last two flags cannot
    // be derived from each other.
    SequenceKind envelopeADPCM = kindOf(0x41, UnitLayout::AdpcmEnvelope, TypeByte::Unread, false, true);
    HQ_BIND_SEQUENCE_FAMILY(envelopeADPCM, EnvelopeADPCM, baseData);
    // Unlike the FM and SSG arpeggios this one has the Plain layout, so the old four-byte unit
    // rule does not cover it, and its type byte is the strict one.
    SequenceKind arpeggioADPCM = kindOf(0x42, UnitLayout::Plain, TypeByte::StrictArpeggio, false, false);
    HQ_BIND_SEQUENCE_FAMILY(arpeggioADPCM, ArpeggioADPCM, baseData);
    HQ_BIND_SEQUENCE_TYPE(arpeggioADPCM, ArpeggioADPCM);
    SequenceKind pitchADPCM = kindOf(0x43, UnitLayout::Plain, TypeByte::StrictPitch, false, false);
    HQ_BIND_SEQUENCE_FAMILY(pitchADPCM, PitchADPCM, baseData);
    HQ_BIND_SEQUENCE_TYPE(pitchADPCM, PitchADPCM);
    SequenceKind panADPCM = kindOf(0x44, UnitLayout::Plain, TypeByte::None, false, false);
    HQ_BIND_SEQUENCE_FAMILY(panADPCM, PanADPCM, baseData);

    // The list holds pointers because the elements of an initializer list are const: a list of
    // records would have to be copied, functions included, while a pointer lets each record be
    // moved out. A kind bound above but left out here would not be found.
    for (SequenceKind* kind : {&arpeggioFM, &pitchFM, &panFM, &waveformSSG, &toneNoiseSSG, &envelopeSSG, &arpeggioSSG,
                               &pitchSSG, &envelopeADPCM, &arpeggioADPCM, &pitchADPCM, &panADPCM}) {
        kinds.push_back(std::move(*kind));
    }
    return kinds;
}

#undef HQ_BIND_SEQUENCE_FAMILY
#undef HQ_BIND_SEQUENCE_TYPE
}  // namespace

const std::vector<SequenceKind>& sequenceKinds()
{
    // A function-local static is initialized once, on the first call, even when threads race for
    // it. The returned reference then stays valid until the program's static objects are
    // destroyed.
    static const std::vector<SequenceKind> kinds = buildSequenceKinds();
    return kinds;
}

// Scans the table in order; the ids are distinct, so the first match is the sole one. The pointer
// leads into the shared static table, so the caller must not delete it. An id in a gap, such as
// 0x2B or 0x40, runs through to the null result.
const SequenceKind* findSequenceKind(uint8_t id)
{
    for (const SequenceKind& kind : sequenceKinds()) {
        if (kind.id == id) return &kind;
    }
    return nullptr;
}
}  // namespace io
