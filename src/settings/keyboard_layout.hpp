#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include "playback/jam_key.hpp"

class Configuration;

/// The note-entry layouts of the computer keyboard; Custom is the user's own.
enum class KeyboardLayout : int32_t
{
    CUSTOM = 0,
    QWERTY = 1,
    QWERTZ = 2,
    AZERTY = 3
};

/// One note-entry layout: key text (UTF-8, in the form QKeySequence reads natively, such as
/// "Z" or ",") to the jam key it plays. Keyed by text, so a text names at most one jam key.
using JamKeyLayout = std::unordered_map<std::string, JamKey>;

/// The QWERTY, QWERTZ and AZERTY layouts, 30 keys each. The custom layout is not among them.
const std::unordered_map<KeyboardLayout, JamKeyLayout>& builtInKeyboardLayouts();

/// The key text of a jam key in a built-in layout; std::out_of_range for the custom layout
/// or for a key the layout does not hold (MidiKey).
std::string builtInKeyText(KeyboardLayout layout, JamKey key);

/// The name a jam key is stored under in the settings file (after "customLayout_");
/// std::out_of_range for MidiKey, which is never stored.
std::string jamKeyStoredName(JamKey key);

/// The jam key of a Qt key code (without modifiers) in the configuration's note-entry
/// layout. Throws std::out_of_range "Unmapped Layout" when the configured layout number
/// names no layout and std::invalid_argument "Unmapped key" when no key text of the layout
/// is exactly that key. The configuration must be alive.
JamKey lookUpJamKey(int key, std::weak_ptr<Configuration> configuration);
