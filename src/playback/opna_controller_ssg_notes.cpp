// SSG notes: instruments, volumes, key on and off, ticks and step effects.

#include "playback/arpeggio_effect_iterator.hpp"
#include "playback/instrument_sequences.hpp"
#include "playback/opna_controller.hpp"
#include "playback/saturating.hpp"

namespace
{
using Unit = InstrumentSequenceExtendUnit;

constexpr int maxSSGVolume = 15;

bool isSquareOrNone(int waveform) { return waveform == -1 || waveform == 0; }
}  // namespace

void OPNAController::setInstrumentSSG(int channel, std::shared_ptr<InstrumentSSG> instrument)
{
    SSGChannelState& state = ssg[channel];
    retired.replace(state.instrument, std::move(instrument));
    const InstrumentSSG* current = state.instrument.get();
    // Without an instrument the iterators stay as they are, so sequences already running carry on.
    if (!current) return;
    followInstrumentSequence(*current, SequenceKind::WAVEFORM_SSG, state.waveformIterator);
    followInstrumentSequence(*current, SequenceKind::TONE_NOISE_SSG, state.toneNoiseIterator);
    followInstrumentSequence(*current, SequenceKind::ENVELOPE_SSG, state.envelopeIterator);
    // A running arpeggio effect uses the same iterator slot and takes precedence.
    // setArpeggioEffectSSG fetches the instrument's arpeggio once the effect is switched off.
    if (!state.isArpeggioEffect) followInstrumentSequence(*current, SequenceKind::ARPEGGIO_SSG, state.arpeggio);
    followInstrumentSequence(*current, SequenceKind::PITCH_SSG, state.pitch);
}

// Brings the channels into line after an instrument was edited: each channel holding that number
// loses the iterators of sequences that are now disabled. Instruments no longer registered with
// the manager are skipped, so an equal number alone is not enough.
void OPNAController::updateInstrumentSSG(int instrumentNumber)
{
    for (SSGChannelState& state : ssg) {
        const auto& instrument = state.instrument;
        if (!instrument || !instrument->isRegisteredWithManager() || instrument->getNumber() != instrumentNumber)
            continue;
        dropDisabledSequence(*instrument, SequenceKind::WAVEFORM_SSG, state.waveformIterator);
        dropDisabledSequence(*instrument, SequenceKind::TONE_NOISE_SSG, state.toneNoiseIterator);
        dropDisabledSequence(*instrument, SequenceKind::ENVELOPE_SSG, state.envelopeIterator);
        dropDisabledSequence(*instrument, SequenceKind::ARPEGGIO_SSG, state.arpeggio);
        dropDisabledSequence(*instrument, SequenceKind::PITCH_SSG, state.pitch);
    }
}

// Values outside 0 to 15 are ignored. The new volume also ends a temporary one. Without a sounding
// note it is just stored, and the next key on writes it.
void OPNAController::setVolumeSSG(int channel, int volume)
{
    if (volume < 0 || volume > maxSSGVolume) return;
    SSGChannelState& state = ssg[channel];
    state.volume = volume;
    state.temporaryVolume = -1;
    if (state.isKeyOn) updateVolumeSSG(state);
}

// Overrides the volume without replacing it. It lasts until setVolumeSSG, or until a key on for
// which startNote returns false.
void OPNAController::setTemporaryVolumeSSG(int channel, int volume)
{
    if (volume < 0 || volume > maxSSGVolume) return;
    SSGChannelState& state = ssg[channel];
    state.temporaryVolume = volume;
    if (state.isKeyOn) updateVolumeSSG(state);
}

// A muted channel ignores the note entirely, so its stored note and key state do not change.
void OPNAController::keyOnSSG(int channel, const NotePitch& note, bool isJam)
{
    SSGChannelState& state = ssg[channel];
    if (state.isMute) return;

    if (!startNote(state, note)) state.temporaryVolume = -1;
    // The flag holds for this one step. It makes the waveform and envelope code write shape, level
    // and period again even when they equal the previous note's, which is what restarts the sound.
    state.keyOnInProgress = true;
    stepSequencesSSG(state, SequenceMove::FRONT);
    state.keyOnInProgress = false;

    state.skipNextTick = isJam;
    state.isKeyOn = true;
    state.hasKeyedOn = true;
}

void OPNAController::keyOnSSGByEchoBuffer(int channel, int n)
{
    // The note is copied first, so keyOnSSG does not work on a reference into the channel state
    // that startNote may change. A null result means there is no such echo and no note starts.
    if (const NotePitch* echo = echoNote(ssg[channel], n)) keyOnSSG(channel, NotePitch(*echo), false);
}

void OPNAController::keyOffSSG(int channel, bool isJam)
{
    SSGChannelState& state = ssg[channel];
    if (state.isKeyOn) {
        // A muted channel skips the register writes of the release but still becomes keyed off, so
        // the key state stays right.
        if (!state.isMute) stepSequencesSSG(state, SequenceMove::RELEASE);
        state.skipNextTick = isJam;
        state.isKeyOn = false;
        return;
    }
    // A key off without a sounding note still moves the sequences by one tick.
    if (state.skipNextTick)
        state.skipNextTick = false;
    else if (!state.isMute)
        stepSequencesSSG(state, SequenceMove::NEXT);
}

void OPNAController::retriggerSSG(int channel, int volumeStep)
{
    SSGChannelState& state = ssg[channel];
    if (!state.isKeyOn || state.isMute) return;
    // The temporary volume is set before the sequences restart, so the level written in that step
    // already includes it. The note itself is not started again through startNote.
    if (volumeStep != 0) state.temporaryVolume = steppedVolume(state, volumeStep, maxSSGVolume);
    state.keyOnInProgress = true;
    stepSequencesSSG(state, SequenceMove::FRONT);
    state.keyOnInProgress = false;
}

// The sequences of a channel restart at key on (front), advance at each tick (next)
// and enter their release part at key off (release).
void OPNAController::stepSequencesSSG(SSGChannelState& state, SequenceMove move)
{
    // A channel without a waveform sequence plays the square wave.
    if (state.waveformIterator) {
        // The waveform moves first because the steps below read it: the envelope checks whether
        // the level is free to write, the mixer whether the tone may sound, and the pitch which
        // period to compute.
        moveSequence(*state.waveformIterator, move);
        applyWaveformSSG(state);
    } else if (move == SequenceMove::FRONT) {
        setSquareWaveformSSG(state);
    }

    if (state.tremolo) {
        moveSequence(*state.tremolo, move);
        state.volumeChanged = true;
    }
    if (state.volumeSlideDepth != 0) {
        // The sum grows by one depth per step: volume 10 with depth 1 reaches 15 after five steps.
        // It is not held to the audible range here, as writeSSGVolume clamps the final level.
        saturatingAdd(state.volumeSlideSum, state.volumeSlideDepth);
        state.volumeChanged = true;
    }

    stepSSGEnvelope(state, move);

    // The effect comes before the instrument's sequence and lasts one step:
    // applyToneNoiseEffectSSG clears the flag and drops the iterator, and later steps touch the
    // mixer only when mixerChanged is set.
    if (state.isToneNoiseEffect) {
        applyToneNoiseEffectSSG(state);
    } else if (state.toneNoiseIterator) {
        moveSequence(*state.toneNoiseIterator, move);
        applyToneNoiseSSG(state);
    } else if (state.mixerChanged) {
        writeSquareMixerSSG(state);
    }

    stepPitchEffects(state, move);

    // The pitch comes last, since the steps above may have set any of these flags. A key on writes
    // it regardless of them.
    if (move == SequenceMove::FRONT || state.pitchChanged || state.envelopePeriodPending || state.maskPeriodPending)
        writeSSGPitch(state);
}

void OPNAController::stepSSGEnvelope(SSGChannelState& state, SequenceMove move)
{
    const bool levelFollowsVolume = isSquareOrNone(state.waveform.data);
    if (move == SequenceMove::RELEASE) {
        // Without a release part the level drops to silence at once.
        if (state.envelopeIterator && state.envelopeIterator->release() != -1) {
            if (levelFollowsVolume) applyEnvelopeSSG(state);
            return;
        }
        // Level 0 also takes the channel off the hardware envelope. The flag is cleared to match,
        // or the next hardware envelope unit would assume that 16 is still in the register.
        writeRegister(0x08 + static_cast<std::uint32_t>(state.channel), 0);
        state.volumeChanged = false;
        state.isHardwareEnvelope = false;
        return;
    }

    if (state.envelopeIterator) {
        // The sequence moves on even while the waveform occupies the level register, so it is at
        // the right place when the square wave returns.
        moveSequence(*state.envelopeIterator, move);
        if (levelFollowsVolume) applyEnvelopeSSG(state);
    } else if (move == SequenceMove::FRONT || state.volumeChanged) {
        // With no envelope sequence the hardware envelope can still be on through
        // setAutoEnvelopeSSG. A plain level would switch it off, so the change is dropped.
        if (levelFollowsVolume && !state.isHardwareEnvelope)
            writeSSGVolume(state);
        else
            state.volumeChanged = false;
    }
}

void OPNAController::setArpeggioEffectSSG(int channel, int second, int third)
{
    SSGChannelState& state = ssg[channel];
    // Both intervals at zero end the effect. The channel then goes back to the instrument's own
    // arpeggio, or to none without an instrument.
    if (second != 0 || third != 0) {
        setArpeggioEffect(state, second, third);
        return;
    }
    if (state.instrument)
        followInstrumentSequence(*state.instrument, SequenceKind::ARPEGGIO_SSG, state.arpeggio);
    else
        state.arpeggio.reset();
    state.isArpeggioEffect = false;
}

void OPNAController::setPortamentoEffectSSG(int channel, int depth, bool isTonePortamento)
{
    setPortamentoEffect(ssg[channel], depth, isTonePortamento);
}

void OPNAController::setVibratoEffectSSG(int channel, int period, int depth)
{
    setWaveEffect(ssg[channel].vibrato, period, depth);
}

void OPNAController::setTremoloEffectSSG(int channel, int period, int depth)
{
    setWaveEffect(ssg[channel].tremolo, period, depth);
}

// Depth 0 stops the slide but leaves the sum reached so far in place, so the level does not jump
// back.
void OPNAController::setVolumeSlideSSG(int channel, int depth, bool isUp)
{
    ssg[channel].volumeSlideDepth = isUp ? depth : -depth;
}

void OPNAController::setDetuneSSG(int channel, int pitch) { setDetuneEffect(ssg[channel], pitch); }

void OPNAController::setFineDetuneSSG(int channel, int pitch) { setFineDetuneEffect(ssg[channel], pitch); }

void OPNAController::setNoteSlideSSG(int channel, int speed, int semitones)
{
    setNoteSlideEffect(ssg[channel], speed, semitones);
}

void OPNAController::setTransposeEffectSSG(int channel, int semitones) { addTransposeEffect(ssg[channel], semitones); }

// Bit 0 of mix turns the tone on and bit 1 the noise, the reverse of the mixer's sense. For
// channel 1, mix 3 clears bits 1 and 4, taking 0xFF to 0xED. Just the shadow copy changes here,
// and the register follows at the channel's next sequence step.
void OPNAController::setToneNoiseMixSSG(int channel, int mix)
{
    const auto toneBit = static_cast<std::uint8_t>(1u << channel);
    const auto noiseBit = static_cast<std::uint8_t>(1u << (channel + 3));
    if (mix & 1)
        ssgMixer &= static_cast<std::uint8_t>(~toneBit);
    else
        ssgMixer |= toneBit;
    if (mix & 2)
        ssgMixer &= static_cast<std::uint8_t>(~noiseBit);
    else
        ssgMixer |= noiseBit;
    ssg[channel].isToneNoiseEffect = true;
}

void OPNAController::setNoisePitchSSG(int /*channel*/, int pitch)
{
    // A higher pitch needs a shorter period, so the value is turned round: pitch 0 gives 31 and
    // pitch 31 gives 0. The register is common to the SSG channels, hence the unused channel
    // argument.
    ssgNoisePeriod = static_cast<std::uint8_t>((31 - pitch) & 0xFF);
    writeRegister(0x06, ssgNoisePeriod);
}

void OPNAController::setHardEnvelopePeriodSSG(int channel, bool high, int period)
{
    // Both halves are kept even when nothing is written now, because setAutoEnvelopeSSG reads them
    // when it is called with shift -8.
    if (high)
        hardEnvelopePeriodHigh = period;
    else
        hardEnvelopePeriodLow = period;

    SSGChannelState& state = ssg[channel];
    // Ratio and shift envelopes take their period from the tone, so a period set by hand applies
    // to raw ones alone.
    if (!state.isHardwareEnvelope || state.envelope.subdataType != Unit::RAW_SUBDATA) return;
    const int subdata = state.envelope.subdata;
    // Replaces one byte and keeps the other: 0x1234 with a high byte of 0x20 becomes 0x2034. The
    // stored unit thus stays equal to the registers.
    state.envelope.subdata = high ? (subdata & 0xFF) + period * 256 : (subdata & 0xFF00) + period;
    writeRegister(high ? 0x0C : 0x0B, period);
}

void OPNAController::setAutoEnvelopeSSG(int channel, int shift, int shape)
{
    SSGChannelState& state = ssg[channel];
    if (shape != 0) {
        shape &= 0x0F;
        writeRegister(0x0D, shape);
        // The envelope data that names this shape (shapes below 8 behave like 9 or 15).
        const int data = shape < 4 ? 17 : (shape < 8 ? 21 : 16 + shape - 8);
        // Level 16 hands the channel to the hardware envelope, and the flag below must agree with
        // it so that later volume changes do not overwrite it.
        writeRegister(0x08 + static_cast<std::uint32_t>(channel), 16);
        state.isHardwareEnvelope = true;
        // Shift -8 selects the fixed period from setHardEnvelopePeriodSSG. With high 0x02 and low
        // 0x10 the period is 0x0210.
        if (shift == -8) {
            state.envelope = Unit::fromRawSubdata(data, hardEnvelopePeriodHigh * 256 + hardEnvelopePeriodLow);
            writeRegister(0x0C, hardEnvelopePeriodHigh);
            writeRegister(0x0B, hardEnvelopePeriodLow);
            state.volumeChanged = false;
            state.envelopePeriodPending = false;
        } else {
            // The period follows the tone period at the next pitch write.
            state.envelope = Unit::fromShiftSubdata(data, shift);
            state.volumeChanged = true;
            // Makes the next sequence step call writeSSGPitch even if the pitch has not moved.
            // Otherwise the old envelope period would stay until the next pitch change.
            state.envelopePeriodPending = true;
        }
    } else {
        state.isHardwareEnvelope = false;
        state.envelope = Unit(-1, Unit::NO_SUBDATA, -1);
        // The level register still holds 16 at this point. The flag has the next envelope step
        // write a software level, which ends the hardware envelope.
        state.volumeChanged = true;
        state.envelopePeriodPending = false;
    }
    // The instrument's envelope sequence stops for this channel until it is set again.
    state.envelopeIterator.reset();
}

// Ends the sequences but keeps their iterators, so a later key on can start them again from the
// front.
void OPNAController::haltSequencesSSG(int channel)
{
    SSGChannelState& state = ssg[channel];
    if (state.waveformIterator) state.waveformIterator->end();
    if (state.envelopeIterator) state.envelopeIterator->end();
    if (state.toneNoiseIterator) state.toneNoiseIterator->end();
    endNoteEffects(state);
}

bool OPNAController::isKeyOnSSG(int channel) const { return ssg[channel].isKeyOn; }

bool OPNAController::isTonePortamentoSSG(int channel) const { return ssg[channel].isTonePortamento; }

NotePitch OPNAController::getLastNoteSSG(int channel) const { return lastNote(ssg[channel]); }

bool OPNAController::isMuteSSG(int channel) const { return ssg[channel].isMute; }
