#include "chip/fm_engine.hpp"

#include <algorithm>

namespace chip
{
namespace
{
/// Operator registers are laid out OP1, OP3, OP2, OP4 (offsets +0, +4, +8, +C).
constexpr unsigned operatorBySlot[4] = {0, 2, 1, 3};
/// Channel 3's special-mode registers 0xA8, 0xA9, 0xAA feed OP3, OP1, OP2.
constexpr unsigned channel3OperatorByRegister[3] = {2, 0, 1};
constexpr unsigned channel3 = 2;
}  // namespace

FmEngine::FmEngine() : tables(FmTables::instance()) { reset(); }

void FmEngine::reset()
{
    for (FmChannel& channel : channels)
        channel.reset();
    lfo_.reset();
    frequencies = {};
    channel3Frequencies = {};
    frequencyLatch = 0;
    channel3Latch = 0;
    keyMasks = {};
    channel3Mode = 0;
    sixChannels = false;
    csmKeysHeld = false;
    envelopeSubSample = 0;
    envelopeCounter_ = 0;
    pmPhase = 0;
    refreshLfo();
}

// FM registers of one port (port 1 repeats 0x30-0xB6 for channels 4-6):
//   0x22        LFO                    0x28        key on (both port 0 only)
//   0x30-0x9F   per operator: base + channel (0-2) + slot (+0 OP1, +4 OP3, +8 OP2, +C OP4)
//   0xA0-0xAE   F-numbers and blocks   0xB0-0xB2   feedback, algorithm
//   0xB4-0xB6   L/R, AMS, PMS
void FmEngine::writeRegister(unsigned port, std::uint8_t address, std::uint8_t value)
{
    port &= 1;
    if (address < 0x30) {
        if (port != 0) return;
        if (address == 0x22) {
            lfo_.setControl(value);
            refreshLfo();
        } else if (address == 0x28) {
            writeKeyOn(value);
        }
        return;
    }
    if (address >= 0xB8) return;
    // Within each group of four registers, the fourth (offset 3) addresses no channel.
    const unsigned slotChannel = address & 3;
    if (address >= 0xA0 && address < 0xB0) {
        writeFrequencyRegister(port, address, value);
        return;
    }
    if (slotChannel == 3) return;
    FmChannel& channel = channels[slotChannel + 3 * port];
    if (address < 0xA0) {
        writeOperatorRegister(channel.op(operatorBySlot[(address >> 2) & 3]), address >> 4, value);
    } else if (address < 0xB4) {
        channel.setFeedbackAlgorithm(value);
    } else {
        channel.setOutputLfoSensitivity(value);
    }
}

void FmEngine::writeOperatorRegister(FmOperator& op, unsigned group, std::uint8_t value)
{
    switch (group) {
    case 0x3:
        op.setDetuneMultiple(value);
        break;
    case 0x4:
        op.setTotalLevel(value);
        break;
    case 0x5:
        op.setKeyScaleAttackRate(value);
        break;
    case 0x6:
        op.setAmDecayRate(value);
        break;
    case 0x7:
        op.setSustainRate(value);
        break;
    case 0x8:
        op.setSustainLevelReleaseRate(value);
        break;
    default:
        op.setSsgEg(value);
        break;
    }
}

// 0xA4-0xA6 / 0xAC-0xAE: --BB BFFF  block, F-number bits 10-8. They only fill a latch;
// the low write that follows (0xA0-0xA2 / 0xA8-0xAA) moves low byte and latch into the
// channel. Every low write takes the latch as it stands, paired or not.
void FmEngine::writeFrequencyRegister(unsigned port, std::uint8_t address, std::uint8_t value)
{
    const unsigned index = address & 3;
    if (index == 3) return;
    const bool special = address >= 0xA8;
    if (special && port != 0) return;  // port 1 has no special-mode registers
    const bool high = address & 0x04;
    if (high) {
        (special ? channel3Latch : frequencyLatch) = value & 0x3F;
        return;
    }
    const std::uint8_t latch = special ? channel3Latch : frequencyLatch;
    const Frequency frequency{((latch & 7u) << 8) | value, (latch >> 3) & 7u};
    if (special) {
        channel3Frequencies[index] = frequency;
        applyChannel3Frequencies();
        return;
    }
    const unsigned channel = index + 3 * port;
    frequencies[channel] = frequency;
    if (channel == channel3)
        applyChannel3Frequencies();
    else
        channels[channel].setFrequency(frequency.fnumber, frequency.block);
}

void FmEngine::applyChannel3Frequencies()
{
    FmChannel& channel = channels[channel3];
    const Frequency& normal = frequencies[channel3];
    if (channel3Mode == 0) {
        channel.setFrequency(normal.fnumber, normal.block);
        return;
    }
    for (unsigned reg = 0; reg < 3; ++reg) {
        const Frequency& frequency = channel3Frequencies[reg];
        channel.setOperatorFrequency(channel3OperatorByRegister[reg], frequency.fnumber, frequency.block);
    }
    channel.setOperatorFrequency(3, normal.fnumber, normal.block);
}

void FmEngine::setChannel3Mode(unsigned mode)
{
    mode &= 3;
    if (mode == channel3Mode) return;
    const bool wasSpecial = channel3Mode != 0;
    channel3Mode = mode;
    if (wasSpecial != (mode != 0)) applyChannel3Frequencies();
}

// 0x28: KKKK -GCC  key lines OP4-OP1, group (channels 4-6), channel in group (3: none)
void FmEngine::writeKeyOn(std::uint8_t value)
{
    const unsigned inGroup = value & 3;
    if (inGroup == 3) return;
    const unsigned channel = inGroup + ((value & 0x04) && sixChannels ? 3 : 0);
    keyMasks[channel] = value >> 4;
    applyKeys(channel);
}

void FmEngine::applyKeys(unsigned channel)
{
    unsigned mask = keyMasks[channel];
    if (channel == channel3 && csmKeysHeld) mask = 0x0F;
    channels[channel].setKeys(mask);
}

void FmEngine::csmKeyOn()
{
    csmKeysHeld = true;
    applyKeys(channel3);
}

void FmEngine::refreshLfo()
{
    amDepth = lfo_.amDepth();
    pmPhase = lfo_.pmPhase();
}

// The envelope counter ticks on every third sample; the LFO steps every N samples.
void FmEngine::buildTimeline(int length)
{
    timeline.length = length;
    // The envelope counter ticks on the sample where the sub-sample count is 0.
    timeline.firstTick = static_cast<int>((3 - envelopeSubSample) % 3);
    timeline.firstCounter = envelopeCounter_;
    const auto n = static_cast<std::size_t>(length);
    std::fill_n(timeline.envelopeTick.begin(), n, std::int16_t{-1});
    for (auto i = static_cast<std::size_t>(timeline.firstTick); i < n; i += 3) {
        timeline.envelopeTick[i] = static_cast<std::int16_t>(envelopeCounter_);
        envelopeCounter_ = (envelopeCounter_ + 1) & 0xFFF;
    }
    envelopeSubSample = static_cast<unsigned>((envelopeSubSample + n) % 3);
    // The LFO moves on few samples: each one that may move it starts a stretch the
    // same AM depth and PM phase fill.
    for (std::size_t i = 0; i < n;) {
        if (lfo_.step()) refreshLfo();
        const unsigned quiet = lfo_.quietSteps(static_cast<unsigned>(n - i - 1));
        lfo_.skipQuiet(quiet);
        std::fill_n(timeline.amDepth.begin() + static_cast<std::ptrdiff_t>(i), quiet + 1,
                    static_cast<std::uint8_t>(amDepth));
        std::fill_n(timeline.pmPhase.begin() + static_cast<std::ptrdiff_t>(i), quiet + 1,
                    static_cast<std::uint8_t>(pmPhase));
        i += quiet + 1;
    }
    auto next = static_cast<std::uint8_t>(length);
    for (std::size_t i = n; i-- > 0;) {
        timeline.nextPmChange[i] = next;
        if (i > 0 && timeline.pmPhase[i] != timeline.pmPhase[i - 1]) next = static_cast<std::uint8_t>(i);
    }
}

// Channel by channel over short stretches: the channels share nothing within a
// stretch but the timeline, so this gives the same samples as going sample by sample.
void FmEngine::render(std::int32_t* left, std::int32_t* right, int n)
{
    while (n > 0) {
        // A CSM key on lasts one sample: the operators then fall back to the register's keys.
        const int length = csmKeysHeld ? 1 : std::min(n, FmChannel::maxBlock);
        buildTimeline(length);
        for (FmChannel& channel : channels)
            channel.render(timeline, left, right, tables);
        if (csmKeysHeld) {
            csmKeysHeld = false;
            applyKeys(channel3);
        }
        left += length;
        right += length;
        n -= length;
    }
}
}  // namespace chip
