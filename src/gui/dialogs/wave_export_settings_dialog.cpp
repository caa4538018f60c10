/*
 * Asks for the sample rate, the loop count and the tracks to export separately. A row of the track
 * list stands for the track of the same number, from filling the list in the constructor to
 * reading it in getSplitTracks, so the rows must not be sorted or filtered. Form names its
 * widgets, and connectSlotsByName uses those names to tie the two buttons to their slots.
 */
#include "gui/dialogs/wave_export_settings_dialog.hpp"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <algorithm>
#include <utility>
#include "gui/widgets/dialog_parts.hpp"
#include "gui/display_names/track_names.hpp"

namespace
{
// The tracks of the standard layout, in track order.
const std::vector<std::pair<SoundSource, int>>& standardSources()
{
    // 6 + 3 + 6 + 1 makes 16 tracks: FM is 0 to 5, SSG 6 to 8, RHYTHM 9 to 14 and ADPCM 15.
    // Changing the order or a count shifts the track numbers that the list shows and returns.
    static const std::vector<std::pair<SoundSource, int>> sources{
        {SoundSource::FM, 6}, {SoundSource::SSG, 3}, {SoundSource::RHYTHM, 6}, {SoundSource::ADPCM, 1}};
    return sources;
}

}  // namespace

struct WaveExportSettingsDialog::Form
{
    QGridLayout* gridLayout;
    QLabel* sampleRateLabel;
    QComboBox* sampleRateComboBox;
    QLabel* loopLabel;
    QSpinBox* loopSpinBox;
    QGroupBox* tracksGroupBox;
    QGridLayout* gridLayout_2;
    QListWidget* tracksListWidget;
    QPushButton* reversePushButton;
    QPushButton* allPushButton;
    QDialogButtonBox* buttonBox;

    explicit Form(QDialog* dialog)
    {
        dialog->setObjectName("WaveExportSettingsDialog");
        dialog->resize(239, 300);
        gridLayout = new QGridLayout(dialog);
        gridLayout->setObjectName("gridLayout");
        sampleRateLabel = named(new QLabel(dialog), "sampleRateLabel");
        sampleRateLabel->setText(WaveExportSettingsDialog::tr("Sample rate"));
        gridLayout->addWidget(sampleRateLabel, 0, 0);
        sampleRateComboBox = named(new QComboBox(dialog), "sampleRateComboBox");
        gridLayout->addWidget(sampleRateComboBox, 0, 1);
        loopLabel = named(new QLabel(dialog), "loopLabel");
        loopLabel->setText(WaveExportSettingsDialog::tr("Loop"));
        gridLayout->addWidget(loopLabel, 1, 0);
        loopSpinBox = named(new QSpinBox(dialog), "loopSpinBox");
        loopSpinBox->setRange(1, 99);
        loopSpinBox->setValue(1);
        gridLayout->addWidget(loopSpinBox, 1, 1);

        tracksGroupBox = named(new QGroupBox(dialog), "tracksGroupBox");
        tracksGroupBox->setTitle(WaveExportSettingsDialog::tr("Separate track export"));
        tracksGroupBox->setCheckable(true);
        // Starts off, so getSplitTracks returns an empty list until the user turns the box on,
        // even when checkedTracks has ticked some rows.
        tracksGroupBox->setChecked(false);
        gridLayout_2 = new QGridLayout(tracksGroupBox);
        gridLayout_2->setObjectName("gridLayout_2");
        tracksListWidget = named(new QListWidget(tracksGroupBox), "tracksListWidget");
        gridLayout_2->addWidget(tracksListWidget, 0, 0, 1, 2);
        reversePushButton = named(new QPushButton(tracksGroupBox), "reversePushButton");
        reversePushButton->setText(WaveExportSettingsDialog::tr("Reverse"));
        gridLayout_2->addWidget(reversePushButton, 1, 0);
        allPushButton = named(new QPushButton(tracksGroupBox), "allPushButton");
        allPushButton->setText(WaveExportSettingsDialog::tr("Check All"));
        gridLayout_2->addWidget(allPushButton, 1, 1);
        gridLayout->addWidget(tracksGroupBox, 2, 0, 1, 2);

        buttonBox = makeButtonBox(*dialog, QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        gridLayout->addWidget(buttonBox, 3, 0, 1, 2);

        QWidget::setTabOrder(sampleRateComboBox, loopSpinBox);
        QWidget::setTabOrder(loopSpinBox, tracksGroupBox);
        QWidget::setTabOrder(tracksGroupBox, tracksListWidget);
        QWidget::setTabOrder(tracksListWidget, reversePushButton);
        QWidget::setTabOrder(reversePushButton, allPushButton);
    }
};

WaveExportSettingsDialog::WaveExportSettingsDialog(const std::vector<int>& checkedTracks, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Form>(this))
{
    setWindowTitle(tr("WAV export settings"));
    // Matches slots such as on_reversePushButton_clicked to object name and signal, so it has to
    // run after Form has created and named the buttons. Renaming a button or its slot breaks the
    // link without a compile error.
    QMetaObject::connectSlotsByName(this);
    removeContextHelpButton(*this);

    // The text is for display; the rate itself is kept as user data, and the first one, 44100, is
    // preselected.
    for (int rate : {44100, 48000, 55466})
        ui->sampleRateComboBox->addItem(QString("%1Hz").arg(rate), rate);

    // Runs on across the sources while `channel` restarts at 0 for each: channel 2 of SSG is track
    // 8.
    int track = 0;
    for (const auto& [source, count] : standardSources()) {
        for (int channel = 0; channel < count; ++channel, ++track) {
            // Passing the list as parent appends the item at once and gives it to the list, so its
            // row equals `track`.
            auto* item = new QListWidgetItem(getTrackName(SongType::STANDARD, source, channel), ui->tracksListWidget);
            // Numbers outside 0 to 15 in checkedTracks match no row, and a repeated one has no
            // further effect.
            const bool checked = std::find(checkedTracks.begin(), checkedTracks.end(), track) != checkedTracks.end();
            item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
        }
    }
}

WaveExportSettingsDialog::~WaveExportSettingsDialog() = default;

int WaveExportSettingsDialog::getSampleRate() const { return ui->sampleRateComboBox->currentData().toInt(); }

int WaveExportSettingsDialog::getLoopCount() const { return ui->loopSpinBox->value(); }

std::vector<int> WaveExportSettingsDialog::getSplitTracks() const
{
    std::vector<int> tracks;
    // With the box off the ticks are ignored; with it on, an empty result means that no row is
    // ticked.
    if (!ui->tracksGroupBox->isChecked()) return tracks;
    for (int row = 0; row < ui->tracksListWidget->count(); ++row) {
        if (ui->tracksListWidget->item(row)->checkState() == Qt::Checked) tracks.push_back(row);
    }
    return tracks;
}

// Flips each row on its own, so pressing the button twice restores the earlier ticks.
void WaveExportSettingsDialog::on_reversePushButton_clicked()
{
    for (int row = 0; row < ui->tracksListWidget->count(); ++row) {
        QListWidgetItem* item = ui->tracksListWidget->item(row);
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
}

void WaveExportSettingsDialog::on_allPushButton_clicked()
{
    for (int row = 0; row < ui->tracksListWidget->count(); ++row)
        ui->tracksListWidget->item(row)->setCheckState(Qt::Checked);
}
