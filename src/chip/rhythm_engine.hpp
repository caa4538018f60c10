#pragma once

#include "chip/adpcm_a_decoder.hpp"
#include "chip/drum_rom.hpp"

#include <array>
#include <cstdint>

namespace chip
{
/// The six rhythm voices (ADPCM-A from the drum image), clocked once per FM sample.
/// A voice takes one nibble every third FM sample (master clock / 432), the half-rate
/// voices every sixth, and holds its value in between; it stops when it asks for the
/// nibble after its region's end byte.
class RhythmEngine
{
public:
    RhythmEngine();
    /// Power-on state: all voices stopped, levels and pans 0.
    void reset();

    void writeRegister(std::uint8_t address, std::uint8_t value);  // port-0 0x10-0x1F

    /// One FM sample: adds the voices' output (16-bit output domain) to left/right.
    void clock(std::int32_t& left, std::int32_t& right);
    /// n FM samples of clock(), adding into the arrays.
    void render(std::int32_t* left, std::int32_t* right, int n);

    /// Bit v: voice v reaches the output (all play either way); kept over resets.
    void setAudibleVoices(unsigned mask);

    /// Whether the voice (0 BD ... 5 RIM) is still sounding its drum.
    bool isPlaying(int voice) const { return voices[static_cast<std::size_t>(voice) % voices.size()].playing; }

private:
    struct Voice
    {
        AdpcmADecoder decoder;
        std::uint16_t address = 0;  // byte address in the image
        bool lowNibbleNext = false;
        bool endReached = false;  // the end byte has been consumed
        bool playing = false;
        std::uint8_t control = 0;  // 0x18-0x1D: L, R, instrument level
    };

    void keyOn(Voice& voice, const DrumRom::Region& region);
    void stepVoice(Voice& voice, const DrumRom::Region& region);
    int output(const Voice& voice) const;
    void mixVoices();

    std::array<Voice, DrumRom::voiceCount> voices{};
    std::uint8_t totalLevel = 0;
    unsigned audibleVoices = 0x3F;
    int stepPhase = 0;  // FM samples into the current six-sample cycle
    // The voices' 16-bit sums as of the last step or register write.
    std::int32_t mixLeft = 0;
    std::int32_t mixRight = 0;
    bool anyPlaying = false;
};
}  // namespace chip
