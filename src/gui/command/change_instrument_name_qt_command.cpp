#include "gui/command/change_instrument_name_qt_command.hpp"

#include <QListWidget>
#include "controller/abstract_command.hpp"
#include "gui/instrument_editor/instrument_form_manager.hpp"
#include "gui/widgets/instrument_list_item.hpp"

ChangeInstrumentNameQtCommand::ChangeInstrumentNameQtCommand(QListWidget* list, int number, int row,
                                                             std::weak_ptr<InstrumentFormManager> forms,
                                                             const QString& oldName, const QString& newName,
                                                             QUndoCommand* parent)
    : QUndoCommand(parent), list_(list), number_(number), row_(row), forms_(std::move(forms)), oldName_(oldName),
      newName_(newName)
{}

void ChangeInstrumentNameQtCommand::redo() { show(newName_); }

void ChangeInstrumentNameQtCommand::undo() { show(oldName_); }

int ChangeInstrumentNameQtCommand::id() const { return CommandId::CHANGE_INSTRUMENT_NAME; }

void ChangeInstrumentNameQtCommand::show(const QString& name)
{
    const QString text = instrumentListItemText(number_, name);
    if (QListWidgetItem* item = list_->item(row_)) item->setText(text);
    if (auto forms = forms_.lock())
        if (auto form = forms->getForm(number_)) form->setWindowTitle(text);
}
