/*
 * Puts Module's songs and grooves through adding, replacing, sorting and removal, then reads the
 * state back through its getters. Song numbers and groove indices are positions starting at 0, so
 * an entry's number can change when others are dropped. The song tests therefore follow songs by
 * title: moduleWithSongs labels them and songTitles turns the list into a vector, where one
 * comparison covers order and count. Each test builds its own Module, so no state passes between
 * tests.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "model/module.hpp"

namespace
{
// Also checks that the song found under n reports n as its own number. A mismatch is a non-fatal
// failure, so the titles are still returned for the caller's comparison.
std::vector<std::string> songTitles(const Module& module)
{
    std::vector<std::string> titles;
    for (int n = 0; n < static_cast<int>(module.getSongCount()); ++n) {
        EXPECT_EQ(module.getSong(n).getNumber(), n);
        titles.push_back(module.getSong(n).getTitle());
    }
    return titles;
}

// A module whose songs are titled "s0", "s1", ... after their first number.
Module moduleWithSongs(int count)
{
    Module module;
    // A new module already holds song 0, so that one is only renamed and the loop adds from 1. A
    // count below 1 would still give one song.
    module.getSong(0).setTitle("s0");
    for (int n = 1; n < count; ++n)
        module.addSong(SongType::STANDARD, "s" + std::to_string(n));
    return module;
}
}  // namespace

TEST(ModuleTest, NewModuleHasOneDefaultSongAndGroove)
{
    // The texts all differ, so two arguments stored in each other's field would show up.
    const Module module("/tmp/x.hqm", "t", "a", "c", "m", 120);
    EXPECT_EQ(module.getFilePath(), "/tmp/x.hqm");
    EXPECT_EQ(module.getTitle(), "t");
    EXPECT_EQ(module.getAuthor(), "a");
    EXPECT_EQ(module.getCopyright(), "c");
    EXPECT_EQ(module.getComment(), "m");
    EXPECT_EQ(module.getTickFrequency(), 120u);
    EXPECT_EQ(module.getStepHighlight1Distance(), 4u);
    EXPECT_EQ(module.getStepHighlight2Distance(), 16u);
    EXPECT_EQ(module.getMixerType(), 2);
    EXPECT_EQ(module.getCustomMixerFMLevel(), 0.0);
    EXPECT_EQ(module.getCustomMixerSSGLevel(), 0.0);

    // Asserted rather than expected, because getSong(0) would throw without a song.
    ASSERT_EQ(module.getSongCount(), 1u);
    const Song& song = module.getSong(0);
    EXPECT_EQ(song.getNumber(), 0);
    EXPECT_EQ(song.getSongType(), SongType::STANDARD);
    EXPECT_EQ(song.getTitle(), "");
    EXPECT_TRUE(song.isUsedTempo());
    EXPECT_EQ(song.getTempo(), 150);
    EXPECT_EQ(song.getGroove(), 0);
    EXPECT_EQ(song.getSpeed(), 6);
    EXPECT_EQ(song.getDefaultPatternSize(), 64u);

    ASSERT_EQ(module.getGrooveCount(), 1u);
    EXPECT_EQ(module.getGroove(0), (std::vector<int>{6, 6}));

    EXPECT_EQ(Module().getTickFrequency(), 60u);
    EXPECT_EQ(Module().getFilePath(), "");
}

TEST(ModuleTest, PlainFieldsAreStoredUnchecked)
{
    Module module;
    module.setFilePath("p");
    module.setTitle("t");
    module.setAuthor("a");
    module.setCopyright("c");
    module.setComment("line\nline");
    // Zero, negative and very large values must come back as given. Clamping in a setter would
    // break this, so code that uses these values has to cope with them.
    module.setTickFrequency(0);
    module.setStepHighlight1Distance(0);
    module.setStepHighlight2Distance(1000);
    module.setMixerType(-7);
    module.setCustomMixerFMLevel(-2.5);
    module.setCustomMixerSSGLevel(12.25);
    EXPECT_EQ(module.getFilePath(), "p");
    EXPECT_EQ(module.getTitle(), "t");
    EXPECT_EQ(module.getAuthor(), "a");
    EXPECT_EQ(module.getCopyright(), "c");
    EXPECT_EQ(module.getComment(), "line\nline");
    EXPECT_EQ(module.getTickFrequency(), 0u);
    EXPECT_EQ(module.getStepHighlight1Distance(), 0u);
    EXPECT_EQ(module.getStepHighlight2Distance(), 1000u);
    EXPECT_EQ(module.getMixerType(), -7);
    EXPECT_EQ(module.getCustomMixerFMLevel(), -2.5);
    EXPECT_EQ(module.getCustomMixerSSGLevel(), 12.25);
}

TEST(ModuleTest, AddSongAppendsUnderTheNextNumber)
{
    Module module = moduleWithSongs(3);
    EXPECT_EQ(module.addSong(SongType::FM3CH_EXPANDED, "s3"), 3);
    const Song& song = module.getSong(3);
    EXPECT_EQ(song.getSongType(), SongType::FM3CH_EXPANDED);
    EXPECT_EQ(song.getTrackDescriptors().size(), 19u);
    // Settings left out of the short call get the same defaults as the first song: tempo 150,
    // speed 6, size 64.
    EXPECT_EQ(song.getTempo(), 150);
    EXPECT_EQ(song.getSpeed(), 6);
    EXPECT_EQ(song.getDefaultPatternSize(), 64u);
    EXPECT_EQ(songTitles(module), (std::vector<std::string>{"s0", "s1", "s2", "s3"}));
}

TEST(ModuleTest, NumberedAddSongReplacesOrAppendsWithoutGaps)
{
    struct Case
    {
        int number;
        int expectedNumber;
        std::vector<std::string> expectedTitles;
    };
    // With songs 0 and 1 present, those numbers replace and 2 appends. 5 and -1 match no song, so
    // they append as well, and the new song gets number 2.
    const std::vector<Case> cases = {
        {0, 0, {"new", "s1"}},        {1, 1, {"s0", "new"}},
        {2, 2, {"s0", "s1", "new"}},  {5, 2, {"s0", "s1", "new"}},  // would leave a gap
        {-1, 2, {"s0", "s1", "new"}},
    };
    for (const Case& c : cases) {
        Module module = moduleWithSongs(2);
        // The returned number is the one really used, so a caller that asked for 5 must go on with
        // 2. The settings passed here differ from the defaults, so one that was dropped on the way
        // would be noticed.
        EXPECT_EQ(module.addSong(c.number, SongType::FM3CH_EXPANDED, "new", false, 90, 1, 3, 32), c.expectedNumber);
        EXPECT_EQ(songTitles(module), c.expectedTitles) << c.number;
        const Song& song = module.getSong(c.expectedNumber);
        EXPECT_EQ(song.getSongType(), SongType::FM3CH_EXPANDED);
        EXPECT_FALSE(song.isUsedTempo());
        EXPECT_EQ(song.getTempo(), 90);
        EXPECT_EQ(song.getGroove(), 1);
        EXPECT_EQ(song.getSpeed(), 3);
        EXPECT_EQ(song.getDefaultPatternSize(), 32u);
    }
}

TEST(ModuleTest, GetSongOfAnUnknownNumberThrows)
{
    Module module = moduleWithSongs(2);
    // Number 2 is the first past the end. Unlike the numbered addSong, a lookup does not fall back
    // to another number.
    EXPECT_THROW(module.getSong(2), std::out_of_range);
    EXPECT_THROW(module.getSong(-1), std::out_of_range);
}

TEST(ModuleTest, SortSongsReordersRenumbersAndDrops)
{
    struct Case
    {
        // Old song numbers in their new order; a number left out drops its song. {2, 0} makes s2
        // song 0 and s0 song 1, and s1 is gone.
        std::vector<int> order;
        std::vector<std::string> expectedTitles;
    };
    const std::vector<Case> cases = {
        {{2, 0}, {"s2", "s0"}},
        {{0, 1, 2}, {"s0", "s1", "s2"}},
        {{1}, {"s1"}},
        {{2, 1, 0}, {"s2", "s1", "s0"}},
    };
    for (const Case& c : cases) {
        Module module = moduleWithSongs(3);
        // The note marks the content of song 2, which shows that tracks travel with the title.
        // Untouched steps read -1.
        module.getSong(2).getTrack(0).getPattern(0).getStep(0).setNoteNumber(22);
        module.sortSongs(c.order);
        EXPECT_EQ(songTitles(module), c.expectedTitles);
        for (int n = 0; n < static_cast<int>(module.getSongCount()); ++n) {
            const bool wasSong2 = module.getSong(n).getTitle() == "s2";
            EXPECT_EQ(module.getSong(n).getTrack(0).getPattern(0).getStep(0).getNoteNumber(), wasSong2 ? 22 : -1);
        }
    }
}

TEST(ModuleTest, SortSongsWithBadNumbersChangesNothing)
{
    Module module = moduleWithSongs(3);
    // The leading 0 is valid, so the whole order has to be checked before any song is moved.
    EXPECT_THROW(module.sortSongs({0, 3}), std::out_of_range);
    EXPECT_THROW(module.sortSongs({-1}), std::out_of_range);
    // Each number is in range here, but song 1 cannot take two places, hence the different
    // exception type.
    EXPECT_THROW(module.sortSongs({1, 0, 1}), std::invalid_argument);
    EXPECT_EQ(songTitles(module), (std::vector<std::string>{"s0", "s1", "s2"}));
}

TEST(ModuleTest, GroovesAreCheckedByIndex)
{
    Module module;
    try {
        module.getGroove(1);
        FAIL() << "no exception";
    } catch (const std::out_of_range& e) {
        // The text is that of libstdc++'s vector::at, so another standard library would word it
        // differently.
        EXPECT_STREQ(e.what(), "vector::_M_range_check: __n (which is 1) >= this->size() (which is 1)");
    }
    // setGroove only overwrites. Index 1 equals the count and is refused until addGroove has made
    // room.
    EXPECT_THROW(module.setGroove(1, {1}), std::out_of_range);
    EXPECT_THROW(module.setGroove(-1, {1}), std::out_of_range);
    EXPECT_THROW(module.removeGroove(1), std::out_of_range);
    EXPECT_EQ(module.getGrooveCount(), 1u);
    EXPECT_EQ(module.getGroove(0), (std::vector<int>{6, 6}));

    module.addGroove();
    module.setGroove(1, {3, 4, 5});
    module.addGroove();
    module.setGroove(2, {9});
    // Later grooves move down by one: {3, 4, 5} goes from index 1 to 0 and {9} from 2 to 1.
    module.removeGroove(0);
    ASSERT_EQ(module.getGrooveCount(), 2u);
    EXPECT_EQ(module.getGroove(0), (std::vector<int>{3, 4, 5}));
    EXPECT_EQ(module.getGroove(1), (std::vector<int>{9}));

    // Replaces the whole list, so the count is 3 and not 2 + 3.
    module.setGrooves({{1}, {2}, {3}});
    EXPECT_EQ(module.getGrooveCount(), 3u);
    EXPECT_EQ(module.getGroove(2), (std::vector<int>{3}));
}

TEST(ModuleTest, PatternWorkAndInstrumentQueriesSpanEverySong)
{
    Module module = moduleWithSongs(3);
    EXPECT_TRUE(module.getRegisteredInstruments().empty());

    module.getSong(0).getTrack(0).getPattern(0).getStep(0).setInstrumentNumber(4);
    module.getSong(1).getTrack(9).getPattern(3).getStep(0).setInstrumentNumber(4);  // unused pattern
    module.getSong(2).getTrack(15).getPattern(0).getStep(0).setInstrumentNumber(7);
    EXPECT_EQ(module.getRegisteredInstruments(), (std::set<int>{4, 7}));

    // The key is the number to look for and the value is the one written over it, so 7 becomes 4.
    module.replaceDuplicateInstrumentsInPatterns({{7, 4}});
    EXPECT_EQ(module.getSong(2).getTrack(15).getPattern(0).getStep(0).getInstrumentNumber(), 4);

    module.clearUnusedPatterns();
    EXPECT_FALSE(module.getSong(1).getTrack(9).getPattern(3).hasEvent());
    // Pattern 3 is empty by now, so this 4 comes from a pattern 0, which the clearing left alone.
    EXPECT_EQ(module.getRegisteredInstruments(), (std::set<int>{4}));
}
