/*
 * Switches editing actions on and off as focus, selections, clipboard, mode, track and undo stack
 * change. The focus methods record which view was active last and set the actions the views share;
 * the selection methods remember whether something is selected, so a focus method can restore the
 * right state when its editor becomes active again. Controller and clipboard are not watched: they
 * are asked while a rule runs, so a change shows only after the matching method is called.
 * refreshFocusedEditor repeats the last editor's rule for that purpose.
 */
#include "gui/main_window/menu_enabling_rules.hpp"

#include <QUndoStack>
#include "controller/halvor_quintet.hpp"
#include "gui/seams/clipboard_seam.hpp"
#include "gui/widgets/drop_detect_list_widget.hpp"

// The groups copy their pointers from the member widgets, so it must stay declared before them in
// the class; members are initialised in that order. The rules call through these pointers without
// a null test, so all of them must be filled in beforehand.
MenuEnablingRules::MenuEnablingRules(Widgets widgetsUsed, const HalvorQuintet& newController)
    : widgets(widgetsUsed), controller(newController), pasteGroup{widgets.actionPaste, widgets.actionMix,
                                                                  widgets.actionOverwrite, widgets.action_Insert},
      selectionGroup{widgets.actionInterpolate, widgets.actionReverse, widgets.actionExpand, widgets.actionShrink},
      transposeAndValuesGroup{widgets.actionDecrease_Note,           widgets.actionIncrease_Note,
                              widgets.actionDecrease_Octave,         widgets.actionIncrease_Octave,
                              widgets.actionFine_Decrease_Values,    widgets.actionFine_Increase_Values,
                              widgets.actionCoarse_D_ecrease_Values, widgets.actionCoarse_I_ncrease_Values}
{}

void MenuEnablingRules::enable(const Group& group, bool enabled)
{
    for (QAction* action : group)
        action->setEnabled(enabled);
}

bool MenuEnablingRules::hasCurrentInstrumentRow() const { return widgets.instrumentList->currentRow() != -1; }

void MenuEnablingRules::focusPatternEditor()
{
    patternEditorActive_ = true;
    orderListActive_ = false;
    instrumentListActive_ = false;
    if (controller.isJamMode()) {
        enable(pasteGroup, false);
        widgets.actionDelete->setEnabled(false);
        enable(selectionGroup, false);
        widgets.actionReplace_Instrument->setEnabled(false);
        enable(transposeAndValuesGroup, false);
    } else {
        // Only the start of the clipboard text decides: pattern data enables the four pastes,
        // while order data or foreign text leaves them off. What follows the prefix is not
        // examined.
        enable(pasteGroup, ClipboardSeam::instance().text().startsWith("PATTERN_"));
        widgets.actionDelete->setEnabled(true);
        enable(selectionGroup, patternHasSelection);
        widgets.actionReplace_Instrument->setEnabled(patternHasSelection && hasCurrentInstrumentRow());
        enable(transposeAndValuesGroup, true);
    }
    // Sets copy and cut, which the branches above leave alone. It must come after the active flags
    // are set, because cut depends on them.
    setPatternSelection(patternHasSelection);
}

void MenuEnablingRules::setPatternSelection(bool isSelected)
{
    // Remembered even in jam mode, so the selection's actions come back when the mode changes and
    // the focus rule runs again.
    patternHasSelection = isSelected;
    if (controller.isJamMode()) {
        enable({widgets.actionCopy, widgets.actionCut, widgets.actionReplace_Instrument}, false);
        enable(selectionGroup, false);
        return;
    }
    widgets.actionCopy->setEnabled(isSelected);
    // Cut, the selection group and instrument replacement need the pattern editor active as well
    // as a selection; a selection reported while another view is active does not enable them.
    widgets.actionCut->setEnabled(patternEditorActive_ && isSelected);
    const bool patternOperations = patternEditorActive_ && isSelected;
    enable(selectionGroup, patternOperations);
    widgets.actionReplace_Instrument->setEnabled(patternOperations && hasCurrentInstrumentRow());
}

void MenuEnablingRules::focusOrderList()
{
    patternEditorActive_ = false;
    orderListActive_ = true;
    instrumentListActive_ = false;
    widgets.actionCut->setEnabled(false);
    // The order list knows only the plain paste, so the three special pastes are switched off
    // whatever the clipboard holds.
    widgets.actionPaste->setEnabled(ClipboardSeam::instance().text().startsWith("ORDER_"));
    enable({widgets.actionMix, widgets.actionOverwrite, widgets.action_Insert}, false);
    widgets.actionDelete->setEnabled(true);
    // These four add orders, so they depend on the song having room. The answer is taken when this
    // rule runs and has to be refreshed after orders are added or removed.
    enable({widgets.actionInsert_Order, widgets.actionDuplicate_Order, widgets.actionClone_Patterns,
            widgets.actionClone_Order},
           controller.canAddNewOrder(controller.getCurrentSongNumber()));
    enable(selectionGroup, false);
    widgets.actionReplace_Instrument->setEnabled(false);
    enable(transposeAndValuesGroup, false);
    // The order list has a remembered selection of its own, separate from the pattern editor's.
    widgets.actionCopy->setEnabled(orderListHasSelection);
}

void MenuEnablingRules::setOrderSelection(bool isSelected)
{
    orderListHasSelection = isSelected;
    widgets.actionCopy->setEnabled(isSelected);
}

void MenuEnablingRules::focusInstrumentList()
{
    patternEditorActive_ = false;
    orderListActive_ = false;
    instrumentListActive_ = true;
    enable(pasteGroup, false);
    widgets.actionDelete->setEnabled(true);  // it removes the instrument
    enable(selectionGroup, false);
    widgets.actionReplace_Instrument->setEnabled(false);
    enable(transposeAndValuesGroup, false);
}

// Both actions need a free instrument number, where -1 means none is left. An ADPCM track then
// offers instrument and drum kit, a rhythm track neither, and other tracks the instrument alone.
void MenuEnablingRules::followCurrentTrack()
{
    const SoundSource source = controller.getCurrentTrackDescriptor().source;
    const bool hasFree = controller.findFirstFreeInstrumentNumber() != -1;
    widgets.actionNew_Instrument->setEnabled(hasFree && source != SoundSource::RHYTHM);
    widgets.actionNew_Drumki_t->setEnabled(hasFree && source == SoundSource::ADPCM);
}

// Does nothing while the instrument list is active, as its rule reads neither clipboard nor mode.
void MenuEnablingRules::refreshFocusedEditor()
{
    if (orderListActive_)
        focusOrderList();
    else if (patternEditorActive_)
        focusPatternEditor();
}

void MenuEnablingRules::followEditMode()
{
    refreshFocusedEditor();
    widgets.action_Toggle_Bookmark->setEnabled(!controller.isJamMode());
}

void MenuEnablingRules::followUndoStack(const QUndoStack& stack)
{
    widgets.actionUndo->setEnabled(stack.canUndo());
    widgets.actionRedo->setEnabled(stack.canRedo());
}

void MenuEnablingRules::followInstrumentSelection(bool hasInstrument)
{
    // Independent of the selection: with every number taken, loading goes off while removing and
    // saving stay available for a selected instrument.
    const bool hasFree = controller.findFirstFreeInstrumentNumber() != -1;
    widgets.actionLoad_From_File->setEnabled(hasFree);
    widgets.actionImport_From_Bank_File->setEnabled(hasFree);
    for (QAction* action : {widgets.actionRemove_Instrument, widgets.actionClone_Instrument,
                            widgets.actionDeep_Clone_Instrument, widgets.actionSave_To_File,
                            widgets.actionExport_To_Bank_File, widgets.actionRename_Instrument, widgets.actionEdit})
        action->setEnabled(hasInstrument);
}
