#pragma once

#include <QString>
#include <QUndoCommand>
#include <memory>
#include "instrument/abstract_instrument.hpp"

class InstrumentFormManager;
class InstrumentListTarget;
class QListWidget;

/// The list's side of removing an instrument: its item goes (and its editor window
/// closes); undo puts the item back at its old row. With `rewritesSamples` the samples
/// are rewritten both ways.
class RemoveInstrumentQtCommand : public QUndoCommand
{
public:
    RemoveInstrumentQtCommand(QListWidget* instrumentList, int instrumentNumber, int listRow,
                              const QString& instrumentName, InstrumentType instrumentType,
                              std::weak_ptr<InstrumentFormManager> formManager, InstrumentListTarget* listTarget,
                              bool rewritesSamples, QUndoCommand* parent = nullptr);
    void undo() override;
    void redo() override;
    int id() const override;

private:
    QListWidget* list;
    int number;
    QString name;
    int row;
    InstrumentType type;
    std::weak_ptr<InstrumentFormManager> forms;
    InstrumentListTarget* target;
    bool upload;
};
