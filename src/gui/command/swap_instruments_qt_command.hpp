#pragma once

#include <QString>
#include <QUndoCommand>
#include <memory>

class InstrumentFormManager;
class InstrumentListTarget;
class QListWidget;

/// The list's side of exchanging two instruments: each row keeps its number, the item
/// objects (with their icons) trade rows and the names follow the instruments; the
/// editor windows follow their instruments and the patterns are repainted.
class SwapInstrumentsQtCommand : public QUndoCommand
{
public:
    /// name1 belongs to row1 and name2 to row2, both as they were before the exchange.
    SwapInstrumentsQtCommand(QListWidget* newList, int row1, int row2, const QString& name1, const QString& name2,
                             std::weak_ptr<InstrumentFormManager> newForms, InstrumentListTarget* newTarget,
                             QUndoCommand* parent = nullptr);
    void undo() override;
    void redo() override;
    int id() const override;

private:
    QListWidget* list;
    InstrumentListTarget* target;
    int lowRow;
    int highRow;
    std::weak_ptr<InstrumentFormManager> forms;
    QString lowName;
    QString highName;

    void exchange(const QString& nameForLow, const QString& nameForHigh);
};
