#include "playback/note_pitch.hpp"

namespace
{
constexpr int highestOctave = 7;

NotePitch makePitch(int octave, int note, int fine)
{
    NotePitch pitch;
    pitch.octave = octave;
    pitch.note = note;
    pitch.fine = fine;
    return pitch;
}

long long floorDiv(long long value, long long divisor)
{
    long long quotient = value / divisor;
    if (value % divisor != 0 && value < 0) --quotient;
    return quotient;
}
}  // namespace

NotePitch noteNumberToNote(int noteNumber)
{
    if (noteNumber < 0) return makePitch(0, 0, 0);
    if (noteNumber >= 96) return makePitch(highestOctave, 11, 31);
    return makePitch(noteNumber / 12, noteNumber % 12, 0);
}

NotePitch normalizeNote(int octave, int note, int fine)
{
    // Fine steps keep their sign (truncating division): the index is linear, so a
    // negative fine still names the exact position.
    const int newFine = fine % 32;
    // Semitones wrap with flooring, so that -1 is note 11 of the octave below.
    // Wide arithmetic: a long portamento may push the fields far out of range.
    const long long semitones = static_cast<long long>(note) + fine / 32;
    const long long octaveCarry = floorDiv(semitones, 12);
    const int newNote = static_cast<int>(semitones - 12 * octaveCarry);
    const long long newOctave = octave + octaveCarry;

    if (newOctave < 0 || (newOctave == 0 && newNote == 0 && newFine < 0)) return makePitch(0, 0, 0);
    if (newOctave > highestOctave) return makePitch(highestOctave, 11, 31);
    return makePitch(static_cast<int>(newOctave), newNote, newFine);
}

int noteToKeyNumber(const NotePitch& pitch) { return pitch.octave * 12 + pitch.note; }
