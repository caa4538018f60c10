/*
 * Drives the editor's frame from outside, through its scroll bars, the slots the order list calls,
 * the list of shown tracks, freezing and solo, and checks that the panel's cursor and the core's
 * position stay in step. SetUp builds the song before a test calls show(). cursor() gives the
 * track as an index into the shown tracks, while controllerCursor() gives the song's own track,
 * order and step, so the two track numbers differ once tracks are hidden.
 */
#include <QSignalSpy>
#include "gui/pattern_editor/pattern_editor_fixture.hpp"

namespace
{
using namespace pattern_editor_test;

class PatternEditorFrameTest : public PatternEditorFixture
{
protected:
    // Leaves orders of 64, 32 and 64 steps, so the vertical bar's maximum is 63, 31 and 63.
    void SetUp() override
    {
        PatternEditorFixture::SetUp();
        makeOrders(3);
        shortenOrder(1, 32);
    }
};

TEST_F(PatternEditorFrameTest, ScrollBarsFollowTheCursorAndMoveIt)
{
    show();
    const QImage frame = QImage(gui_test::saveGrab(*editor, "pattern_editor_frame"));
    EXPECT_FALSE(frame.isNull());
    EXPECT_EQ(editor->getVerticalScrollBar()->maximum(), 63);
    // The bar is an input too: setting its value moves the cursor, and the core follows.
    editor->getVerticalScrollBar()->setValue(20);
    EXPECT_EQ(controllerCursor(), std::make_tuple(0, 0, 20));
    // Into the short order and back into a long one: the maximum grows before the
    // value is set, so the value is not clamped.
    editor->onOrderListCurrentOrderChanged(1);
    EXPECT_EQ(editor->getVerticalScrollBar()->maximum(), 31);
    EXPECT_EQ(editor->getVerticalScrollBar()->value(), 20);
    placeCursor(1, 31);
    key(Qt::Key_Down);
    key(Qt::Key_PageDown, Qt::NoModifier);
    // If the value were set while the maximum was still 31, step 50 would end up as 31.
    placeCursor(2, 50);
    EXPECT_EQ(editor->getVerticalScrollBar()->maximum(), 63);
    EXPECT_EQ(editor->getVerticalScrollBar()->value(), 50);

    // Columns: with the cursor moved by the bar, the bar counts columns.
    editor->getHorizontalScrollBar()->setValue(12);
    EXPECT_EQ(cursor().track, 2);
    EXPECT_EQ(cursor().column, 2);
    EXPECT_EQ(editor->getHorizontalScrollBar()->maximum(), panel->lastColumnIndex());
    config->setMoveCursorByHScroll(false);
    editor->setHorizontalScrollMode(false);
    EXPECT_EQ(editor->getHorizontalScrollBar()->maximum(), panel->lastLeftIndex());
    EXPECT_GT(panel->lastLeftIndex(), 0);
    // In this mode the bar counts the leftmost track shown. The cursor stood on track 2, left of
    // the new view, so it has to be taken along to track 3 or beyond.
    editor->getHorizontalScrollBar()->setValue(3);
    EXPECT_EQ(panel->getLeftShownIndex(), 3);
    EXPECT_GE(cursor().track, 3);
}

TEST_F(PatternEditorFrameTest, TheOrderListMovesTheCursorStraightToItsOrder)
{
    // With warping off, the order changes below can't come from the rule that lets keys cross
    // orders.
    config->setWarpAcrossOrders(false);
    show();
    QSignalSpy orders(editor.get(), &PatternEditor::currentOrderChanged);
    placeCursor(0, 40);
    editor->onOrderListCurrentOrderChanged(2);
    EXPECT_EQ(controllerCursor(), std::make_tuple(0, 2, 40));
    editor->onOrderListCurrentOrderChanged(1);
    // Step 40 fits the 64 steps of order 2 but not the 32 of order 1, so it becomes the last step,
    // 31.
    EXPECT_EQ(controllerCursor(), std::make_tuple(0, 1, 31));
    editor->onOrderListCurrentTrackChanged(5);
    EXPECT_EQ(controllerCursor(), std::make_tuple(5, 1, 31));
    EXPECT_TRUE(orders.isEmpty());  // not sent back to the order list
    key(Qt::Key_Down);              // no warp: stays in order 1
    EXPECT_EQ(controllerCursor(), std::make_tuple(5, 1, 0));
    config->setWarpAcrossOrders(true);
    key(Qt::Key_Up);
    // Up from step 0 of order 1 enters order 0, and a move made in the panel is announced. The
    // assertion is fatal because last() needs a non-empty list.
    ASSERT_EQ(orders.count(), 1);
    EXPECT_EQ(orders.last().at(0).toInt(), 0);
    EXPECT_EQ(orders.last().at(1).toInt(), 2);
}

TEST_F(PatternEditorFrameTest, VisibleTracksKeepTheCursorOnAShownTrack)
{
    show();
    panel->moveCursorColumns(panel->columnDistance(0, 0, 9, 1, false));
    editor->setVisibleTracks({0, 3, 7});
    // Shown index 9 no longer exists among three tracks, so the cursor takes the last index, 2,
    // which is track 7.
    EXPECT_EQ(cursor().track, 2);
    EXPECT_EQ(std::get<0>(controllerCursor()), 7);
    // A position set elsewhere on a hidden track goes to the nearest shown one.
    core->setCurrentTrack(4);
    editor->jumpToCurrentPosition(true);
    // Track 4 is one away from track 3 and three away from track 7, so index 1 is chosen.
    EXPECT_EQ(cursor().track, 1);
    EXPECT_EQ(std::get<0>(controllerCursor()), 3);
    // A file may hide every track: then all are shown.
    editor->setVisibleTracks({});
    EXPECT_EQ(editor->getVisibleTracks().size(), 16u);
    gui_test::saveGrab(*editor, "pattern_editor_all_tracks");
}

TEST_F(PatternEditorFrameTest, ALoadedExpandedSongOpensTheThirdTrack)
{
    show();
    editor->setVisibleTracks({0, 2, 6});
    selectExpandedSong();
    editor->onSongLoaded();
    // Track 2 becomes the four tracks 2 to 5, which pushes later tracks back by three: 6 turns
    // into 9.
    EXPECT_EQ(editor->getVisibleTracks(), (std::vector<int>{0, 2, 3, 4, 5, 9}));
    EXPECT_EQ(cursor(), (PatternCell{0, 0, 0, 0}));
    const QImage image = grab("pattern_editor_expanded_song");
    EXPECT_GT(countColour(image, QRect(0, 0, image.width(), panel->getMetrics().headerHeight), colors.headerText), 0);
}

TEST_F(PatternEditorFrameTest, FreezeDropsInputAndPutsTheCursorAtTheStart)
{
    show();
    placeCursor(2, 7);
    editor->freeze();
    EXPECT_EQ(cursor(), (PatternCell{0, 0, 0, 0}));
    key(Qt::Key_Down);
    QTest::mouseClick(panel, Qt::LeftButton, Qt::NoModifier, cellCorner(1, 0, 2));
    EXPECT_EQ(cursor(), (PatternCell{0, 0, 0, 0}));
    // The core is put at the start before the song is reported and the editor thawed, so that Down
    // leads from step 0 to step 1.
    core->setCurrentOrderNumber(0);
    core->setCurrentStepNumber(0);
    editor->onSongLoaded();
    editor->unfreeze();
    key(Qt::Key_Down);
    EXPECT_EQ(cursor().step, 1);
}

TEST_F(PatternEditorFrameTest, TheVerticalBarIgnoresTheMouseWhilePlaybackFollows)
{
    config->setFollowMode(true);
    show();
    core->setFollowPlay(true);
    core->playSong();
    QScrollBar* bar = editor->getVerticalScrollBar();
    const int before = bar->value();
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(bar->width() / 2, bar->height() - 25));
    EXPECT_EQ(bar->value(), before);
    for (int tick = 0; tick < 20; ++tick)
        core->onStreamTick();
    // The ticks advance the core; this call then brings the cursor, and the bar with it, to the
    // played step.
    editor->followControllerPosition(false);
    EXPECT_EQ(bar->value(), core->getCurrentStepNumber());  // it still moves with the cursor
    EXPECT_GT(bar->value(), 0);
    core->stopPlayback();
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(bar->width() / 2, bar->height() - 25));
    EXPECT_NE(bar->value(), core->getCurrentStepNumber() - 1);
}

TEST_F(PatternEditorFrameTest, TheCursorStaysInsideAPatternThatGotShorter)
{
    show();
    placeCursor(0, 50);
    shortenOrder(0, 20, 3);  // a pattern break typed on another track above the cursor
    editor->onPatternDataGlobalChanged();
    // With 20 steps left the last one is 19, and the core's position is corrected along with the
    // cursor.
    EXPECT_EQ(cursor().step, 19);
    EXPECT_EQ(controllerCursor(), std::make_tuple(0, 0, 19));
    // Down now leaves the pattern after step 19, so movement also goes by the new length.
    key(Qt::Key_Down);
    EXPECT_EQ(controllerCursor(), std::make_tuple(0, 1, 0));
}

TEST_F(PatternEditorFrameTest, SoloMovesAndEnds)
{
    show();
    // Solo acts on the cursor's track, here 0, by muting the other fifteen.
    editor->onSoloTrackPressed();
    for (int t = 0; t < 16; ++t)
        EXPECT_EQ(core->isMute(t), t != 0) << t;
    key(Qt::Key_Tab);
    editor->onSoloTrackPressed();  // track 1 is muted: the solo moves there
    for (int t = 0; t < 16; ++t)
        EXPECT_EQ(core->isMute(t), t != 1) << t;
    editor->onSoloTrackPressed();  // the soloed track again: the solo ends
    for (int t = 0; t < 16; ++t)
        EXPECT_FALSE(core->isMute(t)) << t;
    editor->onToggleTrackPressed();
    EXPECT_TRUE(core->isMute(1));
}
}  // namespace
