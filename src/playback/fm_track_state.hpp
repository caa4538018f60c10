#pragma once

#include "instrument/instrument_fm.hpp"
#include "playback/note_channel_state.hpp"

/// What the YM2608 controller keeps for one FM track. In a song with the third FM
/// channel split, tracks 2, 6, 7 and 8 are its four operators and share hardware
/// channel 2; the channel-wide state (instrument, register mirror, pan, LFO) is kept
/// per hardware channel by the controller.
struct FMTrackState : NoteChannelState
{
    int track = 0;
    int channel = 0;
    /// The instrument's envelope-reset flag for this track's operator target.
    bool envelopeResetEnabled = false;
    /// The release rates stand at maximum after an envelope reset.
    bool envelopeResetPending = false;
    FMOperatorTarget operatorTarget = FMOperatorTarget::ALL;
};
