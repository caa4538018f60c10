#include "controller/remove_instrument_command.hpp"

#include <stdexcept>
#include <utility>
#include "controller/command_target.hpp"
#include "instrument/instruments_manager.hpp"

RemoveInstrumentCommand::RemoveInstrumentCommand(std::weak_ptr<InstrumentsManager> newManager, int newNumber)
    : AbstractCommand(CommandId::REMOVE_INSTRUMENT), manager(std::move(newManager)), number(newNumber)
{
    if (newNumber < 0 || newNumber >= InstrumentsManager::slotCount)
        throw std::out_of_range("Invalid instrument number.");
    if (!lockCommandTarget(this->manager)->getInstrumentSharedPtr(newNumber))
        throw std::invalid_argument("No instrument to remove.");
}

void RemoveInstrumentCommand::redo() { removed = lockCommandTarget(manager)->detachInstrument(number); }

void RemoveInstrumentCommand::undo() { lockCommandTarget(manager)->adoptInstrument(std::move(removed)); }
