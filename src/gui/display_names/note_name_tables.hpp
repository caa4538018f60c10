#pragma once

#include <QString>
#include <array>
#include <unordered_map>

/// How note letters are written: English (B, Bb) or German (H, B).
enum class NotationSystem : int
{
    ENGLISH = 0,
    GERMAN = 1
};

/// The process-wide speller of notes. A pitch is spelled after the key signature in
/// force (21 keys, 0 to 20; key 6 is the plain all-sharp set) and the chosen notation
/// system. Keys or systems outside the tables throw std::out_of_range.
class NoteNameTables
{
public:
    using NameRow = std::array<QString, 12>;
    using TableSet = std::unordered_map<int, NameRow>;

    /// The single manager; the first call makes it, with English names current.
    static NoteNameTables& getManager();

    /// Makes the names of that system current; nobody is notified.
    void setNotationSystem(NotationSystem system);

    /// The name of pitch class 0-11 under the key.
    QString getNoteName(int pitchClass, int key) const;
    /// Three characters for note 0-95: the name padded with "-" to two characters,
    /// then the octave ("C-4", "C#4", "Ax0").
    QString getNoteString(int note, int key) const;
    /// The key's own name: its row's entry at its tonic.
    QString getKeyName(int key) const;

private:
    NoteNameTables();
    std::unordered_map<int, TableSet> tableSets;
    const TableSet* current;
};
