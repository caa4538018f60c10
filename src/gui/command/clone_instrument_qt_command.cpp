#include "gui/command/clone_instrument_qt_command.hpp"

#include <QListWidget>
#include "controller/abstract_command.hpp"
#include "gui/instrument_editor/instrument_form_manager.hpp"
#include "gui/widgets/instrument_list_item.hpp"
#include "gui/command/instrument_list_target.hpp"

CloneInstrumentQtCommand::CloneInstrumentQtCommand(QListWidget* instrumentList, int cloneNumber,
                                                   InstrumentType instrumentType, const QString& instrumentName,
                                                   std::weak_ptr<InstrumentFormManager> formManager,
                                                   InstrumentListTarget* listTarget, bool undoRewritesSamples,
                                                   QUndoCommand* parent)
    : QUndoCommand(parent), list(instrumentList), number(cloneNumber), forms(std::move(formManager)),
      type(instrumentType), name(instrumentName), target(listTarget), uploadOnUndo(undoRewritesSamples)
{}

void CloneInstrumentQtCommand::redo()
{
    list->insertItem(number, createInstrumentListItem(number, type, name));
    if (uploadOnRedo && usesADPCMSamples(type)) target->assignADPCMSamples();
    uploadOnRedo = true;
}

void CloneInstrumentQtCommand::undo()
{
    delete list->takeItem(number);
    if (auto lockedForms = forms.lock()) lockedForms->remove(number);
    if (uploadOnUndo && usesADPCMSamples(type)) target->assignADPCMSamples();
}

int CloneInstrumentQtCommand::id() const { return CommandId::CLONE_INSTRUMENT; }
