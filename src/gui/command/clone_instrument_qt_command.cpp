#include "gui/command/clone_instrument_qt_command.hpp"

#include <QListWidget>
#include "controller/abstract_command.hpp"
#include "gui/instrument_editor/instrument_form_manager.hpp"
#include "gui/widgets/instrument_list_item.hpp"

CloneInstrumentQtCommand::CloneInstrumentQtCommand(QListWidget* newList, int newNumber, InstrumentType newType,
                                                   const QString& newName,
                                                   std::weak_ptr<InstrumentFormManager> newForms, QUndoCommand* parent)
    : QUndoCommand(parent), list(newList), number(newNumber), forms(std::move(newForms)), type(newType), name(newName)
{}

void CloneInstrumentQtCommand::redo() { list->insertItem(number, createInstrumentListItem(number, type, name)); }

void CloneInstrumentQtCommand::undo()
{
    delete list->takeItem(number);
    if (auto lockedForms = forms.lock()) lockedForms->remove(number);
}

int CloneInstrumentQtCommand::id() const { return CommandId::CLONE_INSTRUMENT; }
