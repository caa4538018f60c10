/*
 * Checks a single Track: its order list, its 256 patterns and the used count that ties them
 * together, which must equal the number of orders naming a pattern. After edits the tests recount
 * the order list and compare it with the stored counts. A pattern is free when no order uses it
 * and it has no events within its size, and several tests turn on that rule, for inserting,
 * cloning and clearing. Each test gets a new SSG track with number 6 and patterns of 64 steps.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "model/track.hpp"

namespace
{
std::vector<int> orderList(const Track& track)
{
    std::vector<int> list;
    for (int i = 0; i < static_cast<int>(track.getOrderSize()); ++i)
        list.push_back(track.getOrderCell(i).patternNumber);
    return list;
}

// The bound is exclusive: with 3 the result covers patterns 0, 1 and 2.
std::vector<int> usedCounts(const Track& track, int upTo)
{
    std::vector<int> counts;
    for (int n = 0; n < upTo; ++n)
        counts.push_back(track.getPattern(n).getUsedCount());
    return counts;
}

// Checks the bookkeeping rule against a recount of the order list.
void expectUsedCountsMatchOrders(const Track& track)
{
    // One slot for each pattern, so a stale count on a pattern that no order uses is found as
    // well.
    std::vector<int> expected(Track::patternCount, 0);
    for (int n : orderList(track))
        ++expected[static_cast<std::size_t>(n)];
    for (int n = 0; n < Track::patternCount; ++n) {
        // ASSERT leaves this helper at the first mismatch, which avoids up to 256 failure
        // messages. The calling test itself goes on.
        ASSERT_EQ(track.getPattern(n).getUsedCount(), expected[static_cast<std::size_t>(n)]) << "pattern " << n;
    }
}

// A note in step 0 of every pattern, so that none is free.
void fillEveryPattern(Track& track)
{
    for (int n = 0; n < Track::patternCount; ++n)
        track.getPattern(n).getStep(0).setNoteNumber(n % 96);
}

class TrackTest : public ::testing::Test
{
protected:
    Track track{6, SoundSource::SSG, 0, 64};
};
}  // namespace

TEST_F(TrackTest, NewTrackHasOneOrderOnPatternZero)
{
    EXPECT_EQ(track.getDescriptor(), (TrackDescriptor{6, SoundSource::SSG, 0}));
    EXPECT_EQ(orderList(track), (std::vector<int>{0}));
    EXPECT_EQ(usedCounts(track, 3), (std::vector<int>{1, 0, 0}));
    expectUsedCountsMatchOrders(track);
    // Pattern 0 is in use although it is empty, so the search gives 1.
    EXPECT_EQ(track.findFreePattern(), 1);
    EXPECT_TRUE(track.canAddOrder());
    EXPECT_EQ(track.getEffectDisplayWidth(), 0u);
    EXPECT_TRUE(track.isVisible());
    for (int n : {0, 128, 255}) {
        EXPECT_EQ(track.getPattern(n).getNumber(), n);
        EXPECT_EQ(track.getPattern(n).getSize(), 64u);
    }
    const OrderCell cell = track.getOrderCell(0);
    EXPECT_EQ(cell.track, track.getDescriptor());
    EXPECT_EQ(cell.order, 0);
    EXPECT_EQ(cell.patternNumber, 0);
}

TEST_F(TrackTest, CheckedAccessesThrowOutOfRange)
{
    EXPECT_THROW(track.getPattern(256), std::out_of_range);
    EXPECT_THROW(track.getPattern(-1), std::out_of_range);
    EXPECT_THROW(track.getOrderCell(1), std::out_of_range);
    EXPECT_THROW(track.getPatternFromOrder(-1), std::out_of_range);
    EXPECT_THROW(track.swapOrder(0, 1), std::out_of_range);
    EXPECT_THROW(track.insertOrderBelow(1), std::out_of_range);
    // For inserting, -1 is valid and means in front of the first order, so -2 is the first bad
    // index on that side.
    EXPECT_THROW(track.insertOrderBelow(-2), std::out_of_range);
    EXPECT_THROW(track.clonePattern(256), std::out_of_range);
    EXPECT_EQ(orderList(track), (std::vector<int>{0}));
    expectUsedCountsMatchOrders(track);
}

TEST_F(TrackTest, OrderOperationsKeepUsedCounts)
{
    // The list grows from 0 to 0,1, then 2,0,1, then 2,0,3,1. Each insert takes the lowest free
    // pattern and returns it.
    EXPECT_EQ(track.insertOrderBelow(0).getNumber(), 1);   // appended
    EXPECT_EQ(track.insertOrderBelow(-1).getNumber(), 2);  // in front
    EXPECT_EQ(track.insertOrderBelow(1).getNumber(), 3);   // in the middle
    EXPECT_EQ(orderList(track), (std::vector<int>{2, 0, 3, 1}));
    expectUsedCountsMatchOrders(track);

    // Order 0 changes from pattern 2 to pattern 1, so the count of 2 falls to 0 and that of 1
    // rises to 2.
    track.registerPatternToOrder(0, 1);
    EXPECT_EQ(orderList(track), (std::vector<int>{1, 0, 3, 1}));
    EXPECT_EQ(usedCounts(track, 4), (std::vector<int>{1, 2, 0, 1}));
    // Registering the pattern an order already has must leave its count at 2, neither raised nor
    // lowered.
    track.registerPatternToOrder(0, 1);  // already there
    EXPECT_EQ(usedCounts(track, 4), (std::vector<int>{1, 2, 0, 1}));

    track.swapOrder(0, 2);
    EXPECT_EQ(orderList(track), (std::vector<int>{3, 0, 1, 1}));
    expectUsedCountsMatchOrders(track);

    // The higher index goes first, as deleting order 0 moves the later orders down by one. What
    // remains is 0, 1, and pattern 2 is again the lowest free one.
    track.deleteOrder(3);
    track.deleteOrder(0);
    EXPECT_EQ(orderList(track), (std::vector<int>{0, 1}));
    expectUsedCountsMatchOrders(track);
    EXPECT_EQ(track.findFreePattern(), 2);
}

TEST_F(TrackTest, RegisteringAnInvalidPatternChangesNothing)
{
    // A bad pattern is tried with a valid order, then a bad order with a valid pattern. Both must
    // be refused before the old pattern's count is lowered.
    EXPECT_THROW(track.registerPatternToOrder(0, 256), std::out_of_range);
    EXPECT_THROW(track.registerPatternToOrder(1, 5), std::out_of_range);
    EXPECT_EQ(orderList(track), (std::vector<int>{0}));
    expectUsedCountsMatchOrders(track);
}

TEST_F(TrackTest, TheLastOrderIsNeverDeleted)
{
    // Deleting the one remaining order does nothing and does not throw, but an index outside the
    // list still throws.
    track.deleteOrder(0);
    EXPECT_EQ(orderList(track), (std::vector<int>{0}));
    EXPECT_EQ(track.getPattern(0).getUsedCount(), 1);
    EXPECT_THROW(track.deleteOrder(1), std::out_of_range);
}

TEST_F(TrackTest, NoFreePatternPlacesPattern255AndCloningChangesNothing)
{
    // Just pattern 0 is used, so it is the notes that keep the other patterns from being free.
    fillEveryPattern(track);
    EXPECT_EQ(track.findFreePattern(), -1);

    // With no free pattern the insert falls back to 255 and leaves its contents alone: its note is
    // still 255 % 96 = 63. Both inserts share that pattern, hence the used count of 2.
    EXPECT_EQ(track.insertOrderBelow(0).getNumber(), 255);
    EXPECT_EQ(track.insertOrderBelow(1).getNumber(), 255);
    EXPECT_EQ(orderList(track), (std::vector<int>{0, 255, 255}));
    EXPECT_EQ(track.getPattern(255).getUsedCount(), 2);
    EXPECT_EQ(track.getPattern(255).getStep(0).getNoteNumber(), 255 % 96);

    track.getPattern(3).getStep(5).setVolume(9);
    // Returning the source number tells the caller that no copy was made.
    EXPECT_EQ(track.clonePattern(3), 3);
    EXPECT_EQ(track.getPattern(3).getStep(5).getVolume(), 9);
    expectUsedCountsMatchOrders(track);
}

TEST_F(TrackTest, PatternWithContentOnlyPastItsSizeCountsAsFree)
{
    Pattern& held = track.getPattern(1);
    // Step 63 is the last one within the size of 64. Inserting a step at 0 pushes it to index 64,
    // where the pattern still stores it but hasEvent no longer counts it.
    held.getStep(63).setNoteNumber(50);
    held.insertStep(0);  // step 63 moves past the end
    ASSERT_FALSE(held.hasEvent());

    // The pattern is handed out as it is, without being wiped, so step 64 still has its note.
    EXPECT_EQ(track.insertOrderBelow(0).getNumber(), 1);
    EXPECT_EQ(track.getPattern(1).getStep(64).getNoteNumber(), 50);

    // Taking pattern 1 out of the order list makes it free again, and so the target of the clone.
    track.deleteOrder(1);
    track.getPattern(0).getStep(0).setInstrumentNumber(4);
    EXPECT_EQ(track.clonePattern(0), 1);
    EXPECT_EQ(track.getPattern(1).getStep(0).getInstrumentNumber(), 4);
    EXPECT_THROW(track.getPattern(1).getStep(64), std::out_of_range);  // overwritten by the clone
    EXPECT_EQ(track.getPattern(1).getNumber(), 1);
    // A clone is not placed in the order list, so it must not take over the used count of 1 from
    // its source.
    EXPECT_EQ(track.getPattern(1).getUsedCount(), 0);
}

TEST_F(TrackTest, CloneTakesTheSourceSizeAndStepsUnderTheTargetNumber)
{
    Pattern& source = track.getPattern(0);
    source.getStep(2).setNoteNumber(12);
    // A size other than the track's default of 64 shows that the clone takes it from the source
    // pattern.
    source.changeSize(32);

    const int target = track.clonePattern(0);
    EXPECT_EQ(target, 1);
    EXPECT_EQ(track.getPattern(1).getNumber(), 1);
    EXPECT_EQ(track.getPattern(1).getSize(), 32u);
    EXPECT_EQ(track.getPattern(1).getStep(2).getNoteNumber(), 12);
    EXPECT_EQ(track.getPattern(1).getUsedCount(), 0);
    EXPECT_EQ(track.findFreePattern(), 2);  // the clone holds events now
}

TEST_F(TrackTest, OrderListStopsAcceptingAt256Entries)
{
    // The first order plus 254 inserts makes 255, so there is room for exactly one more.
    for (int i = 0; i < 254; ++i)
        track.insertOrderBelow(i);
    EXPECT_TRUE(track.canAddOrder());
    track.insertOrderBelow(254);
    EXPECT_EQ(track.getOrderSize(), 256u);
    EXPECT_FALSE(track.canAddOrder());
    // At this point each of the 256 patterns is used by exactly one order.
    expectUsedCountsMatchOrders(track);
}

TEST_F(TrackTest, ClearUnusedPatternsClearsOnlyUnusedPatternsWithEvents)
{
    track.getPattern(0).getStep(1).setNoteNumber(1);  // used
    track.getPattern(2).getStep(1).setNoteNumber(2);  // unused, with an event
    Pattern& held = track.getPattern(3);              // unused, content past the size only
    held.getStep(63).setNoteNumber(3);
    held.insertStep(0);
    // This moves the note of pattern 2 from step 1 to step 2 and pushes its last step to index 64.
    track.getPattern(2).insertStep(0);  // pattern 2 also holds a step past its size

    track.clearUnusedPatterns();
    EXPECT_EQ(track.getPattern(0).getStep(1).getNoteNumber(), 1);
    EXPECT_FALSE(track.getPattern(2).hasEvent());
    // Clearing drops the steps past the size as well, so index 64 no longer exists. Pattern 3
    // shows no events within its size, is passed over, and keeps its step 64.
    EXPECT_THROW(track.getPattern(2).getStep(64), std::out_of_range);
    EXPECT_EQ(track.getPattern(3).getStep(64).getNoteNumber(), 3);
}

TEST_F(TrackTest, DuplicateInstrumentsAreReplacedWithinTheEffectiveSizeOnly)
{
    Pattern& pattern = track.getPattern(7);  // unused patterns are replaced too
    // The 0D effect at step 10 ends the pattern there, so the effective size is 11 and step 20
    // lies outside it.
    pattern.getStep(10).setEffectId(0, "0D");
    pattern.getStep(10).setEffectValue(0, 0);
    pattern.getStep(3).setInstrumentNumber(5);
    pattern.getStep(10).setInstrumentNumber(5);
    pattern.getStep(20).setInstrumentNumber(5);
    pattern.getStep(4).setInstrumentNumber(6);

    // The map goes from old to new instrument. Steps 3 and 10 change from 5 to 2, step 20 is past
    // the end and keeps 5, and instrument 6 is not in the map.
    track.replaceDuplicateInstrumentsInPatterns({{5, 2}});
    EXPECT_EQ(pattern.getStep(3).getInstrumentNumber(), 2);
    EXPECT_EQ(pattern.getStep(10).getInstrumentNumber(), 2);
    EXPECT_EQ(pattern.getStep(20).getInstrumentNumber(), 5);
    EXPECT_EQ(pattern.getStep(4).getInstrumentNumber(), 6);
    EXPECT_EQ(pattern.getStep(10).getEffectId(0), "0D");
}

TEST_F(TrackTest, WholeTrackQueriesAndEditsCoverUnusedPatterns)
{
    track.getPattern(0).getStep(0).setInstrumentNumber(9);
    track.getPattern(200).getStep(5).setInstrumentNumber(3);
    track.getPattern(200).getStep(5).setNoteNumber(40);
    track.getPattern(17).getStep(1).setVolume(2);

    // Pattern 17 has nothing but a volume, which is enough to count as edited. It has no
    // instrument and so adds nothing to the second result.
    EXPECT_EQ(track.getEditedPatternIndices(), (std::vector<int>{0, 17, 200}));
    EXPECT_EQ(track.getRegisteredInstruments(), (std::set<int>{3, 9}));

    // The empty set excludes no instrument, so the note with instrument 3 moves from 40 to 42.
    track.transpose(2, {});
    EXPECT_EQ(track.getPattern(200).getStep(5).getNoteNumber(), 42);

    track.changeDefaultPatternSize(4);
    EXPECT_EQ(track.getPattern(255).getSize(), 4u);
    // With 4 steps, the events of pattern 200 at step 5 are past the end, so it no longer counts
    // as edited. Steps 0 and 1 of the other two are still inside.
    EXPECT_EQ(track.getEditedPatternIndices(), (std::vector<int>{0, 17}));
}

TEST_F(TrackTest, DescriptorAndDisplayFieldsAreStored)
{
    track.setDescriptor(9, SoundSource::SSG, 2);
    EXPECT_EQ(track.getDescriptor(), (TrackDescriptor{9, SoundSource::SSG, 2}));
    // Order cells report the track's current descriptor, so an order made before the change shows
    // the new one too.
    EXPECT_EQ(track.getOrderCell(0).track, track.getDescriptor());
    track.setEffectDisplayWidth(3);
    track.setVisibility(false);
    EXPECT_EQ(track.getEffectDisplayWidth(), 3u);
    EXPECT_FALSE(track.isVisible());
}
