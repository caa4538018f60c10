// Blocks of pattern cells: the cell grid and its text form, and the four pastes.

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "controller/paste_copied_data_to_pattern_command.hpp"
#include "controller/paste_insert_copied_data_to_pattern_command.hpp"
#include "controller/paste_mix_copied_data_to_pattern_command.hpp"
#include "controller/paste_overwrite_copied_data_to_pattern_command.hpp"
#include "controller/pattern_cells.hpp"
#include "controller/command_test_fixture.hpp"

namespace
{
using command_test::describe;

// Selects which of the four commands paste() runs, so that one table of cases can serve several of
// them.
enum class Paste
{
    PLAIN,
    MIX,
    OVERWRITE,
    INSERT
};

const char* nameOf(Paste paste)
{
    switch (paste) {
    case Paste::PLAIN:
        return "paste";
    case Paste::MIX:
        return "mix";
    case Paste::OVERWRITE:
        return "overwrite";
    case Paste::INSERT:
        return "insert";
    }
    // Reached only for a value outside the enumerators, since each of them returns above; it gives
    // the function a result on that path too.
    return "";
}

class PatternPasteTest : public command_test::ModuleCommandTest
{
protected:
    // The cells start at the given track, column and step. The other two positions stay 0, so the
    // cases need not name them.
    void paste(Paste kind, int track, int column, int step, const CellBlock& cells)
    {
        switch (kind) {
        case Paste::PLAIN:
            run<PasteCopiedDataToPatternCommand>(0, track, column, 0, step, cells);
            break;
        case Paste::MIX:
            run<PasteMixCopiedDataToPatternCommand>(0, track, column, 0, step, cells);
            break;
        case Paste::OVERWRITE:
            run<PasteOverwriteCopiedDataToPatternCommand>(0, track, column, 0, step, cells);
            break;
        case Paste::INSERT:
            run<PasteInsertCopiedDataToPatternCommand>(0, track, column, 0, step, cells);
            break;
        }
    }
};

TEST(PatternCellsTest, SpansCountTheirCellsAcrossTracks)
{
    struct Case
    {
        int beginTrack, beginColumn, endTrack, endColumn, cells;
    };
    // A track has 11 cell columns: note, instrument, volume and four pairs of effect id and value.
    // The count is tracks apart * 11 + end column - begin column + 1, so {2, 5, 3, 2} gives 11 + 2
    // - 5 + 1 = 9.
    const Case cases[] = {
        {0, 0, 0, 0, 1}, {0, 0, 0, 10, 11}, {2, 5, 3, 2, 9}, {0, 3, 2, 0, 20}, {4, 10, 5, 0, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(countCellColumns(c.beginTrack, c.beginColumn, c.endTrack, c.endColumn), c.cells);
    // An end before its beginning is refused, by track or by column, and so is column 11, because
    // columns run from 0 to 10.
    EXPECT_THROW(countCellColumns(1, 0, 0, 5), std::invalid_argument);
    EXPECT_THROW(countCellColumns(0, 5, 0, 4), std::invalid_argument);
    EXPECT_THROW(countCellColumns(0, 11, 1, 0), std::invalid_argument);
}

TEST_F(PatternPasteTest, CellStringsReadEveryColumnAndCrossIntoTheNextTrack)
{
    fillStep(2, 6);
    step(3, 6).setNoteNumber(-2);
    // Thirteen cells in one row are the 11 of track 2 followed by the note and instrument of track
    // 3. Numbers are written in decimal; an empty number reads "-1" and an empty effect id "--".
    const CellBlock block = readCellStrings(song(), 13, 1, 2, 0, 0, 6);
    const CellBlock expected = {{"40", "3", "10", "0A", "18", "--", "-1", "04", "52", "--", "-1", "-2", "-1"}};
    EXPECT_EQ(block, expected);

    // Column 10 is the last of its track, the value of effect 3, so the second and third cells go
    // on to the note and instrument of track 5.
    paste(Paste::PLAIN, 4, 10, 1, {{"5", "60", "7"}});
    EXPECT_EQ(step(4, 1).getEffectValue(3), 5);
    EXPECT_EQ(step(5, 1).getNoteNumber(), 60);
    EXPECT_EQ(step(5, 1).getInstrumentNumber(), 7);
}

TEST_F(PatternPasteTest, EmptyCellsEraseOnlyWithThePlainPaste)
{
    // Five cells reach from the note to the value of effect 0. The 04:52 in effect 2 lies outside
    // the block and has to survive even the plain paste.
    const CellBlock empties = {{"-1", "-1", "-1", "--", "-1"}, {"-1", "-1", "-1", "--", "-1"}};
    for (const Paste kind : {Paste::PLAIN, Paste::MIX, Paste::OVERWRITE}) {
        SCOPED_TRACE(nameOf(kind));
        fillStep(0, 0);
        fillStep(0, 1);
        const std::string filled = state();
        paste(kind, 0, 0, 0, empties);
        if (kind == Paste::PLAIN) {
            EXPECT_EQ(describe(step(0, 0)), "-1 -1 -1 --:-1 --:-1 04:52 --:-1");
            EXPECT_EQ(describe(step(0, 1)), "-1 -1 -1 --:-1 --:-1 04:52 --:-1");
        } else {
            // For the mix and the overwrite an empty cell means there is nothing to write, so the
            // filled steps stay as they are.
            EXPECT_EQ(state(), filled);
        }
        history.undo();
        EXPECT_EQ(state(), filled);
    }
}

TEST_F(PatternPasteTest, MixFillsOnlyEmptyCellsAndOverwriteOnlyFromFullOnes)
{
    struct Case
    {
        const char* name;
        Paste kind;
        CellBlock cells;
        std::function<void(Step&)> before;
        const char* after;
    };
    // Only -1 is an empty note: a key off (-2) or an echo note (-4) counts as full and blocks the
    // mix. An effect's id and value are judged apart, so "0P", "7" over --:32 fills in the id,
    // keeps the 32 and gives 0P:32.
    const Case cases[] = {
        {"mix keeps a key off",
         Paste::MIX,
         {{"50"}},
         [](Step& s) { s.setNoteNumber(-2); },
         "-2 -1 -1 --:-1 --:-1 --:-1 --:-1"},
        {"mix writes a key off into an empty note",
         Paste::MIX,
         {{"-2"}},
         [](Step&) {},
         "-2 -1 -1 --:-1 --:-1 --:-1 --:-1"},
        {"mix keeps an echo note",
         Paste::MIX,
         {{"50"}},
         [](Step& s) { s.setNoteNumber(-4); },
         "-4 -1 -1 --:-1 --:-1 --:-1 --:-1"},
        {"mix puts an id over a value",
         Paste::MIX,
         {{"-1", "-1", "-1", "0P", "7"}},
         [](Step& s) { s.setEffectValue(0, 0x20); },
         "-1 -1 -1 0P:32 --:-1 --:-1 --:-1"},
        {"mix puts a value under an id",
         Paste::MIX,
         {{"0P", "7"}},
         [](Step& s) { s.setEffectId(0, "0A"); },
         "-1 -1 -1 0A:7 --:-1 --:-1 --:-1"},
        {"overwrite keeps an id under an empty one",
         Paste::OVERWRITE,
         {{"--", "5"}},
         [](Step& s) {
             // The empty id leaves 0A in place, while the full cell "5" replaces the value 1.
             s.setEffectId(0, "0A");
             s.setEffectValue(0, 1);
         },
         "-1 -1 -1 0A:5 --:-1 --:-1 --:-1"},
        {"overwrite replaces what is there",
         Paste::OVERWRITE,
         {{"20", "-1", "9"}},
         [](Step& s) {
             // The middle cell is empty, so instrument 4 stays between the new note 20 and the new
             // volume 9.
             s.setNoteNumber(-2);
             s.setInstrumentNumber(4);
         },
         "20 4 9 --:-1 --:-1 --:-1 --:-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one step, which must be empty before each sets up its own contents.
        step(1, 0).clear();
        c.before(step(1, 0));
        const std::string before = describe(step(1, 0));
        // Rows of two cells hold an id and a value, so they start at column 3, the id of effect 0;
        // the others start at the note.
        const int column = c.cells.front().size() == 2 ? 3 : 0;
        paste(c.kind, 1, column, 0, c.cells);
        EXPECT_EQ(describe(step(1, 0)), c.after);
        history.undo();
        EXPECT_EQ(describe(step(1, 0)), before);
    }
}

TEST_F(PatternPasteTest, NumberCellsReadLikeTheStandardConversion)
{
    paste(Paste::PLAIN, 0, 0, 0, {{"12ab", " 7", "+9"}});
    EXPECT_EQ(describe(step(0, 0)), "12 7 9 --:-1 --:-1 --:-1 --:-1");
    try {
        paste(Paste::PLAIN, 0, 0, 1, {{"ab"}});
        // Without this line the test would pass even if nothing were thrown.
        ADD_FAILURE() << "letters pasted as a number";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "stoi");
    }
    // Digits that do not fit an int raise out_of_range, while a text without a number raises
    // invalid_argument.
    EXPECT_THROW(paste(Paste::PLAIN, 0, 0, 1, {{"99999999999"}}), std::out_of_range);
}

TEST_F(PatternPasteTest, ABlockThatCannotBePastedWholeChangesNothing)
{
    struct Case
    {
        const char* name;
        int track;
        int column;
        CellBlock cells;
    };
    // The numbers sit just past a limit, and the volume limit depends on the track: 127 on track
    // 0, 15 on track 6, 31 on track 9 and 255 on track 15.
    const Case cases[] = {
        {"no rows", 0, 0, {}},
        {"an empty row", 0, 0, {{}}},
        {"rows of different lengths", 0, 0, {{"1", "2"}, {"1"}}},
        {"letters in a later cell", 0, 0, {{"1", "2"}, {"3", "x"}}},
        {"note 96", 0, 0, {{"96"}}},
        {"note -7", 0, 0, {{"-7"}}},
        {"instrument 128", 0, 1, {{"128"}}},
        {"FM volume 128", 0, 2, {{"128"}}},
        {"SSG volume 16", 6, 2, {{"16"}}},
        {"rhythm volume 32", 9, 2, {{"32"}}},
        {"ADPCM volume 256", 15, 2, {{"256"}}},
        {"effect value 256", 0, 4, {{"256"}}},
        {"effect value -2", 0, 4, {{"-2"}}},
        {"an id of one character", 0, 3, {{"A"}}},
        {"an id of three characters", 0, 3, {{"0AB"}}},
        {"cells past the last track", 15, 10, {{"1", "2"}}},
        {"steps past the pattern", 0, 0, {{"1"}, {"2"}}},
        {"a column outside the track", 0, 11, {{"1"}}},
    };
    for (const Paste kind : {Paste::PLAIN, Paste::MIX, Paste::OVERWRITE, Paste::INSERT}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << nameOf(kind) << ": " << c.name);
            // Two rows from step 63 would need step 64, but a pattern ends at 63. The start is
            // chosen by the case's name, so the two texts must stay equal.
            const int firstStep = std::string(c.name) == "steps past the pattern" ? 63 : 0;
            const std::string before = state();
            EXPECT_ANY_THROW(paste(kind, c.track, c.column, firstStep, c.cells));
            EXPECT_EQ(state(), before);
        }
    }
    EXPECT_EQ(history.getUndoCount(), 0u);

    // The limits themselves are accepted.
    paste(Paste::PLAIN, 6, 0, 0, {{"95", "127", "15", "--", "255"}});
    // This covers the lowest note, -6, and the largest ADPCM volume. Any failed check would throw
    // here and end the test.
    paste(Paste::PLAIN, 15, 0, 0, {{"-6", "0", "255", "ZZ", "-1"}});
    EXPECT_EQ(history.getUndoCount(), 2u);
}

TEST_F(PatternPasteTest, InsertPushesTheColumnsCellsDownToThePlayedLength)
{
    for (int index = 0; index < 10; ++index)
        step(0, index).setNoteNumber(index);
    step(0, 7).setEffectId(0, "0D");  // a pattern break: the track plays 8 steps
    step(0, 7).setEffectValue(0, 0);
    step(1, 4).setNoteNumber(44);
    const std::string before = state();

    paste(Paste::INSERT, 0, 0, 4, {{"20"}, {"21"}});
    // Steps 0 to 7 are played. The two new rows take steps 4 and 5, the notes 4 and 5 move to
    // steps 6 and 7, and the notes 6 and 7 are pushed out. Steps 8 and 9 lie past the played
    // length and keep their notes.
    const int expected[] = {0, 1, 2, 3, 20, 21, 4, 5, 8, 9};
    for (int index = 0; index < 10; ++index)
        EXPECT_EQ(step(0, index).getNoteNumber(), expected[index]) << index;
    EXPECT_EQ(step(0, 7).getEffectId(0), "0D");  // outside the pasted column: it stays
    EXPECT_EQ(step(1, 4).getNoteNumber(), 44);
    history.undo();
    EXPECT_EQ(state(), before);

    // Rows that reach the played length leave nothing to push: a plain paste.
    paste(Paste::INSERT, 0, 0, 6, {{"30"}, {"31"}});
    EXPECT_EQ(step(0, 5).getNoteNumber(), 5);
    EXPECT_EQ(step(0, 6).getNoteNumber(), 30);
    EXPECT_EQ(step(0, 7).getNoteNumber(), 31);
    EXPECT_EQ(step(0, 8).getNoteNumber(), 8);

    // Step 8 exists in the pattern, but it is the first one not played, so an insert cannot start
    // there.
    EXPECT_THROW(paste(Paste::INSERT, 0, 0, 8, {{"1"}}), std::out_of_range);
}

TEST_F(PatternPasteTest, UndoWritesBackEveryCellOfTheBlock)
{
    // The mix leaves full cells alone; if one is changed later, the undo still
    // writes the whole block back as it was before the paste.
    fillStep(2, 3);
    const std::string before = describe(step(2, 3));
    paste(Paste::MIX, 2, 0, 3, {{"1", "2", "3"}});
    EXPECT_EQ(describe(step(2, 3)), before);
    // The volume is set directly and not through a command, so the paste is still the entry that
    // the undo takes back. It is the third column of the block and therefore among the cells
    // written back.
    step(2, 3).setVolume(77);
    history.undo();
    EXPECT_EQ(describe(step(2, 3)), before);
}
}  // namespace
