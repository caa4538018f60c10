/*
 * Checks the property that holds a sequence's units, loops, release and type, and how an edit to
 * one part carries over to the others. Shortening the units pulls in the loop root and trims or
 * drops loops and the release. Separate tests cover when content counts as edited, what equality
 * compares and what a clone takes along. Most sequences come from one helper with 48 as their
 * default unit.
 */
#include <memory>
#include <gtest/gtest.h>

#include "expect_error.hpp"
#include "instrument/instrument_sequence_property.hpp"

namespace
{
using Base = InstrumentSequenceBaseUnit;
using Extend = InstrumentSequenceExtendUnit;
using BaseSequence = InstrumentSequenceProperty<Base>;

// A new property already holds one unit, its default, so appended units start at index 1. The end
// unit is a separate argument.
std::shared_ptr<BaseSequence> makeArpeggio(int number = 0)
{
    return std::make_shared<BaseSequence>(number, ABSOLUTE_SEQUENCE, Base(48), Base(), 1);
}

std::vector<int> dataOf(const BaseSequence& seq)
{
    std::vector<int> data;
    for (const auto& unit : seq.getSequence())
        data.push_back(unit.data);
    return data;
}
}  // namespace

TEST(InstrumentSequencePropertyTest, FreshSequenceIsItsDefaultUnitAlone)
{
    auto seq = makeArpeggio(4);
    EXPECT_EQ(4, seq->getNumber());
    EXPECT_EQ(std::vector<int>{48}, dataOf(*seq));
    EXPECT_EQ(ABSOLUTE_SEQUENCE, seq->getType());
    EXPECT_EQ(0, seq->getLoopRoot().getBegin());
    EXPECT_EQ(0, seq->getLoopRoot().getEnd());
    EXPECT_FALSE(seq->getLoopRoot().hasInnerLoops());
    EXPECT_EQ(NO_RELEASE, seq->getRelease().getType());
    EXPECT_EQ(-1, seq->getRelease().getBegin());
    EXPECT_FALSE(seq->isEdited());

    seq->setType(RELATIVE_SEQUENCE);
    EXPECT_FALSE(seq->isEdited()) << "the type is not part of the edited test";
}

TEST(InstrumentSequencePropertyTest, AnyContentChangeIsAnEditUntilCleared)
{
    struct Case
    {
        const char* name;
        void (*edit)(BaseSequence&);
    };
    // The added second unit has the default's value, so length alone makes an edit. The loop and
    // the release can sit on unit 0 because a fresh sequence already has it.
    const Case cases[] = {
        {"second unit", [](BaseSequence& s) { s.addSequenceData(Base(48)); }},
        {"other first unit", [](BaseSequence& s) { s.setSequenceData(0, Base(49)); }},
        {"loop",
         [](BaseSequence& s) {
             s.addLoop({0, 0, 2});
         }},
        {"release",
         [](BaseSequence& s) {
             s.setRelease({FIXED_RELEASE, 0});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto seq = makeArpeggio();
        // The user and type set before the edit show what clearing resets and keeps: the type
        // returns to the constructor's, the user stays.
        seq->registerUserInstrument(3);
        seq->setType(FIXED_SEQUENCE);
        c.edit(*seq);
        EXPECT_TRUE(seq->isEdited());
        seq->clearParameters();
        EXPECT_FALSE(seq->isEdited());
        EXPECT_EQ(ABSOLUTE_SEQUENCE, seq->getType());
        EXPECT_EQ(0, seq->getLoopRoot().getEnd());
        EXPECT_TRUE(seq->isUserInstrument());
    }

    auto seq = makeArpeggio();
    seq->setSequenceData(0, Base(49));
    // Edited is a comparison with the defaults, not a mark left by the change, so undoing the
    // change by hand clears it.
    seq->setSequenceData(0, Base(48));
    EXPECT_FALSE(seq->isEdited()) << "set back to the default";

    InstrumentSequenceProperty<Extend> waveform(0, NO_SEQUENCE_TYPE, Extend::fromData(0), Extend(), 1);
    // Data 0 matches the default; only the sub-data, 12 against -1, differs.
    waveform.setSequenceData(0, Extend::fromRawSubdata(0, 12));
    EXPECT_TRUE(waveform.isEdited()) << "extend units compare their sub-data";
}

TEST(InstrumentSequencePropertyTest, RootFollowsTheUnits)
{
    auto seq = makeArpeggio();
    seq->addSequenceData(Base(50));
    // The root's end is the index of the last unit, one less than the size.
    EXPECT_EQ(1, seq->getLoopRoot().getEnd());
    seq->removeSequenceData();
    EXPECT_EQ(0, seq->getLoopRoot().getEnd());
    seq->removeSequenceData();  // the last unit stays
    EXPECT_EQ(std::vector<int>{48}, dataOf(*seq));
}

TEST(InstrumentSequencePropertyTest, RemovingAUnitTrimsLoopsAndTheReleaseOnIt)
{
    struct Case
    {
        const char* name;
        int releaseBegin;
        int expectedReleaseType;
    };
    // Three units make 2 the last index. Removing that unit cancels a release beginning there,
    // while a release at 1 still has a unit to start on.
    const Case cases[] = {{"release on the removed unit", 2, NO_RELEASE}, {"release before it", 1, FIXED_RELEASE}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto seq = makeArpeggio();
        seq->addSequenceData(Base(49));
        seq->addSequenceData(Base(50));
        seq->setRelease({FIXED_RELEASE, c.releaseBegin});
        seq->removeSequenceData();
        EXPECT_EQ((std::vector<int>{48, 49}), dataOf(*seq));
        EXPECT_EQ(c.expectedReleaseType, seq->getRelease().getType());
    }

    auto seq = makeArpeggio();
    for (int i = 0; i < 5; ++i)
        seq->addSequenceData(Base(i));
    ASSERT_TRUE(seq->addLoop({2, 3, 2}));
    ASSERT_TRUE(seq->addLoop({4, 5, 2}));
    // Units run from 0 to 5. The first removal cuts 4-5 to 4-4; the second leaves 3 as the last
    // index, so that loop is dropped and 2-3 just fits.
    seq->removeSequenceData();
    seq->removeSequenceData();
    auto loops = seq->getLoopRoot().getAllNestedLoops();
    ASSERT_EQ(1u, loops.size()) << "the loop beginning past the end is dropped";
    EXPECT_EQ(3, loops[0].getEnd());
    seq->removeSequenceData();
    loops = seq->getLoopRoot().getAllNestedLoops();
    ASSERT_EQ(1u, loops.size());
    EXPECT_EQ(2, loops[0].getEnd()) << "the loop spanning the end is shortened";
}

TEST(InstrumentSequencePropertyTest, SettingAUnitOutsideRaisesAndChangesNothing)
{
    auto seq = makeArpeggio();
    seq->addSequenceData(Base(49));
    // The expected text is what libstdc++ reports for vector::at, so this check ties the test to
    // that library. Index 2 is one past the last unit.
    expectError<std::out_of_range>([&] { seq->setSequenceData(2, Base(1)); },
                                   "vector::_M_range_check: __n (which is 2) >= this->size() (which is 2)");
    EXPECT_THROW(seq->setSequenceData(-1, Base(1)), std::out_of_range);
    EXPECT_EQ((std::vector<int>{48, 49}), dataOf(*seq));
}

TEST(InstrumentSequencePropertyTest, EqualityIgnoresNumberUsersAndDefaults)
{
    auto build = [](int number, int defaultData) {
        auto seq = std::make_shared<BaseSequence>(number, ABSOLUTE_SEQUENCE, Base(defaultData), Base(), 1);
        // Unit 0 is overwritten, so the differing defaults leave no trace in the content.
        seq->setSequenceData(0, Base(40));
        seq->addSequenceData(Base(41));
        seq->addSequenceData(Base(42));
        seq->addLoop({0, 2, 2});
        seq->addLoop({1, 2, 3});
        seq->setRelease({FIXED_RELEASE, 2});
        return seq;
    };
    auto a = build(1, 48);
    auto b = build(2, 0);
    b->registerUserInstrument(7);
    EXPECT_TRUE(*a == *b);

    struct Change
    {
        const char* name;
        void (*apply)(BaseSequence&);
    };
    // Adding 1-2 with 4 times replaces the times of the existing 1-2 instead of nesting a second
    // one, and the release keeps its begin of 2 and changes only its type.
    const Change changes[] = {
        {"type", [](BaseSequence& s) { s.setType(FIXED_SEQUENCE); }},
        {"unit", [](BaseSequence& s) { s.setSequenceData(1, Base(0)); }},
        {"length", [](BaseSequence& s) { s.addSequenceData(Base(0)); }},
        {"loop times",
         [](BaseSequence& s) {
             s.addLoop({1, 2, 4});
         }},
        {"loop nesting", [](BaseSequence& s) { s.removeLoop(1, 2); }},
        {"release",
         [](BaseSequence& s) {
             s.setRelease({ABSOLUTE_RELEASE, 2});
         }},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.name);
        auto c = build(1, 48);
        change.apply(*c);
        EXPECT_FALSE(*a == *c);
    }
}

TEST(InstrumentSequencePropertyTest, CloneHasItsOwnLoopTree)
{
    auto seq = makeArpeggio(5);
    seq->addSequenceData(Base(1));
    seq->addLoop({0, 1, 2});
    seq->registerUserInstrument(1);
    auto copy = seq->clone();
    EXPECT_EQ(5, copy->getNumber());
    EXPECT_FALSE(copy->isUserInstrument());
    EXPECT_TRUE(*copy == *seq);

    // Loop 1-1 nests inside the copy's 0-1. The original still lists one loop, and clearing the
    // original must leave both in the copy.
    copy->addLoop({1, 1, 3});
    EXPECT_EQ(1u, seq->getLoopRoot().getAllNestedLoops().size());
    seq->clearLoops();
    EXPECT_EQ(2u, copy->getLoopRoot().getAllNestedLoops().size());
}
