#pragma once

#include <QKeySequence>
#include <string>
#include <utility>
#include <vector>
#include "settings/keyboard_layout.hpp"
#include "settings/shortcut_action.hpp"

/// The caption of a shortcut action on the Keys page, untranslated (context
/// "ConfigurationDialog"); std::out_of_range for a value outside the 69 actions.
const char* shortcutActionCaption(ShortcutAction action);

/// A key sequence as the configuration keeps it: portable text in UTF-8, empty for no key.
std::string storedKeyText(const QKeySequence& sequence);

/// The custom layout the editors describe, key by key in the order given: one entry per
/// key text, so of several keys with the same text the last one keeps it (empty editors
/// too collapse into one entry with the empty text).
JamKeyLayout customLayoutFromKeys(const std::vector<std::pair<JamKey, QKeySequence>>& keys);

/// Whether the key is a sharp, drawn as a black key.
bool isSharpJamKey(JamKey key);
