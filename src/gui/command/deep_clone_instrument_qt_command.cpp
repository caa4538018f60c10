#include "gui/command/deep_clone_instrument_qt_command.hpp"

#include <QListWidget>
#include "controller/abstract_command.hpp"
#include "gui/instrument_editor/instrument_form_manager.hpp"
#include "gui/widgets/instrument_list_item.hpp"
#include "gui/command/instrument_list_target.hpp"

DeepCloneInstrumentQtCommand::DeepCloneInstrumentQtCommand(QListWidget* list, int number, InstrumentType type,
                                                           const QString& name,
                                                           std::weak_ptr<InstrumentFormManager> forms,
                                                           InstrumentListTarget* target, bool uploadOnUndo,
                                                           QUndoCommand* parent)
    : QUndoCommand(parent), list_(list), number_(number), forms_(std::move(forms)), type_(type), name_(name),
      target_(target), uploadOnUndo_(uploadOnUndo)
{}

void DeepCloneInstrumentQtCommand::redo()
{
    list_->insertItem(number_, createInstrumentListItem(number_, type_, name_));
    if (usesADPCMSamples(type_)) target_->assignADPCMSamples();
}

void DeepCloneInstrumentQtCommand::undo()
{
    delete list_->takeItem(number_);
    if (auto forms = forms_.lock()) forms->remove(number_);
    if (uploadOnUndo_ && usesADPCMSamples(type_)) target_->assignADPCMSamples();
}

int DeepCloneInstrumentQtCommand::id() const { return CommandId::DEEP_CLONE_INSTRUMENT; }
