/*
 * Saves one effect value at construction; redo overwrites it with the empty value and undo
 * restores it, neither touching the id.
 */
#include "controller/erase_effect_value_in_step_command.hpp"

#include "model/step.hpp"

// The initialiser of previousValue visits the step through position, so position must stay
// declared before it in the class.
EraseEffectValueInStepCommand::EraseEffectValueInStepCommand(std::weak_ptr<Module> module, int song, int track,
                                                             int order, int step, int effectColumnNumber)
    : AbstractCommand(CommandId::ERASE_EFFECT_VALUE_IN_STEP), position(std::move(module), song, track, order, step),
      effectColumn(effectColumnNumber), previousValue(position.visitStep([effectColumnNumber](const Step& target) {
          return target.getEffectValue(effectColumnNumber);
      }))
{}

void EraseEffectValueInStepCommand::redo()
{
    position.visitStep([this](Step& target) { target.setEffectValue(effectColumn, Step::noValue); });
}

void EraseEffectValueInStepCommand::undo()
{
    position.visitStep([this](Step& target) { target.setEffectValue(effectColumn, previousValue); });
}
