#pragma once

#include <functional>
#include <memory>
#include "playback/jam_key.hpp"

class Configuration;
class QKeyEvent;
class QWidget;

/// The note keys of every instrument editor window. A press of Escape closes (hides) the
/// window; other keys of the configured note-entry layout play jam notes, once per press
/// (automatic repeats are ignored). Keys outside the layout do nothing; a layout number
/// missing from the layout table lets std::out_of_range through.
namespace instrument_editor_keys
{
void handleKeyPress(QWidget& window, const QKeyEvent& event, const std::weak_ptr<Configuration>& config,
                    const std::function<void(JamKey)>& keyOn);
void handleKeyRelease(const QKeyEvent& event, const std::weak_ptr<Configuration>& config,
                      const std::function<void(JamKey)>& keyOff);
/// Whether the Qt key code plays a note in the configured note-entry layout; false also
/// without a configuration or with a layout number the layout table does not hold.
bool isNoteKey(int key, const std::weak_ptr<Configuration>& config);
}  // namespace instrument_editor_keys
