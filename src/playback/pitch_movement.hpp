#pragma once

#include "instrument/instrument_sequence_base_unit.hpp"
#include "instrument/sequence_iterator_slot.hpp"
#include "playback/echo_buffer.hpp"
#include "playback/note_pitch.hpp"

/// The three per-tick pitch movements shared by the FM, SSG and ADPCM channels.
/// They read nothing but their arguments and change only the fields passed in.
/// The echo buffer holds the channel's last notes, newest first.

using BaseIteratorSlot = SequenceIteratorSlot<InstrumentSequenceBaseUnit>;

/// Moves the base pitch by the arpeggio's current unit: fixed sets the note,
/// relative accumulates offsets around 48 on the base, absolute measures from the
/// newest echo note. An ended (or empty) slot leaves everything alone.
void applyArpeggio(const BaseIteratorSlot& arpeggio, const EchoBuffer& echoBuffer, NotePitch& base, bool& pitchChanged);

/// Slides the base pitch by the depth (plain portamento), or toward the newest echo
/// note by at most the depth and exactly onto it (tone portamento). A running
/// arpeggio suspends it.
void applyPortamento(const BaseIteratorSlot& arpeggio, int depth, bool hasKeyedOn, bool isTonePortamento,
                     const EchoBuffer& echoBuffer, NotePitch& base, bool& pitchChanged);

/// Sets (absolute) or accumulates (relative) the pitch offset from a pitch
/// sequence, whose units are centred on 127 in 1/32 semitone.
void applyPitchSequence(const BaseIteratorSlot& pitch, int& pitchOffset, bool& pitchChanged);

/// Pushes a key-on note at the front and keeps the four newest.
void pushEchoNote(EchoBuffer& echoBuffer, const NotePitch& note);

/// Normalises a position in place when it was moved without normalising.
void normalizeIfMarked(NotePitch& pitch);
