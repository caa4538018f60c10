/*
 * Declares an undo command that holds both names from the start, so that redo and undo differ only
 * in which one they show.
 */
#pragma once

#include <QString>
#include <QUndoCommand>
#include <memory>

class InstrumentFormManager;
class QListWidget;

/// The list's side of renaming an instrument: the item's text and its editor's title.
class ChangeInstrumentNameQtCommand : public QUndoCommand
{
public:
    ChangeInstrumentNameQtCommand(QListWidget* newList, int instrumentNumber, int newRow,
                                  std::weak_ptr<InstrumentFormManager> newForms, const QString& nameBefore,
                                  const QString& nameAfter, QUndoCommand* parent = nullptr);
    void undo() override;
    void redo() override;
    int id() const override;

private:
    QListWidget* list;
    int number;
    // Finds the item in the list, while `number` finds the editor and goes into the text.
    int row;
    std::weak_ptr<InstrumentFormManager> forms;
    QString oldName;
    QString newName;

    void show(const QString& name);
};
