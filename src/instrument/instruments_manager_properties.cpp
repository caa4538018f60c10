/*
 * Reads and changes the numbered properties that instruments share: FM envelopes and LFOs, ADPCM
 * samples and sequences. Calls for the first three go straight to the property object. Sequence
 * calls carry a SequenceId whose kind decides between base units and extend units; visitSequence
 * makes that choice and runs one generic step on either type. baseTable and extendTable lie under
 * all the sequence calls, so a new kind has to be placed in one of them and classed to match by
 * hasExtendUnits.
 */
#include "instrument/instruments_manager.hpp"

#include <stdexcept>
#include <utility>

// Every accessor reaches its property through a checked look-up (std::array::at
// and, for operator sequences, the parameter's table first), so a bad number
// raises before anything changes.

// EnvelopeFM

void InstrumentsManager::setEnvelopeFMParameter(int n, FMEnvelopeParameter param, int value)
{
    // The index is unsigned inside at, so an n of -1 becomes a huge number and raises
    // std::out_of_range just like one past the end.
    envFM.at(n)->setParameterValue(param, value);
}
int InstrumentsManager::getEnvelopeFMParameter(int n, FMEnvelopeParameter param) const
{
    return envFM.at(n)->getParameterValue(param);
}
void InstrumentsManager::setEnvelopeFMOperatorEnabled(int n, int operatorIndex, bool enabled)
{
    envFM.at(n)->setOperatorEnabled(operatorIndex, enabled);
}
bool InstrumentsManager::getEnvelopeFMOperatorEnabled(int n, int operatorIndex) const
{
    return envFM.at(n)->getOperatorEnabled(operatorIndex);
}
std::multiset<int> InstrumentsManager::getEnvelopeFMUsers(int n) const { return envFM.at(n)->getUserInstruments(); }

// LFOFM

void InstrumentsManager::setLFOFMParameter(int n, LFOFMParameter param, int value)
{
    lfoFM.at(n)->setParameterValue(param, value);
}
int InstrumentsManager::getLFOFMParameter(int n, LFOFMParameter param) const
{
    return lfoFM.at(n)->getParameterValue(param);
}
std::multiset<int> InstrumentsManager::getLFOFMUsers(int n) const { return lfoFM.at(n)->getUserInstruments(); }

// SampleADPCM

void InstrumentsManager::setSampleADPCMRootKeyNumber(int n, int key) { sampADPCM.at(n)->setRootKeyNumber(key); }
int InstrumentsManager::getSampleADPCMRootKeyNumber(int n) const { return sampADPCM.at(n)->getRootKeyNumber(); }
void InstrumentsManager::setSampleADPCMRootDeltaN(int n, int deltaN) { sampADPCM.at(n)->setRootDeltaN(deltaN); }
int InstrumentsManager::getSampleADPCMRootDeltaN(int n) const { return sampADPCM.at(n)->getRootDeltaN(); }
void InstrumentsManager::setSampleADPCMRepeatEnabled(int n, bool enabled)
{
    sampADPCM.at(n)->setRepeatEnabled(enabled);
}
bool InstrumentsManager::getSampleADPCMRepeatEnabled(int n) const { return sampADPCM.at(n)->isRepeatable(); }

void InstrumentsManager::storeSampleADPCMRawSample(int n, const std::vector<std::uint8_t>& sample)
{
    sampADPCM.at(n)->storeSamples(sample);
}
void InstrumentsManager::storeSampleADPCMRawSample(int n, std::vector<std::uint8_t>&& sample)
{
    // The parameter has a name and is therefore an lvalue; without std::move its buffer could not
    // be taken over. The move is only a cast, so if the look-up raises, the caller's vector is
    // still intact.
    sampADPCM.at(n)->storeSamples(std::move(sample));
}
void InstrumentsManager::clearSampleADPCMRawSample(int n) { sampADPCM.at(n)->clearSample(); }
// Each call returns the whole sample by value, so fetch it once and not inside a loop over its
// bytes.
std::vector<std::uint8_t> InstrumentsManager::getSampleADPCMRawSample(int n) const
{
    return sampADPCM.at(n)->getSamples();
}

// Start and stop are set by separate calls. Anything reading between them sees the new start with
// the old stop, so set both before the sample is used.
void InstrumentsManager::setSampleADPCMStartAddress(int n, std::size_t address)
{
    sampADPCM.at(n)->setStartAddress(address);
}
std::size_t InstrumentsManager::getSampleADPCMStartAddress(int n) const { return sampADPCM.at(n)->getStartAddress(); }
void InstrumentsManager::setSampleADPCMStopAddress(int n, std::size_t address)
{
    sampADPCM.at(n)->setStopAddress(address);
}
std::size_t InstrumentsManager::getSampleADPCMStopAddress(int n) const { return sampADPCM.at(n)->getStopAddress(); }
std::multiset<int> InstrumentsManager::getSampleADPCMUsers(int n) const
{
    return sampADPCM.at(n)->getUserInstruments();
}

// ---- Sequence tables ----
// The one place that maps a kind to its table.

const InstrumentsManager::PropertyTable<InstrumentsManager::BaseSequence>& InstrumentsManager::baseTable(
    SequenceId id) const
{
    switch (id.kind) {
    case SequenceKind::OPERATOR_SEQUENCE_FM:
        // Only this kind has a table per parameter; the other cases ignore id.parameter.
        return opSeqFM.at(id.parameter);
    case SequenceKind::ARPEGGIO_FM:
        return arpFM;
    case SequenceKind::PITCH_FM:
        return ptFM;
    case SequenceKind::PAN_FM:
        return panFM;
    case SequenceKind::TONE_NOISE_SSG:
        return tnSSG;
    case SequenceKind::ARPEGGIO_SSG:
        return arpSSG;
    case SequenceKind::PITCH_SSG:
        return ptSSG;
    case SequenceKind::ENVELOPE_ADPCM:
        return envADPCM;
    case SequenceKind::ARPEGGIO_ADPCM:
        return arpADPCM;
    case SequenceKind::PITCH_ADPCM:
        return ptADPCM;
    case SequenceKind::PAN_ADPCM:
        return panADPCM;
    case SequenceKind::WAVEFORM_SSG:
    case SequenceKind::ENVELOPE_SSG:
        // Both kinds hold extend units, so they leave the switch and reach the throw, as would a
        // value outside the enumeration. With no default label, a compiler can warn when a new
        // kind is not handled.
        break;
    }
    throw std::invalid_argument("not a kind of base units");
}

const InstrumentsManager::PropertyTable<InstrumentsManager::ExtendSequence>& InstrumentsManager::extendTable(
    SequenceKind kind) const
{
    // These two tests must agree with hasExtendUnits: a kind that it counts as extended but that
    // is not named here ends in the throw.
    if (kind == SequenceKind::WAVEFORM_SSG) return wfSSG;
    if (kind == SequenceKind::ENVELOPE_SSG) return envSSG;
    throw std::invalid_argument("not a kind of extend units");
}

InstrumentsManager::PropertyTable<InstrumentsManager::BaseSequence>& InstrumentsManager::baseTable(SequenceId id)
{
    // std::as_const selects the const overload; without it this function would call itself
    // forever. Casting the const away again is allowed because this overload runs only on a
    // non-const manager.
    return const_cast<PropertyTable<BaseSequence>&>(std::as_const(*this).baseTable(id));
}

InstrumentsManager::PropertyTable<InstrumentsManager::ExtendSequence>& InstrumentsManager::extendTable(
    SequenceKind kind)
{
    return const_cast<PropertyTable<ExtendSequence>&>(std::as_const(*this).extendTable(kind));
}

// Returns a reference to the table's own pointer, so no ownership passes. Copy the pointer to keep
// the sequence alive if the table entry is replaced.
const std::shared_ptr<InstrumentsManager::BaseSequence>& InstrumentsManager::baseSequence(SequenceId id, int n) const
{
    return baseTable(id).at(n);
}

const std::shared_ptr<InstrumentsManager::ExtendSequence>& InstrumentsManager::extendSequence(SequenceKind kind,
                                                                                              int n) const
{
    return extendTable(kind).at(n);
}

// The step op is compiled for both sequence types, and both returns must deduce the same type. It
// receives a modifiable sequence even though this method is const, because constness stops at the
// shared pointer; the setters below rely on that. The return type is deduced, so this definition
// has to stand above its callers.
template <class Op>
decltype(auto) InstrumentsManager::visitSequence(SequenceId id, int n, Op&& op) const
{
    if (hasExtendUnits(id.kind)) return op(*extendSequence(id.kind, n));
    return op(*baseSequence(id, n));
}

std::shared_ptr<AbstractInstrumentProperty> InstrumentsManager::sequenceProperty(SequenceId id, int n) const
{
    if (hasExtendUnits(id.kind)) return extendSequence(id.kind, n);
    return baseSequence(id, n);
}

bool InstrumentsManager::equalSequences(SequenceId id, int a, int b) const
{
    // Compares the contents and not the pointers, so two different numbers can be equal.
    if (hasExtendUnits(id.kind)) return *extendSequence(id.kind, a) == *extendSequence(id.kind, b);
    return *baseSequence(id, a) == *baseSequence(id, b);
}

// ---- Sequences of any kind ----

namespace
{
// getSequence's generic step is compiled for extend units too, so this pass-through overload must
// exist beside the converting one.
InstrumentSequenceExtendUnit asExtendUnit(const InstrumentSequenceExtendUnit& unit) { return unit; }
InstrumentSequenceExtendUnit asExtendUnit(const InstrumentSequenceBaseUnit& unit)
{
    return InstrumentSequenceExtendUnit::fromData(unit.data);
}
}  // namespace

void InstrumentsManager::setSequenceType(SequenceId id, int n, int type)
{
    visitSequence(id, n, [type](auto& sequence) { sequence.setType(type); });
}

int InstrumentsManager::getSequenceType(SequenceId id, int n) const
{
    return visitSequence(id, n, [](const auto& sequence) { return sequence.getType(); });
}

void InstrumentsManager::addSequenceData(SequenceId id, int n, const InstrumentSequenceExtendUnit& unit)
{
    // The two sequence types take different units, so this branches by itself and does not use
    // visitSequence. For a base kind only unit.data is kept and the rest of the unit is dropped.
    if (hasExtendUnits(id.kind))
        extendSequence(id.kind, n)->addSequenceData(unit);
    else
        baseSequence(id, n)->addSequenceData(InstrumentSequenceBaseUnit(unit.data));
}

void InstrumentsManager::removeSequenceData(SequenceId id, int n)
{
    visitSequence(id, n, [](auto& sequence) { sequence.removeSequenceData(); });
}

void InstrumentsManager::setSequenceData(SequenceId id, int n, int index, const InstrumentSequenceExtendUnit& unit)
{
    if (hasExtendUnits(id.kind))
        extendSequence(id.kind, n)->setSequenceData(index, unit);
    else
        baseSequence(id, n)->setSequenceData(index, InstrumentSequenceBaseUnit(unit.data));
}

std::vector<InstrumentSequenceExtendUnit> InstrumentsManager::getSequence(SequenceId id, int n) const
{
    return visitSequence(id, n, [](const auto& sequence) {
        // Both kinds are collected as extend units, since visitSequence needs one return type. A
        // sequence without units gives an empty vector.
        std::vector<InstrumentSequenceExtendUnit> units;
        for (const auto& unit : sequence.getSequence())
            units.push_back(asExtendUnit(unit));
        return units;
    });
}

bool InstrumentsManager::addSequenceLoop(SequenceId id, int n, const InstrumentSequenceLoop& loop)
{
    return visitSequence(id, n, [&loop](auto& sequence) { return sequence.addLoop(loop); });
}

void InstrumentsManager::removeSequenceLoop(SequenceId id, int n, int begin, int end)
{
    visitSequence(id, n, [begin, end](auto& sequence) { sequence.removeLoop(begin, end); });
}

bool InstrumentsManager::changeSequenceLoop(SequenceId id, int n, int prevBegin, int prevEnd,
                                            const InstrumentSequenceLoop& loop)
{
    return visitSequence(id, n, [&](auto& sequence) { return sequence.changeLoop(prevBegin, prevEnd, loop); });
}

void InstrumentsManager::clearSequenceLoops(SequenceId id, int n)
{
    visitSequence(id, n, [](auto& sequence) { sequence.clearLoops(); });
}

InstrumentSequenceLoopRoot InstrumentsManager::getSequenceLoopRoot(SequenceId id, int n) const
{
    return visitSequence(id, n, [](const auto& sequence) { return sequence.getLoopRoot(); });
}

void InstrumentsManager::setSequenceRelease(SequenceId id, int n, const InstrumentSequenceRelease& release)
{
    visitSequence(id, n, [&release](auto& sequence) { sequence.setRelease(release); });
}

InstrumentSequenceRelease InstrumentsManager::getSequenceRelease(SequenceId id, int n) const
{
    return visitSequence(id, n, [](const auto& sequence) { return sequence.getRelease(); });
}

void InstrumentsManager::getSequenceIterator(SequenceId id, int n,
                                             SequenceIteratorSlot<InstrumentSequenceBaseUnit>& slot) const
{
    // The overload follows from the slot's type and not from the kind. WAVEFORM_SSG with this slot
    // raises std::invalid_argument in baseTable, before follow runs, so the slot keeps what it
    // had.
    slot.follow(baseSequence(id, n));
}

void InstrumentsManager::getSequenceIterator(SequenceId id, int n,
                                             SequenceIteratorSlot<InstrumentSequenceExtendUnit>& slot) const
{
    // The reverse case: PITCH_FM with a slot of extend units raises in extendTable, again before
    // the slot is touched.
    slot.follow(extendSequence(id.kind, n));
}

std::multiset<int> InstrumentsManager::getSequenceUsers(SequenceId id, int n) const
{
    // The lambda's plain return type drops any reference, so the caller gets its own set, which
    // later changes of users do not alter.
    return visitSequence(id, n, [](const auto& sequence) { return sequence.getUserInstruments(); });
}
