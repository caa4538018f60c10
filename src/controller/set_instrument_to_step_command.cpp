/*
 * Stores an instrument number typed as hexadecimal digits. Redo writes the number held so far, and
 * mergeWith joins a second digit for the same step and writes the result. The former instrument is
 * read once, at construction, so an undo after a merge goes back to before the first digit.
 */
#include "controller/set_instrument_to_step_command.hpp"

#include <stdexcept>
#include "controller/typed_digit.hpp"
#include "model/step.hpp"

namespace
{
// The first number out of range: 7 and 15 make 127 and merge, while 8 and 0 would make 128.
constexpr int instrumentLimit = 128;
}

SetInstrumentToStepCommand::SetInstrumentToStepCommand(std::weak_ptr<Module> module, int song, int track, int order,
                                                       int step, int instrumentDigit, bool secondEntry)
    : AbstractCommand(CommandId::SET_INSTRUMENT_TO_STEP), position(std::move(module), song, track, order, step),
      instrument(checkTypedDigit(instrumentDigit)),
      previousInstrument(position.visitStep([](const Step& target) { return target.getInstrumentNumber(); })),
      entry(secondEntry)
{}

void SetInstrumentToStepCommand::redo()
{
    position.visitStep([this](Step& target) { target.setInstrumentNumber(instrument); });
}

void SetInstrumentToStepCommand::undo()
{
    position.visitStep([this](Step& target) { target.setInstrumentNumber(previousInstrument); });
    entry.close();
}

bool SetInstrumentToStepCommand::mergeWith(const AbstractCommand* other)
{
    const auto* next = dynamic_cast<const SetInstrumentToStepCommand*>(other);
    if (next && !next->position.isSameStep(position)) next = nullptr;
    if (!foldSecondDigit(entry, next ? &next->entry : nullptr, next ? next->instrument : 0, instrument,
                         instrumentLimit))
        return false;
    // Until this runs, the step does not yet hold the joined number.
    redo();
    return true;
}
