#pragma once

#include "chip/fm_tables.hpp"

#include <cstdint>

namespace chip
{
/// The envelope generator of one FM operator: a 10-bit attenuation (0 loudest,
/// 1023 silent, 0.094 dB per unit) walked through attack, decay, sustain and release
/// on the ticks of the global envelope counter (one tick every three FM samples),
/// with key scaling and the SSG-EG repeat modes.
class FmEnvelope
{
public:
    enum Phase : std::uint8_t
    {
        ATTACK = 0,
        DECAY = 1,
        SUSTAIN = 2,
        RELEASE = 3
    };

    static constexpr unsigned maxAttenuation = 1023;
    /// The level where an SSG-EG cycle ends (48 dB).
    static constexpr unsigned ssgCycleEnd = 0x200;

    /// Power-on state: released and silent, every rate 0.
    void reset();

    // 0x50: KK-A AAAA  key scale (0-3), attack rate (0-31)
    void setKeyScaleAttackRate(std::uint8_t value);
    // 0x60 bits 4-0: first decay rate (0-31)
    void setDecayRate(std::uint8_t value);
    // 0x70: ---S SSSS  second decay ("sustain") rate (0-31)
    void setSustainRate(std::uint8_t value);
    // 0x80: LLLL RRRR  sustain level (0-15), release rate (0-15)
    void setSustainLevelReleaseRate(std::uint8_t value);
    // 0x90: ---- EAAH  SSG-EG enable, attack (ATT), alternate (ALT), hold (HOLD)
    void setSsgEg(std::uint8_t value);
    /// The operator's key code (0-31), which scales every rate.
    void setKeyCode(unsigned keyCode);

    void keyOn();
    void keyOff();

    /// What a tick did (bits of its result).
    static constexpr unsigned levelChanged = 1;
    static constexpr unsigned phaseRestart = 2;  // an SSG-EG repeat of shapes 8 and 12

    /// One tick of the global envelope counter. Most ticks leave the level alone (a rate
    /// below 44 acts on one tick in 2^(11 - rate / 4)); those return 0 at once.
    unsigned tick(unsigned counter, const FmTables& tables)
    {
        if (!actsOn(counter)) return 0;
        return update(counter, tables);
    }
    /// Whether a tick with this counter value acts at the current rate.
    bool actsOn(unsigned counter) const { return (counter & updateMask_) == 0; }
    /// The counter bits that must be 0 for a tick to act at the current rate.
    unsigned updateMask() const { return updateMask_; }

    /// The SSG-EG end-of-cycle rules. The chip applies them on every sample in which the
    /// level is at or past 48 dB, not only on envelope ticks: a slow attack spends many
    /// samples there, and the inversion and phase follow it sample by sample. On a tick
    /// sample this comes after the tick, so a level that a tick carried past 48 dB is
    /// resolved before it is heard.
    unsigned checkSsgEg() { return ssgCycleEnded() ? repeatSsgEg() : 0; }
    bool ssgEnabled() const { return ssgEg & 0x08; }

    /// The attenuation the operator uses (SSG-EG inversion applied), 0-1023.
    unsigned attenuation() const { return inverted ? (ssgCycleEnd - level_) & maxAttenuation : level_; }
    /// Released to silence: nothing changes until the next key on.
    bool isIdle() const { return phase_ == RELEASE && level_ >= maxAttenuation; }

    Phase phase() const { return phase_; }
    /// The internal level, without the SSG-EG inversion.
    unsigned level() const { return level_; }
    unsigned effectiveRate(Phase phase) const { return rates[phase]; }

private:
    unsigned update(unsigned counter, const FmTables& tables);
    void updateRates();
    void settle();
    void startAttack();
    unsigned repeatSsgEg();
    bool ssgCycleEnded() const { return ssgEnabled() && level_ >= ssgCycleEnd; }

    bool ssgAttack() const { return ssgEg & 0x04; }
    bool ssgAlternate() const { return ssgEg & 0x02; }
    bool ssgHold() const { return ssgEg & 0x01; }

    std::uint8_t attackRate = 0;
    std::uint8_t decayRate = 0;
    std::uint8_t sustainRate = 0;
    std::uint8_t releaseRate = 0;
    std::uint8_t keyScale = 0;
    std::uint8_t keyCode_ = 0;
    std::uint8_t ssgEg = 0;
    unsigned sustainLevel = 0;
    unsigned rates[4] = {0, 0, 0, 0};
    unsigned updateMask_ = 0x7FF;  // counter bits that must be 0 for the current rate to act

    Phase phase_ = RELEASE;
    unsigned level_ = maxAttenuation;
    bool inverted = false;
};
}  // namespace chip
