// The configurable keys of the window's actions and shortcut objects. Where each key is
// active is fixed when the actions are attached to the editors and the instrument list.
#include <QAction>
#include <QShortcut>
#include <utility>
#include "gui/main_window/main_window.hpp"
#include "gui/main_window/main_window_form.hpp"
#include "gui/order_list/order_list_editor.hpp"
#include "gui/pattern_editor/pattern_editor.hpp"
#include "gui/widgets/to_key_sequence.hpp"
#include "settings/configuration.hpp"

void MainWindow::setShortcuts()
{
    const KeyboardShortcuts keys = lockedConfig()->getKeyboardShortcuts();
    auto key = [&keys](ShortcutAction id) {
        const auto found = keys.find(id);
        return toKeySequence(found == keys.end() ? std::string() : found->second);
    };
    using S = ShortcutAction;
    octaveUpAction->setShortcut(key(S::OCTAVE_UP));
    octaveDownAction->setShortcut(key(S::OCTAVE_DOWN));
    focusOnPatternShortcut->setKey(key(S::FOCUS_ON_PATTERN));
    focusOnOrderShortcut->setKey(key(S::FOCUS_ON_ORDER));
    focusOnInstrumentShortcut->setKey(key(S::FOCUS_ON_INSTRUMENT));

    const std::pair<QAction*, S> actions[] = {
        {playAndStopAction.get(), S::PLAY_AND_STOP},
        {ui->actionPlay, S::PLAY},
        {ui->actionPlay_From_Start, S::PLAY_FROM_START},
        {ui->actionPlay_Pattern, S::PLAY_PATTERN},
        {ui->actionPlay_From_Cursor, S::PLAY_FROM_CURSOR},
        {ui->actionPlay_From_Marker, S::PLAY_FROM_MARKER},
        {playStepAction.get(), S::PLAY_STEP},
        {ui->actionStop, S::STOP},
        {ui->actionEdit_Mode, S::TOGGLE_EDIT_JAM},
        {ui->actionSet_Ro_w_Marker, S::SET_MARKER},
        {ui->actionMix, S::PASTE_MIX},
        {ui->actionOverwrite, S::PASTE_OVERWRITE},
        {ui->action_Insert, S::PASTE_INSERT},
        {ui->actionAll, S::SELECT_ALL},
        {ui->actionNone, S::DESELECT},
        {ui->actionRow, S::SELECT_ROW},
        {ui->actionColumn, S::SELECT_COLUMN},
        {ui->actionPattern, S::SELECT_PATTERN},
        {ui->actionOrder, S::SELECT_ORDER},
        {ui->action_Go_To, S::GO_TO_STEP},
        {ui->actionToggle_Track, S::TOGGLE_TRACK},
        {ui->actionSolo_Track, S::SOLO_TRACK},
        {ui->actionInterpolate, S::INTERPOLATE},
        {ui->actionReverse, S::REVERSE},
        {goToPrevOrderAction.get(), S::GO_TO_PREV_ORDER},
        {goToNextOrderAction.get(), S::GO_TO_NEXT_ORDER},
        {ui->action_Toggle_Bookmark, S::TOGGLE_BOOKMARK},
        {ui->action_Previous_Bookmark, S::PREV_BOOKMARK},
        {ui->action_Next_Bookmark, S::NEXT_BOOKMARK},
        {ui->actionDecrease_Note, S::DECREASE_NOTE},
        {ui->actionIncrease_Note, S::INCREASE_NOTE},
        {ui->actionDecrease_Octave, S::DECREASE_OCTAVE},
        {ui->actionIncrease_Octave, S::INCREASE_OCTAVE},
        {prevInstrumentAction.get(), S::PREV_INSTRUMENT},
        {nextInstrumentAction.get(), S::NEXT_INSTRUMENT},
        {ui->action_Instrument_Mask, S::MASK_INSTRUMENT},
        {ui->action_Volume_Mask, S::MASK_VOLUME},
        {ui->actionEdit, S::EDIT_INSTRUMENT},
        {ui->actionFollow_Mode, S::FOLLOW_MODE},
        {ui->actionDuplicate_Order, S::DUPLICATE_ORDER},
        {ui->actionClone_Patterns, S::CLONE_PATTERNS},
        {ui->actionClone_Order, S::CLONE_ORDER},
        {ui->actionReplace_Instrument, S::REPLACE_INSTRUMENT},
        {ui->actionExpand, S::EXPAND_PATTERN},
        {ui->actionShrink, S::SHRINK_PATTERN},
        {ui->actionFine_Decrease_Values, S::FINE_DECREASE_VALUES},
        {ui->actionFine_Increase_Values, S::FINE_INCREASE_VALUES},
        {ui->actionCoarse_D_ecrease_Values, S::COARSE_DECREASE_VALUES},
        {ui->actionCoarse_I_ncrease_Values, S::COARSE_INCREASE_VALUES},
        {incPtnSizeAction.get(), S::INC_PTN_SIZE},
        {decPtnSizeAction.get(), S::DEC_PTN_SIZE},
        {incEditStepAction.get(), S::INC_EDIT_STEP},
        {decEditStepAction.get(), S::DEC_EDIT_STEP},
        {ui->action_Effect_List, S::DISP_EFFECT_LIST},
        {prevSongAction.get(), S::PREV_SONG},
        {nextSongAction.get(), S::NEXT_SONG},
        {jamVolumeUpAction.get(), S::JAM_VOLUME_UP},
        {jamVolumeDownAction.get(), S::JAM_VOLUME_DOWN},
    };
    for (const auto& [action, id] : actions)
        action->setShortcut(key(id));

    ui->orderList->onShortcutUpdated();
    ui->patternEditor->onShortcutUpdated();
}
