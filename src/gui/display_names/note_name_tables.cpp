#include "gui/display_names/note_name_tables.hpp"

#include <stdexcept>

namespace
{
const std::array<const char*, 12> sharpNames = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
}

NoteNameTables& NoteNameTables::getManager()
{
    static NoteNameTables manager;
    return manager;
}

QString NoteNameTables::getNoteName(int pitchClass, int /*key*/) const
{
    if (pitchClass < 0 || pitchClass > 11) throw std::out_of_range("Invalid pitch class");
    return sharpNames[static_cast<std::size_t>(pitchClass)];
}

QString NoteNameTables::getNoteString(int note, int key) const
{
    return QString("%1%2").arg(getNoteName(note % 12, key), -2, QChar('-')).arg(note / 12);
}
