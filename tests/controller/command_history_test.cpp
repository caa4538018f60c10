/*
 * Runs an undo/redo history against two small commands: one types digits into a shared row of
 * cells, the other throws in a chosen step. Tests hand commands to invoke, which runs or merges
 * them, then walk back and forth with undo and redo. The cells show which commands took effect,
 * and the two stack counts show whether a digit was merged into the newest command or recorded
 * separately. The cells belong to the fixture; the typing commands hold a weak reference, so they
 * can run just while the fixture lives.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "controller/abstract_command.hpp"
#include "controller/command_history.hpp"

namespace
{
/// A row of cells standing in for a pattern column.
using Cells = std::vector<int>;

/// Types one hexadecimal digit into a cell, merging a second digit the way the step
/// and order commands do.
class TypeDigitCommand final : public AbstractCommand
{
public:
    TypeDigitCommand(std::weak_ptr<Cells> newCells, int newCell, int digit, bool isSecondEntry,
                     CommandId newId = CommandId::SET_VOLUME_TO_STEP)
        : AbstractCommand(newId), cells(std::move(newCells)), cell(newCell), value(digit), entry(isSecondEntry)
    {
        // Read before the first redo, so undo can bring back what the cell held earlier. It goes
        // through the member because newCells has already been moved from; at() throws for a cell
        // outside the row.
        previous = this->cells.lock()->at(static_cast<std::size_t>(newCell));
    }

    void redo() override { cells.lock()->at(static_cast<std::size_t>(cell)) = value; }
    void undo() override
    {
        cells.lock()->at(static_cast<std::size_t>(cell)) = previous;
        // Closing the entry lets a later redo bring back the value but not the chance of a second
        // digit: 1, undo, redo, then 2 gives 2 and not 0x12.
        entry.close();
    }
    bool mergeWith(const AbstractCommand* other) override
    {
        // Equal ids must imply the same class, since the cast is unchecked; in these tests the two
        // typing ids belong to this class alone.
        const auto* next = other->getID() == getID() ? static_cast<const TypeDigitCommand*>(other) : nullptr;
        // A command with another id or cell is passed on as null instead of returning early, so
        // the entry learns of the attempt and closes; a later second digit is then refused even if
        // this command is newest again.
        if (!entry.acceptSecondEntry(next && next->cell == cell ? &next->entry : nullptr)) return false;
        value = TypedEntry::foldDigit(value, next->value);
        // Puts the folded value into the cell, as 1 then 2 becomes 0x12. The saved previous value
        // is left alone, so one undo removes both digits.
        redo();
        return true;
    }

private:
    std::weak_ptr<Cells> cells;
    int cell;
    int value;
    int previous = 0;
    TypedEntry entry;
};

/// Fails in the step chosen, to show what the history keeps.
class FailingCommand final : public AbstractCommand
{
public:
    enum Fails
    {
        ON_REDO,
        ON_UNDO,
        // The first redo happens inside invoke, so this choice passes there and fails when redone
        // after an undo.
        ON_SECOND_REDO
    };
    explicit FailingCommand(Fails newFails) : AbstractCommand(CommandId::ERASE_STEP), fails(newFails) {}
    void redo() override
    {
        if (fails == ON_REDO || (fails == ON_SECOND_REDO && ++redos > 1)) throw std::out_of_range("gone");
    }
    void undo() override
    {
        if (fails == ON_UNDO) throw std::out_of_range("gone");
    }

private:
    Fails fails;
    int redos = 0;
};

class CommandHistoryTest : public ::testing::Test
{
protected:
    std::shared_ptr<Cells> cells = std::make_shared<Cells>(Cells{-1, -1, -1});
    CommandHistory history;

    void type(int cell, int digit, bool isSecondEntry, CommandId id = CommandId::SET_VOLUME_TO_STEP)
    {
        history.invoke(std::make_unique<TypeDigitCommand>(cells, cell, digit, isSecondEntry, id));
    }
};

TEST_F(CommandHistoryTest, UndoAndRedoOnEmptyStacksDoNothing)
{
    history.undo();
    history.redo();
    EXPECT_EQ(history.getUndoCount(), 0u);
    EXPECT_EQ(history.getRedoCount(), 0u);
    EXPECT_EQ(*cells, (Cells{-1, -1, -1}));
}

TEST_F(CommandHistoryTest, UndoRedoWalkTheStacksAndANewCommandDiscardsTheRedoStack)
{
    type(0, 1, false);
    type(1, 2, false);
    type(2, 3, false);
    history.undo();
    history.undo();
    EXPECT_EQ(*cells, (Cells{1, -1, -1}));
    EXPECT_EQ(history.getRedoCount(), 2u);

    history.redo();
    EXPECT_EQ(*cells, (Cells{1, 2, -1}));

    // The typed 3 is still waiting to be redone here. Typing 9 discards it, so the redo below
    // finds nothing and the cell stays 9.
    type(2, 9, false);
    EXPECT_EQ(history.getRedoCount(), 0u);
    history.redo();
    EXPECT_EQ(*cells, (Cells{1, 2, 9}));
    EXPECT_EQ(history.getUndoCount(), 3u);
}

TEST_F(CommandHistoryTest, TwoDigitsTypedIntoOneCellMakeOneCommand)
{
    (*cells)[0] = 0x40;
    type(0, 1, false);
    type(0, 2, true);
    EXPECT_EQ((*cells)[0], 0x12);
    EXPECT_EQ(history.getUndoCount(), 1u);

    history.undo();
    EXPECT_EQ((*cells)[0], 0x40);
    history.redo();
    EXPECT_EQ((*cells)[0], 0x12);
}

struct MergeCase
{
    const char* name;
    int secondCell;
    bool secondIsSecondEntry;
    CommandId secondId;
    Cells expected;
};

class CommandHistoryMergeRefusal : public CommandHistoryTest, public ::testing::WithParamInterface<MergeCase>
{};

TEST_P(CommandHistoryMergeRefusal, RecordsTheSecondCommandOnItsOwn)
{
    const MergeCase& c = GetParam();
    type(0, 1, false);
    type(c.secondCell, 2, c.secondIsSecondEntry, c.secondId);
    EXPECT_EQ(*cells, c.expected);
    EXPECT_EQ(history.getUndoCount(), 2u);

    history.undo();
    EXPECT_EQ(*cells, (Cells{1, -1, -1}));
    history.undo();
    EXPECT_EQ(*cells, (Cells{-1, -1, -1}));
}

// Starting from the mergeable pair of 1 then 2 in cell 0, each case changes one thing: the cell,
// the second-entry flag or the id. The names become test name suffixes, so gtest needs them free
// of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandHistoryMergeRefusal,
    ::testing::Values(MergeCase{"OtherCell", 1, true, CommandId::SET_VOLUME_TO_STEP, {1, 2, -1}},
                      MergeCase{"FirstDigitAgain", 0, false, CommandId::SET_VOLUME_TO_STEP, {2, -1, -1}},
                      MergeCase{"OtherCommandId", 0, true, CommandId::SET_INSTRUMENT_TO_STEP, {2, -1, -1}}),
    [](const ::testing::TestParamInfo<MergeCase>& testInfo) { return testInfo.param.name; });

TEST_F(CommandHistoryTest, AFirstDigitTypedAgainStartsANewValueThatTakesASecondDigit)
{
    type(0, 1, false);
    type(0, 2, false);
    type(0, 3, true);
    EXPECT_EQ((*cells)[0], 0x23);
    EXPECT_EQ(history.getUndoCount(), 2u);
}

TEST_F(CommandHistoryTest, ACommandInBetweenClosesTheFirstDigit)
{
    type(0, 1, false);
    type(1, 5, true);
    history.undo();
    // The first digit's command is newest again but was closed by the merge attempt.
    type(0, 2, true);
    EXPECT_EQ((*cells)[0], 2);
    EXPECT_EQ(history.getUndoCount(), 2u);
}

TEST_F(CommandHistoryTest, AThirdDigitStartsANewCommand)
{
    type(0, 1, false);
    type(0, 2, true);
    type(0, 3, true);
    EXPECT_EQ((*cells)[0], 3);
    EXPECT_EQ(history.getUndoCount(), 2u);
    history.undo();
    EXPECT_EQ((*cells)[0], 0x12);
}

TEST_F(CommandHistoryTest, AnUndoneCommandTakesNoMoreDigits)
{
    type(0, 1, false);
    history.undo();
    history.redo();
    type(0, 2, true);
    EXPECT_EQ((*cells)[0], 2);
    EXPECT_EQ(history.getUndoCount(), 2u);
}

TEST_F(CommandHistoryTest, KeepsEveryCommandWithoutLimit)
{
    constexpr int commandCount = 5000;
    for (int i = 0; i < commandCount; ++i)
        type(i % 3, i % 16, false);
    EXPECT_EQ(history.getUndoCount(), static_cast<std::size_t>(commandCount));
    for (int i = 0; i < commandCount; ++i)
        history.undo();
    EXPECT_EQ(*cells, (Cells{-1, -1, -1}));
}

TEST_F(CommandHistoryTest, ACommandWhoseFirstRunFailsIsNotRecordedAndTheRedoStackStays)
{
    type(0, 1, false);
    history.undo();
    // The command has to run before the redo stack is discarded; the other order would lose the
    // undone digit when redo throws.
    EXPECT_THROW(history.invoke(std::make_unique<FailingCommand>(FailingCommand::ON_REDO)), std::out_of_range);
    EXPECT_EQ(history.getUndoCount(), 0u);
    EXPECT_EQ(history.getRedoCount(), 1u);
}

TEST_F(CommandHistoryTest, ACommandThatFailsInUndoOrRedoIsDropped)
{
    type(0, 1, false);
    history.invoke(std::make_unique<FailingCommand>(FailingCommand::ON_UNDO));
    EXPECT_THROW(history.undo(), std::out_of_range);
    EXPECT_EQ(history.getUndoCount(), 1u);
    EXPECT_EQ(history.getRedoCount(), 0u);

    history.invoke(std::make_unique<FailingCommand>(FailingCommand::ON_SECOND_REDO));
    history.undo();
    EXPECT_THROW(history.redo(), std::out_of_range);
    EXPECT_EQ(history.getUndoCount(), 1u);
    EXPECT_EQ(history.getRedoCount(), 0u);
    // The typed digit can still be undone after two dropped commands, which takes the cell back to
    // -1.
    history.undo();
    EXPECT_EQ((*cells)[0], -1);
}

TEST_F(CommandHistoryTest, ClearEmptiesBothStacks)
{
    type(0, 1, false);
    type(1, 1, false);
    history.undo();
    history.clear();
    EXPECT_EQ(history.getUndoCount(), 0u);
    EXPECT_EQ(history.getRedoCount(), 0u);
}
}  // namespace
