/*
 * Runs the play, stop and marker actions of a shown main window and checks that playback really
 * moves. The controller tells whether a song plays and where, and the song selector has to be
 * disabled while one does. Progress comes from the audio stream's ticks, so the tests wait in
 * qWaitFor and qWait, which keep the event loop running, instead of blocking.
 */
#include <QAction>
#include <QComboBox>
#include <QImage>
#include <QStatusBar>
#include <QUndoStack>
#include <gtest/gtest.h>
#include "controller/halvor_quintet.hpp"
#include "gui/main_window/main_window_fixture.hpp"
#include "gui/pattern_editor/pattern_editor.hpp"

namespace
{
/// Waits until the stream's ticks move the playing position off the start; the limit
/// only guards against a hang, however loaded the machine.
bool advances(HalvorQuintet& core)
{
    // The order counts too: the step is back at 0 when playback has just entered a later order.
    return QTest::qWaitFor([&] { return core.getPlayingStepNumber() > 0 || core.getPlayingOrderNumber() > 0; }, 20000);
}
}  // namespace

TEST_F(MainWindowTest, PlayActionsAdvanceThePlayingPositionAndStopHaltsIt)
{
    MainWindow& w = openShown();
    HalvorQuintet& core = *w.core();
    for (QAction* action :
         {ui().actionPlay, ui().actionPlay_Pattern, ui().actionPlay_From_Start, ui().actionPlay_From_Cursor}) {
        SCOPED_TRACE(action->objectName().toStdString());
        action->trigger();
        EXPECT_TRUE(core.isPlaySong());
        EXPECT_FALSE(ui().songComboBox->isEnabled());
        EXPECT_TRUE(advances(core));
        ui().actionStop->trigger();
        EXPECT_FALSE(core.isPlaySong());
        EXPECT_TRUE(ui().songComboBox->isEnabled());
        // The position is read after Stop and again 100 ms later. Events are handled in between,
        // so a tick still in the queue that moved the step would be caught.
        const int step = core.getPlayingStepNumber();
        QTest::qWait(100);
        EXPECT_EQ(core.getPlayingStepNumber(), step);
    }
    const QImage grab(gui_test::saveGrab(w, "main_window_after_playback"));
    ASSERT_FALSE(grab.isNull());
    // The window's size is in logical pixels and the grab's in device pixels: at a ratio of 2,
    // 1000 by 700 becomes 2000 by 1400.
    EXPECT_EQ(grab.size(), w.size() * w.devicePixelRatio());
}

TEST_F(MainWindowTest, AStoppedTickQueuedBeforeAStartLeavesTheSongSelectorLocked)
{
    MainWindow& w = openShown();
    HalvorQuintet& core = *w.core();
    ui().actionPlay->trigger();
    ASSERT_TRUE(core.isPlaySong());
    // A direct call puts the -1 after the start whatever the threads' timing. The number alone
    // must not unlock the selector while the controller plays.
    w.onNewTickSignaled(-1);  // sent by the audio thread while nothing played yet
    EXPECT_FALSE(ui().songComboBox->isEnabled());

    // A song that stopped by itself unlocks it.
    core.stopPlayback();
    // The controller was stopped without the Stop action, so this tick has to unlock the selector.
    w.onNewTickSignaled(-1);
    EXPECT_TRUE(ui().songComboBox->isEnabled());
}

TEST_F(MainWindowTest, PlayFromMarkerStartsOnlyFromASetMarker)
{
    MainWindow& w = openShown();
    HalvorQuintet& core = *w.core();
    ui().actionPlay_From_Marker->trigger();  // no marker: nothing starts
    EXPECT_FALSE(core.isPlaySong());
    EXPECT_TRUE(ui().songComboBox->isEnabled());

    core.setCurrentStepNumber(4);
    ui().actionSet_Ro_w_Marker->trigger();
    EXPECT_EQ(core.getMarkerStep(), 4);
    ui().actionPlay_From_Marker->trigger();
    EXPECT_TRUE(core.isPlaySong());
    EXPECT_FALSE(ui().songComboBox->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return core.getPlayingStepNumber() > 4; }, 20000));
    ui().actionStop->trigger();
    // Setting the marker where it is clears it (the cursor followed playback).
    core.setCurrentStepNumber(4);
    ui().actionSet_Ro_w_Marker->trigger();
    EXPECT_EQ(core.getMarkerStep(), -1);
}

TEST_F(MainWindowTest, PlayAndStopKeyTogglesAndPlayStepMovesTheCursorOneStep)
{
    MainWindow& w = openShown();
    HalvorQuintet& core = *w.core();
    ui().patternEditor->setFocus();
    QApplication::processEvents();
    QWidget* panel = QApplication::focusWidget();
    ASSERT_NE(panel, nullptr);

    QTest::keyClick(panel, Qt::Key_Return);  // "playAndStop"
    EXPECT_TRUE(core.isPlaySong());
    EXPECT_FALSE(ui().songComboBox->isEnabled());
    QTest::keyClick(panel, Qt::Key_Return);
    EXPECT_FALSE(core.isPlaySong());
    EXPECT_TRUE(ui().songComboBox->isEnabled());

    // Playback may have moved the cursor, so it goes back to 0 for one step to give 1.
    core.setCurrentStepNumber(0);
    QTest::keyClick(panel, Qt::Key_Return, Qt::ControlModifier);  // "playStep"
    EXPECT_EQ(core.getCurrentStepNumber(), 1);
    EXPECT_FALSE(core.isPlaySong());
    EXPECT_TRUE(ui().songComboBox->isEnabled());
}
