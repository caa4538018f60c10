#pragma once

#include "chip/fm_channel.hpp"
#include "chip/fm_lfo.hpp"
#include "chip/fm_tables.hpp"

#include <array>
#include <cstdint>

namespace chip
{
/// The six FM channels of the YM2608 with what they share: the LFO, the global
/// envelope counter, the F-number latches, the key-on register and channel 3's
/// special and CSM modes. Decodes the FM registers of both ports.
class FmEngine
{
public:
    static constexpr unsigned channelCount = 6;

    FmEngine();
    /// Power-on state: all registers 0 except the L/R bits, every operator silent.
    void reset();

    /// An FM register write: 0x22 and 0x28 (port 0 only) and 0x30-0xB6 of either port
    /// (port 1 holds channels 4-6). Other addresses are ignored.
    void writeRegister(unsigned port, std::uint8_t address, std::uint8_t value);

    /// Channel 3 mode from register 0x27 bits 7-6: 0 normal, 1 and 3 special
    /// (per-operator frequencies), 2 CSM (special, plus key on by timer A).
    void setChannel3Mode(unsigned mode);
    /// Register 0x29 bit 7. While clear (as after reset), key-on writes for channels
    /// 4-6 land on channels 1-3.
    void setSixChannelMode(bool enabled) { sixChannels = enabled; }
    /// A timer A overflow in CSM mode: keys channel 3's operators on for one sample.
    void csmKeyOn();

    /// Renders n FM samples, adding each channel's output to the sides it is switched
    /// on for.
    void render(std::int32_t* left, std::int32_t* right, int n);
    /// One FM sample.
    void clock(std::int32_t& left, std::int32_t& right) { render(&left, &right, 1); }
    /// Bit c: channel c reaches the output (all run either way).
    void setAudibleChannels(unsigned mask)
    {
        for (unsigned c = 0; c < channelCount; ++c)
            channels[c].setAudible((mask >> c) & 1);
    }

    const FmChannel& channel(unsigned index) const { return channels[index % channelCount]; }
    const FmLfo& lfo() const { return lfo_; }
    unsigned envelopeCounter() const { return envelopeCounter_; }

private:
    void writeOperatorRegister(FmOperator& op, unsigned group, std::uint8_t value);
    void writeFrequencyRegister(unsigned port, std::uint8_t address, std::uint8_t value);
    void writeKeyOn(std::uint8_t value);
    void applyKeys(unsigned channel);
    void applyChannel3Frequencies();
    void buildTimeline(int length);
    void refreshLfo();

    struct Frequency
    {
        unsigned fnumber = 0;
        unsigned block = 0;
    };

    const FmTables& tables;
    std::array<FmChannel, channelCount> channels{};
    FmLfo lfo_;
    FmChannel::Timeline timeline;

    std::array<Frequency, channelCount> frequencies{};
    // Channel 3's special-mode frequencies, indexed by register (0xA8, 0xA9, 0xAA).
    std::array<Frequency, 3> channel3Frequencies{};
    std::uint8_t frequencyLatch = 0;  // 0xA4-0xA6, shared by every channel
    std::uint8_t channel3Latch = 0;   // 0xAC-0xAE

    std::array<std::uint8_t, channelCount> keyMasks{};  // 0x28 bits 7-4 per channel
    unsigned channel3Mode = 0;
    bool sixChannels = false;
    bool csmKeysHeld = false;

    unsigned envelopeSubSample = 0;
    unsigned envelopeCounter_ = 0;  // 12 bits, one step per three samples
    unsigned amDepth = 0;
    unsigned pmPhase = 0;
};
}  // namespace chip
