/*
 * Describes an SSG instrument by reference: the object says which numbered properties it plays,
 * and the InstrumentsManager holds their contents. A caller who wants to play a sequence tests its
 * flag first, then fetches the iterator, type, loop root or release through the matching getter,
 * which passes the stored number to the owner. Editing a property thus reaches every instrument
 * that refers to it, without any change to the instruments.
 */
#pragma once

#include <memory>
#include <vector>
#include "instrument/sequence_iterator_slot.hpp"
#include "instrument/abstract_instrument.hpp"
#include "instrument/instrument_sequence_base_unit.hpp"
#include "instrument/instrument_sequence_extend_unit.hpp"
#include "instrument/instrument_sequence_loop_root.hpp"
#include "instrument/instrument_sequence_release.hpp"
#include "instrument/sequence_iterator_interface.hpp"

/// An SSG instrument: waveform, tone/noise, envelope, arpeggio and pitch
/// sequences, each with an enable flag. The sound getters forward to the owner
/// with this instrument's numbers, whether or not the flags are on.
class InstrumentSSG final : public AbstractInstrument
{
public:
    // The owner is a plain pointer that the instrument does not delete, and it must stay alive for
    // as long as the sound getters are called. adoptInstrument sets it to the adopting manager.
    InstrumentSSG(int newNumber, const std::string& newName, InstrumentsManager* newOwner);
    // The manager's detachInstrument uses this to give its caller a separate object while others
    // may still share the original.
    std::unique_ptr<AbstractInstrument> clone() const override;

    bool getWaveformEnabled() const;
    void setWaveformEnabled(bool enabled);
    int getWaveformNumber() const;
    void setWaveformNumber(int n);
    bool getToneNoiseEnabled() const;
    void setToneNoiseEnabled(bool enabled);
    int getToneNoiseNumber() const;
    void setToneNoiseNumber(int n);
    bool getEnvelopeEnabled() const;
    void setEnvelopeEnabled(bool enabled);
    int getEnvelopeNumber() const;
    void setEnvelopeNumber(int n);
    bool getArpeggioEnabled() const;
    void setArpeggioEnabled(bool enabled);
    int getArpeggioNumber() const;
    void setArpeggioNumber(int n);
    bool getPitchEnabled() const;
    void setPitchEnabled(bool enabled);
    int getPitchNumber() const;
    void setPitchNumber(int n);

    // Waveform and envelope sequences consist of extend units, which carry sub-data beside the
    // data; tone/noise, arpeggio and pitch sequences consist of base units with data alone.
    std::vector<InstrumentSequenceExtendUnit> getWaveformSequence() const;
    InstrumentSequenceLoopRoot getWaveformLoopRoot() const;
    InstrumentSequenceRelease getWaveformRelease() const;
    std::unique_ptr<SequenceIteratorInterface<InstrumentSequenceExtendUnit>> getWaveformSequenceIterator() const;
    void getWaveformSequenceIterator(SequenceIteratorSlot<InstrumentSequenceExtendUnit>& slot) const;

    std::vector<InstrumentSequenceBaseUnit> getToneNoiseSequence() const;
    InstrumentSequenceLoopRoot getToneNoiseLoopRoot() const;
    InstrumentSequenceRelease getToneNoiseRelease() const;
    std::unique_ptr<SequenceIteratorInterface<InstrumentSequenceBaseUnit>> getToneNoiseSequenceIterator() const;
    void getToneNoiseSequenceIterator(SequenceIteratorSlot<InstrumentSequenceBaseUnit>& slot) const;

    std::vector<InstrumentSequenceExtendUnit> getEnvelopeSequence() const;
    InstrumentSequenceLoopRoot getEnvelopeLoopRoot() const;
    InstrumentSequenceRelease getEnvelopeRelease() const;
    std::unique_ptr<SequenceIteratorInterface<InstrumentSequenceExtendUnit>> getEnvelopeSequenceIterator() const;
    void getEnvelopeSequenceIterator(SequenceIteratorSlot<InstrumentSequenceExtendUnit>& slot) const;

    int getArpeggioType() const;
    std::vector<InstrumentSequenceBaseUnit> getArpeggioSequence() const;
    InstrumentSequenceLoopRoot getArpeggioLoopRoot() const;
    InstrumentSequenceRelease getArpeggioRelease() const;
    std::unique_ptr<SequenceIteratorInterface<InstrumentSequenceBaseUnit>> getArpeggioSequenceIterator() const;
    void getArpeggioSequenceIterator(SequenceIteratorSlot<InstrumentSequenceBaseUnit>& slot) const;

    int getPitchType() const;
    std::vector<InstrumentSequenceBaseUnit> getPitchSequence() const;
    InstrumentSequenceLoopRoot getPitchLoopRoot() const;
    InstrumentSequenceRelease getPitchRelease() const;
    std::unique_ptr<SequenceIteratorInterface<InstrumentSequenceBaseUnit>> getPitchSequenceIterator() const;
    void getPitchSequenceIterator(SequenceIteratorSlot<InstrumentSequenceBaseUnit>& slot) const;

private:
    bool waveformEnabled;
    // Kept while the flag is off, but not registered as a use then. If nobody else uses that
    // property, the manager's clean-up may replace it, and switching the flag on again finds the
    // default contents under the same number.
    int waveformNumber;
    bool toneNoiseEnabled;
    int toneNoiseNumber;
    bool envelopeEnabled;
    int envelopeNumber;
    bool arpeggioEnabled;
    int arpeggioNumber;
    bool pitchEnabled;
    int pitchNumber;
};
