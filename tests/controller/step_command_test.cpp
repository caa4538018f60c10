// The step commands: one step's note, instrument, volume and effects, the typed
// entry of two characters into one cell, and inserting and deleting steps.

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "controller/delete_previous_step_command.hpp"
#include "controller/erase_effect_in_step_command.hpp"
#include "controller/erase_effect_value_in_step_command.hpp"
#include "controller/erase_instrument_in_step_command.hpp"
#include "controller/erase_step_command.hpp"
#include "controller/erase_volume_in_step_command.hpp"
#include "controller/insert_step_command.hpp"
#include "controller/set_effect_id_to_step_command.hpp"
#include "controller/set_effect_value_to_step_command.hpp"
#include "controller/set_instrument_to_step_command.hpp"
#include "controller/set_key_off_to_step_command.hpp"
#include "controller/set_key_on_to_step_command.hpp"
#include "controller/set_volume_to_step_command.hpp"
#include "controller/command_test_fixture.hpp"

namespace
{

using namespace command_test;

// Commands run through the history, and the tests check both the cell and the number of undo
// entries. A typed character first makes a command of its own; a following one flagged as second
// entry may be merged into that command, so that a single undo takes back both. Merging needs the
// same cell, an unfinished pair and a result within the column's range, otherwise the second
// character becomes a separate entry.
class StepCommandTest : public ModuleCommandTest
{
protected:
    // Always writes to step 0 of order 0. A mask set to true means that the field is left alone
    // and its value ignored.
    void keyOn(int track, int note, bool instrumentMask, int instrument, bool volumeMask, int volume, bool reversed)
    {
        run<SetKeyOnToStepCommand>(0, track, 0, 0, note, instrumentMask, instrument, volumeMask, volume, reversed);
    }
};

TEST_F(StepCommandTest, KeyOnWithBothMasksTouchesOnlyTheNote)
{
    fillStep(fmTrack, 0);
    keyOn(fmTrack, 50, true, 7, true, 20, false);
    // Instrument 7 and volume 20 are masked, so the 3 and 10 from the filled step remain.
    EXPECT_EQ(describe(step(fmTrack, 0)), "50 3 10 0A:18 --:-1 04:52 --:-1");

    // Changed since: the undo must not bring back what the command never set.
    step(fmTrack, 0).setInstrumentNumber(9);
    step(fmTrack, 0).setVolume(99);
    history.undo();
    EXPECT_EQ(describe(step(fmTrack, 0)), "40 9 99 0A:18 --:-1 04:52 --:-1");
}

TEST_F(StepCommandTest, KeyOnStoresTheVolumeReversedAndWithinTheSourcesRange)
{
    struct Case
    {
        int track;
        int volume;
        bool reversed;
        int stored;
    };
    // Reversal stores 127 - volume, so 32 becomes 95. The limit of the source applies as well: 127
    // on SSG is stored as 15 and 40 on rhythm as 31.
    const Case cases[] = {
        {fmTrack, 32, true, 95},      {fmTrack, 0, true, 127},
        {fmTrack, 127, true, 0},      {fmTrack, 130, true, 127},  // 128 and up are not reversed, and FM ends at 127
        {fmTrack, 32, false, 32},     {ssgTrack, 127, false, 15},
        {rhythmTrack, 40, false, 31}, {adpcmTrack, 200, false, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "track " << c.track << " volume " << c.volume);
        // No case stores 5, so finding it after the undo proves that the old volume was put back.
        step(c.track, 0).setVolume(5);
        keyOn(c.track, 12, false, 2, false, c.volume, c.reversed);
        EXPECT_EQ(step(c.track, 0).getVolume(), c.stored);
        EXPECT_EQ(step(c.track, 0).getInstrumentNumber(), 2);
        history.undo();
        EXPECT_EQ(step(c.track, 0).getVolume(), 5);
    }
}

TEST_F(StepCommandTest, KeyOnReplacesKeyOffsAndEchoNotesAndUndoesToThem)
{
    // These are a key off, the first and last echo notes, an empty cell and an ordinary note; the
    // undo must return the exact number, not just an empty cell.
    for (const int previous : {-2, -3, -6, -1, 20}) {
        SCOPED_TRACE(previous);
        step(fmTrack, 0).setNoteNumber(previous);
        keyOn(fmTrack, 60, false, -1, true, 0, false);
        EXPECT_EQ(step(fmTrack, 0).getNoteNumber(), 60);
        EXPECT_EQ(step(fmTrack, 0).getInstrumentNumber(), -1);  // -1 erases the instrument
        history.undo();
        EXPECT_EQ(step(fmTrack, 0).getNoteNumber(), previous);
    }
}

TEST_F(StepCommandTest, InvalidNotesAndInstrumentsAreRefusedBeforeAnyChange)
{
    fillStep(fmTrack, 0);
    const std::string before = state();
    // Each call breaks one limit: notes run from 0 to 95, instruments end at 127, steps at 63 and
    // tracks at 15.
    EXPECT_THROW(keyOn(fmTrack, 96, false, 1, true, 0, false), std::out_of_range);
    EXPECT_THROW(keyOn(fmTrack, -1, false, 1, true, 0, false), std::out_of_range);
    EXPECT_THROW(keyOn(fmTrack, 10, false, 128, true, 0, false), std::out_of_range);
    EXPECT_THROW(run<SetKeyOnToStepCommand>(0, fmTrack, 0, 64, 10, true, 0, true, 0, false), std::out_of_range);
    EXPECT_THROW(run<SetKeyOnToStepCommand>(0, 16, 0, 0, 10, true, 0, true, 0, false), std::out_of_range);
    EXPECT_EQ(state(), before);
    // A refused command must not enter the history either, or the next undo would be spent on
    // something that never happened.
    EXPECT_EQ(history.getUndoCount(), 0u);

    // A masked instrument is not written, so its value does not matter.
    keyOn(fmTrack, 10, true, 500, true, 0, false);
    EXPECT_EQ(step(fmTrack, 0).getNoteNumber(), 10);
}

TEST_F(StepCommandTest, KeyOffAndEraseEmptyTheStepAndUndoRestoresAllOfIt)
{
    struct Case
    {
        const char* name;
        bool keyOff;
        const char* after;
    };
    const Case cases[] = {
        {"key off", true, "-2 -1 -1 --:-1 --:-1 --:-1 --:-1"},
        {"erase", false, "-1 -1 -1 --:-1 --:-1 --:-1 --:-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case ends with a redo and leaves the step emptied, so it is filled anew for
        // each case.
        fillStep(ssgTrack, 3);
        const std::string filled = describe(step(ssgTrack, 3));
        if (c.keyOff)
            run<SetKeyOffToStepCommand>(0, ssgTrack, 0, 3);
        else
            run<EraseStepCommand>(0, ssgTrack, 0, 3);
        EXPECT_EQ(describe(step(ssgTrack, 3)), c.after);
        history.undo();
        EXPECT_EQ(describe(step(ssgTrack, 3)), filled);
        // The redo has to empty the step again after the undo has refilled it, which shows that
        // the command can be run repeatedly.
        history.redo();
        EXPECT_EQ(describe(step(ssgTrack, 3)), c.after);
    }
}

TEST_F(StepCommandTest, FieldErasersEmptyOneFieldAndUndoBringsItBack)
{
    fillStep(fmTrack, 1);
    const std::string filled = describe(step(fmTrack, 1));
    struct Case
    {
        const char* name;
        // The commands differ in type and arguments, so each is wrapped in a call that runs only
        // when the loop reaches it.
        std::function<void()> erase;
        const char* after;
    };
    // Erasing an effect takes its id and value together, while erasing the effect value keeps the
    // id and leaves "0A:-1".
    const Case cases[] = {
        {"instrument", [&] { run<EraseInstrumentInStepCommand>(0, fmTrack, 0, 1); },
         "40 -1 10 0A:18 --:-1 04:52 --:-1"},
        {"volume", [&] { run<EraseVolumeInStepCommand>(0, fmTrack, 0, 1); }, "40 3 -1 0A:18 --:-1 04:52 --:-1"},
        {"effect", [&] { run<EraseEffectInStepCommand>(0, fmTrack, 0, 1, 2); }, "40 3 10 0A:18 --:-1 --:-1 --:-1"},
        {"effect value", [&] { run<EraseEffectValueInStepCommand>(0, fmTrack, 0, 1, 0); },
         "40 3 10 0A:-1 --:-1 04:52 --:-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.erase();
        EXPECT_EQ(describe(step(fmTrack, 1)), c.after);
        // Each case is undone before the next, so every expected text starts from the same filled
        // step.
        history.undo();
        EXPECT_EQ(describe(step(fmTrack, 1)), filled);
    }
    // Effect columns are numbered 0 to 3.
    EXPECT_THROW(run<EraseEffectInStepCommand>(0, fmTrack, 0, 1, 4), std::out_of_range);
}

// ---- Typed entry ----

TEST_F(StepCommandTest, TwoInstrumentDigitsInOneCellMakeOneUndoEntry)
{
    step(fmTrack, 0).setInstrumentNumber(5);
    run<SetInstrumentToStepCommand>(0, fmTrack, 0, 0, 1, false);
    EXPECT_EQ(step(fmTrack, 0).getInstrumentNumber(), 1);
    // The last argument marks the second character. The digits are hexadecimal, so 1 and 2 give 1
    // * 16 + 2 = 0x12.
    run<SetInstrumentToStepCommand>(0, fmTrack, 0, 0, 2, true);
    EXPECT_EQ(step(fmTrack, 0).getInstrumentNumber(), 0x12);
    EXPECT_EQ(history.getUndoCount(), 1u);

    // The undo goes straight back to 5 without stopping at the 1 in between, and the redo writes
    // the complete 0x12.
    history.undo();
    EXPECT_EQ(step(fmTrack, 0).getInstrumentNumber(), 5);
    history.redo();
    EXPECT_EQ(step(fmTrack, 0).getInstrumentNumber(), 0x12);
}

TEST_F(StepCommandTest, ADigitThatCannotMergeStartsACommandOfItsOwn)
{
    struct Case
    {
        const char* name;
        int secondStep;    // where the second digit goes
        bool secondEntry;  // whether it comes as a second character
        bool thirdDigit;   // a third digit follows into the first cell
    };
    const Case cases[] = {
        {"second digit into another cell", 1, true, false},
        {"first digit typed again into the same cell", 0, false, false},
        {"third digit after a merged pair", 0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the first digit would follow the commands of the previous case, and the
        // counts below would include them.
        history.clear();
        step(fmTrack, 0).setInstrumentNumber(-1);
        step(fmTrack, 1).setInstrumentNumber(-1);
        run<SetInstrumentToStepCommand>(0, fmTrack, 0, 0, 1, false);
        run<SetInstrumentToStepCommand>(0, fmTrack, 0, c.secondStep, 2, c.secondEntry);
        if (c.thirdDigit) {
            run<SetInstrumentToStepCommand>(0, fmTrack, 0, 0, 3, true);
            // A pair is closed after two digits. The 3 replaces 0x12 as a new command, and undoing
            // it returns to the merged pair, not to its first digit.
            EXPECT_EQ(step(fmTrack, 0).getInstrumentNumber(), 3);
            history.undo();
            EXPECT_EQ(step(fmTrack, 0).getInstrumentNumber(), 0x12);
        } else {
            // Both digits keep an entry of their own, and the second cell shows 2 alone instead of
            // 0x12.
            EXPECT_EQ(history.getUndoCount(), 2u);
            EXPECT_EQ(step(fmTrack, c.secondStep).getInstrumentNumber(), 2);
            if (c.secondStep != 0) {
                EXPECT_EQ(step(fmTrack, 0).getInstrumentNumber(), 1);
            }
        }
    }
}

TEST_F(StepCommandTest, ADigitTypedAfterAnUndoDoesNotMerge)
{
    run<SetInstrumentToStepCommand>(0, fmTrack, 0, 0, 1, false);
    // Undo and redo leave the same value in the cell, but they close the open entry. The next
    // digit stands alone even though it is flagged as a second one.
    history.undo();
    history.redo();
    run<SetInstrumentToStepCommand>(0, fmTrack, 0, 0, 2, true);
    EXPECT_EQ(step(fmTrack, 0).getInstrumentNumber(), 2);
    EXPECT_EQ(history.getUndoCount(), 2u);
}

TEST_F(StepCommandTest, TypedValuesBeyondTheirColumnNeverEnterTheStep)
{
    // Two digits past the column's range: the pair does not merge, the second digit stands alone.
    struct Case
    {
        const char* name;
        int track;
        bool volume;
        int first;
        int second;
    };
    // Each pair passes its limit by a little: 0x90 is 144 and 0x80 is 128 against 127, 0x10 is 16
    // against 15, and 0x20 is 32 against 31.
    const Case cases[] = {
        {"instrument 0x90", fmTrack, false, 9, 0},
        {"FM volume 0x80", fmTrack, true, 8, 0},
        {"SSG volume 0x10", ssgTrack, true, 1, 0},
        {"rhythm volume 0x20", rhythmTrack, true, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        history.clear();
        // Types one digit into step 2 with the command the case asks for; the volume is entered
        // unreversed.
        const auto type = [&](int digit, bool secondEntry) {
            if (c.volume)
                run<SetVolumeToStepCommand>(0, c.track, 0, 2, digit, false, secondEntry);
            else
                run<SetInstrumentToStepCommand>(0, c.track, 0, 2, digit, secondEntry);
        };
        const auto value = [&] {
            return c.volume ? step(c.track, 2).getVolume() : step(c.track, 2).getInstrumentNumber();
        };
        type(c.first, false);
        type(c.second, true);
        EXPECT_EQ(value(), c.second);
        EXPECT_EQ(history.getUndoCount(), 2u);
        // Since the pair did not merge, one undo removes only the second digit and the first is
        // back.
        history.undo();
        EXPECT_EQ(value(), c.first);
    }
    // A single digit beyond a source's range, or no digit at all, is refused.
    EXPECT_THROW(run<SetInstrumentToStepCommand>(0, fmTrack, 0, 0, 16, false), std::out_of_range);
    EXPECT_THROW(run<SetVolumeToStepCommand>(0, fmTrack, 0, 0, -1, false, false), std::out_of_range);
    // The one entry left is the first digit of the last case. The refused commands added none.
    EXPECT_EQ(history.getUndoCount(), 1u);
}

TEST_F(StepCommandTest, ReversedVolumeDigitsAreStoredReversed)
{
    step(fmTrack, 4).setVolume(33);
    // The reversal applies to the number typed so far: 127 - 7 = 120.
    run<SetVolumeToStepCommand>(0, fmTrack, 0, 4, 7, true, false);
    EXPECT_EQ(step(fmTrack, 4).getVolume(), 120);
    // The typed digits are joined before the reversal: 0x7F is 127, and 127 - 127 = 0. Joining
    // onto the stored 120 would give a different result, so the command has to remember what was
    // typed.
    run<SetVolumeToStepCommand>(0, fmTrack, 0, 4, 0xF, true, true);
    EXPECT_EQ(step(fmTrack, 4).getVolume(), 0);
    EXPECT_EQ(history.getUndoCount(), 1u);
    history.undo();
    EXPECT_EQ(step(fmTrack, 4).getVolume(), 33);
}

TEST_F(StepCommandTest, EffectValuesAreConvertedAsTheyAreWritten)
{
    struct Case
    {
        int conversion;
        int first;
        int second;
        int shownFirst;
        int shownMerged;
    };
    // Conversion 2 stores 256 - value but leaves 0 at 0, so 0x10 becomes 240. Conversion 1 stores
    // 127 - value up to 127 and keeps higher ones: 0x10 becomes 111, while 0x80 stays 128.
    // Conversion 0 stores the value as typed.
    const Case cases[] = {
        {2, 0, 1, 0, 255},   {2, 1, 0, 255, 240}, {2, 0, 0, 0, 0},
        {1, 1, 0, 126, 111}, {1, 8, 0, 119, 128}, {0, 0xA, 0xB, 0xA, 0xAB},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "conversion " << c.conversion << " digits " << c.first << c.second);
        step(fmTrack, 0).setEffectValue(1, 7);
        run<SetEffectValueToStepCommand>(0, fmTrack, 0, 0, 1, c.first, c.conversion, false);
        EXPECT_EQ(step(fmTrack, 0).getEffectValue(1), c.shownFirst);
        // The second digit joins the first as typed, not as converted: after 1 was stored as 255,
        // adding 0 must still give 0x10 and then 240.
        run<SetEffectValueToStepCommand>(0, fmTrack, 0, 0, 1, c.second, c.conversion, true);
        EXPECT_EQ(step(fmTrack, 0).getEffectValue(1), c.shownMerged);
        history.undo();
        EXPECT_EQ(step(fmTrack, 0).getEffectValue(1), 7);
    }
    // Conversions other than 0, 1 and 2 have no meaning here, and 3 is refused when the command is
    // made or run.
    EXPECT_THROW(run<SetEffectValueToStepCommand>(0, fmTrack, 0, 0, 1, 1, 3, false), std::invalid_argument);
}

TEST_F(StepCommandTest, EffectValueDigitsMergeOnlyInTheSameEffectColumn)
{
    run<SetEffectValueToStepCommand>(0, fmTrack, 0, 0, 0, 1, 0, false);
    // Same step and flagged as a second digit, but in another effect column, so 1 and 2 stay apart
    // instead of forming 0x12.
    run<SetEffectValueToStepCommand>(0, fmTrack, 0, 0, 1, 2, 0, true);
    EXPECT_EQ(step(fmTrack, 0).getEffectValue(0), 1);
    EXPECT_EQ(step(fmTrack, 0).getEffectValue(1), 2);
    EXPECT_EQ(history.getUndoCount(), 2u);
}

TEST_F(StepCommandTest, EffectIdCharactersJoinWithTheValueFilled)
{
    step(fmTrack, 0).setEffectId(3, "0P");
    // A single character is stored with a leading "0", so the id is complete even if no second one
    // follows. The fill flag also turns the empty value, -1, into 0.
    run<SetEffectIDToStepCommand>(0, fmTrack, 0, 0, 3, "A", true, false);
    EXPECT_EQ(step(fmTrack, 0).getEffectId(3), "0A");
    EXPECT_EQ(step(fmTrack, 0).getEffectValue(3), 0);
    // The second character pushes out the leading "0": "0A" becomes "AB", not "0B".
    run<SetEffectIDToStepCommand>(0, fmTrack, 0, 0, 3, "B", true, true);
    EXPECT_EQ(step(fmTrack, 0).getEffectId(3), "AB");
    EXPECT_EQ(step(fmTrack, 0).getEffectValue(3), 0);
    EXPECT_EQ(history.getUndoCount(), 1u);

    // The filled value belongs to the same entry, so the undo empties it again along with
    // restoring the id.
    history.undo();
    EXPECT_EQ(step(fmTrack, 0).getEffectId(3), "0P");
    EXPECT_EQ(step(fmTrack, 0).getEffectValue(3), -1);
    history.redo();
    EXPECT_EQ(step(fmTrack, 0).getEffectId(3), "AB");
}

TEST_F(StepCommandTest, AnEffectIdClosedByAnotherCommandKeepsItsLeadingZero)
{
    run<SetEffectIDToStepCommand>(0, fmTrack, 0, 0, 0, "A", false, false);
    // Any other command in between ends the typed entry, even one on a different step.
    run<EraseVolumeInStepCommand>(0, fmTrack, 0, 5);
    EXPECT_EQ(step(fmTrack, 0).getEffectId(0), "0A");
    // The first undo takes back the volume erasure and the second the id. The single redo that
    // follows repeats only the id.
    history.undo();
    history.undo();
    EXPECT_EQ(step(fmTrack, 0).getEffectId(0), "--");
    history.redo();
    EXPECT_EQ(step(fmTrack, 0).getEffectId(0), "0A");
    EXPECT_EQ(step(fmTrack, 0).getEffectValue(0), -1);  // no fill asked
}

TEST_F(StepCommandTest, EveryEffectIdWrittenHasTwoCharacters)
{
    // A second character whose first went elsewhere stands alone, led by "0".
    run<SetEffectIDToStepCommand>(0, fmTrack, 0, 0, 0, "A", false, false);
    run<SetEffectIDToStepCommand>(0, fmTrack, 0, 1, 0, "B", false, true);
    EXPECT_EQ(step(fmTrack, 0).getEffectId(0), "0A");
    EXPECT_EQ(step(fmTrack, 1).getEffectId(0), "0B");

    // The command takes exactly one character at a time; a whole id at once is refused.
    for (const char* text : {"", "AB"})
        EXPECT_THROW(run<SetEffectIDToStepCommand>(0, fmTrack, 0, 0, 0, text, false, false), std::invalid_argument);
    EXPECT_THROW(run<SetEffectIDToStepCommand>(0, fmTrack, 0, 0, 4, "A", false, false), std::out_of_range);
    EXPECT_EQ(history.getUndoCount(), 2u);
}

// ---- Inserting and deleting steps ----

TEST_F(StepCommandTest, InsertingAtTheLastStepPushesItPastTheEndAndUndoBringsItBack)
{
    fillStep(fmTrack, 63);
    const std::string last = describe(step(fmTrack, 63));
    // The pattern keeps its 64 steps, so inserting drops the last one. The command must save that
    // step, because the undo has nowhere else to get it from.
    run<InsertStepCommand>(0, fmTrack, 0, 63);
    EXPECT_EQ(pattern(fmTrack).getSize(), 64u);
    EXPECT_FALSE(step(fmTrack, 63).hasEvent());
    history.undo();
    EXPECT_EQ(describe(step(fmTrack, 63)), last);
}

TEST_F(StepCommandTest, StepsAreInsertedAndDeletedOnlyInsideThePattern)
{
    const std::string before = state();
    EXPECT_THROW(run<InsertStepCommand>(0, fmTrack, 0, 64), std::out_of_range);
    EXPECT_THROW(run<InsertStepCommand>(0, fmTrack, 0, -1), std::out_of_range);
    // The index names the step after the one to delete. At 0 there is nothing before it, and at 65
    // the step before would be 64, past the end.
    EXPECT_THROW(run<DeletePreviousStepCommand>(0, fmTrack, 0, 0), std::out_of_range);
    EXPECT_THROW(run<DeletePreviousStepCommand>(0, fmTrack, 0, 65), std::out_of_range);
    EXPECT_EQ(state(), before);
    EXPECT_EQ(history.getUndoCount(), 0u);
    run<DeletePreviousStepCommand>(0, fmTrack, 0, 64);  // the last step itself
    EXPECT_EQ(history.getUndoCount(), 1u);
}

TEST_F(StepCommandTest, DeletingMovesTheLaterStepsUpAndUndoMovesThemBack)
{
    // Each note equals its step index, so any shift can be read directly from the notes.
    for (int index = 0; index < 64; ++index)
        step(fmTrack, index).setNoteNumber(index);
    // The step about to be deleted also gets an effect, so an undo that restored only notes would
    // fail.
    step(fmTrack, 4).setEffectId(1, "04");
    step(fmTrack, 4).setEffectValue(1, 0x21);
    const std::string before = state();

    // Index 5 deletes step 4. The old step 5 moves to 4 and the old 63 to 62, which leaves the
    // last step empty.
    run<DeletePreviousStepCommand>(0, fmTrack, 0, 5);
    EXPECT_EQ(step(fmTrack, 4).getNoteNumber(), 5);
    EXPECT_EQ(step(fmTrack, 62).getNoteNumber(), 63);
    EXPECT_FALSE(step(fmTrack, 63).hasEvent());
    history.undo();
    EXPECT_EQ(state(), before);
}
}  // namespace
