/*
 * Spells pitches by key signature and notation system. The English table is the single source: on
 * construction it is copied into one table set as it stands and into a second one with the German
 * letters put in. A pointer selects the set in force and the lookups go through it, so a switch of
 * notation changes what later calls return but no string already handed out.
 */
#include "gui/display_names/note_name_tables.hpp"

#include <stdexcept>

namespace
{
// Number of rows in both tables below.
constexpr int keyCount = 21;

// Pitch class of each key's tonic, shared by both systems.
constexpr std::array<int, keyCount> tonics = {0, 1, 1, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 8, 8, 9, 10, 10, 11, 11, 0};

// English spelling per key, pitch classes 0 (C) to 11 (B). "x" after a letter is a
// double sharp, an upper-case "B" after a letter a double flat.
constexpr const char* englishNames[keyCount][12] = {
    {"C", "Db", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B"},
    {"B#", "C#", "D", "D#", "E", "E#", "F#", "Fx", "G#", "A", "A#", "B"},
    {"C", "Db", "EB", "Eb", "Fb", "F", "Gb", "G", "Ab", "BB", "Bb", "Cb"},
    {"C", "C#", "D", "Eb", "E", "F", "F#", "G", "G#", "A", "Bb", "B"},
    {"B#", "C#", "Cx", "D#", "E", "E#", "F#", "Fx", "G#", "Gx", "A#", "B"},
    {"C", "Db", "D", "Eb", "Fb", "F", "Gb", "G", "Ab", "A", "Bb", "Cb"},
    {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"},
    {"DB", "Db", "EB", "Eb", "Fb", "GB", "Gb", "AB", "Ab", "BB", "Bb", "Cb"},
    {"B#", "C#", "Cx", "D#", "Dx", "E#", "F#", "Fx", "G#", "Gx", "A#", "Ax"},
    {"C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab", "A", "Bb", "B"},
    {"B#", "C#", "D", "D#", "E", "E#", "F#", "G", "G#", "A", "A#", "B"},
    {"C", "Db", "EB", "Eb", "Fb", "F", "Gb", "AB", "Ab", "BB", "Bb", "Cb"},
    {"C", "C#", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B"},
    {"B#", "C#", "Cx", "D#", "E", "E#", "F#", "Fx", "G#", "A", "A#", "B"},
    {"C", "Db", "D", "Eb", "Fb", "F", "Gb", "G", "Ab", "BB", "Bb", "Cb"},
    {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "Bb", "B"},
    {"B#", "C#", "Cx", "D#", "Dx", "E#", "F#", "Fx", "G#", "Gx", "A#", "B"},
    {"C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab", "A", "Bb", "Cb"},
    {"C", "C#", "D", "D#", "E", "E#", "F#", "G", "G#", "A", "A#", "B"},
    {"DB", "Db", "EB", "Eb", "Fb", "F", "Gb", "AB", "Ab", "BB", "Bb", "Cb"},
    {"B#", "C#", "Cx", "D#", "Dx", "E#", "Ex", "Fx", "G#", "Gx", "A#", "Ax"},
};

// German letters: B flat is "B" and B is "H"; the replacement applies to whole names.
QString toGerman(const QString& english)
{
    // Each test returns at once, so the "B" made from "Bb" is not turned into "H" by the next
    // line. Names such as "Eb" or "GB" match nothing and stay as they are.
    if (english == "Bb") return "B";
    if (english == "B") return "H";
    if (english == "B#") return "H#";
    if (english == "BB") return "HB";
    return english;
}

NoteNameTables::TableSet makeTableSet(bool german)
{
    NoteNameTables::TableSet set;
    for (int key = 0; key < keyCount; ++key) {
        NoteNameTables::NameRow row;
        for (int pitch = 0; pitch < 12; ++pitch) {
            const QString name = QString::fromLatin1(englishNames[key][pitch]);
            row[static_cast<std::size_t>(pitch)] = german ? toGerman(name) : name;
        }
        set.emplace(key, row);
    }
    return set;
}

const QString& entry(const NoteNameTables::TableSet& set, int key, int pitchClass)
{
    // The array index below is unchecked, so the pitch class is tested here; a wrong key is caught
    // by at().
    if (pitchClass < 0 || pitchClass > 11) throw std::out_of_range("Invalid pitch class");
    return set.at(key)[static_cast<std::size_t>(pitchClass)];
}
}  // namespace

NoteNameTables::NoteNameTables()
{
    tableSets.emplace(static_cast<int>(NotationSystem::ENGLISH), makeTableSet(false));
    tableSets.emplace(static_cast<int>(NotationSystem::GERMAN), makeTableSet(true));
    // Points into tableSets. Nothing is added or removed after this, so the pointer stays valid as
    // long as the manager lives.
    current = &tableSets.at(static_cast<int>(NotationSystem::ENGLISH));
}

NoteNameTables& NoteNameTables::getManager()
{
    // Built on the first call; the language guarantees a single construction even when threads
    // meet here.
    static NoteNameTables manager;
    return manager;
}

// For an unknown system at() throws before the assignment, so the old set stays in force.
void NoteNameTables::setNotationSystem(NotationSystem system) { current = &tableSets.at(static_cast<int>(system)); }

QString NoteNameTables::getNoteName(int pitchClass, int key) const { return entry(*current, key, pitchClass); }

QString NoteNameTables::getNoteString(int note, int key) const
{
    // The negative width pads on the right. In key 6 note 61 is pitch class 1 of octave 5, "C#5";
    // in key 3 note 58 is "Bb4" in English and "B-4" in German.
    return QString("%1%2").arg(getNoteName(note % 12, key), -2, QChar('-')).arg(note / 12);
}

QString NoteNameTables::getKeyName(int key) const
{
    // Tested before tonics is read, because its [] does not check the index.
    if (key < 0 || key >= keyCount) throw std::out_of_range("Invalid key signature");
    // Keys 1 and 2 share tonic 1, but their rows spell it "C#" and "Db".
    return entry(*current, key, tonics[static_cast<std::size_t>(key)]);
}
