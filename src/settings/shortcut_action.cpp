/*
 * Keeps the stored name and default key of each rebindable action in one compile-time table and
 * serves them as two lookup maps. A static assertion ties the table's row order to the enum
 * values, so a missing, repeated or misplaced row stops the build. Each accessor builds its map
 * from the table on its first call and afterwards returns a reference to that same map.
 */
#include "settings/shortcut_action.hpp"

#include <array>

namespace
{
// Holds plain pointers to string literals so that the whole table can be a constant expression;
// the maps make their own std::string copies.
struct ShortcutRow
{
    ShortcutAction action;
    // Part of the settings file format, so it has to stay as it is even when the enumerator is
    // renamed.
    const char* storedName;
    const char* defaultKey;
};

using A = ShortcutAction;

// "ocusOnPattern" and "coarseIncreaseValuse" are spelt as settings files have always
// stored them.
constexpr std::array<ShortcutRow, shortcutActionCount> shortcutRows = {{
    {A::KEY_OFF, "keyOff", "-"},
    {A::OCTAVE_UP, "octaveUp", "Num+*"},
    {A::OCTAVE_DOWN, "octaveDown", "Num+/"},
    {A::ECHO_BUFFER, "echoBuffer", "^"},
    {A::PLAY_AND_STOP, "playAndStop", "Return"},
    {A::PLAY, "play", ""},
    {A::PLAY_FROM_START, "playFromStart", "F5"},
    {A::PLAY_PATTERN, "playPattern", "F6"},
    {A::PLAY_FROM_CURSOR, "playFromCursor", "F7"},
    {A::PLAY_FROM_MARKER, "playFromMarker", "Ctrl+F7"},
    {A::PLAY_STEP, "playStep", "Ctrl+Return"},
    {A::STOP, "stop", "F8"},
    {A::FOCUS_ON_PATTERN, "ocusOnPattern", "F2"},
    {A::FOCUS_ON_ORDER, "focusOnOrder", "F3"},
    {A::FOCUS_ON_INSTRUMENT, "focusOnInstrument", "F4"},
    {A::TOGGLE_EDIT_JAM, "toggleEditJam", "Space"},
    {A::SET_MARKER, "setMarker", "Ctrl+B"},
    {A::PASTE_MIX, "pasteMix", "Ctrl+M"},
    {A::PASTE_OVERWRITE, "pasteOverwrite", ""},
    {A::PASTE_INSERT, "pasteInsert", ""},
    {A::SELECT_ALL, "selectAll", "Ctrl+A"},
    {A::DESELECT, "deselect", "Esc"},
    {A::SELECT_ROW, "selectRow", ""},
    {A::SELECT_COLUMN, "selectColumn", ""},
    {A::SELECT_PATTERN, "selectPattern", ""},
    {A::SELECT_ORDER, "selectOrder", ""},
    {A::GO_TO_STEP, "goToStep", "Alt+G"},
    {A::TOGGLE_TRACK, "toggleTrack", "Alt+F9"},
    {A::SOLO_TRACK, "soloTrack", "Alt+F10"},
    {A::INTERPOLATE, "interpolate", "Ctrl+G"},
    {A::REVERSE, "reverse", "Ctrl+R"},
    {A::GO_TO_PREV_ORDER, "goToPrevOrder", "Ctrl+Left"},
    {A::GO_TO_NEXT_ORDER, "goToNextOrder", "Ctrl+Right"},
    {A::TOGGLE_BOOKMARK, "toggleBookmark", "Ctrl+K"},
    {A::PREV_BOOKMARK, "prevBookmark", "Ctrl+PgUp"},
    {A::NEXT_BOOKMARK, "nextBookmark", "Ctrl+PgDown"},
    {A::DECREASE_NOTE, "decreaseNote", "Ctrl+F1"},
    {A::INCREASE_NOTE, "increaseNote", "Ctrl+F2"},
    {A::DECREASE_OCTAVE, "decreaseOctave", "Ctrl+F3"},
    {A::INCREASE_OCTAVE, "increaseOctave", "Ctrl+F4"},
    {A::PREV_INSTRUMENT, "prevInstrument", "Alt+Left"},
    {A::NEXT_INSTRUMENT, "nextInstrument", "Alt+Right"},
    {A::MASK_INSTRUMENT, "maskInstrument", ""},
    {A::MASK_VOLUME, "maskVolume", ""},
    {A::EDIT_INSTRUMENT, "editInstrument", "Ctrl+I"},
    {A::FOLLOW_MODE, "followMode", "ScrollLock"},
    {A::DUPLICATE_ORDER, "duplicateOrder", "Ctrl+D"},
    {A::CLONE_PATTERNS, "clonePatterns", "Alt+D"},
    {A::CLONE_ORDER, "cloneOrder", ""},
    {A::REPLACE_INSTRUMENT, "replaceInstrument", "Alt+S"},
    {A::EXPAND_PATTERN, "expandPattern", ""},
    {A::SHRINK_PATTERN, "shrinkPattern", ""},
    {A::FINE_DECREASE_VALUES, "fineDecreaseValues", "Shift+F1"},
    {A::FINE_INCREASE_VALUES, "fineIncreaseValues", "Shift+F2"},
    {A::COARSE_DECREASE_VALUES, "coarseDecreaseValues", "Shift+F3"},
    {A::COARSE_INCREASE_VALUES, "coarseIncreaseValuse", "Shift+F4"},
    {A::EXPAND_EFFECT, "expandEffect", "Alt+L"},
    {A::SHRINK_EFFECT, "shrinkEffect", "Alt+K"},
    {A::PREV_HIGHLIGHTED_STEP, "prevHighlightedStep", "Ctrl+Up"},
    {A::NEXT_HIGHLIGHTED_STEP, "nextHighlightedStep", "Ctrl+Down"},
    {A::INC_PTN_SIZE, "incPtnSize", ""},
    {A::DEC_PTN_SIZE, "decPtnSize", ""},
    {A::INC_EDIT_STEP, "incEditStep", ""},
    {A::DEC_EDIT_STEP, "decEditStep", ""},
    {A::DISP_EFFECT_LIST, "dispEffectList", "F1"},
    {A::PREV_SONG, "prevSong", ""},
    {A::NEXT_SONG, "nextSong", ""},
    {A::JAM_VOLUME_UP, "jamVolumeUp", ""},
    {A::JAM_VOLUME_DOWN, "jamVolumeDown", ""},
}};

// Being constexpr, this runs inside the static_assert below and costs nothing at run time.
constexpr bool rowsFollowActionOrder()
{
    for (size_t i = 0; i < shortcutRows.size(); ++i) {
        // With too few rows, the array's tail is zero-initialised: its action reads as 0 (KEY_OFF)
        // with null strings. Such a row at index 5, say, compares 0 with 5 and fails here, before
        // a null pointer could reach std::string.
        if (static_cast<size_t>(shortcutRows[i].action) != i) return false;
    }
    return true;
}
static_assert(rowsFollowActionOrder(), "one shortcut row per action, in action order");
}  // namespace

// The reference stays valid until static destruction; a caller that wants to rebind keys changes a
// copy.
const KeyboardShortcuts& defaultKeyboardShortcuts()
{
    // Initialised once, even when several threads make the first call together. The lambda lets
    // the map be filled in a loop and still be const.
    static const KeyboardShortcuts keys = [] {
        KeyboardShortcuts table;
        // emplace would keep the first of two equal actions, but the asserted order rules out
        // repeats, so the map ends up with shortcutActionCount entries.
        for (const auto& row : shortcutRows)
            table.emplace(row.action, row.defaultKey);
        return table;
    }();
    return keys;
}

// The map is unordered: iterating it does not follow the enum's order.
const std::unordered_map<ShortcutAction, std::string>& shortcutActionStoredNames()
{
    static const std::unordered_map<ShortcutAction, std::string> names = [] {
        std::unordered_map<ShortcutAction, std::string> table;
        for (const auto& row : shortcutRows)
            table.emplace(row.action, row.storedName);
        return table;
    }();
    return names;
}
