/*
 * Checks the slot when the command is built, then adds the instrument on redo and takes it out on
 * undo. The first redo finds `undone` empty and builds from the constructor's data; an undo fills
 * `undone`, and the next redo gives its content back to the manager.
 */
#include "controller/add_instrument_command.hpp"

#include <stdexcept>
#include <utility>
#include "controller/command_target.hpp"
#include "controller/instrument_slot_check.hpp"

AddInstrumentCommand::AddInstrumentCommand(std::weak_ptr<InstrumentsManager> instrumentsManager, int instrumentNumber,
                                           InstrumentType instrumentType, const std::string& instrumentName)
    : AbstractCommand(CommandId::ADD_INSTRUMENT), manager(std::move(instrumentsManager)), number(instrumentNumber),
      type(instrumentType), name(instrumentName)
{
    checkFreeInstrumentSlot(*lockCommandTarget(manager), number);
}

// `number` and `type` are declared before `instrument`, so they read `addedInstrument` before it
// is moved from. For a null pointer, -1 and FM only fill the members until the body throws.
AddInstrumentCommand::AddInstrumentCommand(std::weak_ptr<InstrumentsManager> instrumentsManager,
                                           std::unique_ptr<AbstractInstrument> addedInstrument)
    : AbstractCommand(CommandId::ADD_INSTRUMENT), manager(std::move(instrumentsManager)),
      number(addedInstrument ? addedInstrument->getNumber() : -1),
      type(addedInstrument ? addedInstrument->getType() : InstrumentType::FM), instrument(std::move(addedInstrument))
{
    if (!instrument) throw std::invalid_argument("No instrument to add.");
    checkFreeInstrumentSlot(*lockCommandTarget(manager), number);
}

void AddInstrumentCommand::redo()
{
    const std::shared_ptr<InstrumentsManager> locked = lockCommandTarget(manager);
    // Has to come first: building anew after an undo would lose later edits.
    if (undone.adoptInto(*locked)) return;
    if (instrument)
        locked->adoptInstrument(instrument->clone());
    else
        locked->createInstrument(number, type, name);
}

void AddInstrumentCommand::undo() { undone.detachFrom(*lockCommandTarget(manager), number); }
