#pragma once

#include <memory>
#include "instrument/instrument_sequence_extend_unit.hpp"
#include "instrument/instrument_ssg.hpp"
#include "playback/note_channel_state.hpp"

using ExtendIteratorSlot = SequenceIteratorSlot<InstrumentSequenceExtendUnit>;

/// What the YM2608 controller keeps for one SSG channel. The *Changed and
/// *Pending flags mark registers that must be written again within the same
/// operation.
struct SSGChannelState : NoteChannelState
{
    int channel = 0;
    std::shared_ptr<InstrumentSSG> instrument;
    /// While a key on or retrigger restarts the sequences: shape and level are
    /// written again, since writing the shape restarts the hardware envelope.
    bool keyOnInProgress = false;
    bool volumeChanged = false;
    /// The masking square's period must be computed again from the envelope period.
    bool maskPeriodPending = false;
    /// The hardware envelope's period must be computed again from the tone period.
    bool envelopePeriodPending = false;
    bool mixerChanged = false;
    ExtendIteratorSlot waveformIterator;
    /// The waveform in force: data -1 none, 0 "Sq", 1 "Tri", 2 "Saw", 3 "InvSaw",
    /// 4 to 6 the square-masked kinds.
    InstrumentSequenceExtendUnit waveform;
    ExtendIteratorSlot envelopeIterator;
    /// The envelope unit in force: 0 to 15 a software level, 16 to 23 a hardware shape.
    InstrumentSequenceExtendUnit envelope;
    bool isHardwareEnvelope = false;
    BaseIteratorSlot toneNoiseIterator;
    /// The tone/noise mix effect changed the mixer; it takes over at the next tick.
    bool isToneNoiseEffect = false;
};
