#include "chip/ssg_engine.hpp"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace chip
{
namespace
{
// Register map (port 0):
//   0x00-0x05  tone period of A, B, C: fine 8 bits, coarse 4 bits
//   0x06       noise period, 5 bits
//   0x07       mixer: bits 0-2 tone off A-C, bits 3-5 noise off A-C, bits 6-7 I/O direction
//   0x08-0x0A  level of A-C: bit 4 = follow the envelope, bits 3-0 fixed level
//   0x0B/0x0C  envelope period fine / coarse (16 bits)
//   0x0D       envelope shape: CONT ATT ALT HOLD (a write restarts the envelope)
//   0x0E/0x0F  I/O ports A / B
constexpr std::array<std::uint8_t, 16> registerMasks{0xFF, 0x0F, 0xFF, 0x0F, 0xFF, 0x0F, 0x1F, 0xFF,
                                                     0x1F, 0x1F, 0x1F, 0xFF, 0xFF, 0x0F, 0xFF, 0xFF};

constexpr std::uint8_t registerNoisePeriod = 0x06;
constexpr std::uint8_t registerMixer = 0x07;
constexpr std::uint8_t registerLevelA = 0x08;
constexpr std::uint8_t registerEnvelopeFine = 0x0B;
constexpr std::uint8_t registerEnvelopeCoarse = 0x0C;
constexpr std::uint8_t registerEnvelopeShape = 0x0D;

constexpr std::uint8_t shapeHold = 0x01;
constexpr std::uint8_t shapeAlternate = 0x02;
constexpr std::uint8_t shapeAttack = 0x04;
constexpr std::uint8_t shapeContinue = 0x08;

constexpr int maximumStep = 31;

// The 32-step DAC curve of the chip's SSG (die-level measurement), full scale 1.0.
constexpr std::array<double, 32> dacCurve{0.0,    0.0,    0.0049, 0.0075, 0.0105, 0.0131, 0.0156, 0.0183,
                                          0.0228, 0.0276, 0.0321, 0.0367, 0.0448, 0.0535, 0.0626, 0.0713,
                                          0.0884, 0.1057, 0.1225, 0.1392, 0.1691, 0.2013, 0.2348, 0.2670,
                                          0.3307, 0.3951, 0.4573, 0.5196, 0.6316, 0.7528, 0.8787, 1.0};

constexpr int roundToInt(double value) { return static_cast<int>(value + 0.5); }

constexpr std::array<std::int16_t, 32> makeLevelTable()
{
    std::array<std::int16_t, 32> table{};
    for (std::size_t i = 0; i < table.size(); ++i) {
        table[i] = static_cast<std::int16_t>(roundToInt(dacCurve[i] * SsgEngine::fullChannelLevel));
    }
    return table;
}
constexpr std::array<std::int16_t, 32> levelTable = makeLevelTable();

// A period of 0 counts like 1 on the chip (tone and noise); the envelope is treated the same.
std::uint32_t atLeastOne(std::uint32_t period) { return period == 0 ? 1 : period; }

// The generators' counters count ticks up and fire on the tick that brings them to their
// period, restarting from 0; a counter already past a period just lowered fires on the
// next tick.
std::uint32_t ticksToFire(std::uint32_t counter, std::uint32_t period)
{
    return counter >= period ? 1 : period - counter;
}

// Advances such a counter by `ticks` at once; returns how often it fired.
std::uint32_t advanceCounter(std::uint32_t& counter, std::uint32_t period, std::uint32_t ticks)
{
    const std::uint32_t first = ticksToFire(counter, period);
    if (ticks < first) {
        counter += ticks;
        return 0;
    }
    const std::uint32_t afterFirst = ticks - first;
    if (afterFirst < period) {  // the usual case: it fires once, on the tick that was due
        counter = afterFirst;
        return 1;
    }
    counter = afterFirst % period;
    return 1 + afterFirst / period;
}

// Longest stretch of ticks left unprocessed when nothing audible moves; bounds the work
// of one catch-up.
constexpr std::uint32_t longestSkip = 1u << 16;
}  // namespace

SsgEngine::SsgEngine() { reset(); }

void SsgEngine::reset()
{
    registers.fill(0);
    for (std::uint8_t address = 0; address < registers.size(); ++address) {
        decodeRegister(address);
    }
    toneCounter.fill(0);
    toneHighChannels = 0;
    noiseCounter = 0;
    noiseShiftRegister = 1;
    channelLevels = DcLanes{};
    dcDistances = DcLanes{};
    pendingTicks = 0;
    restartEnvelope();
    mixChannels();
    scheduleNextChange();
}

void SsgEngine::writeRegister(std::uint8_t address, std::uint8_t value)
{
    // The ticks before the write run with the old values.
    catchUp();
    address &= 0x0F;
    registers[address] = registerValue(address, value);
    decodeRegister(address);
    if (address == registerEnvelopeShape) {
        restartEnvelope();
    }
    mixChannels();
    scheduleNextChange();
}

// Keeps the per-tick path free of register decoding: periods and fixed levels are
// worked out once, when written.
void SsgEngine::decodeRegister(std::uint8_t address)
{
    if (address < 2 * channelCount) {
        const std::size_t channel = address / 2;
        tonePeriod[channel] =
            atLeastOne(registers[2 * channel] | (static_cast<std::uint32_t>(registers[2 * channel + 1]) << 8));
    } else if (address == registerNoisePeriod) {
        noiseShiftTicks = 2 * atLeastOne(registers[registerNoisePeriod]);
    } else if (address >= registerLevelA && address < registerLevelA + channelCount) {
        const std::size_t channel = address - registerLevelA;
        const std::uint8_t level = registers[address];
        followsEnvelope[channel] = (level & 0x10) != 0;
        // Fixed level L sits on the odd steps of the 32-step curve: 2L + 1 (L = 0 is silent).
        const int fixed = level & 0x0F;
        fixedVolumeIndex[channel] = fixed == 0 ? 0 : 2 * fixed + 1;
        fixedLevels[channel] = levelTable[static_cast<std::size_t>(fixedVolumeIndex[channel])];
        envelopeLanes[channel] = followsEnvelope[channel] ? -1 : 0;
        const unsigned bit = 1u << channel;
        voicedChannels = (voicedChannels & ~bit) | (followsEnvelope[channel] || fixed != 0 ? bit : 0);
    } else if (address == registerEnvelopeFine || address == registerEnvelopeCoarse) {
        envelopePeriod = atLeastOne(registers[registerEnvelopeFine] |
                                    (static_cast<std::uint32_t>(registers[registerEnvelopeCoarse]) << 8));
    }
}

void SsgEngine::setAudibleChannels(unsigned mask)
{
    catchUp();
    audibleChannels = mask & 0x7;
    mixChannels();
    scheduleNextChange();
}

std::uint8_t SsgEngine::readRegister(std::uint8_t address) const { return registers[address & 0x0F]; }

std::uint8_t SsgEngine::registerValue(std::uint8_t address, std::uint8_t value)
{
    return value & registerMasks[address & 0x0F];
}

int SsgEngine::channelVolumeIndex(int channel) const
{
    const std::size_t index = static_cast<std::size_t>(channel) % channelCount;
    return followsEnvelope[index] ? envelopeVolume : fixedVolumeIndex[index];
}

void SsgEngine::restartEnvelope()
{
    envelopeCounter = 0;
    envelopeStep = maximumStep;
    envelopeInvert = (registers[registerEnvelopeShape] & shapeAttack) ? maximumStep : 0;
    envelopeVolume = envelopeStep ^ envelopeInvert;
    envelopeHeld = false;
}

// 17-bit LFSR, shift-right form: bit 0 XOR bit 3 enters at bit 16 (x^17 + x^14 + 1).
// Up to fourteen shifts run at once: their feedback bits only read bits that are in the
// register already (bit j and bit j + 3), and they land above the old bits that are left.
void SsgEngine::shiftNoise(std::uint32_t shifts)
{
    const std::uint32_t feedback = (noiseShiftRegister ^ (noiseShiftRegister >> 3)) & ((1u << shifts) - 1);
    noiseShiftRegister = (noiseShiftRegister >> shifts) | (feedback << (noiseRegisterBits - shifts));
    if (noiseShiftRegister == 0) {
        noiseShiftRegister = 1;  // the die forces a one back in; never happens from a non-zero state
    }
}

void SsgEngine::stepEnvelope()
{
    if (envelopeStep > 0) {
        --envelopeStep;
    } else {
        // End of a 32-step segment.
        const std::uint8_t shape = registers[registerEnvelopeShape];
        if (!(shape & shapeContinue)) {
            envelopeInvert = 0;
            envelopeHeld = true;
        } else {
            if (shape & shapeAlternate) {
                envelopeInvert ^= maximumStep;
            }
            if (shape & shapeHold) {
                envelopeHeld = true;
            } else {
                envelopeStep = maximumStep;
            }
        }
    }
    envelopeVolume = envelopeStep ^ envelopeInvert;
}

// Runs every generator over the ticks since the last catch-up. Only the current tick can
// change the output (scheduleNextChange saw to that); generators that cannot be heard
// may have fired any number of times in between and just land in their right state.
void SsgEngine::catchUp()
{
    const std::uint32_t ticks = pendingTicks;
    pendingTicks = 0;
    for (std::size_t channel = 0; channel < channelCount; ++channel) {
        // The output flips every `period` ticks: one cycle is 2 x period ticks of clock / 32,
        // so f = clock / (64 x period).
        toneHighChannels ^= (advanceCounter(toneCounter[channel], tonePeriod[channel], ticks) & 1) << channel;
    }
    // The noise counter runs at half the tick rate: a shift every 2 x period ticks.
    std::uint32_t shifts = advanceCounter(noiseCounter, noiseShiftTicks, ticks);
    for (; shifts >= noiseShiftsAtOnce; shifts -= noiseShiftsAtOnce) {
        shiftNoise(noiseShiftsAtOnce);
    }
    if (shifts > 0) {
        shiftNoise(shifts);
    }
    // The running envelope is always scheduled, so it steps at most once here.
    if (!envelopeHeld && advanceCounter(envelopeCounter, envelopePeriod, ticks) > 0) {
        stepEnvelope();
    }
    mixChannels();
    scheduleNextChange();
}

// How many ticks until something that can be heard moves: a tone that is switched on in a
// sounding channel, the noise when such a channel uses it, or the envelope while it runs
// (always, so that its current step can be read at any time).
void SsgEngine::scheduleNextChange()
{
    const unsigned mixer = registers[registerMixer];
    std::uint32_t ticks = longestSkip;
    for (unsigned tones = voicedChannels & ~mixer & 0x7; tones != 0; tones &= tones - 1) {
        const auto channel = static_cast<std::size_t>(__builtin_ctz(tones));
        ticks = std::min(ticks, ticksToFire(toneCounter[channel], tonePeriod[channel]));
    }
    if ((voicedChannels & ~(mixer >> 3)) != 0) {
        // The noise is heard through bit 0, and the next sixteen shifts bring bits 1-16
        // down to it in turn: the first of them that differs from bit 0 is the change.
        const std::uint32_t differing = (noiseShiftRegister ^ (0u - (noiseShiftRegister & 1))) & 0x1FFFE;
        const std::uint32_t shifts = differing == 0 ? 16 : static_cast<std::uint32_t>(__builtin_ctz(differing));
        ticks = std::min(ticks, ticksToFire(noiseCounter, noiseShiftTicks) + (shifts - 1) * noiseShiftTicks);
    }
    if (!envelopeHeld) {
        ticks = std::min(ticks, ticksToFire(envelopeCounter, envelopePeriod));
    }
    ticksToChange = ticks;
}

void SsgEngine::mixChannels()
{
    const unsigned mixer = registers[registerMixer];
    const unsigned noiseHigh = (noiseShiftRegister & 1) != 0 ? 0x7 : 0;
    // A channel sounds while each of its generators is either switched off or high; with
    // both switched off it holds its level: the DC that volume-register sample playback
    // relies on.
    const unsigned sounding = audibleChannels & (mixer | toneHighChannels) & ((mixer >> 3) | noiseHigh);
    const DcLanes envelopeLevels = DcLanes{} + levelTable[static_cast<std::size_t>(envelopeVolume)];
    const DcLanes soundingLanes = ((DcLanes{} + static_cast<std::int32_t>(sounding)) & DcLanes{1, 2, 4, 0}) != 0;
    const DcLanes levels = ((envelopeLevels & envelopeLanes) | (fixedLevels & ~envelopeLanes)) & soundingLanes;
    // The running means stay where they are: the distances up to the levels move with them.
    dcDistances += (levels - channelLevels) * (std::int32_t{1} << dcFractionBits);
    channelLevels = levels;
}

std::int16_t SsgEngine::nextSample()
{
    // Most ticks move nothing that can be heard: the generators are only run when
    // something audible is due, or a register is written.
    if (++pendingTicks == ticksToChange) {
        catchUp();
    }
    return blockDc();
}

// n ticks on which no level changes. A channel less than 1/8 step (2^13) from its mean
// gives 0 throughout: at or below its level the mean no longer moves (the step it would
// close rounds down to 0), above it the mean falls by one unit a tick until it meets
// the level, which can be worked out at once. That is silence, or a held level, once
// settled; with all three so, the blocks need not run tick by tick.
void SsgEngine::blockDcOver(std::int32_t* left, std::int32_t* right, int n)
{
    constexpr std::int32_t settled = std::int32_t{1} << dcBlockShift;
    bool allSettled = true;
    for (std::size_t channel = 0; channel < channelCount; ++channel) {
        allSettled = allSettled && dcDistances[channel] >= -settled && dcDistances[channel] < settled;
    }
    if (allSettled) {
        for (std::size_t channel = 0; channel < channelCount; ++channel) {
            dcDistances[channel] =
                dcDistances[channel] < 0 ? std::min(0, dcDistances[channel] + n) : dcDistances[channel];
        }
        std::fill_n(left, n, 0);
        std::fill_n(right, n, 0);
        return;
    }
    DcLanes distances = dcDistances;  // a local copy stays in a register while the output is written
    int done = 0;
    // Four ticks at a time, the four sums taken at once: the channels' outputs of tick t,
    // in the lanes of blockedT, are turned so that the three of tick t add up in lane t.
    for (; done + 4 <= n; done += 4) {
        const DcLanes blocked0 = blockDcTick(distances);
        const DcLanes blocked1 = blockDcTick(distances);
        const DcLanes blocked2 = blockDcTick(distances);
        const DcLanes blocked3 = blockDcTick(distances);
#if defined(__SSE2__)
        // The outputs fit in 16 bits (within +-fullChannelLevel): packed to that width,
        // neighbouring lanes add in one multiply-add, and the last one doubles them.
        const __m128i ones = _mm_set1_epi16(1);
        const __m128i pairs01 = _mm_madd_epi16(_mm_packs_epi32(__m128i(blocked0), __m128i(blocked1)), ones);
        const __m128i pairs23 = _mm_madd_epi16(_mm_packs_epi32(__m128i(blocked2), __m128i(blocked3)), ones);
        const __m128i doubled = _mm_madd_epi16(_mm_packs_epi32(pairs01, pairs23), _mm_set1_epi16(2));
#else
        const DcLanes pairs01 = __builtin_shufflevector(blocked0, blocked1, 0, 4, 1, 5) +
                                __builtin_shufflevector(blocked0, blocked1, 2, 6, 3, 7);
        const DcLanes pairs23 = __builtin_shufflevector(blocked2, blocked3, 0, 4, 1, 5) +
                                __builtin_shufflevector(blocked2, blocked3, 2, 6, 3, 7);
        const DcLanes sums = __builtin_shufflevector(pairs01, pairs23, 0, 1, 4, 5) +
                             __builtin_shufflevector(pairs01, pairs23, 2, 3, 6, 7);
        const DcLanes doubled = sums + sums;
#endif
        std::memcpy(left + done, &doubled, sizeof doubled);
        std::memcpy(right + done, &doubled, sizeof doubled);
    }
    for (; done < n; ++done) {
        const DcLanes blocked = blockDcTick(distances);
        left[done] = right[done] = 2 * (blocked[0] + blocked[1] + blocked[2]);
    }
    dcDistances = distances;
}

void SsgEngine::renderDoubled(std::int32_t* left, std::int32_t* right, int n)
{
    int done = 0;
    while (done < n) {
        // The ticks before the one on which something audible is due leave the mix alone.
        const int quiet = static_cast<int>(
            std::min<std::uint32_t>(ticksToChange - pendingTicks - 1, static_cast<std::uint32_t>(n - done)));
        pendingTicks += static_cast<std::uint32_t>(quiet);
        blockDcOver(left + done, right + done, quiet);
        done += quiet;
        if (done == n) break;
        left[done] = right[done] = 2 * nextSample();
        ++done;
    }
}
}  // namespace chip
