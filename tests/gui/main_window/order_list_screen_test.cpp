#include <QApplication>
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>
#include "controller/halvor_quintet.hpp"
#include "gui/main_window/main_window_fixture.hpp"
#include "gui/order_list/order_list_editor.hpp"
#include "gui/order_list/order_list_panel.hpp"

/// In the window, among all its other widgets, the order list following the controller
/// down a few orders scrolls its picture on screen and paints only the rows that
/// changed: what the screen shows afterwards is what a fresh drawing gives.
TEST_F(MainWindowTest, OrderListStepsLeaveTheRightPictureOnScreen)
{
    MainWindow& w = openShown();
    HalvorQuintet& core = *w.core();
    OrderListPanel& panel = *ui().orderList->getPanel();
    panel.setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), &panel);
    for (int i = 0; i < 20; ++i)
        QTest::keyClick(&panel, Qt::Key_Insert);
    ASSERT_EQ(core.getOrderSize(core.getCurrentSongNumber()), 21u);
    QTest::keyClick(&panel, Qt::Key_Home);
    QApplication::processEvents();

    for (int order : {1, 2, 4, 5}) {
        core.setCurrentOrderNumber(order);
        ui().orderList->jumpToCurrentPosition(false);
        EXPECT_TRUE(panel.lastRenderingScrolled()) << "to order " << order;
    }
    ASSERT_EQ(panel.getCursorCell().order, 5);
    const QImage shown = gui_test::onScreen(panel);
    EXPECT_EQ(shown, panel.grab().toImage().convertToFormat(QImage::Format_RGB32));
    // The cursor row, in the middle, is marked against the row above it.
    const OrderListGeometry& g = panel.getGeometry();
    const auto groundOf = [&](int rowsFromCursor) {
        const QPoint point(g.widthOf(1) + 2, g.cursorRowScreenTop() + rowsFromCursor * g.rowHeight + 1);
        return shown.pixelColor(point * panel.devicePixelRatioF());
    };
    EXPECT_NE(groundOf(0), groundOf(-1));
}
