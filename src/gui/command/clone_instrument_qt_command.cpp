/*
 * Shows a clone in the instrument list and removes it on undo, through AddedInstrumentEntry. Only
 * the redo side changes its behaviour between calls.
 */
#include "gui/command/clone_instrument_qt_command.hpp"

#include <utility>
#include "controller/abstract_command.hpp"

CloneInstrumentQtCommand::CloneInstrumentQtCommand(QListWidget* instrumentList, int cloneNumber,
                                                   InstrumentType instrumentType, const QString& instrumentName,
                                                   std::weak_ptr<InstrumentFormManager> formManager,
                                                   InstrumentListTarget* listTarget, bool undoRewritesSamples,
                                                   QUndoCommand* parent)
    : QUndoCommand(parent),
      entry(instrumentList, cloneNumber, instrumentType, instrumentName, std::move(formManager), listTarget),
      uploadOnUndo(undoRewritesSamples)
{}

void CloneInstrumentQtCommand::redo()
{
    entry.show(uploadOnRedo);
    // uploadOnRedo starts as false and stays true from here on, so the second and later redos ask
    // for the samples to be rewritten.
    uploadOnRedo = true;
}

void CloneInstrumentQtCommand::undo() { entry.hide(uploadOnUndo); }

int CloneInstrumentQtCommand::id() const { return CommandId::CLONE_INSTRUMENT; }
