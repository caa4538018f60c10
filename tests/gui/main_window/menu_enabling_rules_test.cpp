/*
 * Drives the menu enabling rules directly and reads back which actions of the form are enabled. A
 * test first puts the shared state in place, such as jam mode, the clipboard text, the current
 * track or the undo stack, then calls the rule that reacts to it, and only then checks the
 * actions. The order matters because the checks read what the last rule call left behind. State
 * also carries over within a test, so later steps build on the focus, selection and clipboard set
 * earlier.
 */
#include <QAction>
#include <QUndoCommand>
#include <QUndoStack>
#include <gtest/gtest.h>
#include <vector>
#include "controller/halvor_quintet.hpp"
#include "gui/main_window/main_window_form.hpp"
#include "gui/main_window/menu_enabling_rules.hpp"
#include "gui/main_window/topic_class_fixture.hpp"
#include "gui/widgets/drop_detect_list_widget.hpp"

namespace
{
class MenuEnablingRulesTest : public TopicClassTest
{
protected:
    // Toggles only when jam mode is on, so the result is edit mode from either starting state; a
    // bare toggle would leave edit mode if it were already set.
    void toEditMode()
    {
        if (controller->isJamMode()) controller->toggleJamMode();
    }

    std::vector<QAction*> pasteGroup() const
    {
        return {form.actionPaste, form.actionMix, form.actionOverwrite, form.action_Insert};
    }
};

// Stops at the first action whose state differs, and an empty list gives true. To check that a
// whole group is off, pass false: negating a call with true would already succeed when a single
// action is disabled.
bool allEnabled(const std::vector<QAction*>& actions, bool enabled)
{
    for (QAction* action : actions)
        if (action->isEnabled() != enabled) return false;
    return true;
}
}  // namespace

TEST_F(MenuEnablingRulesTest, PatternEditorPastesOnlyPatternClipboardsInEditMode)
{
    toEditMode();
    struct Case
    {
        const char* clipboard;
        bool pasteEnabled;
    };
    // The prefix decides, and its case counts: order data and the lower-case spelling both leave
    // the paste group off, while PATTERN_CUT turns it on.
    const Case cases[] = {{"ORDER_COPY:0,1", false}, {"PATTERN_CUT:1,2", true}, {"pattern_cut:1,2", false}};
    for (const Case& c : cases) {
        clipboard.setText(c.clipboard);
        menuRules->focusPatternEditor();
        EXPECT_TRUE(allEnabled(pasteGroup(), c.pasteEnabled)) << c.clipboard;
        // Delete does not depend on the clipboard, so it is expected on in all three cases.
        EXPECT_TRUE(form.actionDelete->isEnabled()) << c.clipboard;
    }
}

TEST_F(MenuEnablingRulesTest, JamModeTakesTheEditingActionsEvenWithASelection)
{
    toEditMode();
    clipboard.setText("PATTERN_COPY:1,1");
    menuRules->focusPatternEditor();
    menuRules->setPatternSelection(true);
    // These must hold first, or finding the actions disabled later would prove nothing about jam
    // mode.
    ASSERT_TRUE(form.actionCopy->isEnabled());
    ASSERT_TRUE(form.actionInterpolate->isEnabled());

    controller->toggleJamMode();
    // The selection and the pattern clipboard are still in place here, so jam mode alone accounts
    // for the disabled actions.
    menuRules->followEditMode();
    EXPECT_TRUE(allEnabled(pasteGroup(), false));
    EXPECT_TRUE(allEnabled({form.actionDelete, form.actionCopy, form.actionCut, form.actionInterpolate,
                            form.actionReverse, form.actionExpand, form.actionShrink, form.actionReplace_Instrument,
                            form.actionDecrease_Note, form.actionCoarse_I_ncrease_Values, form.action_Toggle_Bookmark},
                           false));
    EXPECT_TRUE(menuRules->patternEditorActive());
}

TEST_F(MenuEnablingRulesTest, ReplaceInstrumentNeedsASelectionAndACurrentInstrument)
{
    toEditMode();
    menuRules->focusPatternEditor();
    menuRules->setPatternSelection(true);
    EXPECT_TRUE(form.actionExpand->isEnabled());
    EXPECT_FALSE(form.actionReplace_Instrument->isEnabled());  // the list has no current row

    form.instrumentList->addItem("00: Instrument 0");
    form.instrumentList->setCurrentRow(0);
    // The selection is passed again so that the rule runs with row 0 as the current row.
    menuRules->setPatternSelection(true);
    EXPECT_TRUE(form.actionReplace_Instrument->isEnabled());
    menuRules->setPatternSelection(false);
    // Row 0 is still current, so the missing selection is what turns this off.
    EXPECT_FALSE(form.actionReplace_Instrument->isEnabled());
    EXPECT_FALSE(form.actionCopy->isEnabled());
}

TEST_F(MenuEnablingRulesTest, OrderListAndInstrumentListTakeTheFocusAndTheClipboardFollowsIt)
{
    toEditMode();
    clipboard.setText("PATTERN_COPY:1,1");
    menuRules->focusOrderList();
    EXPECT_TRUE(menuRules->orderListActive());
    EXPECT_FALSE(menuRules->patternEditorActive());
    EXPECT_TRUE(allEnabled({form.actionCut, form.actionPaste, form.actionMix, form.actionOverwrite, form.action_Insert,
                            form.actionCopy, form.actionInterpolate, form.actionDecrease_Note},
                           false));
    EXPECT_TRUE(allEnabled({form.actionDelete, form.actionInsert_Order, form.actionDuplicate_Order,
                            form.actionClone_Patterns, form.actionClone_Order},
                           true));
    menuRules->setOrderSelection(true);
    EXPECT_TRUE(form.actionCopy->isEnabled());

    // A clipboard change runs the rule of the editor that had the focus last.
    clipboard.setText("ORDER_COPY:1,1");
    menuRules->refreshFocusedEditor();
    EXPECT_TRUE(form.actionPaste->isEnabled());
    // Order data enables Paste alone; Mix stays off although it belongs to the same paste group.
    EXPECT_FALSE(form.actionMix->isEnabled());

    menuRules->focusInstrumentList();
    EXPECT_TRUE(menuRules->instrumentListActive());
    EXPECT_TRUE(allEnabled(pasteGroup(), false));
    EXPECT_TRUE(form.actionDelete->isEnabled());
    EXPECT_TRUE(form.actionCopy->isEnabled());  // copy and cut keep their state
    // With the instrument list focused, a clipboard change touches nothing.
    clipboard.setText("PATTERN_COPY:1,1");
    menuRules->refreshFocusedEditor();
    // The same text in edit mode would enable Paste if the pattern editor's rule had run.
    EXPECT_FALSE(form.actionPaste->isEnabled());
}

TEST_F(MenuEnablingRulesTest, NewInstrumentAndDrumkitFollowTheTrackAndTheFreeNumbers)
{
    struct Case
    {
        SoundSource source;
        bool newInstrument;
        bool newDrumkit;
    };
    const Case cases[] = {{SoundSource::FM, true, false},
                          {SoundSource::SSG, true, false},
                          {SoundSource::RHYTHM, false, false},
                          {SoundSource::ADPCM, true, true}};
    for (const Case& c : cases) {
        controller->setCurrentTrack(firstTrackOf(c.source));
        menuRules->followCurrentTrack();
        EXPECT_EQ(form.actionNew_Instrument->isEnabled(), c.newInstrument) << static_cast<int>(c.source);
        EXPECT_EQ(form.actionNew_Drumki_t->isEnabled(), c.newDrumkit) << static_cast<int>(c.source);
    }
    // Takes the numbers 0 to 127. The loop above ended on the ADPCM track, which allowed both
    // actions, so the lack of a free number is what disables them below.
    for (int number = 0; number < 128; ++number)
        controller->addInstrument(number, InstrumentType::FM, "full");
    menuRules->followCurrentTrack();
    EXPECT_FALSE(form.actionNew_Instrument->isEnabled());
    EXPECT_FALSE(form.actionNew_Drumki_t->isEnabled());
}

TEST_F(MenuEnablingRulesTest, InstrumentSelectionAndUndoStackEnableTheirActions)
{
    const std::vector<QAction*> needInstrument = {form.actionRemove_Instrument,
                                                  form.actionClone_Instrument,
                                                  form.actionDeep_Clone_Instrument,
                                                  form.actionSave_To_File,
                                                  form.actionExport_To_Bank_File,
                                                  form.actionRename_Instrument,
                                                  form.actionEdit};
    menuRules->followInstrumentSelection(true);
    EXPECT_TRUE(allEnabled(needInstrument, true));
    EXPECT_TRUE(allEnabled({form.actionLoad_From_File, form.actionImport_From_Bank_File}, true));
    for (int number = 0; number < 128; ++number)
        controller->addInstrument(number, InstrumentType::SSG, "full");
    menuRules->followInstrumentSelection(false);
    // These follow the argument, not the number of instruments: 128 exist by now, yet false turns
    // them off.
    EXPECT_TRUE(allEnabled(needInstrument, false));
    EXPECT_TRUE(allEnabled({form.actionLoad_From_File, form.actionImport_From_Bank_File}, false));

    // An empty command is enough, since the stack only counts positions, and the stack takes
    // ownership of it. Undoing keeps the command and steps back before it, which swaps the states
    // of Undo and Redo.
    undoStack->push(new QUndoCommand());
    menuRules->followUndoStack(*undoStack);
    EXPECT_TRUE(form.actionUndo->isEnabled());
    EXPECT_FALSE(form.actionRedo->isEnabled());
    undoStack->undo();
    menuRules->followUndoStack(*undoStack);
    EXPECT_FALSE(form.actionUndo->isEnabled());
    EXPECT_TRUE(form.actionRedo->isEnabled());
}
