/*
 * The first redo has the manager make the deep copy; an undo moves it into `undone`, and later
 * redos return it from there.
 */
#include "controller/deep_clone_instrument_command.hpp"

#include <utility>
#include "controller/command_target.hpp"
#include "controller/instrument_slot_check.hpp"

DeepCloneInstrumentCommand::DeepCloneInstrumentCommand(std::weak_ptr<InstrumentsManager> instrumentsManager,
                                                       int cloneNumber, int sourceNumber)
    : AbstractCommand(CommandId::DEEP_CLONE_INSTRUMENT), manager(std::move(instrumentsManager)), number(cloneNumber),
      source(sourceNumber)
{
    checkFreeInstrumentSlot(*lockCommandTarget(manager), number);
}

void DeepCloneInstrumentCommand::redo()
{
    const std::shared_ptr<InstrumentsManager> locked = lockCommandTarget(manager);
    // Cloning again would make a second set of property copies, since the first set stays in the
    // manager after an undo.
    if (!undone.adoptInto(*locked)) locked->cloneInstrumentDeep(number, source);
}

void DeepCloneInstrumentCommand::undo() { undone.detachFrom(*lockCommandTarget(manager), number); }
