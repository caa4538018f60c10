/*
 * Translates key events into jam notes for the editor windows. Press and release share emitJamKey,
 * which looks the key up in the configured layout and hands the result to the caller's function,
 * while isNoteKey only tests the lookup.
 */
#include "gui/instrument_editor/instrument_editor_keys.hpp"

#include <QKeyEvent>
#include <QWidget>
#include <stdexcept>
#include "settings/keyboard_layout.hpp"

namespace instrument_editor_keys
{
namespace
{
void emitJamKey(const QKeyEvent& event, const std::weak_ptr<Configuration>& config,
                const std::function<void(JamKey)>& emitKey)
{
    JamKey key;
    try {
        key = lookUpJamKey(event.key(), config);
    } catch (const std::invalid_argument&) {
        return;  // not a note key
    }
    // A separate try block, because here the exception comes from the receiver and not from the
    // lookup.
    try {
        emitKey(key);
    } catch (const std::invalid_argument&) {
        // A key the receiver cannot play is not worth a message.
    }
}
}  // namespace

void handleKeyPress(QWidget& window, const QKeyEvent& event, const std::weak_ptr<Configuration>& config,
                    const std::function<void(JamKey)>& keyOn)
{
    if (event.key() == Qt::Key_Escape) {
        window.close();
        return;
    }
    // A held key arrives as repeated presses and releases; both handlers drop them, so the note
    // sounds until the real release.
    if (event.isAutoRepeat()) return;
    emitJamKey(event, config, keyOn);
}

void handleKeyRelease(const QKeyEvent& event, const std::weak_ptr<Configuration>& config,
                      const std::function<void(JamKey)>& keyOff)
{
    if (event.isAutoRepeat()) return;
    emitJamKey(event, config, keyOff);
}

bool isNoteKey(int key, const std::weak_ptr<Configuration>& config)
{
    if (config.expired()) return false;
    try {
        (void)lookUpJamKey(key, config);
        return true;
    } catch (const std::invalid_argument&) {
        return false;
    } catch (const std::out_of_range&) {
        return false;
    }
}
}  // namespace instrument_editor_keys
