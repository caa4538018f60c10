/*
 * Picks from the window's form the widgets and actions that each topic class works on and returns
 * them as small structs by value. The functions keep nothing and take no ownership, so a struct is
 * usable only while the objects it refers to exist. They read the form's pointers at the call: the
 * form must be filled before, and a pointer replaced in it later goes unnoticed. The structs
 * overlap; instrumentList, for example, goes into four of the five, so what one class does to it
 * is seen by the others.
 */
#include "gui/main_window/form_widgets.hpp"

#include <QAction>
#include <QComboBox>
#include <QSpinBox>
#include "gui/order_list/order_list_editor.hpp"
#include "gui/pattern_editor/pattern_editor.hpp"
#include "gui/widgets/drop_detect_list_widget.hpp"
#include "gui/main_window/main_window_form.hpp"
#include "settings/shortcut_action.hpp"

namespace form_widgets
{
// The form is const only in its own members: the pointers copied from it still lead to objects
// that the receiver may change, for example to enable an action.
MenuEnablingRules::Widgets menuEnablingRulesWidgets(const MainWindowForm& form)
{
    // Filled by member name, so the order of these lines does not matter. A pointer member added
    // to the struct needs its own line here; the compiler does not report one that was left out.
    MenuEnablingRules::Widgets widgets;
    widgets.actionPaste = form.actionPaste;
    widgets.actionMix = form.actionMix;
    widgets.actionOverwrite = form.actionOverwrite;
    widgets.action_Insert = form.action_Insert;
    widgets.actionInterpolate = form.actionInterpolate;
    widgets.actionReverse = form.actionReverse;
    widgets.actionExpand = form.actionExpand;
    widgets.actionShrink = form.actionShrink;
    widgets.actionDecrease_Note = form.actionDecrease_Note;
    widgets.actionIncrease_Note = form.actionIncrease_Note;
    widgets.actionDecrease_Octave = form.actionDecrease_Octave;
    widgets.actionIncrease_Octave = form.actionIncrease_Octave;
    widgets.actionFine_Decrease_Values = form.actionFine_Decrease_Values;
    widgets.actionFine_Increase_Values = form.actionFine_Increase_Values;
    widgets.actionCoarse_D_ecrease_Values = form.actionCoarse_D_ecrease_Values;
    widgets.actionCoarse_I_ncrease_Values = form.actionCoarse_I_ncrease_Values;
    widgets.instrumentList = form.instrumentList;
    widgets.actionDelete = form.actionDelete;
    widgets.actionReplace_Instrument = form.actionReplace_Instrument;
    widgets.actionCopy = form.actionCopy;
    widgets.actionCut = form.actionCut;
    widgets.actionInsert_Order = form.actionInsert_Order;
    widgets.actionDuplicate_Order = form.actionDuplicate_Order;
    widgets.actionClone_Patterns = form.actionClone_Patterns;
    widgets.actionClone_Order = form.actionClone_Order;
    widgets.actionNew_Instrument = form.actionNew_Instrument;
    widgets.actionNew_Drumki_t = form.actionNew_Drumki_t;
    widgets.action_Toggle_Bookmark = form.action_Toggle_Bookmark;
    widgets.actionUndo = form.actionUndo;
    widgets.actionRedo = form.actionRedo;
    widgets.actionLoad_From_File = form.actionLoad_From_File;
    widgets.actionImport_From_Bank_File = form.actionImport_From_Bank_File;
    widgets.actionRemove_Instrument = form.actionRemove_Instrument;
    widgets.actionClone_Instrument = form.actionClone_Instrument;
    widgets.actionDeep_Clone_Instrument = form.actionDeep_Clone_Instrument;
    widgets.actionSave_To_File = form.actionSave_To_File;
    widgets.actionExport_To_Bank_File = form.actionExport_To_Bank_File;
    widgets.actionRename_Instrument = form.actionRename_Instrument;
    widgets.actionEdit = form.actionEdit;
    return widgets;
}

InstrumentListCommands::Widgets instrumentListWidgets(const MainWindowForm& form)
{
    InstrumentListCommands::Widgets widgets;
    widgets.instrumentList = form.instrumentList;
    // These eleven actions also go to the enabling rules. Both structs point to the same QAction
    // objects, so an action disabled through one of them is also disabled in the context menu that
    // InstrumentListCommands builds.
    widgets.actionNew_Instrument = form.actionNew_Instrument;
    widgets.actionNew_Drumki_t = form.actionNew_Drumki_t;
    widgets.actionRemove_Instrument = form.actionRemove_Instrument;
    widgets.actionRename_Instrument = form.actionRename_Instrument;
    widgets.actionClone_Instrument = form.actionClone_Instrument;
    widgets.actionDeep_Clone_Instrument = form.actionDeep_Clone_Instrument;
    widgets.actionLoad_From_File = form.actionLoad_From_File;
    widgets.actionSave_To_File = form.actionSave_To_File;
    widgets.actionImport_From_Bank_File = form.actionImport_From_Bank_File;
    widgets.actionExport_To_Bank_File = form.actionExport_To_Bank_File;
    widgets.actionEdit = form.actionEdit;
    // Needed by redrawPatterns, which tells the editor that the pattern data changed.
    widgets.patternEditor = form.patternEditor;
    return widgets;
}

ModuleFileCommands::Widgets moduleFileWidgets(const MainWindowForm& form)
{
    ModuleFileCommands::Widgets widgets;
    widgets.modTitleLineEdit = form.modTitleLineEdit;
    widgets.authorLineEdit = form.authorLineEdit;
    widgets.copyrightLineEdit = form.copyrightLineEdit;
    widgets.songComboBox = form.songComboBox;
    widgets.tempoSpinBox = form.tempoSpinBox;
    widgets.speedSpinBox = form.speedSpinBox;
    widgets.patternSizeSpinBox = form.patternSizeSpinBox;
    // The pattern editor, the order list and the groove spin box are also handed to
    // DialogLaunchers, and the song box and the pattern size box to KeyboardActions.
    widgets.patternEditor = form.patternEditor;
    widgets.grooveSpinBox = form.grooveSpinBox;
    widgets.actionClear = form.actionClear;
    widgets.orderList = form.orderList;
    widgets.grooveCheckBox = form.grooveCheckBox;
    // The one member here whose name differs from the form's, so a search for either name alone
    // misses half of the connection.
    widgets.recentFilesMenu = form.menu_Recent_Files;
    return widgets;
}

DialogLaunchers::Widgets dialogLauncherWidgets(const MainWindowForm& form)
{
    // Filled by position, so the order must follow the members of the struct. The pointers are
    // dereferenced here: all four widgets must exist before the call, as a null pointer would be
    // undefined behaviour.
    return {*form.orderList, *form.patternEditor, *form.instrumentList, *form.grooveSpinBox};
}

// volumeBox is passed on by reference, since a widget cannot be copied, so it has to outlive the
// struct and whatever is built from it.
KeyboardActions::Widgets keyboardWidgets(const MainWindowForm& form, QSpinBox& volumeBox)
{
    using S = ShortcutAction;
    // Filled by position in three parts: the widgets, a list of six play and stop actions, and a
    // table that pairs an action with its ShortcutAction. The three spin boxes stand side by side,
    // and where two have the same type, exchanging them would still compile. The six actions of
    // the list appear in the table as well. An action without a row, such as actionCopy, gets no
    // ShortcutAction here; no value is used for two actions.
    return {*form.orderList,
            *form.patternEditor,
            *form.instrumentList,
            *form.patternSizeSpinBox,
            *form.editableStepSpinBox,
            volumeBox,
            *form.songComboBox,
            {form.actionPlay, form.actionPlay_From_Start, form.actionPlay_Pattern, form.actionPlay_From_Cursor,
             form.actionPlay_From_Marker, form.actionStop},
            {
                {form.actionPlay, S::PLAY},
                {form.actionPlay_From_Start, S::PLAY_FROM_START},
                {form.actionPlay_Pattern, S::PLAY_PATTERN},
                {form.actionPlay_From_Cursor, S::PLAY_FROM_CURSOR},
                {form.actionPlay_From_Marker, S::PLAY_FROM_MARKER},
                {form.actionStop, S::STOP},
                {form.actionEdit_Mode, S::TOGGLE_EDIT_JAM},
                {form.actionSet_Ro_w_Marker, S::SET_MARKER},
                {form.actionMix, S::PASTE_MIX},
                {form.actionOverwrite, S::PASTE_OVERWRITE},
                {form.action_Insert, S::PASTE_INSERT},
                {form.actionAll, S::SELECT_ALL},
                {form.actionNone, S::DESELECT},
                {form.actionRow, S::SELECT_ROW},
                {form.actionColumn, S::SELECT_COLUMN},
                {form.actionPattern, S::SELECT_PATTERN},
                {form.actionOrder, S::SELECT_ORDER},
                {form.action_Go_To, S::GO_TO_STEP},
                {form.actionToggle_Track, S::TOGGLE_TRACK},
                {form.actionSolo_Track, S::SOLO_TRACK},
                {form.actionInterpolate, S::INTERPOLATE},
                {form.actionReverse, S::REVERSE},
                {form.action_Toggle_Bookmark, S::TOGGLE_BOOKMARK},
                {form.action_Previous_Bookmark, S::PREV_BOOKMARK},
                {form.action_Next_Bookmark, S::NEXT_BOOKMARK},
                {form.actionDecrease_Note, S::DECREASE_NOTE},
                {form.actionIncrease_Note, S::INCREASE_NOTE},
                {form.actionDecrease_Octave, S::DECREASE_OCTAVE},
                {form.actionIncrease_Octave, S::INCREASE_OCTAVE},
                {form.action_Instrument_Mask, S::MASK_INSTRUMENT},
                {form.action_Volume_Mask, S::MASK_VOLUME},
                {form.actionEdit, S::EDIT_INSTRUMENT},
                {form.actionFollow_Mode, S::FOLLOW_MODE},
                {form.actionDuplicate_Order, S::DUPLICATE_ORDER},
                {form.actionClone_Patterns, S::CLONE_PATTERNS},
                {form.actionClone_Order, S::CLONE_ORDER},
                {form.actionReplace_Instrument, S::REPLACE_INSTRUMENT},
                {form.actionExpand, S::EXPAND_PATTERN},
                {form.actionShrink, S::SHRINK_PATTERN},
                {form.actionFine_Decrease_Values, S::FINE_DECREASE_VALUES},
                {form.actionFine_Increase_Values, S::FINE_INCREASE_VALUES},
                {form.actionCoarse_D_ecrease_Values, S::COARSE_DECREASE_VALUES},
                {form.actionCoarse_I_ncrease_Values, S::COARSE_INCREASE_VALUES},
                {form.action_Effect_List, S::DISP_EFFECT_LIST},
            }};
}
}  // namespace form_widgets
