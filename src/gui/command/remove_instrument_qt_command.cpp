#include "gui/command/remove_instrument_qt_command.hpp"

#include <QListWidget>
#include "controller/abstract_command.hpp"
#include "gui/instrument_editor/instrument_form_manager.hpp"
#include "gui/widgets/instrument_list_item.hpp"
#include "gui/command/instrument_list_target.hpp"

RemoveInstrumentQtCommand::RemoveInstrumentQtCommand(QListWidget* list, int number, int row, const QString& name,
                                                     InstrumentType type, std::weak_ptr<InstrumentFormManager> forms,
                                                     InstrumentListTarget* target, bool upload, QUndoCommand* parent)
    : QUndoCommand(parent), list_(list), number_(number), name_(name), row_(row), type_(type), forms_(std::move(forms)),
      target_(target), upload_(upload)
{}

void RemoveInstrumentQtCommand::redo()
{
    delete list_->takeItem(row_);
    if (auto forms = forms_.lock()) forms->remove(number_);
    if (upload_ && usesADPCMSamples(type_)) target_->assignADPCMSamples();
}

void RemoveInstrumentQtCommand::undo()
{
    list_->insertItem(row_, createInstrumentListItem(number_, type_, name_));
    if (upload_ && usesADPCMSamples(type_)) target_->assignADPCMSamples();
}

int RemoveInstrumentQtCommand::id() const { return CommandId::REMOVE_INSTRUMENT; }
