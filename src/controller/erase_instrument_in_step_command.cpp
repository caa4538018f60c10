/*
 * Remembers the step's instrument number at construction, so redo can be repeated without losing
 * what undo writes back.
 */
#include "controller/erase_instrument_in_step_command.hpp"

#include "model/step.hpp"

// Members initialise in declaration order: position has to come before previousInstrument, whose
// value is read through it.
EraseInstrumentInStepCommand::EraseInstrumentInStepCommand(std::weak_ptr<Module> module, int song, int track, int order,
                                                           int step)
    : AbstractCommand(CommandId::ERASE_INSTRUMENT_IN_STEP), position(std::move(module), song, track, order, step),
      previousInstrument(position.visitStep([](const Step& target) { return target.getInstrumentNumber(); }))
{}

void EraseInstrumentInStepCommand::redo()
{
    position.visitStep([](Step& target) { target.setInstrumentNumber(Step::noValue); });
}

void EraseInstrumentInStepCommand::undo()
{
    position.visitStep([this](Step& target) { target.setInstrumentNumber(previousInstrument); });
}
