/*
 * Takes an instrument out of its slot and puts it back on undo. One member carries the instrument
 * between the two: redo fills it and undo hands it back to the manager, so an undo needs a redo
 * before it.
 */
#include "controller/remove_instrument_command.hpp"

#include <stdexcept>
#include <utility>
#include "controller/command_target.hpp"
#include "instrument/instruments_manager.hpp"

RemoveInstrumentCommand::RemoveInstrumentCommand(std::weak_ptr<InstrumentsManager> instrumentsManager,
                                                 int instrumentNumber)
    : AbstractCommand(CommandId::REMOVE_INSTRUMENT), manager(std::move(instrumentsManager)), number(instrumentNumber)
{
    // Checked first, so the lookup below runs only with a number inside the slot range.
    if (number < 0 || number >= InstrumentsManager::slotCount) throw std::out_of_range("Invalid instrument number.");
    if (!lockCommandTarget(manager)->getInstrumentSharedPtr(number))
        throw std::invalid_argument("No instrument to remove.");
}

void RemoveInstrumentCommand::redo() { removed.detachFrom(*lockCommandTarget(manager), number); }

void RemoveInstrumentCommand::undo() { removed.adoptInto(*lockCommandTarget(manager)); }
