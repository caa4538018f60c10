/*
 * Drives the order list's cursor and selection by keys, mouse and context menu, and checks what
 * the panel, the editor's signals, the controller and the clipboard then hold. The keyboard tests
 * load a song, place the cursor through the panel's slots and send events to the panel; the mouse
 * tests compute their points from the geometry as it is at that moment. While a song plays in
 * follow mode, playback owns the order, so vertical input is expected to be refused and horizontal
 * input to work. The menu tests build the menu without showing it, except for the last one, which
 * opens it by a right click. A cell's first number counts shown columns, so it equals the track
 * number only while no track is hidden.
 */
#include <QMenu>
#include <QSignalSpy>
#include <QTimer>
#include <QWheelEvent>
#include <functional>
#include <map>
#include "gui/order_list/order_list_fixture.hpp"

using order_list_test::orders;

class OrderListKeys : public order_list_test::OrderListFixture
{
public:
    /// Song of `count` orders with the cursor at (column, order).
    void placeCursor(int count, int column, int order)
    {
        loadOrders(std::vector<std::vector<int>>(static_cast<std::size_t>(count), std::vector<int>{0}));
        // The song is loaded first so that the order exists, and with every track shown the column
        // is also the track number.
        panel->onPatternEditorCurrentTrackChanged(column);
        panel->onPatternEditorCurrentOrderChanged(order);
    }
};

TEST_F(OrderListKeys, MovesWrapAndStopAsConfigured)
{
    const int last = 15;  // sixteen tracks in a standard song
    struct Case
    {
        int key;
        bool warp;
        int column, order;  // start, in a song of 10 orders
        int endColumn, endOrder;
    };
    // Warp governs only the horizontal edges: Down from order 9 goes to 0 with it on or off, while
    // Right from column 15 wraps to 0 only with it on. A page is four orders and wraps as well:
    // PageDown takes 3 to 7 and 8 to 2 (8 + 4 - 10), PageUp takes 2 to 8.
    const Case cases[] = {
        {Qt::Key_Down, true, 0, 9, 0, 0},         {Qt::Key_Up, true, 0, 0, 0, 9},
        {Qt::Key_Down, false, 0, 9, 0, 0},        {Qt::Key_Right, true, last, 3, 0, 3},
        {Qt::Key_Right, false, last, 3, last, 3}, {Qt::Key_Left, true, 0, 3, last, 3},
        {Qt::Key_Left, false, 0, 3, 0, 3},        {Qt::Key_Home, true, 2, 7, 2, 0},
        {Qt::Key_End, true, 2, 3, 2, 9},          {Qt::Key_PageDown, true, 1, 3, 1, 7},
        {Qt::Key_PageDown, true, 1, 8, 1, 2},     {Qt::Key_PageUp, true, 1, 2, 1, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << std::hex << c.key << " warp " << c.warp << " from " << std::dec
                                        << c.column << "," << c.order);
        config->setWarpCursor(c.warp);
        placeCursor(10, c.column, c.order);
        // The spies are created after the cursor is placed, so that they count only the signals of
        // the key itself.
        QSignalSpy orderSpy(editor.get(), &OrderListEditor::currentOrderChanged);
        QSignalSpy trackSpy(editor.get(), &OrderListEditor::currentTrackChanged);
        EXPECT_TRUE(consumes(c.key));
        EXPECT_EQ(panel->getCursorCell(), (OrderListCell{c.endColumn, c.endOrder}));
        // The pattern editor and the scroll bars hear of the move.
        if (c.key == Qt::Key_Left || c.key == Qt::Key_Right) {
            // One signal is expected even where the cursor stops at an edge: Right at column 15
            // without warp still announces column 15. The count is asserted because the next line
            // indexes the first signal.
            ASSERT_EQ(trackSpy.size(), 1);
            EXPECT_EQ(trackSpy[0][0].toInt(), c.endColumn);
            // This relies on the configuration's default scroll mode, in which the bar's value is
            // the cursor's column; in the other mode it would be the leftmost column shown.
            EXPECT_EQ(editor->getHorizontalScrollBar()->value(), c.endColumn);
        } else {
            ASSERT_EQ(orderSpy.size(), 1);
            EXPECT_EQ(orderSpy[0][0].toInt(), c.endOrder);
            EXPECT_EQ(editor->getVerticalScrollBar()->value(), c.endOrder);
        }
    }
}

TEST_F(OrderListKeys, ShiftMovesSelectAndPlainMovesClear)
{
    placeCursor(8, 1, 2);
    QSignalSpy selectedSpy(editor.get(), &OrderListEditor::selected);
    // Shift held over two moves.
    QTest::keyPress(panel, Qt::Key_Shift);
    // Both moves extend one selection from the cell where Shift went down, so orders 2 to 4 are
    // selected, not just the last step.
    consumes(Qt::Key_Down, Qt::ShiftModifier);
    consumes(Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyRelease(panel, Qt::Key_Shift);
    EXPECT_EQ(panel->getSelection().getTopLeft(), (OrderListCell{1, 2}));
    EXPECT_EQ(panel->getSelection().getBottomRight(), (OrderListCell{1, 4}));
    ASSERT_FALSE(selectedSpy.isEmpty());
    EXPECT_TRUE(selectedSpy.back()[0].toBool());

    press(Qt::Key_Down);
    // The plain move drops the selection and also says so: the last signal now carries false,
    // which tells listeners that nothing is selected.
    EXPECT_FALSE(panel->getSelection().exists());
    EXPECT_FALSE(selectedSpy.back()[0].toBool());
}

TEST_F(OrderListKeys, AShiftMoveWhoseShiftPressWentElsewhereStartsAtTheCursor)
{
    placeCursor(8, 1, 2);
    // Shift went down while another widget had the focus: only the move arrives.
    EXPECT_TRUE(consumes(Qt::Key_Right, Qt::ShiftModifier));
    // The cell the cursor is leaving becomes the anchor, so the selection covers columns 1 and 2
    // of order 2 although no Shift press was ever seen.
    EXPECT_EQ(panel->getSelection().getTopLeft(), (OrderListCell{1, 2}));
    EXPECT_EQ(panel->getSelection().getBottomRight(), (OrderListCell{2, 2}));
    editor->copySelectedCells();
    // The loaded rows set only track 0, so the numbers expected for tracks 1 and 2 are read from
    // the controller. The copied text gives the width and height first, here 2 tracks by 1 order,
    // then the pattern numbers.
    const std::vector<OrderCell> cells = core->getOrderData(0, 2);
    EXPECT_EQ(clipboard.text(),
              QString("ORDER_COPY:2,1,%1,%2").arg(cells.at(1).patternNumber).arg(cells.at(2).patternNumber));
}

TEST_F(OrderListKeys, SelectAllTakesTheColumnThenTheWholeList)
{
    placeCursor(5, 3, 1);
    // Repeating type 1 alternates between the cursor's column and the whole list, so the third
    // press is back at the column. Any other type in between resets that alternation.
    editor->onSelectPressed(1);
    EXPECT_EQ(panel->getSelection().getTopLeft(), (OrderListCell{3, 0}));
    EXPECT_EQ(panel->getSelection().getBottomRight(), (OrderListCell{3, 4}));
    editor->onSelectPressed(1);
    EXPECT_EQ(panel->getSelection().getTopLeft(), (OrderListCell{0, 0}));
    EXPECT_EQ(panel->getSelection().getBottomRight(), (OrderListCell{15, 4}));
    editor->onSelectPressed(1);
    EXPECT_EQ(panel->getSelection().getBottomRight(), (OrderListCell{3, 4}));

    editor->onSelectPressed(2);  // the cursor's order
    EXPECT_EQ(panel->getSelection().getTopLeft(), (OrderListCell{0, 1}));
    EXPECT_EQ(panel->getSelection().getBottomRight(), (OrderListCell{15, 1}));
    editor->onSelectPressed(1);  // a new select-all starts with the column again
    EXPECT_EQ(panel->getSelection().getTopLeft(), (OrderListCell{3, 0}));
    // Type 4 selects the cursor's cell alone and type 0 clears the selection. The cursor is still
    // at (3, 1), since selecting does not move it.
    editor->onSelectPressed(4);
    EXPECT_EQ(panel->getSelection().getTopLeft(), (OrderListCell{3, 1}));
    EXPECT_EQ(panel->getSelection().getBottomRight(), (OrderListCell{3, 1}));
    editor->onSelectPressed(0);
    EXPECT_FALSE(panel->getSelection().exists());
}

TEST_F(OrderListKeys, PlayingInFollowModeRefusesVerticalMovesButNotHorizontalOnes)
{
    placeCursor(10, 2, 0);
    startFollowingPlayback();
    for (int key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_Home, Qt::Key_End, Qt::Key_PageUp, Qt::Key_PageDown}) {
        SCOPED_TRACE(key);
        // QApplication passes an unaccepted key press on to the parent widgets, so false means
        // that neither the panel nor the frame around it took the key.
        EXPECT_FALSE(consumes(key));
        EXPECT_EQ(panel->getCursorCell(), (OrderListCell{2, 0}));
    }
    // Two steps right and one left end on column 3, which tells working moves apart from ignored
    // ones; the order has to stay at 0.
    EXPECT_TRUE(consumes(Qt::Key_Right));
    EXPECT_TRUE(consumes(Qt::Key_Right));
    EXPECT_TRUE(consumes(Qt::Key_Left));
    EXPECT_EQ(panel->getCursorCell(), (OrderListCell{3, 0}));
    // Moves asked for by the other editor and the window still go through.
    editor->onGoOrderRequested(true);
    EXPECT_EQ(panel->getCursorCell().order, 1);
}

TEST_F(OrderListKeys, HidingTheCursorsColumnMovesItToTheLastShownColumn)
{
    placeCursor(2, 9, 0);
    editor->setVisibleTracks({0, 4, 6});
    // The value is an index into the shown tracks, not a track number: column 9 no longer exists
    // among three columns, so the cursor goes to index 2, which is track 6.
    EXPECT_EQ(panel->getCursorCell().track, 2);
    EXPECT_EQ(panel->getShownTracks(), (std::vector<int>{0, 4, 6}));
    // A module may hide every track: every track is then shown.
    editor->setVisibleTracks({});
    EXPECT_EQ(panel->getShownTracks(), allTracks());
}

TEST_F(OrderListKeys, APositionUpdateToAHiddenTrackGoesToTheNearestShownTrack)
{
    placeCursor(4, 0, 0);
    editor->setVisibleTracks({0, 1, 6, 9});
    // Track 7 is hidden. Track 6 is one away and track 9 two away, so the cursor belongs on track
    // 6, which is column 2 of the four shown.
    core->setCurrentTrack(7);
    core->setCurrentOrderNumber(2);
    editor->jumpToCurrentPosition(true);
    EXPECT_EQ(panel->getCursorCell(), (OrderListCell{2, 2}));
    // The correction is written back to the controller; otherwise the controller would stay on
    // hidden track 7 while the list shows the cursor on track 6.
    EXPECT_EQ(core->getCurrentTrackDescriptor().number, 6);
    type("3");  // the cursor is a real cell
    // Order data is indexed by track number, so the digit typed in column 2 has to turn up at
    // index 6.
    EXPECT_EQ(core->getOrderData(0, 2).at(6).patternNumber, 3);
}

TEST_F(OrderListKeys, LoadingASongWhoseFirstShownTrackIsNotZeroTellsTheController)
{
    placeCursor(2, 0, 0);
    editor->setVisibleTracks({3, 4});
    // Puts the controller on a hidden track, so that track 3 below can only come from
    // onSongLoaded. Column 0 of the shown tracks {3, 4} is track 3.
    core->setCurrentTrack(0);
    editor->onSongLoaded();
    EXPECT_EQ(panel->getCursorCell().track, 0);
    EXPECT_EQ(core->getCurrentTrackDescriptor().number, 3);
}

// ---- Mouse ----

class OrderListMouse : public order_list_test::OrderListFixture
{
public:
    void SetUp() override
    {
        // The base has to run first: it creates the controller and the editor that loadOrders
        // works on.
        OrderListFixture::SetUp();
        loadOrders(std::vector<std::vector<int>>(12, std::vector<int>{0}));
    }
    void click(QPoint point, Qt::MouseButton button = Qt::LeftButton)
    {
        // The pointer moves to the target first, as a real one would, so that the hovered cell is
        // already the target when the button goes down.
        QTest::mouseMove(panel, point);
        QTest::mouseClick(panel, button, Qt::NoModifier, point);
    }
    // An x of 2 lies in the order number column left of the first track, and only the y of the
    // cell's centre is used.
    QPoint orderNumberAt(int order) const { return {2, cellCentre(0, order).y()}; }
    // A y of 3 lies in the header, and only the x of the cell's centre matters, so order 0 need
    // not be visible.
    QPoint headerAt(int column) const { return {cellCentre(column, 0).x(), 3}; }
};

TEST_F(OrderListMouse, ClicksOnCellsOrderNumbersAndHeaders)
{
    struct Case
    {
        const char* name;
        std::function<QPoint(OrderListMouse&)> where;
        bool following;
        OrderListCell end;  // from (0, 5)
    };
    // While following, a click keeps its column and loses its order: the cell (2, 6) gives (2, 5),
    // an order number changes nothing, and a header works as usual because it only picks a column.
    const Case cases[] = {
        {"cell", [](OrderListMouse& t) { return t.cellCentre(2, 6); }, false, {2, 6}},
        {"order number", [](OrderListMouse& t) { return t.orderNumberAt(3); }, false, {0, 3}},
        {"header", [](OrderListMouse& t) { return t.headerAt(1); }, false, {1, 5}},
        {"cell while following", [](OrderListMouse& t) { return t.cellCentre(2, 6); }, true, {2, 5}},
        {"order number while following", [](OrderListMouse& t) { return t.orderNumberAt(3); }, true, {0, 5}},
        {"header while following", [](OrderListMouse& t) { return t.headerAt(1); }, true, {1, 5}},
        {"corner above the order numbers", [](OrderListMouse&) { return QPoint(2, 3); }, false, {0, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so playback started by an earlier case is stopped before
        // the cursor is set back to (0, 5).
        core->stopPlayback();
        panel->onPatternEditorCurrentTrackChanged(0);
        panel->onPatternEditorCurrentOrderChanged(5);
        if (c.following) {
            // Playback has to start on the order the cursor shows. No tick is run, so the playing
            // order stays at 5 and a changed order could only come from the click.
            core->setCurrentOrderNumber(5);
            startFollowingPlayback();
        }
        click(c.where(*this));
        EXPECT_EQ(panel->getCursorCell(), c.end);
    }
}

TEST_F(OrderListMouse, TheFirstAndLastPixelLinesOfARowHitIt)
{
    panel->onPatternEditorCurrentOrderChanged(5);
    const OrderListGeometry& g = panel->getGeometry();
    const int x = cellCentre(1, 0).x();
    for (int order : {3, 5, 7}) {
        // Rows are placed relative to the cursor's row, so order 3 starts two row heights above
        // it. The last line of a row is top + rowHeight - 1; one pixel more belongs to the next
        // order. Hovering does not move the cursor, so the reference stays valid throughout the
        // loop.
        const int top = g.cursorRowScreenTop() + (order - 5) * g.rowHeight;
        for (int y : {top, top + g.rowHeight - 1}) {
            SCOPED_TRACE(testing::Message() << "order " << order << " y " << y);
            QTest::mouseMove(panel, QPoint(x, y));
            EXPECT_EQ(panel->getHoverCell(), (OrderListCell{1, order}));
        }
    }
}

TEST_F(OrderListMouse, AFastDragEndsAtTheReleaseCell)
{
    panel->onPatternEditorCurrentOrderChanged(5);
    QTest::mousePress(panel, Qt::LeftButton, Qt::NoModifier, cellCentre(0, 4));
    // One move event on the way, then the release two cells further without another move.
    QMouseEvent move(QEvent::MouseMove, cellCentre(1, 5), panel->mapToGlobal(cellCentre(1, 5)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    // The event is built by hand so that it carries the held left button, which marks the move as
    // part of a drag.
    QApplication::sendEvent(panel, &move);
    EXPECT_EQ(panel->getSelection().getBottomRight(), (OrderListCell{1, 5}));
    // The point is computed only now because cellCentre measures from the cursor's present row.
    // The release itself has to extend the selection from (1, 5) to (3, 6), since no move event
    // reports that cell.
    QTest::mouseRelease(panel, Qt::LeftButton, Qt::NoModifier, cellCentre(3, 6));
    EXPECT_EQ(panel->getSelection().getTopLeft(), (OrderListCell{0, 4}));
    EXPECT_EQ(panel->getSelection().getBottomRight(), (OrderListCell{3, 6}));
}

TEST_F(OrderListMouse, DragsOntoTheHeaderKeepTheSelectionAndDragsPastTheRowsMoveTheCursor)
{
    panel->onPatternEditorCurrentOrderChanged(5);
    auto moveTo = [this](QPoint point) {
        QMouseEvent move(QEvent::MouseMove, point, panel->mapToGlobal(point), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(panel, &move);
    };
    QTest::mousePress(panel, Qt::LeftButton, Qt::NoModifier, cellCentre(0, 5));
    moveTo(cellCentre(1, 6));
    moveTo(headerAt(2));
    EXPECT_EQ(panel->getSelection().getBottomRight(), (OrderListCell{1, 6}));

    const int x = cellCentre(1, 0).x();
    const int order = panel->getCursorCell().order;  // the move onto the header went up one
    // Each move event below the rows takes the cursor down by one order, even at an unchanged
    // point, so two events give order + 2.
    moveTo(QPoint(x, panel->height() - 2));
    moveTo(QPoint(x, panel->height() - 2));
    EXPECT_EQ(panel->getCursorCell().order, order + 2);
    // The strip just under the header works the same way upwards: one event, one order back.
    moveTo(QPoint(x, panel->getGeometry().headerHeight + 1));
    EXPECT_EQ(panel->getCursorCell().order, order + 1);

    core->setCurrentOrderNumber(panel->getCursorCell().order);
    startFollowingPlayback();
    // In follow mode the same move at the lower edge must leave the order to playback.
    moveTo(QPoint(x, panel->height() - 2));
    EXPECT_EQ(panel->getCursorCell().order, order + 1);
    QTest::mouseRelease(panel, Qt::LeftButton, Qt::NoModifier, QPoint(x, panel->height() - 2));
}

TEST_F(OrderListMouse, TheWheelAndTheSideButtonsMoveOrdersUnlessFollowing)
{
    panel->onPatternEditorCurrentOrderChanged(5);
    auto wheel = [this](int delta) {
        const QPointF point = cellCentre(0, 5);
        QWheelEvent event(point, panel->mapToGlobal(point), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(panel, &event);
    };
    wheel(120);  // away from the user: up
    EXPECT_EQ(panel->getCursorCell().order, 4);
    // A notch is 120 units and a negative delta goes down the list, so -240 takes the cursor from
    // 4 to 6. Half a notch, as below, moves nothing.
    wheel(-240);
    EXPECT_EQ(panel->getCursorCell().order, 6);
    wheel(60);  // less than a notch
    EXPECT_EQ(panel->getCursorCell().order, 6);
    // The side buttons step to the previous or next order whatever cell they are pressed on; here
    // that is the cursor's own cell, so a plain click would leave the order at 6.
    click(cellCentre(0, 6), Qt::XButton1);
    EXPECT_EQ(panel->getCursorCell().order, 5);
    click(cellCentre(0, 5), Qt::XButton2);
    EXPECT_EQ(panel->getCursorCell().order, 6);

    core->setCurrentOrderNumber(6);
    startFollowingPlayback();
    wheel(120);
    click(cellCentre(0, 6), Qt::XButton1);
    EXPECT_EQ(panel->getCursorCell().order, 6);
}

// ---- Context menu ----

class OrderListMenu : public order_list_test::OrderListFixture
{
public:
    /// The enabled entries of the menu for `pos`, by their texts without the accelerator.
    std::map<QString, bool> entries(const OrderListCell& pos)
    {
        std::map<QString, bool> enabled;
        // The menu is only built, not run, so nothing blocks here. It owns its actions and is
        // deleted on return, which is why texts and states are copied into the map.
        const std::unique_ptr<QMenu> menu = panel->buildContextMenu(pos);
        for (QAction* action : menu->actions()) {
            if (!action->isSeparator()) enabled[QString(action->text()).remove('&')] = action->isEnabled();
        }
        return enabled;
    }
};

TEST_F(OrderListMenu, EntriesAreDisabledByTheirRules)
{
    const QStringList all{"Insert Order",    "Remove Order", "Duplicate Order",
                          "Clone Patterns",  "Clone Order",  "Move Order Up",
                          "Move Order Down", "Copy",         "Paste"};
    struct Case
    {
        const char* name;
        std::function<void(OrderListMenu&)> arrange;
        OrderListCell pos;
        QStringList disabled;
    };
    // Reloading also has to clear the selection: an earlier case selects the whole of column 0,
    // yet the case with nothing selected expects Copy to be disabled at (0, 1).
    auto threeOrders = [](OrderListMenu& t) { t.loadOrders({{0}, {0}, {0}}); };
    auto selectColumn = [threeOrders](OrderListMenu& t) {
        threeOrders(t);
        t.editor->onSelectPressed(3);  // column 0, every order
        // One track by one order holding pattern 4: the smallest order text that lets Paste be
        // enabled.
        t.clipboard.setText("ORDER_COPY:1,1,4");
    };
    // A position of -2 stands for the header (as the order) or the order number column (as the
    // track). Neither is a real cell, so entries that need one are disabled, while inserting,
    // duplicating and cloning an order remain. Copy also needs the position to lie inside the
    // selection, and the moves need a neighbour on that side.
    const Case cases[] = {
        {"a cell in the middle", selectColumn, {0, 1}, {}},
        {"a column header",
         selectColumn,
         {1, -2},
         {"Remove Order", "Clone Patterns", "Move Order Up", "Move Order Down", "Copy", "Paste"}},
        {"an order number",
         selectColumn,
         {-2, 1},
         {"Remove Order", "Clone Patterns", "Move Order Up", "Move Order Down", "Copy", "Paste"}},
        {"outside the selection", selectColumn, {1, 1}, {"Copy"}},
        {"the first order", selectColumn, {0, 0}, {"Move Order Up"}},
        {"the last order", selectColumn, {0, 2}, {"Move Order Down"}},
        {"nothing selected, no order text", threeOrders, {0, 1}, {"Copy", "Paste"}},
        {"the only order",
         [](OrderListMenu& t) {
             t.core->makeNewModule();
             t.editor->onSongLoaded();
         },
         {0, 0},
         {"Remove Order", "Move Order Up", "Move Order Down", "Copy", "Paste"}},
        {"256 orders",
         [](OrderListMenu& t) {
             while (t.core->getOrderSize(0) < 256)
                 t.core->insertNewOrder(0, 0);
             t.editor->onSongLoaded();
             // With a cell selected and order text on the clipboard, Copy and Paste are disabled
             // because of the 256 orders and not for lack of a selection or text.
             t.editor->onSelectPressed(4);
             t.clipboard.setText("ORDER_COPY:1,1,4");
         },
         {0, 0},
         {"Insert Order", "Duplicate Order", "Move Order Up", "Move Order Down", "Copy", "Paste"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clipboard.setText("");
        c.arrange(*this);
        const std::map<QString, bool> enabled = entries(c.pos);
        // Checked before the lookups: a missing entry would make at() throw, and an added or
        // renamed one would otherwise go unnoticed.
        ASSERT_EQ(enabled.size(), static_cast<std::size_t>(all.size()));
        for (const QString& entry : all) {
            EXPECT_EQ(enabled.at(entry), !c.disabled.contains(entry)) << entry.toStdString();
        }
    }
}

TEST_F(OrderListMenu, EntriesActOnTheCursorOrderOrOnTheMenusCell)
{
    loadOrders({{1, 2}, {3, 4}, {5, 6}});
    clipboard.setText("ORDER_COPY:1,1,9");
    // Paste and clone patterns act on the cell the menu is for; the moves on the cursor order.
    auto trigger = [this](const OrderListCell& pos, const QString& text) {
        const std::unique_ptr<QMenu> menu = panel->buildContextMenu(pos);
        for (QAction* action : menu->actions()) {
            if (QString(action->text()).remove('&') == text) action->trigger();
        }
    };
    // Column 1 of order 2 held 6 and takes the 9 from the clipboard, although the cursor is on
    // order 0.
    trigger({1, 2}, "Paste");
    EXPECT_EQ(orders(*core, 2), (std::vector<std::vector<int>>{{1, 2}, {3, 4}, {5, 9}}));
    // Orders 0 and 1 swap. Had the move used the menu's cell, orders 1 and 2 would have swapped
    // instead.
    trigger({1, 1}, "Move Order Down");  // the cursor stands on order 0
    EXPECT_EQ(orders(*core, 2), (std::vector<std::vector<int>>{{3, 4}, {1, 2}, {5, 9}}));
    // Each entry pushes one command, so each can be undone on its own.
    EXPECT_EQ(stack->count(), 2);
}

TEST_F(OrderListMenu, ARightClickOpensTheMenuForThePressedCell)
{
    loadOrders({{0}, {0}, {0}});
    config->setKeyboardShortcuts(defaultKeyboardShortcuts());
    QString grabbed;
    QStringList texts;
    // The menu runs modally: a timer looks at it and closes it, as a person would.
    QTimer closer;
    // The timer keeps polling until a popup is shown, so the test does not depend on how long the
    // menu takes to open.
    closer.setInterval(10);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        QMenu* menu = gui_test::shownPopupMenu();
        if (!menu) return;
        closer.stop();
        for (QAction* action : menu->actions())
            texts << action->text();
        grabbed = gui_test::saveGrab(*menu, "order_list_context_menu");
        menu->close();
    });
    // It has to run before the click, because the click does not return until the menu is closed.
    closer.start();
    const QPoint point = cellCentre(0, 1);
    QTest::mouseMove(panel, point);
    QTest::mouseClick(panel, Qt::RightButton, Qt::NoModifier, point);
    EXPECT_TRUE(texts.contains("&Insert Order"));
    ASSERT_FALSE(grabbed.isEmpty());
    // The menu shows its entries: text pixels differ from the menu's ground.
    const QImage image(grabbed);
    // The ground colour is sampled near the right edge, and only the left half, where the entry
    // texts begin, is compared with it.
    const QRgb ground = image.pixel(image.width() - 3, image.height() / 2);
    int differing = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width() / 2; ++x)
            differing += image.pixel(x, y) != ground;
    }
    EXPECT_GT(differing, 50);
}
