#include "chip/fm_envelope.hpp"

#include <algorithm>

namespace chip
{
namespace
{
/// Rates at or above this are instant at key on (and stall an attack already running).
constexpr unsigned instantAttackRate = 62;
}  // namespace

void FmEnvelope::reset() { *this = FmEnvelope(); }

void FmEnvelope::setKeyScaleAttackRate(std::uint8_t value)
{
    keyScale = value >> 6;
    attackRate = value & 0x1F;
    updateRates();
}

void FmEnvelope::setDecayRate(std::uint8_t value)
{
    decayRate = value & 0x1F;
    updateRates();
}

void FmEnvelope::setSustainRate(std::uint8_t value)
{
    sustainRate = value & 0x1F;
    updateRates();
}

void FmEnvelope::setSustainLevelReleaseRate(std::uint8_t value)
{
    const unsigned sl = value >> 4;
    // SL 15 is not 45 dB: the chip treats it as 31, i.e. 93 dB.
    sustainLevel = (sl == 15 ? 31 : sl) * 32;
    releaseRate = value & 0x0F;
    updateRates();
}

void FmEnvelope::setSsgEg(std::uint8_t value)
{
    ssgEg = value & 0x0F;
    // Without SSG-EG there is nothing to invert; a note keyed on before the mode was
    // switched on starts inverting from its next key on.
    if (!ssgEnabled()) inverted = false;
}

// Phase changes that follow from the level: checked whenever level, phase or sustain
// level change, which is the same as checking before every tick.
void FmEnvelope::settle()
{
    if (phase_ == ATTACK && level_ == 0) phase_ = DECAY;
    // Right after the attack ends, so SL 0 skips the first decay entirely.
    if (phase_ == DECAY && level_ >= sustainLevel) phase_ = SUSTAIN;
    updateMask_ = (1u << FmTables::envelopeCounterShift(rates[phase_])) - 1;
}

void FmEnvelope::setKeyCode(unsigned keyCode)
{
    keyCode_ = static_cast<std::uint8_t>(keyCode & 31);
    updateRates();
}

// Effective rate = 0 for a raw rate of 0, else min(63, 2 x raw + KC >> (3 - KS));
// release uses 2 x RR + 1 as its raw rate.
void FmEnvelope::updateRates()
{
    const unsigned keyScaleOffset = keyCode_ >> (3 - keyScale);
    const auto effective = [keyScaleOffset](unsigned raw) {
        return raw == 0 ? 0u : std::min(63u, 2 * raw + keyScaleOffset);
    };
    rates[ATTACK] = effective(attackRate);
    rates[DECAY] = effective(decayRate);
    rates[SUSTAIN] = effective(sustainRate);
    rates[RELEASE] = effective(2u * releaseRate + 1);
    settle();
}

void FmEnvelope::startAttack()
{
    phase_ = ATTACK;
    if (rates[ATTACK] >= instantAttackRate) level_ = 0;
    settle();
}

// The attack starts from the current level: a key on never forces silence first.
void FmEnvelope::keyOn()
{
    inverted = ssgEnabled() && ssgAttack();
    startAttack();
}

void FmEnvelope::keyOff()
{
    // An inverted SSG-EG note releases from the level it was heard at.
    if (inverted) level_ = (ssgCycleEnd - level_) & maxAttenuation;
    inverted = false;
    phase_ = RELEASE;
    settle();
}

unsigned FmEnvelope::update(unsigned counter, const FmTables& tables)
{
    unsigned result = 0;
    if ((counter & updateMask_) == 0) {
        const unsigned rate = rates[phase_];
        unsigned increment = tables.envelopeIncrement(rate, counter >> tables.envelopeCounterShift(rate));
        const unsigned before = level_;
        if (phase_ == ATTACK) {
            // Exponential approach: level -= ceil((level + 1) x increment / 16).
            if (increment != 0 && rate < instantAttackRate) {
                const int level = static_cast<int>(level_);
                level_ = static_cast<unsigned>(level + ((-level - 1) * static_cast<int>(increment) >> 4));
            }
        } else if (increment != 0) {
            if (ssgEnabled() && level_ < ssgCycleEnd) increment <<= 2;
            level_ = std::min(maxAttenuation, level_ + increment);
        }
        if (level_ != before) {
            result = levelChanged;
            settle();
        }
    }
    return result;
}

// The end of an SSG-EG cycle (level at 48 dB or more). The inversion and the phase
// follow the rules in every phase but release; only the level itself waits while an
// attack is still on its way up from past 48 dB (as after a key on from silence, or a
// repeat with AR below 31), which is why slow attacks change the shapes.
unsigned FmEnvelope::repeatSsgEg()
{
    if (phase_ == RELEASE) {
        if (level_ == maxAttenuation) return 0;
        level_ = maxAttenuation;
        return levelChanged;
    }
    if (ssgHold()) {
        inverted = ssgAttack() != ssgAlternate();
        if (phase_ != ATTACK) {
            level_ = inverted ? ssgCycleEnd : maxAttenuation;
            settle();
        }
        return levelChanged;
    }
    if (ssgAlternate()) inverted = !inverted;
    if (phase_ != ATTACK) startAttack();
    return ssgAlternate() ? levelChanged : levelChanged | phaseRestart;
}
}  // namespace chip
