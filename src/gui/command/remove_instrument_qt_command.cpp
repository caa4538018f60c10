#include "gui/command/remove_instrument_qt_command.hpp"

#include <QListWidget>
#include "controller/abstract_command.hpp"
#include "gui/instrument_editor/instrument_form_manager.hpp"
#include "gui/widgets/instrument_list_item.hpp"
#include "gui/command/instrument_list_target.hpp"

RemoveInstrumentQtCommand::RemoveInstrumentQtCommand(QListWidget* newList, int newNumber, int newRow,
                                                     const QString& newName, InstrumentType newType,
                                                     std::weak_ptr<InstrumentFormManager> newForms,
                                                     InstrumentListTarget* newTarget, bool newUpload,
                                                     QUndoCommand* parent)
    : QUndoCommand(parent), list(newList), number(newNumber), name(newName), row(newRow), type(newType),
      forms(std::move(newForms)), target(newTarget), upload(newUpload)
{}

void RemoveInstrumentQtCommand::redo()
{
    delete list->takeItem(row);
    if (auto lockedForms = forms.lock()) lockedForms->remove(number);
    if (upload && usesADPCMSamples(type)) target->assignADPCMSamples();
}

void RemoveInstrumentQtCommand::undo()
{
    list->insertItem(row, createInstrumentListItem(number, type, name));
    if (upload && usesADPCMSamples(type)) target->assignADPCMSamples();
}

int RemoveInstrumentQtCommand::id() const { return CommandId::REMOVE_INSTRUMENT; }
