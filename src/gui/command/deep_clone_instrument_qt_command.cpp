#include "gui/command/deep_clone_instrument_qt_command.hpp"

#include <QListWidget>
#include "controller/abstract_command.hpp"
#include "gui/instrument_editor/instrument_form_manager.hpp"
#include "gui/widgets/instrument_list_item.hpp"
#include "gui/command/instrument_list_target.hpp"

DeepCloneInstrumentQtCommand::DeepCloneInstrumentQtCommand(QListWidget* instrumentList, int cloneNumber,
                                                           InstrumentType instrumentType, const QString& instrumentName,
                                                           std::weak_ptr<InstrumentFormManager> formManager,
                                                           InstrumentListTarget* listTarget, bool undoRewritesSamples,
                                                           QUndoCommand* parent)
    : QUndoCommand(parent), list(instrumentList), number(cloneNumber), forms(std::move(formManager)),
      type(instrumentType), name(instrumentName), target(listTarget), uploadOnUndo(undoRewritesSamples)
{}

void DeepCloneInstrumentQtCommand::redo()
{
    list->insertItem(number, createInstrumentListItem(number, type, name));
    if (usesADPCMSamples(type)) target->assignADPCMSamples();
}

void DeepCloneInstrumentQtCommand::undo()
{
    delete list->takeItem(number);
    if (auto lockedForms = forms.lock()) lockedForms->remove(number);
    if (uploadOnUndo && usesADPCMSamples(type)) target->assignADPCMSamples();
}

int DeepCloneInstrumentQtCommand::id() const { return CommandId::DEEP_CLONE_INSTRUMENT; }
