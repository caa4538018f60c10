/*
 * Holds the built-in note-entry layouts in one table and finds the jam key for a pressed key. The
 * table is read by column to build the text-to-key maps, and by row to give the text or stored
 * name of a single jam key. Lookup of a pressed key goes through the configuration's layouts
 * instead, so it also covers whatever the user has mapped there.
 */
#include "settings/keyboard_layout.hpp"

#include <array>
#include <stdexcept>
#include <QKeySequence>
#include <QString>
#include "settings/configuration.hpp"

namespace
{
// A row's position is the number of its jam key, so rows must stay in the order of the JamKey
// values.
struct JamKeyRow
{
    const char* storedName;
    const char* qwerty;
    const char* qwertz;
    const char* azerty;
};

// One row per jam key, in jam-key order. The AZERTY texts of HighCS, HighAS and
// HighHighCS are the single characters É, È and Ç (two UTF-8 bytes each): the keys
// that carry those letters unshifted on a French keyboard.
constexpr std::array<JamKeyRow, keyboardJamKeyCount> jamKeyRows = {{
    {"lowC", "Z", "Y", "W"},
    {"lowCS", "S", "S", "S"},
    {"lowD", "X", "X", "X"},
    {"lowDS", "D", "D", "D"},
    {"lowE", "C", "C", "C"},
    {"lowF", "V", "V", "V"},
    {"lowFS", "G", "G", "G"},
    {"lowG", "B", "B", "B"},
    {"lowGS", "H", "H", "H"},
    {"lowA", "N", "N", "N"},
    {"lowAS", "J", "J", "J"},
    {"lowB", "M", "M", ","},
    {"lowHighC", ",", ",", ";"},
    {"lowHighCS", "L", "L", "L"},
    {"lowHighD", ".", ".", "."},
    {"highC", "Q", "Q", "A"},
    {"highCS", "2", "2", "\xC3\x89"},
    {"highD", "W", "W", "Z"},
    {"highDS", "3", "3", "\""},
    {"highE", "E", "E", "E"},
    {"highF", "R", "R", "R"},
    {"highFS", "5", "5", "("},
    {"highG", "T", "T", "T"},
    {"highGS", "6", "6", "-"},
    {"highA", "Y", "Z", "Y"},
    {"highAS", "7", "7", "\xC3\x88"},
    {"highB", "U", "U", "U"},
    {"highHighC", "I", "I", "I"},
    {"highHighCS", "9", "9", "\xC3\x87"},
    {"highHighD", "O", "O", "O"},
}};

// Throws for CUSTOM and for any number outside the enum, since neither has a column.
const char* rowText(const JamKeyRow& row, KeyboardLayout layout)
{
    switch (layout) {
    case KeyboardLayout::QWERTY:
        return row.qwerty;
    case KeyboardLayout::QWERTZ:
        return row.qwertz;
    case KeyboardLayout::AZERTY:
        return row.azerty;
    default:
        throw std::out_of_range("not a built-in keyboard layout");
    }
}

JamKeyLayout buildLayout(KeyboardLayout layout)
{
    JamKeyLayout keys;
    for (int32_t key = 0; key < keyboardJamKeyCount; ++key) {
        // emplace keeps the first entry of a repeated text, so a text used twice in one column
        // would leave the later jam key out of the map.
        keys.emplace(rowText(jamKeyRows[key], layout), static_cast<JamKey>(key));
    }
    return keys;
}

size_t rowIndex(JamKey key)
{
    // Checked while still signed, before the value is used as an array index.
    const auto index = static_cast<int32_t>(key);
    if (index < 0 || index >= keyboardJamKeyCount) throw std::out_of_range("no keyboard jam key");
    return static_cast<size_t>(index);
}
}  // namespace

const std::unordered_map<KeyboardLayout, JamKeyLayout>& builtInKeyboardLayouts()
{
    static const std::unordered_map<KeyboardLayout, JamKeyLayout> layouts = {
        {KeyboardLayout::QWERTY, buildLayout(KeyboardLayout::QWERTY)},
        {KeyboardLayout::QWERTZ, buildLayout(KeyboardLayout::QWERTZ)},
        {KeyboardLayout::AZERTY, buildLayout(KeyboardLayout::AZERTY)}};
    return layouts;
}

std::string builtInKeyText(KeyboardLayout layout, JamKey key) { return rowText(jamKeyRows[rowIndex(key)], layout); }

std::string jamKeyStoredName(JamKey key) { return jamKeyRows[rowIndex(key)].storedName; }

JamKey lookUpJamKey(int key, std::weak_ptr<Configuration> configuration)
{
    // Holding the shared pointer keeps the configuration alive while its layouts are searched.
    const auto config = configuration.lock();
    if (!config) throw std::logic_error("The configuration is gone");
    const auto& layouts = config->getMappingLayouts();
    // The configured number may match no enumerator; the failed search below catches that.
    const auto found = layouts.find(static_cast<KeyboardLayout>(config->getNoteEntryLayout()));
    if (found == layouts.end()) throw std::out_of_range("Unmapped Layout");

    const QKeySequence pressed(key);
    for (const auto& [text, jamKey] : found->second) {
        // The size is given in bytes, not characters: É has two.
        const QKeySequence entry(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())),
                                 QKeySequence::NativeText);
        // Parsed keys are compared rather than texts, hence the scan instead of a map search. A
        // text such as "Z, X" matches a pressed Z only partially and is passed over. If two texts
        // parse to the same key, the map's unspecified order decides which jam key is returned.
        if (pressed.matches(entry) == QKeySequence::ExactMatch) return jamKey;
    }
    throw std::invalid_argument("Unmapped key");
}
