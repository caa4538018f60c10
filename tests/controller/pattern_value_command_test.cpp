// The pattern commands that change cells in place: erase, transpose, change
// values, replace the instrument and turn a note into an echo-buffer access.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "controller/change_values_in_pattern_command.hpp"
#include "controller/erase_cells_in_pattern_command.hpp"
#include "controller/replace_instrument_in_pattern_command.hpp"
#include "controller/set_echo_buffer_access_command.hpp"
#include "controller/transpose_note_in_pattern_command.hpp"
#include "controller/command_test_fixture.hpp"

namespace
{
using namespace command_test;

// Each test prepares cells, takes the whole state as text, runs one command through the shared
// history and compares the touched cells, then usually undoes it and expects the earlier text
// again. Comparing the full state also catches a change outside the span. Spans include both ends,
// and columns count 0 for the note, 1 instrument, 2 volume, then id and value of each effect in
// turn, up to 10.
class PatternValueCommandTest : public command_test::ModuleCommandTest
{
protected:
    // Gives the step a value in every column, so that any column a command empties by mistake
    // shows up in the description.
    void setAll(int track, int index, int note, int instrument, int volume, int value)
    {
        Step& target = step(track, index);
        target.setNoteNumber(note);
        target.setInstrumentNumber(instrument);
        target.setVolume(volume);
        for (int e = 0; e < Step::effectColumnCount; ++e) {
            target.setEffectId(e, "0A");
            target.setEffectValue(e, value);
        }
    }
};

TEST_F(PatternValueCommandTest, AnEraseAcrossTracksEmptiesExactlyTheSpan)
{
    for (int track = 0; track <= 4; ++track)
        setAll(track, 2, 20, 1, 2, 3);
    const std::string before = state();
    // The span runs from track 1, column 5 to track 3, column 2, on step 2 alone. Track 1
    // therefore loses effects 1 to 3, track 2 everything, and track 3 its note, instrument and
    // volume. Tracks 0 and 4 are filled only to show that the neighbours survive.
    run<EraseCellsInPatternCommand>(0, 1, 5, 0, 2, 3, 2, 2);
    EXPECT_EQ(describe(step(0, 2)), "20 1 2 0A:3 0A:3 0A:3 0A:3");
    EXPECT_EQ(describe(step(1, 2)), "20 1 2 0A:3 --:-1 --:-1 --:-1");
    EXPECT_EQ(describe(step(2, 2)), "-1 -1 -1 --:-1 --:-1 --:-1 --:-1");
    EXPECT_EQ(describe(step(3, 2)), "-1 -1 -1 0A:3 0A:3 0A:3 0A:3");
    EXPECT_EQ(describe(step(4, 2)), "20 1 2 0A:3 0A:3 0A:3 0A:3");
    history.undo();
    EXPECT_EQ(state(), before);
}

TEST_F(PatternValueCommandTest, TransposingClampsNotesAndLeavesOtherNoteValues)
{
    const int notes[] = {94, 3, -2, -3, -6, -1, 50};
    for (int index = 0; index < 7; ++index)
        step(1, index).setNoteNumber(notes[index]);
    step(2, 0).setNoteNumber(94);
    const std::string before = state();

    // Only values from 0 up are notes: 94 + 12 = 106 stops at 95, while -1 (empty), -2 (key off)
    // and the echo notes stay as they are.
    run<TransposeNoteInPatternCommand>(0, 1, 0, 0, 1, 6, 12);
    const int up[] = {95, 15, -2, -3, -6, -1, 62};
    for (int index = 0; index < 7; ++index)
        EXPECT_EQ(step(1, index).getNoteNumber(), up[index]) << index;
    EXPECT_EQ(step(2, 0).getNoteNumber(), 94);
    // Subtracting the 12 again would turn the clamped 95 into 83, so the undo has to bring back
    // the stored 94.
    history.undo();
    EXPECT_EQ(state(), before);

    // Now tracks 1 to 2 and steps 0 to 1: 3 - 12 stops at 0, and 94 - 12 gives 82.
    run<TransposeNoteInPatternCommand>(0, 1, 0, 0, 2, 1, -12);
    EXPECT_EQ(step(1, 1).getNoteNumber(), 0);
    EXPECT_EQ(step(2, 0).getNoteNumber(), 82);
    history.undo();
    EXPECT_EQ(state(), before);
    // A span whose first track lies after its last is refused, not swapped.
    EXPECT_THROW(run<TransposeNoteInPatternCommand>(0, 2, 0, 0, 1, 1, 1), std::invalid_argument);
}

TEST_F(PatternValueCommandTest, ChangedValuesStayWithinTheirColumnsAndUndoExactly)
{
    struct Case
    {
        const char* name;
        int track;
        int column;
        int value;
        int delta;
        bool reversed;
        int changed;
    };
    // The upper limit depends on the column and, for volume, on the track's sound source. Reversed
    // order turns the delta round for FM volume only: 40 with +1 becomes 39, but SSG still goes
    // from 4 to 5. The huge delta checks that 9 + 2147483647, too large for an int, ends at 255.
    const Case cases[] = {
        {"instrument at the top", fmTrack, 1, 127, 1, false, 127},
        {"instrument at the bottom", fmTrack, 1, 3, -16, false, 0},
        {"volume at the bottom", adpcmTrack, 2, 5, -16, false, 0},
        {"effect value at the top", fmTrack, 6, 250, 16, false, 255},
        {"reversed FM volume", fmTrack, 2, 40, 1, true, 39},
        {"reversed order leaves SSG", ssgTrack, 2, 4, 1, true, 5},
        {"FM volume unreversed", fmTrack, 2, 40, 1, false, 41},
        {"FM volume at 127", fmTrack, 2, 127, 16, false, 127},
        {"SSG volume at 15", ssgTrack, 2, 15, 1, false, 15},
        {"rhythm volume at 31", rhythmTrack, 2, 30, 16, false, 31},
        {"ADPCM volume at 255", adpcmTrack, 2, 250, 16, false, 255},
        {"a huge delta", fmTrack, 4, 9, 2147483647, false, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Several cases share a track, so the step is emptied first.
        step(c.track, 0).clear();
        step(c.track, 0).setNoteNumber(30);
        step(c.track, 0).setEffectId(1, "0A");
        writeCellNumber(step(c.track, 0), c.column, c.value);
        const std::string before = state();
        // The span covers columns 0 to 10, so the note and the effect id lie inside it and must
        // still come through unchanged.
        run<ChangeValuesInPatternCommand>(0, c.track, 0, 0, 0, c.track, 10, 0, c.delta, c.reversed);
        EXPECT_EQ(readCellNumber(step(c.track, 0), c.column), c.changed);
        EXPECT_EQ(step(c.track, 0).getNoteNumber(), 30);
        EXPECT_EQ(step(c.track, 0).getEffectId(1), "0A");
        history.undo();
        EXPECT_EQ(state(), before);
    }
}

TEST_F(PatternValueCommandTest, ChangingValuesNeverFillsAnEmptyCell)
{
    step(fmTrack, 3).setInstrumentNumber(4);
    // An empty cell holds -1; treated as a number, it would become 0, which is a real instrument
    // or volume.
    run<ChangeValuesInPatternCommand>(0, fmTrack, 0, 0, 0, ssgTrack, 10, 5, 1, false);
    EXPECT_EQ(describe(step(fmTrack, 3)), "-1 5 -1 --:-1 --:-1 --:-1 --:-1");
    EXPECT_FALSE(step(fmTrack, 2).hasEvent());
    EXPECT_FALSE(step(ssgTrack, 5).hasEvent());
}

TEST_F(PatternValueCommandTest, ReplacingTheInstrumentSkipsStepsWithoutOne)
{
    step(3, 0).setInstrumentNumber(1);
    step(3, 2).setInstrumentNumber(2);
    step(4, 1).setInstrumentNumber(3);
    step(5, 1).setInstrumentNumber(8);  // outside the tracks
    const std::string before = state();
    run<ReplaceInstrumentInPatternCommand>(0, 3, 0, 0, 4, 2, 9);
    EXPECT_EQ(step(3, 0).getInstrumentNumber(), 9);
    EXPECT_EQ(step(3, 1).getInstrumentNumber(), -1);
    EXPECT_EQ(step(3, 2).getInstrumentNumber(), 9);
    EXPECT_EQ(step(4, 1).getInstrumentNumber(), 9);
    EXPECT_EQ(step(5, 1).getInstrumentNumber(), 8);
    history.undo();
    EXPECT_EQ(state(), before);
    for (const int refused : {128, -1})
        EXPECT_THROW(run<ReplaceInstrumentInPatternCommand>(0, 3, 0, 0, 4, 2, refused), std::out_of_range);
}

TEST_F(PatternValueCommandTest, AnEchoAccessIsUndoneToExactlyTheNoteBefore)
{
    // The notes before are a key off, a real note, an empty cell and an echo access. Note -5 with
    // buffer 2 is the case where the command writes the value already there.
    for (const int previous : {-2, 37, -1, -5}) {
        for (int buffer = 0; buffer <= 3; ++buffer) {
            SCOPED_TRACE(::testing::Message() << "note " << previous << " buffer " << buffer);
            setAll(2, 1, previous, 6, 7, 8);
            run<SetEchoBufferAccessCommand>(0, 2, 0, 1, buffer);
            EXPECT_EQ(describe(step(2, 1)), std::to_string(-3 - buffer) + " 6 7 0A:8 0A:8 0A:8 0A:8");
            history.undo();
            EXPECT_EQ(step(2, 1).getNoteNumber(), previous);
        }
    }
    // Buffers end at 3. Buffer -1 would work out as -3 + 1 = -2, which is a key off.
    EXPECT_THROW(run<SetEchoBufferAccessCommand>(0, 2, 0, 1, 4), std::out_of_range);
    EXPECT_THROW(run<SetEchoBufferAccessCommand>(0, 2, 0, 1, -1), std::out_of_range);
}
}  // namespace
