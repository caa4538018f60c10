/*
 * Reads the effect's id and value once, at construction, then lets redo blank both and undo write
 * both back. The position is looked up anew on each visit, so no reference to the step is kept
 * between calls.
 */
#include "controller/erase_effect_in_step_command.hpp"

#include "model/step.hpp"

EraseEffectInStepCommand::EraseEffectInStepCommand(std::weak_ptr<Module> module, int song, int track, int order,
                                                   int step, int effectColumnNumber)
    : AbstractCommand(CommandId::ERASE_EFFECT_IN_STEP), position(std::move(module), song, track, order, step),
      effectColumn(effectColumnNumber), previousValue(-1)
{
    // A column the step refuses throws here, before the command can be recorded.
    position.visitStep([this](const Step& target) {
        previousId = target.getEffectId(this->effectColumn);
        previousValue = target.getEffectValue(this->effectColumn);
    });
}

void EraseEffectInStepCommand::redo()
{
    position.visitStep([this](Step& target) {
        target.setEffectId(effectColumn, Step::emptyEffectId);
        target.setEffectValue(effectColumn, Step::noValue);
    });
}

void EraseEffectInStepCommand::undo()
{
    position.visitStep([this](Step& target) {
        target.setEffectId(effectColumn, previousId);
        target.setEffectValue(effectColumn, previousValue);
    });
}
