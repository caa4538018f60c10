#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>
#include "instrument/sequence_iterator_slot.hpp"
#include "instrument/abstract_instrument.hpp"
#include "instrument/envelope_fm.hpp"
#include "instrument/instrument_adpcm.hpp"
#include "instrument/instrument_drumkit.hpp"
#include "instrument/instrument_fm.hpp"
#include "instrument/instrument_sequence_property.hpp"
#include "instrument/instrument_ssg.hpp"
#include "instrument/lfo_fm.hpp"
#include "instrument/sample_adpcm.hpp"
#include "instrument/sequence_id.hpp"

/// Owns the module's 128 instrument slots and, for every kind of shared property,
/// 128 numbered properties (every table is always full: property n of a kind
/// always exists and carries the number n). Instruments hold property numbers;
/// each property lists the instruments that use it, once per use, and every
/// operation here keeps those lists right.
///
/// Numbers outside 0 to 127 raise std::out_of_range before anything changes
/// (getInstrumentSharedPtr answers an empty pointer instead). Instruments and
/// properties are handed out in shared ownership, and sequence iterators share
/// ownership of their property, so whatever the manager replaces stays valid for
/// a holder on the audio thread. The manager takes no lock.
class InstrumentsManager
{
public:
    static constexpr int slotCount = 128;
    template <class P>
    using PropertyTable = std::array<std::shared_ptr<P>, slotCount>;
    using BaseSequence = InstrumentSequenceProperty<InstrumentSequenceBaseUnit>;
    using ExtendSequence = InstrumentSequenceProperty<InstrumentSequenceExtendUnit>;

    /// When `newOverwriteUnusedUnedited` is set, the free-property searches take only
    /// properties that are neither used nor edited; when clear, any unused one,
    /// reset to its defaults as it is handed out.
    explicit InstrumentsManager(bool newOverwriteUnusedUnedited);
    InstrumentsManager(const InstrumentsManager&) = delete;
    InstrumentsManager& operator=(const InstrumentsManager&) = delete;

    void setOverwriteUnusedUnedited(bool enabled);
    bool getOverwriteUnusedUnedited() const;
    /// Empties every slot and puts a new default property at every number.
    void clearAll();

    // ---- Instrument slots ----

    /// Stores the instrument at its own number and registers it with every
    /// property it uses. All numbers and the type are checked first, so a refused
    /// instrument leaves the manager unchanged. An instrument already in the slot
    /// is released from its properties.
    void adoptInstrument(std::unique_ptr<AbstractInstrument> instrument);
    /// Releases the instrument from its properties, empties the slot and returns a
    /// copy; an empty pointer when the slot was empty.
    std::unique_ptr<AbstractInstrument> detachInstrument(int number);
    /// Exchanges the numbers of two instruments (an empty slot simply moves).
    void swapInstruments(int a, int b);
    /// Empty for an empty slot or a number outside 0 to 127; never raises.
    std::shared_ptr<AbstractInstrument> getInstrumentSharedPtr(int number) const;
    /// Empty for an empty slot.
    std::string getInstrumentName(int number) const;
    /// Does nothing for an empty slot.
    void setInstrumentName(int number, const std::string& name);
    std::vector<std::string> getInstrumentNameList() const;
    std::vector<int> getInstrumentIndices() const;
    /// -1 when every slot holds an instrument.
    int findFirstFreeInstrument() const;

    // ---- Creating and cloning ----

    /// A new instrument whose properties come from the free-property searches
    /// (number 127 of a table that has none free). Ignores a number outside 0 to
    /// 127; std::invalid_argument "invalid instrument type" for another type.
    void createInstrument(int number, InstrumentType type, const std::string& name);
    /// A new instrument using exactly the source's properties.
    void cloneInstrumentShared(int number, int source);
    /// A new instrument whose used properties are fresh copies of the source's.
    /// std::length_error, with nothing changed, when a table lacks room for the copies.
    void cloneInstrumentDeep(int number, int source);

    // ---- EnvelopeFM ----
    void setEnvelopeFMParameter(int n, FMEnvelopeParameter param, int value);
    int getEnvelopeFMParameter(int n, FMEnvelopeParameter param) const;
    void setEnvelopeFMOperatorEnabled(int n, int operatorIndex, bool enabled);
    bool getEnvelopeFMOperatorEnabled(int n, int operatorIndex) const;
    std::multiset<int> getEnvelopeFMUsers(int n) const;

    // ---- LFOFM ----
    void setLFOFMParameter(int n, LFOFMParameter param, int value);
    int getLFOFMParameter(int n, LFOFMParameter param) const;
    std::multiset<int> getLFOFMUsers(int n) const;

    // ---- SampleADPCM ----
    void setSampleADPCMRootKeyNumber(int n, int key);
    int getSampleADPCMRootKeyNumber(int n) const;
    void setSampleADPCMRootDeltaN(int n, int deltaN);
    int getSampleADPCMRootDeltaN(int n) const;
    void setSampleADPCMRepeatEnabled(int n, bool enabled);
    bool getSampleADPCMRepeatEnabled(int n) const;
    /// The addresses stay as they are.
    void storeSampleADPCMRawSample(int n, const std::vector<std::uint8_t>& sample);
    void storeSampleADPCMRawSample(int n, std::vector<std::uint8_t>&& sample);
    /// One zero byte, addresses 0.
    void clearSampleADPCMRawSample(int n);
    std::vector<std::uint8_t> getSampleADPCMRawSample(int n) const;
    void setSampleADPCMStartAddress(int n, std::size_t address);
    std::size_t getSampleADPCMStartAddress(int n) const;
    void setSampleADPCMStopAddress(int n, std::size_t address);
    std::size_t getSampleADPCMStopAddress(int n) const;
    std::multiset<int> getSampleADPCMUsers(int n) const;

    // ---- Sequences of any kind ----
    // The operations of the families below for the sequence table that `id` names
    // (its kind, and the parameter of an operator sequence), with the same checks and
    // effects. Units come and go as extend units; a kind of base units takes their
    // data alone and gives units without sub-data. The type operations work on every
    // kind (kinds without a type carry 0, the pan kinds ABSOLUTE_SEQUENCE).

    void setSequenceType(SequenceId id, int n, int type);
    int getSequenceType(SequenceId id, int n) const;
    void addSequenceData(SequenceId id, int n, const InstrumentSequenceExtendUnit& unit);
    void removeSequenceData(SequenceId id, int n);
    void setSequenceData(SequenceId id, int n, int index, const InstrumentSequenceExtendUnit& unit);
    std::vector<InstrumentSequenceExtendUnit> getSequence(SequenceId id, int n) const;
    bool addSequenceLoop(SequenceId id, int n, const InstrumentSequenceLoop& loop);
    void removeSequenceLoop(SequenceId id, int n, int begin, int end);
    bool changeSequenceLoop(SequenceId id, int n, int prevBegin, int prevEnd, const InstrumentSequenceLoop& loop);
    void clearSequenceLoops(SequenceId id, int n);
    InstrumentSequenceLoopRoot getSequenceLoopRoot(SequenceId id, int n) const;
    void setSequenceRelease(SequenceId id, int n, const InstrumentSequenceRelease& release);
    InstrumentSequenceRelease getSequenceRelease(SequenceId id, int n) const;
    /// The slot's unit type must be the kind's (std::invalid_argument otherwise).
    void getSequenceIterator(SequenceId id, int n, SequenceIteratorSlot<InstrumentSequenceBaseUnit>& slot) const;
    void getSequenceIterator(SequenceId id, int n, SequenceIteratorSlot<InstrumentSequenceExtendUnit>& slot) const;
    std::multiset<int> getSequenceUsers(SequenceId id, int n) const;
    int findFirstFreeSequence(SequenceId id);
    std::vector<int> getUsedOrEditedSequenceIndices(SequenceId id) const;

    /// Where an instrument keeps one of its sequences: the property number and
    /// whether the instrument plays it.
    struct SequenceSlot
    {
        bool enabled;
        int number;
    };
    /// The instrument's slot of the sequence `id` names (its parameter or target for
    /// FM); std::invalid_argument "invalid instrument type" when the instrument is not
    /// of the kind's type. Reads the instrument alone, whichever manager owns it.
    static SequenceSlot getSequenceSlot(const AbstractInstrument& instrument, SequenceId id);
    /// The assignments below for any kind: instrument number first, then the sequence.
    void setInstrumentSequenceEnabled(int instNum, SequenceId id, bool enabled);
    bool getInstrumentSequenceEnabled(int instNum, SequenceId id) const;
    void setInstrumentSequence(int instNum, SequenceId id, int propNum);
    int getInstrumentSequence(int instNum, SequenceId id) const;

    // ---- Sequences of each kind by name ----
    // The operations above once more for each of the thirteen kinds, under its name
    // (getArpeggioFMSequence, addOperatorSequenceFMLoop, ...) and in its unit type.
#include "instrument/instruments_manager_named_sequences.hpp"

    // ---- Assigning properties to instruments ----
    // Instrument number first, then the key, then the value. The slot must hold
    // an instrument of the operation's kind (std::invalid_argument "invalid
    // instrument type" otherwise). Every number is checked before anything
    // changes. Setting a flag to the value it has changes nothing.

    void setInstrumentFMEnvelope(int instNum, int propNum);
    int getInstrumentFMEnvelope(int instNum) const;
    void setInstrumentFMLFOEnabled(int instNum, bool enabled);
    bool getInstrumentFMLFOEnabled(int instNum) const;
    void setInstrumentFMLFO(int instNum, int propNum);
    int getInstrumentFMLFO(int instNum) const;
    void setInstrumentFMOperatorSequenceEnabled(int instNum, FMEnvelopeParameter param, bool enabled);
    bool getInstrumentFMOperatorSequenceEnabled(int instNum, FMEnvelopeParameter param) const;
    void setInstrumentFMOperatorSequence(int instNum, FMEnvelopeParameter param, int propNum);
    int getInstrumentFMOperatorSequence(int instNum, FMEnvelopeParameter param) const;
    void setInstrumentFMArpeggioEnabled(int instNum, FMOperatorTarget target, bool enabled);
    bool getInstrumentFMArpeggioEnabled(int instNum, FMOperatorTarget target) const;
    void setInstrumentFMArpeggio(int instNum, FMOperatorTarget target, int propNum);
    int getInstrumentFMArpeggio(int instNum, FMOperatorTarget target) const;
    void setInstrumentFMPitchEnabled(int instNum, FMOperatorTarget target, bool enabled);
    bool getInstrumentFMPitchEnabled(int instNum, FMOperatorTarget target) const;
    void setInstrumentFMPitch(int instNum, FMOperatorTarget target, int propNum);
    int getInstrumentFMPitch(int instNum, FMOperatorTarget target) const;
    void setInstrumentFMPanEnabled(int instNum, bool enabled);
    bool getInstrumentFMPanEnabled(int instNum) const;
    void setInstrumentFMPan(int instNum, int propNum);
    int getInstrumentFMPan(int instNum) const;
    void setInstrumentSSGWaveformEnabled(int instNum, bool enabled);
    bool getInstrumentSSGWaveformEnabled(int instNum) const;
    void setInstrumentSSGWaveform(int instNum, int propNum);
    int getInstrumentSSGWaveform(int instNum) const;
    void setInstrumentSSGToneNoiseEnabled(int instNum, bool enabled);
    bool getInstrumentSSGToneNoiseEnabled(int instNum) const;
    void setInstrumentSSGToneNoise(int instNum, int propNum);
    int getInstrumentSSGToneNoise(int instNum) const;
    void setInstrumentSSGEnvelopeEnabled(int instNum, bool enabled);
    bool getInstrumentSSGEnvelopeEnabled(int instNum) const;
    void setInstrumentSSGEnvelope(int instNum, int propNum);
    int getInstrumentSSGEnvelope(int instNum) const;
    void setInstrumentSSGArpeggioEnabled(int instNum, bool enabled);
    bool getInstrumentSSGArpeggioEnabled(int instNum) const;
    void setInstrumentSSGArpeggio(int instNum, int propNum);
    int getInstrumentSSGArpeggio(int instNum) const;
    void setInstrumentSSGPitchEnabled(int instNum, bool enabled);
    bool getInstrumentSSGPitchEnabled(int instNum) const;
    void setInstrumentSSGPitch(int instNum, int propNum);
    int getInstrumentSSGPitch(int instNum) const;
    void setInstrumentADPCMSample(int instNum, int propNum);
    int getInstrumentADPCMSample(int instNum) const;
    void setInstrumentADPCMEnvelopeEnabled(int instNum, bool enabled);
    bool getInstrumentADPCMEnvelopeEnabled(int instNum) const;
    void setInstrumentADPCMEnvelope(int instNum, int propNum);
    int getInstrumentADPCMEnvelope(int instNum) const;
    void setInstrumentADPCMArpeggioEnabled(int instNum, bool enabled);
    bool getInstrumentADPCMArpeggioEnabled(int instNum) const;
    void setInstrumentADPCMArpeggio(int instNum, int propNum);
    int getInstrumentADPCMArpeggio(int instNum) const;
    void setInstrumentADPCMPitchEnabled(int instNum, bool enabled);
    bool getInstrumentADPCMPitchEnabled(int instNum) const;
    void setInstrumentADPCMPitch(int instNum, int propNum);
    int getInstrumentADPCMPitch(int instNum) const;
    void setInstrumentADPCMPanEnabled(int instNum, bool enabled);
    bool getInstrumentADPCMPanEnabled(int instNum) const;
    void setInstrumentADPCMPan(int instNum, int propNum);
    int getInstrumentADPCMPan(int instNum) const;

    void setInstrumentFMEnvelopeResetEnabled(int instNum, FMOperatorTarget target, bool enabled);

    /// On: the key becomes sample 0, pitch 0, pan 3 and the kit uses sample 0.
    /// Off: the key and its use of its sample go (std::out_of_range when unassigned).
    void setInstrumentDrumkitSampleEnabled(int instNum, int key, bool enabled);
    bool getInstrumentDrumkitSampleEnabled(int instNum, int key) const;
    /// std::out_of_range for an unassigned key.
    void setInstrumentDrumkitSample(int instNum, int key, int propNum);
    int getInstrumentDrumkitSample(int instNum, int key) const;
    /// Ignored for an unassigned key.
    void setInstrumentDrumkitPitch(int instNum, int key, int pitch);
    void setInstrumentDrumkitPan(int instNum, int key, int pan);

    // ---- Free properties ----
    // The lowest number that counts as free under the reuse rule, or -1 when the
    // table is full; registers nobody.
    int findFirstFreeEnvelopeFM();
    int findFirstFreeLFOFM();
    int findFirstFreeOperatorSequenceFM(FMEnvelopeParameter param);
    int findFirstFreeArpeggioFM();
    int findFirstFreePitchFM();
    int findFirstFreePanFM();
    int findFirstFreeWaveformSSG();
    int findFirstFreeToneNoiseSSG();
    int findFirstFreeEnvelopeSSG();
    int findFirstFreeArpeggioSSG();
    int findFirstFreePitchSSG();
    int findFirstFreeSampleADPCM(int start = 0);
    int findFirstFreeEnvelopeADPCM();
    int findFirstFreeArpeggioADPCM();
    int findFirstFreePitchADPCM();
    int findFirstFreePanADPCM();

    // ---- What the file writers store (ascending) ----
    std::vector<int> getEditedEnvelopeFMIndices() const;
    std::vector<int> getEditedLFOFMIndices() const;
    std::vector<int> getEditedSampleADPCMIndices() const;
    std::vector<int> getUsedOrEditedSampleADPCMIndices() const;
    std::vector<int> getUsedOrEditedOperatorSequenceFMIndices(FMEnvelopeParameter param) const;
    std::vector<int> getUsedOrEditedArpeggioFMIndices() const;
    std::vector<int> getUsedOrEditedPitchFMIndices() const;
    std::vector<int> getUsedOrEditedPanFMIndices() const;
    std::vector<int> getUsedOrEditedWaveformSSGIndices() const;
    std::vector<int> getUsedOrEditedToneNoiseSSGIndices() const;
    std::vector<int> getUsedOrEditedEnvelopeSSGIndices() const;
    std::vector<int> getUsedOrEditedArpeggioSSGIndices() const;
    std::vector<int> getUsedOrEditedPitchSSGIndices() const;
    std::vector<int> getUsedOrEditedEnvelopeADPCMIndices() const;
    std::vector<int> getUsedOrEditedArpeggioADPCMIndices() const;
    std::vector<int> getUsedOrEditedPitchADPCMIndices() const;
    std::vector<int> getUsedOrEditedPanADPCMIndices() const;

    // ---- Duplicates and clean-up ----

    /// Each instrument that equals a lower-numbered one of its kind (by what it
    /// plays, not by its property numbers or name), mapped to the lowest such.
    std::unordered_map<int, int> findDuplicateInstruments() const;
    bool equalPropertiesFM(const std::shared_ptr<InstrumentFM>& a, const std::shared_ptr<InstrumentFM>& b) const;
    bool equalPropertiesSSG(const std::shared_ptr<InstrumentSSG>& a, const std::shared_ptr<InstrumentSSG>& b) const;
    bool equalPropertiesADPCM(const std::shared_ptr<InstrumentADPCM>& a,
                              const std::shared_ptr<InstrumentADPCM>& b) const;
    bool equalPropertiesDrumkit(const std::shared_ptr<InstrumentDrumkit>& a,
                                const std::shared_ptr<InstrumentDrumkit>& b) const;
    /// Every property without users goes back to a new default one.
    void clearUnusedInstrumentProperties();
    void clearUnusedADPCMSamples();

private:
    std::array<std::shared_ptr<AbstractInstrument>, slotCount> instruments;
    bool overwriteUnusedUnedited;
    PropertyTable<EnvelopeFM> envFM;
    PropertyTable<LFOFM> lfoFM;
    std::unordered_map<FMEnvelopeParameter, PropertyTable<BaseSequence>> opSeqFM;
    PropertyTable<BaseSequence> arpFM, ptFM, panFM;
    PropertyTable<ExtendSequence> wfSSG, envSSG;
    PropertyTable<BaseSequence> tnSSG, arpSSG, ptSSG;
    PropertyTable<SampleADPCM> sampADPCM;
    PropertyTable<BaseSequence> envADPCM, arpADPCM, ptADPCM, panADPCM;

    // The table of a kind of base units (std::invalid_argument for the SSG waveform
    // and envelope) and of extend units (std::invalid_argument for the others); for
    // operator sequences the parameter's table (std::out_of_range past DT4).
    const PropertyTable<BaseSequence>& baseTable(SequenceId id) const;
    const PropertyTable<ExtendSequence>& extendTable(SequenceKind kind) const;
    PropertyTable<BaseSequence>& baseTable(SequenceId id);
    PropertyTable<ExtendSequence>& extendTable(SequenceKind kind);
    // Property n of the table, checked.
    const std::shared_ptr<BaseSequence>& baseSequence(SequenceId id, int n) const;
    const std::shared_ptr<ExtendSequence>& extendSequence(SequenceKind kind, int n) const;
    std::shared_ptr<AbstractInstrumentProperty> sequenceProperty(SequenceId id, int n) const;
    // Whether properties a and b of the table hold the same sequence.
    bool equalSequences(SequenceId id, int a, int b) const;
    // Whether two instruments of one type play the same sequences, by content and not
    // by number; sequences neither plays do not count.
    bool equalSequenceUses(const AbstractInstrument& a, const AbstractInstrument& b) const;
    // Calls op(property) with the typed property n of the table.
    template <class Op>
    decltype(auto) visitSequence(SequenceId id, int n, Op&& op) const;
    // The instrument at the number when it is of the kind's type (std::invalid_argument
    // "invalid instrument type" otherwise).
    AbstractInstrument& instrumentFor(int instNum, SequenceKind kind) const;
    // Writes the instrument's slot of the sequence `id`; the instrument must be of the
    // kind's type (getSequenceSlot checks it).
    static void storeSequenceSlot(AbstractInstrument& instrument, SequenceId id, SequenceSlot slot);

    // Calls visit(table, makeDefault) for every property table, in file order.
    template <class Visit>
    void forEachPropertyTable(Visit&& visit);

    // Every property the instrument uses, once per use. Checks the type and every
    // number, so it raises before any registration changes.
    std::vector<std::shared_ptr<AbstractInstrumentProperty>> propertiesUsedBy(const AbstractInstrument& inst) const;
    void releaseSlot(int number);

    template <class Inst>
    std::shared_ptr<Inst> instrumentAs(int number) const;
    static void updateUse(AbstractInstrumentProperty& property, int instNum, bool inUse);
    template <class P>
    static void reassign(PropertyTable<P>& table, int instNum, bool inUse, int from, int to);

    template <class P>
    int findFirstFreeProperty(PropertyTable<P>& table, int start = 0);
    template <class P>
    int copyPropertyToFirstUnused(PropertyTable<P>& table, int number);
    template <class P>
    int copyForDeepClone(PropertyTable<P>& table, int number, int instNum);
    template <class P>
    int copyOnceForDeepClone(PropertyTable<P>& table, int number, int instNum, std::unordered_map<int, int>& copies);
    void checkRoomForDeepClone(const AbstractInstrument& source) const;
    // Gives the clone a copy of every sequence the source plays; sequences the source
    // plays in several slots (FM targets sharing an arpeggio) share one copy.
    void deepCopySequences(AbstractInstrument& clone, const AbstractInstrument& source);
    void deepCopyFMProperties(InstrumentFM& clone, const InstrumentFM& source);
    void deepCopyADPCMProperties(InstrumentADPCM& clone, const InstrumentADPCM& source);
    void deepCopyDrumkitProperties(InstrumentDrumkit& clone, const InstrumentDrumkit& source);
};
