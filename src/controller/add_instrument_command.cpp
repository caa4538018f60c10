#include "controller/add_instrument_command.hpp"

#include <stdexcept>
#include <utility>
#include "controller/command_target.hpp"
#include "controller/instrument_slot_check.hpp"

AddInstrumentCommand::AddInstrumentCommand(std::weak_ptr<InstrumentsManager> manager, int number, InstrumentType type,
                                           const std::string& name)
    : AbstractCommand(CommandId::ADD_INSTRUMENT), manager(std::move(manager)), number(number), type(type), name(name)
{
    checkFreeInstrumentSlot(*lockCommandTarget(this->manager), number);
}

AddInstrumentCommand::AddInstrumentCommand(std::weak_ptr<InstrumentsManager> manager,
                                           std::unique_ptr<AbstractInstrument> instrument)
    : AbstractCommand(CommandId::ADD_INSTRUMENT), manager(std::move(manager)),
      number(instrument ? instrument->getNumber() : -1), type(instrument ? instrument->getType() : InstrumentType::FM),
      instrument(std::move(instrument))
{
    if (!this->instrument) throw std::invalid_argument("No instrument to add.");
    checkFreeInstrumentSlot(*lockCommandTarget(this->manager), number);
}

void AddInstrumentCommand::redo()
{
    const std::shared_ptr<InstrumentsManager> locked = lockCommandTarget(manager);
    if (instrument)
        locked->adoptInstrument(instrument->clone());
    else
        locked->createInstrument(number, type, name);
}

void AddInstrumentCommand::undo() { lockCommandTarget(manager)->detachInstrument(number); }
