#include "settings/shortcut_action.hpp"

#include <array>

namespace
{
struct ShortcutRow
{
    ShortcutAction action;
    const char* storedName;
    const char* defaultKey;
};

using A = ShortcutAction;

// "ocusOnPattern" and "coarseIncreaseValuse" are spelt as settings files have always
// stored them.
constexpr std::array<ShortcutRow, shortcutActionCount> shortcutRows = {{
    {A::KeyOff, "keyOff", "-"},
    {A::OctaveUp, "octaveUp", "Num+*"},
    {A::OctaveDown, "octaveDown", "Num+/"},
    {A::EchoBuffer, "echoBuffer", "^"},
    {A::PlayAndStop, "playAndStop", "Return"},
    {A::Play, "play", ""},
    {A::PlayFromStart, "playFromStart", "F5"},
    {A::PlayPattern, "playPattern", "F6"},
    {A::PlayFromCursor, "playFromCursor", "F7"},
    {A::PlayFromMarker, "playFromMarker", "Ctrl+F7"},
    {A::PlayStep, "playStep", "Ctrl+Return"},
    {A::Stop, "stop", "F8"},
    {A::FocusOnPattern, "ocusOnPattern", "F2"},
    {A::FocusOnOrder, "focusOnOrder", "F3"},
    {A::FocusOnInstrument, "focusOnInstrument", "F4"},
    {A::ToggleEditJam, "toggleEditJam", "Space"},
    {A::SetMarker, "setMarker", "Ctrl+B"},
    {A::PasteMix, "pasteMix", "Ctrl+M"},
    {A::PasteOverwrite, "pasteOverwrite", ""},
    {A::PasteInsert, "pasteInsert", ""},
    {A::SelectAll, "selectAll", "Ctrl+A"},
    {A::Deselect, "deselect", "Esc"},
    {A::SelectRow, "selectRow", ""},
    {A::SelectColumn, "selectColumn", ""},
    {A::SelectPattern, "selectPattern", ""},
    {A::SelectOrder, "selectOrder", ""},
    {A::GoToStep, "goToStep", "Alt+G"},
    {A::ToggleTrack, "toggleTrack", "Alt+F9"},
    {A::SoloTrack, "soloTrack", "Alt+F10"},
    {A::Interpolate, "interpolate", "Ctrl+G"},
    {A::Reverse, "reverse", "Ctrl+R"},
    {A::GoToPrevOrder, "goToPrevOrder", "Ctrl+Left"},
    {A::GoToNextOrder, "goToNextOrder", "Ctrl+Right"},
    {A::ToggleBookmark, "toggleBookmark", "Ctrl+K"},
    {A::PrevBookmark, "prevBookmark", "Ctrl+PgUp"},
    {A::NextBookmark, "nextBookmark", "Ctrl+PgDown"},
    {A::DecreaseNote, "decreaseNote", "Ctrl+F1"},
    {A::IncreaseNote, "increaseNote", "Ctrl+F2"},
    {A::DecreaseOctave, "decreaseOctave", "Ctrl+F3"},
    {A::IncreaseOctave, "increaseOctave", "Ctrl+F4"},
    {A::PrevInstrument, "prevInstrument", "Alt+Left"},
    {A::NextInstrument, "nextInstrument", "Alt+Right"},
    {A::MaskInstrument, "maskInstrument", ""},
    {A::MaskVolume, "maskVolume", ""},
    {A::EditInstrument, "editInstrument", "Ctrl+I"},
    {A::FollowMode, "followMode", "ScrollLock"},
    {A::DuplicateOrder, "duplicateOrder", "Ctrl+D"},
    {A::ClonePatterns, "clonePatterns", "Alt+D"},
    {A::CloneOrder, "cloneOrder", ""},
    {A::ReplaceInstrument, "replaceInstrument", "Alt+S"},
    {A::ExpandPattern, "expandPattern", ""},
    {A::ShrinkPattern, "shrinkPattern", ""},
    {A::FineDecreaseValues, "fineDecreaseValues", "Shift+F1"},
    {A::FineIncreaseValues, "fineIncreaseValues", "Shift+F2"},
    {A::CoarseDecreaseValues, "coarseDecreaseValues", "Shift+F3"},
    {A::CoarseIncreaseValues, "coarseIncreaseValuse", "Shift+F4"},
    {A::ExpandEffect, "expandEffect", "Alt+L"},
    {A::ShrinkEffect, "shrinkEffect", "Alt+K"},
    {A::PrevHighlightedStep, "prevHighlightedStep", "Ctrl+Up"},
    {A::NextHighlightedStep, "nextHighlightedStep", "Ctrl+Down"},
    {A::IncPtnSize, "incPtnSize", ""},
    {A::DecPtnSize, "decPtnSize", ""},
    {A::IncEditStep, "incEditStep", ""},
    {A::DecEditStep, "decEditStep", ""},
    {A::DispEffectList, "dispEffectList", "F1"},
    {A::PrevSong, "prevSong", ""},
    {A::NextSong, "nextSong", ""},
    {A::JamVolumeUp, "jamVolumeUp", ""},
    {A::JamVolumeDown, "jamVolumeDown", ""},
}};

constexpr bool rowsFollowActionOrder()
{
    for (size_t i = 0; i < shortcutRows.size(); ++i) {
        if (static_cast<size_t>(shortcutRows[i].action) != i) return false;
    }
    return true;
}
static_assert(rowsFollowActionOrder(), "one shortcut row per action, in action order");
}  // namespace

const KeyboardShortcuts& defaultKeyboardShortcuts()
{
    static const KeyboardShortcuts keys = [] {
        KeyboardShortcuts table;
        for (const auto& row : shortcutRows)
            table.emplace(row.action, row.defaultKey);
        return table;
    }();
    return keys;
}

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
