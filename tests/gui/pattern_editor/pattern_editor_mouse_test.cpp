/*
 * Sends clicks, double clicks, drags and wheel turns to the panel and checks the cursor, the
 * selection, the mutes and the effect widths that result. Points come from cellCorner() and
 * cellRect(), which take a shown track, a column and a number of rows counted from the cursor. A
 * click that moves the cursor therefore changes which step the same point stands for, and
 * rectangles have to be fetched again or used with that in mind. Column -2 stands for the row
 * numbers at the left.
 */
#include "gui/pattern_editor/pattern_editor_fixture.hpp"

namespace
{
using namespace pattern_editor_test;

class PatternEditorMouseTest : public PatternEditorFixture
{
protected:
    // Each test starts at step 10 of the 32-step order 1, with longer orders on both sides. The
    // window is shown here because the points are taken from the panel's layout.
    void SetUp() override
    {
        PatternEditorFixture::SetUp();
        makeOrders(3);
        shortenOrder(1, 32);
        show();
        placeCursor(1, 10);
    }

    /// As a person double clicks: press, release, double click, release.
    void doubleClick(QPoint point)
    {
        QTest::mouseClick(panel, Qt::LeftButton, Qt::NoModifier, point);
        // Built by hand so that the whole sequence is under the test's control; the click before
        // it has already had its effect when this event arrives.
        QMouseEvent event(QEvent::MouseButtonDblClick, point, panel->mapToGlobal(point), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(panel, &event);
        QTest::mouseRelease(panel, Qt::LeftButton, Qt::NoModifier, point);
    }

    // Needs at least one point in through, as the release happens at the last one.
    void drag(QPoint from, const std::vector<QPoint>& through)
    {
        QTest::mousePress(panel, Qt::LeftButton, Qt::NoModifier, from);
        for (const QPoint& point : through) {
            // A move is caused by no button, hence NoButton, but the left one is still held down.
            QMouseEvent move(QEvent::MouseMove, point, panel->mapToGlobal(point), Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QApplication::sendEvent(panel, &move);
        }
        QTest::mouseRelease(panel, Qt::LeftButton, Qt::NoModifier, through.back());
    }

    /// Grows the frame until the row `rows` above the cursor lies below the header: how
    /// many rows fit depends on the fonts' heights.
    void showRowsAboveCursor(int rows)
    {
        const PatternEditorMetrics& m = panel->getMetrics();
        // Each round makes the frame two rows higher. The limit, 48 rounds for 12 rows, ends the
        // loop if the frame can't grow enough.
        for (int grown = 0; panel->cellRect(0, 0, -rows).top() < m.headerHeight && grown < 4 * rows; ++grown) {
            editor->resize(editor->width(), editor->height() + 2 * m.rowHeight);
            // Lets the layout hand the new size to the panel before cellRect() is asked again.
            QCoreApplication::processEvents();
        }
        // A fatal assertion leaves only this helper; the calling test goes on.
        ASSERT_GE(panel->cellRect(0, 0, -rows).top(), m.headerHeight);
    }
};

TEST_F(PatternEditorMouseTest, ClicksOnCellsAndRowNumbersMoveTheCursor)
{
    QTest::mouseClick(panel, Qt::LeftButton, Qt::NoModifier, cellCorner(2, 4, 3));
    // Three rows below step 10 is step 13.
    EXPECT_EQ(cursor(), (PatternCell{2, 4, 1, 13}));
    EXPECT_EQ(controllerCursor(), std::make_tuple(2, 1, 13));
    QTest::mouseClick(panel, Qt::LeftButton, Qt::NoModifier, cellCorner(0, -2, -2));
    // A click on a row number changes the step, 13 - 2 = 11, and keeps track and column.
    EXPECT_EQ(cursor(), (PatternCell{2, 4, 1, 11}));
    // A row of the previous order, shown above the cursor's pattern: straight there.
    config->setWarpAcrossOrders(false);
    showRowsAboveCursor(12);
    // Twelve rows above step 11 is one row before the order begins: step 63 of order 0. With
    // warping off, the click still gets there.
    QTest::mouseClick(panel, Qt::LeftButton, Qt::NoModifier, cellCorner(1, 0, -12));
    EXPECT_EQ(cursor(), (PatternCell{1, 0, 0, 63}));
    EXPECT_EQ(controllerCursor(), std::make_tuple(1, 0, 63));
}

TEST_F(PatternEditorMouseTest, ARowsFirstAndLastPixelLinesHitIt)
{
    const QRect row = panel->cellRect(0, 1, 2);
    QTest::mouseClick(panel, Qt::LeftButton, Qt::NoModifier, QPoint(row.left() + 1, row.top()));
    EXPECT_EQ(cursor().step, 12);
    // Fetched anew because the last click moved the cursor, and the rows are counted from it.
    const QRect next = panel->cellRect(0, 1, 1);  // the cursor is now on 12
    QTest::mouseClick(panel, Qt::LeftButton, Qt::NoModifier, QPoint(next.left() + 1, next.bottom()));
    EXPECT_EQ(cursor().step, 13);
    const QRect after = panel->cellRect(0, 1, 1);  // the cursor is now on 13
    // The last pixel across still belongs to column 1, as the last pixel down belongs to its row.
    QTest::mouseClick(panel, Qt::LeftButton, Qt::NoModifier, QPoint(after.right(), after.top()));
    EXPECT_EQ(cursor().step, 14);
    EXPECT_EQ(cursor().column, 1);
    // Every height of the widget: the rows on screen are the rows hit.
    for (int height = 300; height < 306; ++height) {
        editor->resize(editor->width(), height);
        QCoreApplication::processEvents();
        const QRect below = panel->cellRect(0, 0, 1);
        QTest::mouseClick(panel, Qt::LeftButton, Qt::NoModifier, QPoint(below.left() + 1, below.bottom()));
        // The first click goes one row down, the next two go up and down again, so each height
        // gains one step: 15 at 300, 20 at 305.
        EXPECT_EQ(cursor().step, 15 + (height - 300)) << height;
        const QRect above = panel->cellRect(0, 0, -1);
        QTest::mouseClick(panel, Qt::LeftButton, Qt::NoModifier, QPoint(above.left() + 1, above.top()));
        // The rectangle taken before the first click still fits: it is the place one row below the
        // cursor, and the height has not changed.
        QTest::mouseClick(panel, Qt::LeftButton, Qt::NoModifier, QPoint(below.left() + 1, below.top()));
        EXPECT_EQ(cursor().step, 15 + (height - 300)) << height;
    }
}

TEST_F(PatternEditorMouseTest, AFastDragSelectsToTheReleaseCell)
{
    // The pointer jumps cells without hover events in between.
    drag(cellCorner(0, 1, 1), {cellCorner(1, 2, 4), cellCorner(2, 0, 3)});
    ASSERT_TRUE(panel->getSelection().exists());
    EXPECT_EQ(panel->getSelection().topLeft(), (PatternCell{0, 1, 1, 11}));
    // The corners are ordered by track before column, so column 0 of track 2 comes after column 1
    // of track 0.
    EXPECT_EQ(panel->getSelection().bottomRight(), (PatternCell{2, 0, 1, 13}));
    EXPECT_EQ(cursor().step, 10);  // a release elsewhere than the press does not click
}

TEST_F(PatternEditorMouseTest, ADragIntoAnotherOrderSelectsThere)
{
    placeCursor(1, 28);
    // From step 30 of order 1 down to step 1 of order 2.
    drag(cellCorner(0, 0, 2), {cellCorner(0, 2, 5)});
    ASSERT_TRUE(panel->getSelection().exists());
    // A selection lies in one order, that of the release. The start keeps its step number, 30, and
    // the release at 28 + 5 = 33 is step 1 of order 2, so the area runs from 1 to 30.
    EXPECT_EQ(panel->getSelection().topLeft(), (PatternCell{0, 0, 2, 1}));
    EXPECT_EQ(panel->getSelection().bottomRight(), (PatternCell{0, 2, 2, 30}));
    // Upwards into the longer order 0, from a start step beyond nothing.
    placeCursor(1, 2);
    drag(cellCorner(1, 0, 0), {cellCorner(1, 1, -5)});
    // Five rows above step 2 is three rows before order 1, step 61 of order 0; the start's step 2
    // is again taken over into that order.
    EXPECT_EQ(panel->getSelection().topLeft(), (PatternCell{1, 0, 0, 2}));
    EXPECT_EQ(panel->getSelection().bottomRight(), (PatternCell{1, 1, 0, 61}));
}

TEST_F(PatternEditorMouseTest, DoubleClicksSelectTheTrackOrTheOrder)
{
    doubleClick(cellCorner(3, 2, 0));
    EXPECT_EQ(panel->getSelection().topLeft(), (PatternCell{3, 0, 1, 0}));
    EXPECT_EQ(panel->getSelection().bottomRight(), (PatternCell{3, 10, 1, 31}));
    // On a row number, the double click takes all tracks instead of one.
    doubleClick(cellCorner(0, -2, 1));
    EXPECT_EQ(panel->getSelection().topLeft(), (PatternCell{0, 0, 1, 0}));
    EXPECT_EQ(panel->getSelection().bottomRight(), (PatternCell{15, 10, 1, 31}));
    config->setDontSelectOnDoubleClick(true);
    // Clears the selection left from before, so that the check below speaks for this double click
    // alone.
    editor->onSelectPressed(0);
    doubleClick(cellCorner(3, 2, 0));
    EXPECT_FALSE(panel->getSelection().exists());
}

TEST_F(PatternEditorMouseTest, HeaderClicksMuteSoloAndChangeEffectColumns)
{
    const PatternEditorMetrics& m = panel->getMetrics();
    const int left1 = panel->cellRect(1, 0, 0).left();
    const QPoint name(left1 + 4, m.headerHeight / 2);
    QTest::mouseClick(panel, Qt::LeftButton, Qt::NoModifier, name);
    EXPECT_TRUE(core->isMute(1));
    // Besides muting, a click in the header moves the cursor to the first column of that track.
    EXPECT_EQ(cursor().track, 1);
    EXPECT_EQ(cursor().column, 0);
    // Double click: the first click unmutes again, then the track is soloed.
    doubleClick(name);
    for (int t = 0; t < 16; ++t)
        EXPECT_EQ(core->isMute(t), t != 1) << t;
    // With every other track muted a double click unmutes all (its first click mutes
    // the soloed track).
    doubleClick(QPoint(left1 + 4, 2));
    for (int t = 0; t < 16; ++t)
        EXPECT_FALSE(core->isMute(t)) << t;

    // The middle of the plus and minus marks, counted from the track's left edge past half a
    // character, the mute bar and another half character.
    const int markX = left1 + m.charWidth / 2 + m.muteBarWidth + m.charWidth / 2 + m.plusMinusWidth / 2 + 1;
    // The upper half of the header widens the track and the lower half narrows it.
    QTest::mouseClick(panel, Qt::LeftButton, Qt::NoModifier, QPoint(markX, m.headerHeight / 4));
    EXPECT_EQ(core->getEffectDisplayWidth(0, 1), 1u);
    // A click on a mark must not count as a click on the track's name, which would mute it.
    EXPECT_FALSE(core->isMute(1));
    QTest::mouseClick(panel, Qt::LeftButton, Qt::NoModifier, QPoint(markX, m.headerHeight * 3 / 4));
    // The second click finds the width at 0 already and must leave it there.
    QTest::mouseClick(panel, Qt::LeftButton, Qt::NoModifier, QPoint(markX, m.headerHeight * 3 / 4));
    EXPECT_EQ(core->getEffectDisplayWidth(0, 1), 0u);
}

TEST_F(PatternEditorMouseTest, WheelBackAndForwardMoveByRowsAndOrders)
{
    // Qt reports 120 for one notch of a usual wheel, so 240 is two notches and moves two rows up,
    // from 10 to 8.
    QWheelEvent away(QPointF(50, 100), panel->mapToGlobal(QPointF(50, 100)), QPoint(), QPoint(0, 240), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(panel, &away);
    EXPECT_EQ(cursor().step, 8);
    QWheelEvent toward(QPointF(50, 100), panel->mapToGlobal(QPointF(50, 100)), QPoint(), QPoint(0, -120), Qt::NoButton,
                       Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(panel, &toward);
    EXPECT_EQ(cursor().step, 9);
    EXPECT_EQ(controllerCursor(), std::make_tuple(0, 1, 9));

    placeCursor(0, 40);
    QTest::mouseClick(panel, Qt::ForwardButton, Qt::NoModifier, QPoint(50, 100));
    EXPECT_EQ(cursor().order, 1);
    EXPECT_EQ(cursor().step, 31);  // kept inside the shorter pattern
    QTest::mouseClick(panel, Qt::BackButton, Qt::NoModifier, QPoint(50, 100));
    // The first Back leads to order 0 and the second goes round to the last order. The step stays
    // 31; the 40 from before the short order does not come back.
    QTest::mouseClick(panel, Qt::BackButton, Qt::NoModifier, QPoint(50, 100));
    EXPECT_EQ(cursor().order, 2);
    EXPECT_EQ(controllerCursor(), std::make_tuple(0, 2, 31));
}
}  // namespace
