/*
 * Takes an instrument's row out of the list on redo and builds a new item from the stored number,
 * type and name on undo. The row index is fixed at construction, so it fits only while undo and
 * redo run in stack order. Undo does not reopen the editor window that redo removed.
 */
#include "gui/command/remove_instrument_qt_command.hpp"

#include <QListWidget>
#include "controller/abstract_command.hpp"
#include "gui/instrument_editor/instrument_form_manager.hpp"
#include "gui/widgets/instrument_list_item.hpp"
#include "gui/command/instrument_list_target.hpp"

RemoveInstrumentQtCommand::RemoveInstrumentQtCommand(QListWidget* instrumentList, int instrumentNumber, int listRow,
                                                     const QString& instrumentName, InstrumentType instrumentType,
                                                     std::weak_ptr<InstrumentFormManager> formManager,
                                                     InstrumentListTarget* listTarget, bool rewritesSamples,
                                                     QUndoCommand* parent)
    : QUndoCommand(parent), list(instrumentList), number(instrumentNumber), name(instrumentName), row(listRow),
      type(instrumentType), forms(std::move(formManager)), target(listTarget), upload(rewritesSamples)
{}

void RemoveInstrumentQtCommand::redo()
{
    // takeItem gives up ownership of the item, so it has to be deleted here.
    delete list->takeItem(row);
    if (auto lockedForms = forms.lock()) lockedForms->remove(number);
    // An instrument type without ADPCM samples leaves the sample memory alone, whatever `upload`
    // says.
    if (upload && usesADPCMSamples(type)) target->assignADPCMSamples();
}

void RemoveInstrumentQtCommand::undo()
{
    list->insertItem(row, createInstrumentListItem(number, type, name));
    if (upload && usesADPCMSamples(type)) target->assignADPCMSamples();
}

int RemoveInstrumentQtCommand::id() const { return CommandId::REMOVE_INSTRUMENT; }
