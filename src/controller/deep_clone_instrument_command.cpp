#include "controller/deep_clone_instrument_command.hpp"

#include <utility>
#include "controller/command_target.hpp"
#include "controller/instrument_slot_check.hpp"

DeepCloneInstrumentCommand::DeepCloneInstrumentCommand(std::weak_ptr<InstrumentsManager> newManager, int newNewNumber,
                                                       int newSourceNumber)
    : AbstractCommand(CommandId::DEEP_CLONE_INSTRUMENT), manager(std::move(newManager)), newNumber(newNewNumber),
      sourceNumber(newSourceNumber)
{
    checkFreeInstrumentSlot(*lockCommandTarget(this->manager), newNewNumber);
}

void DeepCloneInstrumentCommand::redo() { lockCommandTarget(manager)->cloneInstrumentDeep(newNumber, sourceNumber); }

void DeepCloneInstrumentCommand::undo() { lockCommandTarget(manager)->detachInstrument(newNumber); }
