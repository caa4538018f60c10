/*
 * Shows one checkable row per track and reports the checked ones by track number. The number
 * travels in each item's user data, so names and row positions play no part in the result. Changes
 * to check marks, by hand or by the two buttons, reach recountCheckedTracks through itemChanged,
 * which switches OK on or off.
 */
#include "gui/dialogs/hide_tracks_dialog.hpp"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>
#include "gui/widgets/dialog_parts.hpp"
#include "gui/dialogs/track_entries.hpp"

HideTracksDialog::HideTracksDialog(const SongLayout& songLayout, const std::vector<int>& visibleTracks, QWidget* parent)
    : QDialog(parent), checkedTrackCount(0)
{
    // Comes first because the rows below need listWidget and the recount needs buttonBox.
    setupForm();
    removeContextHelpButton(*this);
    for (const TrackEntry& entry : makeTrackEntries(songLayout)) {
        // Passing the list as parent appends the item and makes the list its owner.
        auto* item = new QListWidgetItem(entry.name, listWidget);
        item->setData(Qt::UserRole, entry.number);
        // A number in visibleTracks that the layout lacks gets no row, so it is also absent from
        // getVisibleTracks.
        const bool visible = std::find(visibleTracks.begin(), visibleTracks.end(), entry.number) != visibleTracks.end();
        item->setCheckState(visible ? Qt::Checked : Qt::Unchecked);
    }
    // Connected after the rows are filled, so the initial check marks do not each set off a
    // recount.
    connect(listWidget, &QListWidget::itemChanged, this, &HideTracksDialog::recountCheckedTracks);
    // Counted once here too, so that a dialog opened with nothing visible starts with
    // OK disabled like one whose last check was just cleared.
    recountCheckedTracks();
}

HideTracksDialog::~HideTracksDialog() = default;

void HideTracksDialog::setupForm()
{
    setObjectName("HideTracksDialog");
    resize(174, 300);
    setWindowTitle(tr("Hide Tracks"));

    auto* gridLayout = named(new QGridLayout(this), "gridLayout");
    gridLayout->addWidget(named(new QLabel(tr("Set the visibility of tracks:")), "label"), 0, 0, 1, 2);
    listWidget = named(new QListWidget, "listWidget");
    gridLayout->addWidget(listWidget, 1, 0, 1, 2);
    auto* reversePushButton = named(new QPushButton(tr("Reverse")), "reversePushButton");
    gridLayout->addWidget(reversePushButton, 2, 0);
    auto* checkAllPushButton = named(new QPushButton(tr("Check All")), "checkAllPushButton");
    gridLayout->addWidget(checkAllPushButton, 2, 1);
    gridLayout->addWidget(makeHorizontalLine(), 3, 0, 1, 2);
    buttonBox = makeButtonBox(*this, QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    gridLayout->addWidget(buttonBox, 4, 0, 1, 2);

    setTabOrder(listWidget, reversePushButton);
    setTabOrder(reversePushButton, checkAllPushButton);
    QMetaObject::connectSlotsByName(this);
}

void HideTracksDialog::recountCheckedTracks()
{
    // Counts from scratch instead of adjusting the old total, so the result does not depend on
    // which item changed or how.
    checkedTrackCount = 0;
    for (int row = 0; row < listWidget->count(); ++row)
        if (listWidget->item(row)->checkState() != Qt::Unchecked) ++checkedTrackCount;
    buttonBox->button(QDialogButtonBox::Ok)->setEnabled(checkedTrackCount > 0);
}

void HideTracksDialog::on_reversePushButton_clicked()
{
    for (int row = 0; row < listWidget->count(); ++row) {
        QListWidgetItem* item = listWidget->item(row);
        // Each change triggers a recount, so OK may go off midway: with only the first of two
        // tracks checked, the count falls to 0 and then returns to 1. The state after the last row
        // is the one that stays.
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
}

void HideTracksDialog::on_checkAllPushButton_clicked()
{
    for (int row = 0; row < listWidget->count(); ++row)
        listWidget->item(row)->setCheckState(Qt::Checked);
}

std::vector<int> HideTracksDialog::getVisibleTracks() const
{
    std::vector<int> tracks;
    for (int row = 0; row < listWidget->count(); ++row) {
        const QListWidgetItem* item = listWidget->item(row);
        // Walks the rows from top to bottom, which gives the numbers in the order the entries were
        // added.
        if (item->checkState() == Qt::Checked) tracks.push_back(item->data(Qt::UserRole).toInt());
    }
    return tracks;
}
