/*
 * Gives callers named methods for each family of numbered sequences: FM operator, arpeggio, pitch
 * and pan, then the SSG and ADPCM ones. A named method holds no state or logic of its own; it
 * fixes the family and hands its arguments to a shared member of the same class. Adding, setting
 * and reading units, and making owned iterators, go through baseSequence, or through
 * extendSequence for the SSG waveform and envelope, as the unit type matters there. Type, unit
 * removal, loops, release, slot iterators and users go through helpers keyed by family and number.
 * No sequence pointer is kept here between calls.
 */
#include "instrument/instruments_manager.hpp"

// Each family reaches its property through the same checked look-ups as the operations of
// any kind (std::array::at and, for operator sequences, the parameter's table first), so a
// bad number raises before anything changes.

// OperatorSequenceFM

void InstrumentsManager::addOperatorSequenceFMSequenceData(FMEnvelopeParameter param, int n, int data)
{
    // param fills the place a SequenceKind has in the other families, so param and n together name
    // the sequence: number 3 under two parameters is looked up in two different tables. The int is
    // wrapped because the sequence takes units, and this layer sets no range limit on it.
    baseSequence(param, n)->addSequenceData(InstrumentSequenceBaseUnit(data));
}
// n picks the sequence and index the unit inside it. Both are ints side by side, so swapping them
// still compiles. With n = 2, index = 5 and data = 40, the value 40 goes to index 5 of sequence 2.
void InstrumentsManager::setOperatorSequenceFMSequenceData(FMEnvelopeParameter param, int n, int index, int data)
{
    baseSequence(param, n)->setSequenceData(index, InstrumentSequenceBaseUnit(data));
}
// Takes no index, unlike the setter, so the caller can't choose which unit goes; that is settled
// below this layer.
void InstrumentsManager::removeOperatorSequenceFMSequenceData(FMEnvelopeParameter param, int n)
{
    removeSequenceData(param, n);
}
// Returned by value, so the caller gets its own vector and changing it leaves the stored sequence
// as it was. Edits have to go through the add, set and remove methods.
std::vector<InstrumentSequenceBaseUnit> InstrumentsManager::getOperatorSequenceFMSequence(FMEnvelopeParameter param,
                                                                                          int n) const
{
    return baseSequence(param, n)->getSequence();
}
// The bool is the shared helper's answer handed up unchanged. When nothing is thrown it is the one
// sign of the outcome this call gives, so callers should look at it.
bool InstrumentsManager::addOperatorSequenceFMLoop(FMEnvelopeParameter param, int n, const InstrumentSequenceLoop& loop)
{
    return addSequenceLoop(param, n, loop);
}
// Names the loop by its two bounds, not by a place in a list. Nothing is returned, so the caller
// isn't told whether a loop with those bounds was there.
void InstrumentsManager::removeOperatorSequenceFMLoop(FMEnvelopeParameter param, int n, int begin, int end)
{
    removeSequenceLoop(param, n, begin, end);
}
// prevBegin and prevEnd name the loop as it stands now, while loop carries its whole new form,
// bounds included. After a change from 0-3 to 2-5, a later remove must pass 2 and 5, since 0 and 3
// no longer name that loop.
bool InstrumentsManager::changeOperatorSequenceFMLoop(FMEnvelopeParameter param, int n, int prevBegin, int prevEnd,
                                                      const InstrumentSequenceLoop& loop)
{
    return changeSequenceLoop(param, n, prevBegin, prevEnd, loop);
}
// Needs no bounds, unlike single removal. Its reach is the one sequence picked by param and n; the
// same number under another parameter isn't addressed.
void InstrumentsManager::clearOperatorSequenceFMLoops(FMEnvelopeParameter param, int n)
{
    clearSequenceLoops(param, n);
}
// One call covers the whole sequence, so no bounds are asked for. The result is an object returned
// by value, not a reference into the stored sequence.
InstrumentSequenceLoopRoot InstrumentsManager::getOperatorSequenceFMLoopRoot(FMEnvelopeParameter param, int n) const
{
    return getSequenceLoopRoot(param, n);
}
// Sets the release as a whole object. A sequence has a single release and not a list of them,
// which is why no add, remove or change method stands beside this one.
void InstrumentsManager::setOperatorSequenceFMRelease(FMEnvelopeParameter param, int n,
                                                      const InstrumentSequenceRelease& release)
{
    setSequenceRelease(param, n, release);
}
InstrumentSequenceRelease InstrumentsManager::getOperatorSequenceFMRelease(FMEnvelopeParameter param, int n) const
{
    return getSequenceRelease(param, n);
}
// The unique_ptr makes the caller the owner, and the iterator is destroyed with it. The overload
// below serves callers that bring their own slot instead.
std::unique_ptr<SequenceIteratorInterface<InstrumentSequenceBaseUnit>>
InstrumentsManager::getOperatorSequenceFMIterator(FMEnvelopeParameter param, int n) const
{
    return baseSequence(param, n)->getIterator();
}
// Told apart from the method above by the extra argument. The result comes back through slot, a
// non-const reference to the caller's object, so a const method that returns nothing can still
// deliver it.
void InstrumentsManager::getOperatorSequenceFMIterator(FMEnvelopeParameter param, int n,
                                                       SequenceIteratorSlot<InstrumentSequenceBaseUnit>& slot) const
{
    getSequenceIterator(param, n, slot);
}
// A multiset keeps repeats, so a user entered twice is listed twice: {1, 1, 4} has size 3 but two
// distinct users. Iterating it gives the numbers in ascending order.
std::multiset<int> InstrumentsManager::getOperatorSequenceFMUsers(FMEnvelopeParameter param, int n) const
{
    return getSequenceUsers(param, n);
}

// ArpeggioFM

void InstrumentsManager::setArpeggioFMType(int n, int type) { setSequenceType(SequenceKind::ARPEGGIO_FM, n, type); }
// The type is asked for by sequence number alone, so it holds for the sequence as a whole and not
// for single units. It travels as a plain int, with no conversion to an enum here.
int InstrumentsManager::getArpeggioFMType(int n) const { return getSequenceType(SequenceKind::ARPEGGIO_FM, n); }
void InstrumentsManager::addArpeggioFMSequenceData(int n, int data)
{
    // The kind is an ordinary argument, so the compiler can't notice a wrong one: ARPEGGIO_SSG
    // here would compile and address another family's sequence. Check this constant first when
    // copying one family's methods to make another.
    baseSequence(SequenceKind::ARPEGGIO_FM, n)->addSequenceData(InstrumentSequenceBaseUnit(data));
}
void InstrumentsManager::setArpeggioFMSequenceData(int n, int index, int data)
{
    baseSequence(SequenceKind::ARPEGGIO_FM, n)->setSequenceData(index, InstrumentSequenceBaseUnit(data));
}
// Removal needs no unit value, so it doesn't have to go through baseSequence as the add and set
// methods do.
void InstrumentsManager::removeArpeggioFMSequenceData(int n) { removeSequenceData(SequenceKind::ARPEGGIO_FM, n); }
std::vector<InstrumentSequenceBaseUnit> InstrumentsManager::getArpeggioFMSequence(int n) const
{
    return baseSequence(SequenceKind::ARPEGGIO_FM, n)->getSequence();
}
bool InstrumentsManager::addArpeggioFMLoop(int n, const InstrumentSequenceLoop& loop)
{
    return addSequenceLoop(SequenceKind::ARPEGGIO_FM, n, loop);
}
void InstrumentsManager::removeArpeggioFMLoop(int n, int begin, int end)
{
    removeSequenceLoop(SequenceKind::ARPEGGIO_FM, n, begin, end);
}
// The ints run sequence, old begin, old end: changeArpeggioFMLoop(2, 0, 3, loop) aims at the loop
// from 0 to 3 in sequence 2.
bool InstrumentsManager::changeArpeggioFMLoop(int n, int prevBegin, int prevEnd, const InstrumentSequenceLoop& loop)
{
    return changeSequenceLoop(SequenceKind::ARPEGGIO_FM, n, prevBegin, prevEnd, loop);
}
void InstrumentsManager::clearArpeggioFMLoops(int n) { clearSequenceLoops(SequenceKind::ARPEGGIO_FM, n); }
InstrumentSequenceLoopRoot InstrumentsManager::getArpeggioFMLoopRoot(int n) const
{
    return getSequenceLoopRoot(SequenceKind::ARPEGGIO_FM, n);
}
// Returns no bool, unlike adding or changing a loop. A caller that needs to know the setting in
// force reads it back with getArpeggioFMRelease.
void InstrumentsManager::setArpeggioFMRelease(int n, const InstrumentSequenceRelease& release)
{
    setSequenceRelease(SequenceKind::ARPEGGIO_FM, n, release);
}
InstrumentSequenceRelease InstrumentsManager::getArpeggioFMRelease(int n) const
{
    return getSequenceRelease(SequenceKind::ARPEGGIO_FM, n);
}
std::unique_ptr<SequenceIteratorInterface<InstrumentSequenceBaseUnit>> InstrumentsManager::getArpeggioFMIterator(
    int n) const
{
    return baseSequence(SequenceKind::ARPEGGIO_FM, n)->getIterator();
}
void InstrumentsManager::getArpeggioFMIterator(int n, SequenceIteratorSlot<InstrumentSequenceBaseUnit>& slot) const
{
    getSequenceIterator(SequenceKind::ARPEGGIO_FM, n, slot);
}
std::multiset<int> InstrumentsManager::getArpeggioFMUsers(int n) const
{
    return getSequenceUsers(SequenceKind::ARPEGGIO_FM, n);
}

// PitchFM

void InstrumentsManager::setPitchFMType(int n, int type) { setSequenceType(SequenceKind::PITCH_FM, n, type); }
// Among the families here, arpeggio and pitch have this type pair; operator, pan, waveform,
// tone/noise and envelope do not, so code written across families can't count on it.
int InstrumentsManager::getPitchFMType(int n) const { return getSequenceType(SequenceKind::PITCH_FM, n); }
void InstrumentsManager::addPitchFMSequenceData(int n, int data)
{
    // data is a signed int and isn't clamped before the unit is built, so a negative value such as
    // -5 reaches the unit's constructor as it is.
    baseSequence(SequenceKind::PITCH_FM, n)->addSequenceData(InstrumentSequenceBaseUnit(data));
}
void InstrumentsManager::setPitchFMSequenceData(int n, int index, int data)
{
    baseSequence(SequenceKind::PITCH_FM, n)->setSequenceData(index, InstrumentSequenceBaseUnit(data));
}
void InstrumentsManager::removePitchFMSequenceData(int n) { removeSequenceData(SequenceKind::PITCH_FM, n); }
std::vector<InstrumentSequenceBaseUnit> InstrumentsManager::getPitchFMSequence(int n) const
{
    return baseSequence(SequenceKind::PITCH_FM, n)->getSequence();
}
// No rule about where a loop may lie is applied here. The twelve families keyed by SequenceKind
// share addSequenceLoop, so a rule changed there changes for them together.
bool InstrumentsManager::addPitchFMLoop(int n, const InstrumentSequenceLoop& loop)
{
    return addSequenceLoop(SequenceKind::PITCH_FM, n, loop);
}
void InstrumentsManager::removePitchFMLoop(int n, int begin, int end)
{
    removeSequenceLoop(SequenceKind::PITCH_FM, n, begin, end);
}
// Handing over the old bounds and the new loop in one call spares the caller a remove followed by
// an add, which would leave the sequence without the loop in between, and for good if the add
// didn't take.
bool InstrumentsManager::changePitchFMLoop(int n, int prevBegin, int prevEnd, const InstrumentSequenceLoop& loop)
{
    return changeSequenceLoop(SequenceKind::PITCH_FM, n, prevBegin, prevEnd, loop);
}
void InstrumentsManager::clearPitchFMLoops(int n) { clearSequenceLoops(SequenceKind::PITCH_FM, n); }
InstrumentSequenceLoopRoot InstrumentsManager::getPitchFMLoopRoot(int n) const
{
    return getSequenceLoopRoot(SequenceKind::PITCH_FM, n);
}
void InstrumentsManager::setPitchFMRelease(int n, const InstrumentSequenceRelease& release)
{
    setSequenceRelease(SequenceKind::PITCH_FM, n, release);
}
InstrumentSequenceRelease InstrumentsManager::getPitchFMRelease(int n) const
{
    return getSequenceRelease(SequenceKind::PITCH_FM, n);
}
// A unique_ptr can be moved on but not shared, so a caller that wants two separate walks over one
// sequence calls this twice.
std::unique_ptr<SequenceIteratorInterface<InstrumentSequenceBaseUnit>> InstrumentsManager::getPitchFMIterator(
    int n) const
{
    return baseSequence(SequenceKind::PITCH_FM, n)->getIterator();
}
void InstrumentsManager::getPitchFMIterator(int n, SequenceIteratorSlot<InstrumentSequenceBaseUnit>& slot) const
{
    getSequenceIterator(SequenceKind::PITCH_FM, n, slot);
}
std::multiset<int> InstrumentsManager::getPitchFMUsers(int n) const
{
    return getSequenceUsers(SequenceKind::PITCH_FM, n);
}

// PanFM

void InstrumentsManager::addPanFMSequenceData(int n, int data)
{
    // With no type pair in this family, a pan sequence is described by its units, loops and
    // release. Which numbers are valid pan values isn't decided at this level.
    baseSequence(SequenceKind::PAN_FM, n)->addSequenceData(InstrumentSequenceBaseUnit(data));
}
void InstrumentsManager::setPanFMSequenceData(int n, int index, int data)
{
    baseSequence(SequenceKind::PAN_FM, n)->setSequenceData(index, InstrumentSequenceBaseUnit(data));
}
void InstrumentsManager::removePanFMSequenceData(int n) { removeSequenceData(SequenceKind::PAN_FM, n); }
std::vector<InstrumentSequenceBaseUnit> InstrumentsManager::getPanFMSequence(int n) const
{
    return baseSequence(SequenceKind::PAN_FM, n)->getSequence();
}
bool InstrumentsManager::addPanFMLoop(int n, const InstrumentSequenceLoop& loop)
{
    return addSequenceLoop(SequenceKind::PAN_FM, n, loop);
}
void InstrumentsManager::removePanFMLoop(int n, int begin, int end)
{
    removeSequenceLoop(SequenceKind::PAN_FM, n, begin, end);
}
bool InstrumentsManager::changePanFMLoop(int n, int prevBegin, int prevEnd, const InstrumentSequenceLoop& loop)
{
    return changeSequenceLoop(SequenceKind::PAN_FM, n, prevBegin, prevEnd, loop);
}
// Spares the caller a run of single removals, for which it would have to know the bounds of each
// loop first.
void InstrumentsManager::clearPanFMLoops(int n) { clearSequenceLoops(SequenceKind::PAN_FM, n); }
InstrumentSequenceLoopRoot InstrumentsManager::getPanFMLoopRoot(int n) const
{
    return getSequenceLoopRoot(SequenceKind::PAN_FM, n);
}
void InstrumentsManager::setPanFMRelease(int n, const InstrumentSequenceRelease& release)
{
    setSequenceRelease(SequenceKind::PAN_FM, n, release);
}
InstrumentSequenceRelease InstrumentsManager::getPanFMRelease(int n) const
{
    return getSequenceRelease(SequenceKind::PAN_FM, n);
}
std::unique_ptr<SequenceIteratorInterface<InstrumentSequenceBaseUnit>> InstrumentsManager::getPanFMIterator(int n) const
{
    return baseSequence(SequenceKind::PAN_FM, n)->getIterator();
}
void InstrumentsManager::getPanFMIterator(int n, SequenceIteratorSlot<InstrumentSequenceBaseUnit>& slot) const
{
    getSequenceIterator(SequenceKind::PAN_FM, n, slot);
}
// An empty set and a bad number are told apart: the first is returned as a normal answer, the
// second raises.
std::multiset<int> InstrumentsManager::getPanFMUsers(int n) const { return getSequenceUsers(SequenceKind::PAN_FM, n); }

// WaveformSSG

void InstrumentsManager::addWaveformSSGSequenceData(int n, const InstrumentSequenceExtendUnit& unit)
{
    // Uses extendSequence because waveform units are InstrumentSequenceExtendUnit. The caller
    // builds the unit and passes it whole, so no int is wrapped here as it is in the FM families.
    extendSequence(SequenceKind::WAVEFORM_SSG, n)->addSequenceData(unit);
}
// The unit is handed over as a whole. To alter one part of it, read the sequence, change a copy of
// that unit and pass it back with the same index.
void InstrumentsManager::setWaveformSSGSequenceData(int n, int index, const InstrumentSequenceExtendUnit& unit)
{
    extendSequence(SequenceKind::WAVEFORM_SSG, n)->setSequenceData(index, unit);
}
// Calls the same helper as the base-unit families. Since removal names no unit, the line differs
// from the pan one by its kind alone, though the stored units differ in type.
void InstrumentsManager::removeWaveformSSGSequenceData(int n) { removeSequenceData(SequenceKind::WAVEFORM_SSG, n); }
std::vector<InstrumentSequenceExtendUnit> InstrumentsManager::getWaveformSSGSequence(int n) const
{
    return extendSequence(SequenceKind::WAVEFORM_SSG, n)->getSequence();
}
bool InstrumentsManager::addWaveformSSGLoop(int n, const InstrumentSequenceLoop& loop)
{
    // Loops are given as positions and not as unit contents, so extended units need no loop helper
    // of their own.
    return addSequenceLoop(SequenceKind::WAVEFORM_SSG, n, loop);
}
void InstrumentsManager::removeWaveformSSGLoop(int n, int begin, int end)
{
    removeSequenceLoop(SequenceKind::WAVEFORM_SSG, n, begin, end);
}
bool InstrumentsManager::changeWaveformSSGLoop(int n, int prevBegin, int prevEnd, const InstrumentSequenceLoop& loop)
{
    return changeSequenceLoop(SequenceKind::WAVEFORM_SSG, n, prevBegin, prevEnd, loop);
}
void InstrumentsManager::clearWaveformSSGLoops(int n) { clearSequenceLoops(SequenceKind::WAVEFORM_SSG, n); }
InstrumentSequenceLoopRoot InstrumentsManager::getWaveformSSGLoopRoot(int n) const
{
    return getSequenceLoopRoot(SequenceKind::WAVEFORM_SSG, n);
}
void InstrumentsManager::setWaveformSSGRelease(int n, const InstrumentSequenceRelease& release)
{
    setSequenceRelease(SequenceKind::WAVEFORM_SSG, n, release);
}
InstrumentSequenceRelease InstrumentsManager::getWaveformSSGRelease(int n) const
{
    return getSequenceRelease(SequenceKind::WAVEFORM_SSG, n);
}
// The iterator interface is a template on the unit type, so this iterator and a pan iterator have
// distinct types, and a variable declared for one can't hold the other.
std::unique_ptr<SequenceIteratorInterface<InstrumentSequenceExtendUnit>> InstrumentsManager::getWaveformSSGIterator(
    int n) const
{
    return extendSequence(SequenceKind::WAVEFORM_SSG, n)->getIterator();
}
void InstrumentsManager::getWaveformSSGIterator(int n, SequenceIteratorSlot<InstrumentSequenceExtendUnit>& slot) const
{
    // The kind is a plain value and the slot's unit is a type, so the two have to be kept in step
    // by hand when this method is copied for a new family.
    getSequenceIterator(SequenceKind::WAVEFORM_SSG, n, slot);
}
std::multiset<int> InstrumentsManager::getWaveformSSGUsers(int n) const
{
    return getSequenceUsers(SequenceKind::WAVEFORM_SSG, n);
}

// ToneNoiseSSG

void InstrumentsManager::addToneNoiseSSGSequenceData(int n, int data)
{
    // Back to baseSequence within the SSG group, since a tone/noise unit is built from a single
    // int. The unit type decides the accessor, not the sound source.
    baseSequence(SequenceKind::TONE_NOISE_SSG, n)->addSequenceData(InstrumentSequenceBaseUnit(data));
}
void InstrumentsManager::setToneNoiseSSGSequenceData(int n, int index, int data)
{
    baseSequence(SequenceKind::TONE_NOISE_SSG, n)->setSequenceData(index, InstrumentSequenceBaseUnit(data));
}
void InstrumentsManager::removeToneNoiseSSGSequenceData(int n) { removeSequenceData(SequenceKind::TONE_NOISE_SSG, n); }
std::vector<InstrumentSequenceBaseUnit> InstrumentsManager::getToneNoiseSSGSequence(int n) const
{
    return baseSequence(SequenceKind::TONE_NOISE_SSG, n)->getSequence();
}
bool InstrumentsManager::addToneNoiseSSGLoop(int n, const InstrumentSequenceLoop& loop)
{
    return addSequenceLoop(SequenceKind::TONE_NOISE_SSG, n, loop);
}
void InstrumentsManager::removeToneNoiseSSGLoop(int n, int begin, int end)
{
    removeSequenceLoop(SequenceKind::TONE_NOISE_SSG, n, begin, end);
}
bool InstrumentsManager::changeToneNoiseSSGLoop(int n, int prevBegin, int prevEnd, const InstrumentSequenceLoop& loop)
{
    return changeSequenceLoop(SequenceKind::TONE_NOISE_SSG, n, prevBegin, prevEnd, loop);
}
void InstrumentsManager::clearToneNoiseSSGLoops(int n) { clearSequenceLoops(SequenceKind::TONE_NOISE_SSG, n); }
// This getter is const and the loop edits are not, so code holding a const manager can inspect
// loops but can't alter them through these methods.
InstrumentSequenceLoopRoot InstrumentsManager::getToneNoiseSSGLoopRoot(int n) const
{
    return getSequenceLoopRoot(SequenceKind::TONE_NOISE_SSG, n);
}
void InstrumentsManager::setToneNoiseSSGRelease(int n, const InstrumentSequenceRelease& release)
{
    setSequenceRelease(SequenceKind::TONE_NOISE_SSG, n, release);
}
// Pairs with the setter for partial changes: read the current object, alter what is needed and set
// it back, as the setter takes the release whole.
InstrumentSequenceRelease InstrumentsManager::getToneNoiseSSGRelease(int n) const
{
    return getSequenceRelease(SequenceKind::TONE_NOISE_SSG, n);
}
// The const covers the manager and not the result: the caller gets a pointer to a non-const
// interface, so it can advance the iterator while the manager stays const.
std::unique_ptr<SequenceIteratorInterface<InstrumentSequenceBaseUnit>> InstrumentsManager::getToneNoiseSSGIterator(
    int n) const
{
    return baseSequence(SequenceKind::TONE_NOISE_SSG, n)->getIterator();
}
void InstrumentsManager::getToneNoiseSSGIterator(int n, SequenceIteratorSlot<InstrumentSequenceBaseUnit>& slot) const
{
    getSequenceIterator(SequenceKind::TONE_NOISE_SSG, n, slot);
}
std::multiset<int> InstrumentsManager::getToneNoiseSSGUsers(int n) const
{
    return getSequenceUsers(SequenceKind::TONE_NOISE_SSG, n);
}

// EnvelopeSSG

void InstrumentsManager::addEnvelopeSSGSequenceData(int n, const InstrumentSequenceExtendUnit& unit)
{
    // The second SSG family with extended units. The ADPCM envelope takes a plain int through
    // baseSequence, so code can't be moved between the two envelope families by changing the kind
    // alone.
    extendSequence(SequenceKind::ENVELOPE_SSG, n)->addSequenceData(unit);
}
// unit is taken by const reference, so this call leaves the caller's object unchanged and the same
// one can be set at several positions, such as index 0 and then index 1.
void InstrumentsManager::setEnvelopeSSGSequenceData(int n, int index, const InstrumentSequenceExtendUnit& unit)
{
    extendSequence(SequenceKind::ENVELOPE_SSG, n)->setSequenceData(index, unit);
}
void InstrumentsManager::removeEnvelopeSSGSequenceData(int n) { removeSequenceData(SequenceKind::ENVELOPE_SSG, n); }
std::vector<InstrumentSequenceExtendUnit> InstrumentsManager::getEnvelopeSSGSequence(int n) const
{
    return extendSequence(SequenceKind::ENVELOPE_SSG, n)->getSequence();
}
bool InstrumentsManager::addEnvelopeSSGLoop(int n, const InstrumentSequenceLoop& loop)
{
    return addSequenceLoop(SequenceKind::ENVELOPE_SSG, n, loop);
}
void InstrumentsManager::removeEnvelopeSSGLoop(int n, int begin, int end)
{
    removeSequenceLoop(SequenceKind::ENVELOPE_SSG, n, begin, end);
}
// To keep the bounds and alter just the rest of the loop, give the same pair twice: once as
// prevBegin and prevEnd, and once inside loop.
bool InstrumentsManager::changeEnvelopeSSGLoop(int n, int prevBegin, int prevEnd, const InstrumentSequenceLoop& loop)
{
    return changeSequenceLoop(SequenceKind::ENVELOPE_SSG, n, prevBegin, prevEnd, loop);
}
void InstrumentsManager::clearEnvelopeSSGLoops(int n) { clearSequenceLoops(SequenceKind::ENVELOPE_SSG, n); }
InstrumentSequenceLoopRoot InstrumentsManager::getEnvelopeSSGLoopRoot(int n) const
{
    return getSequenceLoopRoot(SequenceKind::ENVELOPE_SSG, n);
}
void InstrumentsManager::setEnvelopeSSGRelease(int n, const InstrumentSequenceRelease& release)
{
    setSequenceRelease(SequenceKind::ENVELOPE_SSG, n, release);
}
InstrumentSequenceRelease InstrumentsManager::getEnvelopeSSGRelease(int n) const
{
    return getSequenceRelease(SequenceKind::ENVELOPE_SSG, n);
}
std::unique_ptr<SequenceIteratorInterface<InstrumentSequenceExtendUnit>> InstrumentsManager::getEnvelopeSSGIterator(
    int n) const
{
    return extendSequence(SequenceKind::ENVELOPE_SSG, n)->getIterator();
}
// A slot declared for the waveform family has the same type and fits here too; one declared for
// the tone/noise family does not.
void InstrumentsManager::getEnvelopeSSGIterator(int n, SequenceIteratorSlot<InstrumentSequenceExtendUnit>& slot) const
{
    getSequenceIterator(SequenceKind::ENVELOPE_SSG, n, slot);
}
std::multiset<int> InstrumentsManager::getEnvelopeSSGUsers(int n) const
{
    return getSequenceUsers(SequenceKind::ENVELOPE_SSG, n);
}

// ArpeggioSSG

void InstrumentsManager::setArpeggioSSGType(int n, int type) { setSequenceType(SequenceKind::ARPEGGIO_SSG, n, type); }
// Number 3 here and number 3 in getArpeggioFMType are different sequences, because the kind
// selects the family and n counts within it.
int InstrumentsManager::getArpeggioSSGType(int n) const { return getSequenceType(SequenceKind::ARPEGGIO_SSG, n); }
void InstrumentsManager::addArpeggioSSGSequenceData(int n, int data)
{
    // Same unit and accessor as the FM arpeggio, so the bodies differ by the kind. A change to how
    // arpeggio values are wrapped has to be made in the FM, SSG and ADPCM versions alike.
    baseSequence(SequenceKind::ARPEGGIO_SSG, n)->addSequenceData(InstrumentSequenceBaseUnit(data));
}
void InstrumentsManager::setArpeggioSSGSequenceData(int n, int index, int data)
{
    // Wraps data the same way as the add method. If the two differed, one number could be stored
    // as two different units depending on whether it was added or set.
    baseSequence(SequenceKind::ARPEGGIO_SSG, n)->setSequenceData(index, InstrumentSequenceBaseUnit(data));
}
void InstrumentsManager::removeArpeggioSSGSequenceData(int n) { removeSequenceData(SequenceKind::ARPEGGIO_SSG, n); }
std::vector<InstrumentSequenceBaseUnit> InstrumentsManager::getArpeggioSSGSequence(int n) const
{
    return baseSequence(SequenceKind::ARPEGGIO_SSG, n)->getSequence();
}
bool InstrumentsManager::addArpeggioSSGLoop(int n, const InstrumentSequenceLoop& loop)
{
    return addSequenceLoop(SequenceKind::ARPEGGIO_SSG, n, loop);
}
void InstrumentsManager::removeArpeggioSSGLoop(int n, int begin, int end)
{
    removeSequenceLoop(SequenceKind::ARPEGGIO_SSG, n, begin, end);
}
bool InstrumentsManager::changeArpeggioSSGLoop(int n, int prevBegin, int prevEnd, const InstrumentSequenceLoop& loop)
{
    return changeSequenceLoop(SequenceKind::ARPEGGIO_SSG, n, prevBegin, prevEnd, loop);
}
// Bounds noted before this call no longer name a loop afterwards, so a later change or remove that
// still carries them has nothing to match.
void InstrumentsManager::clearArpeggioSSGLoops(int n) { clearSequenceLoops(SequenceKind::ARPEGGIO_SSG, n); }
InstrumentSequenceLoopRoot InstrumentsManager::getArpeggioSSGLoopRoot(int n) const
{
    return getSequenceLoopRoot(SequenceKind::ARPEGGIO_SSG, n);
}
void InstrumentsManager::setArpeggioSSGRelease(int n, const InstrumentSequenceRelease& release)
{
    setSequenceRelease(SequenceKind::ARPEGGIO_SSG, n, release);
}
InstrumentSequenceRelease InstrumentsManager::getArpeggioSSGRelease(int n) const
{
    return getSequenceRelease(SequenceKind::ARPEGGIO_SSG, n);
}
// For walking the sequence step by step. getArpeggioSSGSequence gives the units as a plain vector
// instead, and leaves loops and release to their own getters.
std::unique_ptr<SequenceIteratorInterface<InstrumentSequenceBaseUnit>> InstrumentsManager::getArpeggioSSGIterator(
    int n) const
{
    return baseSequence(SequenceKind::ARPEGGIO_SSG, n)->getIterator();
}
void InstrumentsManager::getArpeggioSSGIterator(int n, SequenceIteratorSlot<InstrumentSequenceBaseUnit>& slot) const
{
    getSequenceIterator(SequenceKind::ARPEGGIO_SSG, n, slot);
}
std::multiset<int> InstrumentsManager::getArpeggioSSGUsers(int n) const
{
    return getSequenceUsers(SequenceKind::ARPEGGIO_SSG, n);
}

// PitchSSG

void InstrumentsManager::setPitchSSGType(int n, int type) { setSequenceType(SequenceKind::PITCH_SSG, n, type); }
// Supplies no default of its own: whatever the helper reports for the sequence is returned as it
// is.
int InstrumentsManager::getPitchSSGType(int n) const { return getSequenceType(SequenceKind::PITCH_SSG, n); }
void InstrumentsManager::addPitchSSGSequenceData(int n, int data)
{
    baseSequence(SequenceKind::PITCH_SSG, n)->addSequenceData(InstrumentSequenceBaseUnit(data));
}
void InstrumentsManager::setPitchSSGSequenceData(int n, int index, int data)
{
    baseSequence(SequenceKind::PITCH_SSG, n)->setSequenceData(index, InstrumentSequenceBaseUnit(data));
}
void InstrumentsManager::removePitchSSGSequenceData(int n) { removeSequenceData(SequenceKind::PITCH_SSG, n); }
std::vector<InstrumentSequenceBaseUnit> InstrumentsManager::getPitchSSGSequence(int n) const
{
    return baseSequence(SequenceKind::PITCH_SSG, n)->getSequence();
}
// Takes no old bounds, so it can't say which existing loop to replace. To move a loop, use
// changePitchSSGLoop.
bool InstrumentsManager::addPitchSSGLoop(int n, const InstrumentSequenceLoop& loop)
{
    return addSequenceLoop(SequenceKind::PITCH_SSG, n, loop);
}
void InstrumentsManager::removePitchSSGLoop(int n, int begin, int end)
{
    removeSequenceLoop(SequenceKind::PITCH_SSG, n, begin, end);
}
bool InstrumentsManager::changePitchSSGLoop(int n, int prevBegin, int prevEnd, const InstrumentSequenceLoop& loop)
{
    return changeSequenceLoop(SequenceKind::PITCH_SSG, n, prevBegin, prevEnd, loop);
}
void InstrumentsManager::clearPitchSSGLoops(int n) { clearSequenceLoops(SequenceKind::PITCH_SSG, n); }
InstrumentSequenceLoopRoot InstrumentsManager::getPitchSSGLoopRoot(int n) const
{
    return getSequenceLoopRoot(SequenceKind::PITCH_SSG, n);
}
void InstrumentsManager::setPitchSSGRelease(int n, const InstrumentSequenceRelease& release)
{
    setSequenceRelease(SequenceKind::PITCH_SSG, n, release);
}
InstrumentSequenceRelease InstrumentsManager::getPitchSSGRelease(int n) const
{
    return getSequenceRelease(SequenceKind::PITCH_SSG, n);
}
std::unique_ptr<SequenceIteratorInterface<InstrumentSequenceBaseUnit>> InstrumentsManager::getPitchSSGIterator(
    int n) const
{
    return baseSequence(SequenceKind::PITCH_SSG, n)->getIterator();
}
void InstrumentsManager::getPitchSSGIterator(int n, SequenceIteratorSlot<InstrumentSequenceBaseUnit>& slot) const
{
    getSequenceIterator(SequenceKind::PITCH_SSG, n, slot);
}
// A snapshot taken at the time of the call: users that come or go later don't show in it, so ask
// again before acting on an older result.
std::multiset<int> InstrumentsManager::getPitchSSGUsers(int n) const
{
    return getSequenceUsers(SequenceKind::PITCH_SSG, n);
}

// EnvelopeADPCM

void InstrumentsManager::addEnvelopeADPCMSequenceData(int n, int data)
{
    // The four ADPCM families, from here to the end, use base units throughout, so each of their
    // add and set methods takes an int and none calls extendSequence.
    baseSequence(SequenceKind::ENVELOPE_ADPCM, n)->addSequenceData(InstrumentSequenceBaseUnit(data));
}
void InstrumentsManager::setEnvelopeADPCMSequenceData(int n, int index, int data)
{
    baseSequence(SequenceKind::ENVELOPE_ADPCM, n)->setSequenceData(index, InstrumentSequenceBaseUnit(data));
}
// Loops and release refer to positions in the sequence, but nothing is done about them at this
// level when a unit goes; any such care belongs in the helper.
void InstrumentsManager::removeEnvelopeADPCMSequenceData(int n) { removeSequenceData(SequenceKind::ENVELOPE_ADPCM, n); }
std::vector<InstrumentSequenceBaseUnit> InstrumentsManager::getEnvelopeADPCMSequence(int n) const
{
    return baseSequence(SequenceKind::ENVELOPE_ADPCM, n)->getSequence();
}
bool InstrumentsManager::addEnvelopeADPCMLoop(int n, const InstrumentSequenceLoop& loop)
{
    return addSequenceLoop(SequenceKind::ENVELOPE_ADPCM, n, loop);
}
void InstrumentsManager::removeEnvelopeADPCMLoop(int n, int begin, int end)
{
    removeSequenceLoop(SequenceKind::ENVELOPE_ADPCM, n, begin, end);
}
bool InstrumentsManager::changeEnvelopeADPCMLoop(int n, int prevBegin, int prevEnd, const InstrumentSequenceLoop& loop)
{
    return changeSequenceLoop(SequenceKind::ENVELOPE_ADPCM, n, prevBegin, prevEnd, loop);
}
void InstrumentsManager::clearEnvelopeADPCMLoops(int n) { clearSequenceLoops(SequenceKind::ENVELOPE_ADPCM, n); }
InstrumentSequenceLoopRoot InstrumentsManager::getEnvelopeADPCMLoopRoot(int n) const
{
    return getSequenceLoopRoot(SequenceKind::ENVELOPE_ADPCM, n);
}
// There is no method beside this one for clearing the release, so going back to having none also
// means setting an object through this call.
void InstrumentsManager::setEnvelopeADPCMRelease(int n, const InstrumentSequenceRelease& release)
{
    setSequenceRelease(SequenceKind::ENVELOPE_ADPCM, n, release);
}
InstrumentSequenceRelease InstrumentsManager::getEnvelopeADPCMRelease(int n) const
{
    return getSequenceRelease(SequenceKind::ENVELOPE_ADPCM, n);
}
std::unique_ptr<SequenceIteratorInterface<InstrumentSequenceBaseUnit>> InstrumentsManager::getEnvelopeADPCMIterator(
    int n) const
{
    return baseSequence(SequenceKind::ENVELOPE_ADPCM, n)->getIterator();
}
void InstrumentsManager::getEnvelopeADPCMIterator(int n, SequenceIteratorSlot<InstrumentSequenceBaseUnit>& slot) const
{
    getSequenceIterator(SequenceKind::ENVELOPE_ADPCM, n, slot);
}
std::multiset<int> InstrumentsManager::getEnvelopeADPCMUsers(int n) const
{
    return getSequenceUsers(SequenceKind::ENVELOPE_ADPCM, n);
}

// ArpeggioADPCM

void InstrumentsManager::setArpeggioADPCMType(int n, int type)
{
    // Beyond the look-up of n, this layer puts no condition on type; it goes on to the helper as
    // it came.
    setSequenceType(SequenceKind::ARPEGGIO_ADPCM, n, type);
}
int InstrumentsManager::getArpeggioADPCMType(int n) const { return getSequenceType(SequenceKind::ARPEGGIO_ADPCM, n); }
void InstrumentsManager::addArpeggioADPCMSequenceData(int n, int data)
{
    baseSequence(SequenceKind::ARPEGGIO_ADPCM, n)->addSequenceData(InstrumentSequenceBaseUnit(data));
}
void InstrumentsManager::setArpeggioADPCMSequenceData(int n, int index, int data)
{
    baseSequence(SequenceKind::ARPEGGIO_ADPCM, n)->setSequenceData(index, InstrumentSequenceBaseUnit(data));
}
void InstrumentsManager::removeArpeggioADPCMSequenceData(int n) { removeSequenceData(SequenceKind::ARPEGGIO_ADPCM, n); }
std::vector<InstrumentSequenceBaseUnit> InstrumentsManager::getArpeggioADPCMSequence(int n) const
{
    return baseSequence(SequenceKind::ARPEGGIO_ADPCM, n)->getSequence();
}
bool InstrumentsManager::addArpeggioADPCMLoop(int n, const InstrumentSequenceLoop& loop)
{
    return addSequenceLoop(SequenceKind::ARPEGGIO_ADPCM, n, loop);
}
void InstrumentsManager::removeArpeggioADPCMLoop(int n, int begin, int end)
{
    removeSequenceLoop(SequenceKind::ARPEGGIO_ADPCM, n, begin, end);
}
bool InstrumentsManager::changeArpeggioADPCMLoop(int n, int prevBegin, int prevEnd, const InstrumentSequenceLoop& loop)
{
    return changeSequenceLoop(SequenceKind::ARPEGGIO_ADPCM, n, prevBegin, prevEnd, loop);
}
void InstrumentsManager::clearArpeggioADPCMLoops(int n) { clearSequenceLoops(SequenceKind::ARPEGGIO_ADPCM, n); }
InstrumentSequenceLoopRoot InstrumentsManager::getArpeggioADPCMLoopRoot(int n) const
{
    return getSequenceLoopRoot(SequenceKind::ARPEGGIO_ADPCM, n);
}
void InstrumentsManager::setArpeggioADPCMRelease(int n, const InstrumentSequenceRelease& release)
{
    setSequenceRelease(SequenceKind::ARPEGGIO_ADPCM, n, release);
}
InstrumentSequenceRelease InstrumentsManager::getArpeggioADPCMRelease(int n) const
{
    return getSequenceRelease(SequenceKind::ARPEGGIO_ADPCM, n);
}
std::unique_ptr<SequenceIteratorInterface<InstrumentSequenceBaseUnit>> InstrumentsManager::getArpeggioADPCMIterator(
    int n) const
{
    return baseSequence(SequenceKind::ARPEGGIO_ADPCM, n)->getIterator();
}
void InstrumentsManager::getArpeggioADPCMIterator(int n, SequenceIteratorSlot<InstrumentSequenceBaseUnit>& slot) const
{
    getSequenceIterator(SequenceKind::ARPEGGIO_ADPCM, n, slot);
}
// Users of arpeggio 3 here say nothing about arpeggio 3 of the FM or SSG families, so a check for
// shared use must ask the family it means to edit.
std::multiset<int> InstrumentsManager::getArpeggioADPCMUsers(int n) const
{
    return getSequenceUsers(SequenceKind::ARPEGGIO_ADPCM, n);
}

// PitchADPCM

void InstrumentsManager::setPitchADPCMType(int n, int type) { setSequenceType(SequenceKind::PITCH_ADPCM, n, type); }
int InstrumentsManager::getPitchADPCMType(int n) const { return getSequenceType(SequenceKind::PITCH_ADPCM, n); }
void InstrumentsManager::addPitchADPCMSequenceData(int n, int data)
{
    baseSequence(SequenceKind::PITCH_ADPCM, n)->addSequenceData(InstrumentSequenceBaseUnit(data));
}
void InstrumentsManager::setPitchADPCMSequenceData(int n, int index, int data)
{
    baseSequence(SequenceKind::PITCH_ADPCM, n)->setSequenceData(index, InstrumentSequenceBaseUnit(data));
}
void InstrumentsManager::removePitchADPCMSequenceData(int n) { removeSequenceData(SequenceKind::PITCH_ADPCM, n); }
std::vector<InstrumentSequenceBaseUnit> InstrumentsManager::getPitchADPCMSequence(int n) const
{
    return baseSequence(SequenceKind::PITCH_ADPCM, n)->getSequence();
}
bool InstrumentsManager::addPitchADPCMLoop(int n, const InstrumentSequenceLoop& loop)
{
    return addSequenceLoop(SequenceKind::PITCH_ADPCM, n, loop);
}
// The ints run sequence, begin, end: removePitchADPCMLoop(0, 2, 4) is about the loop from 2 to 4
// in sequence 0, not one that starts at 0.
void InstrumentsManager::removePitchADPCMLoop(int n, int begin, int end)
{
    removeSequenceLoop(SequenceKind::PITCH_ADPCM, n, begin, end);
}
bool InstrumentsManager::changePitchADPCMLoop(int n, int prevBegin, int prevEnd, const InstrumentSequenceLoop& loop)
{
    return changeSequenceLoop(SequenceKind::PITCH_ADPCM, n, prevBegin, prevEnd, loop);
}
void InstrumentsManager::clearPitchADPCMLoops(int n) { clearSequenceLoops(SequenceKind::PITCH_ADPCM, n); }
InstrumentSequenceLoopRoot InstrumentsManager::getPitchADPCMLoopRoot(int n) const
{
    return getSequenceLoopRoot(SequenceKind::PITCH_ADPCM, n);
}
void InstrumentsManager::setPitchADPCMRelease(int n, const InstrumentSequenceRelease& release)
{
    setSequenceRelease(SequenceKind::PITCH_ADPCM, n, release);
}
InstrumentSequenceRelease InstrumentsManager::getPitchADPCMRelease(int n) const
{
    return getSequenceRelease(SequenceKind::PITCH_ADPCM, n);
}
// The pointer is to the interface, so callers depend on the unit type and not on which concrete
// iterator the sequence makes.
std::unique_ptr<SequenceIteratorInterface<InstrumentSequenceBaseUnit>> InstrumentsManager::getPitchADPCMIterator(
    int n) const
{
    return baseSequence(SequenceKind::PITCH_ADPCM, n)->getIterator();
}
void InstrumentsManager::getPitchADPCMIterator(int n, SequenceIteratorSlot<InstrumentSequenceBaseUnit>& slot) const
{
    getSequenceIterator(SequenceKind::PITCH_ADPCM, n, slot);
}
std::multiset<int> InstrumentsManager::getPitchADPCMUsers(int n) const
{
    return getSequenceUsers(SequenceKind::PITCH_ADPCM, n);
}

// PanADPCM

void InstrumentsManager::addPanADPCMSequenceData(int n, int data)
{
    // Twin of the FM pan family with PAN_ADPCM in place of PAN_FM: both take a plain int and both
    // lack a type pair, so a change to one often calls for the same change in the other.
    baseSequence(SequenceKind::PAN_ADPCM, n)->addSequenceData(InstrumentSequenceBaseUnit(data));
}
void InstrumentsManager::setPanADPCMSequenceData(int n, int index, int data)
{
    baseSequence(SequenceKind::PAN_ADPCM, n)->setSequenceData(index, InstrumentSequenceBaseUnit(data));
}
void InstrumentsManager::removePanADPCMSequenceData(int n) { removeSequenceData(SequenceKind::PAN_ADPCM, n); }
std::vector<InstrumentSequenceBaseUnit> InstrumentsManager::getPanADPCMSequence(int n) const
{
    return baseSequence(SequenceKind::PAN_ADPCM, n)->getSequence();
}
bool InstrumentsManager::addPanADPCMLoop(int n, const InstrumentSequenceLoop& loop)
{
    return addSequenceLoop(SequenceKind::PAN_ADPCM, n, loop);
}
void InstrumentsManager::removePanADPCMLoop(int n, int begin, int end)
{
    removeSequenceLoop(SequenceKind::PAN_ADPCM, n, begin, end);
}
bool InstrumentsManager::changePanADPCMLoop(int n, int prevBegin, int prevEnd, const InstrumentSequenceLoop& loop)
{
    return changeSequenceLoop(SequenceKind::PAN_ADPCM, n, prevBegin, prevEnd, loop);
}
void InstrumentsManager::clearPanADPCMLoops(int n) { clearSequenceLoops(SequenceKind::PAN_ADPCM, n); }
InstrumentSequenceLoopRoot InstrumentsManager::getPanADPCMLoopRoot(int n) const
{
    return getSequenceLoopRoot(SequenceKind::PAN_ADPCM, n);
}
void InstrumentsManager::setPanADPCMRelease(int n, const InstrumentSequenceRelease& release)
{
    setSequenceRelease(SequenceKind::PAN_ADPCM, n, release);
}
InstrumentSequenceRelease InstrumentsManager::getPanADPCMRelease(int n) const
{
    return getSequenceRelease(SequenceKind::PAN_ADPCM, n);
}
std::unique_ptr<SequenceIteratorInterface<InstrumentSequenceBaseUnit>> InstrumentsManager::getPanADPCMIterator(
    int n) const
{
    return baseSequence(SequenceKind::PAN_ADPCM, n)->getIterator();
}
void InstrumentsManager::getPanADPCMIterator(int n, SequenceIteratorSlot<InstrumentSequenceBaseUnit>& slot) const
{
    getSequenceIterator(SequenceKind::PAN_ADPCM, n, slot);
}
// A number past the end of the table raises and doesn't give an empty set, so a caller scanning
// sequences must stop at the table's size and not wait for an empty result.
std::multiset<int> InstrumentsManager::getPanADPCMUsers(int n) const
{
    return getSequenceUsers(SequenceKind::PAN_ADPCM, n);
}
