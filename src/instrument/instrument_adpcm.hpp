/*
 * Declares the ADPCM instrument as a value-like record: its own fields are plain numbers and
 * flags, while the audible data is reached through the owner. Typical use is to set a number and
 * its flag, then read the flag and call the matching getters. Each sequence kind offers the same
 * group of calls for units, loop root, release and iterator, so a change to one group usually
 * concerns the other three.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>
#include "instrument/sequence_iterator_slot.hpp"
#include "instrument/abstract_instrument.hpp"
#include "instrument/instrument_sequence_base_unit.hpp"
#include "instrument/instrument_sequence_loop_root.hpp"
#include "instrument/instrument_sequence_release.hpp"
#include "instrument/sequence_iterator_interface.hpp"

/// An ADPCM instrument: one sample (always used), and envelope, arpeggio, pitch
/// and pan sequences, each with an enable flag. The sound getters forward to the
/// owner with this instrument's numbers, whether or not the flags are on.
class InstrumentADPCM final : public AbstractInstrument
{
public:
    InstrumentADPCM(int newNumber, const std::string& newName, InstrumentsManager* newOwner);
    // The result has the base type, so code that holds instruments of mixed kinds can copy one
    // without knowing which it is. The caller owns the copy.
    std::unique_ptr<AbstractInstrument> clone() const override;

    int getSampleNumber() const;
    // Accepts any int; the number is not checked against the owner's samples.
    void setSampleNumber(int n);

    int getSampleRootKeyNumber() const;
    int getSampleRootDeltaN() const;
    bool getSampleRepeatEnabled() const;
    // Returns a vector by value, so keep the result instead of calling this repeatedly in a loop.
    std::vector<std::uint8_t> getRawSample() const;
    std::size_t getSampleStartAddress() const;
    std::size_t getSampleStopAddress() const;

    bool getEnvelopeEnabled() const;
    // Changes the flag alone and leaves the envelope number as it was.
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
    bool getPanEnabled() const;
    void setPanEnabled(bool enabled);
    int getPanNumber() const;
    void setPanNumber(int n);

    std::vector<InstrumentSequenceBaseUnit> getEnvelopeSequence() const;
    InstrumentSequenceLoopRoot getEnvelopeLoopRoot() const;
    InstrumentSequenceRelease getEnvelopeRelease() const;
    // The two overloads differ in who provides the storage: this one returns an iterator the
    // caller owns, the other works on a slot the caller already has.
    std::unique_ptr<SequenceIteratorInterface<InstrumentSequenceBaseUnit>> getEnvelopeSequenceIterator() const;
    void getEnvelopeSequenceIterator(SequenceIteratorSlot<InstrumentSequenceBaseUnit>& slot) const;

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

    std::vector<InstrumentSequenceBaseUnit> getPanSequence() const;
    InstrumentSequenceLoopRoot getPanLoopRoot() const;
    InstrumentSequenceRelease getPanRelease() const;
    std::unique_ptr<SequenceIteratorInterface<InstrumentSequenceBaseUnit>> getPanSequenceIterator() const;
    void getPanSequenceIterator(SequenceIteratorSlot<InstrumentSequenceBaseUnit>& slot) const;

private:
    // None of these fields has an initializer here, so a new one must be added to the
    // constructor's list or it starts indeterminate. clone picks it up by itself through the
    // implicit copy constructor.
    int sampleNumber;
    bool envelopeEnabled;
    int envelopeNumber;
    bool arpeggioEnabled;
    int arpeggioNumber;
    bool pitchEnabled;
    int pitchNumber;
    bool panEnabled;
    int panNumber;
};
