/*
 * Keeps an SSG instrument as five pairs of flag and property number, and answers questions about
 * the sequences themselves by asking the owner at the time of the call. No sequence data is held
 * here, so instruments with the same number share one property. The setters write their own field
 * and nothing else: they neither check a number nor tell the owner. For an instrument that sits in
 * a manager slot, a change of flag or number therefore has to go together with a change of the
 * property's registered users. The sound getters need a valid owner; flags and numbers can be read
 * without one.
 */
#include "instrument/instrument_ssg.hpp"

#include "instrument/instruments_manager.hpp"

// The five flags start off, so a new instrument registers with no property when the manager adopts
// it, even though its numbers all point at property 0.
InstrumentSSG::InstrumentSSG(int newNumber, const std::string& newName, InstrumentsManager* newOwner)
    : AbstractInstrument(newNumber, SoundSource::SSG, InstrumentType::SSG, newName, newOwner), waveformEnabled(false),
      waveformNumber(0), toneNoiseEnabled(false), toneNoiseNumber(0), envelopeEnabled(false), envelopeNumber(0),
      arpeggioEnabled(false), arpeggioNumber(0), pitchEnabled(false), pitchNumber(0)
{}

// The implicit copy constructor copies flags and property numbers, not the properties behind them,
// so the clone refers to the same sequences as the original. Cloning registers no use;
// adoptInstrument does that when the clone enters a slot.
std::unique_ptr<AbstractInstrument> InstrumentSSG::clone() const { return std::make_unique<InstrumentSSG>(*this); }

bool InstrumentSSG::getWaveformEnabled() const { return waveformEnabled; }
// The number survives switching off, so switching on again returns to the same property number. An
// enabled sequence counts as a use in the manager's propertiesUsedBy, a disabled one does not.
void InstrumentSSG::setWaveformEnabled(bool enabled) { waveformEnabled = enabled; }
int InstrumentSSG::getWaveformNumber() const { return waveformNumber; }
// Takes the number unchecked. One outside 0 to 127 goes unnoticed here and raises later, when the
// manager looks it up.
void InstrumentSSG::setWaveformNumber(int n) { waveformNumber = n; }

bool InstrumentSSG::getToneNoiseEnabled() const { return toneNoiseEnabled; }
void InstrumentSSG::setToneNoiseEnabled(bool enabled) { toneNoiseEnabled = enabled; }
int InstrumentSSG::getToneNoiseNumber() const { return toneNoiseNumber; }
void InstrumentSSG::setToneNoiseNumber(int n) { toneNoiseNumber = n; }

bool InstrumentSSG::getEnvelopeEnabled() const { return envelopeEnabled; }
void InstrumentSSG::setEnvelopeEnabled(bool enabled) { envelopeEnabled = enabled; }
int InstrumentSSG::getEnvelopeNumber() const { return envelopeNumber; }
void InstrumentSSG::setEnvelopeNumber(int n) { envelopeNumber = n; }

bool InstrumentSSG::getArpeggioEnabled() const { return arpeggioEnabled; }
void InstrumentSSG::setArpeggioEnabled(bool enabled) { arpeggioEnabled = enabled; }
int InstrumentSSG::getArpeggioNumber() const { return arpeggioNumber; }
void InstrumentSSG::setArpeggioNumber(int n) { arpeggioNumber = n; }

bool InstrumentSSG::getPitchEnabled() const { return pitchEnabled; }
void InstrumentSSG::setPitchEnabled(bool enabled) { pitchEnabled = enabled; }
int InstrumentSSG::getPitchNumber() const { return pitchNumber; }
void InstrumentSSG::setPitchNumber(int n) { pitchNumber = n; }

// The vector belongs to the caller: adding or removing units in it leaves the shared property as
// it was.
std::vector<InstrumentSequenceExtendUnit> InstrumentSSG::getWaveformSequence() const
{
    return owner->getWaveformSSGSequence(waveformNumber);
}
InstrumentSequenceLoopRoot InstrumentSSG::getWaveformLoopRoot() const
{
    return owner->getWaveformSSGLoopRoot(waveformNumber);
}
// A property without a release answers type NO_RELEASE and begin -1, so test the type before using
// begin as a position.
InstrumentSequenceRelease InstrumentSSG::getWaveformRelease() const
{
    return owner->getWaveformSSGRelease(waveformNumber);
}
std::unique_ptr<SequenceIteratorInterface<InstrumentSequenceExtendUnit>> InstrumentSSG::getWaveformSequenceIterator()
    const
{
    return owner->getWaveformSSGIterator(waveformNumber);
}
// Hands the iterator over through the caller's slot instead of a returned pointer. The slot's unit
// type has to match the sequence: extend units here and for the envelope, base units for the other
// three.
void InstrumentSSG::getWaveformSequenceIterator(SequenceIteratorSlot<InstrumentSequenceExtendUnit>& slot) const
{
    owner->getWaveformSSGIterator(waveformNumber, slot);
}

std::vector<InstrumentSequenceBaseUnit> InstrumentSSG::getToneNoiseSequence() const
{
    return owner->getToneNoiseSSGSequence(toneNoiseNumber);
}
InstrumentSequenceLoopRoot InstrumentSSG::getToneNoiseLoopRoot() const
{
    return owner->getToneNoiseSSGLoopRoot(toneNoiseNumber);
}
InstrumentSequenceRelease InstrumentSSG::getToneNoiseRelease() const
{
    return owner->getToneNoiseSSGRelease(toneNoiseNumber);
}
std::unique_ptr<SequenceIteratorInterface<InstrumentSequenceBaseUnit>> InstrumentSSG::getToneNoiseSequenceIterator()
    const
{
    return owner->getToneNoiseSSGIterator(toneNoiseNumber);
}
void InstrumentSSG::getToneNoiseSequenceIterator(SequenceIteratorSlot<InstrumentSequenceBaseUnit>& slot) const
{
    owner->getToneNoiseSSGIterator(toneNoiseNumber, slot);
}

std::vector<InstrumentSequenceExtendUnit> InstrumentSSG::getEnvelopeSequence() const
{
    return owner->getEnvelopeSSGSequence(envelopeNumber);
}
InstrumentSequenceLoopRoot InstrumentSSG::getEnvelopeLoopRoot() const
{
    return owner->getEnvelopeSSGLoopRoot(envelopeNumber);
}
InstrumentSequenceRelease InstrumentSSG::getEnvelopeRelease() const
{
    return owner->getEnvelopeSSGRelease(envelopeNumber);
}
// The iterator shares ownership of the property it walks, so it stays usable after the manager has
// put another property at this number.
std::unique_ptr<SequenceIteratorInterface<InstrumentSequenceExtendUnit>> InstrumentSSG::getEnvelopeSequenceIterator()
    const
{
    return owner->getEnvelopeSSGIterator(envelopeNumber);
}
void InstrumentSSG::getEnvelopeSequenceIterator(SequenceIteratorSlot<InstrumentSequenceExtendUnit>& slot) const
{
    owner->getEnvelopeSSGIterator(envelopeNumber, slot);
}

// Tells how the arpeggio data is to be read. The manager's default is ABSOLUTE_SEQUENCE with data
// 48, the played note itself.
int InstrumentSSG::getArpeggioType() const { return owner->getArpeggioSSGType(arpeggioNumber); }
std::vector<InstrumentSequenceBaseUnit> InstrumentSSG::getArpeggioSequence() const
{
    return owner->getArpeggioSSGSequence(arpeggioNumber);
}
InstrumentSequenceLoopRoot InstrumentSSG::getArpeggioLoopRoot() const
{
    return owner->getArpeggioSSGLoopRoot(arpeggioNumber);
}
InstrumentSequenceRelease InstrumentSSG::getArpeggioRelease() const
{
    return owner->getArpeggioSSGRelease(arpeggioNumber);
}
std::unique_ptr<SequenceIteratorInterface<InstrumentSequenceBaseUnit>> InstrumentSSG::getArpeggioSequenceIterator()
    const
{
    return owner->getArpeggioSSGIterator(arpeggioNumber);
}
void InstrumentSSG::getArpeggioSequenceIterator(SequenceIteratorSlot<InstrumentSequenceBaseUnit>& slot) const
{
    owner->getArpeggioSSGIterator(arpeggioNumber, slot);
}

// Default pitch properties are ABSOLUTE_SEQUENCE with data 127, no bend. The waveform, tone/noise
// and envelope have no such getter, as the manager creates them with NO_SEQUENCE_TYPE.
int InstrumentSSG::getPitchType() const { return owner->getPitchSSGType(pitchNumber); }
std::vector<InstrumentSequenceBaseUnit> InstrumentSSG::getPitchSequence() const
{
    return owner->getPitchSSGSequence(pitchNumber);
}
InstrumentSequenceLoopRoot InstrumentSSG::getPitchLoopRoot() const { return owner->getPitchSSGLoopRoot(pitchNumber); }
InstrumentSequenceRelease InstrumentSSG::getPitchRelease() const { return owner->getPitchSSGRelease(pitchNumber); }
std::unique_ptr<SequenceIteratorInterface<InstrumentSequenceBaseUnit>> InstrumentSSG::getPitchSequenceIterator() const
{
    return owner->getPitchSSGIterator(pitchNumber);
}
void InstrumentSSG::getPitchSequenceIterator(SequenceIteratorSlot<InstrumentSequenceBaseUnit>& slot) const
{
    owner->getPitchSSGIterator(pitchNumber, slot);
}
