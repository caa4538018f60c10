#pragma once

#include <QString>
#include <QUndoCommand>
#include <memory>
#include "instrument/abstract_instrument.hpp"

class InstrumentFormManager;
class InstrumentListTarget;
class QListWidget;

/// The list's side of a clone with its own copies of the properties. A sample-using
/// clone owns new samples, so every redo rewrites the memory; undo does when uploadOnUndo.
class DeepCloneInstrumentQtCommand : public QUndoCommand
{
public:
    DeepCloneInstrumentQtCommand(QListWidget* list, int number, InstrumentType type, const QString& name,
                                 std::weak_ptr<InstrumentFormManager> forms, InstrumentListTarget* target,
                                 bool uploadOnUndo, QUndoCommand* parent = nullptr);
    void undo() override;
    void redo() override;
    int id() const override;

private:
    QListWidget* list;
    int number;
    std::weak_ptr<InstrumentFormManager> forms;
    InstrumentType type;
    QString name;
    InstrumentListTarget* target;
    bool uploadOnUndo;
};
