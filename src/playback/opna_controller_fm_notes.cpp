// FM notes: key on and off, envelope reset, per-tick sequences and step effects.

#include <algorithm>
#include <stdexcept>
#include "playback/arpeggio_effect_iterator.hpp"
#include "playback/fm_operator_layout.hpp"
#include "playback/instrument_sequences.hpp"
#include "playback/opna_controller.hpp"
#include "playback/saturating.hpp"

using fm_layout::OperatorParameter;
using fm_layout::operatorParameter;

namespace
{
constexpr int fm3ChannelIndex = 2;
// Position is operator number minus one, and it has to agree with the two switches below: track 7
// at index 2 is operator 3, whose key-off mask 0x0B clears bit 2.
constexpr std::array<int, 4> fm3Tracks = {2, 6, 7, 8};

// Key-on register 0x28, bits 0 to 2: channels 0 to 2 are 0 to 2, channels 3 to 5 are 4 to 6.
int channelCode(int channel) { return channel < 3 ? channel : channel + 1; }

// The other three operators of channel 3, for the operator track keyed off.
int fm3KeyOffMask(int track)
{
    switch (track) {
    case 2:
        return 0x0E;
    case 6:
        return 0x0D;
    case 7:
        return 0x0B;
    case 8:
        return 0x07;
    default:
        // An unlisted track removes no operator from the mask.
        return 0x0F;
    }
}

int fm3OperatorOfTrack(int track)
{
    switch (track) {
    case 6:
        return 2;
    case 7:
        return 3;
    case 8:
        return 4;
    // Track 2, the channel's own track, ends here as operator 1.
    default:
        return 1;
    }
}

}  // namespace

// Builds the operator bits for the split channel from the key state of its four tracks, then drops
// operators the instrument has switched off. With tracks 2 and 7 sounding the bits are 0101; under
// an operator mask of 0x0B only 0001 remains.
int OPNAController::fm3KeyedOperators() const
{
    int keyed = 0;
    for (int op = 0; op < 4; ++op)
        if (fm[fm3Tracks[op]].isKeyOn) keyed |= 1 << op;
    return keyed & operatorMask[fm3ChannelIndex];
}

// Starts the envelope by writing register 0x28, with a key off first when the track is already
// sounding. The chip starts an envelope on the change from off to on, so a repeated key on alone
// would not restart it. It also marks the track as keyed on.
void OPNAController::writeFMKeyOn(FMTrackState& state)
{
    const int ch = state.channel;
    const int code = channelCode(ch);
    const bool splitChannel = mode == SongType::FM3CH_EXPANDED && ch == fm3ChannelIndex;
    if (mode != SongType::STANDARD && mode != SongType::FM3CH_EXPANDED) return;

    if (!splitChannel) {
        // A sounding note is keyed off first, so the envelope restarts.
        if (state.isKeyOn)
            writeRegister(0x28, code);
        else
            state.isKeyOn = true;
        // Operators go into bits 4 to 7: a full mask on channel 3 is written as 0xF4.
        writeRegister(0x28, operatorMask[ch] * 16 + code);
        return;
    }
    // Saved before the flag is set, because fm3KeyedOperators must already count this track while
    // the restart still depends on the earlier state.
    const bool wasKeyOn = state.isKeyOn;
    state.isKeyOn = true;
    const int keyed = fm3KeyedOperators();
    // Only this track's operator is keyed off; the others go on sounding.
    if (wasKeyOn) writeRegister(0x28, (fm3KeyOffMask(state.track) & keyed) * 16 + code);
    writeRegister(0x28, keyed * 16 + code);
}

// Prepares the note before sounding it: pitch, volume, then the first step of the sequences, which
// also writes the frequency. Key on comes last so the attack starts with the right registers. A
// muted track ignores the call and does not record the note.
void OPNAController::keyOnFM(int track, const NotePitch& note, bool isJam)
{
    FMTrackState& state = fm[track];
    if (state.isMute) return;

    // A glide (tone portamento after an earlier note) keys nothing on.
    const bool isGlide = startNote(state, note);
    if (state.temporaryVolume != -1) {
        // A temporary volume belongs to the note before, so the levels go back to the track's own
        // volume before the sequences build on them.
        state.temporaryVolume = -1;
        if (instrumentFM[state.channel]) writeFMVolume(state);
    }
    stepFMSequences(state, SequenceMove::FRONT);
    state.skipNextTick = isJam;
    if (!isGlide) writeFMKeyOn(state);
    state.hasKeyedOn = true;
}

void OPNAController::keyOnFMByEchoBuffer(int track, int n)
{
    // The copy gives keyOnFM a note that stays the same while startNote updates the track the
    // pointer was obtained from. A null result means there is no such echo, and nothing is keyed.
    if (const NotePitch* echo = echoNote(fm[track], n)) keyOnFM(track, NotePitch(*echo), false);
}

// Restarts the sounding note without going through startNote. As the track is still keyed on,
// writeFMKeyOn sends a key off and then a key on. Silent and muted tracks are left alone.
void OPNAController::retriggerFM(int track, int volumeStep)
{
    FMTrackState& state = fm[track];
    if (!state.isKeyOn || state.isMute) return;
    // A step of 0 leaves any temporary volume in place. Otherwise the result is stored as a
    // temporary volume, so the track's own volume returns with the next note.
    if (volumeStep != 0) {
        state.temporaryVolume = steppedVolume(state, volumeStep, 127);
        if (instrumentFM[state.channel]) writeFMVolume(state);
    }
    stepFMSequences(state, SequenceMove::FRONT);
    writeFMKeyOn(state);
}

// Releases a sounding note, or just advances the sequences if the track is already off. The
// release step of the sequences runs before the key-off write, and a muted track skips the
// sequences in both cases.
void OPNAController::keyOffFM(int track, bool isJam)
{
    FMTrackState& state = fm[track];
    if (!state.isKeyOn) {
        // A step holding a key off gets no tick of its own: its sequences advance here.
        if (state.skipNextTick)
            state.skipNextTick = false;
        else if (!state.isMute)
            stepFMSequences(state, SequenceMove::NEXT);
        return;
    }

    if (!state.isMute) stepFMSequences(state, SequenceMove::RELEASE);
    state.skipNextTick = isJam;
    // Must be cleared before the register write, since fm3KeyedOperators reads it; otherwise this
    // track's operator would stay keyed on.
    state.isKeyOn = false;
    const int ch = state.channel;
    // A bare channel code has no operator bits, so it keys off the whole channel. The split
    // channel instead gets the mask of the operators that should continue.
    if (mode == SongType::STANDARD || (mode == SongType::FM3CH_EXPANDED && ch != fm3ChannelIndex))
        writeRegister(0x28, channelCode(ch));
    else if (mode == SongType::FM3CH_EXPANDED)
        writeRegister(0x28, fm3KeyedOperators() * 16 + channelCode(ch));
}

// Silences a track quickly by keying it off and then setting the release rate to its maximum of
// 15. On the split channel only this track's operator is changed, so the others keep their
// release.
void OPNAController::resetFMEnvelope(int track)
{
    keyOffFM(track, false);
    FMTrackState& state = fm[track];
    // Lets restoreFMReleaseRates know that the chip's release rates no longer match the mirror.
    state.envelopeResetPending = true;

    // The chip releases at full speed while the mirror keeps the instrument's rates.
    const int ch = state.channel;
    EnvelopeFM& mirror = *envelopeMirror[ch];
    auto forceRelease = [&](int op) {
        const auto rr = operatorParameter(op, OperatorParameter::RR);
        // Read before the forced write, which passes through the mirror, and put back afterwards.
        // The sustain level in the same register is kept because the write composes both halves.
        const int rate = mirror.getParameterValue(rr);
        writeFMEnvelopeParameter(ch, rr, 15);
        mirror.setParameterValue(rr, rate);
    };
    if (mode == SongType::FM3CH_EXPANDED && ch == fm3ChannelIndex) {
        forceRelease(fm3OperatorOfTrack(track));
    } else {
        for (int op = 1; op <= 4; ++op)
            forceRelease(op);
    }
}

// Undoes a forced release from one of two sources. restoreFMReleaseRates asks for the instrument's
// rates and has checked that one exists. Unmuting uses the mirror, which still holds the right
// rates and needs no instrument.
void OPNAController::writeReleaseRates(const FMTrackState& state, bool fromInstrument)
{
    const int ch = state.channel;
    auto write = [&](int op) {
        const auto rr = operatorParameter(op, OperatorParameter::RR);
        const int rate =
            fromInstrument ? instrumentFM[ch]->getEnvelopeParameter(rr) : envelopeMirror[ch]->getParameterValue(rr);
        writeFMEnvelopeParameter(ch, rr, rate);
    };
    const bool singleOperator = fromInstrument ? (mode == SongType::FM3CH_EXPANDED && ch == fm3ChannelIndex)
                                               : state.operatorTarget != FMOperatorTarget::ALL;
    if (singleOperator) {
        write(fromInstrument ? fm3OperatorOfTrack(state.track) : static_cast<int>(state.operatorTarget));
    } else {
        for (int op = 1; op <= 4; ++op)
            write(op);
    }
}

// Called when the held instrument is set again. It acts only if a reset is pending and the
// instrument has envelope reset enabled for this target, and it clears the pending mark so the
// rates are written once.
void OPNAController::restoreFMReleaseRates(int track)
{
    FMTrackState& state = fm[track];
    const auto& instrument = instrumentFM[state.channel];
    if (!state.envelopeResetPending || !instrument) return;
    if (mode != SongType::STANDARD && mode != SongType::FM3CH_EXPANDED) return;
    const FMOperatorTarget target = mode == SongType::STANDARD ? FMOperatorTarget::ALL : state.operatorTarget;
    if (!instrument->getEnvelopeResetEnabled(target)) return;
    state.envelopeResetPending = false;
    writeReleaseRates(state, true);
}

void OPNAController::setMuteStateFM(int track, bool isMute)
{
    FMTrackState& state = fm[track];
    // Set before resetFMEnvelope, because keyOffFM checks it to decide whether the sequences take
    // a step.
    state.isMute = isMute;
    if (isMute)
        resetFMEnvelope(track);
    else
        writeReleaseRates(state, false);
}

// One step of every sequence and effect of a track: `front` at key on, `release`
// at key off, `next` on a tick. The frequency is always written at key on, and
// otherwise only when something moved the pitch.
void OPNAController::stepFMSequences(FMTrackState& state, SequenceMove move)
{
    const int ch = state.channel;
    const bool isKeyOn = move == SequenceMove::FRONT;

    const auto& instrument = instrumentFM[ch];
    if (isKeyOn) {
        if (instrument && instrument->getLFOEnabled()) {
            // Reloads the delay for the new note, so each key on waits the full count again. A
            // count of 0 makes the following call apply the LFO at once.
            lfoStartCount[ch] = instrument->getLFOParameter(LFOFMParameter::COUNT);
            writeFMLFO(ch);
        } else {
            // Clears the sensitivities and AM bits an earlier instrument may have left.
            lfoStartCount[ch] = -1;
            writeFMLFO(ch);
        }
    } else if (lfoStartCount[ch] > 0) {
        // Counts one step, then either keeps the modulation cleared or, on reaching 0, switches it
        // on.
        --lfoStartCount[ch];
        writeFMLFO(ch);
    }

    // Must run before the volume effects. A level sequence writes its plain level to the register,
    // and applyVolumeEffectsFM then adds tremolo and slide on top; the other way round, that
    // offset would be overwritten.
    checkOperatorSequenceFM(state, move);

    if (state.tremolo) moveSequence(*state.tremolo, move);
    // The slide gains its depth at every step: a depth of -2 gives -6 after three steps from 0.
    // Saturation keeps a long slide at the type's limit instead of wrapping round to the opposite
    // extreme.
    saturatingAdd(state.volumeSlideSum, state.volumeSlideDepth);
    applyVolumeEffectsFM(state);

    checkPanSequenceFM(state, move);
    stepPitchEffects(state, move);

    // Comes last so it sees the pitch left by arpeggio, portamento and the other pitch effects.
    // Before the first note there is no pitch to write.
    if (!state.noNoteYet && (isKeyOn || state.pitchChanged)) writeFMFrequency(state);
}

void OPNAController::checkOperatorSequenceFM(FMTrackState& state, SequenceMove move)
{
    const int ch = state.channel;
    for (FMEnvelopeParameter p : fm_layout::parametersOf(state.operatorTarget)) {
        auto& iterator = operatorSequenceIterators[ch][static_cast<std::size_t>(p)];
        if (!iterator) continue;
        // -1 means the sequence has no current position, so there is no unit to read and the
        // parameter stays as it is.
        if (moveSequence(*iterator, move) == -1) continue;
        const int value = iterator->getCurrentUnit().data;
        if (value != envelopeMirror[ch]->getParameterValue(p)) writeFMEnvelopeParameter(ch, p, value);
    }
}

void OPNAController::checkPanSequenceFM(FMTrackState& state, SequenceMove move)
{
    auto& iterator = panIteratorFM[state.channel];
    if (!iterator) return;
    // writeFMPan drops a repeated value, so a sequence that holds its pan causes no register
    // writes.
    if (moveSequence(*iterator, move) != -1) writeFMPan(state, iterator->getCurrentUnit().data);
}

// Two zeros end the effect rather than play an arpeggio of equal notes, and the instrument's own
// sequence is followed again.
void OPNAController::setArpeggioEffectFM(int track, int second, int third)
{
    FMTrackState& state = fm[track];
    if (second != 0 || third != 0) {
        setArpeggioEffect(state, second, third);
        return;
    }
    const auto& instrument = instrumentFM[state.channel];
    if (instrument)
        followInstrumentSequence(*instrument, {SequenceKind::ARPEGGIO_FM, state.operatorTarget}, state.arpeggio);
    // From here on setInstrumentFM may attach instrument arpeggios again; while the flag is set it
    // leaves state.arpeggio alone.
    state.isArpeggioEffect = false;
}

void OPNAController::setPortamentoEffectFM(int track, int depth, bool isTonePortamento)
{
    setPortamentoEffect(fm[track], depth, isTonePortamento);
}

void OPNAController::setVibratoEffectFM(int track, int period, int depth)
{
    setWaveEffect(fm[track].vibrato, period, depth);
}

void OPNAController::setTremoloEffectFM(int track, int period, int depth)
{
    setWaveEffect(fm[track].tremolo, period, depth);
}

// Only records the signed step, so a slide up by 3 is kept as -3. stepFMSequences adds it to the
// running sum, and applyVolumeEffectsFM turns the sum into register writes.
void OPNAController::setVolumeSlideFM(int track, int depth, bool isUp)
{
    // FM levels are attenuations: sliding up lowers them.
    fm[track].volumeSlideDepth = isUp ? -depth : depth;
}

void OPNAController::setDetuneFM(int track, int pitch) { setDetuneEffect(fm[track], pitch); }

void OPNAController::setFineDetuneFM(int track, int pitch) { setFineDetuneEffect(fm[track], pitch); }

void OPNAController::setNoteSlideFM(int track, int speed, int semitones)
{
    setNoteSlideEffect(fm[track], speed, semitones);
}

void OPNAController::setTransposeEffectFM(int track, int semitones) { addTransposeEffect(fm[track], semitones); }

void OPNAController::setPanFM(int track, int pan)
{
    FMTrackState& state = fm[track];
    // Without this, a running pan sequence would replace the requested pan at a later tick.
    panIteratorFM[state.channel].reset();
    writeFMPan(state, pan);
}

// Feedback belongs to the channel, not to one operator, so on the split channel this is heard on
// all four tracks. The flag makes a repeat of the same instrument restore it, and dropping the
// iterator stops a sequence from writing over the value.
void OPNAController::setFBControlFM(int track, int value)
{
    const int ch = fm[track].channel;
    writeFMEnvelopeParameter(ch, FMEnvelopeParameter::FB, value);
    isFBOverridden[ch] = true;
    operatorSequenceIterators[ch][static_cast<std::size_t>(FMEnvelopeParameter::FB)].reset();
}

// Shared by the operator controls below. The parameter must belong to an operator, since its
// number minus one is the index, and flags must be the table setInstrumentFM checks for that
// parameter; with another table the wrong value would be restored.
void OPNAController::setOperatorControlFM(int track, FMEnvelopeParameter param, OperatorFlags& flags, int value)
{
    const int ch = fm[track].channel;
    writeFMEnvelopeParameter(ch, param, value);
    flags[ch][static_cast<std::size_t>(fm_layout::operatorOf(param) - 1)] = true;
    operatorSequenceIterators[ch][static_cast<std::size_t>(param)].reset();
}

void OPNAController::setTLControlFM(int track, int operatorIndex, int value)
{
    if (operatorIndex < 0 || operatorIndex > 3) return;
    // The index counts from 0 and operators from 1, hence the + 1. On an operator that takes
    // volume, the value is a level before volume is added.
    setOperatorControlFM(track, operatorParameter(operatorIndex + 1, OperatorParameter::TL), isTLOverridden, value);
}

void OPNAController::setMLControlFM(int track, int operatorIndex, int value)
{
    if (operatorIndex < 0 || operatorIndex > 3) return;
    setOperatorControlFM(track, operatorParameter(operatorIndex + 1, OperatorParameter::ML), isMLOverridden, value);
}

void OPNAController::setARControlFM(int track, int operatorIndex, int value)
{
    if (operatorIndex < 0 || operatorIndex > 3) return;
    setOperatorControlFM(track, operatorParameter(operatorIndex + 1, OperatorParameter::AR), isAROverridden, value);
}

void OPNAController::setDRControlFM(int track, int operatorIndex, int value)
{
    if (operatorIndex < 0 || operatorIndex > 3) return;
    setOperatorControlFM(track, operatorParameter(operatorIndex + 1, OperatorParameter::DR), isDROverridden, value);
}

void OPNAController::setRRControlFM(int track, int operatorIndex, int value)
{
    if (operatorIndex < 0 || operatorIndex > 3) return;
    setOperatorControlFM(track, operatorParameter(operatorIndex + 1, OperatorParameter::RR), isRROverridden, value);
}

// Shifts the levels of modulators relative to their present values, so calls add up. Outside the
// split channel, a level of 40 with amount -5 becomes 35, then 30. A higher level number weakens
// the modulator and dulls the tone.
void OPNAController::setBrightnessFM(int track, int amount)
{
    const int ch = fm[track].channel;
    EnvelopeFM& mirror = *envelopeMirror[ch];
    const int algorithm = mirror.getParameterValue(FMEnvelopeParameter::AL);
    // The mirror only ever holds a masked algorithm, so a tick never gets here.
    if (algorithm < 0 || algorithm > 7) throw std::invalid_argument("Invalid algorithm.");

    // The modulators that feed the carriers directly.
    static constexpr std::array<std::array<int, 2>, 8> modulators = {{
        {3, 0},
        {3, 0},
        {1, 3},
        {2, 3},
        {1, 3},
        {1, 0},
        {1, 0},
        {0, 0},
    }};
    for (int op : modulators[static_cast<std::size_t>(algorithm)]) {
        // 0 is an empty place. Algorithm 7 has two of them, because all its operators are carriers
        // and there is nothing to modulate.
        if (op == 0) continue;
        const auto tl = operatorParameter(op, OperatorParameter::TL);
        writeFMEnvelopeParameter(ch, tl, std::clamp(mirror.getParameterValue(tl) + amount, 0, 127));
        // Kept apart from the direct level flag, though setInstrumentFM restores the level if
        // either is set.
        isBrightnessOverridden[ch][static_cast<std::size_t>(op - 1)] = true;
        operatorSequenceIterators[ch][static_cast<std::size_t>(tl)].reset();
    }
}

// Ends the track's sequences in place instead of dropping their iterators, and leaves the override
// flags as they are. The pan iterator belongs to the channel, so halting one track of the split
// channel ends it for the others as well.
void OPNAController::haltSequencesFM(int track)
{
    FMTrackState& state = fm[track];
    const int ch = state.channel;
    for (FMEnvelopeParameter p : fm_layout::parametersOf(state.operatorTarget)) {
        auto& iterator = operatorSequenceIterators[ch][static_cast<std::size_t>(p)];
        if (iterator) iterator->end();
    }
    if (panIteratorFM[ch]) panIteratorFM[ch]->end();
    endNoteEffects(state);
}

bool OPNAController::isKeyOnFM(int track) const { return fm[track].isKeyOn; }

bool OPNAController::isTonePortamentoFM(int track) const { return fm[track].isTonePortamento; }

// Reports the value cached by updateFMEnvelopeResetFlag, not a fresh look at the instrument.
bool OPNAController::isFMEnvelopeResetEnabled(int track) const { return fm[track].envelopeResetEnabled; }

NotePitch OPNAController::getLastNoteFM(int track) const { return lastNote(fm[track]); }

bool OPNAController::isMuteFM(int track) const { return fm[track].isMute; }
