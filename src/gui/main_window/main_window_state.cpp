// The window state kept between runs (geometry, splitter, tool bars) and shut-down.
#include <QCloseEvent>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QShowEvent>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <unordered_map>
#include "controller/halvor_quintet.hpp"
#include "gui/dialogs/bookmark_manager_form.hpp"
#include "gui/dialogs/key_signature_manager_form.hpp"
#include "gui/instrument_editor/instrument_form_manager.hpp"
#include "gui/main_window/dialog_launchers.hpp"
#include "gui/main_window/main_window.hpp"
#include "gui/main_window/main_window_form.hpp"
#include "gui/main_window/module_file_commands.hpp"
#include "gui/main_window/stored_settings.hpp"
#include "settings/configuration.hpp"

namespace
{
// Tool-bar position settings: 0 top, 1 bottom, 2 left, 3 right; 4 is floating.
constexpr int floating = 4;
// Floating has no entry, and at() throws std::out_of_range for a number not listed, so callers
// test for floating before they look up an area.
const std::unordered_map<int, Qt::ToolBarArea> toolbarPositionToArea = {
    {0, Qt::TopToolBarArea}, {1, Qt::BottomToolBarArea}, {2, Qt::LeftToolBarArea}, {3, Qt::RightToolBarArea}};

// Reverse lookup by linear search. Each area occurs once in the map, so its unspecified order does
// not matter; an area that is not listed counts as 0, the top.
int positionOfArea(Qt::ToolBarArea area)
{
    for (const auto& [position, value] : toolbarPositionToArea)
        if (value == area) return position;
    return 0;
}

// Qt::Tool makes the bar a window of its own, which is also what isFloating reports afterwards.
// Changing the flags leaves the bar hidden until something shows it.
void makeFloating(QToolBar& bar, int x, int y)
{
    bar.setWindowFlags(Qt::Tool | Qt::X11BypassWindowManagerHint | Qt::FramelessWindowHint);
    // Moved after the flags are set: the bar is a window by then, so x and y count as screen
    // coordinates and not as a place inside the main window.
    bar.move(x, y);
}

/// Which of two bars on one side of the window comes first, and whether the other starts
/// a new row (top, bottom) or column (left, right).
struct SharedSideLayout
{
    bool mainFirst;
    bool secondHasBreak;
};

// Judges order and break from the bars' positions. In different rows or columns the bar nearer the
// window's outer edge is first; within one row or column it is the left or upper one. Example at
// the bottom: main at (0, 560) and secondary at (0, 590) share x, so they are in two rows, and 560
// > 590 is false, which gives {false, true}: secondary first, main behind a break.
SharedSideLayout layoutOnSharedSide(Qt::ToolBarArea area, QPoint main, QPoint sub)
{
    switch (area) {
    case Qt::BottomToolBarArea:
        if (sub.x() != main.x()) return {main.x() < sub.x(), false};
        return {main.y() > sub.y(), true};  // the lower bar first; a tie counts the secondary bar lower
    case Qt::LeftToolBarArea:
        if (sub.x() == main.x()) return {main.y() < sub.y(), false};  // a tie counts the secondary bar upper
        return {main.x() < sub.x(), true};
    case Qt::RightToolBarArea:
        if (sub.x() == main.x()) return {main.y() < sub.y(), false};
        return {main.x() > sub.x(), true};
    default:
        if (sub.x() != main.x()) return {main.x() < sub.x(), false};
        return {main.y() < sub.y(), true};  // a tie puts the secondary bar first
    }
}
}  // namespace

// Rebuilds the layout that storeToolBarLayout wrote. The main bar is placed first because the
// secondary bar may be inserted relative to it.
void MainWindow::placeToolBars()
{
    const auto configuration = lockedConfig();
    const int mainPosition = configuration->getMainToolbarPosition();
    const int subPosition = configuration->getSubToolbarPosition();
    if (mainPosition == floating)
        makeFloating(*ui->mainToolBar, configuration->getMainToolbarX(), configuration->getMainToolbarY());
    else
        addToolBar(toolbarPositionToArea.at(mainPosition), ui->mainToolBar);
    if (subPosition == floating) {
        makeFloating(*ui->subToolBar, configuration->getSubToolbarX(), configuration->getSubToolbarY());
        return;
    }
    const Qt::ToolBarArea area = toolbarPositionToArea.at(subPosition);
    // A number other than 0 means the secondary bar comes second on its side. Both calls append to
    // the area, so the break must be added before the bar or it would end up behind it.
    if (configuration->getSubToolbarNumber() != 0) {
        if (configuration->getHasBreakBeforeSubToolbar()) addToolBarBreak(area);
        addToolBar(area, ui->subToolBar);
    } else if (subPosition == mainPosition) {
        // Inserting before the main bar also puts the secondary bar in the main bar's area, so no
        // area is passed. The break then goes in front of the main bar, giving secondary, break,
        // main.
        insertToolBar(ui->mainToolBar, ui->subToolBar);
        if (configuration->getHasBreakBeforeMainToolbar()) insertToolBarBreak(ui->mainToolBar);
    } else {
        addToolBar(area, ui->subToolBar);
    }
}

// Reads the bars' real places back into the settings. Each bar is first stored as if it were alone
// on its side; number and break are corrected below when both share one.
void MainWindow::storeToolBarLayout()
{
    const auto configuration = lockedConfig();
    QToolBar& main = *ui->mainToolBar;
    QToolBar& sub = *ui->subToolBar;
    const Qt::ToolBarArea mainArea = toolBarArea(&main);
    const Qt::ToolBarArea subArea = toolBarArea(&sub);
    if (main.isFloating()) {
        configuration->setMainToolbarPosition(floating);
        configuration->setMainToolbarX(main.x());
        configuration->setMainToolbarY(main.y());
    } else {
        configuration->setMainToolbarPosition(positionOfArea(mainArea));
        // Defaults for a bar with a side to itself. A floating bar keeps its stored number and
        // break unless the shared-side part below replaces them.
        configuration->setMainToolbarNumber(0);
        configuration->setHasBreakBeforeMainToolbar(false);
    }
    if (sub.isFloating()) {
        configuration->setSubToolbarPosition(floating);
        configuration->setSubToolbarX(sub.x());
        configuration->setSubToolbarY(sub.y());
    } else {
        configuration->setSubToolbarPosition(positionOfArea(subArea));
        configuration->setSubToolbarNumber(0);
        configuration->setHasBreakBeforeSubToolbar(false);
    }
    if (mainArea != subArea) return;
    const SharedSideLayout layout = layoutOnSharedSide(mainArea, main.pos(), sub.pos());
    // One bar gets 0 and the other 1, never the same number twice; placeToolBars relies on that to
    // tell which is first.
    configuration->setMainToolbarNumber(layout.mainFirst ? 0 : 1);
    configuration->setSubToolbarNumber(layout.mainFirst ? 1 : 0);
    // The break belongs to whichever bar is second, so at most one of the two flags is set. With
    // the layout {false, true} the main bar gets it and the secondary bar does not.
    configuration->setHasBreakBeforeMainToolbar(!layout.mainFirst && layout.secondHasBreak);
    configuration->setHasBreakBeforeSubToolbar(layout.mainFirst && layout.secondHasBreak);
}

void MainWindow::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    // A maximized window's position is not stored, so the settings keep the place the window
    // returns to. resizeEvent follows the same rule for the size.
    if (isMaximized()) return;
    const auto configuration = lockedConfig();
    configuration->setMainWindowX(event->pos().x());
    configuration->setMainWindowY(event->pos().y());
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    if (isMaximized()) return;
    const auto configuration = lockedConfig();
    configuration->setMainWindowWidth(event->size().width());
    configuration->setMainWindowHeight(event->size().height());
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Show events come again whenever the window is hidden and shown; the splitter and the
    // start-up boxes are handled on the first one only.
    if (shownOnce) return;
    const auto configuration = lockedConfig();
    const int split = configuration->getMainWindowVerticalSplit();
    // -1 stands for no stored split, and the current size of the upper part becomes the stored
    // one. Otherwise the lower part gets what is left beside the handle: with a height of 605, a
    // handle of 5 and a split of 200 the sizes are 200 and 400.
    if (split == -1)
        configuration->setMainWindowVerticalSplit(ui->splitter->sizes().front());
    else
        ui->splitter->setSizes({split, ui->splitter->height() - ui->splitter->handleWidth() - split});
    shownOnce = true;
    // The event loop maps the window first; the Welcome box and the held boxes come after.
    QTimer::singleShot(0, this, &MainWindow::finishStartUp);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Asked before anything is stored or closed, so a refused close leaves settings, forms and
    // tool windows as they were.
    if (!passesSaveCheck()) {
        event->ignore();
        return;
    }
    const auto configuration = lockedConfig();
    configuration->setMainWindowMaximized(isMaximized());
    // The size comes from geometry(), which leaves out the window frame, and the position from x()
    // and y(), which include it; resize() and move() count the same way.
    if (!isMaximized()) {
        configuration->setMainWindowWidth(geometry().width());
        configuration->setMainWindowHeight(geometry().height());
        configuration->setMainWindowX(x());
        configuration->setMainWindowY(y());
    }
    configuration->setMainWindowVerticalSplit(ui->splitter->sizes().front());
    storeToolBarLayout();
    // isVisibleTo tells whether the bar would show if the window did, so the user's choice is
    // stored even when the window itself is not visible at this moment.
    configuration->setVisibleToolbar(ui->mainToolBar->isVisibleTo(this));
    configuration->setVisibleStatusBar(ui->statusBar->isVisibleTo(this));
    configuration->setFollowMode(controller->isFollowPlay());
    instrumentForms->closeAll();
    StoredSettings::of(this)->saveFileHistoryAtClose(moduleFiles->recentFiles());
    launchers->closeToolWindows();
    event->accept();
}
