/*
 * Searches the manager's property tables and its instruments in three ways: for the first slot a
 * new property may take, for the numbers of slots in use or edited, and for instruments with equal
 * content. The sequence methods only choose a kind or a parameter; the SequenceId made from it
 * leads to a table, which one shared template scans. The free-slot search obeys
 * overwriteUnusedUnedited and may reset the slot it returns, while the listings and the duplicate
 * search are const. Duplicates are judged by what lies behind the property numbers, so instruments
 * that point at different slots can still match.
 */
#include "instrument/instruments_manager.hpp"

#include <algorithm>
#include <functional>

namespace
{
// Whether a property counts as taken under each reuse rule.
template <class P>
struct IsUsed
{
    bool operator()(const std::shared_ptr<P>& property) const { return property->isUserInstrument(); }
};

template <class P>
struct IsUsedOrEdited
{
    bool operator()(const std::shared_ptr<P>& property) const
    {
        return property->isUserInstrument() || property->isEdited();
    }
};

// Gives slot numbers in ascending order, or an empty list when no slot passes. The tests
// dereference the pointer they get, so each slot of the table must hold a property, even one
// without users.
template <class P, class Test>
std::vector<int> numbersWhere(const InstrumentsManager::PropertyTable<P>& table, Test test)
{
    std::vector<int> numbers;
    for (int n = 0; n < InstrumentsManager::slotCount; ++n) {
        if (test(table[n])) numbers.push_back(n);
    }
    return numbers;
}

template <class P>
std::vector<int> editedNumbers(const InstrumentsManager::PropertyTable<P>& table)
{
    return numbersWhere(table, [](const std::shared_ptr<P>& property) { return property->isEdited(); });
}

// Applies the strict predicate whatever overwriteUnusedUnedited says. An edited slot without users
// is therefore listed here, although findFirstFreeProperty would hand it out when the flag is
// false.
template <class P>
std::vector<int> usedOrEditedNumbers(const InstrumentsManager::PropertyTable<P>& table)
{
    return numbersWhere(table, IsUsedOrEdited<P>());
}
}  // namespace

// Returns the lowest free slot from start on, without reserving it: a repeated search gives the
// same number until the slot gains a user or, with the flag set, is edited. Take slots 0 and 1 in
// use, 2 edited but unused, and 3 untouched: the answer is 3 when overwriteUnusedUnedited is true,
// and 2, after a reset, when it is false.
template <class P>
int InstrumentsManager::findFirstFreeProperty(PropertyTable<P>& table, int start)
{
    std::function<bool(const std::shared_ptr<P>&)> taken;
    if (overwriteUnusedUnedited)
        taken = IsUsedOrEdited<P>();
    else
        taken = IsUsed<P>();

    // A negative start would index before the table, so it is raised to 0. A start of slotCount or
    // more skips the loop and ends in -1.
    for (int n = std::max(start, 0); n < slotCount; ++n) {
        if (taken(table[n])) continue;
        // Under the loose rule an unused but edited property is handed out afresh.
        if (!overwriteUnusedUnedited) table[n]->clearParameters();
        return n;
    }
    return -1;
}

int InstrumentsManager::findFirstFreeEnvelopeFM() { return findFirstFreeProperty(envFM); }
int InstrumentsManager::findFirstFreeLFOFM() { return findFirstFreeProperty(lfoFM); }
// Extend and base tables hold different property types, so the branch must come before the
// template call. The kind alone picks an extend table; a base table needs the whole id, because
// each operator sequence parameter has its own.
int InstrumentsManager::findFirstFreeSequence(SequenceId id)
{
    if (hasExtendUnits(id.kind)) return findFirstFreeProperty(extendTable(id.kind));
    return findFirstFreeProperty(baseTable(id));
}

// The kind converts implicitly to a SequenceId with the default target. That is enough for
// arpeggio and pitch, whose tables do not depend on the operator target.
int InstrumentsManager::findFirstFreeArpeggioFM() { return findFirstFreeSequence(SequenceKind::ARPEGGIO_FM); }
int InstrumentsManager::findFirstFreePitchFM() { return findFirstFreeSequence(SequenceKind::PITCH_FM); }
int InstrumentsManager::findFirstFreePanFM() { return findFirstFreeSequence(SequenceKind::PAN_FM); }
int InstrumentsManager::findFirstFreeWaveformSSG() { return findFirstFreeSequence(SequenceKind::WAVEFORM_SSG); }
int InstrumentsManager::findFirstFreeToneNoiseSSG() { return findFirstFreeSequence(SequenceKind::TONE_NOISE_SSG); }
int InstrumentsManager::findFirstFreeEnvelopeSSG() { return findFirstFreeSequence(SequenceKind::ENVELOPE_SSG); }
int InstrumentsManager::findFirstFreeArpeggioSSG() { return findFirstFreeSequence(SequenceKind::ARPEGGIO_SSG); }
int InstrumentsManager::findFirstFreePitchSSG() { return findFirstFreeSequence(SequenceKind::PITCH_SSG); }
int InstrumentsManager::findFirstFreeEnvelopeADPCM() { return findFirstFreeSequence(SequenceKind::ENVELOPE_ADPCM); }
int InstrumentsManager::findFirstFreeArpeggioADPCM() { return findFirstFreeSequence(SequenceKind::ARPEGGIO_ADPCM); }
int InstrumentsManager::findFirstFreePitchADPCM() { return findFirstFreeSequence(SequenceKind::PITCH_ADPCM); }
int InstrumentsManager::findFirstFreePanADPCM() { return findFirstFreeSequence(SequenceKind::PAN_ADPCM); }
// Here the parameter converts to a SequenceId, and that constructor also sets the kind to
// OPERATOR_SEQUENCE_FM.
int InstrumentsManager::findFirstFreeOperatorSequenceFM(FMEnvelopeParameter param)
{
    return findFirstFreeSequence(param);
}
// Passing the last result plus one moves past a slot that was returned but is still free.
int InstrumentsManager::findFirstFreeSampleADPCM(int start) { return findFirstFreeProperty(sampADPCM, start); }

std::vector<int> InstrumentsManager::getEditedEnvelopeFMIndices() const { return editedNumbers(envFM); }
std::vector<int> InstrumentsManager::getEditedLFOFMIndices() const { return editedNumbers(lfoFM); }
std::vector<int> InstrumentsManager::getEditedSampleADPCMIndices() const { return editedNumbers(sampADPCM); }
std::vector<int> InstrumentsManager::getUsedOrEditedSampleADPCMIndices() const
{
    return usedOrEditedNumbers(sampADPCM);
}
// Must pick the table in the same way as findFirstFreeSequence, so that both speak of the same
// slots.
std::vector<int> InstrumentsManager::getUsedOrEditedSequenceIndices(SequenceId id) const
{
    if (hasExtendUnits(id.kind)) return usedOrEditedNumbers(extendTable(id.kind));
    return usedOrEditedNumbers(baseTable(id));
}

std::vector<int> InstrumentsManager::getUsedOrEditedOperatorSequenceFMIndices(FMEnvelopeParameter param) const
{
    return getUsedOrEditedSequenceIndices(param);
}
std::vector<int> InstrumentsManager::getUsedOrEditedArpeggioFMIndices() const
{
    return getUsedOrEditedSequenceIndices(SequenceKind::ARPEGGIO_FM);
}
std::vector<int> InstrumentsManager::getUsedOrEditedPitchFMIndices() const
{
    return getUsedOrEditedSequenceIndices(SequenceKind::PITCH_FM);
}
std::vector<int> InstrumentsManager::getUsedOrEditedPanFMIndices() const
{
    return getUsedOrEditedSequenceIndices(SequenceKind::PAN_FM);
}
std::vector<int> InstrumentsManager::getUsedOrEditedWaveformSSGIndices() const
{
    return getUsedOrEditedSequenceIndices(SequenceKind::WAVEFORM_SSG);
}
std::vector<int> InstrumentsManager::getUsedOrEditedToneNoiseSSGIndices() const
{
    return getUsedOrEditedSequenceIndices(SequenceKind::TONE_NOISE_SSG);
}
std::vector<int> InstrumentsManager::getUsedOrEditedEnvelopeSSGIndices() const
{
    return getUsedOrEditedSequenceIndices(SequenceKind::ENVELOPE_SSG);
}
std::vector<int> InstrumentsManager::getUsedOrEditedArpeggioSSGIndices() const
{
    return getUsedOrEditedSequenceIndices(SequenceKind::ARPEGGIO_SSG);
}
std::vector<int> InstrumentsManager::getUsedOrEditedPitchSSGIndices() const
{
    return getUsedOrEditedSequenceIndices(SequenceKind::PITCH_SSG);
}
std::vector<int> InstrumentsManager::getUsedOrEditedEnvelopeADPCMIndices() const
{
    return getUsedOrEditedSequenceIndices(SequenceKind::ENVELOPE_ADPCM);
}
std::vector<int> InstrumentsManager::getUsedOrEditedArpeggioADPCMIndices() const
{
    return getUsedOrEditedSequenceIndices(SequenceKind::ARPEGGIO_ADPCM);
}
std::vector<int> InstrumentsManager::getUsedOrEditedPitchADPCMIndices() const
{
    return getUsedOrEditedSequenceIndices(SequenceKind::PITCH_ADPCM);
}
std::vector<int> InstrumentsManager::getUsedOrEditedPanADPCMIndices() const
{
    return getUsedOrEditedSequenceIndices(SequenceKind::PAN_ADPCM);
}

// ---- Duplicates ----

namespace
{
using Comparison = std::function<bool(const InstrumentsManager&, const std::shared_ptr<AbstractInstrument>&,
                                      const std::shared_ptr<AbstractInstrument>&)>;

// Hides the instrument class behind one signature, so that comparisons for different classes fit
// in one map. The cast is unchecked: the caller must have made sure that both instruments are of
// class Inst.
template <class Inst>
Comparison comparisonOf(bool (InstrumentsManager::*equal)(const std::shared_ptr<Inst>&, const std::shared_ptr<Inst>&)
                            const)
{
    return [equal](const InstrumentsManager& manager, const std::shared_ptr<AbstractInstrument>& a,
                   const std::shared_ptr<AbstractInstrument>& b) {
        return (manager.*equal)(std::static_pointer_cast<Inst>(a), std::static_pointer_cast<Inst>(b));
    };
}

// Disabled sequences do not count: only what both instruments play is compared.
template <class P>
bool sameUse(bool enabledA, bool enabledB, const InstrumentsManager::PropertyTable<P>& table, int a, int b)
{
    // With both switched off the numbers are never looked up, so LFO numbers 3 and 9 match when
    // neither instrument enables its LFO. With both on, the contents of the two slots decide.
    if (enabledA != enabledB) return false;
    return !enabledA || *table.at(a) == *table.at(b);
}
}  // namespace

// Maps each duplicate's number to that of the first equal instrument in candidate order. With
// candidates 0, 2, 5, 7, where 5 equals 0 and 7 equals 2, the first pass records 5 -> 0 and leaves
// 0, 2, 7; the second records 7 -> 2. An original never appears as a key.
std::unordered_map<int, int> InstrumentsManager::findDuplicateInstruments() const
{
    static const std::unordered_map<InstrumentType, Comparison> comparisons = {
        {InstrumentType::FM, comparisonOf(&InstrumentsManager::equalPropertiesFM)},
        {InstrumentType::SSG, comparisonOf(&InstrumentsManager::equalPropertiesSSG)},
        {InstrumentType::ADPCM, comparisonOf(&InstrumentsManager::equalPropertiesADPCM)},
        {InstrumentType::DRUMKIT, comparisonOf(&InstrumentsManager::equalPropertiesDrumkit)}};

    std::unordered_map<int, int> duplicates;
    std::vector<int> candidates = getInstrumentIndices();
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const auto& original = instruments[candidates[i]];
        // An instrument type without an entry in the map makes at() throw std::out_of_range, so a
        // new type needs its comparison added above.
        const auto& equal = comparisons.at(original->getType());
        for (std::size_t j = i + 1; j < candidates.size();) {
            const auto& other = instruments[candidates[j]];
            // The type test has to come first, since the comparison casts both pointers without
            // checking.
            if (other->getType() == original->getType() && equal(*this, original, other)) {
                duplicates[candidates[j]] = candidates[i];
                // Erasing moves the next candidate into place j, so j stays put. Entries up to i
                // do not move, and a matched instrument is not compared again as an original.
                candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(j));
            } else {
                ++j;
            }
        }
    }
    return duplicates;
}

// Walks the sequences of a's type only, so b must be of the same type. A type without sequences
// gives an empty list and compares equal.
bool InstrumentsManager::equalSequenceUses(const AbstractInstrument& a, const AbstractInstrument& b) const
{
    for (SequenceId id : sequencesOf(a.getType())) {
        const SequenceSlot slotA = getSequenceSlot(a, id);
        const SequenceSlot slotB = getSequenceSlot(b, id);
        if (slotA.enabled != slotB.enabled) return false;
        if (slotA.enabled && !equalSequences(id, slotA.number, slotB.number)) return false;
    }
    return true;
}

// The envelope has no enable flag and is always compared, unlike the LFO, which counts only when
// both use it. The envelope reset switches belong to the instrument itself, so they are compared
// directly for each operator target.
bool InstrumentsManager::equalPropertiesFM(const std::shared_ptr<InstrumentFM>& a,
                                           const std::shared_ptr<InstrumentFM>& b) const
{
    if (*envFM.at(a->getEnvelopeNumber()) != *envFM.at(b->getEnvelopeNumber())) return false;
    if (!sameUse(a->getLFOEnabled(), b->getLFOEnabled(), lfoFM, a->getLFONumber(), b->getLFONumber())) return false;
    for (auto target : fmOperatorTargets()) {
        if (a->getEnvelopeResetEnabled(target) != b->getEnvelopeResetEnabled(target)) return false;
    }
    return equalSequenceUses(*a, *b);
}

bool InstrumentsManager::equalPropertiesSSG(const std::shared_ptr<InstrumentSSG>& a,
                                            const std::shared_ptr<InstrumentSSG>& b) const
{
    return equalSequenceUses(*a, *b);
}

bool InstrumentsManager::equalPropertiesADPCM(const std::shared_ptr<InstrumentADPCM>& a,
                                              const std::shared_ptr<InstrumentADPCM>& b) const
{
    // Sample equality leaves out the chip addresses, so two slots with the same bytes and settings
    // match wherever they were uploaded.
    return *sampADPCM.at(a->getSampleNumber()) == *sampADPCM.at(b->getSampleNumber()) && equalSequenceUses(*a, *b);
}

// Two kits match when they assign the same keys and each key has an equal sample, pitch and pan.
// Sample numbers may differ; two kits without keys are equal.
bool InstrumentsManager::equalPropertiesDrumkit(const std::shared_ptr<InstrumentDrumkit>& a,
                                                const std::shared_ptr<InstrumentDrumkit>& b) const
{
    const std::vector<int> keys = a->getAssignedKeys();
    // Once the key lists are known to be equal, the keys of a can be used to query b as well.
    if (keys != b->getAssignedKeys()) return false;
    for (int key : keys) {
        if (*sampADPCM.at(a->getSampleNumber(key)) != *sampADPCM.at(b->getSampleNumber(key)) ||
            a->getPitch(key) != b->getPitch(key) || a->getPan(key) != b->getPan(key))
            return false;
    }
    return true;
}
