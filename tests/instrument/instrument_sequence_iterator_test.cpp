/*
 * Checks how sequence iterators walk units, loops and release points. Helpers build a shared
 * sequence, and a script of single-letter steps drives its iterator, so a whole walk is compared
 * as one list of positions, with -1 for stopped or ended. Later tests edit a sequence while an
 * iterator still stands in it, and check that releases and loops outside the units are turned
 * away. The last test follows ownership: nodes and properties dropped by a slot are held by a
 * retirement object until that is released.
 */
#include <memory>
#include <string>
#include <vector>
#include <gtest/gtest.h>

#include "instrument/instrument_sequence_property.hpp"
#include "instrument/retired_instruments.hpp"
#include "instrument/sequence_iterator_slot.hpp"

namespace
{
using Base = InstrumentSequenceBaseUnit;
using Extend = InstrumentSequenceExtendUnit;
using BaseSequence = InstrumentSequenceProperty<Base>;
using ExtendSequence = InstrumentSequenceProperty<Extend>;

// The first value goes in as the property's default unit, which is already unit 0, so only the
// rest are appended. `data` must not be empty, because front() is called on it. The end unit is a
// default Base, whose data is -1.
std::shared_ptr<BaseSequence> makeSequence(const std::vector<int>& data, int referenceLevel = 1)
{
    auto seq = std::make_shared<BaseSequence>(0, ABSOLUTE_SEQUENCE, Base(data.front()), Base(), referenceLevel);
    for (std::size_t i = 1; i < data.size(); ++i)
        seq->addSequenceData(Base(data[i]));
    return seq;
}

// Unit values equal their indices, 0 to n-1, so a position and the data there are the same number.
std::vector<int> count(int n)
{
    std::vector<int> data;
    for (int i = 0; i < n; ++i)
        data.push_back(i);
    return data;
}

// Plays a script: 'F' front, 'N' next, 'R' release, 'E' end; returns each result.
template <class T>
std::vector<int> play(SequenceIteratorInterface<T>& it, const std::string& script)
{
    std::vector<int> positions;
    for (char op : script) {
        switch (op) {
        case 'F':
            positions.push_back(it.front());
            break;
        case 'N':
            positions.push_back(it.next());
            break;
        case 'R':
            positions.push_back(it.release());
            break;
        case 'E':
            positions.push_back(it.end());
            break;
        }
    }
    return positions;
}
}  // namespace

TEST(InstrumentSequenceIteratorTest, Traces)
{
    struct Case
    {
        const char* name;
        std::vector<int> data;
        std::vector<InstrumentSequenceLoop> loops;
        InstrumentSequenceRelease release;
        std::string script;
        std::vector<int> positions;
    };
    const InstrumentSequenceRelease none;
    // In the absolute release cases, "FNR" stands on unit 1 with value 12, and the search from
    // unit 3 skips 14 and takes 11 at unit 4. In "FNNNR" the walk has halted before unit 3, so the
    // level is unit 2's 10; 14 and 11 are too high and 8 at unit 5 is taken. With {5, 1, 9, 8}
    // neither 9 nor 8 is at or below 1, so the result is -1.
    const Case cases[] = {
        {"one unit", {5}, {}, none, "FNN", {0, -1, -1}},
        {"counted loop", count(4), {{1, 2, 3}}, none, "FNNNNNNNN", {0, 1, 2, 1, 2, 1, 2, 3, -1}},
        {"nested loops restart their count",
         count(4),
         {{0, 3, 2}, {0, 1, 2}},
         none,
         "FNNNNNNNNNNNN",
         {0, 1, 0, 1, 2, 3, 0, 1, 0, 1, 2, 3, -1}},
        {"inner and outer loop end together",
         count(4),
         {{0, 2, 2}, {1, 2, 2}},
         none,
         "FNNNNNNNNNN",
         {0, 1, 2, 1, 2, 0, 1, 2, 1, 2, 3}},
        {"a fresh iterator's first next stays put without entering loops",
         count(4),
         {{0, 1, 2}},
         none,
         "NNNNN",
         {0, 1, 2, 3, -1}},
        {"fixed release waits for key off",
         count(6),
         {},
         {FIXED_RELEASE, 4},
         "FNNNNNRNN",
         {0, 1, 2, 3, -1, -1, 4, 5, -1}},
        {"release inside a loop empties the loop stack",
         count(6),
         {{1, 4, 2}},
         {FIXED_RELEASE, 3},
         "FNNNRNNN",
         {0, 1, 2, -1, 3, 4, 5, -1}},
        {"absolute release from a running unit",
         {15, 12, 10, 14, 11, 8, 4},
         {},
         {ABSOLUTE_RELEASE, 3},
         "FNR",
         {0, 1, 4}},
        {"absolute release from the release point uses the unit before it",
         {15, 12, 10, 14, 11, 8, 4},
         {},
         {ABSOLUTE_RELEASE, 3},
         "FNNNR",
         {0, 1, 2, -1, 5}},
        {"absolute release with nothing low enough ends",
         {5, 1, 9, 8},
         {},
         {ABSOLUTE_RELEASE, 2},
         "FNRN",
         {0, 1, -1, -1}},
        {"release at unit 0 is all release", count(3), {}, {FIXED_RELEASE, 0}, "FNRNNN", {-1, -1, 0, 1, 2, -1}},
        {"absolute release at unit 0", {9, 3}, {}, {ABSOLUTE_RELEASE, 0}, "FR", {-1, 0}},
        {"no release ends at key off", count(3), {}, none, "FNRNF", {0, 1, -1, -1, 0}},
        {"end clears the start", count(3), {}, none, "FNENNF", {0, 1, -1, -1, -1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto seq = makeSequence(c.data);
        // Loops must be listed outer first, since a loop enclosing an existing one is refused.
        for (const auto& loop : c.loops)
            ASSERT_TRUE(seq->addLoop(loop));
        // Set after the units exist, because a begin outside them throws.
        seq->setRelease(c.release);
        auto it = seq->getIterator();
        EXPECT_EQ(c.positions, play(*it, c.script));
    }
}

// Times of 1 means no limit, not a single pass: from unit 2 the walk returns to 1 and never
// reaches unit 3. The 200 ticks only bound the check.
TEST(InstrumentSequenceIteratorTest, EndlessLoopNeverLetsTheSequenceGoOn)
{
    auto seq = makeSequence(count(4));
    ASSERT_TRUE(seq->addLoop({1, 2, 1}));
    auto it = seq->getIterator();
    it->front();
    for (int tick = 0; tick < 200; ++tick) {
        int pos = it->next();
        ASSERT_TRUE(pos == 1 || pos == 2) << "tick " << tick << " reached " << pos;
    }
}

TEST(InstrumentSequenceIteratorTest, CurrentUnitOffTheUnitsIsTheEndUnit)
{
    auto seq = makeSequence({7});
    auto it = seq->getIterator();
    EXPECT_EQ(0, it->getPosition());
    EXPECT_EQ(7, it->getCurrentUnit().data);
    it->front();
    EXPECT_EQ(-1, it->next());
    EXPECT_EQ(-1, it->getCurrentUnit().data);
    EXPECT_EQ(ABSOLUTE_SEQUENCE, it->getSequenceType());
    seq->setType(FIXED_SEQUENCE);
    EXPECT_EQ(FIXED_SEQUENCE, it->getSequenceType()) << "the iterator reads the type in force";
}

// Units are 15, 9, 10, 15 and 4, with the release at 2 and a reference level of 15. Releasing on
// unit 1 fixes the factor at 9/15, so units 2, 3 and 4 read as 6, 9 and 2.
TEST(InstrumentSequenceIteratorTest, RelativeReleaseScalesByTheLevelReached)
{
    // An SSG envelope released at level 9 of 15 plays its release part at 0.6.
    auto seq = std::make_shared<ExtendSequence>(0, NO_SEQUENCE_TYPE, Extend::fromData(15), Extend(), 15);
    for (int data : {9, 10, 15, 4})
        seq->addSequenceData(Extend::fromRawSubdata(data, 77));
    seq->setRelease({RELATIVE_RELEASE, 2});
    auto it = seq->getIterator();
    EXPECT_EQ((std::vector<int>{0, 1, 2}), play(*it, "FNR"));
    Extend unit = it->getCurrentUnit();
    EXPECT_EQ(6, unit.data);
    EXPECT_EQ(1, unit.subdataType) << "sub-data is not scaled";
    EXPECT_EQ(77, unit.subdata);
    it->next();
    EXPECT_EQ(9, it->getCurrentUnit().data);
    it->next();
    EXPECT_EQ(2, it->getCurrentUnit().data);  // 4 * 0.6 truncated

    EXPECT_EQ(0, it->front());
    EXPECT_EQ(15, it->getCurrentUnit().data) << "front forgets the release level";

    // Stopped at the release point: the level is the unit before it.
    EXPECT_EQ((std::vector<int>{1, -1, 2}), play(*it, "NNR"));
    EXPECT_EQ(6, it->getCurrentUnit().data);
}

TEST(InstrumentSequenceIteratorTest, IteratorsAreIndependent)
{
    auto seq = makeSequence(count(3));
    auto a = seq->getIterator();
    auto b = seq->getIterator();
    play(*a, "FNN");
    EXPECT_EQ(2, a->getPosition());
    EXPECT_EQ(0, b->getPosition());
    EXPECT_EQ(0, b->front());
}

// Loops are filed under their begin, so the change has to move the entry from 5 to 4 as well; a
// stale key could let the walk pass unit 4 without entering. The trace plays 4 to 8 twice, then 9,
// then ends.
TEST(InstrumentSequenceIteratorTest, ChangedLoopIsEnteredAtItsNewBegin)
{
    auto seq = makeSequence(count(10));
    ASSERT_TRUE(seq->addLoop({5, 8, 2}));
    ASSERT_TRUE(seq->changeLoop(5, 8, {4, 8, 2}));
    auto it = seq->getIterator();
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 4, 5, 6, 7, 8, 9, -1}), play(*it, "FNNNNNNNNNNNNNNN"));
}

TEST(InstrumentSequenceIteratorTest, IteratorKeepsItsSequenceAlive)
{
    auto seq = makeSequence({3, 4});
    auto it = seq->getIterator();
    std::weak_ptr<BaseSequence> watch = seq;
    // The iterator now holds the last strong reference; the weak pointer observes without adding
    // one.
    seq.reset();
    ASSERT_FALSE(watch.expired());
    EXPECT_EQ((std::vector<int>{0, 1, -1}), play(*it, "FNN"));
    // Dropping the iterator must free the sequence, which would fail if the two held each other.
    it.reset();
    EXPECT_TRUE(watch.expired());
}

TEST(InstrumentSequenceIteratorTest, UnitsRemovedUnderARunningIteratorAreNeverRead)
{
    auto seq = makeSequence({15, 12, 10, 14, 11, 8, 4});
    ASSERT_TRUE(seq->addLoop({4, 6, 1}));
    seq->setRelease({ABSOLUTE_RELEASE, 3});
    auto it = seq->getIterator();
    it->front();
    ASSERT_EQ(3, it->release());                                   // 14 is the first release unit at or below 15
    EXPECT_EQ((std::vector<int>{4, 5, 6, 4}), play(*it, "NNNN"));  // inside the endless loop
    it->next();
    it->next();
    ASSERT_EQ(6, it->getPosition());

    // Removal takes units from the end, 6 down to 3, leaving 0 to 2. Release begin 3 and the loop
    // at 4 go with them, while the iterator, last at 6, is now past the units.
    for (int i = 0; i < 4; ++i)
        seq->removeSequenceData();
    ASSERT_EQ(3u, seq->getSequenceSize());
    EXPECT_EQ(-1, it->getCurrentUnit().data);
    EXPECT_EQ(-1, it->next());
    EXPECT_EQ(-1, it->release()) << "the release point went with the units";
}

TEST(InstrumentSequenceIteratorTest, ReleaseBeyondTheUnitsIsRefused)
{
    auto seq = makeSequence(count(3));
    // With three units the valid begins are 0 to 2. The last entry pairs type 7 with a begin that
    // is also outside.
    const InstrumentSequenceRelease refused[] = {
        {FIXED_RELEASE, 3}, {ABSOLUTE_RELEASE, 10}, {RELATIVE_RELEASE, -1}, {7, 5}};
    for (const auto& release : refused) {
        SCOPED_TRACE(release.getBegin());
        EXPECT_THROW(seq->setRelease(release), std::out_of_range);
        EXPECT_EQ(NO_RELEASE, seq->getRelease().getType());
    }
    seq->setRelease({FIXED_RELEASE, 2});
    EXPECT_EQ(2, seq->getRelease().getBegin());
    // NO_RELEASE needs no valid begin: the 9 is accepted but read back as -1.
    seq->setRelease({NO_RELEASE, 9});
    EXPECT_EQ(-1, seq->getRelease().getBegin());
}

TEST(InstrumentSequenceIteratorTest, LoopsOutsideTheUnitsAreRefused)
{
    auto seq = makeSequence(count(4));
    // A loop's end is inclusive, so 4 is already one past the last unit, 3.
    EXPECT_FALSE(seq->addLoop({2, 4, 2}));
    EXPECT_FALSE(seq->addLoop({-1, 2, 2}));
    EXPECT_FALSE(seq->addLoop({3, 2, 2}));
    EXPECT_FALSE(seq->getLoopRoot().hasInnerLoops());

    ASSERT_TRUE(seq->addLoop({1, 2, 2}));
    // A refused change must leave the loop as it was, so its end is still 2 below.
    EXPECT_FALSE(seq->changeLoop(1, 2, {1, 4, 2}));
    EXPECT_FALSE(seq->changeLoop(1, 2, {-2, 2, 2}));
    auto loops = seq->getLoopRoot().getAllNestedLoops();
    ASSERT_EQ(1u, loops.size());
    EXPECT_EQ(2, loops[0].getEnd());
}

// A channel's slot on the audio thread frees nothing: what it lets go of as the last
// holder (the loop node an edit removed while the iterator stood inside it, the
// property the manager replaced) waits in the retirement until the GUI thread
// releases it.
TEST(InstrumentSequenceIteratorTest, WhatASlotLetsGoOfWaitsInItsRetirement)
{
    // Declared before the slot, so it outlives the slot that refers to it.
    RetiredInstruments retired;
    SequenceIteratorSlot<Base> slot;
    slot.retireInto(retired);

    auto walked = makeSequence(count(4));
    // Endless, so the iterator is still inside the loop when the loop is removed.
    ASSERT_TRUE(walked->addLoop(InstrumentSequenceLoop(1, 2, 1)));
    const std::weak_ptr<const InstrumentSequenceLoop> loop = walked->getLoopRoot().getInnerLoops().at(1);
    slot.follow(walked);
    EXPECT_EQ(play(*slot, "FNN"), (std::vector<int>{0, 1, 2}));

    // The tree gives up its node here, leaving the iterator as the last holder.
    walked->removeLoop(1, 2);
    EXPECT_FALSE(loop.expired()) << "the iterator stands inside it";
    EXPECT_EQ(play(*slot, "R"), (std::vector<int>{-1}));  // leaves the loop
    EXPECT_EQ(retired.size(), 1u);
    EXPECT_FALSE(loop.expired());

    const std::weak_ptr<const BaseSequence> replaced = walked;
    walked.reset();  // the manager's hold
    // The slot is the last holder of the old property, so switching moves it into the retirement
    // and the count goes from 1 to 2.
    slot.follow(makeSequence(count(2)));
    EXPECT_EQ(retired.size(), 2u);
    EXPECT_FALSE(replaced.expired());
    EXPECT_EQ(play(*slot, "FN"), (std::vector<int>{0, 1}));

    // Letting go (a module replaced) retires the property it walked too.
    slot.letGo();
    EXPECT_FALSE(slot);
    EXPECT_EQ(retired.size(), 3u);

    // Nothing else holds the loop node or the first property, so emptying the retirement destroys
    // both.
    retired.release();
    EXPECT_TRUE(loop.expired());
    EXPECT_TRUE(replaced.expired());
    EXPECT_EQ(retired.size(), 0u);
}
