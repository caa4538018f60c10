/*
 * Builds the go-to dialog over a song core whose cursor was placed beforehand and checks the
 * orders, steps and tracks it offers and returns. The step box depends on the order box: its
 * maximum follows the number of steps the chosen order plays, and its value is held within that.
 * To show this, two of the tests first give song 0 an order that plays fewer steps than its first
 * one.
 */
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QSpinBox>
#include "gui/dialogs/go_to_dialog.hpp"
#include "song_dialog_fixture.hpp"

namespace
{
class GoToDialogTest : public dialog_test::SongDialogTest
{
protected:
    /// Song 0 gets a second order whose patterns are cut short by a pattern break in
    /// step 9 of one track, so that order plays 10 steps.
    void addShortOrder()
    {
        core->insertNewOrder(0, 0);
        // The break sits in step 9 and steps count from 0, so steps 0 to 9 play: 10 steps, with 9
        // as the highest one to go to.
        core->pasteCopiedDataToPattern(0, 7, 3, 1, 9, {{"0D", "0"}});
        ASSERT_EQ(core->getPatternSizeFromOrderNumber(0, 1), 10u);
    }

    template <class Widget>
    static Widget& child(GoToDialog& dialog, const char* name)
    {
        auto* widget = dialog.findChild<Widget*>(name);
        EXPECT_NE(widget, nullptr) << name;
        return *widget;
    }
};

TEST_F(GoToDialogTest, StepRangeIsWhatTheChosenOrderPlays)
{
    addShortOrder();
    core->setCurrentOrderNumber(0);
    core->setCurrentStepNumber(40);
    GoToDialog dialog(core);
    dialog_test::showActive(dialog);
    QSpinBox& order = child<QSpinBox>(dialog, "orderSpinBox");
    QSpinBox& step = child<QSpinBox>(dialog, "stepSpinBox");
    EXPECT_EQ(dialog.windowTitle(), "Go To");
    EXPECT_EQ(order.maximum(), 1);
    EXPECT_EQ(step.maximum(), 63);
    EXPECT_EQ(dialog.getStep(), 40);

    // Order 1 lowers the maximum from 63 to 9, which pulls the value 40 down to 9. Going back to
    // order 0 raises the maximum alone.
    dialog_test::pressKey(order, Qt::Key_Up);
    EXPECT_EQ(dialog.getOrder(), 1);
    EXPECT_EQ(step.maximum(), 9);
    EXPECT_EQ(dialog.getStep(), 9);
    QTest::keyClick(&order, Qt::Key_Down);
    EXPECT_EQ(step.maximum(), 63);
    EXPECT_EQ(dialog.getStep(), 9);  // not raised again
    dialog_test::grabAndCheck(dialog, "go_to_dialog", step, step.rect());

    QTest::mouseClick(child<QDialogButtonBox>(dialog, "buttonBox").button(QDialogButtonBox::Ok), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(GoToDialogTest, ACursorStepPastTheOrdersEndShowsTheLastStep)
{
    addShortOrder();
    core->setCurrentOrderNumber(1);
    core->setCurrentStepNumber(30);
    GoToDialog dialog(core);
    EXPECT_EQ(dialog.getOrder(), 1);
    EXPECT_EQ(dialog.getStep(), 9);
}

TEST_F(GoToDialogTest, ASongOfOneOrderOffersOrderZeroOnly)
{
    GoToDialog dialog(core);
    EXPECT_EQ(child<QSpinBox>(dialog, "orderSpinBox").maximum(), 0);
    EXPECT_EQ(child<QComboBox>(dialog, "trackComboBox").count(), 16);
    EXPECT_EQ(dialog.getTrack(), 0);
}

TEST_F(GoToDialogTest, TracksOfAnExpandedSongWithTheCursorTrackCurrent)
{
    core->setCurrentSongNumber(1);
    core->setCurrentTrack(4);
    GoToDialog dialog(core);
    dialog_test::showActive(dialog);
    QComboBox& tracks = child<QComboBox>(dialog, "trackComboBox");
    ASSERT_EQ(tracks.count(), 19);
    // FM3 gives way to four operator tracks, which turns 16 tracks into 19 and moves FM4 to index
    // 6. Index 4 is therefore FM3-OP3, the track the cursor was put on.
    const QStringList expected = {"FM1", "FM2", "FM3-OP1", "FM3-OP2", "FM3-OP3", "FM3-OP4", "FM4"};
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(tracks.itemText(i), expected[i]);
    EXPECT_EQ(tracks.itemText(18), "ADPCM");
    EXPECT_EQ(tracks.currentText(), "FM3-OP3");
    EXPECT_EQ(dialog.getTrack(), 4);

    dialog_test::pressKey(tracks, Qt::Key_Down);
    EXPECT_EQ(dialog.getTrack(), 5);
}
}  // namespace
