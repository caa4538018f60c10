#pragma once

// An order list as the main window sets it up: a real controller over our emulation core,
// the window's undo stack, settings and colours, the frame shown and focused on the
// offscreen screen, the clipboard behind its seam.

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <QUndoStack>
#include <gtest/gtest.h>
#include <memory>
#include <vector>
#include "controller/halvor_quintet.hpp"
#include "gui/order_list/order_list_editor.hpp"
#include "gui/order_list/order_list_panel.hpp"
#include "gui/support/gui_test_support.hpp"
#include "settings/color_palette.hpp"
#include "settings/configuration.hpp"

// NOLINTNEXTLINE(readability-identifier-naming): GoogleTest prints a value through this name.
inline void PrintTo(const OrderListCell& cell, std::ostream* out)
{
    *out << "(" << cell.track << ", " << cell.order << ")";
}
// NOLINTNEXTLINE(readability-identifier-naming): GoogleTest prints a value through this name.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace order_list_test
{
/// Opaque colours that differ from each other and from the defaults, so that a probed
/// pixel names its role.
inline std::shared_ptr<ColorPalette> testPalette()
{
    auto palette = std::make_shared<ColorPalette>();
    ColorPalette::OrderListColors& c = palette->orderList;
    c.defaultRowText = QColor(200, 200, 200);
    c.defaultRowBackground = QColor(10, 20, 120);
    c.currentRowText = QColor(255, 255, 0);
    c.currentRowBackground = QColor(120, 10, 10);
    c.currentEditingRowBackground = QColor(10, 120, 10);
    c.currentCellBackground = QColor(200, 0, 200);
    c.currentPlayingRowBackground = QColor(0, 160, 160);
    c.selectionBackground = QColor(250, 130, 0);
    c.hoveredCellBackground = QColor(90, 90, 90);
    c.rowNumber = QColor(255, 120, 120);
    c.headerText = QColor(0, 255, 0);
    c.headerBackground = QColor(60, 0, 90);
    c.border = QColor(1, 2, 3);
    c.headerBorder = QColor(4, 5, 6);
    c.background = QColor(30, 30, 30);
    c.unfocusedShadow = QColor(0, 0, 0, 128);
    return palette;
}

/// The pattern numbers of the first `tracks` tracks at every order of song 0.
inline std::vector<std::vector<int>> orders(HalvorQuintet& core, int tracks = 3)
{
    std::vector<std::vector<int>> rows;
    for (std::size_t order = 0; order < core.getOrderSize(0); ++order) {
        const std::vector<OrderCell> cells = core.getOrderData(0, static_cast<int>(order));
        std::vector<int>& row = rows.emplace_back();
        for (int track = 0; track < tracks; ++track)
            row.push_back(cells.at(static_cast<std::size_t>(track)).patternNumber);
    }
    return rows;
}

/// Its parts are public so that case tables can hold functions that drive it.
class OrderListFixture : public ::testing::Test
{
public:
    std::shared_ptr<Configuration> config = std::make_shared<Configuration>();
    std::shared_ptr<ColorPalette> palette = testPalette();
    std::shared_ptr<HalvorQuintet> core;
    std::shared_ptr<QUndoStack> stack = std::make_shared<QUndoStack>();
    std::unique_ptr<OrderListEditor> editor;
    OrderListPanel* panel = nullptr;
    gui_test::FakeClipboard clipboard;

    void SetUp() override
    {
        core = std::make_shared<HalvorQuintet>(config);
        core->makeNewModule();
        editor = std::make_unique<OrderListEditor>();
        editor->setContext({core, config, palette});
        editor->setCommandStack(stack);
        editor->setHorizontalScrollMode(config->getMoveCursorByHScroll(), false);
        editor->onSongLoaded();
        editor->setVisibleTracks(allTracks());
        editor->resize(260, 300);  // within the width the frame now allows
        panel = editor->getPanel();
        editor->show();
        editor->activateWindow();
        panel->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.get()));
    }

    void TearDown() override
    {
        if (core->isPlaySong()) core->stopPlayback();
    }

    std::vector<int> allTracks() const
    {
        std::vector<int> tracks;
        for (const TrackDescriptor& track : core->getSongLayout(0).tracks)
            tracks.push_back(track.number);
        return tracks;
    }

    /// A new module whose song 0 has these rows of pattern numbers from track 0 on (orders added as
    /// needed), the histories emptied, and the editors told, as after opening a file.
    void loadOrders(const std::vector<std::vector<int>>& rows)
    {
        core->makeNewModule();
        while (core->getOrderSize(0) < rows.size())
            core->insertNewOrder(0, 0);
        HalvorQuintet::CellRows cells;
        for (const auto& row : rows) {
            auto& texts = cells.emplace_back();
            for (int number : row)
                texts.push_back(std::to_string(number));
        }
        core->pasteCopiedDataToOrder(0, 0, 0, cells);
        core->clearCommandHistory();
        core->setCurrentOrderNumber(0);
        editor->onSongLoaded();
        editor->setVisibleTracks(allTracks());
    }

    /// Undo and redo as the window's actions run them: the controller, then the stack.
    void undo()
    {
        core->undo();
        stack->undo();
    }
    void redo()
    {
        core->redo();
        stack->redo();
    }

    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(panel, Qt::Key(key), modifiers);
    }
    void type(const char* keys) { QTest::keyClicks(panel, keys); }
    /// Sends a key press to the panel and tells whether the panel consumed it.
    bool consumes(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(panel, &event);
        return event.isAccepted();
    }

    /// The centre of a cell (visible index, order) as the panel paints it now.
    QPoint cellCentre(int column, int order) const
    {
        const OrderListGeometry& g = panel->getGeometry();
        const int x = g.widthOf(column - panel->getLeftShownIndex()) + g.trackWidth / 2;
        const int y = g.cursorRowScreenTop() + (order - panel->getCursorCell().order) * g.rowHeight + g.rowHeight / 2;
        return {x, y};
    }

    void startFollowingPlayback()
    {
        config->setFollowMode(true);
        core->setFollowPlay(true);
        core->playSong();
    }

    /// Advances playback tick by tick until its order changes, as the audio thread does.
    void tickToNextOrder()
    {
        const int order = core->getPlayingOrderNumber();
        for (int tick = 0; tick < 100000 && core->getPlayingOrderNumber() == order; ++tick)
            core->onStreamTick();
    }
};
}  // namespace order_list_test
