/*
 * Shows an instrument's new or old name in the list and in its editor's title. Redo and undo share
 * show, which builds one text for both places so that they agree.
 */
#include "gui/command/change_instrument_name_qt_command.hpp"

#include <QListWidget>
#include "controller/abstract_command.hpp"
#include "gui/instrument_editor/instrument_form_manager.hpp"
#include "gui/widgets/instrument_list_item.hpp"

ChangeInstrumentNameQtCommand::ChangeInstrumentNameQtCommand(QListWidget* newList, int instrumentNumber, int newRow,
                                                             std::weak_ptr<InstrumentFormManager> newForms,
                                                             const QString& nameBefore, const QString& nameAfter,
                                                             QUndoCommand* parent)
    : QUndoCommand(parent), list(newList), number(instrumentNumber), row(newRow), forms(std::move(newForms)),
      oldName(nameBefore), newName(nameAfter)
{}

void ChangeInstrumentNameQtCommand::redo() { show(newName); }

void ChangeInstrumentNameQtCommand::undo() { show(oldName); }

int ChangeInstrumentNameQtCommand::id() const { return CommandId::CHANGE_INSTRUMENT_NAME; }

void ChangeInstrumentNameQtCommand::show(const QString& name)
{
    const QString text = instrumentListItemText(number, name);
    // QListWidget::item returns null for a row outside the list, and the text is then skipped
    // while the editor's title is still set.
    if (QListWidgetItem* item = list->item(row)) item->setText(text);
    // The title changes only if the manager still exists and has a form for this number.
    if (auto lockedForms = forms.lock())
        if (auto form = lockedForms->getForm(number)) form->setWindowTitle(text);
}
