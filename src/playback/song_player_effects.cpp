// Song player: routing the effects of a step by sound source, the counters of the
// delayed events, and applying the effects kept for the moment a channel's step
// is read (also by the state scan before a start).

#include <algorithm>
#include "playback/opna_controller.hpp"
#include "playback/song_player.hpp"
#include "playback/song_player_voice.hpp"
#include "playback/tick_counter.hpp"

using song_player_voice::SongPlayerVoice;

namespace
{
// Inclusive limit for a register address given by an effect: 0x6B is still accepted, 0x6C is
// dropped.
constexpr int lastRegisterOfBank = 0x6B;
// Added to an address of the second bank, so one integer carries both bank and register: 0x30
// there becomes 0x130.
constexpr int secondBank = 0x100;

// The kinds each source keeps for the moment its step is read, as bit sets.
constexpr std::uint64_t kinds(int first, int last)
{
    // Both ends are included: kinds(1, 3) sets bits 1, 2 and 3, which is 14. Kinds must stay below
    // 64, the width of the set.
    std::uint64_t set = 0;
    for (int kind = first; kind <= last; ++kind)
        set |= std::uint64_t{1} << kind;
    return set;
}
// The numbers are the integer values of EffectKind, so renumbering or reordering that enum
// silently changes the routing unless these four sets are changed with it.
constexpr std::uint64_t fmChannelKinds = kinds(1, 8) | kinds(15, 19) | kinds(21, 21) | kinds(27, 32) | kinds(36, 39);
constexpr std::uint64_t ssgChannelKinds =
    kinds(1, 6) | kinds(8, 8) | kinds(15, 19) | kinds(21, 26) | kinds(37, 37) | kinds(39, 39);
constexpr std::uint64_t rhythmChannelKinds = kinds(7, 7) | kinds(18, 18) | kinds(20, 21) | kinds(39, 39);
constexpr std::uint64_t adpcmChannelKinds = kinds(1, 8) | kinds(15, 19) | kinds(21, 21) | kinds(37, 37) | kinds(39, 39);

constexpr std::uint64_t channelKindsOf(SoundSource source)
{
    // A source outside the four cases yields an empty set, so none of its effects would count as a
    // channel effect.
    switch (source) {
    case SoundSource::FM:
        return fmChannelKinds;
    case SoundSource::SSG:
        return ssgChannelKinds;
    case SoundSource::RHYTHM:
        return rhythmChannelKinds;
    case SoundSource::ADPCM:
        return adpcmChannelKinds;
    }
    return 0;
}

bool isChannelKind(SoundSource source, EffectKind kind)
{
    // The shift binds tighter than the &, so this brings the kind's bit down to position 0 and
    // tests it.
    return (channelKindsOf(source) >> static_cast<int>(kind) & 1) != 0;
}

void countDown(int& counter)
{
    // A counter passes from 0 to -1 and rests there, so it reads 0 for a single tick and its event
    // fires once.
    if (counter != -1) --counter;
}
}  // namespace

// ---- Lists and counters ----

void SongPlayer::clearEffectLists()
{
    // Only what was collected from a step is dropped; running counters stay, so events already
    // started go on. The vectors keep their capacity when cleared, which spares allocations as the
    // next steps fill them.
    speedEffects.clear();
    positionEffects.clear();
    for (auto* channels : {&fmChannels, &ssgChannels, &rhythmChannels, &adpcmChannels}) {
        for (ChannelState& channel : *channels) {
            channel.channelEffects.clear();
            channel.noteDelayEffects.clear();
            channel.registerWrites.clear();
            channel.isNoteDelayed = false;
        }
    }
}

void SongPlayer::resetStepCounters()
{
    // Note delay and retrigger end with their step. Cut, volume delay, transpose delay and
    // envelope reset are left alone here and can therefore run on into later steps.
    for (auto* channels : {&fmChannels, &ssgChannels, &rhythmChannels, &adpcmChannels}) {
        for (ChannelState& channel : *channels) {
            channel.noteDelayCount = -1;
            channel.retriggerCount = -1;
            channel.retriggerPeriod = -1;
        }
    }
}

void SongPlayer::resetNoteCounters(ChannelState& channel)
{
    channel.noteCutCount = -1;
    channel.volumeDelayCount = -1;
    channel.volumeDelayValue = -1;
    channel.transposeDelayCount = -1;
    channel.transposeSemitones = 0;
    channel.envelopeResetCount = -1;
}

void SongPlayer::resetChannelCounters()
{
    for (auto* channels : {&fmChannels, &ssgChannels, &rhythmChannels, &adpcmChannels}) {
        for (ChannelState& channel : *channels) {
            // Together with resetStepCounters this covers every counter of a channel; this method
            // alone leaves note delay and retrigger running.
            resetNoteCounters(channel);
            channel.retriggerVolume = 0;
        }
    }
}

void SongPlayer::updateDelayEventCounts()
{
    for (auto* channels : {&fmChannels, &ssgChannels, &rhythmChannels, &adpcmChannels}) {
        for (ChannelState& channel : *channels) {
            countDown(channel.noteDelayCount);
            countDown(channel.noteCutCount);
            countDown(channel.volumeDelayCount);
            countDown(channel.transposeDelayCount);
            countDown(channel.envelopeResetCount);
            // Unlike the one-shot counters, this one reloads. With period 3 it reads 0, 2, 1, 0,
            // 2, 1, 0, so it fires on every third tick; with period 1 it reads 0 on each tick. The
            // period must not be 0, or the counter would drop to -1 and switch off; applyEffectOf
            // ensures that.
            if (channel.retriggerCount != -1) {
                if (channel.retriggerCount == 0) channel.retriggerCount = channel.retriggerPeriod;
                --channel.retriggerCount;
            }
        }
    }
}

// ---- Routing ----

void SongPlayer::storeEffectReplacingSameType(std::vector<StepEffect>& list, const StepEffect& effect)
{
    // The last effect of a type wins and moves to the end, so a list holds at most one entry per
    // type. Pan 1, vibrato, pan 2 leaves vibrato, pan 2, applied in that order.
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&effect](const StepEffect& stored) { return stored.type == effect.type; }),
               list.end());
    list.push_back(effect);
}

void SongPlayer::storeDirectRegisterEffect(ChannelState& channel, const StepEffect& effect)
{
    // A register write is built from two effects: an address opens an entry, and a value completes
    // the newest one. A second value overwrites the first, and a value with no entry open is
    // ignored.
    const int value = effect.value;
    switch (effect.type) {
    case EffectKind::REGISTER_ADDRESS_BANK0:
        if (value >= 0 && value <= lastRegisterOfBank) channel.registerWrites.push_back({value, 0, false});
        break;
    case EffectKind::REGISTER_ADDRESS_BANK1:
        if (value >= 0 && value <= lastRegisterOfBank) channel.registerWrites.push_back({secondBank + value, 0, false});
        break;
    case EffectKind::REGISTER_VALUE_SET:
        if (value >= 0 && !channel.registerWrites.empty()) {
            channel.registerWrites.back().value = value;
            channel.registerWrites.back().hasValue = true;
        }
        break;
    default:
        break;
    }
}

bool SongPlayer::storeEffectToMap(SoundSource source, ChannelState& channel, const StepEffect& effect)
{
    // Needs an open session, because the note delay case reads the speed from its tick counter.
    switch (effect.type) {
    case EffectKind::POSITION_JUMP:
    case EffectKind::SONG_END:
    case EffectKind::PATTERN_BREAK:
        positionEffects.add(effect);
        return false;
    case EffectKind::SPEED_TEMPO_CHANGE:
    case EffectKind::GROOVE:
        // This list is shared by all tracks, so when several tracks set the speed in one step, the
        // one routed last wins.
        storeEffectReplacingSameType(speedEffects, effect);
        return false;
    case EffectKind::NOTE_DELAY:
        // A delay as long as the step (the speed in force, also in groove mode)
        // would never come: the note then plays at once.
        if (effect.value < 0 || effect.value >= session.tickCounter->getSpeed()) return false;
        // At speed 6 the delays 0 to 5 get here, while 6 is refused above.
        storeEffectReplacingSameType(channel.noteDelayEffects, effect);
        return true;
    default:
        break;
    }
    // A kind the source does not keep goes on to storeDirectRegisterEffect, which ignores
    // everything but the three register kinds. An SSG noise effect on an FM track thus ends there
    // without effect.
    if (isChannelKind(source, effect.type))
        storeEffectReplacingSameType(channel.channelEffects, effect);
    else
        storeDirectRegisterEffect(channel, effect);
    return false;
}

// ---- Applying the stored effects ----

template <SoundSource S>
void SongPlayer::executeStoredEffects(int ch, ChannelState& channel)
{
    // This runs twice for a delayed note: the first call only arms the counter, the second, at the
    // delayed read, applies the rest.
    if (!channel.noteDelayEffects.empty()) {
        // The channel effects and register writes wait for the delayed read.
        channel.noteDelayCount = channel.noteDelayEffects.back().value;
        // Emptying the list lets the second call get past this branch; otherwise it would arm the
        // delay again and the effects would never be applied.
        channel.noteDelayEffects.clear();
        return;
    }
    for (const StepEffect& effect : channel.channelEffects)
        applyEffectOf<S>(ch, channel, effect);
    channel.channelEffects.clear();
    // Direct writes come after the channel effects, so they have the last word on a register both
    // touch.
    executeDirectRegisterSets(channel);
}

void SongPlayer::executeDirectRegisterSets(ChannelState& channel)
{
    for (const RegisterWrite& write : channel.registerWrites) {
        // An address that never got its value is skipped. Repeated writes to one address are all
        // sent, in the order they were entered.
        if (write.hasValue) opnaController->queueRegisterWrite(static_cast<std::uint32_t>(write.address), write.value);
    }
    channel.registerWrites.clear();
}

void SongPlayer::applyEffect(SoundSource source, int ch, ChannelState& channel, const StepEffect& effect)
{
    // Turns the runtime source into the template argument. The effect is applied at once, past the
    // lists and any note delay.
    switch (source) {
    case SoundSource::FM:
        applyEffectOf<SoundSource::FM>(ch, channel, effect);
        break;
    case SoundSource::SSG:
        applyEffectOf<SoundSource::SSG>(ch, channel, effect);
        break;
    case SoundSource::RHYTHM:
        applyEffectOf<SoundSource::RHYTHM>(ch, channel, effect);
        break;
    case SoundSource::ADPCM:
        applyEffectOf<SoundSource::ADPCM>(ch, channel, effect);
        break;
    }
}

template <SoundSource S>
void SongPlayer::applyEffectOf(int ch, ChannelState& channel, const StepEffect& effect)
{
    using V = SongPlayerVoice<S>;
    OPNAController& c = *opnaController;
    const int v = effect.value;
    // The two hexadecimal digits of the value; ids that carry a digit (Mx, Tx, Ax,
    // Dx) hold it above the value byte.
    const int x = v >> 4;
    const int y = v & 0x0F;
    // For a value of 0x345 the digit is 3 and the byte 0x45; for a plain two-digit value such as
    // 0x25, x is 2 and y is 5.
    const int digit = v >> 8;
    const int byte = v & 0xFF;

    switch (effect.type) {
    case EffectKind::NOTE_CUT:
        channel.noteCutCount = v;
        return;
    case EffectKind::VOLUME_DELAY:
        // Rhythm ignores a volume delay of 0 ticks, while the other sources accept it and have a
        // counter that already reads 0.
        if (S != SoundSource::RHYTHM || digit >= 1) {
            channel.volumeDelayCount = digit;
            channel.volumeDelayValue = byte;
        }
        return;
    case EffectKind::RETRIGGER:
        // A zero period is ignored and leaves a running retrigger as it is. Otherwise the count
        // starts at 0, so the first retrigger is due at once and later ones follow every y ticks.
        if (y != 0) {
            channel.retriggerCount = 0;
            channel.retriggerPeriod = y;
            channel.retriggerVolume = V::retriggerVolume(x, y);
        }
        return;
    case EffectKind::PAN:
        if (v >= 0 && v <= 3) V::pan(c, ch, v);
        return;
    default:
        break;
    }

    // The other branch is discarded at compile time for rhythm, so its voice needs no arpeggio,
    // portamento or similar functions.
    if constexpr (S == SoundSource::RHYTHM) {
        if (effect.type == EffectKind::MASTER_VOLUME && v >= 0 && v <= 63) c.setMasterVolumeRhythm(v);
    } else {
        switch (effect.type) {
        case EffectKind::ARPEGGIO:
            V::arpeggio(c, ch, x, y);
            return;
        case EffectKind::PORTAMENTO_UP:
            V::portamento(c, ch, v, false);
            return;
        case EffectKind::PORTAMENTO_DOWN:
            V::portamento(c, ch, -v, false);
            return;
        case EffectKind::TONE_PORTAMENTO:
            V::portamento(c, ch, v, true);
            return;
        case EffectKind::VIBRATO:
            V::vibrato(c, ch, x, y);
            return;
        case EffectKind::TREMOLO:
            V::tremolo(c, ch, x, y);
            return;
        // 0x30 slides by 3 with the flag true, 0x03 by 3 with it false, and 0x33 does nothing.
        // 0x00 takes the second branch and passes a slide of 0.
        case EffectKind::VOLUME_SLIDE:
            // One digit names the direction; both set is ambiguous and ignored.
            if (x != 0 && y == 0)
                V::volumeSlide(c, ch, x, true);
            else if (x == 0)
                V::volumeSlide(c, ch, y, false);
            return;
        case EffectKind::DETUNE:
            // The value is centred on 128: 0x80 means no detune, 0x7F is -1 and 0x81 is +1.
            V::detune(c, ch, v - 128);
            return;
        case EffectKind::FINE_DETUNE:
            V::fineDetune(c, ch, v - 128);
            return;
        case EffectKind::NOTE_SLIDE_UP:
            V::noteSlide(c, ch, x, y);
            return;
        case EffectKind::NOTE_SLIDE_DOWN:
            V::noteSlide(c, ch, x, -y);
            return;
        case EffectKind::TRANSPOSE_DELAY:
            // The low three bits of x are the delay in ticks, and the whole x goes to the voice to
            // work out the semitones. For 0x93, x is 9, so the delay is 1 tick.
            channel.transposeDelayCount = x % 8;
            channel.transposeSemitones = V::transposeSemitones(x, y);
            return;
        default:
            break;
        }
        // Only kinds that no shared case above has handled get here.
        if constexpr (S == SoundSource::FM) applyOperatorEffectFM(ch, channel, effect);
        if constexpr (S == SoundSource::SSG) applySoundEffectSSG(ch, effect);
    }
}

void SongPlayer::applyOperatorEffectFM(int ch, ChannelState& channel, const StepEffect& effect)
{
    OPNAController& c = *opnaController;
    const int v = effect.value;
    const int x = v >> 4;
    const int y = v & 0x0F;
    const int op = v >> 8;  // operator digit of Tx, Ax, Dx
    const int byte = v & 0xFF;
    // Operators count from 1 in the effect but from 0 in the controller, hence the op - 1 and x -
    // 1 below. 0x27F as a TL effect sets operator index 1 to 0x7F.
    const bool isOperator = op >= 1 && op <= 4;
    const bool isNibbleOperator = x >= 1 && x <= 4;  // operator digit of ML and RR

    switch (effect.type) {
    case EffectKind::FB_CONTROL:
        if (v >= 0 && v <= 7) c.setFBControlFM(ch, v);
        break;
    case EffectKind::TL_CONTROL:
        if (isOperator && byte < 0x80) c.setTLControlFM(ch, op - 1, byte);
        break;
    case EffectKind::ML_CONTROL:
        // The value needs no range check, as y is a single hexadecimal digit: 0x3A gives operator
        // index 2 the value 10.
        if (isNibbleOperator) c.setMLControlFM(ch, x - 1, y);
        break;
    case EffectKind::AR_CONTROL:
        if (isOperator && byte < 0x20) c.setARControlFM(ch, op - 1, byte);
        break;
    case EffectKind::DR_CONTROL:
        if (isOperator && byte < 0x20) c.setDRControlFM(ch, op - 1, byte);
        break;
    case EffectKind::RR_CONTROL:
        if (isNibbleOperator) c.setRRControlFM(ch, x - 1, y);
        break;
    case EffectKind::BRIGHTNESS:
        // Zero is ignored, so the offset passed on starts at -127; 128 gives 0.
        if (v > 0) c.setBrightnessFM(ch, v - 128);
        break;
    case EffectKind::ENVELOPE_RESET:
        channel.envelopeResetCount = v;
        break;
    default:
        break;
    }
}

void SongPlayer::applySoundEffectSSG(int ch, const StepEffect& effect)
{
    OPNAController& c = *opnaController;
    const int v = effect.value;
    switch (effect.type) {
    case EffectKind::TONE_NOISE_MIX:
        // Values outside the range are dropped, not clamped, so the channel keeps its former
        // setting.
        if (v >= 0 && v <= 3) c.setToneNoiseMixSSG(ch, v);
        break;
    case EffectKind::NOISE_PITCH:
        if (v >= 0 && v <= 31) c.setNoisePitchSSG(ch, v);
        break;
    case EffectKind::HARDWARE_ENVELOPE_PERIOD_HIGH:
        c.setHardEnvelopePeriodSSG(ch, true, v);
        break;
    case EffectKind::HARDWARE_ENVELOPE_PERIOD_LOW:
        c.setHardEnvelopePeriodSSG(ch, false, v);
        break;
    case EffectKind::AUTO_ENVELOPE:
        // The upper digit is a signed shift centred on 8: 0x83 passes 0 and 3, 0x73 passes -1 and
        // 3.
        c.setAutoEnvelopeSSG(ch, (v >> 4) - 8, v & 0x0F);
        break;
    default:
        break;
    }
}

// The reading passes run the stored effects of every source.
template void SongPlayer::executeStoredEffects<SoundSource::FM>(int, ChannelState&);
// The template's body is in this source file only, so callers in other source files link against
// these instantiations. A new sound source needs its own line here.
template void SongPlayer::executeStoredEffects<SoundSource::SSG>(int, ChannelState&);
template void SongPlayer::executeStoredEffects<SoundSource::RHYTHM>(int, ChannelState&);
template void SongPlayer::executeStoredEffects<SoundSource::ADPCM>(int, ChannelState&);
