/*
 * Shows a deep clone in the instrument list and removes it on undo, through AddedInstrumentEntry.
 */
#include "gui/command/deep_clone_instrument_qt_command.hpp"

#include <utility>
#include "controller/abstract_command.hpp"

DeepCloneInstrumentQtCommand::DeepCloneInstrumentQtCommand(QListWidget* instrumentList, int cloneNumber,
                                                           InstrumentType instrumentType, const QString& instrumentName,
                                                           std::weak_ptr<InstrumentFormManager> formManager,
                                                           InstrumentListTarget* listTarget, bool undoRewritesSamples,
                                                           QUndoCommand* parent)
    : QUndoCommand(parent),
      entry(instrumentList, cloneNumber, instrumentType, instrumentName, std::move(formManager), listTarget),
      uploadOnUndo(undoRewritesSamples)
{}

// The first redo asks for the upload too, so no flag is needed; show still skips it for a type
// without ADPCM samples.
void DeepCloneInstrumentQtCommand::redo() { entry.show(true); }

// Whether the undo rewrites the samples was fixed at construction.
void DeepCloneInstrumentQtCommand::undo() { entry.hide(uploadOnUndo); }

int DeepCloneInstrumentQtCommand::id() const { return CommandId::DEEP_CLONE_INSTRUMENT; }
