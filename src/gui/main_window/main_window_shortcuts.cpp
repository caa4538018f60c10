// The keys of the window's actions: the keyboard-only actions (KeyboardActions) and the
// configurable keys of the menus' actions.
#include <QAction>
#include <QComboBox>
#include <QSpinBox>
#include "gui/main_window/keyboard_actions.hpp"
#include "gui/main_window/main_window.hpp"
#include "gui/main_window/main_window_form.hpp"
#include "gui/widgets/drop_detect_list_widget.hpp"
#include "gui/order_list/order_list_editor.hpp"
#include "gui/pattern_editor/pattern_editor.hpp"
#include "settings/configuration.hpp"

KeyboardActions::Widgets MainWindow::keyboardWidgets()
{
    const MainWindowForm& form = *ui;
    using S = ShortcutAction;
    return {*form.orderList,
            *form.patternEditor,
            *form.instrumentList,
            *form.patternSizeSpinBox,
            *form.editableStepSpinBox,
            *volumeSpinBox,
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

void MainWindow::setShortcuts() { keyboard->setShortcuts(lockedConfig()->getKeyboardShortcuts()); }
