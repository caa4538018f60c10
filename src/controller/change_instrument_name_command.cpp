#include "controller/change_instrument_name_command.hpp"

#include <utility>
#include "controller/command_target.hpp"
#include "instrument/instruments_manager.hpp"

ChangeInstrumentNameCommand::ChangeInstrumentNameCommand(std::weak_ptr<InstrumentsManager> manager, int number,
                                                         const std::string& name)
    : AbstractCommand(CommandId::CHANGE_INSTRUMENT_NAME), manager(std::move(manager)), number(number),
      previousName(lockCommandTarget(this->manager)->getInstrumentName(number)), name(name)
{}

void ChangeInstrumentNameCommand::redo() { lockCommandTarget(manager)->setInstrumentName(number, name); }

void ChangeInstrumentNameCommand::undo() { lockCommandTarget(manager)->setInstrumentName(number, previousName); }
