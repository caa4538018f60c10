/*
 * Implements an FM instrument as a set of numbers and flags referring to envelopes, LFOs and
 * sequences kept by the owner. Operator sequences are keyed by envelope parameter, arpeggios,
 * pitches and envelope resets by operator target, while envelope, LFO and pan have a single number
 * each. The constructor creates every key the maps will hold, and later access goes through at(),
 * so the key sets stay fixed. A sound getter first finds the number for its key and then forwards
 * it to the owner, which has to be set by then.
 */
#include "instrument/instrument_fm.hpp"

#include "instrument/instruments_manager.hpp"

// Lists the parameters in enumeration order, which also makes it the reference for the keys of the
// operator sequence maps. Callers get a reference to one shared list that lives until the program
// ends.
const std::vector<FMEnvelopeParameter>& operatorSequenceParameters()
{
    // The lambda runs once, on the first call. As a function-local static the list is ready
    // whenever a constructor needs it, whatever the order in which other statics are initialized.
    static const std::vector<FMEnvelopeParameter> params = [] {
        std::vector<FMEnvelopeParameter> list;
        // Relies on the enumerators being contiguous: AL is 0 and DT4 is 37, giving 38 entries,
        // and SSGEG1 at 38 is the first one left out. A gap would put a value without an
        // enumerator in the list, and a parameter placed after DT4 would not be covered.
        for (int p = static_cast<int>(FMEnvelopeParameter::AL); p <= static_cast<int>(FMEnvelopeParameter::DT4); ++p)
            list.push_back(static_cast<FMEnvelopeParameter>(p));
        return list;
    }();
    return params;
}

const std::vector<FMOperatorTarget>& fmOperatorTargets()
{
    // Written out by hand, so a new target must be added here too; otherwise the constructor
    // creates no keys for it and its getters raise.
    static const std::vector<FMOperatorTarget> targets = {FMOperatorTarget::ALL, FMOperatorTarget::OP1,
                                                          FMOperatorTarget::OP2, FMOperatorTarget::OP3,
                                                          FMOperatorTarget::OP4};
    return targets;
}

InstrumentFM::InstrumentFM(int newNumber, const std::string& newName, InstrumentsManager* newOwner)
    : AbstractInstrument(newNumber, SoundSource::FM, InstrumentType::FM, newName, newOwner), envelopeNumber(0),
      lfoEnabled(false), lfoNumber(0), panEnabled(false), panNumber(0)
{
    // The SSG-EG parameters have no operator sequences.
    for (auto param : operatorSequenceParameters()) {
        // Here operator[] is wanted, as it inserts the key. The getters and setters use at() and
        // depend on these entries being present.
        operatorSequenceEnabled[param] = false;
        operatorSequenceNumber[param] = 0;
    }
    // All five maps get the same targets, so a target valid for arpeggio is also valid for pitch
    // and envelope reset.
    for (auto target : fmOperatorTargets()) {
        arpeggioEnabled[target] = false;
        arpeggioNumber[target] = 0;
        pitchEnabled[target] = false;
        pitchNumber[target] = 0;
        envelopeResetEnabled[target] = false;
    }
}

// The maps are copied along with the plain fields, so the clone can be switched to other numbers
// on its own while it starts out referring to the same envelope, LFO and sequences.
std::unique_ptr<AbstractInstrument> InstrumentFM::clone() const { return std::make_unique<InstrumentFM>(*this); }

int InstrumentFM::getEnvelopeNumber() const { return envelopeNumber; }
// Replaces the number alone; no user list is updated and no check is made that the envelope
// exists.
void InstrumentFM::setEnvelopeNumber(int n) { envelopeNumber = n; }
bool InstrumentFM::getLFOEnabled() const { return lfoEnabled; }
void InstrumentFM::setLFOEnabled(bool enabled) { lfoEnabled = enabled; }
int InstrumentFM::getLFONumber() const { return lfoNumber; }
void InstrumentFM::setLFONumber(int n) { lfoNumber = n; }

bool InstrumentFM::getOperatorSequenceEnabled(FMEnvelopeParameter param) const
{
    // A const method cannot use operator[], and at() also turns a wrong key into an exception:
    // SSGEG1 raises here.
    return operatorSequenceEnabled.at(param);
}
void InstrumentFM::setOperatorSequenceEnabled(FMEnvelopeParameter param, bool enabled)
{
    operatorSequenceEnabled.at(param) = enabled;
}
int InstrumentFM::getOperatorSequenceNumber(FMEnvelopeParameter param) const
{
    return operatorSequenceNumber.at(param);
}
// The number is kept whether the sequence is on or off, so it can be set before enabling and
// survives disabling.
void InstrumentFM::setOperatorSequenceNumber(FMEnvelopeParameter param, int n) { operatorSequenceNumber.at(param) = n; }

bool InstrumentFM::getArpeggioEnabled(FMOperatorTarget target) const { return arpeggioEnabled.at(target); }
// Targets are independent of each other. Enabling ALL leaves the flags of OP1 to OP4 as they are,
// and the reverse holds too.
void InstrumentFM::setArpeggioEnabled(FMOperatorTarget target, bool enabled) { arpeggioEnabled.at(target) = enabled; }
int InstrumentFM::getArpeggioNumber(FMOperatorTarget target) const { return arpeggioNumber.at(target); }
void InstrumentFM::setArpeggioNumber(FMOperatorTarget target, int n) { arpeggioNumber.at(target) = n; }
bool InstrumentFM::getPitchEnabled(FMOperatorTarget target) const { return pitchEnabled.at(target); }
void InstrumentFM::setPitchEnabled(FMOperatorTarget target, bool enabled) { pitchEnabled.at(target) = enabled; }
int InstrumentFM::getPitchNumber(FMOperatorTarget target) const { return pitchNumber.at(target); }
void InstrumentFM::setPitchNumber(FMOperatorTarget target, int n) { pitchNumber.at(target) = n; }
bool InstrumentFM::getPanEnabled() const { return panEnabled; }
void InstrumentFM::setPanEnabled(bool enabled) { panEnabled = enabled; }
int InstrumentFM::getPanNumber() const { return panNumber; }
void InstrumentFM::setPanNumber(int n) { panNumber = n; }

bool InstrumentFM::getEnvelopeResetEnabled(FMOperatorTarget target) const { return envelopeResetEnabled.at(target); }
void InstrumentFM::setEnvelopeResetEnabled(FMOperatorTarget target, bool enabled)
{
    // Envelope reset is a bare flag per target, with no number and no sequence behind it.
    envelopeResetEnabled.at(target) = enabled;
}

int InstrumentFM::getEnvelopeParameter(FMEnvelopeParameter param) const
{
    // No local map is consulted, so the SSG-EG parameters can be passed here, unlike in the
    // operator sequence getters. The value belongs to the envelope, not to this instrument.
    return owner->getEnvelopeFMParameter(envelopeNumber, param);
}
// The index counts from 0 and is not an FMOperatorTarget, where OP1 has the value 1.
bool InstrumentFM::getOperatorEnabled(int operatorIndex) const
{
    return owner->getEnvelopeFMOperatorEnabled(envelopeNumber, operatorIndex);
}
int InstrumentFM::getLFOParameter(LFOFMParameter param) const { return owner->getLFOFMParameter(lfoNumber, param); }

std::vector<InstrumentSequenceBaseUnit> InstrumentFM::getOperatorSequenceSequence(FMEnvelopeParameter param) const
{
    // The parameter serves twice, first to find the stored number and then as an argument, since
    // the owner is asked with both. A number alone does not identify an operator sequence.
    return owner->getOperatorSequenceFMSequence(param, operatorSequenceNumber.at(param));
}
InstrumentSequenceLoopRoot InstrumentFM::getOperatorSequenceLoopRoot(FMEnvelopeParameter param) const
{
    return owner->getOperatorSequenceFMLoopRoot(param, operatorSequenceNumber.at(param));
}
InstrumentSequenceRelease InstrumentFM::getOperatorSequenceRelease(FMEnvelopeParameter param) const
{
    return owner->getOperatorSequenceFMRelease(param, operatorSequenceNumber.at(param));
}
std::unique_ptr<SequenceIteratorInterface<InstrumentSequenceBaseUnit>> InstrumentFM::getOperatorSequenceIterator(
    FMEnvelopeParameter param) const
{
    // The number is looked up at call time, so an iterator obtained earlier is not exchanged by
    // this class when the number changes; ask again after setOperatorSequenceNumber.
    return owner->getOperatorSequenceFMIterator(param, operatorSequenceNumber.at(param));
}
void InstrumentFM::getOperatorSequenceIterator(FMEnvelopeParameter param,
                                               SequenceIteratorSlot<InstrumentSequenceBaseUnit>& slot) const
{
    // If at() raises for a parameter without sequences, the owner is not called and the slot has
    // not been touched.
    owner->getOperatorSequenceFMIterator(param, operatorSequenceNumber.at(param), slot);
}

int InstrumentFM::getArpeggioType(FMOperatorTarget target) const
{
    // The target only selects the number and is not passed on. If ALL and OP1 both hold 3, the
    // owner receives the same request for either.
    return owner->getArpeggioFMType(arpeggioNumber.at(target));
}
std::vector<InstrumentSequenceBaseUnit> InstrumentFM::getArpeggioSequence(FMOperatorTarget target) const
{
    return owner->getArpeggioFMSequence(arpeggioNumber.at(target));
}
InstrumentSequenceLoopRoot InstrumentFM::getArpeggioLoopRoot(FMOperatorTarget target) const
{
    return owner->getArpeggioFMLoopRoot(arpeggioNumber.at(target));
}
InstrumentSequenceRelease InstrumentFM::getArpeggioRelease(FMOperatorTarget target) const
{
    return owner->getArpeggioFMRelease(arpeggioNumber.at(target));
}
std::unique_ptr<SequenceIteratorInterface<InstrumentSequenceBaseUnit>> InstrumentFM::getArpeggioSequenceIterator(
    FMOperatorTarget target) const
{
    return owner->getArpeggioFMIterator(arpeggioNumber.at(target));
}
void InstrumentFM::getArpeggioSequenceIterator(FMOperatorTarget target,
                                               SequenceIteratorSlot<InstrumentSequenceBaseUnit>& slot) const
{
    // Passes the caller's slot on by reference instead of returning an object that the caller
    // would own.
    owner->getArpeggioFMIterator(arpeggioNumber.at(target), slot);
}

// Pitch repeats the arpeggio pattern with its own map, so the two can hold different numbers for
// the same target.
int InstrumentFM::getPitchType(FMOperatorTarget target) const { return owner->getPitchFMType(pitchNumber.at(target)); }
std::vector<InstrumentSequenceBaseUnit> InstrumentFM::getPitchSequence(FMOperatorTarget target) const
{
    return owner->getPitchFMSequence(pitchNumber.at(target));
}
InstrumentSequenceLoopRoot InstrumentFM::getPitchLoopRoot(FMOperatorTarget target) const
{
    return owner->getPitchFMLoopRoot(pitchNumber.at(target));
}
InstrumentSequenceRelease InstrumentFM::getPitchRelease(FMOperatorTarget target) const
{
    return owner->getPitchFMRelease(pitchNumber.at(target));
}
std::unique_ptr<SequenceIteratorInterface<InstrumentSequenceBaseUnit>> InstrumentFM::getPitchSequenceIterator(
    FMOperatorTarget target) const
{
    return owner->getPitchFMIterator(pitchNumber.at(target));
}
void InstrumentFM::getPitchSequenceIterator(FMOperatorTarget target,
                                            SequenceIteratorSlot<InstrumentSequenceBaseUnit>& slot) const
{
    owner->getPitchFMIterator(pitchNumber.at(target), slot);
}

// Pan has one number for the whole instrument, so no target is taken and no key lookup can raise
// here.
std::vector<InstrumentSequenceBaseUnit> InstrumentFM::getPanSequence() const
{
    return owner->getPanFMSequence(panNumber);
}
InstrumentSequenceLoopRoot InstrumentFM::getPanLoopRoot() const { return owner->getPanFMLoopRoot(panNumber); }
InstrumentSequenceRelease InstrumentFM::getPanRelease() const { return owner->getPanFMRelease(panNumber); }
std::unique_ptr<SequenceIteratorInterface<InstrumentSequenceBaseUnit>> InstrumentFM::getPanSequenceIterator() const
{
    return owner->getPanFMIterator(panNumber);
}
void InstrumentFM::getPanSequenceIterator(SequenceIteratorSlot<InstrumentSequenceBaseUnit>& slot) const
{
    owner->getPanFMIterator(panNumber, slot);
}
