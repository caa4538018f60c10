/*
 * Shows a newly added instrument in the list and removes it on undo, leaving the work to
 * AddedInstrumentEntry. Two flags decide whether each direction also rewrites the sample memory.
 */
#include "gui/command/add_instrument_qt_command.hpp"

#include <utility>
#include "controller/abstract_command.hpp"

AddInstrumentQtCommand::AddInstrumentQtCommand(QListWidget* instrumentList, int instrumentNumber,
                                               const QString& instrumentName, InstrumentType instrumentType,
                                               std::weak_ptr<InstrumentFormManager> formManager,
                                               InstrumentListTarget* listTarget, bool undoRewritesSamples,
                                               bool suppressFirstUpload, QUndoCommand* parent)
    : QUndoCommand(parent),
      entry(instrumentList, instrumentNumber, instrumentType, instrumentName, std::move(formManager), listTarget),
      uploadOnUndo(undoRewritesSamples), uploadOnRedo(!suppressFirstUpload)
{}

void AddInstrumentQtCommand::redo()
{
    entry.show(uploadOnRedo);
    // A suppressed upload holds for one redo only; after an undo, the next redo must bring the
    // samples back itself.
    uploadOnRedo = true;
}

void AddInstrumentQtCommand::undo() { entry.hide(uploadOnUndo); }

int AddInstrumentQtCommand::id() const { return CommandId::ADD_INSTRUMENT; }
