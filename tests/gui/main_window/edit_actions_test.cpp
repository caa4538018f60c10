/*
 * Triggers the actions of a complete main window and checks that the model, the form and the
 * configuration agree afterwards. The tests reach the widgets through ui() and the model through
 * core(); those that send keys or clicks work on a shown window, because such input depends on
 * focus and layout. Undo lives in two places, the model's history and the window's command stack,
 * and both must move by the same step or they drift apart.
 */
#include <QAction>
#include <QCheckBox>
#include <QImage>
#include <QListWidget>
#include <QSpinBox>
#include <QStatusBar>
#include <QUndoStack>
#include <gtest/gtest.h>
#include "controller/halvor_quintet.hpp"
#include "gui/dialogs/bookmark_manager_form.hpp"
#include "gui/main_window/main_window_fixture.hpp"
#include "gui/pattern_editor/pattern_editor.hpp"

TEST_F(MainWindowTest, EditModeToggleSaysWhichModeIsOnAndGatesTheBookmarkKey)
{
    MainWindow& w = openShown();
    // The window starts in jam mode, so the first trigger enters edit mode and the second one
    // leaves it.
    ASSERT_TRUE(w.core()->isJamMode());
    ui().actionEdit_Mode->trigger();
    EXPECT_FALSE(w.core()->isJamMode());
    EXPECT_EQ(ui().statusBar->currentMessage(), "Change to edit mode");
    EXPECT_TRUE(ui().action_Toggle_Bookmark->isEnabled());
    const QString png = gui_test::saveGrab(w, "main_window_edit_mode");
    EXPECT_FALSE(QImage(png).isNull());
    ui().actionEdit_Mode->trigger();
    EXPECT_TRUE(w.core()->isJamMode());
    EXPECT_EQ(ui().statusBar->currentMessage(), "Change to jam mode");
    // The bookmark action is available in edit mode only.
    EXPECT_FALSE(ui().action_Toggle_Bookmark->isEnabled());
}

TEST_F(MainWindowTest, UndoAndRedoMoveTheModelAndTheWindowStackTogether)
{
    MainWindow& w = openShown();
    HalvorQuintet& core = *w.core();
    // Both stacks empty: nothing changes.
    ui().actionUndo->trigger();
    EXPECT_EQ(core.getUndoCount(), 0u);
    EXPECT_EQ(w.commandStack().count(), 0);

    // Edit mode has to be on before the key below can write a note.
    ui().actionEdit_Mode->trigger();
    // The keys must go to the widget that really holds the focus, which need not be the editor
    // itself. So the focus is set, pending events are run, and only then is the application asked
    // who has it.
    QWidget* panel = (ui().patternEditor->setFocus(), QApplication::processEvents(), QApplication::focusWidget());
    QTest::keyClick(panel, Qt::Key_Z);  // a note on the first step
    ASSERT_EQ(core.getUndoCount(), 1u);
    // The index is checked and not the count: an undone command stays on the stack for redo, so
    // the count would still be 1 while the index goes from 1 to 0 and back.
    ASSERT_EQ(w.commandStack().index(), 1);
    EXPECT_TRUE(w.isWindowModified());

    ui().actionUndo->trigger();
    EXPECT_EQ(core.getUndoCount(), 0u);
    EXPECT_EQ(w.commandStack().index(), 0);
    // Undoing the only change returns to the unmodified state, so the mark goes too.
    EXPECT_FALSE(w.isWindowModified());
    ui().actionRedo->trigger();
    EXPECT_EQ(core.getUndoCount(), 1u);
    EXPECT_EQ(w.commandStack().index(), 1);
    EXPECT_TRUE(w.isWindowModified());
}

TEST_F(MainWindowTest, GrooveBoxSwitchesTheSongToItsGrooveAndBack)
{
    MainWindow& w = open();
    HalvorQuintet& core = *w.core();
    // A song runs either by its tempo or by a groove, and the check box switches between them; the
    // boxes of the side not in use are disabled.
    ASSERT_TRUE(core.isUsedTempoInSong(0));
    ui().grooveCheckBox->setChecked(true);
    EXPECT_FALSE(core.isUsedTempoInSong(0));
    EXPECT_FALSE(ui().tempoSpinBox->isEnabled());
    EXPECT_TRUE(ui().grooveSpinBox->isEnabled());
    EXPECT_TRUE(w.isWindowModified());
    ui().grooveCheckBox->setChecked(false);
    EXPECT_TRUE(core.isUsedTempoInSong(0));
    EXPECT_TRUE(ui().speedSpinBox->isEnabled());
    EXPECT_FALSE(ui().grooveSpinBox->isEnabled());
}

TEST_F(MainWindowTest, ViewAndMaskTogglesReachTheConfiguration)
{
    MainWindow& w = open();
    // Read first, so the test holds whichever way the setting starts.
    const bool follow = config->getFollowMode();
    ui().actionFollow_Mode->trigger();
    EXPECT_EQ(config->getFollowMode(), !follow);
    ui().action_Instrument_Mask->trigger();
    EXPECT_EQ(config->getInstrumentMask(), ui().action_Instrument_Mask->isChecked());
    ui().keyRepeatCheckBox->setChecked(!ui().keyRepeatCheckBox->isChecked());
    EXPECT_EQ(config->getKeyRepetition(), ui().keyRepeatCheckBox->isChecked());
    w.octaveBox()->setValue(7);
    // Another toggle must leave the octave just chosen as it is.
    ui().actionFollow_Mode->trigger();
    EXPECT_EQ(w.core()->getCurrentOctave(), 7);
}

TEST_F(MainWindowTest, TypingTheSongsOwnTempoLeavesTheModuleUnmarked)
{
    MainWindow& w = openShown();
    QSpinBox* tempo = ui().tempoSpinBox;
    tempo->setFocus();
    tempo->selectAll();
    // 150 is what the song already has, so confirming it is no change; 151 below is one.
    QTest::keyClicks(tempo, "150");
    QTest::keyClick(tempo, Qt::Key_Return);
    EXPECT_FALSE(w.isWindowModified());
    tempo->selectAll();
    QTest::keyClicks(tempo, "151");
    QTest::keyClick(tempo, Qt::Key_Return);
    EXPECT_EQ(w.core()->getSongTempo(0), 151);
    EXPECT_TRUE(w.isWindowModified());
}

TEST_F(MainWindowTest, BookmarkJumpsMoveTheCursorUnlessASongPlays)
{
    MainWindow& w = openShown();
    HalvorQuintet& core = *w.core();
    ui().actionEdit_Mode->trigger();
    QWidget* panel = (ui().patternEditor->setFocus(), QApplication::processEvents(), QApplication::focusWidget());
    // The bookmark goes on step 5 and the cursor returns to 0, so that a jump is a visible move.
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(panel, Qt::Key_Down);
    ASSERT_EQ(core.getCurrentStepNumber(), 5);
    ui().action_Toggle_Bookmark->trigger();
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(panel, Qt::Key_Up);
    ASSERT_EQ(core.getCurrentStepNumber(), 0);

    ui().action_Next_Bookmark->trigger();
    // It is the only bookmark, so the next one from step 0 is at order 0, step 5.
    EXPECT_EQ(core.getCurrentOrderNumber(), 0);
    EXPECT_EQ(core.getCurrentStepNumber(), 5);
    // The editor's own cursor went along: one step down from there is step 6.
    QTest::keyClick(panel, Qt::Key_Down);
    EXPECT_EQ(core.getCurrentStepNumber(), 6);

    // A double click on the bookmark in the manager's list jumps as well.
    BookmarkManagerForm* manager = nullptr;
    // The manager is a window of its own and exists before it is first shown, so it is searched
    // among the top-level widgets.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* form = qobject_cast<BookmarkManagerForm*>(top)) manager = form;
    ASSERT_NE(manager, nullptr);
    auto* list = manager->findChild<QListWidget*>("listWidget");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 1);
    manager->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(manager));
    // Needs the shown window: the rectangle comes from the list's layout.
    const QPoint centre = list->visualItemRect(list->item(0)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, centre);
    // The cursor stood at step 6 before the clicks, so 5 shows that the list moved it.
    EXPECT_EQ(core.getCurrentStepNumber(), 5);
    manager->hide();
    // The manager had taken the activation; the main window and the panel need it back before more
    // keys are sent.
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    panel->setFocus();

    // Without follow mode the cursor stays where it is while the song plays; so must a jump.
    if (ui().actionFollow_Mode->isChecked()) ui().actionFollow_Mode->trigger();
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(panel, Qt::Key_Up);
    // Three up from 5. This is away from the bookmark, so a jump during playback would show as a 5
    // below.
    ASSERT_EQ(core.getCurrentStepNumber(), 2);
    ui().actionPlay->trigger();
    ASSERT_TRUE(core.isPlaySong());
    ui().action_Next_Bookmark->trigger();
    EXPECT_EQ(core.getCurrentStepNumber(), 2);
    ui().actionStop->trigger();
}
