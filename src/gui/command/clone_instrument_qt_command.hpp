#pragma once

#include <QString>
#include <QUndoCommand>
#include <memory>
#include "gui/command/added_instrument_entry.hpp"
#include "instrument/abstract_instrument.hpp"

class InstrumentFormManager;
class InstrumentListTarget;
class QListWidget;

/// The list's side of a clone that shares its source's properties. The first redo
/// leaves the sample memory as it is: the clone plays its source's samples. The clone
/// may have been given samples of its own by the time its addition is undone, and its
/// later redos bring those back, so those rewrite the memory for a sample-using
/// clone, and so does its undo when `undoRewritesSamples`.
class CloneInstrumentQtCommand : public QUndoCommand
{
public:
    CloneInstrumentQtCommand(QListWidget* instrumentList, int cloneNumber, InstrumentType instrumentType,
                             const QString& instrumentName, std::weak_ptr<InstrumentFormManager> formManager,
                             InstrumentListTarget* listTarget, bool undoRewritesSamples,
                             QUndoCommand* parent = nullptr);
    void undo() override;
    void redo() override;
    int id() const override;

private:
    AddedInstrumentEntry entry;
    bool uploadOnUndo;
    bool uploadOnRedo = false;
};
