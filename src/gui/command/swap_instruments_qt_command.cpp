#include "gui/command/swap_instruments_qt_command.hpp"

#include <QListWidget>
#include <utility>
#include "controller/abstract_command.hpp"
#include "gui/command/instrument_list_target.hpp"
#include "gui/instrument_editor/instrument_form_manager.hpp"
#include "gui/widgets/instrument_list_item.hpp"

SwapInstrumentsQtCommand::SwapInstrumentsQtCommand(QListWidget* list, int row1, int row2, const QString& name1,
                                                   const QString& name2, std::weak_ptr<InstrumentFormManager> forms,
                                                   InstrumentListTarget* target, QUndoCommand* parent)
    : QUndoCommand(parent), list_(list), target_(target), lowRow(row1), highRow(row2), forms_(std::move(forms)),
      lowName(name1), highName(name2)
{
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
    QListWidgetItem* high = list_->takeItem(highRow);
    QListWidgetItem* low = list_->takeItem(lowRow);
    if (!high || !low) {
        // Not paired with the model any more: put back what was taken and change nothing.
        if (low) list_->insertItem(lowRow, low);
        if (high) list_->insertItem(highRow, high);
        return;
    }
    const int highNumber = high->data(Qt::UserRole).toInt();
    const int lowNumber = low->data(Qt::UserRole).toInt();
    low->setText(instrumentListItemText(highNumber, nameForHigh));
    low->setData(Qt::UserRole, highNumber);
    high->setText(instrumentListItemText(lowNumber, nameForLow));
    high->setData(Qt::UserRole, lowNumber);
    list_->insertItem(lowRow, high);
    list_->insertItem(highRow, low);

    if (auto forms = forms_.lock()) {
        forms->swap(lowNumber, highNumber);
        if (auto form = forms->getForm(lowNumber)) form->setWindowTitle(high->text());
        if (auto form = forms->getForm(highNumber)) form->setWindowTitle(low->text());
    }
    if (target_) target_->redrawPatterns();
}
