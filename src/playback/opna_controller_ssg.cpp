// SSG channel registers: level, waveform, hardware envelope, tone/noise mix and pitch.
//
//   0x00 + 2n, 0x01 + 2n  tone period of channel n (12 bits)
//   0x06                  noise period (5 bits)
//   0x07                  mixer | 1 1 N2 N1 N0 T2 T1 T0 |, a set bit switches off
//   0x08 + n              level: 0 to 15, or 16 = the hardware envelope drives it
//   0x0B, 0x0C            hardware envelope period (16 bits)
//   0x0D                  hardware envelope shape | CONT ATT ALT HOLD |

#include <algorithm>
#include <cmath>
#include "playback/opna_controller.hpp"
#include "model/pitch_tables.hpp"

namespace
{
using Unit = InstrumentSequenceExtendUnit;

// Waveform kinds.
constexpr int noWaveform = -1;
constexpr int square = 0;
constexpr int triangle = 1;
constexpr int inverseSaw = 3;
constexpr int squareMaskedTriangle = 4;
constexpr int squareMaskedInverseSaw = 6;
// Envelope data 16 to 23 select the hardware envelope with shape data - 8.
constexpr int firstHardwareEnvelope = 16;
constexpr int hardwareEnvelopeLevel = 16;

const Unit noUnit(-1, Unit::NO_SUBDATA, -1);

// These kinds sound through the hardware envelope alone, so their tone bit in the mixer has to
// stay off.
bool isToneOff(int waveform) { return waveform >= triangle && waveform <= inverseSaw; }

bool isSquareMasked(int waveform) { return waveform >= squareMaskedTriangle && waveform <= squareMaskedInverseSaw; }

bool isSquareOrNone(int waveform) { return waveform == noWaveform || waveform == square; }

// Envelope shape of the waveform kinds 1 to 6: triangle 14, saw 12, inverse saw 8.
int shapeOf(int waveform)
{
    switch (waveform) {
    case 1:
    case 4:
        return 14;
    case 2:
    case 5:
        return 12;
    default:
        return 8;
    }
}

// The kind with the same shape: 1 with 4, 2 with 5, 3 with 6.
int twinOf(int waveform) { return waveform <= inverseSaw ? waveform + 3 : waveform - 3; }

// Nearest integer, halves away from zero, kept within what a period register holds.
long long nearest(double value)
{
    // NaN compares unequal to itself. It is caught here because llround has no defined result for
    // it.
    if (!(value == value)) return 0;
    return std::llround(std::clamp(value, -1.0e9, 1.0e9));
}
}  // namespace

void OPNAController::initSSG()
{
    // The shadow copy and the register are set together. Later code changes single bits in the
    // copy and writes the whole byte, so the two must start out equal.
    ssgMixer = 0xFF;
    writeRegister(0x07, 0xFF);
    ssgNoisePeriod = 0;
    writeRegister(0x06, 0);
    hardEnvelopePeriodHigh = 0;
    hardEnvelopePeriodLow = 0;

    for (int n = 0; n < ssgChannelCount; ++n) {
        SSGChannelState& state = ssg[n];
        state.channel = n;
        retired.drop(state.instrument);
        state.clearNotesAndEffects(15);
        state.keyOnInProgress = false;
        state.isHardwareEnvelope = false;
        state.volumeChanged = false;
        state.maskPeriodPending = false;
        state.envelopePeriodPending = false;
        state.mixerChanged = false;
        state.waveformIterator.reset();
        state.envelopeIterator.reset();
        state.toneNoiseIterator.reset();
        state.waveform = noUnit;
        state.envelope = noUnit;
        state.isToneNoiseEffect = false;
    }
}

// The level is the sum of the volume in force, the envelope, the tremolo and the volume slide. An
// envelope value counts as a distance below 15: volume 12 with envelope 10 gives 12 + 10 - 15 = 7.
// Units outside 0 to 15 add nothing. The slide sum can grow very large, so it is added in long
// long before the clamp to 0 to 15.
void OPNAController::writeSSGVolume(SSGChannelState& state)
{
    int level = state.temporaryVolume == -1 ? state.volume : state.temporaryVolume;
    if (state.envelopeIterator) {
        const int envelope = state.envelopeIterator->getCurrentUnit().data;
        if (envelope >= 0 && envelope <= 15) level += envelope - 15;
    }
    level += waveOffset(state.tremolo);
    level = static_cast<int>(std::clamp<long long>(static_cast<long long>(level) + state.volumeSlideSum, 0, 15));
    writeRegister(0x08 + static_cast<std::uint32_t>(state.channel), level);
    state.volumeChanged = false;
}

// While the hardware envelope drives the channel, its level register holds 16. Writing a plain
// level would cut the envelope off, so the request is dropped instead.
void OPNAController::updateVolumeSSG(SSGChannelState& state)
{
    if (isSquareOrNone(state.waveform.data) && !state.isHardwareEnvelope)
        writeSSGVolume(state);
    else
        state.volumeChanged = false;
}

void OPNAController::setSquareWaveformSSG(SSGChannelState& state)
{
    const int current = state.waveform.data;
    if (current == square) {
        // A new note on a channel that is already square still needs its level and period written.
        // Outside a key on there is nothing to do.
        if (state.keyOnInProgress) state.volumeChanged = state.pitchChanged = true;
        return;
    }
    // The masked kinds already run with the tone switched on, so the mixer is left alone when
    // coming from them. From the other kinds, or from none, the tone bit may be off.
    if (!isSquareMasked(current)) state.mixerChanged = true;
    state.pitchChanged = true;
    // After a hardware envelope waveform the level register still holds 16, so the envelope step
    // that follows must write a real level.
    state.volumeChanged = true;
    state.maskPeriodPending = false;
    state.waveform = Unit(square, Unit::NO_SUBDATA, -1);
}

// Takes the current unit of the waveform sequence and writes what differs from the waveform in
// force. The mixer and the pitch-dependent periods are only flagged here, because
// applyToneNoiseSSG, writeSquareMixerSSG and writeSSGPitch write them later in the same step.
// Position -1 or an unknown kind leaves the channel as it is.
void OPNAController::applyWaveformSSG(SSGChannelState& state)
{
    if (state.waveformIterator->getPosition() == -1) return;
    const Unit unit = state.waveformIterator->getCurrentUnit();
    if (unit.data < square || unit.data > squareMaskedInverseSaw) return;
    if (unit.data == square) {
        setSquareWaveformSSG(state);
        return;
    }

    const int current = state.waveform.data;
    // False during key on and after key off. In both cases an unchanged waveform is applied again
    // rather than skipped.
    const bool isSounding = state.isKeyOn && !state.keyOnInProgress;
    const std::uint32_t n = static_cast<std::uint32_t>(state.channel);

    if (isToneOff(unit.data)) {
        if (current == unit.data && isSounding) {
            state.volumeChanged = false;
            return;
        }
        if (!isToneOff(current)) state.mixerChanged = true;
    } else {
        const bool sameKind = current == unit.data && state.waveform.subdataType == unit.subdataType;
        if (sameKind && state.waveform.subdata == unit.subdata) {
            if (isSounding) {
                state.volumeChanged = false;
                return;
            }
            state.maskPeriodPending = false;
        } else {
            if (current == noWaveform || isToneOff(current)) state.mixerChanged = true;
            // With equal sub-data the tone period is not written here, and no separate mask period
            // write is requested.
            if (unit.subdata == state.waveform.subdata) {
                state.maskPeriodPending = false;
            } else if (unit.subdataType == Unit::RATIO_SUBDATA) {
                // A ratio needs the envelope period of the current pitch, so the tone period waits
                // for writeSSGPitch.
                state.maskPeriodPending = true;
            } else {
                // The masking square's own period, written as the user gave it.
                writeRegister(0x00 + 2 * n, unit.subdata & 0xFF);
                writeRegister(0x01 + 2 * n, (unit.subdata >> 8) & 0xFF);
                state.maskPeriodPending = false;
            }
        }
    }

    // Writing the shape restarts the envelope: only on a new note or a new shape.
    if (state.keyOnInProgress || (current != unit.data && current != twinOf(unit.data)))
        writeRegister(0x0D, shapeOf(unit.data));
    // An envelope unit has already put 16 in the level register, so only the flag changes: from
    // here on the waveform controls the hardware envelope.
    if (state.isHardwareEnvelope)
        state.isHardwareEnvelope = false;
    else if (isSquareOrNone(current) || state.keyOnInProgress)
        writeRegister(0x08 + n, hardwareEnvelopeLevel);

    state.pitchChanged = true;
    state.volumeChanged = false;
    if (isToneOff(unit.data)) state.maskPeriodPending = false;
    state.waveform = unit;
    // Forgetting the envelope unit makes a later hardware envelope compare as different, so its
    // shape is written again after this waveform has used the same registers.
    state.envelope = noUnit;
}

// Applies the current envelope unit, which is either a software level (0 to 15) or a hardware
// envelope shape with a period. At position -1 the sequence gives no new unit, and just a pending
// volume change is written, unless the hardware envelope is in charge.
void OPNAController::applyEnvelopeSSG(SSGChannelState& state)
{
    if (state.envelopeIterator->getPosition() == -1) {
        if (state.volumeChanged) {
            if (state.isHardwareEnvelope)
                state.volumeChanged = false;
            else
                writeSSGVolume(state);
        }
        return;
    }

    const Unit unit = state.envelopeIterator->getCurrentUnit();
    if (unit.data < firstHardwareEnvelope) {
        state.isHardwareEnvelope = false;
        state.envelope = unit;
        // The stored unit is updated for every waveform, but the level is written just for the
        // square or none, since the other kinds need 16 to stay in that register.
        if (isSquareOrNone(state.waveform.data)) writeSSGVolume(state);
        state.volumeChanged = false;
        return;
    }

    if (!state.isHardwareEnvelope) {
        writeRegister(0x08 + static_cast<std::uint32_t>(state.channel), hardwareEnvelopeLevel);
        state.isHardwareEnvelope = true;
    }
    // A key on counts as a difference even for the same shape, because writing the shape register
    // is what restarts the envelope. Raw periods go out before that write.
    const bool shapeDiffers = unit.data != state.envelope.data || state.keyOnInProgress;
    if (unit.subdata != state.envelope.subdata) {
        state.envelope.subdataType = unit.subdataType;
        state.envelope.subdata = unit.subdata;
        if (unit.subdataType == Unit::RATIO_SUBDATA) {
            state.envelopePeriodPending = true;
        } else {
            // Raw periods (and shift sub-data met in a sequence) go out unchanged
            // until the next tone period write replaces them.
            writeRegister(0x0B, unit.subdata & 0xFF);
            writeRegister(0x0C, (unit.subdata >> 8) & 0xFF);
            state.envelopePeriodPending = false;
        }
    }
    if (shapeDiffers) {
        writeRegister(0x0D, (unit.data - 8) & 0x0F);
        state.envelope.data = unit.data;
        // The divisor in writeEnvelopePeriodFromTone depends on the shape, so a new shape needs a
        // new period even when the ratio is unchanged.
        if (unit.subdataType == Unit::RATIO_SUBDATA) state.envelopePeriodPending = true;
    }
    state.volumeChanged = false;
}

void OPNAController::applyToneNoiseSSG(SSGChannelState& state)
{
    if (state.toneNoiseIterator->getPosition() == -1) {
        if (state.mixerChanged) writeSquareMixerSSG(state);
        return;
    }

    const int data = state.toneNoiseIterator->getCurrentUnit().data;
    const std::uint8_t previous = ssgMixer;
    const auto toneBit = static_cast<std::uint8_t>(1u << state.channel);
    const auto noiseBit = static_cast<std::uint8_t>(1u << (state.channel + 3));
    // A triangle or saw waveform keeps its tone off whatever the sequence asks for. The noise bit
    // still follows the sequence.
    const bool toneAllowed = !isToneOff(state.waveform.data);

    bool toneOn;
    bool noiseOn;
    int noisePeriod = 0;
    // The data packs the mix and the noise period: 0 is tone alone, 1 to 32 noise alone, 33 to 64
    // both, 65 neither. Within a group the period falls as the data rises: 1 gives 31, 32 gives 0,
    // 33 gives 31 and 64 gives 0.
    if (data == 0) {
        toneOn = true;
        noiseOn = false;
    } else if (data == 65) {
        toneOn = false;
        noiseOn = false;
    } else if (data <= 32) {
        toneOn = false;
        noiseOn = true;
        noisePeriod = 32 - data;
    } else {
        toneOn = true;
        noiseOn = true;
        noisePeriod = 64 - data;
    }

    if (toneOn && toneAllowed)
        ssgMixer &= static_cast<std::uint8_t>(~toneBit);
    else
        ssgMixer |= toneBit;
    if (noiseOn)
        ssgMixer &= static_cast<std::uint8_t>(~noiseBit);
    else
        ssgMixer |= noiseBit;

    if (noiseOn) {
        const auto period = static_cast<std::uint8_t>(noisePeriod & 0xFF);
        // The channels share one noise period register, so the last channel to change it decides
        // the noise pitch of them all.
        if (period != ssgNoisePeriod) {
            ssgNoisePeriod = period;
            writeRegister(0x06, period);
        }
    }
    if (ssgMixer != previous) writeRegister(0x07, ssgMixer);
    state.mixerChanged = false;
}

// Used when no tone/noise unit applies. Just the tone bit follows the waveform, while the noise
// bit keeps its last setting.
void OPNAController::writeSquareMixerSSG(SSGChannelState& state)
{
    const auto toneBit = static_cast<std::uint8_t>(1u << state.channel);
    if (isToneOff(state.waveform.data))
        ssgMixer |= toneBit;
    else
        ssgMixer &= static_cast<std::uint8_t>(~toneBit);
    writeRegister(0x07, ssgMixer);
    state.mixerChanged = false;
}

// setToneNoiseMixSSG has already changed the bits in ssgMixer, so this step has only to send them.
// Dropping the iterator keeps the instrument's sequence from undoing the effect at the next tick.
void OPNAController::applyToneNoiseEffectSSG(SSGChannelState& state)
{
    state.toneNoiseIterator.reset();
    writeRegister(0x07, ssgMixer);
    state.isToneNoiseEffect = false;
    state.mixerChanged = false;
}

void OPNAController::writeSSGTonePeriodRegisters(int channel, int period)
{
    const std::uint32_t n = static_cast<std::uint32_t>(channel);
    writeRegister(0x00 + 2 * n, period & 0xFF);
    writeRegister(0x01 + 2 * n, (period >> 8) & 0xFF);
}

void OPNAController::writeSSGEnvelopePeriodRegisters(int period)
{
    writeRegister(0x0B, period & 0xFF);
    writeRegister(0x0C, (period >> 8) & 0xFF);
}

// Turns the base note and its pitch effects into register periods. The waveform decides which
// period leads: the square derives a ratio or shift envelope period from its tone, and the masked
// kinds derive a ratio tone period from their envelope. It must run after the waveform and
// envelope steps, as it serves the flags they set and then clears them.
void OPNAController::writeSSGPitch(SSGChannelState& state)
{
    if (state.noNoteYet) return;

    const int fine = soundingFine(state);
    const NotePitch pitch = normalizeNote(state.basePitch.octave, state.basePitch.note, fine);
    const int index = pitch.pitchIndex();
    const bool isSubdataRatio = state.waveform.subdataType == Unit::RATIO_SUBDATA;

    switch (state.waveform.data) {
    case square: {
        const int tone = pitch_tables::clampSSGTonePeriod(pitch_tables::getSSGTonePeriod(index, state.fineDetune));
        if (state.pitchChanged) {
            writeSSGTonePeriodRegisters(state.channel, tone);
            writeEnvelopePeriodFromTone(state, tone);
        } else if (state.envelopePeriodPending) {
            // The pitch has not moved, so the tone registers are left alone and just the envelope
            // period is brought into line.
            writeEnvelopePeriodFromTone(state, tone);
        }
        break;
    }
    case 1:
    case 2:
    case 3:
        if (state.pitchChanged) {
            const int period = state.waveform.data == triangle
                                   ? pitch_tables::getSSGTriangleEnvelopePeriod(index, state.fineDetune)
                                   : pitch_tables::getSSGSawEnvelopePeriod(index, state.fineDetune);
            writeSSGEnvelopePeriodRegisters(pitch_tables::clampSSGEnvelopePeriod(period));
        }
        break;
    case 4:
    case 5:
    case 6: {
        const bool isTriangle = state.waveform.data == squareMaskedTriangle;
        const int envelope = pitch_tables::clampSSGEnvelopePeriod(
            isTriangle ? pitch_tables::getSSGTriangleEnvelopePeriod(index, state.fineDetune)
                       : pitch_tables::getSSGSawEnvelopePeriod(index, state.fineDetune));
        if (state.pitchChanged) {
            writeSSGEnvelopePeriodRegisters(envelope);
            // A raw mask period was written by applyWaveformSSG and does not follow the pitch, so
            // only a ratio is recomputed.
            if (isSubdataRatio) writeTonePeriodFromEnvelope(state, envelope, isTriangle);
        } else if (state.maskPeriodPending && isSubdataRatio) {
            writeTonePeriodFromEnvelope(state, envelope, isTriangle);
        }
        break;
    }
    default:
        break;
    }

    state.pitchChanged = false;
    state.volumeChanged = false;
    state.maskPeriodPending = false;
    state.envelopePeriodPending = false;
}

void OPNAController::writeEnvelopePeriodFromTone(SSGChannelState& state, double tonePeriod)
{
    // One envelope segment covers 16 tone periods (32 for the triangles, whose
    // period is two segments).
    const double divisor = (state.envelope.data == 18 || state.envelope.data == 22) ? 32.0 : 16.0;
    long long period;
    switch (state.envelope.subdataType) {
    case Unit::RATIO_SUBDATA: {
        const auto [first, second] = state.envelope.readRatioSubdata();
        if (second == 0) return;  // sequence data that would divide by zero
        // With tone period 400 and ratio 1:1 a saw shape gets 400 / 16 = 25, and a triangle gets
        // 400 / 32 = 12.5, rounded to 13.
        period = nearest(first * tonePeriod / (second * divisor));
        break;
    }
    case Unit::SHIFT_SUBDATA: {
        const long long base = nearest(tonePeriod / divisor) & 0xFFFF;
        // Past 16 bits either way every shift saturates the same, so larger ones
        // from sequence data are cut there.
        const int shift = std::clamp(state.envelope.readShiftSubdata() - 4, -16, 16);
        // Sub-data 4 is the neutral shift. From a base of 25, sub-data 6 gives 25 >> 2 = 6 and
        // sub-data 2 gives 25 << 2 = 100. The base has at most 16 bits, so a left shift by 16
        // cannot overflow.
        period = shift >= 0 ? (base >> shift) : (base << -shift);
        break;
    }
    default:
        // Raw periods and units without sub-data do not follow the tone, so the envelope registers
        // keep their contents.
        return;
    }
    writeSSGEnvelopePeriodRegisters(pitch_tables::clampSSGEnvelopePeriod(period));
}

// The reverse of writeEnvelopePeriodFromTone: envelope period 25 with ratio 1:1 gives tone period
// 16 * 25 = 400 for a saw and 32 * 25 = 800 for a triangle.
void OPNAController::writeTonePeriodFromEnvelope(SSGChannelState& state, double envelopePeriod, bool isTriangle)
{
    const double multiplier = isTriangle ? 32.0 : 16.0;
    const auto [first, second] = state.waveform.readRatioSubdata();
    if (second == 0) return;  // sequence data that would divide by zero
    const long long period = nearest(multiplier * first * envelopePeriod / second);
    writeSSGTonePeriodRegisters(state.channel, pitch_tables::clampSSGTonePeriod(period));
}
