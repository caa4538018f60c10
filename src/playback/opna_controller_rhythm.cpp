// The six rhythm channels. Their key bits are collected during a step and written
// together, so all drums of a step start at the same instant.

#include <algorithm>
#include "playback/opna_controller.hpp"

namespace
{
// The level field has five bits, so a value up to 31 can be combined with the pan bits without
// touching them.
constexpr int maxRhythmLevel = 31;
}  // namespace

// The pan is set before writeRhythmLevel runs, because that write reads it: level 31 with pan 3
// goes out as 3 * 64 | 31 = 0xDF.
void OPNAController::initRhythm()
{
    rhythmKeyOnMask = 0;
    rhythmKeyOffMask = 0;
    rhythmTotalLevel = 63;
    writeRegister(0x11, 0x3F);
    for (int ch = 0; ch < rhythmChannelCount; ++ch) {
        RhythmChannelState& state = rhythm[ch];
        state.volume = maxRhythmLevel;
        state.temporaryVolume = -1;
        state.pan = 3;
        writeRhythmLevel(ch, state.volume);
    }
}

// 0x18 + n: | L R - LV LV LV LV LV |
void OPNAController::writeRhythmLevel(int channel, int level)
{
    writeRegister(0x18 + static_cast<std::uint32_t>(channel), (rhythm[channel].pan * 64) | level);
}

// Nothing sounds yet: the channel's bit waits for flushRhythmKeys. A temporary volume ends here,
// and the normal level is back in the register before the key bit goes out.
void OPNAController::keyOnRhythm(int channel)
{
    RhythmChannelState& state = rhythm[channel];
    if (state.isMute) return;
    if (state.temporaryVolume != -1 && state.volume <= maxRhythmLevel) {
        state.temporaryVolume = -1;
        writeRhythmLevel(channel, state.volume);
    }
    rhythmKeyOnMask |= static_cast<std::uint8_t>(1u << channel);
}

void OPNAController::keyOffRhythm(int channel) { rhythmKeyOffMask |= static_cast<std::uint8_t>(1u << channel); }

// Key ons go out before key offs, so a channel in both masks is started and then stopped. Bit 7
// turns the write into a key off: channels 0 and 2 give 0x05 for on and 0x85 for off. Clearing
// each mask keeps the next flush from repeating it.
void OPNAController::flushRhythmKeys()
{
    if (rhythmKeyOnMask) {
        writeRegister(0x10, rhythmKeyOnMask);
        rhythmKeyOnMask = 0;
    }
    if (rhythmKeyOffMask) {
        writeRegister(0x10, rhythmKeyOffMask | 0x80);
        rhythmKeyOffMask = 0;
    }
}

void OPNAController::setVolumeRhythm(int channel, int volume)
{
    if (volume < 0 || volume > maxRhythmLevel) return;
    RhythmChannelState& state = rhythm[channel];
    state.volume = volume;
    state.temporaryVolume = -1;
    writeRhythmLevel(channel, volume);
}

void OPNAController::setTemporaryVolumeRhythm(int channel, int volume)
{
    if (volume < 0 || volume > maxRhythmLevel) return;
    rhythm[channel].temporaryVolume = volume;
    writeRhythmLevel(channel, volume);
}

void OPNAController::setPanRhythm(int channel, int pan)
{
    RhythmChannelState& state = rhythm[channel];
    state.pan = static_cast<std::uint8_t>(pan & 3);
    // Pan and level share one register, so the level in force, temporary or not, has to be written
    // again with the new pan.
    writeRhythmLevel(channel, state.temporaryVolume == -1 ? state.volume : state.temporaryVolume);
}

void OPNAController::setMasterVolumeRhythm(int volume)
{
    rhythmTotalLevel = volume;
    writeRegister(0x11, volume);
}

void OPNAController::retriggerRhythm(int channel, int volumeStep)
{
    RhythmChannelState& state = rhythm[channel];
    if (state.isMute) return;
    if (volumeStep != 0) {
        const int volume = state.temporaryVolume == -1 ? state.volume : state.temporaryVolume;
        // Steps add up from the level in force: volume 20 with step -4 gives 16, then 12 at the
        // next retrigger.
        state.temporaryVolume = std::clamp(volume + volumeStep, 0, maxRhythmLevel);
        writeRhythmLevel(channel, state.temporaryVolume);
    }
    rhythmKeyOnMask |= static_cast<std::uint8_t>(1u << channel);
}

bool OPNAController::isMuteRhythm(int channel) const { return rhythm[channel].isMute; }
