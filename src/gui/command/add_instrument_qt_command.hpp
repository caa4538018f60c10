#pragma once

#include <QString>
#include <QUndoCommand>
#include <memory>
#include "gui/command/added_instrument_entry.hpp"
#include "instrument/abstract_instrument.hpp"

class InstrumentFormManager;
class InstrumentListTarget;
class QListWidget;

/// The list's side of adding an instrument: its item appears at the row of its number.
/// The samples are rewritten on redo (except the first redo when `suppressFirstUpload`,
/// for callers that upload everything themselves), so an instrument that a redo brings
/// back finds its samples in the memory again, and on undo when `undoRewritesSamples`.
class AddInstrumentQtCommand : public QUndoCommand
{
public:
    AddInstrumentQtCommand(QListWidget* instrumentList, int instrumentNumber, const QString& instrumentName,
                           InstrumentType instrumentType, std::weak_ptr<InstrumentFormManager> formManager,
                           InstrumentListTarget* listTarget, bool undoRewritesSamples, bool suppressFirstUpload,
                           QUndoCommand* parent = nullptr);
    void undo() override;
    void redo() override;
    int id() const override;

private:
    AddedInstrumentEntry entry;
    bool uploadOnUndo;
    bool uploadOnRedo;
};
