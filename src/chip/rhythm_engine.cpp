#include "chip/rhythm_engine.hpp"

#include <algorithm>

namespace chip
{
namespace
{
// Register map (port 0):
//   0x10       bit 7 DM (0 key on, 1 dump), bits 5-0 voices BD SD TOP HH TOM RIM
//   0x11       bits 5-0 rhythm total level (63 = loudest)
//   0x18-0x1D  per voice: bit 7 L, bit 6 R, bits 4-0 instrument level (31 = loudest)
constexpr std::uint8_t registerKey = 0x10;
constexpr std::uint8_t registerTotalLevel = 0x11;
constexpr std::uint8_t registerVoiceFirst = 0x18;

constexpr std::uint8_t keyDump = 0x80;
constexpr std::uint8_t outputLeft = 0x80;
constexpr std::uint8_t outputRight = 0x40;

// The voices take a nibble on every third FM sample (master clock / 432); the half-rate
// voices on every second of those. One cycle of the counter covers both. The counter is
// shared and free-running, as the chip's step clock is: a key-on waits for the next step
// (which of the two half-rate phases the chip uses is not published; we take the first).
constexpr int samplesPerStep = 3;
constexpr int samplesPerCycle = 2 * samplesPerStep;

constexpr int silentAttenuation = 63;

// The chip sums the six voices in a 16-bit register that wraps.
std::int32_t wrapTo16Bits(std::int32_t sum) { return static_cast<std::int16_t>(static_cast<std::uint16_t>(sum)); }
}  // namespace

RhythmEngine::RhythmEngine() { reset(); }

void RhythmEngine::reset()
{
    for (Voice& voice : voices) {
        voice = Voice{};
    }
    totalLevel = 0;
    stepPhase = 0;
    mixVoices();
}

void RhythmEngine::writeRegister(std::uint8_t address, std::uint8_t value)
{
    if (address == registerKey) {
        for (std::size_t i = 0; i < voices.size(); ++i) {
            if (!((value >> i) & 1)) {
                continue;
            }
            if (value & keyDump) {
                voices[i].playing = false;
            } else {
                keyOn(voices[i], DrumRom::regions[i]);
            }
        }
    } else if (address == registerTotalLevel) {
        totalLevel = value & 0x3F;
    } else if (address >= registerVoiceFirst && address < registerVoiceFirst + DrumRom::voiceCount) {
        voices[address - registerVoiceFirst].control = value;
    }
    mixVoices();
}

void RhythmEngine::setAudibleVoices(unsigned mask)
{
    audibleVoices = mask & 0x3F;
    mixVoices();
}

void RhythmEngine::keyOn(Voice& voice, const DrumRom::Region& region)
{
    voice.decoder.reset();
    voice.address = region.start;
    voice.lowNibbleNext = false;
    voice.endReached = false;
    voice.playing = true;
}

void RhythmEngine::stepVoice(Voice& voice, const DrumRom::Region& region)
{
    // The voice stops when it asks for the nibble after its end byte, so the last nibble
    // sounds for a full step like every other.
    if (voice.endReached) {
        voice.playing = false;
        return;
    }
    const std::uint8_t byte = DrumRom::image()[voice.address];
    // High nibble first.
    voice.decoder.decode(voice.lowNibbleNext ? byte & 0x0F : byte >> 4);
    if (!voice.lowNibbleNext) {
        voice.lowNibbleNext = true;
        return;
    }
    voice.lowNibbleNext = false;
    if (voice.address == region.end) {
        voice.endReached = true;
    } else {
        ++voice.address;
    }
}

int RhythmEngine::output(const Voice& voice) const
{
    // Both levels count 0.75 dB per unit. Eight units halve the value (the shift); the
    // units in between step a multiplier from 15 down to 8.
    const int attenuation = (31 - (voice.control & 0x1F)) + (63 - totalLevel);
    if (attenuation >= silentAttenuation) {
        return 0;
    }
    const int multiplier = 15 - (attenuation & 7);
    const int shift = attenuation >> 3;
    // value x mul / 8, shifted, in the 16-bit output domain with the two low bits clear.
    return ((voice.decoder.value() * multiplier) >> (3 + shift)) * 4;
}

// The sums only change when a voice steps or a register is written, so they are kept
// between those moments instead of being built on every sample.
void RhythmEngine::mixVoices()
{
    std::int32_t sumLeft = 0;
    std::int32_t sumRight = 0;
    anyPlaying = false;
    for (std::size_t i = 0; i < voices.size(); ++i) {
        const Voice& voice = voices[i];
        if (!voice.playing) {
            continue;
        }
        anyPlaying = true;
        if (!((audibleVoices >> i) & 1)) {
            continue;
        }
        const int value = output(voice);
        if (voice.control & outputLeft) {
            sumLeft += value;
        }
        if (voice.control & outputRight) {
            sumRight += value;
        }
    }
    mixLeft = wrapTo16Bits(sumLeft);
    mixRight = wrapTo16Bits(sumRight);
}

void RhythmEngine::clock(std::int32_t& left, std::int32_t& right)
{
    const bool fullRateStep = stepPhase % samplesPerStep == 0;
    const bool halfRateStep = stepPhase == 0;
    if (++stepPhase == samplesPerCycle) {
        stepPhase = 0;
    }
    if (fullRateStep && anyPlaying) {
        for (std::size_t i = 0; i < voices.size(); ++i) {
            const DrumRom::Region& region = DrumRom::regions[i];
            if (voices[i].playing && (!region.halfRate || halfRateStep)) {
                stepVoice(voices[i], region);
            }
        }
        mixVoices();
    }
    if (anyPlaying) {
        left += mixLeft;
        right += mixRight;
    }
}

void RhythmEngine::render(std::int32_t* left, std::int32_t* right, int n)
{
    int i = 0;
    while (i < n) {
        // Stopped voices stay stopped until a key on: only the step counter moves.
        if (!anyPlaying) {
            stepPhase = (stepPhase + (n - i)) % samplesPerCycle;
            return;
        }
        if (stepPhase % samplesPerStep == 0) {
            clock(left[i], right[i]);
            ++i;
            continue;
        }
        // Between steps the mix holds.
        const int hold = std::min(samplesPerStep - stepPhase % samplesPerStep, n - i);
        for (const int end = i + hold; i < end; ++i) {
            left[i] += mixLeft;
            right[i] += mixRight;
        }
        stepPhase = (stepPhase + hold) % samplesPerCycle;
    }
}
}  // namespace chip
