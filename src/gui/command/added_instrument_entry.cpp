/*
 * Adds an instrument's list item and takes it away again, with its editor window and, on request,
 * a rewrite of the sample memory. The number serves as the row, so show and hide must alternate
 * with the list in the same state.
 */
#include "gui/command/added_instrument_entry.hpp"

#include <QListWidget>
#include <utility>
#include "gui/command/instrument_list_target.hpp"
#include "gui/instrument_editor/instrument_form_manager.hpp"
#include "gui/widgets/instrument_list_item.hpp"

AddedInstrumentEntry::AddedInstrumentEntry(QListWidget* instrumentList, int instrumentNumber,
                                           InstrumentType instrumentType, const QString& instrumentName,
                                           std::weak_ptr<InstrumentFormManager> formManager,
                                           InstrumentListTarget* listTarget)
    : list(instrumentList), number(instrumentNumber), type(instrumentType), name(instrumentName),
      forms(std::move(formManager)), target(listTarget)
{}

void AddedInstrumentEntry::show(bool rewriteSamples)
{
    list->insertItem(number, createInstrumentListItem(number, type, name));
    if (rewriteSamples && usesADPCMSamples(type)) target->assignADPCMSamples();
}

void AddedInstrumentEntry::hide(bool rewriteSamples)
{
    // takeItem hands ownership back to the caller, so the item must be deleted here.
    delete list->takeItem(number);
    // The form manager is held weakly; once it is gone, this step is skipped.
    if (auto lockedForms = forms.lock()) lockedForms->remove(number);
    if (rewriteSamples && usesADPCMSamples(type)) target->assignADPCMSamples();
}
