/*
 * Keeps the bookkeeping that turns a pitched channel's notes and step effects into one pitch and
 * one level, without touching the chip. The effect setters store parameters or start iterators,
 * startNote takes in a note, and stepPitchEffects advances the iterators and gathers their results
 * in separate offsets, which soundingFine adds up. Changes of pitch are signalled through
 * pitchChanged, which is cleared here only by clearNotesAndEffects.
 */
#include "playback/note_channel_state.hpp"

#include <algorithm>
#include "playback/saturating.hpp"

void NoteChannelState::clearNotesAndEffects(int initialVolume)
{
    isKeyOn = false;
    hasKeyedOn = false;
    echoBuffer.clear();
    noNoteYet = true;
    volume = initialVolume;
    // Minus one means none, because 0 is a real volume.
    temporaryVolume = -1;
    skipNextTick = false;
    pitchChanged = false;
    arpeggio.reset();
    pitch.reset();
    pitchOffset = 0;
    isArpeggioEffect = false;
    portamentoDepth = 0;
    isTonePortamento = false;
    vibrato.reset();
    tremolo.reset();
    volumeSlideDepth = 0;
    volumeSlideSum = 0;
    detune = 0;
    fineDetune = 0;
    noteSlide.reset();
    noteSlideSum = 0;
    isNoteSlideSet = false;
    transpose = 0;
}

bool startNote(NoteChannelState& state, const NotePitch& note)
{
    // The echo comes first because a tone portamento finds its target there, and a glide never
    // stores the note in basePitch.
    pushEchoNote(state.echoBuffer, note);
    const bool isGlide = state.isTonePortamento && state.hasKeyedOn;
    // Both offsets are zeroed below, so the base takes them over first and the sounding pitch does
    // not jump: a transpose of 64 and a slide sum of 32 raise fine by 96.
    if (isGlide) {
        // The portamento glides the sounding pitch to the new note, now the newest echo.
        saturatingAdd(state.basePitch.fine, state.transpose + state.noteSlideSum);
        state.basePitch.needsNormalizing = true;
    } else {
        state.basePitch = note;
        state.noNoteYet = false;
        state.pitchOffset = 0;
        state.volumeSlideSum = 0;
    }
    // A note slide set on this step belongs to this note; older ones end.
    if (!state.isNoteSlideSet) state.noteSlide.reset();
    // Used up here, so the next key on ends the slide unless a new one is set before it.
    state.isNoteSlideSet = false;
    state.pitchChanged = true;
    state.noteSlideSum = 0;
    state.transpose = 0;
    return isGlide;
}

void stepPitchEffects(NoteChannelState& state, SequenceMove move)
{
    if (state.arpeggio) {
        moveSequence(*state.arpeggio, move);
        applyArpeggio(state.arpeggio, state.echoBuffer, state.basePitch, state.pitchChanged);
    }
    // Runs after the arpeggio has moved and before the pitch sequence, and also works with an
    // empty arpeggio slot.
    applyPortamento(state.arpeggio, state.portamentoDepth, state.hasKeyedOn, state.isTonePortamento, state.echoBuffer,
                    state.basePitch, state.pitchChanged);
    if (state.pitch) {
        moveSequence(*state.pitch, move);
        applyPitchSequence(state.pitch, state.pitchOffset, state.pitchChanged);
    }
    // The wave is not added to a stored sum: soundingFine reads its current value, so each move
    // only has to mark the pitch as changed.
    if (state.vibrato) {
        moveSequence(*state.vibrato, move);
        state.pitchChanged = true;
    }
    // A return of -1 means the slide has no unit to read; otherwise the unit is an increment, so
    // it is added up rather than stored.
    if (state.noteSlide && moveSequence(*state.noteSlide, move) != -1) {
        saturatingAdd(state.noteSlideSum, state.noteSlide->getCurrentUnit().data);
        state.pitchChanged = true;
    }
}

// The result may lie outside one semitone, so it has to be normalised together with the base
// octave and note. fineDetune is not part of this sum.
int soundingFine(const NoteChannelState& state)
{
    return state.pitchOffset + waveOffset(state.vibrato) + state.detune + state.noteSlideSum + state.transpose +
           state.basePitch.fine;
}

const NotePitch* echoNote(const NoteChannelState& state, int n)
{
    if (n < 0 || static_cast<std::size_t>(n) >= state.echoBuffer.size()) return nullptr;
    return &state.echoBuffer[static_cast<std::size_t>(n)];
}

NotePitch lastNote(const NoteChannelState& state)
{
    return state.echoBuffer.empty() ? state.basePitch : state.echoBuffer.front();
}

// Only computes the level and stores nothing: volume 10 without a temporary volume, stepped by 8
// with maximum 15, gives 15.
int steppedVolume(const NoteChannelState& state, int step, int maximum)
{
    const int volume = state.temporaryVolume == -1 ? state.volume : state.temporaryVolume;
    return std::clamp(volume + step, 0, maximum);
}

// A depth of 0 also drops the tone flag, so startNote takes the next note at once instead of
// holding the old pitch for a glide.
void setPortamentoEffect(NoteChannelState& state, int depth, bool isTonePortamento)
{
    state.portamentoDepth = depth;
    state.isTonePortamento = isTonePortamento && depth != 0;
}

void setWaveEffect(EffectSlot<WavingEffectIterator>& slot, int period, int depth)
{
    // A zero digit switches the effect off.
    if (period > 0 && depth != 0)
        slot.start(period, depth);
    else
        slot.reset();
}

void setArpeggioEffect(NoteChannelState& state, int second, int third)
{
    state.arpeggioEffect.restart(second, third);
    state.arpeggio.hold(state.arpeggioEffect);
    state.isArpeggioEffect = true;
}

void setNoteSlideEffect(NoteChannelState& state, int speed, int semitones)
{
    if (semitones != 0) {
        state.noteSlide.start(speed, semitones);
        state.isNoteSlideSet = true;
    } else {
        // Stops further movement only; what the slide has already added stays in noteSlideSum
        // until the next key on.
        state.noteSlide.reset();
    }
}

void addTransposeEffect(NoteChannelState& state, int semitones)
{
    // Repeated effects add up until the next key on: 2 semitones and then -1 leave 64 - 32 = 32.
    saturatingAdd(state.transpose, semitones * 32);
    state.pitchChanged = true;
}

void setDetuneEffect(NoteChannelState& state, int pitch)
{
    state.detune = pitch;
    state.pitchChanged = true;
}

void setFineDetuneEffect(NoteChannelState& state, int pitch)
{
    state.fineDetune = pitch;
    state.pitchChanged = true;
}

// The slots stay filled and the offsets reached so far are kept, so the pitch does not fall back
// when the effects end.
void endNoteEffects(NoteChannelState& state)
{
    if (state.tremolo) state.tremolo->end();
    if (state.arpeggio) state.arpeggio->end();
    if (state.pitch) state.pitch->end();
    if (state.vibrato) state.vibrato->end();
    if (state.noteSlide) state.noteSlide->end();
}
