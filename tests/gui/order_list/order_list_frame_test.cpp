/*
 * Checks that the order list's scroll bars, width, focus and freezing agree with the panel's
 * cursor and view. Input enters through the controller, through a bar or through the set of shown
 * tracks, and the results are read back from the bars and the panel. After orders are changed
 * directly on the controller, the tests call jumpToCurrentPosition or followControllerPosition
 * before they look at the bars.
 */
#include <QWheelEvent>
#include "gui/order_list/order_list_fixture.hpp"

class OrderListFrame : public order_list_test::OrderListFixture
{};

TEST_F(OrderListFrame, TheVerticalBarTakesAGrownMaximumFirstAndAShrunkOneLast)
{
    loadOrders({{0}, {0}, {0}});
    QScrollBar* bar = editor->getVerticalScrollBar();
    ASSERT_EQ(bar->maximum(), 2);
    // Orders added elsewhere, then the cursor set there: the bar reaches it unclamped.
    for (int i = 0; i < 6; ++i)
        core->insertNewOrder(0, 0);
    // Nine orders exist now, so the range has to grow to 8 before the value becomes 7: a
    // QScrollBar clamps to its maximum, and the old one of 2 would leave it at 2.
    core->setCurrentOrderNumber(7);
    editor->jumpToCurrentPosition(false);
    EXPECT_EQ(bar->maximum(), 8);
    EXPECT_EQ(bar->value(), 7);
    EXPECT_EQ(panel->getCursorCell().order, 7);

    for (int i = 0; i < 6; ++i)
        core->deleteOrder(0, 0);
    // With three orders left, the value has to fall to 1 before the maximum falls to 2; otherwise
    // the bar would clamp itself from 7 to 2 and report that as a move.
    core->setCurrentOrderNumber(1);
    editor->jumpToCurrentPosition(false);
    EXPECT_EQ(bar->maximum(), 2);
    EXPECT_EQ(bar->value(), 1);

    // The bar moves the cursor too.
    bar->setValue(2);
    EXPECT_EQ(panel->getCursorCell().order, 2);
}

TEST_F(OrderListFrame, TheVerticalBarIgnoresThePointerWhilePlayingInFollowMode)
{
    loadOrders(std::vector<std::vector<int>>(10, std::vector<int>{0}));
    QScrollBar* bar = editor->getVerticalScrollBar();
    auto wheel = [bar] {
        const QPointF point(bar->width() / 2, bar->height() / 2);
        QWheelEvent event(point, bar->mapToGlobal(point), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(bar, &event);
    };
    wheel();
    EXPECT_GT(bar->value(), 0);
    // How far one notch moves a scroll bar depends on the platform's wheel setting, so the value
    // is read back instead of assumed.
    const int before = bar->value();
    core->setCurrentOrderNumber(before);
    startFollowingPlayback();
    wheel();
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(bar->width() / 2, bar->height() - 25));
    EXPECT_EQ(bar->value(), before);
    EXPECT_EQ(panel->getCursorCell().order, before);
    // It still follows the cursor.
    tickToNextOrder();
    editor->followControllerPosition(false);
    EXPECT_EQ(bar->value(), before + 1);
}

TEST_F(OrderListFrame, TheHorizontalRangeFollowsTheScrollMode)
{
    loadOrders({{0}});
    QScrollBar* bar = editor->getHorizontalScrollBar();
    // Leaves the panel room for exactly five columns, which gives the 16 - 5 below.
    editor->resize(panel->getGeometry().widthOf(5) + editor->getVerticalScrollBar()->width() + 2, editor->height());
    QApplication::processEvents();
    editor->setHorizontalScrollMode(true);
    EXPECT_EQ(bar->maximum(), 15);
    editor->setHorizontalScrollMode(false);
    EXPECT_EQ(bar->maximum(), 16 - 5);
    editor->setVisibleTracks({0, 1, 2});
    EXPECT_EQ(bar->maximum(), 0);

    // Counting columns shown, the bar scrolls the view, and the cursor with it.
    editor->setVisibleTracks(allTracks());
    config->setMoveCursorByHScroll(false);
    bar->setValue(3);
    EXPECT_EQ(panel->getLeftShownIndex(), 3);
    EXPECT_EQ(panel->getCursorCell().track, 3);
    // Counting the cursor's columns, it moves the cursor, and the view as needed.
    config->setMoveCursorByHScroll(true);
    // The configuration and the editor hold the mode separately, so both are switched before the
    // bar is used.
    editor->setHorizontalScrollMode(true);
    bar->setValue(12);
    EXPECT_EQ(panel->getCursorCell().track, 12);
    const int left = panel->getLeftShownIndex();
    const OrderListGeometry& g = panel->getGeometry();
    // With room for five columns, left is 8: columns 8 to 12 fit, and a sixth would not.
    EXPECT_LE(g.widthOf(12 - left + 1), panel->width());  // the cursor's column is shown
    EXPECT_GT(g.widthOf(12 - left + 2), panel->width());  // by as little scrolling as can be
}

TEST_F(OrderListFrame, HidingTracksMakesTheFrameNarrowerDownToItsScrollBar)
{
    const int wide = editor->maximumWidth();
    editor->setVisibleTracks({0, 1, 2, 3});
    const int narrower = editor->maximumWidth();
    EXPECT_LT(narrower, wide);
    EXPECT_EQ(narrower, panel->getGeometry().widthOf(4) + editor->getVerticalScrollBar()->width() + 2);
    editor->setVisibleTracks({0});
    const int floor = editor->getHorizontalScrollBar()->sizeHint().width();
    EXPECT_EQ(editor->maximumWidth(),
              std::max(floor, panel->getGeometry().widthOf(1)) + editor->getVerticalScrollBar()->width() + 2);
}

TEST_F(OrderListFrame, PressingASliderGivesThePanelTheFocus)
{
    QWidget other;
    other.show();
    other.setFocus();
    editor->activateWindow();
    QScrollBar* bar = editor->getVerticalScrollBar();
    emit bar->sliderPressed();
    EXPECT_TRUE(panel->hasFocus());
}

TEST_F(OrderListFrame, AFrozenFrameDropsInputAndPaintsNothingUntilUnfrozen)
{
    loadOrders({{0}, {0}, {0}});
    // Starting from order 2 makes it visible that freezing puts the cursor back on order 0.
    panel->onPatternEditorCurrentOrderChanged(2);
    editor->freeze();
    EXPECT_EQ(panel->getCursorCell().order, 0);
    consumes(Qt::Key_Down);
    EXPECT_EQ(panel->getCursorCell().order, 0);
    editor->unfreeze();
    EXPECT_TRUE(consumes(Qt::Key_Down));
    EXPECT_EQ(panel->getCursorCell().order, 1);
    const QImage grab(gui_test::saveGrab(*editor, "order_list_editor_frame"));
    EXPECT_FALSE(grab.isNull());
    // The grab is measured in device pixels and mapTo in logical ones, hence the factor.
    EXPECT_EQ(grab.pixelColor(panel->mapTo(editor.get(), QPoint(3, 3)) * grab.devicePixelRatio()),
              palette->orderList.headerBackground);
}
