#include "gui/command/clone_instrument_qt_command.hpp"

#include <QListWidget>
#include "controller/abstract_command.hpp"
#include "gui/instrument_editor/instrument_form_manager.hpp"
#include "gui/widgets/instrument_list_item.hpp"

CloneInstrumentQtCommand::CloneInstrumentQtCommand(QListWidget* list, int number, InstrumentType type,
                                                   const QString& name, std::weak_ptr<InstrumentFormManager> forms,
                                                   QUndoCommand* parent)
    : QUndoCommand(parent), list_(list), number_(number), forms_(std::move(forms)), type_(type), name_(name)
{}

void CloneInstrumentQtCommand::redo() { list_->insertItem(number_, createInstrumentListItem(number_, type_, name_)); }

void CloneInstrumentQtCommand::undo()
{
    delete list_->takeItem(number_);
    if (auto forms = forms_.lock()) forms->remove(number_);
}

int CloneInstrumentQtCommand::id() const { return CommandId::CLONE_INSTRUMENT; }
