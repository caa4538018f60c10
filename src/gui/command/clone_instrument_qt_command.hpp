#pragma once

#include <QString>
#include <QUndoCommand>
#include <memory>
#include "instrument/abstract_instrument.hpp"

class InstrumentFormManager;
class QListWidget;

/// The list's side of a clone that shares its source's properties (and so its samples:
/// the sample memory stays as it is).
class CloneInstrumentQtCommand : public QUndoCommand
{
public:
    CloneInstrumentQtCommand(QListWidget* list, int number, InstrumentType type, const QString& name,
                             std::weak_ptr<InstrumentFormManager> forms, QUndoCommand* parent = nullptr);
    void undo() override;
    void redo() override;
    int id() const override;

private:
    QListWidget* list;
    int number;
    std::weak_ptr<InstrumentFormManager> forms;
    InstrumentType type;
    QString name;
};
