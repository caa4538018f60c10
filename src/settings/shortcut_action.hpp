#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

/// The editing and playback actions whose keys the user can rebind.
enum class ShortcutAction : int32_t
{
    KeyOff = 0,
    OctaveUp,
    OctaveDown,
    EchoBuffer,
    PlayAndStop,
    Play,
    PlayFromStart,
    PlayPattern,
    PlayFromCursor,
    PlayFromMarker,
    PlayStep,
    Stop,
    FocusOnPattern,
    FocusOnOrder,
    FocusOnInstrument,
    ToggleEditJam,
    SetMarker,
    PasteMix,
    PasteOverwrite,
    PasteInsert,
    SelectAll,
    Deselect,
    SelectRow,
    SelectColumn,
    SelectPattern,
    SelectOrder,
    GoToStep,
    ToggleTrack,
    SoloTrack,
    Interpolate,
    Reverse,
    GoToPrevOrder,
    GoToNextOrder,
    ToggleBookmark,
    PrevBookmark,
    NextBookmark,
    DecreaseNote,
    IncreaseNote,
    DecreaseOctave,
    IncreaseOctave,
    PrevInstrument,
    NextInstrument,
    MaskInstrument,
    MaskVolume,
    EditInstrument,
    FollowMode,
    DuplicateOrder,
    ClonePatterns,
    CloneOrder,
    ReplaceInstrument,
    ExpandPattern,
    ShrinkPattern,
    FineDecreaseValues,
    FineIncreaseValues,
    CoarseDecreaseValues,
    CoarseIncreaseValues,
    ExpandEffect,
    ShrinkEffect,
    PrevHighlightedStep,
    NextHighlightedStep,
    IncPtnSize,
    DecPtnSize,
    IncEditStep,
    DecEditStep,
    DispEffectList,
    PrevSong,
    NextSong,
    JamVolumeUp,
    JamVolumeDown
};

constexpr int32_t shortcutActionCount = static_cast<int32_t>(ShortcutAction::JamVolumeDown) + 1;

/// Action to key text (in the form QKeySequence reads natively, such as "Ctrl+F7"; empty
/// binds no key).
using KeyboardShortcuts = std::unordered_map<ShortcutAction, std::string>;

/// The keys every action has until the user rebinds it.
const KeyboardShortcuts& defaultKeyboardShortcuts();

/// The name each action is stored under in the settings file (after "shortcut_"). Two
/// names keep the misspellings that existing settings files carry.
const std::unordered_map<ShortcutAction, std::string>& shortcutActionStoredNames();
