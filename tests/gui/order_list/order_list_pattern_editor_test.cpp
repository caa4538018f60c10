/*
 * Drives an order list and a pattern editor that share one core, configuration, palette and
 * command stack, and checks that their cursors agree after keys, clicks and an edit. Cursor
 * changes travel both ways as signals, while edits travel from the order list to the pattern
 * editor. Each test gives one of the two the focus, acts on it and reads the cursor cells of both
 * panels. The cursor carries over from one pass of a loop to the next, so the final positions add
 * up over the passes.
 */
#include "gui/order_list/order_list_fixture.hpp"
#include "gui/pattern_editor/pattern_editor.hpp"
#include "gui/pattern_editor/pattern_editor_panel.hpp"

// The order list and the pattern editor side by side, connected as the main window
// connects them: a cursor change in either moves the other.
class OrderListWithPatternEditor : public order_list_test::OrderListFixture
{
public:
    std::unique_ptr<PatternEditor> patternEditor;
    // Borrowed from patternEditor, so not to be used once TearDown has reset it.
    PatternEditorPanel* patternPanel = nullptr;

    void SetUp() override
    {
        // Comes first because it provides the core, configuration, palette, stack and editor used
        // below.
        OrderListFixture::SetUp();
        loadOrders({{0}, {0}, {0}, {0}});
        patternEditor = std::make_unique<PatternEditor>();
        patternEditor->setContext({core, config, palette});
        patternEditor->setCommandStack(stack);
        patternEditor->setHorizontalScrollMode(config->getMoveCursorByHScroll(), false);
        patternEditor->resize(700, 400);

        // Both ends are QObjects, so Qt drops a connection by itself when either editor is
        // destroyed.
        QObject::connect(patternEditor.get(), &PatternEditor::currentTrackChanged, editor.get(),
                         &OrderListEditor::onPatternEditorCurrentTrackChanged);
        QObject::connect(patternEditor.get(), &PatternEditor::currentOrderChanged, editor.get(),
                         &OrderListEditor::onPatternEditorCurrentOrderChanged);
        QObject::connect(editor.get(), &OrderListEditor::currentTrackChanged, patternEditor.get(),
                         &PatternEditor::onOrderListCurrentTrackChanged);
        QObject::connect(editor.get(), &OrderListEditor::currentOrderChanged, patternEditor.get(),
                         &PatternEditor::onOrderListCurrentOrderChanged);
        QObject::connect(editor.get(), &OrderListEditor::orderEdited, patternEditor.get(),
                         &PatternEditor::onOrderListEdited);

        patternEditor->onSongLoaded();
        patternEditor->setVisibleTracks(allTracks());
        patternPanel = patternEditor->getPanel();
        patternEditor->show();
        // A fatal failure in SetUp keeps GoogleTest from running the test body.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(patternEditor.get()));
    }

    /// The keyboard goes to one of the two, as after a click into its window.
    static void takeFocus(QWidget& frame, QWidget& focused)
    {
        // A widget has the keyboard focus only while its window is active, so the window is
        // activated and waited for before hasFocus is checked.
        frame.activateWindow();
        focused.setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
        ASSERT_TRUE(focused.hasFocus());
    }

    void TearDown() override
    {
        // The pattern editor goes first, while the objects it was given still exist in the base
        // fixture.
        patternEditor.reset();
        OrderListFixture::TearDown();
    }
};

TEST_F(OrderListWithPatternEditor, OrderListMovesTakeThePatternEditorAlong)
{
    for (bool warpAcrossOrders : {true, false}) {
        SCOPED_TRACE(warpAcrossOrders ? "warp across orders" : "no warp across orders");
        config->setWarpAcrossOrders(warpAcrossOrders);
        takeFocus(*editor, *panel);
        press(Qt::Key_Down);
        press(Qt::Key_Right);
        EXPECT_EQ(patternPanel->getCursorCell().order, panel->getCursorCell().order);
        EXPECT_EQ(patternPanel->getCursorCell().track, panel->getCursorCell().track);
        EXPECT_EQ(core->getCurrentOrderNumber(), panel->getCursorCell().order);
        EXPECT_EQ(core->getCurrentTrackDescriptor().number, panel->getCursorCell().track);
    }
    // Each of the two passes moves one order down and one track right, so from track 0, order 0
    // the cursor ends on track 2, order 2, whatever the warp setting.
    EXPECT_EQ(panel->getCursorCell(), (OrderListCell{2, 2}));
}

TEST_F(OrderListWithPatternEditor, PatternEditorMovesTakeTheOrderListAlong)
{
    for (bool warpAcrossOrders : {true, false}) {
        SCOPED_TRACE(warpAcrossOrders ? "warp across orders" : "no warp across orders");
        config->setWarpAcrossOrders(warpAcrossOrders);
        takeFocus(*patternEditor, *patternPanel);
        // Read in each pass, since the pass before has already moved the cursor one order on.
        const int order = panel->getCursorCell().order;
        // The Forward button goes to the next order whatever the warp setting.
        const QPoint inside(patternPanel->width() / 2, patternPanel->height() / 2);
        QTest::mouseClick(patternPanel, Qt::ForwardButton, Qt::NoModifier, inside);
        EXPECT_EQ(patternPanel->getCursorCell().order, order + 1);
        EXPECT_EQ(panel->getCursorCell().order, order + 1);
        QTest::keyClick(patternPanel, Qt::Key_Tab);  // the next track
        EXPECT_EQ(panel->getCursorCell().track, patternPanel->getCursorCell().track);
    }
    // One Tab in each of the two passes: track 0 to 1 to 2.
    EXPECT_EQ(panel->getCursorCell().track, 2);

    // Stepping down past the end of a pattern (warping across orders) reaches the next order.
    config->setWarpAcrossOrders(true);
    const int order = panel->getCursorCell().order;
    // One press for each step of the pattern: from the first step of a pattern of 64, 63 presses
    // reach the last step and the 64th crosses into the next order. The two passes above left the
    // cursor on order 2, so this reaches order 3, the last of the four.
    const int steps = static_cast<int>(core->getPatternSizeFromOrderNumber(0, order));
    for (int i = 0; i < steps; ++i)
        QTest::keyClick(patternPanel, Qt::Key_Down);
    EXPECT_EQ(patternPanel->getCursorCell().order, order + 1);
    EXPECT_EQ(panel->getCursorCell().order, order + 1);
}

TEST_F(OrderListWithPatternEditor, AnOrderEditReachesThePatternEditor)
{
    takeFocus(*editor, *panel);
    // End goes to order 3. Deleting it leaves orders 0 to 2, so a cursor that stayed on 3 would
    // point past the end.
    press(Qt::Key_End);
    editor->deleteOrder();  // the cursor's order goes: both cursors end on the new last order
    EXPECT_EQ(panel->getCursorCell().order, 2);
    EXPECT_EQ(core->getCurrentOrderNumber(), 2);
    EXPECT_EQ(patternPanel->getCursorCell().order, 2);
}
