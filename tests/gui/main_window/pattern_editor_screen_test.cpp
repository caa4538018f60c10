#include <QApplication>
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>
#include "controller/halvor_quintet.hpp"
#include "gui/main_window/main_window_fixture.hpp"
#include "gui/pattern_editor/pattern_editor.hpp"
#include "gui/pattern_editor/pattern_editor_panel.hpp"

/// In the window, among all its other widgets, a cursor move of a few rows scrolls the
/// pattern editor's picture on screen and draws only what changed: what the screen
/// shows afterwards is what a fresh drawing of the editor gives.
TEST_F(MainWindowTest, PatternEditorMovesLeaveTheRightPictureOnScreen)
{
    MainWindow& w = openShown();
    HalvorQuintet& core = *w.core();
    PatternEditorPanel& panel = *ui().patternEditor->getPanel();
    ui().patternEditor->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), &panel);

    const int scrolledBefore = panel.getScrolledRowDrawCount();
    for (int key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Up})
        QTest::keyClick(&panel, static_cast<Qt::Key>(key));
    EXPECT_EQ(core.getCurrentStepNumber(), 4);
    EXPECT_EQ(panel.getScrolledRowDrawCount() - scrolledBefore, 6);
    const QImage shown = gui_test::onScreen(panel);
    EXPECT_EQ(shown, panel.grab().toImage().convertToFormat(QImage::Format_RGB32));
    // The cursor cell, in the middle, is marked on its row.
    const auto colourAt = [&](int column) {
        const QPoint corner = panel.cellRect(0, column, 0).topLeft() + QPoint(1, 0);
        return shown.pixelColor(corner * shown.devicePixelRatio());
    };
    EXPECT_NE(colourAt(0), colourAt(1));
}
