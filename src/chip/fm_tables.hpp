#pragma once

#include <array>
#include <cstdint>

namespace chip
{
/// The FM block's ROMs and the published tables that drive it, built once from their
/// formulas and shared by every engine. The render loop keeps a reference to the one
/// instance, so the hot tables stay together in a few cache lines.
class FmTables
{
public:
    static const FmTables& instance();

    /// Quarter-wave log-sine ROM in 4.8 fixed point (1/256 of a factor of two):
    ///   logSine[i] = round(-log2(sin((i + 0.5) * pi / 512)) * 256), 0 .. 2137.
    std::uint16_t logSine(unsigned quarterIndex) const { return logSine_[quarterIndex & 0xFF]; }

    /// The log-sine ROM read at a full 10-bit phase, the way the chip reads it: bit 8
    /// mirrors the quarter wave, bit 9 is the sign, given as an offset of
    /// linearTableSize into signedLinear's negative half.
    std::uint16_t sineEntry(unsigned phase) const { return sineEntries[phase & 0x3FF]; }
    static constexpr std::uint16_t negativeHalf = 24 * 256;

    /// Exponent ROM: exponent[i] = round((2^(i / 256) - 1) * 1024), 0 .. 1018.
    std::uint16_t exponent(unsigned index) const { return exponent_[index & 0xFF]; }

    /// Linear magnitude of a 13-bit attenuation A (log-sine + 4 x envelope), the way the
    /// chip reads its exponent ROM: ((exponent[255 - (A & 255)] + 1024) * 4) >> (A >> 8).
    /// Gives 0 .. 8168; 0 once A >> 8 reaches 13.
    int attenuationToLinear(unsigned attenuation) const
    {
        return linearMantissa[attenuation & 0xFF] >> (attenuation >> 8);
    }
    /// The same, read from one table, for a log-sine value plus 4 x an attenuation of
    /// at most 832 + the deepest AM (126): under linearTableSize.
    static constexpr unsigned linearTableSize = negativeHalf;
    /// The signed output of a sine entry plus 4 x such an attenuation: the magnitude,
    /// negated in the negative half.
    int signedLinear(unsigned entryPlusAttenuation) const { return signedLinear_[entryPlusAttenuation]; }

    /// Detune offset in phase-generator units (added before the multiplier), for a key
    /// code 0-31 and the 3-bit DT field: 0 and 4 give 0, 5-7 the negatives of 1-3.
    int detune(unsigned keyCode, unsigned dt) const { return detune_[dt & 7][keyCode & 31]; }

    /// Envelope increment of an effective rate (0-63) at a step of its 8-entry row.
    unsigned envelopeIncrement(unsigned rate, unsigned step) const { return envelopeRows[rate][step & 7]; }
    /// How far the global envelope counter is shifted for a rate: the rate acts only on
    /// ticks where the low `shift` bits of the counter are 0 (11 - rate / 4, at least 0).
    static constexpr unsigned envelopeCounterShift(unsigned rate) { return rate < 44 ? 11 - rate / 4 : 0; }

    /// Signed phase-modulation offset added to the 12-bit 2 x F-number, for an 11-bit
    /// F-number, PMS 0-7 and the LFO's 5-bit PM phase (counter >> 2).
    static int phaseModulationOffset(unsigned fnumber, unsigned pms, unsigned pmPhase);

    /// FM samples per LFO counter step for the 3-bit frequency field of register 0x22.
    static constexpr std::array<int, 8> lfoSamplesPerStep{108, 77, 71, 67, 62, 44, 8, 5};

private:
    FmTables();

    std::array<std::uint16_t, 256> logSine_{};
    std::array<std::uint16_t, 1024> sineEntries{};
    std::array<std::uint16_t, 256> exponent_{};
    std::array<std::uint16_t, 256> linearMantissa{};
    std::array<std::int16_t, 2 * linearTableSize> signedLinear_{};
    std::array<std::array<std::int8_t, 32>, 8> detune_{};
    std::array<std::array<std::uint8_t, 8>, 64> envelopeRows{};
};
}  // namespace chip
