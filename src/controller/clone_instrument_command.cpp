/*
 * Makes the shared copy on the first redo and afterwards moves it between the manager and
 * `undone`. Construction checks the target slot, not the source.
 */
#include "controller/clone_instrument_command.hpp"

#include <utility>
#include "controller/command_target.hpp"
#include "controller/instrument_slot_check.hpp"

cloneInstrumentCommand::cloneInstrumentCommand(std::weak_ptr<InstrumentsManager> instrumentsManager, int cloneNumber,
                                               int sourceNumber)
    : AbstractCommand(CommandId::CLONE_INSTRUMENT), manager(std::move(instrumentsManager)), number(cloneNumber),
      source(sourceNumber)
{
    checkFreeInstrumentSlot(*lockCommandTarget(manager), number);
}

void cloneInstrumentCommand::redo()
{
    const std::shared_ptr<InstrumentsManager> locked = lockCommandTarget(manager);
    // `source` matters only while `undone` is empty; after an undo, the held copy returns without
    // consulting the source again.
    if (!undone.adoptInto(*locked)) locked->cloneInstrumentShared(number, source);
}

void cloneInstrumentCommand::undo() { undone.detachFrom(*lockCommandTarget(manager), number); }
