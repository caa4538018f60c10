/*
 * Checks the list of track check boxes that decides which tracks stay visible. Each test opens the
 * dialog with a song layout and the indices of the visible tracks, changes checks by key or
 * button, and reads the result from getVisibleTracks. Throughout, OK has to be enabled exactly
 * while at least one track is checked, whichever way the checks were changed.
 */
#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include "gui/dialogs/hide_tracks_dialog.hpp"
#include "song_dialog_fixture.hpp"

namespace
{
class HideTracksDialogTest : public dialog_test::SongDialogTest
{
protected:
    std::unique_ptr<HideTracksDialog> dialog;

    // May be called again within a test: the new dialog replaces and destroys the previous one, so
    // widgets fetched earlier must not be used after it.
    void open(int song, const std::vector<int>& visible)
    {
        dialog = std::make_unique<HideTracksDialog>(core->getSongLayout(song), visible);
        dialog_test::showActive(*dialog);
    }
    QListWidget& list() { return *dialog->findChild<QListWidget*>("listWidget"); }
    bool okEnabled()
    {
        return dialog->findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Ok)->isEnabled();
    }
    void click(const char* button) { QTest::mouseClick(dialog->findChild<QPushButton*>(button), Qt::LeftButton); }
    // Takes the check state of each row in order, so two snapshots can be compared as a whole.
    std::vector<Qt::CheckState> states()
    {
        std::vector<Qt::CheckState> result;
        for (int row = 0; row < list().count(); ++row)
            result.push_back(list().item(row)->checkState());
        return result;
    }
};

TEST_F(HideTracksDialogTest, OkIsDisabledExactlyWhileNoTrackIsChecked)
{
    std::vector<int> all(16);
    for (int i = 0; i < 16; ++i)
        all[i] = i;
    open(0, all);
    EXPECT_EQ(dialog->windowTitle(), "Hide Tracks");
    ASSERT_EQ(list().count(), 16);
    // OK is tested before each toggle, so it must still be enabled with one track left; the
    // sixteenth toggle clears the last check and disables it.
    for (int row = 0; row < 16; ++row) {
        EXPECT_TRUE(okEnabled()) << row;
        dialog_test::toggleCheckByKeys(list(), row);
    }
    EXPECT_FALSE(okEnabled());
    EXPECT_TRUE(dialog->getVisibleTracks().empty());
    dialog_test::toggleCheckByKeys(list(), 9);
    EXPECT_TRUE(okEnabled());
    EXPECT_EQ(dialog->getVisibleTracks(), std::vector<int>({9}));
}

TEST_F(HideTracksDialogTest, HiddenTracksStartUncheckedAndNoneVisibleStartsWithOkDisabled)
{
    open(0, {1, 15});
    EXPECT_EQ(dialog->getVisibleTracks(), std::vector<int>({1, 15}));
    dialog_test::toggleCheckByKeys(list(), 1);
    dialog_test::toggleCheckByKeys(list(), 15);
    EXPECT_FALSE(okEnabled());

    open(0, {});
    // OK must be right from the start, before any check has changed.
    EXPECT_FALSE(okEnabled());
    click("checkAllPushButton");
    EXPECT_TRUE(okEnabled());
    EXPECT_EQ(dialog->getVisibleTracks().size(), 16u);
}

TEST_F(HideTracksDialogTest, ReverseTwiceRestoresAndCheckAllChecksEverything)
{
    open(0, {0, 2, 3});
    const auto initial = states();
    click("reversePushButton");
    // Three of 16 tracks were checked, so reversing leaves 13.
    EXPECT_EQ(dialog->getVisibleTracks().size(), 13u);
    click("reversePushButton");
    EXPECT_EQ(states(), initial);

    open(0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
    click("reversePushButton");
    EXPECT_FALSE(okEnabled());
    click("checkAllPushButton");
    EXPECT_TRUE(okEnabled());
    EXPECT_EQ(states(), std::vector<Qt::CheckState>(16, Qt::Checked));
}

TEST_F(HideTracksDialogTest, AnExpandedSongListsTheOperatorTracks)
{
    open(1, {0, 3, 4, 18});
    ASSERT_EQ(list().count(), 19);
    EXPECT_EQ(list().item(2)->text(), "FM3-OP1");
    EXPECT_EQ(list().item(5)->text(), "FM3-OP4");
    EXPECT_EQ(list().item(6)->text(), "FM4");
    // Row 5 gets checked and row 0 unchecked. The result lists indices in row order, not in the
    // order of the toggles, so 5 comes between 4 and 18.
    dialog_test::toggleCheckByKeys(list(), 5);
    dialog_test::toggleCheckByKeys(list(), 0);
    EXPECT_EQ(dialog->getVisibleTracks(), std::vector<int>({3, 4, 5, 18}));
    dialog_test::grabAndCheck(*dialog, "hide_tracks_dialog", *list().viewport(), list().visualItemRect(list().item(2)));
}
}  // namespace
