#pragma once

#include <QString>
#include <QUndoCommand>
#include <memory>
#include "gui/command/added_instrument_entry.hpp"
#include "instrument/abstract_instrument.hpp"

class InstrumentFormManager;
class InstrumentListTarget;
class QListWidget;

/// The list's side of a clone with its own copies of the properties. A sample-using
/// clone owns new samples, so every redo rewrites the memory; undo does when
/// `undoRewritesSamples`.
class DeepCloneInstrumentQtCommand : public QUndoCommand
{
public:
    DeepCloneInstrumentQtCommand(QListWidget* instrumentList, int cloneNumber, InstrumentType instrumentType,
                                 const QString& instrumentName, std::weak_ptr<InstrumentFormManager> formManager,
                                 InstrumentListTarget* listTarget, bool undoRewritesSamples,
                                 QUndoCommand* parent = nullptr);
    void undo() override;
    void redo() override;
    int id() const override;

private:
    AddedInstrumentEntry entry;
    bool uploadOnUndo;
};
