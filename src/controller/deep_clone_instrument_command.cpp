#include "controller/deep_clone_instrument_command.hpp"

#include <utility>
#include "controller/command_target.hpp"
#include "controller/instrument_slot_check.hpp"

DeepCloneInstrumentCommand::DeepCloneInstrumentCommand(std::weak_ptr<InstrumentsManager> manager, int newNumber,
                                                       int sourceNumber)
    : AbstractCommand(CommandId::DEEP_CLONE_INSTRUMENT), manager(std::move(manager)), newNumber(newNumber),
      sourceNumber(sourceNumber)
{
    checkFreeInstrumentSlot(*lockCommandTarget(this->manager), newNumber);
}

void DeepCloneInstrumentCommand::redo() { lockCommandTarget(manager)->cloneInstrumentDeep(newNumber, sourceNumber); }

void DeepCloneInstrumentCommand::undo() { lockCommandTarget(manager)->detachInstrument(newNumber); }
