#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

/// The editing and playback actions whose keys the user can rebind.
enum class ShortcutAction : int32_t
{
    KEY_OFF = 0,
    OCTAVE_UP,
    OCTAVE_DOWN,
    ECHO_BUFFER,
    PLAY_AND_STOP,
    PLAY,
    PLAY_FROM_START,
    PLAY_PATTERN,
    PLAY_FROM_CURSOR,
    PLAY_FROM_MARKER,
    PLAY_STEP,
    STOP,
    FOCUS_ON_PATTERN,
    FOCUS_ON_ORDER,
    FOCUS_ON_INSTRUMENT,
    TOGGLE_EDIT_JAM,
    SET_MARKER,
    PASTE_MIX,
    PASTE_OVERWRITE,
    PASTE_INSERT,
    SELECT_ALL,
    DESELECT,
    SELECT_ROW,
    SELECT_COLUMN,
    SELECT_PATTERN,
    SELECT_ORDER,
    GO_TO_STEP,
    TOGGLE_TRACK,
    SOLO_TRACK,
    INTERPOLATE,
    REVERSE,
    GO_TO_PREV_ORDER,
    GO_TO_NEXT_ORDER,
    TOGGLE_BOOKMARK,
    PREV_BOOKMARK,
    NEXT_BOOKMARK,
    DECREASE_NOTE,
    INCREASE_NOTE,
    DECREASE_OCTAVE,
    INCREASE_OCTAVE,
    PREV_INSTRUMENT,
    NEXT_INSTRUMENT,
    MASK_INSTRUMENT,
    MASK_VOLUME,
    EDIT_INSTRUMENT,
    FOLLOW_MODE,
    DUPLICATE_ORDER,
    CLONE_PATTERNS,
    CLONE_ORDER,
    REPLACE_INSTRUMENT,
    EXPAND_PATTERN,
    SHRINK_PATTERN,
    FINE_DECREASE_VALUES,
    FINE_INCREASE_VALUES,
    COARSE_DECREASE_VALUES,
    COARSE_INCREASE_VALUES,
    EXPAND_EFFECT,
    SHRINK_EFFECT,
    PREV_HIGHLIGHTED_STEP,
    NEXT_HIGHLIGHTED_STEP,
    INC_PTN_SIZE,
    DEC_PTN_SIZE,
    INC_EDIT_STEP,
    DEC_EDIT_STEP,
    DISP_EFFECT_LIST,
    PREV_SONG,
    NEXT_SONG,
    JAM_VOLUME_UP,
    JAM_VOLUME_DOWN
};

constexpr int32_t shortcutActionCount = static_cast<int32_t>(ShortcutAction::JAM_VOLUME_DOWN) + 1;

/// Action to key text (in the form QKeySequence reads natively, such as "Ctrl+F7"; empty
/// binds no key).
using KeyboardShortcuts = std::unordered_map<ShortcutAction, std::string>;

/// The keys every action has until the user rebinds it.
const KeyboardShortcuts& defaultKeyboardShortcuts();

/// The name each action is stored under in the settings file (after "shortcut_"). Two
/// names keep the misspellings that existing settings files carry.
const std::unordered_map<ShortcutAction, std::string>& shortcutActionStoredNames();
