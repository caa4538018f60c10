#include "controller/erase_effect_value_in_step_command.hpp"

#include "model/step.hpp"

EraseEffectValueInStepCommand::EraseEffectValueInStepCommand(std::weak_ptr<Module> module, int song, int track,
                                                             int order, int step, int effectColumn)
    : AbstractCommand(CommandId::ERASE_EFFECT_VALUE_IN_STEP), position(std::move(module), song, track, order, step),
      effectColumn(effectColumn),
      previousValue(
          position.visitStep([effectColumn](const Step& target) { return target.getEffectValue(effectColumn); }))
{}

void EraseEffectValueInStepCommand::redo()
{
    position.visitStep([this](Step& target) { target.setEffectValue(effectColumn, Step::noValue); });
}

void EraseEffectValueInStepCommand::undo()
{
    position.visitStep([this](Step& target) { target.setEffectValue(effectColumn, previousValue); });
}
