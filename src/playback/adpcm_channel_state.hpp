#pragma once

#include <cstdint>
#include <memory>
#include "instrument/instrument_adpcm.hpp"
#include "instrument/instrument_drumkit.hpp"
#include "playback/note_channel_state.hpp"

/// What the YM2608 controller keeps for the ADPCM channel, which plays either an
/// ADPCM instrument (one sample tuned by note) or a drum kit (a sample per key).
struct ADPCMChannelState : NoteChannelState
{
    std::shared_ptr<InstrumentADPCM> instrument;
    std::shared_ptr<InstrumentDrumkit> drumkit;
    /// Bits 7 and 6 of register 0x101.
    std::uint8_t panBits = 0xC0;
    BaseIteratorSlot panIterator;
    bool volumeChanged = false;
    BaseIteratorSlot envelopeIterator;
    /// The last pitch write of a drum kit found its key; the next start point
    /// starts that key's sample.
    bool drumKeyFound = false;
    /// The key that write found (the transposed note), -1 for none.
    int drumKey = -1;
};
