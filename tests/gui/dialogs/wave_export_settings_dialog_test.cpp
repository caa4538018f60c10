/*
 * Drives the WAV export settings dialog through its child widgets, found by object name, and reads
 * the outcome back through its getters. Each test builds a dialog from a list of track numbers,
 * shows it, then works the group box, the list or the buttons. The separate tracks count only
 * while the group box is checked, so tests that expect tracks back check the group first.
 */
#include <QComboBox>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <numeric>
#include "gui/dialogs/module_properties_dialog_fixture.hpp"
#include "gui/dialogs/wave_export_settings_dialog.hpp"
#include "gui/support/gui_test_support.hpp"

namespace
{
using namespace dialogs_test;

// Gives 0 to 15, the row numbers of the list, in the ascending order that getSplitTracks is
// expected to use.
std::vector<int> allTracks()
{
    std::vector<int> tracks(16);
    std::iota(tracks.begin(), tracks.end(), 0);
    return tracks;
}

// Turns the group on with a mouse click, which toggles, so the group must be unchecked before. A
// failed assertion returns from this helper only; the calling test runs on.
void checkTheGroup(WaveExportSettingsDialog& dialog)
{
    auto* group = child<QGroupBox>(dialog, "tracksGroupBox");
    QTest::mouseClick(group, Qt::LeftButton, {}, QPoint(10, 8));  // the title's check box
    ASSERT_TRUE(group->isChecked());
}

TEST(WaveExportSettingsDialogTest, ListsTheStandardTracksWithTheGivenOnesChecked)
{
    // 16 and -1 lie outside the rows 0 to 15 and must be dropped, which leaves 0, 2, 9 and 15
    // checked.
    WaveExportSettingsDialog dialog({0, 2, 9, 15, 16, -1});
    showAndWait(dialog);
    auto* list = child<QListWidget>(dialog, "tracksListWidget");
    ASSERT_EQ(list->count(), 16);
    QStringList names;
    std::vector<int> checked;
    for (int row = 0; row < list->count(); ++row) {
        names << list->item(row)->text();
        if (list->item(row)->checkState() == Qt::Checked) checked.push_back(row);
    }
    EXPECT_EQ(names, (QStringList{"FM1", "FM2", "FM3", "FM4", "FM5", "FM6", "SSG1", "SSG2", "SSG3", "Bass drum",
                                  "Snare drum", "Top cymbal", "Hi-hat", "Tom", "Rim shot", "ADPCM"}));
    EXPECT_EQ(checked, (std::vector<int>{0, 2, 9, 15}));
    EXPECT_EQ(dialog.windowTitle(), "WAV export settings");
    EXPECT_FALSE(list->isEnabled());  // inside the unchecked group
    gui_test::saveGrab(dialog, "wave_export_settings_dialog");
    EXPECT_EQ(list->item(0)->text(), "FM1");

    // Untouched, the dialog gives the first rate, one loop and no separate tracks.
    pressButton(dialog, QDialogButtonBox::Ok);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.getSampleRate(), 44100);
    EXPECT_EQ(dialog.getLoopCount(), 1);
    // Four items are checked, yet the answer is empty because the group never was.
    EXPECT_TRUE(dialog.getSplitTracks().empty());
}

TEST(WaveExportSettingsDialogTest, CheckAllAndReverseDecideTheSeparateTracks)
{
    WaveExportSettingsDialog dialog({});
    showAndWait(dialog);
    checkTheGroup(dialog);
    EXPECT_TRUE(dialog.getSplitTracks().empty());  // checked group, nothing checked

    QTest::mouseClick(child<QPushButton>(dialog, "allPushButton"), Qt::LeftButton);
    EXPECT_EQ(dialog.getSplitTracks(), allTracks());
    QTest::mouseClick(child<QPushButton>(dialog, "reversePushButton"), Qt::LeftButton);
    EXPECT_TRUE(dialog.getSplitTracks().empty());

    // A partly checked item counts as unchecked, and Reverse checks it.
    auto* list = child<QListWidget>(dialog, "tracksListWidget");
    list->item(3)->setCheckState(Qt::Checked);
    list->item(4)->setCheckState(Qt::PartiallyChecked);
    EXPECT_EQ(dialog.getSplitTracks(), std::vector<int>{3});
    QTest::mouseClick(child<QPushButton>(dialog, "reversePushButton"), Qt::LeftButton);
    std::vector<int> expected = allTracks();
    // Only item 3 was fully checked, so Reverse clears it and checks the other 15, item 4 among
    // them.
    expected.erase(expected.begin() + 3);
    EXPECT_EQ(dialog.getSplitTracks(), expected);

    auto* rate = child<QComboBox>(dialog, "sampleRateComboBox");
    rate->setCurrentIndex(2);
    EXPECT_EQ(rate->currentText(), "55466Hz");
    EXPECT_EQ(dialog.getSampleRate(), 55466);
    // QSpinBox clamps a value to its range, so 120 comes back as the maximum, 99.
    child<QSpinBox>(dialog, "loopSpinBox")->setValue(120);
    EXPECT_EQ(dialog.getLoopCount(), 99);
}

TEST(WaveExportSettingsDialogTest, EveryTrackGivenChecksAllAndAnUncheckedGroupGivesNone)
{
    WaveExportSettingsDialog dialog(allTracks());
    showAndWait(dialog);
    checkTheGroup(dialog);
    EXPECT_EQ(dialog.getSplitTracks(), allTracks());
    child<QGroupBox>(dialog, "tracksGroupBox")->setChecked(false);
    EXPECT_TRUE(dialog.getSplitTracks().empty());
}
}  // namespace
