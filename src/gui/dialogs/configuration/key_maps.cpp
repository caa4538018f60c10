/*
 * Turns shortcut actions and jam keys into what the key settings show and store. Captions and the
 * sharp pattern are looked up by the numeric value of an enum, so both depend on the order in
 * which those enums are numbered. Key sequences pass through one conversion to text, which also
 * supplies the keys of the custom layout. The functions share no changing state and can be called
 * in any order.
 */
#include "gui/dialogs/configuration/key_maps.hpp"

#include <QtGlobal>
#include <array>
#include <stdexcept>

namespace
{
// The position in this list is the value of the ShortcutAction: 0 is "Key off", 4 is "Play and
// stop" and 68 is "Jam volume down". An action inserted in the enum needs its caption at the same
// place, or every later action shows its neighbour's text. Too few captions still compile and
// leave null pointers at the end.
const std::array<const char*, shortcutActionCount> captions{
    QT_TRANSLATE_NOOP("ConfigurationDialog", "Key off"),
    QT_TRANSLATE_NOOP("ConfigurationDialog", "Octave up"),
    QT_TRANSLATE_NOOP("ConfigurationDialog", "Octave down"),
    QT_TRANSLATE_NOOP("ConfigurationDialog", "Echo buffer"),
    QT_TRANSLATE_NOOP("ConfigurationDialog", "Play and stop"),
    QT_TRANSLATE_NOOP("ConfigurationDialog", "Play"),
    QT_TRANSLATE_NOOP("ConfigurationDialog", "Play from start"),
    QT_TRANSLATE_NOOP("ConfigurationDialog", "Play pattern"),
    QT_TRANSLATE_NOOP("ConfigurationDialog", "Play from cursor"),
    QT_TRANSLATE_NOOP("ConfigurationDialog", "Play from marker"),
    QT_TRANSLATE_NOOP("ConfigurationDialog", "Play step"),
    QT_TRANSLATE_NOOP("ConfigurationDialog", "Stop"),
    QT_TRANSLATE_NOOP("ConfigurationDialog", "Focus on pattern editor"),
    QT_TRANSLATE_NOOP("ConfigurationDialog", "Focus on order list"),
    QT_TRANSLATE_NOOP("ConfigurationDialog", "Focus on instrument list"),
    QT_TRANSLATE_NOOP("ConfigurationDialog", "Toggle edit/jam mode"),
    QT_TRANSLATE_NOOP("ConfigurationDialog", "Set marker"),
    QT_TRANSLATE_NOOP("ConfigurationDialog", "Paste and mix"),
    QT_TRANSLATE_NOOP("ConfigurationDialog", "Paste and overwrite"),
    QT_TRANSLATE_NOOP("ConfigurationDialog", "Paste and insert"),
    QT_TRANSLATE_NOOP("ConfigurationDialog", "Select all"),
    QT_TRANSLATE_NOOP("ConfigurationDialog", "Deselect"),
    QT_TRANSLATE_NOOP("ConfigurationDialog", "Select row"),
    QT_TRANSLATE_NOOP("ConfigurationDialog", "Select column"),
    QT_TRANSLATE_NOOP("ConfigurationDialog", "Select pattern"),
    QT_TRANSLATE_NOOP("ConfigurationDialog", "Select order"),
    QT_TRANSLATE_NOOP("ConfigurationDialog", "Go to step"),
    QT_TRANSLATE_NOOP("ConfigurationDialog", "Toggle track"),
    QT_TRANSLATE_NOOP("ConfigurationDialog", "Solo track"),
    QT_TRANSLATE_NOOP("ConfigurationDialog", "Interpolate"),
    QT_TRANSLATE_NOOP("ConfigurationDialog", "Reverse"),
    QT_TRANSLATE_NOOP("ConfigurationDialog", "Go to previous order"),
    QT_TRANSLATE_NOOP("ConfigurationDialog", "Go to next order"),
    QT_TRANSLATE_NOOP("ConfigurationDialog", "Toggle bookmark"),
    QT_TRANSLATE_NOOP("ConfigurationDialog", "Previous bookmark"),
    QT_TRANSLATE_NOOP("ConfigurationDialog", "Next bookmark"),
    QT_TRANSLATE_NOOP("ConfigurationDialog", "Transpose, decrease note"),
    QT_TRANSLATE_NOOP("ConfigurationDialog", "Transpose, increase note"),
    QT_TRANSLATE_NOOP("ConfigurationDialog", "Transpose, decrease octave"),
    QT_TRANSLATE_NOOP("ConfigurationDialog", "Transpose, increase octave"),
    QT_TRANSLATE_NOOP("ConfigurationDialog", "Previous instrument"),
    QT_TRANSLATE_NOOP("ConfigurationDialog", "Next instrument"),
    QT_TRANSLATE_NOOP("ConfigurationDialog", "Mask instrument"),
    QT_TRANSLATE_NOOP("ConfigurationDialog", "Mask volume"),
    QT_TRANSLATE_NOOP("ConfigurationDialog", "Edit instrument"),
    QT_TRANSLATE_NOOP("ConfigurationDialog", "Follow mode"),
    QT_TRANSLATE_NOOP("ConfigurationDialog", "Duplicate order"),
    QT_TRANSLATE_NOOP("ConfigurationDialog", "Clone patterns"),
    QT_TRANSLATE_NOOP("ConfigurationDialog", "Clone order"),
    QT_TRANSLATE_NOOP("ConfigurationDialog", "Replace instrument"),
    QT_TRANSLATE_NOOP("ConfigurationDialog", "Expand pattern"),
    QT_TRANSLATE_NOOP("ConfigurationDialog", "Shrink pattern"),
    QT_TRANSLATE_NOOP("ConfigurationDialog", "Fine decrease values"),
    QT_TRANSLATE_NOOP("ConfigurationDialog", "Fine increase values"),
    QT_TRANSLATE_NOOP("ConfigurationDialog", "Coarse decrease values"),
    QT_TRANSLATE_NOOP("ConfigurationDialog", "Coarse increase valuse"),
    QT_TRANSLATE_NOOP("ConfigurationDialog", "Expand effect column"),
    QT_TRANSLATE_NOOP("ConfigurationDialog", "Shrink effect column"),
    QT_TRANSLATE_NOOP("ConfigurationDialog", "Previous highlighted step"),
    QT_TRANSLATE_NOOP("ConfigurationDialog", "Next highlighted step"),
    QT_TRANSLATE_NOOP("ConfigurationDialog", "Increase pattern size"),
    QT_TRANSLATE_NOOP("ConfigurationDialog", "Decrease pattern size"),
    QT_TRANSLATE_NOOP("ConfigurationDialog", "Increase edit step"),
    QT_TRANSLATE_NOOP("ConfigurationDialog", "Decrease edit step"),
    QT_TRANSLATE_NOOP("ConfigurationDialog", "Display effect list"),
    QT_TRANSLATE_NOOP("ConfigurationDialog", "Previous song"),
    QT_TRANSLATE_NOOP("ConfigurationDialog", "Next song"),
    QT_TRANSLATE_NOOP("ConfigurationDialog", "Jam volume up"),
    QT_TRANSLATE_NOOP("ConfigurationDialog", "Jam volume down"),
};
}  // namespace

// The result points to a string literal, so the caller neither frees it nor has to copy it, but
// must translate it before display.
const char* shortcutActionCaption(ShortcutAction action)
{
    // A negative value becomes a huge size_t in the cast, so at() rejects it just as it rejects
    // 69.
    return captions.at(static_cast<size_t>(static_cast<int32_t>(action)));
}

// Both the stored shortcuts' text form and the keys of customLayoutFromKeys come from here, so the
// two stay comparable.
std::string storedKeyText(const QKeySequence& sequence)
{
    // PortableText does not depend on platform or language, for example "Ctrl+O"; NativeText could
    // differ between systems, and a stored text would then not be recognised elsewhere.
    return sequence.toString(QKeySequence::PortableText).toStdString();
}

JamKeyLayout customLayoutFromKeys(const std::vector<std::pair<JamKey, QKeySequence>>& keys)
{
    JamKeyLayout layout;
    // Assigning through the index replaces an earlier entry, which makes the last key win: two jam
    // keys that both carry "Z" leave one entry, "Z" with the second key. The layout can therefore
    // have fewer entries than there are editors.
    for (const auto& [key, sequence] : keys)
        layout[storedKeyText(sequence)] = key;
    return layout;
}

// Relies on the jam keys being numbered from 0 in rows of 15 that each start on C.
bool isSharpJamKey(JamKey key)
{
    // Within each row of 15 keys: C C# D D# E F F# G G# A A# B C C# D
    static constexpr std::array<bool, 15> sharp{false, true,  false, true,  false, false, true, false,
                                                true,  false, true,  false, false, true,  false};
    // The remainder is the place within the row: key 16 gives 1, a C sharp, so true; key 29 gives
    // 14, a D, so false. Values past the last row wrap round instead of throwing.
    return sharp.at(static_cast<size_t>(static_cast<int32_t>(key) % 15));
}
