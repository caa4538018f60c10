/*
 * Checks the tick-by-tick output of the arpeggio, waving and note slide effect iterators through
 * the sequence interface they share. Two helpers drive an iterator and record what it yields, and
 * the tests compare those records with hand-worked sequences. An iterator can be started with
 * front(), which selects the first unit, or simply advanced from its constructed state, and the
 * two starts give different sequences. The arpeggio and the wave cycle, while the note slide runs
 * once and then reports -1.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "playback/arpeggio_effect_iterator.hpp"
#include "playback/note_slide_effect_iterator.hpp"
#include "playback/waving_effect_iterator.hpp"

namespace
{
using Iterator = SequenceIteratorInterface<InstrumentSequenceBaseUnit>;

struct Step
{
    int position;
    int data;

    bool operator==(const Step& other) const { return position == other.position && data == other.data; }
};

std::ostream& operator<<(std::ostream& out, const Step& step)
{
    return out << "(" << step.position << ", " << step.data << ")";
}

// Positions and data after each of `count` calls to next (or release).
std::vector<Step> walk(Iterator& iterator, int count, bool byRelease = false)
{
    std::vector<Step> steps;
    for (int i = 0; i < count; ++i) {
        const int position = byRelease ? iterator.release() : iterator.next();
        steps.push_back({position, iterator.getCurrentUnit().data});
    }
    return steps;
}

// Reads the current unit before advancing, so front() has to come first. With only count - 1 calls
// to next, the iterator is left on its last unit, and the caller's following next() shows whether
// it wraps or ends.
std::vector<int> allUnits(Iterator& iterator, int count)
{
    std::vector<int> data{iterator.getCurrentUnit().data};
    for (int i = 1; i < count; ++i) {
        iterator.next();
        data.push_back(iterator.getCurrentUnit().data);
    }
    return data;
}

TEST(ArpeggioEffectIterator, CyclesThroughTheThreeNotesFromTheFront)
{
    ArpeggioEffectIterator arpeggio(3, 7);
    EXPECT_EQ(arpeggio.getSequenceType(), 1);
    EXPECT_EQ(arpeggio.front(), 0);
    EXPECT_EQ(arpeggio.getCurrentUnit().data, 48);
    EXPECT_EQ(walk(arpeggio, 4), (std::vector<Step>{{1, 51}, {2, 55}, {0, 48}, {1, 51}}));

    // A zero offset still takes its own tick: 48, 48 + 0, 48 + 5.
    ArpeggioEffectIterator upper(0, 5);
    upper.front();
    EXPECT_EQ(allUnits(upper, 3), (std::vector<int>{48, 48, 53}));
}

// The first next() after construction yields position 2, not 0 or 1, so the cycle begins with 48 +
// 7 = 55.
TEST(ArpeggioEffectIterator, WithoutKeyOnStartsOnTheThirdNote)
{
    ArpeggioEffectIterator arpeggio(3, 7);
    EXPECT_EQ(walk(arpeggio, 4), (std::vector<Step>{{2, 55}, {0, 48}, {1, 51}, {2, 55}}));
}

TEST(WavingEffectIterator, BuildsATriangleWhoseQuarterLastsThePeriod)
{
    struct Case
    {
        int period, depth;
        std::vector<int> units;
    };
    // A wave has 4 × period units and peaks at period × depth. Period 2 with depth 3 gives 8
    // units, rising by 3 to 6, falling to -6 and stopping one step short of 0, which the wrap
    // supplies.
    const Case cases[] = {
        {1, 4, {0, 4, 0, -4}},
        {2, 3, {0, 3, 6, 3, 0, -3, -6, -3}},
        {3, 1, {0, 1, 2, 3, 2, 1, 0, -1, -2, -3, -2, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.period);
        WavingEffectIterator wave(c.period, c.depth);
        EXPECT_EQ(wave.getPosition(), static_cast<int>(c.units.size()) - 1);
        EXPECT_EQ(wave.getSequenceType(), 1);
        wave.front();
        EXPECT_EQ(allUnits(wave, static_cast<int>(c.units.size())), c.units);
        // and round again
        EXPECT_EQ(wave.next(), 0);
    }
}

TEST(WavingEffectIterator, WithoutKeyOnReadsTheLastUnitFirst)
{
    // The constructed position is already the last index, 3 here, and the first next() reports it
    // without moving on.
    WavingEffectIterator wave(1, 4);
    EXPECT_EQ(walk(wave, 6), (std::vector<Step>{{3, -4}, {0, 0}, {1, 4}, {2, 0}, {3, -4}, {0, 0}}));
}

TEST(NoteSlideEffectIterator, IncrementsAddUpExactlyToTheSlide)
{
    struct Case
    {
        int speed, semitones;
        std::vector<int> units;
    };
    // A semitone counts 32, and the units after the leading 0 sum to semitones × 32. For speed 3
    // and 2 semitones the running totals of 64 / 3 truncate to 21, 42 and 64, hence 21, 21, 22.
    // Speed 0 has no leading 0 and delivers the whole slide at once.
    const Case cases[] = {
        {3, 2, {0, 21, 21, 22}},
        {3, -2, {0, -21, -21, -22}},
        {0, 5, {160}},
        {15, 1, {0, 2, 2, 2, 2, 2, 2, 2, 3, 2, 2, 2, 2, 2, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.speed << " " << c.semitones);
        NoteSlideEffectIterator slide(c.speed, c.semitones);
        EXPECT_EQ(slide.front(), 0);
        EXPECT_EQ(allUnits(slide, static_cast<int>(c.units.size())), c.units);
        EXPECT_EQ(slide.next(), -1);
        EXPECT_EQ(slide.getCurrentUnit().data, -1);
        EXPECT_EQ(slide.next(), -1);
    }
}

TEST(NoteSlideEffectIterator, RunsOnceAndStaysEnded)
{
    NoteSlideEffectIterator slide(3, 2);
    slide.front();
    EXPECT_EQ(walk(slide, 5), (std::vector<Step>{{1, 21}, {2, 21}, {3, 22}, {-1, -1}, {-1, -1}}));

    NoteSlideEffectIterator immediate(0, -3);
    immediate.front();
    EXPECT_EQ(immediate.getCurrentUnit().data, -96);
    EXPECT_EQ(immediate.next(), -1);

    // Without a key on the first reading is the first unit.
    NoteSlideEffectIterator fresh(3, 2);
    EXPECT_EQ(walk(fresh, 2), (std::vector<Step>{{0, 0}, {1, 21}}));
}

TEST(EffectIterators, ReleaseAdvancesExactlyAsNext)
{
    // Walking changes an iterator's state, so each way of advancing needs its own set of objects.
    std::vector<std::unique_ptr<Iterator>> byNext, byRelease;
    for (auto* list : {&byNext, &byRelease}) {
        list->push_back(std::make_unique<ArpeggioEffectIterator>(4, 9));
        list->push_back(std::make_unique<WavingEffectIterator>(2, 5));
        list->push_back(std::make_unique<NoteSlideEffectIterator>(4, -3));
    }
    for (std::size_t i = 0; i < byNext.size(); ++i) {
        EXPECT_EQ(walk(*byNext[i], 12), walk(*byRelease[i], 12, true)) << i;
        // The second round starts from front() on iterators already walked, by which time the
        // slide has run out.
        byNext[i]->front();
        byRelease[i]->front();
        EXPECT_EQ(walk(*byNext[i], 12), walk(*byRelease[i], 12, true)) << i;
    }
}

TEST(EffectIterators, EndSkipsOneTickThenCyclingOnesStartAgain)
{
    ArpeggioEffectIterator arpeggio(3, 7);
    WavingEffectIterator wave(1, 4);
    NoteSlideEffectIterator slide(3, 2);
    // The vector type is spelled out because a braced list of three different pointer types has no
    // common type to deduce.
    for (Iterator* iterator : std::vector<Iterator*>{&arpeggio, &wave, &slide}) {
        iterator->front();
        iterator->next();
        EXPECT_EQ(iterator->end(), -1);
        EXPECT_EQ(iterator->getCurrentUnit().data, -1);
        // The first next() after end() still gives -1; only the one after it brings the cycling
        // iterators back, at position 0.
        EXPECT_EQ(iterator->next(), -1);
    }
    EXPECT_EQ(walk(arpeggio, 2), (std::vector<Step>{{0, 48}, {1, 51}}));
    EXPECT_EQ(walk(wave, 2), (std::vector<Step>{{0, 0}, {1, 4}}));
    EXPECT_EQ(walk(slide, 2), (std::vector<Step>{{-1, -1}, {-1, -1}}));
}
}  // namespace
