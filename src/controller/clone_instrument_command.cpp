#include "controller/clone_instrument_command.hpp"

#include <utility>
#include "controller/command_target.hpp"
#include "controller/instrument_slot_check.hpp"

cloneInstrumentCommand::cloneInstrumentCommand(std::weak_ptr<InstrumentsManager> manager, int newNumber,
                                               int sourceNumber)
    : AbstractCommand(CommandId::CLONE_INSTRUMENT), manager(std::move(manager)), newNumber(newNumber),
      sourceNumber(sourceNumber)
{
    checkFreeInstrumentSlot(*lockCommandTarget(this->manager), newNumber);
}

void cloneInstrumentCommand::redo() { lockCommandTarget(manager)->cloneInstrumentShared(newNumber, sourceNumber); }

void cloneInstrumentCommand::undo() { lockCommandTarget(manager)->detachInstrument(newNumber); }
