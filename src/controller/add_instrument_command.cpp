#include "controller/add_instrument_command.hpp"

#include <stdexcept>
#include <utility>
#include "controller/command_target.hpp"
#include "controller/instrument_slot_check.hpp"

AddInstrumentCommand::AddInstrumentCommand(std::weak_ptr<InstrumentsManager> newManager, int newNumber,
                                           InstrumentType newType, const std::string& newName)
    : AbstractCommand(CommandId::ADD_INSTRUMENT), manager(std::move(newManager)), number(newNumber), type(newType),
      name(newName)
{
    checkFreeInstrumentSlot(*lockCommandTarget(this->manager), newNumber);
}

AddInstrumentCommand::AddInstrumentCommand(std::weak_ptr<InstrumentsManager> newManager,
                                           std::unique_ptr<AbstractInstrument> newInstrument)
    : AbstractCommand(CommandId::ADD_INSTRUMENT), manager(std::move(newManager)),
      number(newInstrument ? newInstrument->getNumber() : -1),
      type(newInstrument ? newInstrument->getType() : InstrumentType::FM), instrument(std::move(newInstrument))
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
