// Patterns that were never written hold no steps of their own. These tests pin
// down that nobody can tell: an untouched pattern answers every question and
// takes every edit exactly as one that holds its steps, and the steps handed
// out stay where callers hold them.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "model/module.hpp"
#include "model/pattern.hpp"
#include "model/song.hpp"
#include "model/track.hpp"

namespace
{
// The one empty step that every untouched pattern reads as.
const Step* sharedEmptyStep()
{
    static const Pattern untouched(0, 1);
    return &untouched.getStep(0);
}

bool readsSharedEmptyStep(const Pattern& pattern, int index) { return &pattern.getStep(index) == sharedEmptyStep(); }

int storedStepCount(const Pattern& pattern)
{
    int count = 0;
    try {
        for (;; ++count)
            static_cast<void>(pattern.getStep(count));
    } catch (const std::out_of_range&) {}
    return count;
}

// Everything a caller can observe of a pattern.
struct Observed
{
    std::size_t size;
    int stored;
    bool hasEvent;
    std::size_t effectiveSize;
    std::vector<int> editedSteps;
    std::set<int> instruments;
    std::vector<int> notes;  // of every stored step

    bool operator==(const Observed& other) const
    {
        return size == other.size && stored == other.stored && hasEvent == other.hasEvent &&
               effectiveSize == other.effectiveSize && editedSteps == other.editedSteps &&
               instruments == other.instruments && notes == other.notes;
    }
};

std::ostream& operator<<(std::ostream& out, const Observed& o)
{
    out << "size " << o.size << ", stored " << o.stored << ", event " << o.hasEvent << ", effective " << o.effectiveSize
        << ", notes";
    for (int note : o.notes)
        out << ' ' << note;
    return out;
}

Observed observe(const Pattern& pattern)
{
    Observed o{pattern.getSize(),
               storedStepCount(pattern),
               pattern.hasEvent(),
               pattern.getEffectiveSize(),
               pattern.getEditedStepIndices(),
               pattern.getRegisteredInstruments(),
               {}};
    for (int i = 0; i < o.stored; ++i)
        o.notes.push_back(pattern.getStep(i).getNoteNumber());
    return o;
}

std::string rangeErrorOf(const Pattern& pattern, int index)
{
    try {
        static_cast<void>(pattern.getStep(index));
    } catch (const std::out_of_range& e) {
        return e.what();
    }
    return "no exception";
}
}  // namespace

TEST(UntouchedPatternTest, ReadsOneSharedEmptyStepAndReportsNoContent)
{
    const Pattern small(3, 4);
    const Pattern large(200, 256);
    for (int index : {0, 3})
        EXPECT_TRUE(readsSharedEmptyStep(small, index));
    for (int index : {0, 100, 255})
        EXPECT_TRUE(readsSharedEmptyStep(large, index));
    EXPECT_FALSE(sharedEmptyStep()->hasEvent());

    EXPECT_EQ(observe(large), (Observed{256, 256, false, 256, {}, {}, std::vector<int>(256, -1)}));
    EXPECT_EQ(rangeErrorOf(large, 256), "vector::_M_range_check: __n (which is 256) >= this->size() (which is 256)");
    EXPECT_EQ(rangeErrorOf(large, -1), "vector::_M_range_check: __n (which is 18446744073709551615) "
                                       ">= this->size() (which is 256)");
}

TEST(UntouchedPatternTest, WritingOneStepGivesThePatternAllItsStoredSteps)
{
    Pattern pattern(0, 16);
    pattern.insertStep(2);  // 17 stored steps, still untouched
    EXPECT_THROW(pattern.getStep(17), std::out_of_range);
    EXPECT_TRUE(readsSharedEmptyStep(pattern, 0));  // a failed access takes nothing

    Step& written = pattern.getStep(5);
    written.setVolume(3);
    const Pattern& reader = pattern;
    EXPECT_EQ(&reader.getStep(5), &written);
    EXPECT_EQ(storedStepCount(pattern), 17);
    for (int i = 0; i < 17; ++i) {
        EXPECT_FALSE(readsSharedEmptyStep(pattern, i)) << i;
        EXPECT_EQ(reader.getStep(i).getVolume(), i == 5 ? 3 : -1) << i;
    }
    EXPECT_EQ(pattern.getEditedStepIndices(), (std::vector<int>{5}));
    EXPECT_EQ(rangeErrorOf(pattern, 17), "vector::_M_range_check: __n (which is 17) >= this->size() (which is 17)");

    // Writing went to the pattern's own step, not to the shared one.
    EXPECT_EQ(sharedEmptyStep()->getVolume(), -1);
    EXPECT_TRUE(readsSharedEmptyStep(Pattern(1, 16), 5));

    // Later accesses do not move the step handed out.
    pattern.getStep(16).setNoteNumber(1);
    static_cast<void>(pattern.getStep(0));
    EXPECT_EQ(&pattern.getStep(5), &written);
}

// Every edit sequence runs on an untouched pattern and on one that holds its
// (empty) steps; both must end alike, and still alike after a step is written.
TEST(UntouchedPatternTest, EditsBehaveAsOnAPatternThatHoldsItsSteps)
{
    struct Case
    {
        const char* what;
        std::function<void(Pattern&)> edit;
        int stored;  // steps stored afterwards, past the size included
    };
    const std::vector<Case> cases = {
        {"insert at the last step", [](Pattern& p) { p.insertStep(7); }, 9},
        {"insert at 0 twice",
         [](Pattern& p) {
             p.insertStep(0);
             p.insertStep(0);
         },
         10},
        {"insert outside",
         [](Pattern& p) {
             for (int i : {8, 9, -1})
                 p.insertStep(i);
         },
         8},
        {"delete the first", [](Pattern& p) { p.deletePreviousStep(1); }, 8},
        {"delete outside",
         [](Pattern& p) {
             for (int i : {0, 9, -1})
                 p.deletePreviousStep(i);
         },
         8},
        {"insert, then delete a held step",
         [](Pattern& p) {
             p.insertStep(3);
             p.deletePreviousStep(9);
         },
         8},
        {"insert, then delete past the held step",
         [](Pattern& p) {
             p.insertStep(3);
             p.deletePreviousStep(10);
         },
         9},
        {"shrink", [](Pattern& p) { p.changeSize(3); }, 8},
        {"shrink, then delete a step past the size",
         [](Pattern& p) {
             p.changeSize(3);
             p.deletePreviousStep(8);
         },
         7},
        {"grow", [](Pattern& p) { p.changeSize(20); }, 20},
        {"invalid sizes",
         [](Pattern& p) {
             p.changeSize(0);
             p.changeSize(257);
         },
         8},
        {"shrink, grow, insert",
         [](Pattern& p) {
             p.changeSize(2);
             p.changeSize(5);
             p.insertStep(4);
         },
         9},
        {"transpose",
         [](Pattern& p) {
             p.transpose(5, {});
             p.transpose(-100, {-1});
         },
         8},
        {"clear after inserts",
         [](Pattern& p) {
             p.insertStep(0);
             p.insertStep(1);
             p.clear();
         },
         8},
        {"clear after shrinking",
         [](Pattern& p) {
             p.changeSize(4);
             p.clear();
             p.changeSize(8);
         },
         8},
        {"clone",
         [](Pattern& p) {
             p.insertStep(0);
             p = p.clone(9);
         },
         9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Pattern untouched(4, 8);
        Pattern holding(4, 8);
        static_cast<void>(holding.getStep(0));
        ASSERT_FALSE(readsSharedEmptyStep(holding, 0));

        c.edit(untouched);
        c.edit(holding);
        EXPECT_EQ(storedStepCount(untouched), c.stored);
        EXPECT_EQ(observe(untouched), observe(holding));
        EXPECT_EQ(untouched.getNumber(), holding.getNumber());

        for (Pattern* pattern : {&untouched, &holding}) {
            const int last = storedStepCount(*pattern) - 1;
            pattern->getStep(last).setNoteNumber(60);
            pattern->getStep(0).setInstrumentNumber(2);
        }
        EXPECT_EQ(observe(untouched), observe(holding));
    }
}

TEST(UntouchedPatternTest, PatternsThatOrdersNameHoldTheirSteps)
{
    // Playback reads these through mutable references; such a read must find
    // the steps in place rather than build them on the audio thread.
    Track track(0, SoundSource::FM, 0, 16);
    EXPECT_FALSE(readsSharedEmptyStep(track.getPattern(0), 0));
    for (int n : {1, 2, 255})
        EXPECT_TRUE(readsSharedEmptyStep(track.getPattern(n), 0)) << n;

    EXPECT_FALSE(readsSharedEmptyStep(track.insertOrderBelow(0), 0));
    track.registerPatternToOrder(1, 200);
    EXPECT_FALSE(readsSharedEmptyStep(track.getPattern(200), 0));
    EXPECT_FALSE(readsSharedEmptyStep(track.getPattern(1), 0));  // kept when the order moves on

    // A used pattern that is cleared keeps its steps where they are; an unused
    // one gives them back.
    Step& held = track.getPattern(0).getStep(3);
    held.setNoteNumber(10);
    track.getPattern(0).clear();
    EXPECT_EQ(&std::as_const(track.getPattern(0)).getStep(3), &held);
    EXPECT_FALSE(held.hasEvent());

    track.getPattern(7).getStep(2).setNoteNumber(1);
    track.getPattern(7).insertStep(0);
    track.clearUnusedPatterns();
    EXPECT_TRUE(readsSharedEmptyStep(track.getPattern(7), 0));
    EXPECT_EQ(storedStepCount(track.getPattern(7)), 16);
}

TEST(UntouchedPatternTest, HeldPatternsAndStepsSurviveEditsElsewhere)
{
    Song song(0, SongType::STANDARD);
    Pattern& pattern = song.getTrack(2).getPattern(0);
    Step& step = pattern.getStep(4);
    step.setNoteNumber(30);

    for (int n = 1; n < 40; ++n)
        song.getTrack(2).getPattern(n).getStep(0).setVolume(n);
    song.insertOrderBelow(0);
    song.getTrack(2).registerPatternToOrder(1, 100);
    song.getTrack(2).clonePattern(0);
    song.changeSongType(SongType::FM3CH_EXPANDED);

    EXPECT_EQ(&song.getTrack(2).getPattern(0), &pattern);
    EXPECT_EQ(&song.getTrack(2).getPattern(0).getStep(4), &step);
    EXPECT_EQ(step.getNoteNumber(), 30);
    EXPECT_EQ(song.getTrack(3).getPattern(0).getStep(4).getNoteNumber(), 30);  // the copy has its own steps
    EXPECT_NE(&song.getTrack(3).getPattern(0).getStep(4), &step);
}

TEST(UntouchedPatternTest, ANewModuleHoldsStepsOnlyWhereOrdersPoint)
{
    const Module module;
    const Song& song = module.getSong(0);
    for (const TrackDescriptor& descriptor : song.getTrackDescriptors()) {
        const Track& track = song.getTrack(descriptor.number);
        EXPECT_FALSE(readsSharedEmptyStep(track.getPattern(0), 0)) << descriptor.number;
        for (int n = 1; n < Track::patternCount; ++n) {
            ASSERT_TRUE(readsSharedEmptyStep(track.getPattern(n), 63)) << descriptor.number << ' ' << n;
        }
    }
}
