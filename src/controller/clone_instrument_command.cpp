#include "controller/clone_instrument_command.hpp"

#include <utility>
#include "controller/command_target.hpp"
#include "controller/instrument_slot_check.hpp"

cloneInstrumentCommand::cloneInstrumentCommand(std::weak_ptr<InstrumentsManager> newManager, int newNewNumber,
                                               int newSourceNumber)
    : AbstractCommand(CommandId::CLONE_INSTRUMENT), manager(std::move(newManager)), newNumber(newNewNumber),
      sourceNumber(newSourceNumber)
{
    checkFreeInstrumentSlot(*lockCommandTarget(this->manager), newNewNumber);
}

void cloneInstrumentCommand::redo() { lockCommandTarget(manager)->cloneInstrumentShared(newNumber, sourceNumber); }

void cloneInstrumentCommand::undo() { lockCommandTarget(manager)->detachInstrument(newNumber); }
