#include "chip/fm_operator.hpp"

namespace chip
{
namespace
{
/// Key code low bits from the top four F-number bits (10-7):
/// N3 = F11 & (F10 | F9 | F8) | !F11 & F10 & F9 & F8, with F11 the top bit.
constexpr unsigned keyCodeLowBits[16] = {0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 3, 3, 3, 3, 3, 3};
}  // namespace

void FmOperator::reset() { *this = FmOperator(); }

void FmOperator::setDetuneMultiple(std::uint8_t value)
{
    detune = (value >> 4) & 7;
    multiple = value & 0x0F;
    updateIncrement();
}

void FmOperator::setTotalLevel(std::uint8_t value)
{
    totalLevel = value & 0x7F;
    refreshAttenuation();
}

void FmOperator::setAmDecayRate(std::uint8_t value)
{
    amMask = (value & 0x80) ? ~0u : 0u;
    envelope_.setDecayRate(value);
}

void FmOperator::setFrequency(unsigned fnumber, unsigned block)
{
    fnumber_ = fnumber & 0x7FF;
    block_ = block & 7;
    keyCode_ = (block_ << 2) | keyCodeLowBits[fnumber_ >> 7];
    envelope_.setKeyCode(keyCode_);
    updateIncrement();
}

void FmOperator::setPhaseModulation(int offset)
{
    if (offset == phaseModulation) return;
    phaseModulation = offset;
    updateIncrement();
}

void FmOperator::setKey(bool on)
{
    if (on == keyed) return;
    keyed = on;
    if (on) {
        phase = 0;
        envelope_.keyOn();
    } else {
        envelope_.keyOff();
    }
    refreshAttenuation();
}

// Phase increment, in the chip's order:
//   f12  = 2F + PM offset, 12 bits
//   base = (f12 << block) >> 2, plus detune, wrapped to 17 bits (a negative detune on a
//          very low note wraps to a shrill tone, as on the chip)
//   inc  = base x (2 x MUL, or 1 for MUL 0) >> 1, 20 bits
void FmOperator::updateIncrement()
{
    const unsigned f12 = static_cast<unsigned>(static_cast<int>(fnumber_ << 1) + phaseModulation) & 0xFFF;
    const int detuned = static_cast<int>((f12 << block_) >> 2) + FmTables::instance().detune(keyCode_, detune);
    const unsigned base = static_cast<unsigned>(detuned) & 0x1FFFF;
    const unsigned multiple2 = multiple == 0 ? 1 : multiple * 2;
    increment = ((base * multiple2) >> 1) & 0xFFFFF;
}
}  // namespace chip
