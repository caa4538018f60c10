#include <QProcess>
#include "gui/order_list/order_list_fixture.hpp"

namespace
{
/// The screen ratio a child run of these tests was started for (1 in the parent run).
qreal expectedRatio()
{
    const QByteArray ratio = qgetenv("HQ_EXPECTED_RATIO");
    return ratio.isEmpty() ? 1.0 : ratio.toDouble();
}
}  // namespace

/// A song of 40 orders, every pattern number different from its neighbours', in a
/// panel that shows every column.
class OrderListScreen : public order_list_test::OrderListFixture
{
protected:
    static constexpr int orderCount = 40;

    void SetUp() override
    {
        OrderListFixture::SetUp();
        ASSERT_DOUBLE_EQ(panel->devicePixelRatioF(), expectedRatio());
        const int tracks = static_cast<int>(allTracks().size());
        std::vector<std::vector<int>> rows(orderCount);
        for (int order = 0; order < orderCount; ++order)
            for (int track = 0; track < tracks; ++track)
                rows[static_cast<std::size_t>(order)].push_back((order * 11 + track * 5) % 256);
        loadOrders(rows);
        editor->resize(panel->maximumWidth() + 40, 300);
        QApplication::processEvents();
    }

    /// What the screen shows now, and what it shows after the whole panel was drawn
    /// anew; the second must also be what a grab gives.
    std::pair<QImage, QImage> shownAndRedrawn()
    {
        const QImage shown = gui_test::onScreen(*panel);
        panel->redrawForPatternChange(true);
        const QImage redrawn = gui_test::onScreen(*panel);
        EXPECT_EQ(redrawn, panel->grab().toImage().convertToFormat(QImage::Format_RGB32));
        return {shown, redrawn};
    }
};

/// Playback moves the cursor down order by order: each step scrolls the rows on screen
/// and paints only the rows that changed, and the screen then shows what a drawing from
/// scratch gives, with a hovered cell and a selection among the rows, with and without
/// the focus, past the last order (empty rows come in) and for jumps of a few orders.
TEST_F(OrderListScreen, FollowStepsLeaveWhatAFullDrawingGivesOnScreen)
{
    // A block of cells selected with the keys, and a hovered cell below the cursor.
    core->setCurrentOrderNumber(18);
    editor->jumpToCurrentPosition(false);
    press(Qt::Key_Right);
    press(Qt::Key_Right);
    QTest::keyPress(panel, Qt::Key_Shift);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(consumes(Qt::Key_Down, Qt::ShiftModifier));
    QTest::keyRelease(panel, Qt::Key_Shift);
    ASSERT_EQ(panel->getCursorCell(), (OrderListCell{2, 21}));
    ASSERT_TRUE(panel->getSelection().contains(2, 19));
    QTest::mouseMove(panel, cellCentre(5, 24));
    ASSERT_EQ(panel->getHoverCell(), (OrderListCell{5, 24}));
    const bool scrolls = panel->devicePixelRatioF() != 1.5;  // whole device pixels per row
    startFollowingPlayback();
    editor->followControllerPosition(true);
    int steps = 0;
    int scrolled = 0;
    while (core->isPlaySong() && core->getPlayingOrderNumber() < orderCount - 1) {
        tickToNextOrder();
        if (core->getPlayingOrderNumber() == 30) panel->clearFocus();
        editor->followControllerPosition(false);
        ++steps;
        scrolled += panel->lastRenderingScrolled();
        const auto [shown, redrawn] = shownAndRedrawn();
        ASSERT_EQ(shown, redrawn) << "at order " << panel->getCursorCell().order;
    }
    EXPECT_EQ(panel->getCursorCell().order, orderCount - 1);
    EXPECT_GE(steps, 15);
    EXPECT_EQ(scrolled, scrolls ? steps : 0);
    core->stopPlayback();

    // Jumps of a few orders down, with follow mode off: the playing-row colour stays off.
    config->setFollowMode(false);
    panel->setFocus();
    core->setCurrentOrderNumber(2);
    editor->jumpToCurrentPosition(false);
    for (int order : {3, 6, 8, 12}) {
        core->setCurrentOrderNumber(order);
        editor->jumpToCurrentPosition(false);
        EXPECT_EQ(panel->lastRenderingScrolled(), scrolls) << "to order " << order;
        const auto [shown, redrawn] = shownAndRedrawn();
        ASSERT_EQ(shown, redrawn) << "at order " << order;
    }
    const QImage grab(gui_test::saveGrab(*panel, "order_list_after_follow_steps"));
    const OrderListGeometry& g = panel->getGeometry();
    const qreal r = panel->devicePixelRatioF();  // the file keeps no ratio
    EXPECT_EQ(grab.pixelColor(QPoint(g.widthOf(1) + 2, g.cursorRowScreenTop() + 1) * r),
              palette->orderList.currentEditingRowBackground);
}

/// A jump down a few orders that also takes the cursor to a track out of view shifts
/// the columns: every row is drawn anew, none scrolled with its old columns.
TEST_F(OrderListScreen, AJumpThatShiftsTheColumnsShowsEveryRowWithTheNewColumns)
{
    core->setCurrentOrderNumber(10);
    editor->jumpToCurrentPosition(false);
    const QImage unshifted = gui_test::onScreen(*panel);
    editor->resize(panel->getGeometry().widthOf(5) + 40, 300);
    QApplication::processEvents();
    ASSERT_EQ(panel->getLeftShownIndex(), 0);
    core->setCurrentTrack(12);
    core->setCurrentOrderNumber(12);
    editor->jumpToCurrentPosition(true);
    EXPECT_EQ(panel->getCursorCell(), (OrderListCell{12, 12}));
    EXPECT_GT(panel->getLeftShownIndex(), 0);
    EXPECT_FALSE(panel->lastRenderingScrolled());
    const QImage shown = gui_test::onScreen(*panel);
    panel->redrawForPatternChange(true);
    EXPECT_EQ(shown, gui_test::onScreen(*panel));
    EXPECT_NE(shown.copy(0, 0, shown.width() / 2, shown.height()),
              unshifted.copy(0, 0, shown.width() / 2, shown.height()));
}

/// Rows in translucent colours lie over the ground however often they are drawn, in
/// full or scrolled in.
TEST_F(OrderListScreen, TranslucentRowColoursLieOverTheGround)
{
    palette->orderList.defaultRowBackground = QColor(200, 40, 40, 100);
    panel->redrawForPatternChange(true);
    const QImage first = gui_test::onScreen(*panel);
    for (int order = 1; order <= 4; ++order) {
        core->setCurrentOrderNumber(order);
        editor->jumpToCurrentPosition(false);
        const auto [shown, redrawn] = shownAndRedrawn();
        ASSERT_EQ(shown, redrawn) << "at order " << order;
    }
    core->setCurrentOrderNumber(0);
    editor->jumpToCurrentPosition(false);
    EXPECT_EQ(gui_test::onScreen(*panel), first);
}

/// The same at device-pixel ratio 2, where the rows scroll by whole device pixels, and
/// at 1.5, where every step draws all rows.
TEST(OrderListScreenAtOtherRatios, FollowStepsLeaveWhatAFullDrawingGivesOnScreen)
{
    if (!qEnvironmentVariableIsEmpty("HQ_EXPECTED_RATIO")) GTEST_SKIP() << "already the child";
    for (const char* ratio : {"2", "1.5"}) {
        SCOPED_TRACE(ratio);
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_SCALE_FACTOR", ratio);
        environment.insert("HQ_EXPECTED_RATIO", ratio);
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=OrderListScreen.*"});
        ASSERT_TRUE(child.waitForFinished(120000));
        const QString output = QString::fromLocal8Bit(child.readAll());
        EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
        EXPECT_TRUE(output.contains("[  PASSED  ] 3 tests")) << output.toStdString();
    }
}
