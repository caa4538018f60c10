#pragma once

#include <vector>

class HalvorQuintet;
class QAction;
class MainWindowForm;
class QUndoStack;

/// Which editing actions of the main window are enabled, as the focus moves between the
/// pattern editor, the order list and the instrument list, as selections come and go, as
/// the clipboard or the edit/jam mode changes, as the undo stack moves and as the cursor
/// track and the list's selection change. Each rule runs only on its event.
class MenuEnablingRules
{
public:
    MenuEnablingRules(MainWindowForm& newForm, const HalvorQuintet& newController);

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

    MainWindowForm& form;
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
