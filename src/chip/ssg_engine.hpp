#pragma once

#include <array>
#include <cstdint>

namespace chip
{
/// The SSG part of the YM2608 (YM2149 style: three square-wave channels, one noise
/// generator, one 32-step envelope), stepped once per SSG tick (master clock / 32).
///
/// The chip sums its three unipolar channel outputs on an analog pin; boards AC-couple
/// that sum. nextSample() gives the sum after a gentle DC-blocking high-pass, signed.
///
/// Level choice: one channel at full fixed level swings 0 .. 1100 before the DC block,
/// i.e. a square of about +-550 after it; the adaptor doubles SSG samples, giving
/// +-1100 = 0.27 x one full FM carrier (+-4084), the balance of PC-98 boards.
class SsgEngine
{
public:
    static constexpr int channelCount = 3;
    /// Output of one channel at full level (volume index 31), before the DC block.
    static constexpr int fullChannelLevel = 1100;

    SsgEngine();
    /// Power-on state: all registers 0 (silent), counters and DC block cleared.
    void reset();

    void writeRegister(std::uint8_t address, std::uint8_t value);  // 0x00-0x0F (masked)
    std::uint8_t readRegister(std::uint8_t address) const;
    /// The bits of a value the register keeps.
    static std::uint8_t registerValue(std::uint8_t address, std::uint8_t value);

    /// Advances the generators by one SSG tick and returns the mixed, DC-blocked output.
    std::int16_t nextSample();
    /// n ticks of nextSample(), each sample doubled into both sides. The stretches
    /// between audible changes run as one loop over the DC block alone.
    void renderDoubled(std::int32_t* left, std::int32_t* right, int n);

    /// Bit c: channel c reaches the output (all run either way); kept over resets.
    void setAudibleChannels(unsigned mask);

    /// The 32-step volume index (0-31) the channel outputs while it is "on".
    int channelVolumeIndex(int channel) const;
    /// The envelope generator's current 32-step index (0-31).
    int envelopeIndex() const { return envelopeVolume; }

private:
    void decodeRegister(std::uint8_t address);
    void restartEnvelope();
    static constexpr std::uint32_t noiseRegisterBits = 17;
    static constexpr std::uint32_t noiseShiftsAtOnce = 14;
    void shiftNoise(std::uint32_t shifts);  // 1 to noiseShiftsAtOnce
    void stepEnvelope();
    void catchUp();
    void scheduleNextChange();
    void mixChannels();
    void blockDcOver(std::int32_t* left, std::int32_t* right, int n);

    // Each channel goes through its own DC block before the sum, so that the channels
    // add up (to the bit) to what they give one by one. A block is kept as the distance
    // from its running mean up to the channel's level, in 16.16 fixed point: each tick the
    // mean closes 1/8192 of that distance (rounded down), and the channel gives its level
    // less the rounded mean, which is the distance rounded half down. The three blocks run
    // side by side in the lanes of one vector; the fourth lane stays 0.
    using DcLanes = std::int32_t __attribute__((vector_size(16)));
    static DcLanes blockDcTick(DcLanes& distances)
    {
        distances -= distances >> dcBlockShift;
        return (distances + ((std::int32_t{1} << (dcFractionBits - 1)) - 1)) >> dcFractionBits;
    }
    std::int16_t blockDc()
    {
        const DcLanes blocked = blockDcTick(dcDistances);
        return static_cast<std::int16_t>(blocked[0] + blocked[1] + blocked[2]);
    }

    // The DC block is a leaky mean: 1 - 2^-13 per tick gives a corner of
    // 249600 / (2 pi 8192) = 4.85 Hz, low enough to leave the lowest tone (30 Hz) its
    // shape, close to the AC coupling of the boards.
    static constexpr int dcBlockShift = 13;
    static constexpr int dcFractionBits = 16;

    std::array<std::uint8_t, 16> registers{};
    // Decoded from the registers when written.
    std::array<std::uint32_t, channelCount> tonePeriod{};
    std::uint32_t noiseShiftTicks = 2;
    std::uint32_t envelopePeriod = 1;
    std::array<bool, channelCount> followsEnvelope{};
    std::array<int, channelCount> fixedVolumeIndex{};
    unsigned voicedChannels = 0;  // bit c: channel c follows the envelope or has a fixed level above 0
    // The same per lane of the DC blocks: each channel's fixed output level, and all ones
    // where it follows the envelope instead.
    DcLanes fixedLevels{};
    DcLanes envelopeLanes{};

    std::array<std::uint32_t, channelCount> toneCounter{};
    unsigned toneHighChannels = 0;  // bit c: channel c's tone output is high

    std::uint32_t noiseCounter = 0;
    std::uint32_t noiseShiftRegister = 1;

    std::uint32_t envelopeCounter = 0;
    int envelopeStep = 31;   // counts down through a segment
    int envelopeInvert = 0;  // 0 or 31: XORed onto the step to give rising segments
    int envelopeVolume = 0;
    bool envelopeHeld = false;

    // The generators run lazily: ticks since they last ran, and the tick (counted the same
    // way) on which something audible changes next.
    std::uint32_t pendingTicks = 0;
    std::uint32_t ticksToChange = 1;
    DcLanes channelLevels{};  // each channel's output, current as of the last run
    unsigned audibleChannels = 0x7;
    // Each channel's level less its running mean, 16.16 fixed point: within +-1100 << 16.
    DcLanes dcDistances{};
};
}  // namespace chip
