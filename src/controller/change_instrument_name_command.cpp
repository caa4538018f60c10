/*
 * Reads the current name at construction; redo then writes the new name and undo the one read.
 */
#include "controller/change_instrument_name_command.hpp"

#include <utility>
#include "controller/command_target.hpp"
#include "instrument/instruments_manager.hpp"

// The old name is read through `this->manager`, because the parameter has already been moved from
// when `previousName` is initialised.
ChangeInstrumentNameCommand::ChangeInstrumentNameCommand(std::weak_ptr<InstrumentsManager> newManager,
                                                         int instrumentNumber, const std::string& newName)
    : AbstractCommand(CommandId::CHANGE_INSTRUMENT_NAME), manager(std::move(newManager)), number(instrumentNumber),
      previousName(lockCommandTarget(this->manager)->getInstrumentName(instrumentNumber)), name(newName)
{}

void ChangeInstrumentNameCommand::redo() { lockCommandTarget(manager)->setInstrumentName(number, name); }

void ChangeInstrumentNameCommand::undo() { lockCommandTarget(manager)->setInstrumentName(number, previousName); }
