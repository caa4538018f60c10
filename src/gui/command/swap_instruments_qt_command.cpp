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
    : QUndoCommand(parent), list_(list), target_(target), lowRow_(row1), highRow_(row2), forms_(std::move(forms)),
      lowName_(name1), highName_(name2)
{
    if (lowRow_ > highRow_) {
        std::swap(lowRow_, highRow_);
        std::swap(lowName_, highName_);
    }
}

void SwapInstrumentsQtCommand::redo() { exchange(highName_, lowName_); }

void SwapInstrumentsQtCommand::undo() { exchange(lowName_, highName_); }

int SwapInstrumentsQtCommand::id() const { return CommandId::SWAP_INSTRUMENTS; }

void SwapInstrumentsQtCommand::exchange(const QString& nameForLow, const QString& nameForHigh)
{
    QListWidgetItem* high = list_->takeItem(highRow_);
    QListWidgetItem* low = list_->takeItem(lowRow_);
    if (!high || !low) {
        // Not paired with the model any more: put back what was taken and change nothing.
        if (low) list_->insertItem(lowRow_, low);
        if (high) list_->insertItem(highRow_, high);
        return;
    }
    const int highNumber = high->data(Qt::UserRole).toInt();
    const int lowNumber = low->data(Qt::UserRole).toInt();
    low->setText(instrumentListItemText(highNumber, nameForHigh));
    low->setData(Qt::UserRole, highNumber);
    high->setText(instrumentListItemText(lowNumber, nameForLow));
    high->setData(Qt::UserRole, lowNumber);
    list_->insertItem(lowRow_, high);
    list_->insertItem(highRow_, low);

    if (auto forms = forms_.lock()) {
        forms->swap(lowNumber, highNumber);
        if (auto form = forms->getForm(lowNumber)) form->setWindowTitle(high->text());
        if (auto form = forms->getForm(highNumber)) form->setWindowTitle(low->text());
    }
    if (target_) target_->redrawPatterns();
}
