// The pattern commands that rearrange or compute the cells of a selection inside
// its own rows: expand, shrink, interpolate and reverse.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controller/expand_pattern_command.hpp"
#include "controller/interpolate_pattern_command.hpp"
#include "controller/reverse_pattern_command.hpp"
#include "controller/shrink_pattern_command.hpp"
#include "controller/command_test_fixture.hpp"

namespace
{
using command_test::describe;
// Columns 0 and 1 hold the note and the instrument.
constexpr int volumeColumn = 2;

// Most cases work on a single column of volumes on track 1. They begin at step 2 and not at 0, so
// a command that confuses a row of the selection with a step of the pattern gives wrong volumes.
class PatternRearrangeTest : public command_test::ModuleCommandTest
{
protected:
    /// The volumes of track 1 from step 2 on.
    void setVolumes(const std::vector<int>& volumes)
    {
        for (std::size_t i = 0; i < volumes.size(); ++i)
            step(1, 2 + static_cast<int>(i)).setVolume(volumes[i]);
    }
    std::vector<int> volumes(int count)
    {
        std::vector<int> found;
        for (int i = 0; i < count; ++i)
            found.push_back(step(1, 2 + i).getVolume());
        return found;
    }

    template <class Command>
    void onVolumes(int rows)
    {
        // The selection is given as first track, column, order and step, then last track, column
        // and step. The last step is included, hence the - 1: four rows are steps 2 to 5.
        run<Command>(0, 1, volumeColumn, 0, 2, 1, volumeColumn, 2 + rows - 1);
    }
};

TEST_F(PatternRearrangeTest, ExpandingAndShrinkingMoveRowsApartAndTogether)
{
    using Volumes = std::vector<int>;
    struct Case
    {
        const char* name;
        bool expand;
        Volumes before;
        Volumes after;
    };
    // Expanding moves row n to row 2n and empties the rows between; rows that would leave the
    // selection are lost, so of 1, 2, 3, 4 only 1 and 2 remain. Shrinking moves row 2n to row n
    // and empties the rest, so five rows keep 1, 3 and 5.
    const Case cases[] = {
        {"expand four", true, {1, 2, 3, 4}, {1, -1, 2, -1}},
        {"expand five", true, {1, 2, 3, 4, 5}, {1, -1, 2, -1, 3}},
        {"expand one", true, {7}, {7}},
        {"shrink four", false, {1, 2, 3, 4}, {1, 3, -1, -1}},
        {"shrink five", false, {1, 2, 3, 4, 5}, {1, 3, 5, -1, -1}},
        {"shrink one", false, {7}, {7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int rows = static_cast<int>(c.before.size());
        setVolumes(c.before);
        // The marker is read back as one extra row, which shows that neither command writes past
        // the selection's last step.
        step(1, 2 + rows).setVolume(99);  // below the selection
        const std::string before = state();
        if (c.expand)
            onVolumes<ExpandPatternCommand>(rows);
        else
            onVolumes<ShrinkPatternCommand>(rows);
        EXPECT_EQ(volumes(rows + 1), [&] {
            Volumes v = c.after;
            v.push_back(99);
            return v;
        }());
        history.undo();
        EXPECT_EQ(state(), before);
    }
}

TEST_F(PatternRearrangeTest, InterpolatedValuesLieOnALineTruncatedTowardTheFirst)
{
    using Volumes = std::vector<int>;
    struct Case
    {
        Volumes before;
        Volumes after;
    };
    // From 0 to 10 over three steps the changes are 3.33 and 6.67, cut to 3 and 6; the old 50 is
    // overwritten. Downward, the change is cut and not the result: 10 - 3 = 7 and 10 - 6 = 4,
    // where rounding down would give 6 and 3. One or two rows have nothing between their ends.
    const Case cases[] = {
        {{0, 50, -1, 10}, {0, 3, 6, 10}},
        {{10, -1, -1, 0}, {10, 7, 4, 0}},
        {{-1, 5, 5, 10}, {-1, 5, 5, 10}},  // no first value
        {{4, 9}, {4, 9}},
        {{4}, {4}},
    };
    for (const Case& c : cases) {
        setVolumes(c.before);
        onVolumes<InterpolatePatternCommand>(static_cast<int>(c.before.size()));
        EXPECT_EQ(volumes(static_cast<int>(c.before.size())), c.after);
        history.undo();
        EXPECT_EQ(volumes(static_cast<int>(c.before.size())), c.before);
    }
}

TEST_F(PatternRearrangeTest, InterpolationJudgesEveryColumnByItsOwnEnds)
{
    // Notes: a key off at one end leaves them. Instruments: interpolated. Effect 0:
    // same id "--" at both ends, values only where both ends have one. Effect 1:
    // different ids, the ids between stay; values interpolated.
    const auto set = [&](int index, int note, int instrument, const char* id0, int value0, const char* id1,
                         int value1) {
        Step& s = step(0, index);
        s.setNoteNumber(note);
        s.setInstrumentNumber(instrument);
        s.setEffectId(0, id0);
        s.setEffectValue(0, value0);
        s.setEffectId(1, id1);
        s.setEffectValue(1, value1);
    };
    set(0, -2, 0, "--", 8, "0A", 0);
    set(1, 30, -1, "0P", -1, "04", -1);
    set(2, 31, 5, "0V", 3, "0V", 7);
    set(3, 60, 9, "--", -1, "0B", 90);
    // Columns 0 to 6 reach from the note to the value of effect 1, over steps 0 to 3. The
    // instrument runs from 0 to 9 and gives 3 and 6; the value of effect 1 runs from 0 to 90 and
    // gives 30 and 60.
    run<InterpolatePatternCommand>(0, 0, 0, 0, 0, 0, 6, 3);
    EXPECT_EQ(describe(step(0, 0)), "-2 0 -1 --:8 0A:0 --:-1 --:-1");
    // Both ends of effect 0 have the id "--", so the 0P between them is replaced by it. Its value
    // stays -1, because the last row has no value to draw a line to.
    EXPECT_EQ(describe(step(0, 1)), "30 3 -1 --:-1 04:30 --:-1 --:-1");
    EXPECT_EQ(describe(step(0, 2)), "31 6 -1 --:3 0V:60 --:-1 --:-1");
    EXPECT_EQ(describe(step(0, 3)), "60 9 -1 --:-1 0B:90 --:-1 --:-1");

    // Between two real notes the notes are interpolated.
    history.undo();
    // With a real note at the start, the line from 0 to 60 replaces the 30 and 31 that the key off
    // had protected.
    step(0, 0).setNoteNumber(0);
    run<InterpolatePatternCommand>(0, 0, 0, 0, 0, 0, 0, 3);
    EXPECT_EQ(step(0, 1).getNoteNumber(), 20);
    EXPECT_EQ(step(0, 2).getNoteNumber(), 40);
}

TEST_F(PatternRearrangeTest, ReversingTurnsOnlyTheSelectedCellsAndTwiceRestores)
{
    setVolumes({1, 2, 3, 4, 5});
    // The key off goes to step 3, off the middle row, because a reversal leaves the middle row
    // where it is.
    for (int i = 0; i < 5; ++i)
        step(1, 2 + i).setNoteNumber(i == 1 ? -2 : 10 + i);
    const std::string before = state();
    onVolumes<ReversePatternCommand>(5);
    EXPECT_EQ(volumes(5), (std::vector<int>{5, 4, 3, 2, 1}));
    EXPECT_EQ(step(1, 3).getNoteNumber(), -2);  // not selected: stays
    onVolumes<ReversePatternCommand>(5);
    EXPECT_EQ(state(), before);

    // A selection over notes moves key offs with their rows.
    run<ReversePatternCommand>(0, 1, 0, 0, 2, 1, 0, 6);
    // Steps 2 to 6 are mirrored around step 4, so the key off moves from step 3 to step 5 and the
    // note 14 from step 6 to step 2.
    EXPECT_EQ(step(1, 5).getNoteNumber(), -2);
    EXPECT_EQ(step(1, 2).getNoteNumber(), 14);
}
}  // namespace
