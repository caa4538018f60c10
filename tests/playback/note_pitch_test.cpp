/*
 * Checks two ways to make a pitch position: noteNumberToNote clamps a plain number to the range of
 * the table, while normalizeNote carries an out-of-range fine into the note and the note into the
 * octave, then clamps.
 */
#include "playback/note_pitch.hpp"

#include <gtest/gtest.h>

#include "model/pitch_tables.hpp"

namespace
{
using pitch_tables::tableSize;

TEST(NotePitch, NoteNumbersBecomePositions)
{
    struct Case
    {
        int number, octave, note, fine;
    };
    // 57 is 4 * 12 + 9. From 96 on the result is the very top position, with fine 31 where 95 has
    // 0.
    for (const Case& c : {Case{-1, 0, 0, 0}, Case{0, 0, 0, 0}, Case{57, 4, 9, 0}, Case{95, 7, 11, 0},
                          Case{96, 7, 11, 31}, Case{500, 7, 11, 31}}) {
        SCOPED_TRACE(c.number);
        const NotePitch pitch = noteNumberToNote(c.number);
        EXPECT_EQ(pitch.octave, c.octave);
        EXPECT_EQ(pitch.note, c.note);
        EXPECT_EQ(pitch.fine, c.fine);
        EXPECT_FALSE(pitch.needsNormalizing);
    }
}

TEST(NotePitch, NormalisingCarriesAndClamps)
{
    struct Case
    {
        int octave, note, fine;
        int wantOctave, wantNote, wantFine;
    };
    // 70 is 2 * 32 + 6, so two semitones carry and 6 stay. -70 carries -2 and keeps -6, which
    // borrows an octave: 3, 10, -6.
    const Case cases[] = {
        {3, 14, 0, 4, 2, 0},    {3, -1, 0, 2, 11, 0},   {4, 0, -5, 4, 0, -5},       {0, 0, -1, 0, 0, 0},
        {0, 1, -40, 0, 0, 0},   {7, 11, 32, 7, 11, 31}, {-1, 11, 31, 0, 0, 0},      {4, 0, 70, 4, 2, 6},
        {4, 0, -70, 3, 10, -6}, {3, -25, 0, 0, 11, 0},  {0, 0, 1 << 24, 7, 11, 31},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.octave << " " << c.note << " " << c.fine);
        const NotePitch pitch = normalizeNote(c.octave, c.note, c.fine);
        EXPECT_EQ(pitch.octave, c.wantOctave);
        EXPECT_EQ(pitch.note, c.wantNote);
        EXPECT_EQ(pitch.fine, c.wantFine);
        EXPECT_GE(pitch.pitchIndex(), 0);
        EXPECT_LT(pitch.pitchIndex(), tableSize);
    }
    // A negative fine names the same index as the carried form.
    EXPECT_EQ(normalizeNote(4, 0, -5).pitchIndex(), normalizeNote(3, 11, 27).pitchIndex());
}
}  // namespace
