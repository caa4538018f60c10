#pragma once

#include <vector>

class DropDetectListWidget;
class HalvorQuintet;
class QAction;
class QUndoStack;

/// Which editing actions of the main window are enabled, as the focus moves between the
/// pattern editor, the order list and the instrument list, as selections come and go, as
/// the clipboard or the edit/jam mode changes, as the undo stack moves and as the cursor
/// track and the list's selection change. Each rule runs only on its event.
class MenuEnablingRules
{
public:
    /// The actions the rules enable and the list whose selection they read.
    struct Widgets
    {
        QAction* actionPaste = nullptr;
        QAction* actionMix = nullptr;
        QAction* actionOverwrite = nullptr;
        QAction* action_Insert = nullptr;
        QAction* actionInterpolate = nullptr;
        QAction* actionReverse = nullptr;
        QAction* actionExpand = nullptr;
        QAction* actionShrink = nullptr;
        QAction* actionDecrease_Note = nullptr;
        QAction* actionIncrease_Note = nullptr;
        QAction* actionDecrease_Octave = nullptr;
        QAction* actionIncrease_Octave = nullptr;
        QAction* actionFine_Decrease_Values = nullptr;
        QAction* actionFine_Increase_Values = nullptr;
        QAction* actionCoarse_D_ecrease_Values = nullptr;
        QAction* actionCoarse_I_ncrease_Values = nullptr;
        QAction* actionDelete = nullptr;
        QAction* actionReplace_Instrument = nullptr;
        QAction* actionCopy = nullptr;
        QAction* actionCut = nullptr;
        QAction* actionInsert_Order = nullptr;
        QAction* actionDuplicate_Order = nullptr;
        QAction* actionClone_Patterns = nullptr;
        QAction* actionClone_Order = nullptr;
        QAction* actionNew_Instrument = nullptr;
        QAction* actionNew_Drumki_t = nullptr;
        QAction* action_Toggle_Bookmark = nullptr;
        QAction* actionUndo = nullptr;
        QAction* actionRedo = nullptr;
        QAction* actionLoad_From_File = nullptr;
        QAction* actionImport_From_Bank_File = nullptr;
        QAction* actionRemove_Instrument = nullptr;
        QAction* actionClone_Instrument = nullptr;
        QAction* actionDeep_Clone_Instrument = nullptr;
        QAction* actionSave_To_File = nullptr;
        QAction* actionExport_To_Bank_File = nullptr;
        QAction* actionRename_Instrument = nullptr;
        QAction* actionEdit = nullptr;
        DropDetectListWidget* instrumentList = nullptr;
    };

    MenuEnablingRules(Widgets widgetsUsed, const HalvorQuintet& newController);

    /// The pattern editor took the focus.
    void focusPatternEditor();
    void setPatternSelection(bool isSelected);
    /// The order list took the focus.
    void focusOrderList();
    void setOrderSelection(bool isSelected);
    /// The instrument list took the focus.
    void focusInstrumentList();
    /// New instrument and new drum kit follow the cursor track's sound source.
    void followCurrentTrack();
    /// Runs the rule of the editor that had the focus last again (the clipboard changed).
    void refreshFocusedEditor();
    /// After the edit/jam mode changed.
    void followEditMode();
    void followUndoStack(const QUndoStack& stack);
    /// The instrument operations need an instrument; loading one needs a free number.
    void followInstrumentSelection(bool hasInstrument);

    /// The editor that had the focus last; the pattern editor until another one takes it.
    bool patternEditorActive() const { return patternEditorActive_; }
    bool orderListActive() const { return orderListActive_; }
    bool instrumentListActive() const { return instrumentListActive_; }

private:
    using Group = std::vector<QAction*>;

    const Widgets widgets;
    const HalvorQuintet& controller;
    const Group pasteGroup;               ///< paste and the three special pastes
    const Group selectionGroup;           ///< interpolate, reverse, expand, shrink
    const Group transposeAndValuesGroup;  ///< the four transposes and the four value changes
    bool patternEditorActive_ = true;
    bool orderListActive_ = false;
    bool instrumentListActive_ = false;
    bool patternHasSelection = false;
    bool orderListHasSelection = false;

    static void enable(const Group& group, bool enabled);
    bool hasCurrentInstrumentRow() const;
};
