#pragma once

#include <QString>
#include <array>

/// Stand-in until the full speller of note names lands: English sharp names only,
/// whatever the key. Same interface as the real class for what the editors use.
class NoteNameTables
{
public:
    static NoteNameTables& getManager();

    /// The name of pitch class 0-11 under the key.
    QString getNoteName(int pitchClass, int key) const;
    /// Three characters for note 0-95: the name padded with "-" to two characters,
    /// then the octave ("C-4", "C#4").
    QString getNoteString(int note, int key) const;

private:
    NoteNameTables() = default;
};
