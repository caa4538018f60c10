// Stand-in: see the header.
#include "gui/instrument_editor/instrument_selection_dialog.hpp"

InstrumentSelectionDialog::InstrumentSelectionDialog(const AbstractBank&, const QString&, std::weak_ptr<Configuration>,
                                                     QWidget* parent)
    : QDialog(parent)
{}

InstrumentSelectionDialog::~InstrumentSelectionDialog() = default;
std::vector<size_t> InstrumentSelectionDialog::getSelectedIndices() const { return {}; }
void InstrumentSelectionDialog::onJamKeyOnByMidi(int) {}
void InstrumentSelectionDialog::onJamKeyOffByMidi(int) {}
