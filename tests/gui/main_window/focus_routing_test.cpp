/*
 * Checks that the edit actions of the main window follow the editor that has the focus. The first
 * test walks a table of focus target, edit mode and clipboard text, and reads which actions are
 * enabled. The second uses the actions for real: it copies, cuts and pastes in the pattern editor,
 * then in the order list, and reads the results from the controller. Both depend on events being
 * processed after each change of focus, and the second is one continuous sequence in which each
 * step builds on the cursor, clipboard and pattern data left by the one before.
 */
#include <QAction>
#include <QSpinBox>
#include <gtest/gtest.h>
#include <vector>
#include "controller/halvor_quintet.hpp"
#include "gui/widgets/drop_detect_list_widget.hpp"
#include "gui/main_window/main_window_fixture.hpp"
#include "gui/order_list/order_list_editor.hpp"
#include "gui/pattern_editor/pattern_editor.hpp"

TEST_F(MainWindowTest, FocusedEditorModeAndClipboardDecideTheEditActions)
{
    MainWindow& w = openShown();
    enum Target
    {
        PATTERN,
        ORDER,
        LIST
    };
    struct Case
    {
        Target target;
        bool editMode;
        const char* clipboardText;
        bool paste, remove, transpose;
    };
    // Indexed by Target, so the names must stay in the order of the enumerators.
    const char* const targetNames[] = {"pattern ", "order ", "instrument list "};
    // The rows show the rules: a clipboard prefix counts only in upper case and only for its own
    // editor; the pattern editor needs edit mode to paste, delete or transpose, while the order
    // list pastes and deletes without it; the instrument list never pastes but can always delete.
    for (const Case& c : std::vector<Case>{
             {PATTERN, false, "PATTERN_COPY:0,1,", false, false, false},
             {PATTERN, true, "PATTERN_CUT:0,1,", true, true, true},
             {PATTERN, true, "pattern_copy:0,1,", false, true, true},
             {PATTERN, true, "ORDER_COPY:1,1,", false, true, true},
             {ORDER, true, "ORDER_COPY:1,1,", true, true, false},
             {ORDER, true, "order_copy:1,1,", false, true, false},
             {ORDER, true, "PATTERN_CUT:0,1,", false, true, false},
             {ORDER, false, "ORDER_COPY:1,1,", true, true, false},
             {LIST, true, "PATTERN_COPY:0,1,", false, true, false},
             {LIST, true, "ORDER_COPY:1,1,", false, true, false},
             {LIST, false, "PATTERN_CUT:0,1,", false, true, false},
         }) {
        SCOPED_TRACE(std::string(targetNames[c.target]) + c.clipboardText);
        // Jam mode is the opposite of edit mode, so equal values mean the window is in the wrong
        // mode and has to be toggled.
        if (w.core()->isJamMode() == c.editMode) ui().actionEdit_Mode->trigger();
        clipboard.setText(c.clipboardText);
        // Focus moves in from another editor, as a user's click does.
        QWidget* const targets[] = {ui().patternEditor, ui().orderList, ui().instrumentList};
        // The order list is the starting point for the pattern case and the pattern editor for the
        // other two, so the target always gains the focus anew and the actions are updated even if
        // the previous case ended on it.
        targets[c.target == PATTERN ? ORDER : PATTERN]->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        targets[c.target]->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        EXPECT_EQ(ui().actionPaste->isEnabled(), c.paste);
        EXPECT_EQ(ui().actionMix->isEnabled(), c.paste && c.target == PATTERN);
        EXPECT_EQ(ui().actionDelete->isEnabled(), c.remove);
        EXPECT_EQ(ui().actionIncrease_Note->isEnabled(), c.transpose);
        EXPECT_EQ(ui().actionInterpolate->isEnabled(), false);  // nothing selected
        EXPECT_FALSE(ui().actionCut->isEnabled());              // nothing selected
    }
}

TEST_F(MainWindowTest, CutCopyAndPasteOfTheMenusActOnTheFocusedEditor)
{
    MainWindow& w = openShown();
    HalvorQuintet& core = *w.core();
    ui().actionEdit_Mode->trigger();
    // Returns the widget that really holds the focus afterwards, which may be a child of the
    // editor; the key events have to go there.
    auto focusPanel = [](QWidget* editor) {
        editor->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        return QApplication::focusWidget();
    };
    auto selectDown = [](QWidget* panel) {
        QTest::keyPress(panel, Qt::Key_Shift);
        QTest::keyClick(panel, Qt::Key_Down, Qt::ShiftModifier);
        QTest::keyRelease(panel, Qt::Key_Shift);
    };

    // Pattern editor: a note on step 0, copied with step 1 and pasted at step 5.
    QWidget* pattern = focusPanel(ui().patternEditor);
    QTest::keyClick(pattern, Qt::Key_Z);
    const int note = core.getStepNoteNumber(0, 0, 0, 0);
    ASSERT_GE(note, 0);
    // Entering a note can move the cursor on, so it is brought back to step 0 before selecting.
    while (core.getCurrentStepNumber() > 0)
        QTest::keyClick(pattern, Qt::Key_Up);
    selectDown(pattern);
    ASSERT_TRUE(ui().actionCopy->isEnabled());
    ui().actionCopy->trigger();
    EXPECT_TRUE(clipboard.text().startsWith("PATTERN_COPY:"));
    // Selecting left the cursor on step 1, so four presses reach step 5.
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(pattern, Qt::Key_Down);
    ASSERT_EQ(core.getCurrentStepNumber(), 5);
    ASSERT_TRUE(ui().actionPaste->isEnabled());
    ui().actionPaste->trigger();
    EXPECT_EQ(core.getStepNoteNumber(0, 0, 0, 5), note);
    // Step 1 was copied along with the note and is empty, so step 6 stays empty as well.
    EXPECT_EQ(core.getStepNoteNumber(0, 0, 0, 6), -1);

    while (core.getCurrentStepNumber() > 0)
        QTest::keyClick(pattern, Qt::Key_Up);
    selectDown(pattern);
    ASSERT_TRUE(ui().actionCut->isEnabled());
    ui().actionCut->trigger();
    EXPECT_TRUE(clipboard.text().startsWith("PATTERN_CUT:"));
    EXPECT_EQ(core.getStepNoteNumber(0, 0, 0, 0), -1);
    EXPECT_EQ(core.getStepNoteNumber(0, 0, 0, 5), note);

    // Order list: the pattern clipboard pastes nothing there; its own copy pastes.
    QWidget* orders = focusPanel(ui().orderList);
    ui().actionInsert_Order->trigger();
    ASSERT_EQ(core.getOrderSize(0), 2u);
    // The clipboard still holds the PATTERN_CUT text from above.
    EXPECT_FALSE(ui().actionPaste->isEnabled());
    EXPECT_FALSE(ui().actionCut->isEnabled());
    while (core.getCurrentOrderNumber() > 0)
        QTest::keyClick(orders, Qt::Key_Up);
    QTest::keyPress(orders, Qt::Key_Shift);
    QTest::keyClick(orders, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyRelease(orders, Qt::Key_Shift);
    ASSERT_TRUE(ui().actionCopy->isEnabled());
    ui().actionCopy->trigger();
    EXPECT_TRUE(clipboard.text().startsWith("ORDER_COPY:"));
    // The selection ended one column to the right; going back left makes the paste start in the
    // first column of order 1.
    QTest::keyClick(orders, Qt::Key_Left);
    QTest::keyClick(orders, Qt::Key_Down);
    ASSERT_EQ(core.getCurrentOrderNumber(), 1);
    ASSERT_TRUE(ui().actionPaste->isEnabled());
    const std::vector<OrderCell> first = core.getOrderData(0, 0), before = core.getOrderData(0, 1);
    // If both orders named the same pattern, the paste would change nothing and the checks below
    // would prove nothing.
    ASSERT_NE(first[0].patternNumber, before[0].patternNumber);
    ui().actionPaste->trigger();
    const std::vector<OrderCell> after = core.getOrderData(0, 1);
    EXPECT_EQ(after[0].patternNumber, first[0].patternNumber);
    EXPECT_EQ(after[1].patternNumber, first[1].patternNumber);
    // Two cells were selected, so the third column must keep its old pattern.
    EXPECT_EQ(after[2].patternNumber, before[2].patternNumber);
}
