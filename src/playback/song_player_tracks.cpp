// Song player: reading each track's step and the plain ticks between steps (note
// delay, cut, retrigger, volume and transpose delay, FM envelope reset), the FM
// look-ahead, and the two passes of a step tick.

#include "model/module.hpp"
#include "playback/opna_controller.hpp"
#include "playback/song_player.hpp"
#include "playback/song_player_voice.hpp"

using song_player_voice::SongPlayerVoice;

namespace
{
constexpr int highestNote = 95;

bool isEchoNote(int note) { return note <= Step::firstEchoNote && note >= Step::lastEchoNote; }

/// A note, or an echo of an earlier one: something that keys on.
bool isKeyOnNote(int note) { return (note >= 0 && note <= highestNote) || isEchoNote(note); }

int echoIndex(int note) { return Step::firstEchoNote - note; }
}  // namespace

// ---- Reading steps and ticks ----

void SongPlayer::readStep(const TrackDescriptor& track, const Step& step, bool isDelayedRead)
{
    const int ch = track.channelInSource;
    switch (track.source) {
    case SoundSource::FM:
        readStepOf<SoundSource::FM>(step, ch, isDelayedRead);
        break;
    case SoundSource::SSG:
        readStepOf<SoundSource::SSG>(step, ch, isDelayedRead);
        break;
    case SoundSource::RHYTHM:
        readStepOf<SoundSource::RHYTHM>(step, ch, isDelayedRead);
        break;
    case SoundSource::ADPCM:
        readStepOf<SoundSource::ADPCM>(step, ch, isDelayedRead);
        break;
    }
}

template <SoundSource S>
void SongPlayer::readStepOf(const Step& step, int ch, bool isDelayedRead)
{
    using V = SongPlayerVoice<S>;
    OPNAController& c = *opnaController;
    ChannelState& channel = channelsOf(S)[static_cast<std::size_t>(ch)];
    const int note = step.getNoteNumber();

    if (!isDelayedRead && note != -1) resetNoteCounters(channel);

    const int volume = step.getVolume();
    if (volume >= 0 && volume < V::volumeLimit) V::setVolume(c, ch, volume);
    V::setInstrument(c, ch, *session.instruments, step.getInstrumentNumber());

    executeStoredEffects<S>(ch, channel);

    if (note >= 0 && note <= highestNote) {
        V::keyOn(c, ch, note);
    } else if (note == Step::keyOffNote) {
        V::keyOff(c, ch);
    } else if (isEchoNote(note)) {
        V::keyOnEcho(c, ch, echoIndex(note));
    } else if (!isDelayedRead) {
        // A step without note still moves the channel on by one tick and fires the
        // counters that stand at 0.
        readTickOf<S>(step, ch);
        c.tickEvent(S, ch);
    }
}

void SongPlayer::readTick(const TrackDescriptor& track, const Step& step)
{
    const int ch = track.channelInSource;
    switch (track.source) {
    case SoundSource::FM:
        readTickOf<SoundSource::FM>(step, ch);
        break;
    case SoundSource::SSG:
        readTickOf<SoundSource::SSG>(step, ch);
        break;
    case SoundSource::RHYTHM:
        readTickOf<SoundSource::RHYTHM>(step, ch);
        break;
    case SoundSource::ADPCM:
        readTickOf<SoundSource::ADPCM>(step, ch);
        break;
    }
}

template <SoundSource S>
void SongPlayer::readTickOf(const Step& step, int ch)
{
    using V = SongPlayerVoice<S>;
    OPNAController& c = *opnaController;
    ChannelState& channel = channelsOf(S)[static_cast<std::size_t>(ch)];

    if (channel.volumeDelayCount == 0) V::setTemporaryVolume(c, ch, channel.volumeDelayValue);
    if (channel.noteCutCount == 0) V::cut(c, ch);
    if constexpr (S != SoundSource::RHYTHM) {
        if (channel.transposeDelayCount == 0) V::transpose(c, ch, channel.transposeSemitones);
    }
    if constexpr (S == SoundSource::FM) {
        if (channel.envelopeResetCount == 0) c.resetFMEnvelope(ch);
    }
    if (channel.retriggerCount == 0) V::retrigger(c, ch, channel.retriggerVolume);

    if constexpr (S == SoundSource::FM)
        checkFMNoteDelay(step, ch);
    else if (channel.noteDelayCount == 0)
        readStepOf<S>(step, ch, true);
}

void SongPlayer::checkFMNoteDelay(const Step& step, int ch)
{
    const ChannelState& channel = fmChannels[static_cast<std::size_t>(ch)];
    if (channel.noteDelayCount == 0)
        readStepOf<SoundSource::FM>(step, ch, true);
    else if (channel.noteDelayCount == 1 && channel.envelopeResetCount != 0)
        checkFMKeyOffBeforeNextStep(step, ch);
}

void SongPlayer::checkFMKeyOffBeforeNextStep(const Step& step, int ch)
{
    OPNAController& c = *opnaController;
    if (!isKeyOnNote(step.getNoteNumber()) || !c.isFMEnvelopeResetEnabled(ch)) {
        c.tickEvent(SoundSource::FM, ch);
        return;
    }
    // A tone portamento glides into the new note instead of starting it afresh, so
    // the envelope must not be cut for it.
    for (int column = 0; column < Step::effectColumnCount; ++column) {
        const StepEffect effect =
            StepEffect::makeEffectData(SoundSource::FM, step.getEffectId(column), step.getEffectValue(column));
        if (effect.type != EffectKind::TONE_PORTAMENTO) continue;
        if (effect.value == 0)
            c.resetFMEnvelope(ch);
        else
            c.tickEvent(SoundSource::FM, ch);
        return;
    }
    if (c.isTonePortamentoFM(ch))
        c.tickEvent(SoundSource::FM, ch);
    else
        c.resetFMEnvelope(ch);
}

void SongPlayer::lookAheadFM(const TrackDescriptor& track)
{
    const int ch = track.channelInSource;
    const Step& next = stepAt(track, nextOrder, nextStep);
    for (int column = 0; column < Step::effectColumnCount; ++column) {
        const StepEffect effect =
            StepEffect::makeEffectData(SoundSource::FM, next.getEffectId(column), next.getEffectValue(column));
        if (effect.type == EffectKind::NOTE_DELAY && effect.value > 0) {
            // The next note comes late; its own delay handles the envelope.
            opnaController->tickEvent(SoundSource::FM, ch);
            return;
        }
    }
    // A reset that has just fired leaves nothing to do this tick.
    if (fmChannels[static_cast<std::size_t>(ch)].envelopeResetCount != 0) checkFMKeyOffBeforeNextStep(next, ch);
}

// ---- The two passes ----

void SongPlayer::stepProcess()
{
    resetStepCounters();
    updateDelayEventCounts();

    const int order = playingOrder;
    const int stepNumber = playingStep;
    for (const TrackDescriptor& track : songLayout.tracks) {
        ChannelState& channel = channelOf(track);
        channel.channelEffects.clear();
        channel.registerWrites.clear();
        channel.isNoteDelayed = false;
        const Step& step = stepAt(track, order, stepNumber);
        for (int column = 0; column < Step::effectColumnCount; ++column) {
            const StepEffect effect =
                StepEffect::makeEffectData(track.source, step.getEffectId(column), step.getEffectValue(column));
            if (storeEffectToMap(track.source, channel, effect)) channel.isNoteDelayed = true;
        }
    }

    const bool isPositionSet = executeGlobalEffects();

    for (const TrackDescriptor& track : songLayout.tracks) {
        ChannelState& channel = channelOf(track);
        const Step& step = stepAt(track, order, stepNumber);
        if (!channel.isNoteDelayed) {
            readStep(track, step, false);
            continue;
        }
        const int ch = track.channelInSource;
        switch (track.source) {
        case SoundSource::FM:
            executeStoredEffects<SoundSource::FM>(ch, channel);
            break;
        case SoundSource::SSG:
            executeStoredEffects<SoundSource::SSG>(ch, channel);
            break;
        case SoundSource::RHYTHM:
            executeStoredEffects<SoundSource::RHYTHM>(ch, channel);
            break;
        case SoundSource::ADPCM:
            executeStoredEffects<SoundSource::ADPCM>(ch, channel);
            break;
        }
        // A delay of 0 plays the note now on every source; otherwise the countdown
        // would pass 0 before the first plain tick reads it and the note were lost.
        if (track.source == SoundSource::FM)
            checkFMNoteDelay(step, ch);
        else if (channel.noteDelayCount == 0)
            readStep(track, step, true);
        opnaController->tickEvent(track.source, ch);
    }

    opnaController->updateRegisterStates();
    positionSetByEffect = isPositionSet;
}

void SongPlayer::tickProcess(int tickResult)
{
    if (!hasFlag(firstStepRead)) return;
    updateDelayEventCounts();

    const int order = playingOrder;
    const int stepNumber = playingStep;
    // On the last tick before the next step, an FM channel looks at that step to cut
    // its envelope in time for a new note.
    const bool looksAhead = tickResult == 1 && !hasFlag(singleStep) && isValidPosition(nextOrder, nextStep);
    for (const TrackDescriptor& track : songLayout.tracks) {
        readTick(track, stepAt(track, order, stepNumber));
        if (looksAhead && track.source == SoundSource::FM)
            lookAheadFM(track);
        else
            opnaController->tickEvent(track.source, track.channelInSource);
    }

    opnaController->updateRegisterStates();
}
