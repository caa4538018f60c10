/*
 * Shows two combo boxes filled with the same track entries and gives back the track number behind
 * each choice. setupForm has to run first, since it creates the boxes that the constructor then
 * fills. Both start on the first entry, so the getters return the same track until the user
 * changes one.
 */
#include "gui/dialogs/swap_tracks_dialog.hpp"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>
#include "gui/widgets/dialog_parts.hpp"
#include "gui/dialogs/track_entries.hpp"

SwapTracksDialog::SwapTracksDialog(const SongLayout& songLayout, QWidget* parent) : QDialog(parent)
{
    setupForm();
    removeContextHelpButton(*this);
    appendTrackEntries(*track1ComboBox, songLayout);
    appendTrackEntries(*track2ComboBox, songLayout);
}

SwapTracksDialog::~SwapTracksDialog() = default;

void SwapTracksDialog::setupForm()
{
    setObjectName("SwapTracksDialog");
    resize(174, 95);
    setWindowTitle(tr("Swap Tracks"));

    auto* verticalLayout = named(new QVBoxLayout(this), "verticalLayout");
    auto* formLayout = named(new QFormLayout, "formLayout");
    track1ComboBox = named(new QComboBox, "track1ComboBox");
    formLayout->addRow(named(new QLabel(tr("Track 1")), "track1Label"), track1ComboBox);
    track2ComboBox = named(new QComboBox, "track2ComboBox");
    formLayout->addRow(named(new QLabel(tr("Track 2")), "track2Label"), track2ComboBox);
    verticalLayout->addLayout(formLayout);

    auto* buttonBox = makeButtonBox(*this, QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    verticalLayout->addWidget(buttonBox);
}

// Reads the track number stored with the entry, not its position in the list; with no entry the
// result is 0.
int SwapTracksDialog::getTrack1() const { return track1ComboBox->currentData().toInt(); }

int SwapTracksDialog::getTrack2() const { return track2ComboBox->currentData().toInt(); }
