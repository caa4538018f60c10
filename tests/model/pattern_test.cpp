/*
 * Checks single steps, then patterns made of them. A pattern's size and the number of steps it
 * stores are separate: shrinking or inserting leaves steps held past the size, where getStep still
 * reaches them but content queries, transposing and the effective size do not look. Most tests
 * give steps recognisable notes, then shift or resize the pattern, and use noteAt and
 * storesExactly to see where the steps went.
 */
#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/pattern.hpp"
#include "model/step.hpp"

namespace
{
// Marks a step so that it can be recognised after it has moved.
void tag(Pattern& pattern, int index, int note) { pattern.getStep(index).setNoteNumber(note); }

// Gives -1 for a step without a note, and lets getStep's out_of_range through when the index is
// past the stored steps.
int noteAt(const Pattern& pattern, int index) { return pattern.getStep(index).getNoteNumber(); }

// True when exactly `count` steps are stored.
bool storesExactly(const Pattern& pattern, int count)
{
    // getSize cannot answer this, since it leaves out held steps, so the end of the storage is
    // probed. For a count of 9, index 8 must exist and index 9 must throw.
    try {
        pattern.getStep(count - 1);
    } catch (const std::out_of_range&) {
        return false;
    }
    EXPECT_THROW(pattern.getStep(count), std::out_of_range);
    return true;
}
}  // namespace

TEST(StepTest, EmptyStepHasNoEventAndAnythingElseHas)
{
    EXPECT_EQ(Step::emptyEffectId, "--");
    EXPECT_FALSE(Step().hasEvent());

    struct Case
    {
        const char* what;
        void (*edit)(Step&);
    };
    // One edit per case, mostly with 0, because 0 is a real note, instrument, volume or value. The
    // unset note and effect value are -1, while other negative notes such as -2 and -5 count as
    // events.
    const std::vector<Case> cases = {
        {"note", [](Step& s) { s.setNoteNumber(0); }},
        {"key off", [](Step& s) { s.setNoteNumber(-2); }},
        {"echo", [](Step& s) { s.setNoteNumber(-5); }},
        {"instrument", [](Step& s) { s.setInstrumentNumber(0); }},
        {"volume", [](Step& s) { s.setVolume(0); }},
        {"value under the empty id", [](Step& s) { s.setEffectValue(3, 0); }},
        {"id without a value", [](Step& s) { s.setEffectId(1, "0A"); }},
    };
    for (const Case& c : cases) {
        Step step;
        c.edit(step);
        EXPECT_TRUE(step.hasEvent()) << c.what;
        step.clear();
        EXPECT_FALSE(step.hasEvent()) << c.what;
        // Columns 1 and 3 are the ones the last two cases write to, so clear has to reset ids and
        // values alike.
        EXPECT_EQ(step.getEffectId(1), Step::emptyEffectId);
        EXPECT_EQ(step.getEffectValue(3), -1);
    }
}

// Ids of two characters are the usual case, but a step keeps whatever id it is
// given, of any length, in any column, apart from the others, and gives it back
// from copies that do not share it.
TEST(StepTest, EffectIdsOfAnyLengthAreKeptAndCopied)
{
    // Covers lengths below, at and above two characters, with one too long for the usual short
    // string buffer. "--" is the empty id itself, so it alone leaves the step without an event.
    const std::vector<std::string> ids = {"", "0", "0AB", "an id far longer than any short string", "0A", "--"};
    for (const std::string& id : ids) {
        SCOPED_TRACE("id \"" + id + "\"");
        Step step;
        step.setEffectId(2, id);
        EXPECT_EQ(step.getEffectId(2), id);
        EXPECT_EQ(step.getEffectIdView(2), id);
        EXPECT_EQ(step.getEffectId(1), Step::emptyEffectId);
        EXPECT_EQ(step.getEffectId(3), Step::emptyEffectId);
        EXPECT_EQ(step.hasEvent(), id != Step::emptyEffectId);

        Step copy(step);
        // Declared first so that the next line runs the assignment operator and not the copy
        // constructor.
        Step assigned;
        assigned = step;
        // The original changes after copying, once in the column under test and once in a fresh
        // one. A copy sharing its id storage would change too.
        step.setEffectId(2, "0B");
        step.setEffectId(0, "xyz");
        for (const Step* s : {&copy, &assigned}) {
            EXPECT_EQ(s->getEffectId(2), id);
            EXPECT_EQ(s->getEffectId(0), Step::emptyEffectId);
        }
        EXPECT_EQ(step.getEffectId(2), "0B");
        EXPECT_EQ(step.getEffectId(0), "xyz");

        // Back to two characters everywhere, the step is as plain as one that
        // never held another length.
        step.setEffectId(0, "--");
        step.setEffectId(2, "--");
        EXPECT_FALSE(step.hasEvent());
        copy.clear();
        EXPECT_FALSE(copy.hasEvent());
        EXPECT_EQ(copy.getEffectId(2), Step::emptyEffectId);
    }
}

TEST(StepTest, EffectColumnsOutsideZeroToThreeThrow)
{
    Step step;
    EXPECT_THROW(step.getEffectId(4), std::out_of_range);
    EXPECT_THROW(step.getEffectIdView(-1), std::out_of_range);
    EXPECT_THROW(step.setEffectId(4, "0A"), std::out_of_range);
    // A long id is tried as well as a two-character one. Both must be refused before anything is
    // stored, which the final hasEvent check confirms.
    EXPECT_THROW(step.setEffectId(-1, "long id"), std::out_of_range);
    EXPECT_THROW(step.getEffectValue(4), std::out_of_range);
    EXPECT_THROW(step.setEffectValue(-1, 0), std::out_of_range);
    EXPECT_FALSE(step.hasEvent());
}

TEST(PatternTest, NewPatternHoldsSizeEmptyStepsAndSizesAreClamped)
{
    const Pattern pattern(7, 64);
    EXPECT_EQ(pattern.getNumber(), 7);
    EXPECT_EQ(pattern.getSize(), 64u);
    EXPECT_EQ(pattern.getUsedCount(), 0);
    EXPECT_TRUE(storesExactly(pattern, 64));
    EXPECT_FALSE(pattern.hasEvent());

    // The constructor clamps to 1 and 256, whereas changeSize ignores a size outside that range.
    EXPECT_EQ(Pattern(0, 0).getSize(), 1u);
    EXPECT_EQ(Pattern(0, 100000).getSize(), 256u);
}

TEST(PatternTest, GetStepReportsTheLibraryRangeError)
{
    const Pattern pattern(0, 4);
    try {
        pattern.getStep(4);
        FAIL() << "no exception";
    } catch (const std::out_of_range& e) {
        // This is libstdc++'s own wording from vector::at, so the test is tied to that library.
        EXPECT_STREQ(e.what(), "vector::_M_range_check: __n (which is 4) >= this->size() (which is 4)");
    }
    EXPECT_THROW(pattern.getStep(-1), std::out_of_range);
}

TEST(PatternTest, EffectiveSizeEndsAtTheFirstJumpEndOrBreak)
{
    struct Case
    {
        int step;
        int column;
        const char* id;
        int value;
        // A number of steps, not an index: an end at step 15 gives 16, since the step holding the
        // effect still counts.
        std::size_t expected;
    };
    const std::vector<Case> cases = {
        {15, 2, "0D", 0, 16}, {15, 2, "0D", -1, 64},                                              // no value: ignored
        {0, 3, "0B", 5, 1},   {40, 0, "0C", 0, 41},  {63, 1, "0D", 0, 64}, {10, 0, "0V", 3, 64},  // not a pattern end
        {10, 0, "0d", 3, 64},                                                                     // ids are upper case
    };
    for (const Case& c : cases) {
        Pattern pattern(0, 64);
        pattern.getStep(c.step).setEffectId(c.column, c.id);
        // The id alone does not end a pattern. With the value left at -1, "0D" at step 15 still
        // gives the full 64.
        pattern.getStep(c.step).setEffectValue(c.column, c.value);
        EXPECT_EQ(pattern.getEffectiveSize(), c.expected) << c.id << " at " << c.step;
    }
}

TEST(PatternTest, EffectiveSizeTakesTheEarliestEndAndIgnoresStepsPastTheSize)
{
    Pattern pattern(0, 64);
    pattern.getStep(30).setEffectId(0, "0C");
    pattern.getStep(30).setEffectValue(0, 0);
    // Set second and in the last column, yet step 20 comes before step 30, so the result is 20 + 1
    // = 21.
    pattern.getStep(20).setEffectId(3, "0B");
    pattern.getStep(20).setEffectValue(3, 1);
    EXPECT_EQ(pattern.getEffectiveSize(), 21u);

    // Both effects are still stored but now lie past the size, so the size itself is the result.
    pattern.changeSize(16);
    EXPECT_EQ(pattern.getEffectiveSize(), 16u);
}

TEST(PatternTest, TransposeMovesNotesWithinRangeAndSkipsExcluded)
{
    struct Case
    {
        int note;
        int instrument;
        int semitones;
        std::vector<int> excluded;
        int expected;
    };
    // Notes stay within 0 to 95: 94 + 3 stops at 95 and 2 - 5 at 0. Negative notes are not pitches
    // and stay as they are. With INT_MAX the plain sum 40 + INT_MAX would overflow an int, so the
    // limit must be applied without forming it.
    const std::vector<Case> cases = {
        {94, 0, 3, {}, 95},    {95, 0, 3, {}, 95},       {2, 0, -5, {}, 0},       {40, 0, 12, {}, 52},
        {-1, 0, 3, {}, -1},    {-2, 0, 3, {}, -2},       {-3, 0, 3, {}, -3},      {-6, 0, -3, {}, -6},
        {40, 5, 3, {5}, 40},   {40, -1, 3, {5}, 43},  // no instrument: moved unless -1 is listed
        {40, -1, 3, {-1}, 40}, {40, 0, INT_MAX, {}, 95}, {40, 0, INT_MIN, {}, 0},
    };
    for (const Case& c : cases) {
        Pattern pattern(0, 8);
        pattern.getStep(3).setNoteNumber(c.note);
        pattern.getStep(3).setInstrumentNumber(c.instrument);
        pattern.transpose(c.semitones, c.excluded);
        EXPECT_EQ(noteAt(pattern, 3), c.expected) << c.note << " by " << c.semitones;
        EXPECT_EQ(pattern.getStep(3).getInstrumentNumber(), c.instrument);
    }
}

TEST(PatternTest, TransposeLeavesStepsPastTheSize)
{
    Pattern pattern(0, 8);
    tag(pattern, 7, 10);
    pattern.changeSize(4);
    pattern.transpose(1, {});
    // Growing back makes step 7 visible again. It reads 10 and not 11, because it was past the
    // size during the transpose.
    pattern.changeSize(8);
    EXPECT_EQ(noteAt(pattern, 7), 10);
}

TEST(PatternTest, InsertedStepPushesTheLastOnePastTheEndAndDeleteBringsItBack)
{
    Pattern pattern(0, 8);
    // Each note equals its index, so a step's origin can be read off after any shift.
    for (int i = 0; i < 8; ++i)
        tag(pattern, i, i);

    // The old step 7 moves to index 8. The size stays 8 while 9 steps are stored.
    pattern.insertStep(7);
    EXPECT_EQ(pattern.getSize(), 8u);
    EXPECT_TRUE(storesExactly(pattern, 9));
    EXPECT_EQ(noteAt(pattern, 7), -1);
    EXPECT_EQ(noteAt(pattern, 8), 7);

    // The index names the step after the one removed, so 8 is valid here although it equals the
    // size.
    pattern.deletePreviousStep(8);  // removes the inserted step 7
    EXPECT_TRUE(storesExactly(pattern, 8));
    EXPECT_EQ(noteAt(pattern, 7), 7);

    // Steps 2 to 7 move up one, which puts note 7 at index 8 again, held past the end.
    pattern.insertStep(2);
    EXPECT_EQ(noteAt(pattern, 2), -1);
    EXPECT_EQ(noteAt(pattern, 3), 2);
    pattern.deletePreviousStep(1);  // removes step 0, the held step comes back
    EXPECT_EQ(noteAt(pattern, 0), 1);
    EXPECT_EQ(noteAt(pattern, 7), 7);
    EXPECT_TRUE(storesExactly(pattern, 8));
}

TEST(PatternTest, OutOfRangeStepInsertionsAndDeletionsAreIgnored)
{
    Pattern pattern(0, 8);
    for (int i = 0; i < 8; ++i)
        tag(pattern, i, i);
    // Insertion takes 0 to 7, so the size itself is already out of range.
    for (int index : {8, 9, -1, INT_MIN})
        pattern.insertStep(index);
    // Deletion takes 1 to 8: nothing precedes step 0, and 9 is beyond the end.
    for (int index : {0, 9, -1})
        pattern.deletePreviousStep(index);
    EXPECT_TRUE(storesExactly(pattern, 8));
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(noteAt(pattern, i), i);
}

TEST(PatternTest, DeletingWithoutHeldStepsRefillsToTheSize)
{
    Pattern pattern(0, 4);
    for (int i = 0; i < 4; ++i)
        tag(pattern, i, i);
    // Removes step 3. Nothing is held to move into its place, so an empty step is added and the
    // count stays 4.
    pattern.deletePreviousStep(4);
    EXPECT_TRUE(storesExactly(pattern, 4));
    EXPECT_EQ(noteAt(pattern, 2), 2);
    EXPECT_EQ(noteAt(pattern, 3), -1);
}

TEST(PatternTest, ChangeSizeKeepsStepsAndIgnoresInvalidSizes)
{
    Pattern pattern(0, 64);
    for (int i = 0; i < 64; ++i)
        tag(pattern, i, i % 96);

    // The cast gives the largest size_t, which is what a negative size turns into.
    for (std::size_t bad : {std::size_t(0), std::size_t(257), static_cast<std::size_t>(-1)}) {
        pattern.changeSize(bad);
        EXPECT_EQ(pattern.getSize(), 64u);
    }

    pattern.changeSize(32);
    EXPECT_EQ(pattern.getSize(), 32u);
    EXPECT_EQ(pattern.getEditedStepIndices().size(), 32u);
    // Shrinking to 32 only hid steps 32 to 63, so their notes are back at once.
    pattern.changeSize(64);
    for (int i = 32; i < 64; ++i)
        EXPECT_EQ(noteAt(pattern, i), i);

    // Only 64 steps are stored so far, so the rest up to 256 must be created empty.
    pattern.changeSize(256);
    EXPECT_TRUE(storesExactly(pattern, 256));
    EXPECT_EQ(noteAt(pattern, 255), -1);
}

TEST(PatternTest, ClearDropsHeldStepsAndKeepsNumberSizeAndCount)
{
    Pattern pattern(9, 8);
    for (int i = 0; i < 8; ++i)
        tag(pattern, i, i);
    // Makes a ninth stored step, so that clear has a held one to drop.
    pattern.insertStep(0);
    pattern.clear();
    EXPECT_EQ(pattern.getNumber(), 9);
    EXPECT_EQ(pattern.getSize(), 8u);
    EXPECT_TRUE(storesExactly(pattern, 8));
    EXPECT_FALSE(pattern.hasEvent());
}

TEST(PatternTest, CloneCopiesEveryStoredStepUnderTheNewNumber)
{
    Pattern pattern(1, 8);
    tag(pattern, 7, 70);
    pattern.insertStep(0);  // step 7 is now held past the end
    tag(pattern, 0, 5);

    const Pattern copy = pattern.clone(42);
    EXPECT_EQ(copy.getNumber(), 42);
    EXPECT_EQ(copy.getSize(), 8u);
    EXPECT_EQ(copy.getUsedCount(), 0);
    // The held step is copied too, so an undo by deletion would still work on the clone: note 70
    // sits at index 8.
    EXPECT_TRUE(storesExactly(copy, 9));
    EXPECT_EQ(noteAt(copy, 0), 5);
    EXPECT_EQ(noteAt(copy, 8), 70);
}

TEST(PatternTest, ContentQueriesLookAtTheFirstSizeStepsOnly)
{
    Pattern pattern(0, 16);
    // Instrument 3 is used twice and the steps are filled out of order, yet the results hold it
    // once and list the indices ascending.
    pattern.getStep(9).setInstrumentNumber(3);
    pattern.getStep(2).setInstrumentNumber(7);
    pattern.getStep(4).setInstrumentNumber(3);
    // A volume alone makes the step edited but adds no instrument.
    pattern.getStep(6).setVolume(10);
    pattern.getStep(12).setInstrumentNumber(1);

    // Step 9 is now the last one seen, so step 12 and its instrument 1 drop out of both results.
    pattern.changeSize(10);
    EXPECT_EQ(pattern.getRegisteredInstruments(), (std::set<int>{3, 7}));
    EXPECT_EQ(pattern.getEditedStepIndices(), (std::vector<int>{2, 4, 6, 9}));

    pattern.changeSize(2);
    EXPECT_FALSE(pattern.hasEvent());
    EXPECT_TRUE(pattern.getRegisteredInstruments().empty());
    EXPECT_TRUE(pattern.getEditedStepIndices().empty());
}
