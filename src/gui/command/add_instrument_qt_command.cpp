#include "gui/command/add_instrument_qt_command.hpp"

#include <QListWidget>
#include "controller/abstract_command.hpp"
#include "gui/instrument_editor/instrument_form_manager.hpp"
#include "gui/widgets/instrument_list_item.hpp"
#include "gui/command/instrument_list_target.hpp"

AddInstrumentQtCommand::AddInstrumentQtCommand(QListWidget* list, int number, const QString& name, InstrumentType type,
                                               std::weak_ptr<InstrumentFormManager> forms, InstrumentListTarget* target,
                                               bool uploadOnUndo, bool suppressFirstUpload, QUndoCommand* parent)
    : QUndoCommand(parent), list_(list), number_(number), name_(name), type_(type), forms_(std::move(forms)),
      target_(target), uploadOnUndo_(uploadOnUndo), uploadOnRedo(!suppressFirstUpload)
{}

void AddInstrumentQtCommand::redo()
{
    // Every lower number is in use, so the instrument's row is its number.
    list_->insertItem(number_, createInstrumentListItem(number_, type_, name_));
    if (uploadOnRedo && usesADPCMSamples(type_)) target_->assignADPCMSamples();
    uploadOnRedo = true;
}

void AddInstrumentQtCommand::undo()
{
    delete list_->takeItem(number_);
    if (auto forms = forms_.lock()) forms->remove(number_);
    if (uploadOnUndo_ && usesADPCMSamples(type_)) target_->assignADPCMSamples();
}

int AddInstrumentQtCommand::id() const { return CommandId::ADD_INSTRUMENT; }
