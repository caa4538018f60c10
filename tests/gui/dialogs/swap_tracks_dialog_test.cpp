/*
 * Checks that the swap dialog fills both track lists from the song layout it is given and returns
 * the chosen tracks as zero-based indices. One case chooses by key and accepts; the other covers
 * the longer list of an expanded song.
 */
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include "gui/dialogs/swap_tracks_dialog.hpp"
#include "song_dialog_fixture.hpp"

namespace
{
using SwapTracksDialogTest = dialog_test::SongDialogTest;

TEST_F(SwapTracksDialogTest, BothCombosListTheTracksFromTheFirst)
{
    SwapTracksDialog dialog(core->getSongLayout(0));
    dialog_test::showActive(dialog);
    auto* track1 = dialog.findChild<QComboBox*>("track1ComboBox");
    auto* track2 = dialog.findChild<QComboBox*>("track2ComboBox");
    EXPECT_EQ(dialog.windowTitle(), "Swap Tracks");
    EXPECT_EQ(track1->count(), 16);
    EXPECT_EQ(track2->count(), 16);
    EXPECT_EQ(track1->itemText(9), "Bass drum");
    EXPECT_EQ(dialog.getTrack1(), 0);
    EXPECT_EQ(dialog.getTrack2(), 0);
    dialog_test::grabAndCheck(dialog, "swap_tracks_dialog", *track1, track1->rect());

    // End jumps to the last of the 16 entries, index 15. The first box is left alone and must
    // still give 0.
    dialog_test::pressKey(*track2, Qt::Key_End);
    QTest::mouseClick(dialog.findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Ok), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.getTrack1(), 0);
    EXPECT_EQ(dialog.getTrack2(), 15);
}

TEST_F(SwapTracksDialogTest, AnExpandedSongOffersItsNineteenTracks)
{
    // Song 1 is the expanded one. The dialog is not shown, as the index is set by code and needs
    // no focus.
    SwapTracksDialog dialog(core->getSongLayout(1));
    auto* track1 = dialog.findChild<QComboBox*>("track1ComboBox");
    ASSERT_EQ(track1->count(), 19);
    EXPECT_EQ(track1->itemText(3), "FM3-OP2");
    track1->setCurrentIndex(3);
    EXPECT_EQ(dialog.getTrack1(), 3);
}
}  // namespace
