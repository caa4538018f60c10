/*
 * Checks the transpose dialog by itself, with its bounded semitone count and its list of 128
 * instruments to exclude, and then through the main window's menu. The dialog cases share a
 * fixture that shows the window before each test. The menu case prepares the answers to the
 * dialogs first and then triggers the action, and reads the moved note from the controller.
 */
#include <QAction>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include "controller/halvor_quintet.hpp"
#include "gui/dialogs/transpose_song_dialog.hpp"
#include "gui/main_window/main_window_fixture.hpp"
#include "playback/note_pitch.hpp"
#include "song_dialog_fixture.hpp"

namespace
{
class TransposeSongDialogTest : public ::testing::Test
{
protected:
    TransposeSongDialog dialog;

    // The window must be active before a test starts, or the simulated keys would not reach the
    // focused widget.
    void SetUp() override { dialog_test::showActive(dialog); }
    QListWidget& list() { return *dialog.findChild<QListWidget*>("listWidget"); }
    QSpinBox& seminotes() { return *dialog.findChild<QSpinBox*>("spinBox"); }
    void click(const char* button) { QTest::mouseClick(dialog.findChild<QPushButton*>(button), Qt::LeftButton); }
};

TEST_F(TransposeSongDialogTest, StartsAtZeroWithNothingExcluded)
{
    EXPECT_EQ(dialog.windowTitle(), "Transpose Song");
    EXPECT_EQ(dialog.getSeminotes(), 0);
    EXPECT_TRUE(dialog.getExcludedInstruments().empty());
    ASSERT_EQ(list().count(), 128);
    // Rows are labelled by instrument number as two upper-case hex digits: row 10 is "0A" and row
    // 122 is "7A".
    const std::pair<int, const char*> texts[] = {{0, "00"}, {10, "0A"}, {15, "0F"}, {122, "7A"}, {127, "7F"}};
    for (const auto& [row, text] : texts)
        EXPECT_EQ(list().item(row)->text(), text);
    dialog_test::grabAndCheck(dialog, "transpose_song_dialog", *list().viewport(),
                              list().visualItemRect(list().item(10)));
}

TEST_F(TransposeSongDialogTest, SeminotesStopAtTheBounds)
{
    seminotes().setValue(95);
    // Starts one below the bound: the first Up gives 96 and the second must change nothing.
    // pressKey also gives the box the focus, so the later keys need no new focus.
    dialog_test::pressKey(seminotes(), Qt::Key_Up);
    QTest::keyClick(&seminotes(), Qt::Key_Up);
    EXPECT_EQ(dialog.getSeminotes(), 96);
    seminotes().setValue(-95);
    QTest::keyClick(&seminotes(), Qt::Key_Down);
    QTest::keyClick(&seminotes(), Qt::Key_Down);
    EXPECT_EQ(dialog.getSeminotes(), -96);
}

TEST_F(TransposeSongDialogTest, ReverseChecksAllAndClearAllUnchecks)
{
    click("reversePushButton");
    const std::vector<int> excluded = dialog.getExcludedInstruments();
    // The size is asserted first because the loop indexes the vector without a bounds check.
    ASSERT_EQ(excluded.size(), 128u);
    for (int number = 0; number < 128; ++number)
        EXPECT_EQ(excluded[number], number);
    click("reversePushButton");
    EXPECT_TRUE(dialog.getExcludedInstruments().empty());

    dialog_test::toggleCheckByKeys(list(), 127);
    EXPECT_EQ(dialog.getExcludedInstruments(), std::vector<int>({127}));
    // Reversing works on each row: the checked 127 is cleared and the other 127 rows become
    // checked.
    click("reversePushButton");
    EXPECT_EQ(dialog.getExcludedInstruments().size(), 127u);
    click("clearPushButton");
    EXPECT_TRUE(dialog.getExcludedInstruments().empty());
}

// Opened from the menu: the count is labelled in semitones, and a count typed there moves
// the song's notes by that many semitones.
TEST_F(MainWindowTest, TransposeSongCountsSemitones)
{
    MainWindow& w = openShown();
    w.core()->setStepNote(0, 0, 0, 0, noteNumberToNote(48), true, true);
    // The answers have to be set before the trigger, since the action opens its dialogs and
    // returns after they are done.
    dialogs.answer([](QDialog& dialog) {
        dialog_test::showActive(dialog);
        auto* label = dialog.findChild<QLabel*>("seminotesLabel");
        EXPECT_EQ(label->text(), "Semitones");
        // The label must be at least as wide as its text, or the word would be cut off.
        EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance("Semitones"));
        dialog_test::grabAndCheck(dialog, "transpose_song_semitones", *label, label->rect());
        auto* count = dialog.findChild<QSpinBox*>("spinBox");
        dialog_test::pressKey(*count, Qt::Key_Up);
        QTest::keyClick(count, Qt::Key_Up);
        QTest::keyClick(count, Qt::Key_Return);  // the default button, OK
        return dialog.result();
    });
    dialogs.answerWith(QMessageBox::Yes);
    ui().action_Transpose_Song->trigger();
    // Two presses of Up make the count 2, so note 48 becomes 50.
    EXPECT_EQ(w.core()->getStepNoteNumber(0, 0, 0, 0), 50);
    EXPECT_EQ(dialogs.unexpected(), 0);
}
}  // namespace
