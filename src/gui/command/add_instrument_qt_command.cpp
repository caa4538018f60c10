#include "gui/command/add_instrument_qt_command.hpp"

#include <QListWidget>
#include "controller/abstract_command.hpp"
#include "gui/instrument_editor/instrument_form_manager.hpp"
#include "gui/widgets/instrument_list_item.hpp"
#include "gui/command/instrument_list_target.hpp"

AddInstrumentQtCommand::AddInstrumentQtCommand(QListWidget* instrumentList, int instrumentNumber,
                                               const QString& instrumentName, InstrumentType instrumentType,
                                               std::weak_ptr<InstrumentFormManager> formManager,
                                               InstrumentListTarget* listTarget, bool undoRewritesSamples,
                                               bool suppressFirstUpload, QUndoCommand* parent)
    : QUndoCommand(parent), list(instrumentList), number(instrumentNumber), name(instrumentName), type(instrumentType),
      forms(std::move(formManager)), target(listTarget), uploadOnUndo(undoRewritesSamples),
      uploadOnRedo(!suppressFirstUpload)
{}

void AddInstrumentQtCommand::redo()
{
    // Every lower number is in use, so the instrument's row is its number.
    list->insertItem(number, createInstrumentListItem(number, type, name));
    if (uploadOnRedo && usesADPCMSamples(type)) target->assignADPCMSamples();
    uploadOnRedo = true;
}

void AddInstrumentQtCommand::undo()
{
    delete list->takeItem(number);
    if (auto lockedForms = forms.lock()) lockedForms->remove(number);
    if (uploadOnUndo && usesADPCMSamples(type)) target->assignADPCMSamples();
}

int AddInstrumentQtCommand::id() const { return CommandId::ADD_INSTRUMENT; }
