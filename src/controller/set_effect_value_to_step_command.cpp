/*
 * Stores an effect value typed as hexadecimal digits. The constructor keeps the step's former
 * value, redo converts the typed number and writes it, and mergeWith lets foldSecondDigit join a
 * second digit before it writes again. Undo restores the former value and closes the entry.
 */
#include "controller/set_effect_value_to_step_command.hpp"

#include <stdexcept>
#include "controller/pattern_cells.hpp"
#include "controller/typed_digit.hpp"
#include "model/step.hpp"

namespace
{
// Two digits reach at most 15 × 16 + 15 = 255, so this limit turns no pair away.
constexpr int valueLimit = 256;

EffectValueConversion checkConversion(int conversion)
{
    // Refused before the cast, so the switch in convertedValue meets just the three named
    // conversions.
    if (conversion < 0 || conversion > 2) throw std::invalid_argument("Invalid effect value conversion.");
    return static_cast<EffectValueConversion>(conversion);
}
}  // namespace

SetEffectValueToStepCommand::SetEffectValueToStepCommand(std::weak_ptr<Module> module, int song, int track, int order,
                                                         int step, int effectColumnNumber, int valueDigit,
                                                         int newConversion, bool secondEntry)
    : AbstractCommand(CommandId::SET_EFFECT_VALUE_TO_STEP), position(std::move(module), song, track, order, step),
      effectColumn(effectColumnNumber), value(checkTypedDigit(valueDigit)),
      previousValue(position.visitStep(
          [effectColumnNumber](const Step& target) { return target.getEffectValue(effectColumnNumber); })),
      conversion(checkConversion(newConversion)), entry(secondEntry)
{}

int SetEffectValueToStepCommand::convertedValue() const
{
    switch (conversion) {
    case EffectValueConversion::REVERSED_VOLUME:
        return reverseVolume(value);
    case EffectValueConversion::NEGATION:
        // 1 becomes 255 and 18 becomes 238. 0 stays 0, since 256 would not fit into two
        // hexadecimal digits.
        return value > 0 ? 256 - value : value;
    case EffectValueConversion::NONE:
        break;
    }
    return value;
}

void SetEffectValueToStepCommand::redo()
{
    // The result is not kept in value, because a second digit must join the typed number: 1 and
    // then 2 make 18, whatever was stored for the 1.
    const int stored = convertedValue();
    position.visitStep([this, stored](Step& target) { target.setEffectValue(effectColumn, stored); });
}

void SetEffectValueToStepCommand::undo()
{
    position.visitStep([this](Step& target) { target.setEffectValue(effectColumn, previousValue); });
    entry.close();
}

bool SetEffectValueToStepCommand::mergeWith(const AbstractCommand* other)
{
    const auto* next = dynamic_cast<const SetEffectValueToStepCommand*>(other);
    // A command for another cell counts as none, yet foldSecondDigit is still called with this
    // entry.
    if (next && (!next->position.isSameStep(position) || next->effectColumn != effectColumn)) next = nullptr;
    if (!foldSecondDigit(entry, next ? &next->entry : nullptr, next ? next->value : 0, value, valueLimit)) return false;
    redo();
    return true;
}
