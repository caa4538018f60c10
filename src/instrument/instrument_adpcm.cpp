/*
 * Implements an ADPCM instrument as a small record of numbers and enable flags that refer to data
 * kept by the owner. The setters change this record alone. The sound getters take the stored
 * number and ask the owner with it on every call; nothing is cached, so a changed number takes
 * effect at the next call. The flags gate nothing here, so a caller that wants to honour them
 * reads the flag first and then asks for the sequence. The forwarding getters dereference the
 * owner, which therefore has to be set before they are called.
 */
#include "instrument/instrument_adpcm.hpp"

#include "instrument/instruments_manager.hpp"

// A new instrument refers to sample 0 and has all four sequences off. The 0 beside a false flag is
// just a starting number and does not mean that sequence 0 is in use.
InstrumentADPCM::InstrumentADPCM(int newNumber, const std::string& newName, InstrumentsManager* newOwner)
    : AbstractInstrument(newNumber, SoundSource::ADPCM, InstrumentType::ADPCM, newName, newOwner), sampleNumber(0),
      envelopeEnabled(false), envelopeNumber(0), arpeggioEnabled(false), arpeggioNumber(0), pitchEnabled(false),
      pitchNumber(0), panEnabled(false), panNumber(0)
{}

// Member-wise copy: the clone carries the same sample and sequence numbers, so it refers to the
// same data instead of duplicating it.
std::unique_ptr<AbstractInstrument> InstrumentADPCM::clone() const { return std::make_unique<InstrumentADPCM>(*this); }

int InstrumentADPCM::getSampleNumber() const { return sampleNumber; }
// Only the number changes. Neither the existence of the sample nor any user list is looked at
// here, so bookkeeping of users is left to the caller.
void InstrumentADPCM::setSampleNumber(int n) { sampleNumber = n; }

// The six sample getters share one pattern: after setSampleNumber(3), each asks the owner about
// sample 3. There is no flag for the sample, as it is always part of the instrument.
int InstrumentADPCM::getSampleRootKeyNumber() const { return owner->getSampleADPCMRootKeyNumber(sampleNumber); }
int InstrumentADPCM::getSampleRootDeltaN() const { return owner->getSampleADPCMRootDeltaN(sampleNumber); }
bool InstrumentADPCM::getSampleRepeatEnabled() const { return owner->getSampleADPCMRepeatEnabled(sampleNumber); }
std::vector<std::uint8_t> InstrumentADPCM::getRawSample() const { return owner->getSampleADPCMRawSample(sampleNumber); }
std::size_t InstrumentADPCM::getSampleStartAddress() const { return owner->getSampleADPCMStartAddress(sampleNumber); }
std::size_t InstrumentADPCM::getSampleStopAddress() const { return owner->getSampleADPCMStopAddress(sampleNumber); }

bool InstrumentADPCM::getEnvelopeEnabled() const { return envelopeEnabled; }
// Flag and number are independent. Switching the envelope off keeps its number, so switching it on
// again returns to the same sequence; arpeggio, pitch and pan behave alike.
void InstrumentADPCM::setEnvelopeEnabled(bool enabled) { envelopeEnabled = enabled; }
int InstrumentADPCM::getEnvelopeNumber() const { return envelopeNumber; }
void InstrumentADPCM::setEnvelopeNumber(int n) { envelopeNumber = n; }

bool InstrumentADPCM::getArpeggioEnabled() const { return arpeggioEnabled; }
void InstrumentADPCM::setArpeggioEnabled(bool enabled) { arpeggioEnabled = enabled; }
int InstrumentADPCM::getArpeggioNumber() const { return arpeggioNumber; }
void InstrumentADPCM::setArpeggioNumber(int n) { arpeggioNumber = n; }

bool InstrumentADPCM::getPitchEnabled() const { return pitchEnabled; }
void InstrumentADPCM::setPitchEnabled(bool enabled) { pitchEnabled = enabled; }
int InstrumentADPCM::getPitchNumber() const { return pitchNumber; }
void InstrumentADPCM::setPitchNumber(int n) { pitchNumber = n; }

bool InstrumentADPCM::getPanEnabled() const { return panEnabled; }
void InstrumentADPCM::setPanEnabled(bool enabled) { panEnabled = enabled; }
int InstrumentADPCM::getPanNumber() const { return panNumber; }
void InstrumentADPCM::setPanNumber(int n) { panNumber = n; }

std::vector<InstrumentSequenceBaseUnit> InstrumentADPCM::getEnvelopeSequence() const
{
    // The vector is returned by value, so changing it does not alter this instrument; edits to the
    // sequence have to go through the owner.
    return owner->getEnvelopeADPCMSequence(envelopeNumber);
}
InstrumentSequenceLoopRoot InstrumentADPCM::getEnvelopeLoopRoot() const
{
    return owner->getEnvelopeADPCMLoopRoot(envelopeNumber);
}
InstrumentSequenceRelease InstrumentADPCM::getEnvelopeRelease() const
{
    return owner->getEnvelopeADPCMRelease(envelopeNumber);
}
std::unique_ptr<SequenceIteratorInterface<InstrumentSequenceBaseUnit>> InstrumentADPCM::getEnvelopeSequenceIterator()
    const
{
    // Ownership of the iterator passes to the caller through the unique_ptr; this instrument keeps
    // no reference to it.
    return owner->getEnvelopeADPCMIterator(envelopeNumber);
}
void InstrumentADPCM::getEnvelopeSequenceIterator(SequenceIteratorSlot<InstrumentSequenceBaseUnit>& slot) const
{
    // Same envelope number as in the overload without arguments, but the caller brings the slot,
    // which is handed on by reference.
    owner->getEnvelopeADPCMIterator(envelopeNumber, slot);
}

// Arpeggio and pitch have a type besides their sequence; envelope and pan have none. It is asked
// for separately, with the same stored number.
int InstrumentADPCM::getArpeggioType() const { return owner->getArpeggioADPCMType(arpeggioNumber); }
std::vector<InstrumentSequenceBaseUnit> InstrumentADPCM::getArpeggioSequence() const
{
    return owner->getArpeggioADPCMSequence(arpeggioNumber);
}
InstrumentSequenceLoopRoot InstrumentADPCM::getArpeggioLoopRoot() const
{
    return owner->getArpeggioADPCMLoopRoot(arpeggioNumber);
}
InstrumentSequenceRelease InstrumentADPCM::getArpeggioRelease() const
{
    return owner->getArpeggioADPCMRelease(arpeggioNumber);
}
std::unique_ptr<SequenceIteratorInterface<InstrumentSequenceBaseUnit>> InstrumentADPCM::getArpeggioSequenceIterator()
    const
{
    return owner->getArpeggioADPCMIterator(arpeggioNumber);
}
void InstrumentADPCM::getArpeggioSequenceIterator(SequenceIteratorSlot<InstrumentSequenceBaseUnit>& slot) const
{
    owner->getArpeggioADPCMIterator(arpeggioNumber, slot);
}

int InstrumentADPCM::getPitchType() const { return owner->getPitchADPCMType(pitchNumber); }
std::vector<InstrumentSequenceBaseUnit> InstrumentADPCM::getPitchSequence() const
{
    return owner->getPitchADPCMSequence(pitchNumber);
}
InstrumentSequenceLoopRoot InstrumentADPCM::getPitchLoopRoot() const
{
    return owner->getPitchADPCMLoopRoot(pitchNumber);
}
InstrumentSequenceRelease InstrumentADPCM::getPitchRelease() const { return owner->getPitchADPCMRelease(pitchNumber); }
std::unique_ptr<SequenceIteratorInterface<InstrumentSequenceBaseUnit>> InstrumentADPCM::getPitchSequenceIterator() const
{
    return owner->getPitchADPCMIterator(pitchNumber);
}
void InstrumentADPCM::getPitchSequenceIterator(SequenceIteratorSlot<InstrumentSequenceBaseUnit>& slot) const
{
    // The slot comes last in the owner's call, after the number that selects the sequence.
    owner->getPitchADPCMIterator(pitchNumber, slot);
}

std::vector<InstrumentSequenceBaseUnit> InstrumentADPCM::getPanSequence() const
{
    return owner->getPanADPCMSequence(panNumber);
}
InstrumentSequenceLoopRoot InstrumentADPCM::getPanLoopRoot() const { return owner->getPanADPCMLoopRoot(panNumber); }
InstrumentSequenceRelease InstrumentADPCM::getPanRelease() const { return owner->getPanADPCMRelease(panNumber); }
std::unique_ptr<SequenceIteratorInterface<InstrumentSequenceBaseUnit>> InstrumentADPCM::getPanSequenceIterator() const
{
    return owner->getPanADPCMIterator(panNumber);
}
void InstrumentADPCM::getPanSequenceIterator(SequenceIteratorSlot<InstrumentSequenceBaseUnit>& slot) const
{
    owner->getPanADPCMIterator(panNumber, slot);
}
