#pragma once

#include <memory>
#include <unordered_map>
#include <vector>
#include "instrument/sequence_iterator_slot.hpp"
#include "instrument/abstract_instrument.hpp"
#include "instrument/envelope_fm.hpp"
#include "instrument/instrument_sequence_base_unit.hpp"
#include "instrument/instrument_sequence_loop_root.hpp"
#include "instrument/instrument_sequence_release.hpp"
#include "instrument/lfo_fm.hpp"
#include "instrument/sequence_iterator_interface.hpp"

/// What an FM arpeggio, pitch or envelope-reset setting applies to: the whole
/// channel, or one operator track of the split third channel.
enum class FMOperatorTarget : int
{
    ALL = 0,
    OP1,
    OP2,
    OP3,
    OP4
};

/// The envelope parameters that have operator sequences, AL to DT4, ascending.
const std::vector<FMEnvelopeParameter>& operatorSequenceParameters();
/// Every FM operator target, ALL to OP4.
const std::vector<FMOperatorTarget>& fmOperatorTargets();

/// An FM instrument: one envelope (always used), and an LFO, an operator sequence
/// per envelope parameter AL to DT4, an arpeggio and a pitch sequence per target,
/// and a pan sequence, each with an enable flag.
///
/// The keyed getters and setters raise std::out_of_range for a parameter above
/// DT4 or a target above OP4. The sound getters forward to the owner with this
/// instrument's numbers, whether or not the flags are on.
class InstrumentFM final : public AbstractInstrument
{
public:
    InstrumentFM(int newNumber, const std::string& newName, InstrumentsManager* newOwner);
    std::unique_ptr<AbstractInstrument> clone() const override;

    int getEnvelopeNumber() const;
    void setEnvelopeNumber(int n);
    bool getLFOEnabled() const;
    void setLFOEnabled(bool enabled);
    int getLFONumber() const;
    void setLFONumber(int n);
    bool getOperatorSequenceEnabled(FMEnvelopeParameter param) const;
    void setOperatorSequenceEnabled(FMEnvelopeParameter param, bool enabled);
    int getOperatorSequenceNumber(FMEnvelopeParameter param) const;
    void setOperatorSequenceNumber(FMEnvelopeParameter param, int n);
    bool getArpeggioEnabled(FMOperatorTarget target) const;
    void setArpeggioEnabled(FMOperatorTarget target, bool enabled);
    int getArpeggioNumber(FMOperatorTarget target) const;
    void setArpeggioNumber(FMOperatorTarget target, int n);
    bool getPitchEnabled(FMOperatorTarget target) const;
    void setPitchEnabled(FMOperatorTarget target, bool enabled);
    int getPitchNumber(FMOperatorTarget target) const;
    void setPitchNumber(FMOperatorTarget target, int n);
    bool getPanEnabled() const;
    void setPanEnabled(bool enabled);
    int getPanNumber() const;
    void setPanNumber(int n);
    bool getEnvelopeResetEnabled(FMOperatorTarget target) const;
    void setEnvelopeResetEnabled(FMOperatorTarget target, bool enabled);

    int getEnvelopeParameter(FMEnvelopeParameter param) const;
    bool getOperatorEnabled(int operatorIndex) const;
    int getLFOParameter(LFOFMParameter param) const;

    std::vector<InstrumentSequenceBaseUnit> getOperatorSequenceSequence(FMEnvelopeParameter param) const;
    InstrumentSequenceLoopRoot getOperatorSequenceLoopRoot(FMEnvelopeParameter param) const;
    InstrumentSequenceRelease getOperatorSequenceRelease(FMEnvelopeParameter param) const;
    std::unique_ptr<SequenceIteratorInterface<InstrumentSequenceBaseUnit>> getOperatorSequenceIterator(
        FMEnvelopeParameter param) const;
    void getOperatorSequenceIterator(FMEnvelopeParameter param,
                                     SequenceIteratorSlot<InstrumentSequenceBaseUnit>& slot) const;

    int getArpeggioType(FMOperatorTarget target) const;
    std::vector<InstrumentSequenceBaseUnit> getArpeggioSequence(FMOperatorTarget target) const;
    InstrumentSequenceLoopRoot getArpeggioLoopRoot(FMOperatorTarget target) const;
    InstrumentSequenceRelease getArpeggioRelease(FMOperatorTarget target) const;
    std::unique_ptr<SequenceIteratorInterface<InstrumentSequenceBaseUnit>> getArpeggioSequenceIterator(
        FMOperatorTarget target) const;
    void getArpeggioSequenceIterator(FMOperatorTarget target,
                                     SequenceIteratorSlot<InstrumentSequenceBaseUnit>& slot) const;

    int getPitchType(FMOperatorTarget target) const;
    std::vector<InstrumentSequenceBaseUnit> getPitchSequence(FMOperatorTarget target) const;
    InstrumentSequenceLoopRoot getPitchLoopRoot(FMOperatorTarget target) const;
    InstrumentSequenceRelease getPitchRelease(FMOperatorTarget target) const;
    std::unique_ptr<SequenceIteratorInterface<InstrumentSequenceBaseUnit>> getPitchSequenceIterator(
        FMOperatorTarget target) const;
    void getPitchSequenceIterator(FMOperatorTarget target,
                                  SequenceIteratorSlot<InstrumentSequenceBaseUnit>& slot) const;

    std::vector<InstrumentSequenceBaseUnit> getPanSequence() const;
    InstrumentSequenceLoopRoot getPanLoopRoot() const;
    InstrumentSequenceRelease getPanRelease() const;
    std::unique_ptr<SequenceIteratorInterface<InstrumentSequenceBaseUnit>> getPanSequenceIterator() const;
    void getPanSequenceIterator(SequenceIteratorSlot<InstrumentSequenceBaseUnit>& slot) const;

private:
    int envelopeNumber;
    bool lfoEnabled;
    int lfoNumber;
    std::unordered_map<FMEnvelopeParameter, bool> operatorSequenceEnabled;
    std::unordered_map<FMEnvelopeParameter, int> operatorSequenceNumber;
    std::unordered_map<FMOperatorTarget, bool> arpeggioEnabled;
    std::unordered_map<FMOperatorTarget, int> arpeggioNumber;
    std::unordered_map<FMOperatorTarget, bool> pitchEnabled;
    std::unordered_map<FMOperatorTarget, int> pitchNumber;
    bool panEnabled;
    int panNumber;
    std::unordered_map<FMOperatorTarget, bool> envelopeResetEnabled;
};
