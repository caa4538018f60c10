/*
 * Drives the order list editor with keys and direct calls, and checks the orders in the core
 * against the two undo histories, the core's own and the QUndoStack. An accepted edit must add one
 * entry to both, so that one undo takes back one user action; a refused one must add none to
 * either. The tests cover typed hexadecimal numbers, the order operations with their limits, and
 * copy and paste through a text on the clipboard.
 */
#include <functional>
#include <string>
#include "gui/order_list/order_list_fixture.hpp"

using order_list_test::orders;
using Rows = std::vector<std::vector<int>>;

class OrderListEntry : public order_list_test::OrderListFixture
{};

TEST_F(OrderListEntry, TwoDigitsMakeOneNumberInOneEntryOnBothStacksAndTheCursorGoesDown)
{
    loadOrders({{0, 0}, {0, 0}});
    // "1" writes 0x01, then "A" joins it as the low digit: 0x1 * 16 + 0xA = 0x1A. Both keys share
    // one undo entry.
    type("1A");
    EXPECT_EQ(orders(*core)[0][0], 0x1A);
    EXPECT_EQ(core->getUndoCount(), 1u);
    EXPECT_EQ(stack->count(), 1);
    // The cell is written as track, order: the full number has moved the cursor from order 0 to
    // order 1.
    EXPECT_EQ(panel->getCursorCell(), (OrderListCell{0, 1}));

    undo();
    EXPECT_EQ(orders(*core)[0][0], 0);
    // After an undo the next digit starts a new number, also after a redo.
    redo();
    EXPECT_EQ(orders(*core)[0][0], 0x1A);
    // Back up to order 0, where 5 replaces 0x1A instead of joining it.
    press(Qt::Key_Up);
    type("5");
    EXPECT_EQ(orders(*core)[0][0], 5);
    EXPECT_EQ(core->getUndoCount(), 2u);
    EXPECT_EQ(stack->count(), 2);
}

TEST_F(OrderListEntry, ADigitAfterASaveStillJoinsItsFirstDigitOnBothStacks)
{
    type("1");
    stack->setClean();  // a save between the two digits
    type("A");
    EXPECT_EQ(orders(*core)[0][0], 0x1A);
    EXPECT_EQ(core->getUndoCount(), 1u);
    // By itself QUndoStack does not merge a new command into the one at its clean state, so the
    // second digit after a save needs special care to keep the count at 1.
    EXPECT_EQ(stack->count(), 1);
    undo();
    EXPECT_EQ(orders(*core)[0][0], 0);
    EXPECT_FALSE(stack->canUndo());
}

TEST_F(OrderListEntry, AMoveBetweenDigitsStartsANewNumber)
{
    type("1");
    press(Qt::Key_Right);
    type("A");
    // Each digit stays a number of its own: 0x01 in the first track and 0x0A in the second.
    EXPECT_EQ(orders(*core)[0], (std::vector<int>{0x01, 0x0A, 0}));
    EXPECT_EQ(core->getUndoCount(), 2u);
    EXPECT_EQ(stack->count(), 2);
}

TEST_F(OrderListEntry, DigitsWithAModifierOtherThanTheKeypadAreNotConsumed)
{
    EXPECT_FALSE(consumes(Qt::Key_5, Qt::ControlModifier));
    EXPECT_FALSE(consumes(Qt::Key_A, Qt::ShiftModifier));
    EXPECT_FALSE(consumes(Qt::Key_G));
    EXPECT_TRUE(consumes(Qt::Key_7, Qt::KeypadModifier));
    // 7 and not a two-digit number: the refused keys left no first digit for it to join.
    EXPECT_EQ(orders(*core)[0][0], 7);
}

TEST_F(OrderListEntry, InFollowModeDigitsJoinWhileThePlayingOrderStaysAndTheCursorStays)
{
    loadOrders({{0}, {0}, {0}});
    startFollowingPlayback();
    editor->followControllerPosition(true);
    // While following, the full number leaves the cursor on order 0, as the playing position
    // decides where it stands.
    type("1A");
    EXPECT_EQ(orders(*core, 1), (Rows{{0x1A}, {0}, {0}}));
    EXPECT_EQ(panel->getCursorCell().order, 0);
    EXPECT_EQ(stack->count(), 1);

    // A position update to another order ends the number being typed.
    type("2");
    tickToNextOrder();
    editor->followControllerPosition(false);
    ASSERT_EQ(panel->getCursorCell().order, 1);
    type("B");
    // "2" starts afresh because 0x1A was full. The move to order 1 then ends it, so B becomes 0x0B
    // there instead of making 0x2B. With 0x1A this gives three undo entries.
    EXPECT_EQ(orders(*core, 1), (Rows{{0x02}, {0x0B}, {0}}));
    EXPECT_EQ(core->getUndoCount(), 3u);
    EXPECT_EQ(stack->count(), 3);
}

// ---- Order operations ----

class OrderListOperations : public order_list_test::OrderListFixture
{};

TEST_F(OrderListOperations, EachOperationUndoesAndRedoesOnBothStacks)
{
    // Nine different numbers, so that any swap, loss or copy of a row shows.
    const Rows start{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
    struct Case
    {
        const char* name;
        std::function<void(OrderListOperations&)> run;
        Rows after;  // first three tracks; new patterns are checked for being new
    };
    const Case cases[] = {
        {"insert below", [](OrderListOperations& t) { t.press(Qt::Key_Insert); }, {}},
        {"remove", [](OrderListOperations& t) { t.editor->deleteOrder(); }, {{1, 2, 3}, {7, 8, 9}}},
        {"duplicate",
         [](OrderListOperations& t) { t.editor->onDuplicatePressed(); },
         {{1, 2, 3}, {4, 5, 6}, {4, 5, 6}, {7, 8, 9}}},
        {"move up",
         [](OrderListOperations& t) { t.editor->onMoveOrderPressed(true); },
         {{4, 5, 6}, {1, 2, 3}, {7, 8, 9}}},
        {"move down",
         [](OrderListOperations& t) { t.editor->onMoveOrderPressed(false); },
         {{1, 2, 3}, {7, 8, 9}, {4, 5, 6}}},
        {"clone order", [](OrderListOperations& t) { t.editor->onCloneOrderPressed(); }, {}},
        {"clone patterns", [](OrderListOperations& t) { t.editor->onClonePatternsPressed(); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loadOrders(start);
        // Drops what loading left on the stack, so that the count of 1 below belongs to the
        // operation alone.
        stack->clear();
        press(Qt::Key_Down);  // cursor on order 1, track 0
        c.run(*this);
        const Rows after = orders(*core);
        // An empty list stands for an operation that takes new pattern numbers; here it is checked
        // just for a change, and InsertAndClonesTakeFreePatterns looks at the numbers.
        if (!c.after.empty()) {
            EXPECT_EQ(after, c.after);
        }
        EXPECT_NE(after, start);
        EXPECT_EQ(core->getUndoCount(), 1u);
        EXPECT_EQ(stack->count(), 1);
        EXPECT_EQ(panel->getCursorCell().order, 1);  // the cursor stays, also after a move

        undo();
        EXPECT_EQ(orders(*core), start);
        redo();
        EXPECT_EQ(orders(*core), after);
    }
}

TEST_F(OrderListOperations, InsertAndClonesTakeFreePatterns)
{
    loadOrders({{1, 2, 3}, {4, 5, 6}});
    press(Qt::Key_Insert);  // below order 0
    const Rows inserted = orders(*core);
    ASSERT_EQ(inserted.size(), 3u);
    // Patterns 1 to 6 are in use, so a free one is 0 or above 6.
    for (int number : inserted[1])
        EXPECT_TRUE(number > 6 || number == 0) << number;

    loadOrders({{1, 2, 3}, {4, 5, 6}});
    editor->onCloneOrderPressed();
    const Rows cloned = orders(*core);
    ASSERT_EQ(cloned.size(), 3u);
    EXPECT_EQ(cloned[0], (std::vector<int>{1, 2, 3}));
    for (std::size_t track = 0; track < 3; ++track)
        EXPECT_NE(cloned[1][track], cloned[0][track]);

    // Clone patterns over a selection: one new pattern per selected cell, nothing else.
    loadOrders({{1, 2, 3}, {4, 5, 6}});
    // Selects tracks 0 and 1 of order 0. The third track and order 1 lie outside and must keep
    // their patterns.
    press(Qt::Key_Right, Qt::ShiftModifier);
    editor->onClonePatternsPressed();
    const Rows clonedPatterns = orders(*core);
    EXPECT_NE(clonedPatterns[0][0], 1);
    EXPECT_NE(clonedPatterns[0][1], 2);
    EXPECT_EQ(clonedPatterns[0][2], 3);
    EXPECT_EQ(clonedPatterns[1], (std::vector<int>{4, 5, 6}));
}

TEST_F(OrderListOperations, RemovingTheLastOrderPutsTheCursorOnTheNewLastOrder)
{
    loadOrders({{1}, {2}, {3}});
    press(Qt::Key_End);
    editor->deleteOrder();
    // Order 2 was removed from three, so the cursor would point past the end; it moves to 1, and
    // the core's current order goes with it.
    EXPECT_EQ(panel->getCursorCell().order, 1);
    EXPECT_EQ(core->getCurrentOrderNumber(), 1);
    undo();
    EXPECT_EQ(core->getOrderSize(0), 3u);
}

TEST_F(OrderListOperations, RefusedOperationsChangeNothingAndPushNothing)
{
    struct Case
    {
        const char* name;
        std::function<void(OrderListOperations&)> arrange;
        std::function<void(OrderListOperations&)> run;
    };
    // Inserts through the core, past the editor, up to the limit of 256 orders. The core's history
    // is then cleared, so that the zero counts below hold, and the editor is told to take in the
    // longer song.
    auto fillTo256 = [](OrderListOperations& t) {
        while (t.core->getOrderSize(0) < 256)
            t.core->insertNewOrder(0, 0);
        t.core->clearCommandHistory();
        t.editor->onSongLoaded();
    };
    // Builds the step for one clipboard text, which reads as width, height and then the pattern
    // numbers.
    auto paste = [](const char* text) {
        return [text](OrderListOperations& t) {
            t.clipboard.setText(text);
            t.editor->onPastePressed();
        };
    };
    auto none = [](OrderListOperations&) {};
    // A new module has a single order, which is both first and last: this is why removing it and
    // moving it either way are refused. In the paste texts, 65536 * 65536 is 2^32, which is 0 in
    // 32 bits and would match the absent numbers, and 256 is one past the highest pattern, 255.
    const Case cases[] = {
        {"insert a 257th order", fillTo256, [](OrderListOperations& t) { t.press(Qt::Key_Insert); }},
        {"duplicate a 257th order", fillTo256, [](OrderListOperations& t) { t.editor->onDuplicatePressed(); }},
        {"clone a 257th order", fillTo256, [](OrderListOperations& t) { t.editor->onCloneOrderPressed(); }},
        {"remove the only order", none, [](OrderListOperations& t) { t.editor->deleteOrder(); }},
        {"move the first order up", none, [](OrderListOperations& t) { t.editor->onMoveOrderPressed(true); }},
        {"move the last order down", none, [](OrderListOperations& t) { t.editor->onMoveOrderPressed(false); }},
        {"three numbers for a 2 x 2 block", none, paste("ORDER_COPY:2,2,1,2,3")},
        {"no width", none, paste("ORDER_COPY:0,3,")},
        {"sizes whose product wraps to 0", none, paste("ORDER_COPY:65536,65536")},
        {"pattern 256", none, paste("ORDER_COPY:1,1,256")},
        {"a negative width", none, paste("ORDER_COPY:-1,1,5")},
        {"no text", none, paste("")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a new module, so that the 256 orders of one case do not reach the
        // next.
        core->makeNewModule();
        editor->onSongLoaded();
        stack->clear();
        c.arrange(*this);
        const Rows before = orders(*core);
        c.run(*this);
        EXPECT_EQ(orders(*core), before);
        EXPECT_EQ(core->getUndoCount(), 0u);
        EXPECT_EQ(stack->count(), 0);
    }
}

// ---- Clipboard ----

class OrderListClipboard : public order_list_test::OrderListFixture
{};

TEST_F(OrderListClipboard, ACopyAcrossHiddenTracksHoldsThemAndPastesBackTheSameBlock)
{
    loadOrders({{0, 1, 2}, {3, 4, 5}});
    editor->setVisibleTracks({0, 2, 3});
    // Shift is held down across both arrow keys, so that the selection grows from its first cell
    // instead of starting again.
    QTest::keyPress(panel, Qt::Key_Shift);
    consumes(Qt::Key_Right, Qt::ShiftModifier);
    consumes(Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyRelease(panel, Qt::Key_Shift);
    editor->copySelectedCells();
    // With track 1 hidden, one step right goes from track 0 to track 2. The block still spans
    // three tracks and two orders, and its numbers run order by order: 0, 1, 2, then 3, 4, 5.
    EXPECT_EQ(clipboard.text(), "ORDER_COPY:3,2,0,1,2,3,4,5");

    loadOrders({{9, 9, 9}, {9, 9, 9}});
    editor->setVisibleTracks({0, 2, 3});
    editor->onPastePressed();
    // The hidden track gets its numbers back as well, 1 and 4, and the whole block is one undo
    // entry.
    EXPECT_EQ(orders(*core), (Rows{{0, 1, 2}, {3, 4, 5}}));
    EXPECT_EQ(stack->count(), 1);
    undo();
    EXPECT_EQ(orders(*core), (Rows{{9, 9, 9}, {9, 9, 9}}));
}

TEST_F(OrderListClipboard, APasteNearTheEdgesKeepsWhatFits)
{
    loadOrders({{0}, {0}});
    // Taken over 16 tracks, so that a number pasted into a wrong track would show.
    const std::vector<std::vector<int>> before = orders(*core, 16);
    clipboard.setText("ORDER_COPY:2,2,11,12,13,14");
    press(Qt::Key_Down);
    press(Qt::Key_Left);  // wraps to the last track
    editor->onPastePressed();
    std::vector<std::vector<int>> expected = before;
    // The cursor is on order 1, track 15, the last of both. Of the 2 x 2 block just 11 fits: 12
    // would fall to the right of it, 13 and 14 below, and no order is added for them.
    expected[1][15] = 11;
    EXPECT_EQ(orders(*core, 16), expected);
    EXPECT_EQ(core->getOrderSize(0), 2u);
}

TEST_F(OrderListClipboard, NothingSelectedCopiesNothing)
{
    // An earlier text on the clipboard must survive a copy without a selection.
    clipboard.setText("kept");
    editor->copySelectedCells();
    EXPECT_EQ(clipboard.text(), "kept");
}
