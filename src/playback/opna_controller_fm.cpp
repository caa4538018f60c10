// FM channels: instrument registers, volume, LFO, pan and frequency.

#include <algorithm>
#include <stdexcept>
#include "playback/fm_operator_layout.hpp"
#include "playback/instrument_sequences.hpp"
#include "playback/opna_controller.hpp"
#include "model/pitch_tables.hpp"

using fm_layout::OperatorParameter;
using fm_layout::operatorParameter;

namespace
{
// Channels count from zero, so this is the chip's third channel, the one that FM3CH_EXPANDED
// splits into one track per operator.
constexpr int fm3ChannelIndex = 2;
// The four tracks of the split third channel, operator 1 to 4.
constexpr std::array<int, 4> fm3Tracks = {2, 6, 7, 8};

// Channels 0 to 2 lie in the first register bank and 3 to 5 in the second, which starts at 0x100.
// Channel 4, for instance, gives 0x101, so its pan register 0xB4 is addressed as 0x1B5.
std::uint32_t channelOffset(int channel)
{
    return channel < 3 ? static_cast<std::uint32_t>(channel) : 0x100u + static_cast<std::uint32_t>(channel - 3);
}

// The chip keeps 3 bits of algorithm and feedback; masking them where they enter
// keeps the mirror equal to the register and every algorithm lookup in range.
int maskAlgorithmOrFeedback(FMEnvelopeParameter param, int value)
{
    // A feedback of 9 becomes 1 here, while other parameters pass through as they come.
    return (param == FMEnvelopeParameter::AL || param == FMEnvelopeParameter::FB) ? (value & 7) : value;
}
}  // namespace

// Brings the channels to a known state first and the tracks second, because in expanded mode
// several tracks share one channel. An envelope mirror that exists already is cleared and reused
// instead of being allocated again.
void OPNAController::initFM()
{
    lfoFrequency = -1;
    // 0x40 selects the chip's special mode for the third channel, which gives its operators
    // separate frequencies. Without it the per-operator offsets from getFMChannelOffset would not
    // have that effect.
    writeRegister(0x27, mode == SongType::FM3CH_EXPANDED ? 0x40 : 0x00);

    for (int ch = 0; ch < fmChannelCount; ++ch) {
        if (envelopeMirror[ch])
            envelopeMirror[ch]->clearParameters();
        else
            envelopeMirror[ch] = std::make_unique<EnvelopeFM>(-1);
        retired.drop(instrumentFM[ch]);
        // Must agree with the 0xC0 written to 0xB4 below (3 * 64), because writeFMPan skips the
        // write when the pan equals this field.
        panFM[ch] = 3;
        panIteratorFM[ch].reset();
        writeRegister(0xB4 + channelOffset(ch), 0xC0);
        for (auto& iterator : operatorSequenceIterators[ch])
            iterator.reset();
        // -1 means that no LFO start delay is running. A positive value is the number of steps
        // still to wait.
        lfoStartCount[ch] = -1;
        isFBOverridden[ch] = false;
        for (OperatorFlags* flags : {&isTLOverridden, &isMLOverridden, &isAROverridden, &isDROverridden,
                                     &isRROverridden, &isBrightnessOverridden})
            (*flags)[ch].fill(false);
    }

    const int trackCount = fmTrackCount();
    if (trackCount == 0) throw std::invalid_argument("Invalid SongType.");
    for (int t = 0; t < trackCount; ++t) {
        FMTrackState& state = fm[t];
        state.track = t;
        // Tracks beyond the channel count all belong to the split channel. They share its
        // instrument, mirror, pan and LFO state with track 2, while volume, notes and effects are
        // kept per track.
        state.channel = t < fmChannelCount ? t : fm3ChannelIndex;
        state.clearNotesAndEffects(0);
        state.envelopeResetEnabled = false;
        state.envelopeResetPending = false;
        state.operatorTarget = FMOperatorTarget::ALL;
    }
    if (mode == SongType::FM3CH_EXPANDED) {
        // Replaces the ALL set above for tracks 2, 6, 7 and 8. The enum values 1 to 4 double as
        // operator numbers, and writeFMVolume and applyVolumeEffectsFM cast them back on that
        // basis.
        for (int op = 1; op <= 4; ++op)
            fm[fm3Tracks[op - 1]].operatorTarget = static_cast<FMOperatorTarget>(op);
    }
}

// Zero stands for a mode without FM tracks. initFM and the update methods that walk the tracks
// turn it into an exception.
int OPNAController::fmTrackCount() const
{
    switch (mode) {
    case SongType::STANDARD:
        return fmChannelCount;
    case SongType::FM3CH_EXPANDED:
        return fmTrackSlots;
    default:
        return 0;
    }
}

// Gives the offset to add to a channel register address. With forFrequency set, a track of the
// split channel gets its operator's own slot: track 6 yields 10, so writeFMFrequency writes 0xAE
// and 0xAA. Without it, tracks 6 to 8 resolve to channel 2 like track 2.
std::uint32_t OPNAController::getFMChannelOffset(int track, bool forFrequency) const
{
    if (mode == SongType::FM3CH_EXPANDED && forFrequency) {
        // In channel 3's special mode each operator has its own frequency registers:
        // operator 1 at A9/AD, 2 at AA/AE, 3 at A8/AC, 4 at the channel's own A2/A6.
        switch (track) {
        case 2:
            return 9;
        case 6:
            return 10;
        case 7:
            return 8;
        case 8:
            return 2;
        default:
            break;
        }
    }
    return channelOffset(track < fmChannelCount ? track : fm3ChannelIndex);
}

// Adds the track's volume, which is an attenuation, to an operator level and stops at 127, the
// quietest level. With volume 20, a level of 30 becomes 50, and a level of 110 gives 127 because
// 127 - 20 is below 110.
int OPNAController::calculateTL(int track, int tl) const
{
    const FMTrackState& state = fm[track];
    // -1 means that no temporary volume is set, so a temporary volume of 0 still counts as a real
    // one.
    const int volume = state.temporaryVolume == -1 ? state.volume : state.temporaryVolume;
    return (127 - volume < tl) ? 127 : ((tl + volume) & 0xFF);
}

// Tells which track's volume applies to an operator, numbered from 1. Operator 3 of the split
// channel answers to track 7; elsewhere track and channel numbers are the same.
int OPNAController::volumeTrackOfOperator(int channel, int operatorNumber) const
{
    if (mode == SongType::FM3CH_EXPANDED && channel == fm3ChannelIndex) return fm3Tracks[operatorNumber - 1];
    return channel;
}

bool OPNAController::takesVolume(int channel, int operatorNumber) const
{
    // Each operator track of the split channel has a volume of its own; elsewhere
    // only the carriers take the volume, so the timbre stays.
    if (mode == SongType::FM3CH_EXPANDED && channel == fm3ChannelIndex) return true;
    // The algorithm comes from the mirror, so it has to be stored there before a level is written.
    // writeFMInstrumentRegisters keeps to that order.
    const int algorithm = envelopeMirror[channel]->getParameterValue(FMEnvelopeParameter::AL);
    return fm_layout::isCarrier(operatorNumber, algorithm);
}

// Gives the amplitude modulation bit, 0 or 1, that shares a register with the decay rate. It is
// read from the instrument, so no instrument or a disabled LFO gives 0.
int OPNAController::amOfOperator(int channel, int operatorNumber) const
{
    const auto& instrument = instrumentFM[channel];
    if (!instrument || !instrument->getLFOEnabled()) return 0;
    // Relies on AM1 to AM4 being consecutive in the enum: operator 3 maps to AM1 + 2.
    const auto param = static_cast<LFOFMParameter>(static_cast<int>(LFOFMParameter::AM1) + operatorNumber - 1);
    return instrument->getLFOParameter(param) & 1;
}

// The common way to change one parameter: the raw value goes into the mirror first, because
// writeFMRegisterOf composes the register from there. For an operator that takes volume, the
// mirror ends up holding the adjusted level, not the value passed in.
void OPNAController::writeFMEnvelopeParameter(int channel, FMEnvelopeParameter param, int value)
{
    // Values outside the envelope range are ignored, since they would address neither a mirror
    // entry nor a register.
    if (static_cast<int>(param) < 0 || param > FMEnvelopeParameter::SSGEG4) return;
    envelopeMirror[channel]->setParameterValue(param, maskAlgorithmOrFeedback(param, value));
    writeFMRegisterOf(channel, param);
}

// Register layouts (+ channel offset, + operator offset 0/8/4/12 for operators 1-4):
//   B0  | -  - FB FB FB AL AL AL |   30 | -  DT DT DT ML ML ML ML |
//   40  | -  TL TL TL TL TL TL TL|   50 | KS KS -  AR AR AR AR AR |
//   60  | AM -  -  DR DR DR DR DR|   70 | -  -  -  SR SR SR SR SR |
//   80  | SL SL SL SL RR RR RR RR|   90 | -  -  -  -  EG EG EG EG |
// Registers holding two parameters are composed from the mirror, so that writing
// one leaves the other as the chip has it.
void OPNAController::writeFMRegisterOf(int channel, FMEnvelopeParameter param)
{
    EnvelopeFM& mirror = *envelopeMirror[channel];
    const std::uint32_t offset = channelOffset(channel);
    auto get = [&mirror](FMEnvelopeParameter p) { return mirror.getParameterValue(p); };

    if (param == FMEnvelopeParameter::AL || param == FMEnvelopeParameter::FB) {
        // Feedback occupies bits 3 to 5: feedback 5 with algorithm 4 gives 44.
        writeRegister(0xB0 + offset, get(FMEnvelopeParameter::FB) * 8 + get(FMEnvelopeParameter::AL));
        return;
    }

    const int op = fm_layout::operatorOf(param);
    const std::uint32_t address = offset + fm_layout::operatorRegisterOffset(op);
    // SSG-EG parameters come after the others in the enum and are not among the kinds handled by
    // the switch, so they leave the method before it.
    if (param >= FMEnvelopeParameter::SSGEG1) {
        const int value = get(param);
        // -1 stands for off and writes 0. Otherwise adding 8 sets the enable bit above the three
        // shape bits, so shape 2 is written as 10.
        writeRegister(0x90 + address, value == -1 ? 0 : value + 8);
        return;
    }

    auto of = [op](OperatorParameter kind) { return operatorParameter(op, kind); };
    switch (fm_layout::kindOf(param)) {
    case OperatorParameter::DT:
    case OperatorParameter::ML:
        // Detune 3 with multiple 1 gives 49; the same pairing by multiplication is used for the
        // other shared registers below.
        writeRegister(0x30 + address, get(of(OperatorParameter::DT)) * 16 + get(of(OperatorParameter::ML)));
        break;
    case OperatorParameter::TL: {
        int level = get(param);
        if (takesVolume(channel, op)) {
            // The mirror must hold the raw level at this point. Running this case twice without
            // storing the raw value again would add the volume twice, so callers go back to the
            // instrument's level or another fresh value first.
            level = calculateTL(volumeTrackOfOperator(channel, op), level);
            // Storing the adjusted level gives applyVolumeEffectsFM a base that already includes
            // the volume.
            mirror.setParameterValue(param, level);
        }
        writeRegister(0x40 + address, level);
        break;
    }
    case OperatorParameter::KS:
    case OperatorParameter::AR:
        writeRegister(0x50 + address, get(of(OperatorParameter::KS)) * 64 + get(of(OperatorParameter::AR)));
        break;
    case OperatorParameter::DR:
        // The mirror has no entry for amplitude modulation here, so the bit comes from the
        // instrument. Leaving it out would switch the modulation off whenever a decay rate is
        // written. Decay 12 with modulation on gives 140.
        writeRegister(0x60 + address, amOfOperator(channel, op) * 128 + get(param));
        break;
    case OperatorParameter::SR:
        writeRegister(0x70 + address, get(param));
        break;
    case OperatorParameter::SL:
    case OperatorParameter::RR:
        writeRegister(0x80 + address, get(of(OperatorParameter::SL)) * 16 + get(of(OperatorParameter::RR)));
        break;
    }
}

// Loads the whole instrument into mirror and chip. The channel must have an instrument, as there
// is no null check. For a shared register both parameters are taken before the single write, so
// the chip does not briefly receive one new half and one old half.
void OPNAController::writeFMInstrumentRegisters(int channel)
{
    const auto& instrument = instrumentFM[channel];
    EnvelopeFM& mirror = *envelopeMirror[channel];
    auto take = [&](FMEnvelopeParameter p) {
        // For a level this replaces the volume-adjusted value with the instrument's raw one, so
        // reloading the same instrument does not pile up volume.
        mirror.setParameterValue(p, maskAlgorithmOrFeedback(p, instrument->getEnvelopeParameter(p)));
    };

    // Algorithm and feedback go first because the level writes in the loop ask takesVolume, which
    // depends on the new algorithm to find the carriers.
    take(FMEnvelopeParameter::FB);
    take(FMEnvelopeParameter::AL);
    writeFMRegisterOf(channel, FMEnvelopeParameter::AL);

    for (int op = 1; op <= 4; ++op) {
        auto of = [op](OperatorParameter kind) { return operatorParameter(op, kind); };
        take(of(OperatorParameter::DT));
        take(of(OperatorParameter::ML));
        writeFMRegisterOf(channel, of(OperatorParameter::ML));
        take(of(OperatorParameter::TL));
        writeFMRegisterOf(channel, of(OperatorParameter::TL));
        take(of(OperatorParameter::KS));
        take(of(OperatorParameter::AR));
        writeFMRegisterOf(channel, of(OperatorParameter::AR));
        take(of(OperatorParameter::DR));
        writeFMRegisterOf(channel, of(OperatorParameter::DR));
        take(of(OperatorParameter::SR));
        writeFMRegisterOf(channel, of(OperatorParameter::SR));
        take(of(OperatorParameter::SL));
        take(of(OperatorParameter::RR));
        writeFMRegisterOf(channel, of(OperatorParameter::RR));
        // SSG-EG has one enum value per operator outside OperatorParameter, so it is reached by
        // counting from SSGEG1: operator 4 is SSGEG1 + 3.
        const auto ssgeg = static_cast<FMEnvelopeParameter>(static_cast<int>(FMEnvelopeParameter::SSGEG1) + op - 1);
        take(ssgeg);
        writeFMRegisterOf(channel, ssgeg);
    }
}

// Forgets that a step effect changed a parameter, so a later setInstrumentFM with the same
// instrument does not restore it. Called when an instrument sequence takes the parameter over.
void OPNAController::clearOverrideFlagOf(int channel, FMEnvelopeParameter param)
{
    if (param == FMEnvelopeParameter::FB) {
        isFBOverridden[channel] = false;
        return;
    }
    const int op = fm_layout::operatorOf(param);
    // Operator 0 would wrap to a huge index below, and the SSG-EG parameters have no override
    // flag, so both leave here.
    if (op == 0 || param >= FMEnvelopeParameter::SSGEG1) return;
    const std::size_t index = static_cast<std::size_t>(op - 1);
    switch (fm_layout::kindOf(param)) {
    case OperatorParameter::TL:
        // Direct level control and brightness both change the same level, so their flags are
        // cleared together.
        isTLOverridden[channel][index] = false;
        isBrightnessOverridden[channel][index] = false;
        break;
    case OperatorParameter::ML:
        isMLOverridden[channel][index] = false;
        break;
    case OperatorParameter::AR:
        isAROverridden[channel][index] = false;
        break;
    case OperatorParameter::DR:
        isDROverridden[channel][index] = false;
        break;
    case OperatorParameter::RR:
        isRROverridden[channel][index] = false;
        break;
    default:
        break;
    }
}

// Puts an instrument on a track's channel by one of two paths. A repeat of the held instrument
// restores only overridden parameters and any forced release rates; another instrument reloads the
// registers. Both paths then attach the sequences that belong to this track's operator target and
// refresh the derived flags. A null instrument changes nothing.
void OPNAController::setInstrumentFM(int track, std::shared_ptr<InstrumentFM> instrument)
{
    if (!instrument) return;
    FMTrackState& state = fm[track];
    const int ch = state.channel;
    const FMOperatorTarget target = state.operatorTarget;

    const auto& held = instrumentFM[ch];
    // A held instrument that is no longer registered takes the full reload even when the numbers
    // match, because its number no longer identifies the current data.
    if (held && held->isRegisteredWithManager() && held->getNumber() == instrument->getNumber()) {
        // The same instrument again: only what step effects overrode goes back.
        auto restore = [&](FMEnvelopeParameter p) { writeFMEnvelopeParameter(ch, p, held->getEnvelopeParameter(p)); };
        if (isFBOverridden[ch]) {
            isFBOverridden[ch] = false;
            restore(FMEnvelopeParameter::FB);
        }
        for (int op = 1; op <= 4; ++op) {
            const std::size_t i = static_cast<std::size_t>(op - 1);
            auto of = [op](OperatorParameter kind) { return operatorParameter(op, kind); };
            // One restore serves both flags, since both effects wrote the same parameter. It goes
            // through writeFMEnvelopeParameter, so the volume is added again where it applies.
            if (isTLOverridden[ch][i] || isBrightnessOverridden[ch][i]) {
                isTLOverridden[ch][i] = isBrightnessOverridden[ch][i] = false;
                restore(of(OperatorParameter::TL));
            }
            // Pairs each flag table with the parameter it guards. The tables are indexed by
            // channel, so on the split channel a restore covers the overrides of its other tracks
            // too.
            const std::pair<OperatorFlags*, OperatorParameter> others[] = {
                {&isMLOverridden, OperatorParameter::ML},
                {&isAROverridden, OperatorParameter::AR},
                {&isDROverridden, OperatorParameter::DR},
                {&isRROverridden, OperatorParameter::RR},
            };
            for (const auto& [flags, kind] : others) {
                if (!(*flags)[ch][i]) continue;
                (*flags)[ch][i] = false;
                restore(of(kind));
            }
        }
        // The path without a reload must undo the release rate of 15 that resetFMEnvelope may have
        // left in the chip. The reload path writes the release rates anyway.
        restoreFMReleaseRates(track);
    } else {
        // The argument has been moved from after this line, so what follows reads the channel's
        // slot instead.
        retired.replace(instrumentFM[ch], std::move(instrument));
        writeFMInstrumentRegisters(ch);
        // Bit 0 is operator 1 and bit 3 is operator 4: with only the third operator off the mask
        // is 0x0B. Key on shifts this mask into bits 4 to 7 of register 0x28.
        std::uint8_t mask = 0;
        for (int op = 0; op < 4; ++op)
            mask |= static_cast<std::uint8_t>(instrumentFM[ch]->getOperatorEnabled(op) << op);
        operatorMask[ch] = mask;
    }

    const InstrumentFM& current = *instrumentFM[ch];
    // Needed only for a sounding note whose delay is over. While a delay is counting,
    // stepFMSequences makes the write, and a silent track gets its LFO at the next key on.
    if (state.isKeyOn && lfoStartCount[ch] == -1) writeFMLFO(ch);

    for (FMEnvelopeParameter p : fm_layout::parametersOf(target)) {
        auto& iterator = operatorSequenceIterators[ch][static_cast<std::size_t>(p)];
        followInstrumentSequence(current, p, iterator);
        // Only a sequence that now runs clears the parameter's override flag.
        if (iterator) clearOverrideFlagOf(ch, p);
    }
    // An arpeggio set by a step effect outranks the instrument's own. setArpeggioEffectFM with two
    // zeros hands control back.
    if (!state.isArpeggioEffect) followInstrumentSequence(current, {SequenceKind::ARPEGGIO_FM, target}, state.arpeggio);
    followInstrumentSequence(current, {SequenceKind::PITCH_FM, target}, state.pitch);
    followInstrumentSequence(current, SequenceKind::PAN_FM, panIteratorFM[ch]);
    updateFMEnvelopeResetFlag(state);
    // Comes after the swap, since the instrument just removed may have been the last one with an
    // enabled LFO.
    checkLFOUsed();
}

// Caches the instrument's setting for this track's operator target, which isFMEnvelopeResetEnabled
// reports. It must run again after an instrument change or edit; with no instrument the flag is
// false.
void OPNAController::updateFMEnvelopeResetFlag(FMTrackState& state)
{
    const auto& instrument = instrumentFM[state.channel];
    state.envelopeResetEnabled = instrument && instrument->getEnvelopeResetEnabled(state.operatorTarget);
}

// Applies an edited instrument to the tracks that hold it. The loop runs over tracks, so the split
// channel may be loaded several times, which is harmless to the levels because each load starts
// from the instrument's raw values.
void OPNAController::updateInstrumentFM(int instrumentNumber)
{
    const int trackCount = fmTrackCount();
    if (trackCount == 0) throw std::invalid_argument("Invalid SongType.");

    for (int t = 0; t < trackCount; ++t) {
        FMTrackState& state = fm[t];
        const int ch = state.channel;
        const auto& instrument = instrumentFM[ch];
        if (!instrument || !instrument->isRegisteredWithManager() || instrument->getNumber() != instrumentNumber)
            continue;

        writeFMInstrumentRegisters(ch);
        // An edit may have moved the instrument to an envelope with other operators
        // switched on; the next key on must use the new set.
        std::uint8_t mask = 0;
        for (int op = 0; op < 4; ++op)
            mask |= static_cast<std::uint8_t>(instrument->getOperatorEnabled(op) << op);
        operatorMask[ch] = mask;
        if (state.isKeyOn && lfoStartCount[ch] == -1) writeFMLFO(ch);

        for (FMEnvelopeParameter p : fm_layout::parametersOf(state.operatorTarget))
            dropDisabledSequence(*instrument, p, operatorSequenceIterators[ch][static_cast<std::size_t>(p)]);
        dropDisabledSequence(*instrument, {SequenceKind::ARPEGGIO_FM, state.operatorTarget}, state.arpeggio);
        dropDisabledSequence(*instrument, {SequenceKind::PITCH_FM, state.operatorTarget}, state.pitch);
        dropDisabledSequence(*instrument, SequenceKind::PAN_FM, panIteratorFM[ch]);
        updateFMEnvelopeResetFlag(state);
    }
    checkLFOUsed();
}

// Matches by envelope number, not instrument number, because several instruments can use one
// envelope. Rewriting a level through writeFMEnvelopeParameter also adds the volume again.
void OPNAController::updateEnvelopeFMParameter(int envelopeNumber, FMEnvelopeParameter param)
{
    for (int ch = 0; ch < fmChannelCount; ++ch) {
        const auto& instrument = instrumentFM[ch];
        if (instrument && instrument->getEnvelopeNumber() == envelopeNumber)
            writeFMEnvelopeParameter(ch, param, instrument->getEnvelopeParameter(param));
    }
}

// Switches one operator, numbered from 0, in the mirror and the key-on mask. If the track is
// sounding, register 0x28 is rewritten at once so the change is heard in the current note.
void OPNAController::updateEnvelopeFMOperatorEnabled(int envelopeNumber, int operatorIndex)
{
    const int trackCount = fmTrackCount();
    if (trackCount == 0) throw std::invalid_argument("Invalid SongType.");
    if (operatorIndex < 0 || operatorIndex > 3) return;

    for (int t = 0; t < trackCount; ++t) {
        const FMTrackState& state = fm[t];
        const int ch = state.channel;
        const auto& instrument = instrumentFM[ch];
        if (!instrument || instrument->getEnvelopeNumber() != envelopeNumber) continue;

        const bool enabled = instrument->getOperatorEnabled(operatorIndex);
        envelopeMirror[ch]->setOperatorEnabled(operatorIndex, enabled);
        const auto bit = static_cast<std::uint8_t>(1u << operatorIndex);
        // Turning index 1 off in a mask of 0x0F leaves 0x0D.
        operatorMask[ch] = enabled ? (operatorMask[ch] | bit) : (operatorMask[ch] & ~bit);
        if (state.isKeyOn) {
            const bool splitChannel = mode == SongType::FM3CH_EXPANDED && ch == fm3ChannelIndex;
            // The split channel must key only operators whose tracks are sounding; the plain mask
            // would also start the silent ones.
            const int mask = splitChannel ? fm3KeyedOperators() : operatorMask[ch];
            writeRegister(0x28, mask * 16 + (ch < 3 ? ch : ch + 1));
        }
    }
}

void OPNAController::updateLFOFMParameter(int lfoNumber, LFOFMParameter param)
{
    for (int ch = 0; ch < fmChannelCount; ++ch) {
        const auto& instrument = instrumentFM[ch];
        if (instrument && instrument->getLFOEnabled() && instrument->getLFONumber() == lfoNumber)
            writeFMLFOParameter(ch, param);
    }
}

void OPNAController::writeFMLFOParameter(int channel, LFOFMParameter param)
{
    const auto& instrument = instrumentFM[channel];
    if (!instrument) return;
    const std::uint32_t offset = channelOffset(channel);
    switch (param) {
    case LFOFMParameter::FREQ:
        // The LFO frequency is one setting for the whole chip, so the channel written last decides
        // it. Bit 3 is the enable bit: frequency 5 is written as 13.
        lfoFrequency = instrument->getLFOParameter(LFOFMParameter::FREQ) & 7;
        writeRegister(0x22, lfoFrequency | 8);
        break;
    case LFOFMParameter::AMS:
    case LFOFMParameter::PMS:
        // Pan and both sensitivities share this register, so either change rewrites all three. Pan
        // 3, AMS 1 and PMS 4 give 192 + 16 + 4 = 212.
        writeRegister(0xB4 + offset, panFM[channel] * 64 + (instrument->getLFOParameter(LFOFMParameter::AMS) & 3) * 16 +
                                         (instrument->getLFOParameter(LFOFMParameter::PMS) & 7));
        break;
    case LFOFMParameter::AM1:
    case LFOFMParameter::AM2:
    case LFOFMParameter::AM3:
    case LFOFMParameter::AM4: {
        const int op = static_cast<int>(param) - static_cast<int>(LFOFMParameter::AM1) + 1;
        const auto dr = operatorParameter(op, OperatorParameter::DR);
        // The decay rate is taken from the mirror, not the instrument, so a rate set by a sequence
        // or step effect survives a change of the modulation bit.
        writeRegister(0x60 + offset + fm_layout::operatorRegisterOffset(op),
                      (instrument->getLFOParameter(param) & 1) * 128 + envelopeMirror[channel]->getParameterValue(dr));
        break;
    }
    default:
        break;
    }
}

// Turns the channel's LFO on when its delay is over, or clears its modulation. With a count of 2,
// key on and the next step write the cleared state, and the step after that reaches 0 and applies
// the LFO. A count of 0 applies it at key on.
void OPNAController::writeFMLFO(int channel)
{
    const auto& instrument = instrumentFM[channel];
    if (!instrument) return;
    if (instrument->getLFOEnabled() && lfoStartCount[channel] <= 0) {
        for (LFOFMParameter p : {LFOFMParameter::FREQ, LFOFMParameter::PMS, LFOFMParameter::AMS, LFOFMParameter::AM1,
                                 LFOFMParameter::AM2, LFOFMParameter::AM3, LFOFMParameter::AM4})
            writeFMLFOParameter(channel, p);
        // Marks the LFO as applied, which lets setInstrumentFM and updateInstrumentFM write later
        // changes directly during a sounding note.
        lfoStartCount[channel] = -1;
        return;
    }
    // Disabled, or still counting down: no sensitivity and no amplitude modulation.
    const std::uint32_t offset = channelOffset(channel);
    writeRegister(0xB4 + offset, panFM[channel] * 64);
    for (int op = 1; op <= 4; ++op) {
        // Writing the decay rate alone leaves bit 7 at 0, which switches amplitude modulation off.
        writeRegister(0x60 + offset + fm_layout::operatorRegisterOffset(op),
                      envelopeMirror[channel]->getParameterValue(operatorParameter(op, OperatorParameter::DR)));
    }
}

// The LFO unit is shared, so it stops only when no channel's instrument uses it. The -1 in
// lfoFrequency keeps later calls from writing 0 again.
void OPNAController::checkLFOUsed()
{
    const bool used = std::any_of(instrumentFM.begin(), instrumentFM.end(),
                                  [](const auto& instrument) { return instrument && instrument->getLFOEnabled(); });
    if (!used && lfoFrequency != -1) {
        lfoFrequency = -1;
        writeRegister(0x22, 0);
    }
}

// A new volume also ends a temporary one, which would otherwise keep hiding it in calculateTL.
// Without an instrument the value is just stored, and the level writes of the next instrument load
// pick it up.
void OPNAController::setVolumeFM(int track, int volume)
{
    FMTrackState& state = fm[track];
    state.volume = volume;
    state.temporaryVolume = -1;
    if (instrumentFM[state.channel]) writeFMVolume(state);
}

// Overrides the volume without losing it: keyOnFM and setVolumeFM clear the temporary value again.
void OPNAController::setTemporaryVolumeFM(int track, int volume)
{
    FMTrackState& state = fm[track];
    state.temporaryVolume = volume;
    if (instrumentFM[state.channel]) writeFMVolume(state);
}

// Recomputes levels from the instrument's raw values, since the mirror's may already contain a
// volume. On an operator track only that operator is rewritten; otherwise the modulators are
// written too, without volume.
void OPNAController::writeFMVolume(FMTrackState& state)
{
    const int ch = state.channel;
    const auto& instrument = instrumentFM[ch];
    if (!instrument) return;
    auto writeLevel = [&](int op) {
        const auto tl = operatorParameter(op, OperatorParameter::TL);
        writeFMEnvelopeParameter(ch, tl, instrument->getEnvelopeParameter(tl));
    };
    if (state.operatorTarget == FMOperatorTarget::ALL) {
        for (int op = 1; op <= 4; ++op)
            writeLevel(op);
    } else {
        writeLevel(static_cast<int>(state.operatorTarget));
    }
}

// Adds tremolo and volume slide to the levels in the chip. The offset is applied afresh to the
// mirror's level at each call, so a tremolo does not accumulate, while the slide grows through
// volumeSlideSum.
void OPNAController::applyVolumeEffectsFM(FMTrackState& state)
{
    int offset;
    if (state.tremolo)
        offset = state.tremolo->currentOffset() + state.volumeSlideSum;
    else if (state.volumeSlideDepth == 0)
        return;
    else
        offset = state.volumeSlideSum;

    // Relative to the volume-adjusted levels of the mirror, which stays unchanged.
    const int ch = state.channel;
    const EnvelopeFM& mirror = *envelopeMirror[ch];
    const std::uint32_t channelBase = channelOffset(ch);
    auto writeLevel = [&](int op) {
        const int level = mirror.getParameterValue(operatorParameter(op, OperatorParameter::TL));
        // Written straight to the register to leave the mirror as the base. A level of 120 with
        // offset 20 is held at 127, since a larger number would spill past the seven level bits.
        writeRegister(0x40 + channelBase + fm_layout::operatorRegisterOffset(op), std::clamp(level + offset, 0, 127));
    };
    if (state.operatorTarget == FMOperatorTarget::ALL) {
        const int algorithm = mirror.getParameterValue(FMEnvelopeParameter::AL);
        for (int op = 1; op <= 4; ++op)
            if (fm_layout::isCarrier(op, algorithm)) writeLevel(op);
    } else {
        writeLevel(static_cast<int>(state.operatorTarget));
    }
}

void OPNAController::writeFMPan(FMTrackState& state, int pan)
{
    const int ch = state.channel;
    // Two bits, left and right, end up in bits 6 and 7 after the multiplication by 64.
    pan &= 3;
    if (pan == panFM[ch]) return;
    panFM[ch] = static_cast<std::uint8_t>(pan);
    int value = pan * 64;
    const auto& instrument = instrumentFM[ch];
    if (instrument && instrument->getLFOEnabled()) {
        // The sensitivities share the register, so a pan change has to write them back or it would
        // stop the channel's modulation.
        value += (instrument->getLFOParameter(LFOFMParameter::AMS) & 3) * 16 +
                 (instrument->getLFOParameter(LFOFMParameter::PMS) & 7);
    }
    writeRegister(0xB4 + channelOffset(ch), value);
}

void OPNAController::writeFMFrequency(FMTrackState& state)
{
    const int fine = soundingFine(state);
    const NotePitch pitch = normalizeNote(state.basePitch.octave, state.basePitch.note, fine);
    // The F-number word carries the block in its upper byte: a word of 0x226A is sent as 0x22 and
    // then 0x6A.
    const int word = pitch_tables::getFNumber(pitch.pitchIndex(), state.fineDetune) & 0xFFFF;
    const std::uint32_t offset = getFMChannelOffset(state.track, true);
    // The upper byte must go first. The chip holds it back until the lower byte arrives and then
    // takes both, so the reverse order would pair the new low byte with the old block.
    writeRegister(0xA4 + offset, word >> 8);
    writeRegister(0xA0 + offset, word & 0xFF);
    // Tells stepFMSequences that the chip is up to date, so later ticks write no frequency until
    // the pitch moves again.
    state.pitchChanged = false;
}
