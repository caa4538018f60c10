// The order commands: pattern numbers typed into the order list, inserting,
// deleting, duplicating, moving and cloning orders, cloning patterns and pasting
// pattern numbers, with the patterns' used counts kept right.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "controller/clone_order_command.hpp"
#include "controller/clone_patterns_command.hpp"
#include "controller/delete_order_command.hpp"
#include "controller/duplicate_order_command.hpp"
#include "controller/insert_order_below_command.hpp"
#include "controller/move_order_command.hpp"
#include "controller/paste_copied_data_to_order_command.hpp"
#include "controller/set_pattern_to_order_command.hpp"
#include "controller/command_test_fixture.hpp"

namespace
{
// Tests take state() as text before a command and compare it after the undo, so a forgotten used
// count or cell shows up as a difference. Setup goes straight to the song and leaves the history
// empty, which lets a test count the undo entries of its own commands.
class OrderCommandTest : public command_test::ModuleCommandTest
{
protected:
    /// The song grows to `count` orders; order n names pattern n on every track.
    void makeOrders(int count)
    {
        // The count starts at 1 because a song already holds one order. Each round appends below
        // the last order, and the lowest free pattern on each track is then the next number, so
        // order 1 names pattern 1. These calls bypass the history and add no undo entry.
        for (int order = 1; order < count; ++order)
            song().insertOrderBelow(order - 1);
    }

    // The parameter hides the fixture's track() function, so the call has to go through this->.
    int patternAt(int track, int order) { return this->track(track).getOrderCell(order).patternNumber; }
    int usedCount(int track, int number) { return this->track(track).getPattern(number).getUsedCount(); }

    /// Every pattern of the track holds an event, so none is free.
    void fillEveryPattern(int track)
    {
        // One note in step 0 is enough, since a pattern counts as free only when it is both unused
        // and empty.
        for (int number = 0; number < Track::patternCount; ++number)
            this->track(track).getPattern(number).getStep(0).setNoteNumber(1);
    }

    /// Runs a command that must be refused, and checks that nothing changed.
    template <class Exception, class Command, class... Args>
    void expectRefused(Args... args)
    {
        // Both snapshots must be taken before the run. The undo count is compared as well, because
        // a refused command that still left an entry would make the next undo act on nothing.
        const std::string before = state();
        const std::size_t recorded = history.getUndoCount();
        EXPECT_THROW(run<Command>(args...), Exception);
        EXPECT_EQ(state(), before);
        EXPECT_EQ(history.getUndoCount(), recorded);
    }
};

TEST_F(OrderCommandTest, TwoDigitsTypedIntoACellRegisterOnePatternAsOneUndoEntry)
{
    makeOrders(2);
    const std::string before = state();
    // The arguments after the module are track, order, digit and whether this is the second digit.
    // The first digit registers pattern 1; the second shifts it up one hexadecimal place, 1 * 16 +
    // 10 = 26.
    run<SetPatternToOrderCommand>(0, 2, 1, 1, false);
    EXPECT_EQ(patternAt(2, 1), 1);
    run<SetPatternToOrderCommand>(0, 2, 1, 0xA, true);
    EXPECT_EQ(patternAt(2, 1), 26);
    EXPECT_EQ(usedCount(2, 26), 1);
    // The second digit merges into the entry of the first, so a single undo takes back both.
    EXPECT_EQ(history.getUndoCount(), 1u);

    history.undo();
    EXPECT_EQ(state(), before);  // pattern 1 back at the order, used counts as before
    history.redo();
    EXPECT_EQ(patternAt(2, 1), 26);

    // Into another cell, or on another track, the second digit starts its own entry.
    run<SetPatternToOrderCommand>(0, 2, 0, 3, false);
    run<SetPatternToOrderCommand>(0, 3, 0, 4, true);
    EXPECT_EQ(patternAt(2, 0), 3);
    // The second digit works on the number already in its own cell: track 3 names pattern 0 there,
    // so 0 * 16 + 4 = 4.
    EXPECT_EQ(patternAt(3, 0), 4);
    EXPECT_EQ(history.getUndoCount(), 3u);
    // A digit runs from 0 to 15, and two orders allow only the indexes 0 and 1.
    EXPECT_THROW(run<SetPatternToOrderCommand>(0, 2, 0, 16, false), std::out_of_range);
    EXPECT_THROW(run<SetPatternToOrderCommand>(0, 2, 2, 1, false), std::out_of_range);
}

TEST_F(OrderCommandTest, InsertingBelowAnOrderAndInFrontIsUndone)
{
    makeOrders(2);
    // The three positions are after the last order, in front of the first (-1) and between the
    // two. The undo at the end of each round frees pattern 2 again, so each round can expect the
    // same number.
    for (const int order : {1, -1, 0}) {
        SCOPED_TRACE(order);
        const std::string before = state();
        run<InsertOrderBelowCommand>(0, order);
        ASSERT_EQ(song().getOrderSize(), 3u);
        EXPECT_EQ(patternAt(0, order + 1), 2);  // the lowest free pattern
        EXPECT_EQ(usedCount(0, 2), 1);
        history.undo();
        EXPECT_EQ(state(), before);
    }
}

TEST_F(OrderCommandTest, ADeletedOrderComesBackWithItsPatternsAndCounts)
{
    makeOrders(3);
    // Track 5 now names patterns 2, 1, 2, so deleting order 0 must lower the count of pattern 2
    // from 2 to 1 and not to 0.
    run<SetPatternToOrderCommand>(0, 5, 0, 2, false);  // pattern 2 now used twice on track 5
    const std::string before = state();
    run<DeleteOrderCommand>(0, 0);
    EXPECT_EQ(song().getOrderSize(), 2u);
    EXPECT_EQ(usedCount(5, 2), 1);
    history.undo();
    EXPECT_EQ(state(), before);
    EXPECT_EQ(patternAt(5, 0), 2);
}

TEST_F(OrderCommandTest, DuplicatingNamesTheSamePatternsOnceMore)
{
    makeOrders(3);
    const std::string before = state();
    // The new order 3 names pattern 2 on each track, next to order 2, which raises that count from
    // 1 to 2 without taking a free pattern.
    run<DuplicateOrderCommand>(0, 2);
    ASSERT_EQ(song().getOrderSize(), 4u);
    for (const TrackDescriptor& descriptor : song().getTrackDescriptors()) {
        EXPECT_EQ(patternAt(descriptor.number, 3), 2);
        EXPECT_EQ(usedCount(descriptor.number, 2), 2);
    }
    history.undo();
    EXPECT_EQ(state(), before);
}

TEST_F(OrderCommandTest, MovingSwapsNeighboursAndIsItsOwnInverse)
{
    makeOrders(2);
    const std::string before = state();
    // The last argument chooses the direction: false swaps with the order below, true with the one
    // above. With two orders, both moves give the same arrangement.
    run<MoveOrderCommand>(0, 0, false);
    EXPECT_EQ(patternAt(0, 0), 1);
    EXPECT_EQ(patternAt(15, 1), 0);
    history.undo();
    EXPECT_EQ(state(), before);
    run<MoveOrderCommand>(0, 1, true);
    EXPECT_EQ(patternAt(7, 0), 1);
    history.undo();
    EXPECT_EQ(state(), before);

    // The first order has no neighbour above and the last has none below.
    expectRefused<std::out_of_range, MoveOrderCommand>(0, 0, true);
    expectRefused<std::out_of_range, MoveOrderCommand>(0, 1, false);
}

TEST_F(OrderCommandTest, ClonedPatternsAreCopiesUsedOnceAndUndoEmptiesThem)
{
    makeOrders(2);
    for (int track = 1; track <= 3; ++track) {
        // The note and its step depend on track and order, so a copy taken from the wrong source
        // is noticed: track 2, order 1 gets note 21 in step 2.
        for (int order = 0; order < 2; ++order)
            pattern(track, order).getStep(order + 1).setNoteNumber(10 * track + order);
    }
    const std::string before = state();
    // The block is given as first order, first track, last order, last track, with both ends
    // included: orders 0 to 1 on tracks 1 to 3.
    run<ClonePatternsCommand>(0, 0, 1, 1, 3);
    for (int track = 1; track <= 3; ++track) {
        for (int order = 0; order < 2; ++order) {
            const int copy = patternAt(track, order);
            // The sources hold notes, so they are not free even once nothing names them, and a
            // clone cannot land in pattern 0 or 1.
            EXPECT_GE(copy, 2);
            EXPECT_EQ(usedCount(track, copy), 1);
            EXPECT_EQ(pattern(track, order).getStep(order + 1).getNoteNumber(), 10 * track + order);
            EXPECT_EQ(usedCount(track, order), 0);  // the source is no longer named
        }
    }
    EXPECT_EQ(patternAt(0, 0), 0);  // outside the block
    history.undo();
    EXPECT_EQ(state(), before);
    // The second undo shows that a redo leaves the command able to restore the same state again.
    history.redo();
    history.undo();
    EXPECT_EQ(state(), before);
}

TEST_F(OrderCommandTest, UndoingAClonePutsBackASourceThatBecameACopy)
{
    // Order 0 names the empty pattern 0: once cloned it is free, and the clone of
    // order 1 lands in it. The undo must empty it again.
    makeOrders(2);
    pattern(0, 1).getStep(4).setVolume(9);
    const std::string before = state();
    // Order 0 is cloned first and takes pattern 2, the lowest free one. That leaves pattern 0
    // unused and empty, so the clone for order 1 takes pattern 0.
    run<ClonePatternsCommand>(0, 0, 0, 1, 0);
    EXPECT_EQ(patternAt(0, 1), 0);
    EXPECT_EQ(track(0).getPattern(0).getStep(4).getVolume(), 9);
    history.undo();
    EXPECT_EQ(state(), before);
}

TEST_F(OrderCommandTest, CloningWithoutAFreePatternIsRefusedWithNothingChanged)
{
    makeOrders(2);
    fillEveryPattern(1);
    // The first cell clones on track 0 before track 1 runs out: that one is put back too.
    expectRefused<std::length_error, ClonePatternsCommand>(0, 0, 0, 0, 1);
    // Cloning or inserting an order needs a free pattern on each track, so the one full track is
    // enough to refuse both.
    expectRefused<std::length_error, CloneOrderCommand>(0, 0);
    expectRefused<std::length_error, InsertOrderBelowCommand>(0, 1);
    // A duplicate needs no free pattern.
    run<DuplicateOrderCommand>(0, 1);
    EXPECT_EQ(song().getOrderSize(), 3u);
}

TEST_F(OrderCommandTest, ACloneOrderNamesCopiesOfTheOrdersPatterns)
{
    makeOrders(2);
    pattern(4, 0).getStep(7).setNoteNumber(33);
    const std::string before = state();
    run<CloneOrderCommand>(0, 0);
    ASSERT_EQ(song().getOrderSize(), 3u);
    // The clone is inserted directly below its source, at order 1. Its pattern must differ from
    // the source's pattern 0, or an edit to one order would change the other.
    const int copy = patternAt(4, 1);
    EXPECT_NE(copy, 0);
    EXPECT_EQ(usedCount(4, copy), 1);
    EXPECT_EQ(pattern(4, 1).getStep(7).getNoteNumber(), 33);
    EXPECT_EQ(patternAt(4, 2), 1);  // the old order 1 moved down
    history.undo();
    EXPECT_EQ(state(), before);
}

TEST_F(OrderCommandTest, AFullSongTakesNoNewOrder)
{
    // With 256 orders each track also names all its 256 patterns. The refused duplicate is the
    // case that proves the order limit itself, because it needs no free pattern.
    makeOrders(256);
    expectRefused<std::length_error, InsertOrderBelowCommand>(0, 10);
    expectRefused<std::length_error, DuplicateOrderCommand>(0, 10);
    expectRefused<std::length_error, CloneOrderCommand>(0, 10);
    // One deletion makes room for exactly one more order: 255 + 1 = 256.
    run<DeleteOrderCommand>(0, 255);
    run<DuplicateOrderCommand>(0, 0);
    EXPECT_EQ(song().getOrderSize(), 256u);
}

TEST_F(OrderCommandTest, OrdersThatDoNotExistOrCannotGoAreRefused)
{
    // This has to run before makeOrders, while the song still has a single order; a song cannot be
    // left without one.
    expectRefused<std::length_error, DeleteOrderCommand>(0, 0);  // the only order
    makeOrders(2);
    expectRefused<std::out_of_range, DeleteOrderCommand>(0, 2);
    expectRefused<std::out_of_range, InsertOrderBelowCommand>(0, 2);
    // Here -1 is refused although the insert accepts it as "in front": a duplicate needs an
    // existing order to copy.
    expectRefused<std::out_of_range, DuplicateOrderCommand>(0, -1);
    expectRefused<std::out_of_range, CloneOrderCommand>(0, 5);
    expectRefused<std::out_of_range, ClonePatternsCommand>(0, 0, 0, 2, 0);
    expectRefused<std::out_of_range, ClonePatternsCommand>(0, 0, 15, 0, 16);
    // Order 1 to order 0 is a reversed block, which is reported as an invalid argument and not as
    // a range error.
    expectRefused<std::invalid_argument, ClonePatternsCommand>(0, 1, 0, 0, 0);
}

TEST_F(OrderCommandTest, PastedPatternNumbersAreRegisteredAndUndone)
{
    makeOrders(6);
    const std::string before = state();
    run<PasteCopiedDataToOrderCommand>(0, 0, 5, PasteCopiedDataToOrderCommand::Rows{{"3", "4"}});
    EXPECT_EQ(patternAt(0, 5), 3);
    EXPECT_EQ(patternAt(1, 5), 4);
    // Pattern 3 is now named by order 3 and by the pasted order 5.
    EXPECT_EQ(usedCount(0, 3), 2);
    history.undo();
    EXPECT_EQ(state(), before);

    // Texts read as the standard conversion reads them; rows without texts are skipped.
    run<PasteCopiedDataToOrderCommand>(0, 2, 1, PasteCopiedDataToOrderCommand::Rows{{" 7", "8x"}, {}, {"+9", "0"}});
    EXPECT_EQ(patternAt(2, 1), 7);
    EXPECT_EQ(patternAt(3, 1), 8);
    // The empty second row changes nothing but still takes up its order, so the third row lands on
    // order 3 and not on order 2.
    EXPECT_EQ(patternAt(2, 2), 2);
    EXPECT_EQ(patternAt(2, 3), 9);
    EXPECT_EQ(patternAt(3, 3), 0);
}

TEST_F(OrderCommandTest, APasteWithAnyBadTextRegistersNothing)
{
    makeOrders(2);
    using Rows = PasteCopiedDataToOrderCommand::Rows;
    struct Case
    {
        const char* name;
        int firstTrack;
        int firstOrder;
        Rows cells;
    };
    // Several cases put a valid text before the bad one. If cells were registered while still
    // being read, that first cell would already have changed when the exception came.
    const Case cases[] = {
        {"no rows", 0, 0, Rows{}},
        {"rows without texts", 0, 0, Rows{{}, {}}},
        {"a text that is no number", 0, 0, Rows{{"5", "x"}}},
        {"a number beyond int", 0, 0, Rows{{"5"}, {"99999999999"}}},
        {"a pattern beyond 255", 0, 0, Rows{{"5", "256"}}},
        {"a negative pattern", 0, 0, Rows{{"-1"}}},
        {"a cell beyond the last track", 15, 0, Rows{{"5", "6"}}},
        {"a row beyond the last order", 0, 1, Rows{{"5"}, {"6"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string before = state();
        EXPECT_ANY_THROW(run<PasteCopiedDataToOrderCommand>(0, c.firstTrack, c.firstOrder, c.cells));
        EXPECT_EQ(state(), before);
    }
    EXPECT_EQ(history.getUndoCount(), 0u);
    try {
        run<PasteCopiedDataToOrderCommand>(0, 0, 0, Rows{{"x"}});
    } catch (const std::invalid_argument& error) {
        // The message is the one libstdc++ gives when std::stoi finds no number, so the
        // conversion's own exception has to reach the caller unchanged.
        EXPECT_STREQ(error.what(), "stoi");
    }
}
}  // namespace
