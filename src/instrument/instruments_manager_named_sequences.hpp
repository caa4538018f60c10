/*
 * Gives each kind of instrument sequence its own typed entry points, so that the method chosen
 * fixes the kind and its signature fixes the unit type, with no SequenceId to fill in. Within a
 * family, n selects one stored sequence. Units come first, then loops and the release are laid
 * over them, because both are checked against the units already there; getters and iterators read
 * the result. Nothing is stored here: the calls act on the same tables as the operations of any
 * kind, so a change made by one route is seen by the other.
 */
#pragma once

// Part of the class InstrumentsManager: its sequence operations under the name of each
// kind, one family per kind (getArpeggioFMSequence, addOperatorSequenceFMLoop,
// removePanADPCMSequenceData, ...), each the operation of any kind (getSequence,
// addSequenceLoop, ...) for its own kind and in its own unit type. Member declarations
// only: instruments_manager.hpp includes this file inside the class body and no other
// file includes it. Defined in instruments_manager_named_sequences.cpp.

// One family per kind. Base-unit kinds take the unit's data; the SSG waveform
// and envelope take whole extend units. Loops that do not lie within the units
// are refused (false), and so is a release that does not begin on a unit
// (std::out_of_range). The operator-sequence kind takes the parameter first
// (AL to DT4; others raise std::out_of_range).

// OperatorSequenceFM
void addOperatorSequenceFMSequenceData(FMEnvelopeParameter param, int n, int data);
// The parameter picks a table and n picks the entry in it, so the same n under two parameters
// names two separate sequences: removing a unit from number 3 of AL leaves number 3 of DT4 as it
// was. There is no index here, so the caller cannot choose which unit goes.
void removeOperatorSequenceFMSequenceData(FMEnvelopeParameter param, int n);
void setOperatorSequenceFMSequenceData(FMEnvelopeParameter param, int n, int index, int data);
// The vector is returned by value. Editing it does not touch the stored sequence; changes go back
// through the setter, one index at a time.
std::vector<InstrumentSequenceBaseUnit> getOperatorSequenceFMSequence(FMEnvelopeParameter param, int n) const;
// The result has to be read, because a refused loop gives false and no exception, while a bad
// parameter or number still raises. With three units present, a loop that reaches to unit 10 is
// refused, so add the units before the loop.
bool addOperatorSequenceFMLoop(FMEnvelopeParameter param, int n, const InstrumentSequenceLoop& loop);
void removeOperatorSequenceFMLoop(FMEnvelopeParameter param, int n, int begin, int end);
// A loop has no handle of its own and is named by its current begin and end. Once a loop from 2 to
// 5 has been changed to run from 3 to 4, later calls must pass 3 and 4 to reach it.
bool changeOperatorSequenceFMLoop(FMEnvelopeParameter param, int n, int prevBegin, int prevEnd,
                                  const InstrumentSequenceLoop& loop);
void clearOperatorSequenceFMLoops(FMEnvelopeParameter param, int n);
InstrumentSequenceLoopRoot getOperatorSequenceFMLoopRoot(FMEnvelopeParameter param, int n) const;
// Unlike the loop calls, this has no result to test. A release begin that is not on a unit arrives
// as std::out_of_range, the same exception type as for a bad parameter or number, so a handler
// cannot tell these cases apart by type.
void setOperatorSequenceFMRelease(FMEnvelopeParameter param, int n, const InstrumentSequenceRelease& release);
InstrumentSequenceRelease getOperatorSequenceFMRelease(FMEnvelopeParameter param, int n) const;
// The caller owns the iterator through the unique_ptr. Two callers reading the same sequence each
// get an iterator of their own.
std::unique_ptr<SequenceIteratorInterface<InstrumentSequenceBaseUnit>> getOperatorSequenceFMIterator(
    FMEnvelopeParameter param, int n) const;
// This overload returns nothing and sets up a slot that the caller already holds, as
// getSequenceIterator does through the slot's follow method. The slot's unit type has to be that
// of the family, so a slot of the wrong type fails to compile.
void getOperatorSequenceFMIterator(FMEnvelopeParameter param, int n,
                                   SequenceIteratorSlot<InstrumentSequenceBaseUnit>& slot) const;
// Being a multiset, the result can hold the same instrument number more than once, so its size
// counts uses and not distinct instruments. Uses are kept per parameter as well as per number.
std::multiset<int> getOperatorSequenceFMUsers(FMEnvelopeParameter param, int n) const;

// ArpeggioFM
void setArpeggioFMType(int n, int type);
// The type belongs to the sequence as a whole and not to a unit. Only the arpeggio and pitch
// families declare this pair, although setSequenceType accepts an id of any kind.
int getArpeggioFMType(int n) const;
void addArpeggioFMSequenceData(int n, int data);
void removeArpeggioFMSequenceData(int n);
// All three arguments are plain ints, so the compiler cannot notice a swap: (4, 2, 7) writes the
// data 7 into unit 2 of sequence 4.
void setArpeggioFMSequenceData(int n, int index, int data);
std::vector<InstrumentSequenceBaseUnit> getArpeggioFMSequence(int n) const;
bool addArpeggioFMLoop(int n, const InstrumentSequenceLoop& loop);
void removeArpeggioFMLoop(int n, int begin, int end);
bool changeArpeggioFMLoop(int n, int prevBegin, int prevEnd, const InstrumentSequenceLoop& loop);
void clearArpeggioFMLoops(int n);
InstrumentSequenceLoopRoot getArpeggioFMLoopRoot(int n) const;
void setArpeggioFMRelease(int n, const InstrumentSequenceRelease& release);
InstrumentSequenceRelease getArpeggioFMRelease(int n) const;
std::unique_ptr<SequenceIteratorInterface<InstrumentSequenceBaseUnit>> getArpeggioFMIterator(int n) const;
void getArpeggioFMIterator(int n, SequenceIteratorSlot<InstrumentSequenceBaseUnit>& slot) const;
std::multiset<int> getArpeggioFMUsers(int n) const;

// PitchFM
void setPitchFMType(int n, int type);
// FM, SSG and ADPCM pitch sequences lie in separate tables, so the type set for number 4 here says
// nothing about number 4 of the other two families.
int getPitchFMType(int n) const;
void addPitchFMSequenceData(int n, int data);
void removePitchFMSequenceData(int n);
void setPitchFMSequenceData(int n, int index, int data);
std::vector<InstrumentSequenceBaseUnit> getPitchFMSequence(int n) const;
bool addPitchFMLoop(int n, const InstrumentSequenceLoop& loop);
// Returns nothing, so the caller is not told whether a loop with these bounds was there. Read the
// loop root before or after the call if that matters.
void removePitchFMLoop(int n, int begin, int end);
bool changePitchFMLoop(int n, int prevBegin, int prevEnd, const InstrumentSequenceLoop& loop);
void clearPitchFMLoops(int n);
InstrumentSequenceLoopRoot getPitchFMLoopRoot(int n) const;
void setPitchFMRelease(int n, const InstrumentSequenceRelease& release);
InstrumentSequenceRelease getPitchFMRelease(int n) const;
std::unique_ptr<SequenceIteratorInterface<InstrumentSequenceBaseUnit>> getPitchFMIterator(int n) const;
void getPitchFMIterator(int n, SequenceIteratorSlot<InstrumentSequenceBaseUnit>& slot) const;
std::multiset<int> getPitchFMUsers(int n) const;

// PanFM
void addPanFMSequenceData(int n, int data);
void removePanFMSequenceData(int n);
void setPanFMSequenceData(int n, int index, int data);
std::vector<InstrumentSequenceBaseUnit> getPanFMSequence(int n) const;
bool addPanFMLoop(int n, const InstrumentSequenceLoop& loop);
void removePanFMLoop(int n, int begin, int end);
bool changePanFMLoop(int n, int prevBegin, int prevEnd, const InstrumentSequenceLoop& loop);
// Needs no bounds, unlike the removal of a single loop, and acts on the loops of this one
// sequence. Other pan sequences keep theirs.
void clearPanFMLoops(int n);
InstrumentSequenceLoopRoot getPanFMLoopRoot(int n) const;
void setPanFMRelease(int n, const InstrumentSequenceRelease& release);
InstrumentSequenceRelease getPanFMRelease(int n) const;
std::unique_ptr<SequenceIteratorInterface<InstrumentSequenceBaseUnit>> getPanFMIterator(int n) const;
void getPanFMIterator(int n, SequenceIteratorSlot<InstrumentSequenceBaseUnit>& slot) const;
std::multiset<int> getPanFMUsers(int n) const;

// WaveformSSG
void addWaveformSSGSequenceData(int n, const InstrumentSequenceExtendUnit& unit);
void removeWaveformSSGSequenceData(int n);
// Replaces the whole extend unit and not just its data. To change one part, take the unit from
// getWaveformSSGSequence, edit that copy and pass it back; a unit built from scratch overwrites
// the other parts too.
void setWaveformSSGSequenceData(int n, int index, const InstrumentSequenceExtendUnit& unit);
std::vector<InstrumentSequenceExtendUnit> getWaveformSSGSequence(int n) const;
// Loop bounds count units and not what the units hold, so the same loop type serves extend units
// and base units.
bool addWaveformSSGLoop(int n, const InstrumentSequenceLoop& loop);
void removeWaveformSSGLoop(int n, int begin, int end);
bool changeWaveformSSGLoop(int n, int prevBegin, int prevEnd, const InstrumentSequenceLoop& loop);
void clearWaveformSSGLoops(int n);
InstrumentSequenceLoopRoot getWaveformSSGLoopRoot(int n) const;
void setWaveformSSGRelease(int n, const InstrumentSequenceRelease& release);
InstrumentSequenceRelease getWaveformSSGRelease(int n) const;
std::unique_ptr<SequenceIteratorInterface<InstrumentSequenceExtendUnit>> getWaveformSSGIterator(int n) const;
// In the operation of any kind, the slot's type picks the overload and a kind that does not fit it
// raises std::invalid_argument at run time. Here the kind is fixed, so that mismatch cannot arise.
void getWaveformSSGIterator(int n, SequenceIteratorSlot<InstrumentSequenceExtendUnit>& slot) const;
std::multiset<int> getWaveformSSGUsers(int n) const;

// ToneNoiseSSG
void addToneNoiseSSGSequenceData(int n, int data);
void removeToneNoiseSSGSequenceData(int n);
// Although this is an SSG kind, it belongs to the base-unit tables and stores one int per unit.
// Through setSequenceData only the data member of the extend unit passed in reaches it.
void setToneNoiseSSGSequenceData(int n, int index, int data);
std::vector<InstrumentSequenceBaseUnit> getToneNoiseSSGSequence(int n) const;
bool addToneNoiseSSGLoop(int n, const InstrumentSequenceLoop& loop);
void removeToneNoiseSSGLoop(int n, int begin, int end);
bool changeToneNoiseSSGLoop(int n, int prevBegin, int prevEnd, const InstrumentSequenceLoop& loop);
void clearToneNoiseSSGLoops(int n);
InstrumentSequenceLoopRoot getToneNoiseSSGLoopRoot(int n) const;
void setToneNoiseSSGRelease(int n, const InstrumentSequenceRelease& release);
InstrumentSequenceRelease getToneNoiseSSGRelease(int n) const;
std::unique_ptr<SequenceIteratorInterface<InstrumentSequenceBaseUnit>> getToneNoiseSSGIterator(int n) const;
void getToneNoiseSSGIterator(int n, SequenceIteratorSlot<InstrumentSequenceBaseUnit>& slot) const;
std::multiset<int> getToneNoiseSSGUsers(int n) const;

// EnvelopeSSG
void addEnvelopeSSGSequenceData(int n, const InstrumentSequenceExtendUnit& unit);
void removeEnvelopeSSGSequenceData(int n);
void setEnvelopeSSGSequenceData(int n, int index, const InstrumentSequenceExtendUnit& unit);
// Gives the same unit type that the setter takes, so units can be read, edited and written back
// whole.
std::vector<InstrumentSequenceExtendUnit> getEnvelopeSSGSequence(int n) const;
bool addEnvelopeSSGLoop(int n, const InstrumentSequenceLoop& loop);
void removeEnvelopeSSGLoop(int n, int begin, int end);
bool changeEnvelopeSSGLoop(int n, int prevBegin, int prevEnd, const InstrumentSequenceLoop& loop);
void clearEnvelopeSSGLoops(int n);
InstrumentSequenceLoopRoot getEnvelopeSSGLoopRoot(int n) const;
void setEnvelopeSSGRelease(int n, const InstrumentSequenceRelease& release);
InstrumentSequenceRelease getEnvelopeSSGRelease(int n) const;
std::unique_ptr<SequenceIteratorInterface<InstrumentSequenceExtendUnit>> getEnvelopeSSGIterator(int n) const;
void getEnvelopeSSGIterator(int n, SequenceIteratorSlot<InstrumentSequenceExtendUnit>& slot) const;
std::multiset<int> getEnvelopeSSGUsers(int n) const;

// ArpeggioSSG
void setArpeggioSSGType(int n, int type);
int getArpeggioSSGType(int n) const;
void addArpeggioSSGSequenceData(int n, int data);
void removeArpeggioSSGSequenceData(int n);
void setArpeggioSSGSequenceData(int n, int index, int data);
// Returns base units, where getSequence gives the same sequence widened to extend units. Both have
// one entry per unit in the same order, so an index found in one is valid for the other.
std::vector<InstrumentSequenceBaseUnit> getArpeggioSSGSequence(int n) const;
bool addArpeggioSSGLoop(int n, const InstrumentSequenceLoop& loop);
void removeArpeggioSSGLoop(int n, int begin, int end);
bool changeArpeggioSSGLoop(int n, int prevBegin, int prevEnd, const InstrumentSequenceLoop& loop);
void clearArpeggioSSGLoops(int n);
InstrumentSequenceLoopRoot getArpeggioSSGLoopRoot(int n) const;
void setArpeggioSSGRelease(int n, const InstrumentSequenceRelease& release);
InstrumentSequenceRelease getArpeggioSSGRelease(int n) const;
std::unique_ptr<SequenceIteratorInterface<InstrumentSequenceBaseUnit>> getArpeggioSSGIterator(int n) const;
void getArpeggioSSGIterator(int n, SequenceIteratorSlot<InstrumentSequenceBaseUnit>& slot) const;
std::multiset<int> getArpeggioSSGUsers(int n) const;

// PitchSSG
void setPitchSSGType(int n, int type);
int getPitchSSGType(int n) const;
void addPitchSSGSequenceData(int n, int data);
void removePitchSSGSequenceData(int n);
void setPitchSSGSequenceData(int n, int index, int data);
std::vector<InstrumentSequenceBaseUnit> getPitchSSGSequence(int n) const;
bool addPitchSSGLoop(int n, const InstrumentSequenceLoop& loop);
void removePitchSSGLoop(int n, int begin, int end);
// The new loop is checked against the units present at the time of the call. With eight units,
// changing a loop from 2 to 5 into one from 2 to 20 gives false; add the missing units first.
bool changePitchSSGLoop(int n, int prevBegin, int prevEnd, const InstrumentSequenceLoop& loop);
void clearPitchSSGLoops(int n);
InstrumentSequenceLoopRoot getPitchSSGLoopRoot(int n) const;
void setPitchSSGRelease(int n, const InstrumentSequenceRelease& release);
InstrumentSequenceRelease getPitchSSGRelease(int n) const;
std::unique_ptr<SequenceIteratorInterface<InstrumentSequenceBaseUnit>> getPitchSSGIterator(int n) const;
void getPitchSSGIterator(int n, SequenceIteratorSlot<InstrumentSequenceBaseUnit>& slot) const;
std::multiset<int> getPitchSSGUsers(int n) const;

// EnvelopeADPCM
void addEnvelopeADPCMSequenceData(int n, int data);
void removeEnvelopeADPCMSequenceData(int n);
void setEnvelopeADPCMSequenceData(int n, int index, int data);
// The two envelope families differ in unit type: this one holds base units, the SSG one extend
// units. Code that must treat both alike can use getSequence, which returns extend units for
// either.
std::vector<InstrumentSequenceBaseUnit> getEnvelopeADPCMSequence(int n) const;
bool addEnvelopeADPCMLoop(int n, const InstrumentSequenceLoop& loop);
void removeEnvelopeADPCMLoop(int n, int begin, int end);
bool changeEnvelopeADPCMLoop(int n, int prevBegin, int prevEnd, const InstrumentSequenceLoop& loop);
void clearEnvelopeADPCMLoops(int n);
InstrumentSequenceLoopRoot getEnvelopeADPCMLoopRoot(int n) const;
void setEnvelopeADPCMRelease(int n, const InstrumentSequenceRelease& release);
InstrumentSequenceRelease getEnvelopeADPCMRelease(int n) const;
std::unique_ptr<SequenceIteratorInterface<InstrumentSequenceBaseUnit>> getEnvelopeADPCMIterator(int n) const;
void getEnvelopeADPCMIterator(int n, SequenceIteratorSlot<InstrumentSequenceBaseUnit>& slot) const;
std::multiset<int> getEnvelopeADPCMUsers(int n) const;

// ArpeggioADPCM
void setArpeggioADPCMType(int n, int type);
int getArpeggioADPCMType(int n) const;
void addArpeggioADPCMSequenceData(int n, int data);
void removeArpeggioADPCMSequenceData(int n);
void setArpeggioADPCMSequenceData(int n, int index, int data);
std::vector<InstrumentSequenceBaseUnit> getArpeggioADPCMSequence(int n) const;
bool addArpeggioADPCMLoop(int n, const InstrumentSequenceLoop& loop);
void removeArpeggioADPCMLoop(int n, int begin, int end);
bool changeArpeggioADPCMLoop(int n, int prevBegin, int prevEnd, const InstrumentSequenceLoop& loop);
void clearArpeggioADPCMLoops(int n);
InstrumentSequenceLoopRoot getArpeggioADPCMLoopRoot(int n) const;
// Set the release after the units it refers to have been added, since its begin is checked when
// this is called.
void setArpeggioADPCMRelease(int n, const InstrumentSequenceRelease& release);
InstrumentSequenceRelease getArpeggioADPCMRelease(int n) const;
std::unique_ptr<SequenceIteratorInterface<InstrumentSequenceBaseUnit>> getArpeggioADPCMIterator(int n) const;
void getArpeggioADPCMIterator(int n, SequenceIteratorSlot<InstrumentSequenceBaseUnit>& slot) const;
std::multiset<int> getArpeggioADPCMUsers(int n) const;

// PitchADPCM
void setPitchADPCMType(int n, int type);
int getPitchADPCMType(int n) const;
void addPitchADPCMSequenceData(int n, int data);
void removePitchADPCMSequenceData(int n);
void setPitchADPCMSequenceData(int n, int index, int data);
std::vector<InstrumentSequenceBaseUnit> getPitchADPCMSequence(int n) const;
bool addPitchADPCMLoop(int n, const InstrumentSequenceLoop& loop);
void removePitchADPCMLoop(int n, int begin, int end);
bool changePitchADPCMLoop(int n, int prevBegin, int prevEnd, const InstrumentSequenceLoop& loop);
void clearPitchADPCMLoops(int n);
InstrumentSequenceLoopRoot getPitchADPCMLoopRoot(int n) const;
void setPitchADPCMRelease(int n, const InstrumentSequenceRelease& release);
InstrumentSequenceRelease getPitchADPCMRelease(int n) const;
std::unique_ptr<SequenceIteratorInterface<InstrumentSequenceBaseUnit>> getPitchADPCMIterator(int n) const;
// The slot overload and the one returning a unique_ptr share a name and differ in their
// parameters, so leaving out the slot selects the other one, whose result must be kept.
void getPitchADPCMIterator(int n, SequenceIteratorSlot<InstrumentSequenceBaseUnit>& slot) const;
std::multiset<int> getPitchADPCMUsers(int n) const;

// PanADPCM
void addPanADPCMSequenceData(int n, int data);
void removePanADPCMSequenceData(int n);
void setPanADPCMSequenceData(int n, int index, int data);
std::vector<InstrumentSequenceBaseUnit> getPanADPCMSequence(int n) const;
bool addPanADPCMLoop(int n, const InstrumentSequenceLoop& loop);
void removePanADPCMLoop(int n, int begin, int end);
bool changePanADPCMLoop(int n, int prevBegin, int prevEnd, const InstrumentSequenceLoop& loop);
void clearPanADPCMLoops(int n);
InstrumentSequenceLoopRoot getPanADPCMLoopRoot(int n) const;
void setPanADPCMRelease(int n, const InstrumentSequenceRelease& release);
InstrumentSequenceRelease getPanADPCMRelease(int n) const;
std::unique_ptr<SequenceIteratorInterface<InstrumentSequenceBaseUnit>> getPanADPCMIterator(int n) const;
void getPanADPCMIterator(int n, SequenceIteratorSlot<InstrumentSequenceBaseUnit>& slot) const;
// Instruments listed here share the one sequence stored under n, so an edit made for one of them
// reaches the others too. Look here before changing a sequence meant for a single instrument.
std::multiset<int> getPanADPCMUsers(int n) const;
