#pragma once

#include "chip/fm_envelope.hpp"
#include "chip/fm_tables.hpp"

#include <cstdint>

namespace chip
{
/// One FM operator: the 20-bit phase generator (F-number, block, detune, multiple and
/// the LFO's phase modulation), its envelope generator, total level and AM switch,
/// and the log-sine / exponent output stage giving a 14-bit signed value.
class FmOperator
{
public:
    /// Attenuations (envelope + TL + AM, 10-bit units) from here on give an output of 0
    /// for every phase: 4 x 832 >> 8 = 13 shifts the largest mantissa to nothing.
    static constexpr unsigned silentAttenuation = 832;
    // The largest log-sine value (2137) plus 4 x (silentAttenuation + the deepest AM)
    // stays inside the table's half.
    static_assert(2137 + 4 * (silentAttenuation + 126) < FmTables::linearTableSize);

    void reset();

    // 0x30: -DDD MMMM  detune (0-7), multiple (0-15; 0 means x1/2)
    void setDetuneMultiple(std::uint8_t value);
    // 0x40: -TTT TTTT  total level, 0.75 dB per step
    void setTotalLevel(std::uint8_t value);
    // 0x50: KK-A AAAA  key scale, attack rate
    void setKeyScaleAttackRate(std::uint8_t value)
    {
        envelope_.setKeyScaleAttackRate(value);
        refreshAttenuation();
    }
    // 0x60: M--D DDDD  amplitude modulation on, first decay rate
    void setAmDecayRate(std::uint8_t value);
    // 0x70: ---S SSSS  second decay rate
    void setSustainRate(std::uint8_t value) { envelope_.setSustainRate(value); }
    // 0x80: LLLL RRRR  sustain level, release rate
    void setSustainLevelReleaseRate(std::uint8_t value) { envelope_.setSustainLevelReleaseRate(value); }
    // 0x90: ---- EAAH  SSG-EG
    void setSsgEg(std::uint8_t value)
    {
        envelope_.setSsgEg(value);
        refreshAttenuation();
    }

    /// F-number (11 bits) and block (3 bits) this operator plays.
    void setFrequency(unsigned fnumber, unsigned block);
    /// The LFO's signed offset to the 12-bit 2 x F-number (0 without vibrato).
    void setPhaseModulation(int offset);

    /// Key line of this operator; a rising edge restarts the phase and the attack.
    void setKey(bool on);

    void tickEnvelope(unsigned counter, const FmTables& tables) { followEnvelope(envelope_.tick(counter, tables)); }
    /// The SSG-EG rules of one sample (see FmEnvelope::checkSsgEg).
    void checkSsgEg() { followEnvelope(envelope_.checkSsgEg()); }
    bool ssgEgEnabled() const { return envelope_.ssgEnabled(); }

    /// What one sample of output reads, and the phase it advances: copied out of the
    /// operator for a run of samples in which nothing else about it changes, so that the
    /// run can keep it in registers.
    struct Output
    {
        unsigned phase;
        unsigned increment;
        unsigned attenuation;  // envelope + TL, without AM, at most silentAttenuation
        unsigned amMask;

        /// One sample: the output for a phase offset (modulation, in 10-bit phase units)
        /// and the channel's AM attenuation; the phase then advances.
        int compute(unsigned modulation, unsigned amAttenuation, const FmTables& tables)
        {
            // The phase wraps at 20 bits; the bits above them fall away where the
            // 10-bit phase reads the sine, so the run leaves them to keepPhase.
            const unsigned at = phase >> 10;
            phase += increment;
            // An attenuation held at silentAttenuation, plus AM, reads 0 from the table.
            const unsigned total = attenuation + (amAttenuation & amMask);
            return tables.signedLinear(tables.sineEntry(at + modulation) + (total << 2));
        }
    };
    Output output() const
    {
        return {phase, increment, attenuation < silentAttenuation ? attenuation : silentAttenuation, amMask};
    }
    /// Takes back the phase a run of Output::compute reached.
    void keepPhase(const Output& output) { phase = output.phase & 0xFFFFF; }

    /// One sample, see Output::compute.
    int compute(unsigned modulation, unsigned amAttenuation, const FmTables& tables)
    {
        Output state = output();
        const int out = state.compute(modulation, amAttenuation, tables);
        keepPhase(state);
        return out;
    }

    /// Whether the channel's AM applies to this operator (register 0x60 bit 7).
    bool amEnabled() const { return amMask != 0; }
    /// The envelope counter bits that must be 0 for a tick to act at the current rate.
    unsigned envelopeUpdateMask() const { return envelope_.updateMask(); }

    /// Released to silence: its output is 0 and its phase does not matter, since the
    /// next key on restarts it.
    bool isIdle() const { return envelope_.isIdle(); }

    const FmEnvelope& envelope() const { return envelope_; }
    unsigned fnumber() const { return fnumber_; }
    unsigned block() const { return block_; }
    unsigned keyCode() const { return keyCode_; }
    /// Phase advance per sample, in 1/2^20 of a cycle.
    unsigned phaseIncrement() const { return increment; }

private:
    void updateIncrement();
    void followEnvelope(unsigned result)
    {
        if (result == 0) return;
        if (result & FmEnvelope::phaseRestart) phase = 0;
        refreshAttenuation();
    }
    void refreshAttenuation() { attenuation = envelope_.attenuation() + (totalLevel << 3); }

    FmEnvelope envelope_;
    unsigned phase = 0;
    unsigned increment = 0;
    unsigned attenuation = FmEnvelope::maxAttenuation;  // envelope + TL, without AM
    unsigned amMask = 0;
    unsigned totalLevel = 0;
    unsigned fnumber_ = 0;
    unsigned block_ = 0;
    unsigned keyCode_ = 0;
    unsigned detune = 0;
    unsigned multiple = 0;
    int phaseModulation = 0;
    bool keyed = false;
};
}  // namespace chip
