#pragma once

#include <memory>
#include <stdexcept>
#include "playback/arpeggio_effect_iterator.hpp"
#include "playback/effect_slot.hpp"
#include "playback/note_slide_effect_iterator.hpp"
#include "playback/pitch_movement.hpp"
#include "playback/waving_effect_iterator.hpp"

/// How a channel moves its sequences: on a tick, at key on, at key off.
enum class SequenceMove
{
    NEXT = 0,
    FRONT = 1,
    RELEASE = 2
};

template <class Unit>
int moveSequence(SequenceIteratorInterface<Unit>& iterator, SequenceMove move)
{
    switch (move) {
    case SequenceMove::NEXT:
        return iterator.next();
    case SequenceMove::FRONT:
        return iterator.front();
    case SequenceMove::RELEASE:
        return iterator.release();
    }
    throw std::out_of_range("The range of type is 0-2.");
}

/// What every pitched channel (FM track, SSG channel, ADPCM channel) keeps about its
/// notes and the step effects that move them.
struct NoteChannelState
{
    bool isKeyOn = false;
    bool hasKeyedOn = false;
    EchoBuffer echoBuffer;
    /// No pitch is written until the first note.
    bool noNoteYet = true;
    /// The note being played before pitch offsets; arpeggio and portamento move it.
    NotePitch basePitch;
    int volume = 0;
    /// Used in place of the volume until the next key on; -1 for none.
    int temporaryVolume = -1;
    bool isMute = false;
    /// Set by a jam key on or off: the next tick only clears it.
    bool skipNextTick = false;
    bool pitchChanged = false;
    BaseIteratorSlot arpeggio;
    /// What the arpeggio slot holds while an arpeggio effect plays.
    ArpeggioEffectIterator arpeggioEffect;
    BaseIteratorSlot pitch;
    /// From the pitch sequence, in 1/32 semitone.
    int pitchOffset = 0;
    /// The arpeggio slot holds the arpeggio effect instead of the instrument's sequence.
    bool isArpeggioEffect = false;
    /// 1/32 semitone per tick, negative downwards.
    int portamentoDepth = 0;
    bool isTonePortamento = false;
    EffectSlot<WavingEffectIterator> vibrato;
    EffectSlot<WavingEffectIterator> tremolo;
    int volumeSlideDepth = 0;
    int volumeSlideSum = 0;
    int detune = 0;
    int fineDetune = 0;
    EffectSlot<NoteSlideEffectIterator> noteSlide;
    int noteSlideSum = 0;
    /// A note slide was set since the last key on; that key on keeps it.
    bool isNoteSlideSet = false;
    /// 1/32 semitone; cleared at each key on.
    int transpose = 0;

    /// Back to no note and no effect; the base pitch and the mute flag stay.
    void clearNotesAndEffects(int initialVolume);
};

/// The common part of a key on: the note joins the echo buffer and becomes the base
/// pitch (unless a tone portamento glides to it, in which case true is returned and
/// the sounding pitch stays), and the effects that last one note start afresh.
bool startNote(NoteChannelState& state, const NotePitch& note);

/// Arpeggio, portamento, pitch sequence, vibrato and note slide for one move.
void stepPitchEffects(NoteChannelState& state, SequenceMove move);

/// The fine position of the sounding pitch: base fine plus every pitch offset.
int soundingFine(const NoteChannelState& state);

/// The n-th newest echo note, or null when fewer are held.
const NotePitch* echoNote(const NoteChannelState& state, int n);
/// The newest echo note, or the base pitch before the first note.
NotePitch lastNote(const NoteChannelState& state);

/// The level in force moved by a retrigger's step, within 0 to `maximum`.
int steppedVolume(const NoteChannelState& state, int step, int maximum);

/// Effect setters shared by the pitched sources.
void setPortamentoEffect(NoteChannelState& state, int depth, bool isTonePortamento);
void setWaveEffect(EffectSlot<WavingEffectIterator>& slot, int period, int depth);
void setArpeggioEffect(NoteChannelState& state, int second, int third);
void setNoteSlideEffect(NoteChannelState& state, int speed, int semitones);
void addTransposeEffect(NoteChannelState& state, int semitones);
void setDetuneEffect(NoteChannelState& state, int pitch);
void setFineDetuneEffect(NoteChannelState& state, int pitch);

/// Ends the arpeggio, pitch sequence and effect iterators (nothing is written).
void endNoteEffects(NoteChannelState& state);
