/*
 * Sends key presses to the panel and checks where the cursor, the core's position, the scroll bars
 * and the selection end up. The two movement tests run tables of cases through one editor, setting
 * the options and the start position anew for each case, so a case does not depend on where the
 * one before it ended. The remaining tests cover keys during followed playback, selecting with
 * Shift, the select actions and the width of the effect columns. PatternCell values are written as
 * track, column, order, step.
 */
#include "gui/pattern_editor/pattern_editor_fixture.hpp"

namespace
{
using namespace pattern_editor_test;

/// Three orders of 64, 32 and 64 steps.
class PatternEditorKeysTest : public PatternEditorFixture
{
protected:
    void SetUp() override
    {
        PatternEditorFixture::SetUp();
        makeOrders(3);
        shortenOrder(1, 32);
    }
};

TEST_F(PatternEditorKeysTest, VerticalKeysMoveTheCursorAndTheController)
{
    struct Case
    {
        // Printed with a failed check, since the cases share the same lines of code.
        const char* name;
        // Rows that Up and Down move by; 0 counts as 1.
        int editStep;
        bool warpAcrossOrders;
        int order, step;
        int key;
        Qt::KeyboardModifiers modifiers;
        int expectedOrder, expectedStep;
    };
    // Steps past an end carry over. Up by 4 from step 2 of order 1 gives -2, which is 62 in the 64
    // steps of order 0; without warp, 30 + 4 = 34 wraps to 2 in the 32 steps of order 1. A page is
    // 4 rows, so 62 + 4 = 66 becomes step 2 of the next order. Highlights lie 4 apart: from 29 the
    // next would be 32, the end of order 1, hence order 2, step 0.
    const Case cases[] = {
        {"down by 1", 1, true, 0, 5, Qt::Key_Down, Qt::NoModifier, 0, 6},
        {"edit step 0 moves by one", 0, true, 0, 5, Qt::Key_Down, Qt::NoModifier, 0, 6},
        {"edit step 4", 4, true, 0, 5, Qt::Key_Down, Qt::NoModifier, 0, 9},
        {"edit step 4 up into the previous order", 4, true, 1, 2, Qt::Key_Up, Qt::NoModifier, 0, 62},
        {"edit step 4 wraps in the pattern", 4, false, 1, 30, Qt::Key_Down, Qt::NoModifier, 1, 2},
        {"down from the song's last step", 1, true, 2, 63, Qt::Key_Down, Qt::NoModifier, 0, 0},
        {"down from the last step without warp", 1, false, 2, 63, Qt::Key_Down, Qt::NoModifier, 2, 0},
        {"up from the song's first step", 1, true, 0, 0, Qt::Key_Up, Qt::NoModifier, 2, 63},
        {"up from the first step without warp", 1, false, 0, 0, Qt::Key_Up, Qt::NoModifier, 0, 63},
        {"page down", 1, true, 0, 62, Qt::Key_PageDown, Qt::NoModifier, 1, 2},
        {"page up", 1, true, 0, 9, Qt::Key_PageUp, Qt::NoModifier, 0, 5},
        {"home", 1, true, 1, 17, Qt::Key_Home, Qt::NoModifier, 1, 0},
        {"end of a shortened pattern", 1, true, 1, 3, Qt::Key_End, Qt::NoModifier, 1, 31},
        {"next highlighted step", 1, true, 0, 5, Qt::Key_PageDown, Qt::ControlModifier, 0, 8},
        {"previous highlighted step", 1, true, 0, 5, Qt::Key_PageUp, Qt::ControlModifier, 0, 4},
        {"previous highlight from step 0", 1, true, 1, 0, Qt::Key_PageUp, Qt::ControlModifier, 0, 60},
        {"next highlight at the end", 1, true, 1, 29, Qt::Key_PageDown, Qt::ControlModifier, 2, 0},
    };
    KeyboardShortcuts keys = config->getKeyboardShortcuts();
    // The highlight moves get known keys here for the table to press, and onShortcutUpdated()
    // below makes the editor take them up.
    keys[ShortcutAction::PREV_HIGHLIGHTED_STEP] = "Ctrl+PgUp";
    keys[ShortcutAction::NEXT_HIGHLIGHTED_STEP] = "Ctrl+PgDown";
    config->setKeyboardShortcuts(keys);
    show();
    editor->onShortcutUpdated();
    for (const Case& c : cases) {
        config->setWarpAcrossOrders(c.warpAcrossOrders);
        editor->setEditableStep(c.editStep);
        placeCursor(c.order, c.step);
        key(c.key, c.modifiers);
        EXPECT_EQ(cursor().order, c.expectedOrder) << c.name;
        EXPECT_EQ(cursor().step, c.expectedStep) << c.name;
        EXPECT_EQ(controllerCursor(), std::make_tuple(0, c.expectedOrder, c.expectedStep)) << c.name;
        // The bar shows the step within the current order, so its value must match after a change
        // of order too.
        EXPECT_EQ(editor->getVerticalScrollBar()->value(), c.expectedStep) << c.name;
    }
}

TEST_F(PatternEditorKeysTest, HorizontalKeysAndTabWalkTheShownTracks)
{
    struct Case
    {
        const char* name;
        bool warp;
        int track, column;
        int key;
        Qt::KeyboardModifiers modifiers;
        int expectedTrack, expectedColumn;
    };
    // A track shows columns 0 to 4 here. Tab and Backtab land on column 0 of the neighbouring
    // track, so Backtab from column 2 goes to the previous track and not to the start of its own.
    const Case cases[] = {
        {"right into the next track", true, 0, 4, Qt::Key_Right, Qt::NoModifier, 1, 0},
        {"left into the previous track", true, 1, 0, Qt::Key_Left, Qt::NoModifier, 0, 4},
        {"right from the last column wraps", true, 15, 4, Qt::Key_Right, Qt::NoModifier, 0, 0},
        {"right from the last column stays", false, 15, 4, Qt::Key_Right, Qt::NoModifier, 15, 4},
        {"left from the first column wraps", true, 0, 0, Qt::Key_Left, Qt::NoModifier, 15, 4},
        {"left from the first column stays", false, 0, 0, Qt::Key_Left, Qt::NoModifier, 0, 0},
        {"tab", false, 3, 2, Qt::Key_Tab, Qt::NoModifier, 4, 0},
        {"tab on the last track wraps", true, 15, 3, Qt::Key_Tab, Qt::NoModifier, 0, 0},
        {"tab on the last track is used and stays", false, 15, 3, Qt::Key_Tab, Qt::NoModifier, 15, 3},
        {"backtab", false, 3, 2, Qt::Key_Backtab, Qt::ShiftModifier, 2, 0},
        {"backtab on the first track wraps", true, 0, 2, Qt::Key_Backtab, Qt::ShiftModifier, 15, 0},
    };
    show();
    for (const Case& c : cases) {
        config->setWarpCursor(c.warp);
        // moveCursorColumns() takes a relative distance, so it is measured from wherever the last
        // case left the cursor.
        panel->moveCursorColumns(panel->columnDistance(cursor().track, cursor().column, c.track, c.column, false));
        // Stops at a wrong start, which would otherwise look like a fault of the key.
        ASSERT_EQ(cursor().track, c.track) << c.name;
        key(c.key, c.modifiers);
        EXPECT_EQ(cursor().track, c.expectedTrack) << c.name;
        EXPECT_EQ(cursor().column, c.expectedColumn) << c.name;
        EXPECT_EQ(std::get<0>(controllerCursor()), c.expectedTrack) << c.name;
        // Qt uses Tab and Backtab to pass the focus between widgets unless the widget takes the
        // key itself.
        EXPECT_TRUE(panel->hasFocus()) << c.name << ": Tab must not move the focus";
    }
    // The view follows the cursor: the last track is drawn when the cursor is there.
    EXPECT_GT(panel->getLeftShownIndex(), 0);
    // Relies on the last case of the table ending on track 15, column 0. A case added after it
    // must end there too.
    EXPECT_EQ(editor->getHorizontalScrollBar()->value(), panel->columnDistance(0, 0, 15, 0, false));
}

TEST_F(PatternEditorKeysTest, FollowModePlaybackRefusesVerticalKeysOnly)
{
    config->setFollowMode(true);
    show();
    placeCursor(0, 10);
    core->setFollowPlay(true);
    core->playSong();
    // Brings the cursor to the played position first, so that start is the row the keys must not
    // leave.
    editor->followControllerPosition(true);
    const PatternCell start = cursor();
    for (int k : {Qt::Key_Down, Qt::Key_Up, Qt::Key_PageDown, Qt::Key_PageUp, Qt::Key_Home, Qt::Key_End}) {
        key(k);
        EXPECT_EQ(cursor().order, start.order) << k;
        EXPECT_EQ(cursor().step, start.step) << k;
    }
    QTest::mouseClick(panel, Qt::LeftButton, Qt::NoModifier, cellCorner(1, 0, 3));
    EXPECT_EQ(cursor().step, start.step);  // a click moves the column only
    EXPECT_EQ(cursor().track, 1);
    key(Qt::Key_Right);
    EXPECT_EQ(cursor().column, 1);
    EXPECT_EQ(std::get<0>(controllerCursor()), 1);
    core->stopPlayback();
    // Once playback has stopped, the same key moves the cursor again.
    key(Qt::Key_Down);
    EXPECT_EQ(cursor().step, start.step + 1);
}

TEST_F(PatternEditorKeysTest, ShiftMovesSelectFromTheAnchor)
{
    show();
    placeCursor(0, 4);
    // The Shift press went elsewhere: the cursor before the move anchors the selection.
    QTest::keyClick(panel, Qt::Key_Down, Qt::ShiftModifier);
    ASSERT_TRUE(panel->getSelection().exists());
    EXPECT_EQ(panel->getSelection().topLeft(), (PatternCell{0, 0, 0, 4}));
    EXPECT_EQ(panel->getSelection().bottomRight(), (PatternCell{0, 0, 0, 5}));
    QTest::keyClick(panel, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(panel, Qt::Key_Right, Qt::ShiftModifier);
    // The anchor stays at column 0, step 4 while the cursor walks on to column 2.
    EXPECT_EQ(panel->getSelection().bottomRight(), (PatternCell{0, 2, 0, 5}));
    QTest::keyRelease(panel, Qt::Key_Shift);
    // A new Shift press anchors where the cursor now is.
    QTest::keyPress(panel, Qt::Key_Shift);
    QTest::keyClick(panel, Qt::Key_Up, Qt::ShiftModifier);
    QTest::keyRelease(panel, Qt::Key_Shift);
    // The anchor is now column 2, step 5, and Up puts the cursor above it: the corners are sorted,
    // so the cursor's cell comes first.
    EXPECT_EQ(panel->getSelection().topLeft(), (PatternCell{0, 2, 0, 4}));
    EXPECT_EQ(panel->getSelection().bottomRight(), (PatternCell{0, 2, 0, 5}));
    // A move without Shift drops the selection.
    key(Qt::Key_Down);
    EXPECT_FALSE(panel->getSelection().exists());
}

TEST_F(PatternEditorKeysTest, SelectActionsCoverTrackPatternAndOrder)
{
    show();
    placeCursor(1, 7);
    // Puts the cursor on track 2, column 3, which the expected areas below are built around.
    panel->moveCursorColumns(panel->columnDistance(0, 0, 2, 3, false));
    struct Case
    {
        int type;
        PatternCell topLeft, bottomRight;
    };
    // Type 1 alternates between the cursor's track and the whole pattern, so its three cases
    // depend on their order. Type 2 takes the cursor's row, 3 its column, 4 its track and 5 the
    // pattern. Areas reach to column 10, the last a fully widened track has, although the tracks
    // show fewer.
    const Case cases[] = {
        {1, {2, 0, 1, 0}, {2, 10, 1, 31}},  {1, {0, 0, 1, 0}, {15, 10, 1, 31}}, {1, {2, 0, 1, 0}, {2, 10, 1, 31}},
        {2, {0, 0, 1, 7}, {15, 10, 1, 7}},  {3, {2, 3, 1, 0}, {2, 3, 1, 31}},   {4, {2, 0, 1, 0}, {2, 10, 1, 31}},
        {5, {0, 0, 1, 0}, {15, 10, 1, 31}},
    };
    for (const Case& c : cases) {
        editor->onSelectPressed(c.type);
        EXPECT_EQ(panel->getSelection().topLeft(), c.topLeft) << c.type;
        EXPECT_EQ(panel->getSelection().bottomRight(), c.bottomRight) << c.type;
    }
    editor->onSelectPressed(0);
    EXPECT_FALSE(panel->getSelection().exists());
}

TEST_F(PatternEditorKeysTest, EffectColumnKeysWidenTheTrackInTheSong)
{
    show();
    const int width = panel->lastColumnIndex();
    // The width stops at 3, so the fourth press changes nothing. Each of the three steps adds two
    // columns, which makes the 6 expected below.
    for (int i = 0; i < 4; ++i)
        key(Qt::Key_L, Qt::AltModifier);  // default expandEffect
    EXPECT_EQ(core->getEffectDisplayWidth(0, 0), 3u);
    EXPECT_EQ(panel->lastColumnIndex(), width + 6);
    EXPECT_EQ(editor->getHorizontalScrollBar()->maximum(), width + 6);
    // Column 10 is the last of the widened track: 4 + 3 * 2.
    panel->moveCursorColumns(10);
    EXPECT_EQ(cursor().column, 10);
    key(Qt::Key_K, Qt::AltModifier);  // default shrinkEffect
    EXPECT_EQ(core->getEffectDisplayWidth(0, 0), 2u);
    EXPECT_EQ(cursor().column, 8);  // the cursor keeps to a column the track shows
    // Two presses would do from width 2; the others check that it stops at 0.
    for (int i = 0; i < 4; ++i)
        key(Qt::Key_K, Qt::AltModifier);
    EXPECT_EQ(core->getEffectDisplayWidth(0, 0), 0u);
}

}  // namespace
