/*
 * Exchanges two rows by taking both items out, giving each the other's number and putting them
 * back crosswise. Redo and undo run the same steps and differ only in which name goes to which
 * row. After the list, the editor windows are swapped and retitled from the new item texts, then
 * the patterns are repainted.
 */
#include "gui/command/swap_instruments_qt_command.hpp"

#include <QListWidget>
#include <utility>
#include "controller/abstract_command.hpp"
#include "gui/command/instrument_list_target.hpp"
#include "gui/instrument_editor/instrument_form_manager.hpp"
#include "gui/widgets/instrument_list_item.hpp"

SwapInstrumentsQtCommand::SwapInstrumentsQtCommand(QListWidget* newList, int row1, int row2, const QString& name1,
                                                   const QString& name2, std::weak_ptr<InstrumentFormManager> newForms,
                                                   InstrumentListTarget* newTarget, QUndoCommand* parent)
    : QUndoCommand(parent), list(newList), target(newTarget), lowRow(row1), highRow(row2), forms(std::move(newForms)),
      lowName(name1), highName(name2)
{
    // The order of taking and inserting in exchange() counts on lowRow being the smaller index;
    // the names move along so that each stays with its row.
    if (lowRow > highRow) {
        std::swap(lowRow, highRow);
        std::swap(lowName, highName);
    }
}

void SwapInstrumentsQtCommand::redo() { exchange(highName, lowName); }

void SwapInstrumentsQtCommand::undo() { exchange(lowName, highName); }

int SwapInstrumentsQtCommand::id() const { return CommandId::SWAP_INSTRUMENTS; }

void SwapInstrumentsQtCommand::exchange(const QString& nameForLow, const QString& nameForHigh)
{
    // The higher row is taken first so that the lower index still fits: with rows 2 and 5, taking
    // 2 first would move 5 to 4.
    QListWidgetItem* high = list->takeItem(highRow);
    QListWidgetItem* low = list->takeItem(lowRow);
    if (!high || !low) {
        // Not paired with the model any more: put back what was taken and change nothing.
        if (low) list->insertItem(lowRow, low);
        if (high) list->insertItem(highRow, high);
        return;
    }
    const int highNumber = high->data(Qt::UserRole).toInt();
    const int lowNumber = low->data(Qt::UserRole).toInt();
    low->setText(instrumentListItemText(highNumber, nameForHigh));
    low->setData(Qt::UserRole, highNumber);
    high->setText(instrumentListItemText(lowNumber, nameForLow));
    high->setData(Qt::UserRole, lowNumber);
    // Here the lower row goes first: only then does the higher index point at its old place.
    list->insertItem(lowRow, high);
    list->insertItem(highRow, low);

    if (auto lockedForms = forms.lock()) {
        lockedForms->swap(lowNumber, highNumber);
        if (auto form = lockedForms->getForm(lowNumber)) form->setWindowTitle(high->text());
        if (auto form = lockedForms->getForm(highNumber)) form->setWindowTitle(low->text());
    }
    if (target) target->redrawPatterns();
}
