/*
 * Checks Song as the owner of a set of tracks: the layout each song type gives, the conversion
 * between the two types, and the operations that must keep the tracks in step with each other. The
 * layouts are written out by hand as descriptor lists and compared with what Song reports. To
 * follow music while tracks are renumbered or swapped, the tests plant a note through giveMusic
 * and look it up again with firstNoteOfOrder. The remaining tests cover the 256-order limit,
 * pattern sizes, edits across the whole song and the plain fields.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "model/song.hpp"

namespace
{
constexpr SoundSource fm = SoundSource::FM;
constexpr SoundSource ssg = SoundSource::SSG;
constexpr SoundSource rhythm = SoundSource::RHYTHM;
constexpr SoundSource adpcm = SoundSource::ADPCM;

// The track number is the position in the list, taken from the size before the new entry goes in,
// while the channel counts within its own sound source. In the standard layout {ssg, 0} thus
// becomes track 6, channel 0.
std::vector<TrackDescriptor> describe(const std::vector<std::pair<SoundSource, int>>& channels)
{
    std::vector<TrackDescriptor> tracks;
    for (const auto& [source, channel] : channels)
        tracks.push_back({static_cast<int32_t>(tracks.size()), source, channel});
    return tracks;
}

const std::vector<TrackDescriptor> standardLayout = describe({
    {fm, 0},
    {fm, 1},
    {fm, 2},
    {fm, 3},
    {fm, 4},
    {fm, 5},
    {ssg, 0},
    {ssg, 1},
    {ssg, 2},
    {rhythm, 0},
    {rhythm, 1},
    {rhythm, 2},
    {rhythm, 3},
    {rhythm, 4},
    {rhythm, 5},
    {adpcm, 0},
});

// Three more FM channels, 6 to 8, sit right behind channel 2 as tracks 3 to 5. Everything after
// them moves up by three, so FM channel 3 goes from track 3 to 6 and SSG channel 0 from 6 to 9.
const std::vector<TrackDescriptor> expandedLayout = describe({
    {fm, 0},     {fm, 1},     {fm, 2},     {fm, 6},     {fm, 7},    {fm, 8},     {fm, 3},
    {fm, 4},     {fm, 5},     {ssg, 0},    {ssg, 1},    {ssg, 2},   {rhythm, 0}, {rhythm, 1},
    {rhythm, 2}, {rhythm, 3}, {rhythm, 4}, {rhythm, 5}, {adpcm, 0},
});

// Gives a track recognisable music: a second order on its own pattern, and a
// note in that pattern.
void giveMusic(Track& track, int note)
{
    // On a new track this appends order 1 on pattern 1, giving the order list 0, 1. The note goes
    // through the returned reference into the track's own pattern.
    Pattern& pattern = track.insertOrderBelow(0);
    pattern.getStep(0).setNoteNumber(note);
}

// Goes through the order list, so it finds the note whatever number its pattern has.
int firstNoteOfOrder(const Track& track, int order)
{
    return track.getPatternFromOrder(order).getStep(0).getNoteNumber();
}

std::vector<int> orderList(const Track& track)
{
    std::vector<int> list;
    for (int i = 0; i < static_cast<int>(track.getOrderSize()); ++i)
        list.push_back(track.getOrderCell(i).patternNumber);
    return list;
}

template <typename Action>
void expectMessage(Action action, const char* message)
{
    // Catches std::invalid_argument alone. An exception of another type escapes from here and
    // fails the test in the framework, and a call that throws nothing is reported by ADD_FAILURE.
    try {
        action();
        ADD_FAILURE() << "no exception";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), message);
    }
}
}  // namespace

TEST(SongTest, NewSongsHaveTheLayoutOfTheirType)
{
    for (const auto& [type, layout] : {std::make_pair(SongType::STANDARD, standardLayout),
                                       std::make_pair(SongType::FM3CH_EXPANDED, expandedLayout)}) {
        // The numeric arguments are all different, so a constructor that mixed up two fields would
        // show in the getters below. After the title come the tempo flag, tempo, groove, speed and
        // pattern size.
        const Song song(3, type, "title", false, 120, 1, 4, 32);
        EXPECT_EQ(song.getSongType(), type);
        EXPECT_EQ(song.getTrackDescriptors(), layout);
        EXPECT_EQ(song.getSongLayout().type, type);
        EXPECT_EQ(song.getSongLayout().tracks, layout);
        for (std::size_t i = 0; i < layout.size(); ++i) {
            const Track& track = song.getTrack(static_cast<int>(i));
            EXPECT_EQ(orderList(track), (std::vector<int>{0}));
            EXPECT_EQ(track.getPattern(0).getSize(), 32u);
        }
        // The track count itself is the first invalid number, 16 or 19 depending on the type.
        EXPECT_THROW(song.getTrack(static_cast<int>(layout.size())), std::out_of_range);

        EXPECT_EQ(song.getNumber(), 3);
        EXPECT_EQ(song.getTitle(), "title");
        EXPECT_FALSE(song.isUsedTempo());
        EXPECT_EQ(song.getTempo(), 120);
        EXPECT_EQ(song.getGroove(), 1);
        EXPECT_EQ(song.getSpeed(), 4);
        EXPECT_EQ(song.getDefaultPatternSize(), 32u);
        EXPECT_EQ(song.getBookmarkSize(), 0u);
        // ASSERT stops the test here if the count is wrong, before index 0 is read.
        ASSERT_EQ(song.getKeySignatureSize(), 1u);
        EXPECT_EQ(song.getKeySignature(0), (KeySignature{6, 0, 0}));
    }
}

TEST(SongTest, InvalidSongTypeIsRefused)
{
    expectMessage([] { Song(0, static_cast<SongType>(2)); }, "Invalid SongType.");
    expectMessage(
        [] {
            Song song(0, SongType::STANDARD);
            try {
                song.changeSongType(static_cast<SongType>(-1));
            } catch (...) {
                // The song is inspected while the exception is in flight, since it is local to the
                // lambda. Rethrowing then lets expectMessage check the type and text of the same
                // exception.
                EXPECT_EQ(song.getSongType(), SongType::STANDARD);
                EXPECT_EQ(song.getTrackDescriptors(), standardLayout);
                throw;
            }
        },
        "Invalid SongType.");
}

TEST(SongTest, ExpandingCopiesTheThirdFMChannelOntoTheOperatorTracks)
{
    Song song(0, SongType::STANDARD);
    Track& third = song.getTrack(2);
    giveMusic(third, 30);
    third.getPattern(200).getStep(4).setVolume(7);  // unused patterns are copied too
    third.setEffectDisplayWidth(2);
    third.setVisibility(false);
    // This track lies behind the inserted ones, so its music has to turn up on track 9 after the
    // change.
    giveMusic(song.getTrack(6), 60);  // the first SSG track

    song.changeSongType(SongType::FM3CH_EXPANDED);
    EXPECT_EQ(song.getSongType(), SongType::FM3CH_EXPANDED);
    EXPECT_EQ(song.getTrackDescriptors(), expandedLayout);
    // Track 2 is the third channel itself and tracks 3 to 5 are the new ones. Each must have the
    // same orders, notes, display width and visibility.
    for (int j = 2; j <= 5; ++j) {
        const Track& track = song.getTrack(j);
        EXPECT_EQ(orderList(track), (std::vector<int>{0, 1})) << j;
        EXPECT_EQ(firstNoteOfOrder(track, 1), 30) << j;
        // The used count has to be copied along with the order list: pattern 1 appears in one
        // order on each of the four tracks.
        EXPECT_EQ(track.getPattern(1).getUsedCount(), 1) << j;
        EXPECT_EQ(track.getPattern(200).getStep(4).getVolume(), 7) << j;
        EXPECT_EQ(track.getEffectDisplayWidth(), 2u) << j;
        EXPECT_FALSE(track.isVisible()) << j;
    }
    EXPECT_EQ(firstNoteOfOrder(song.getTrack(9), 1), 60);
    // The descriptor gets the new track number but keeps its source and channel.
    EXPECT_EQ(song.getTrack(9).getDescriptor(), (TrackDescriptor{9, ssg, 0}));

    // The copies are independent of each other.
    song.getTrack(3).getPattern(1).getStep(0).setNoteNumber(31);
    EXPECT_EQ(firstNoteOfOrder(song.getTrack(2), 1), 30);
}

TEST(SongTest, ExpandingAndCollapsingRestoresTheStandardLayout)
{
    Song song(0, SongType::STANDARD);
    // Track 2 is the channel that gets expanded. Tracks 4, 5 and 15 lie behind it, so they move up
    // by three and must come back to their old numbers.
    giveMusic(song.getTrack(2), 30);
    giveMusic(song.getTrack(4), 50);        // FM5
    song.getTrack(5).setVisibility(false);  // FM6
    giveMusic(song.getTrack(15), 70);       // ADPCM

    song.changeSongType(SongType::FM3CH_EXPANDED);
    song.getTrack(3).getPattern(1).getStep(0).setNoteNumber(33);  // edit an operator track
    song.changeSongType(SongType::STANDARD);

    EXPECT_EQ(song.getTrackDescriptors(), standardLayout);
    // The third channel takes its music from track 2, so the note 33 written to operator track 3
    // does not come back.
    EXPECT_EQ(firstNoteOfOrder(song.getTrack(2), 1), 30);
    EXPECT_EQ(firstNoteOfOrder(song.getTrack(4), 1), 50);
    EXPECT_FALSE(song.getTrack(5).isVisible());
    EXPECT_EQ(firstNoteOfOrder(song.getTrack(15), 1), 70);

    song.changeSongType(SongType::STANDARD);  // same type: nothing happens
    EXPECT_EQ(song.getTrackDescriptors(), standardLayout);
}

TEST(SongTest, CollapsedThirdChannelIsVisibleWhenAnyOperatorTrackWas)
{
    struct Case
    {
        // Element i belongs to track 2 + i.
        std::vector<bool> operatorVisible;  // tracks 2 to 5
        bool expected;
    };
    const std::vector<Case> cases = {
        {{false, false, true, false}, true},
        {{true, false, false, false}, true},
        {{false, false, false, true}, true},
        {{false, false, false, false}, false},
    };
    for (const Case& c : cases) {
        Song song(0, SongType::FM3CH_EXPANDED);
        for (int i = 0; i < 4; ++i)
            song.getTrack(2 + i).setVisibility(c.operatorVisible[static_cast<std::size_t>(i)]);
        song.getTrack(6).setVisibility(false);  // FM4 keeps its own flag
        song.changeSongType(SongType::STANDARD);
        // One visible operator track is enough to show the collapsed channel. The tracks behind
        // close up by three: the hidden track 6 becomes track 3, and track 7, never hidden,
        // becomes track 4.
        EXPECT_EQ(song.getTrack(2).isVisible(), c.expected);
        EXPECT_FALSE(song.getTrack(3).isVisible());
        EXPECT_TRUE(song.getTrack(4).isVisible());
    }
}

TEST(SongTest, SwapTracksMovesTheMusicAndKeepsTheChannels)
{
    Song song(0, SongType::STANDARD);
    giveMusic(song.getTrack(0), 10);
    song.getTrack(0).setEffectDisplayWidth(3);
    song.getTrack(6).setVisibility(false);

    // Orders, patterns, display width and visibility change places, while number, source and
    // channel stay with the track. Track 0 therefore receives the hidden flag and the width 0 of
    // track 6.
    song.swapTracks(0, 6);
    EXPECT_EQ(song.getTrackDescriptors(), standardLayout);
    EXPECT_EQ(firstNoteOfOrder(song.getTrack(6), 1), 10);
    EXPECT_EQ(song.getTrack(6).getEffectDisplayWidth(), 3u);
    EXPECT_TRUE(song.getTrack(6).isVisible());
    // Order cells carry a descriptor as well, and it must name the SSG track the music now belongs
    // to, not the FM track it came from.
    EXPECT_EQ(song.getTrack(6).getOrderCell(1).track, (TrackDescriptor{6, ssg, 0}));
    EXPECT_FALSE(song.getTrack(0).isVisible());
    EXPECT_EQ(song.getTrack(0).getEffectDisplayWidth(), 0u);

    // Swapping a track with itself must leave its music intact.
    song.swapTracks(6, 6);
    EXPECT_EQ(firstNoteOfOrder(song.getTrack(6), 1), 10);
}

TEST(SongTest, SwapTracksWithAnUnknownNumberChangesNothing)
{
    Song song(0, SongType::STANDARD);
    giveMusic(song.getTrack(0), 10);
    // Track numbers run from 0 to 15 here. The bad number is tried in each argument with a valid
    // one beside it, and the error is std::invalid_argument, unlike the std::out_of_range from
    // getTrack.
    expectMessage([&song] { song.swapTracks(0, 16); }, "Invalid track number");
    expectMessage([&song] { song.swapTracks(-1, 0); }, "Invalid track number");
    EXPECT_EQ(firstNoteOfOrder(song.getTrack(0), 1), 10);
}

TEST(SongTest, OrderOperationsApplyToEveryTrack)
{
    Song song(0, SongType::STANDARD);
    // Pattern 1 is in no order of track 3, but its note keeps it from being handed out as free.
    song.getTrack(3).getPattern(1).getStep(0).setNoteNumber(1);  // track 3 has pattern 1 busy

    song.insertOrderBelow(0);
    ASSERT_EQ(song.getOrderSize(), 2u);
    const std::vector<OrderCell> cells = song.getOrderData(1);
    ASSERT_EQ(cells.size(), 16u);
    for (const OrderCell& cell : cells) {
        EXPECT_EQ(cell.order, 1);
        // Every track picks its own free pattern, so one order can hold different pattern numbers:
        // track 3 skips to 2 while the others take 1.
        EXPECT_EQ(cell.patternNumber, cell.track.number == 3 ? 2 : 1);
    }
    EXPECT_EQ(cells[9].track, standardLayout[9]);

    // Index -1 inserts in front. Track 3 goes from 0, 2 to 3, 0, 2, and swapping orders 0 and 2
    // gives 2, 0, 3.
    song.insertOrderBelow(-1);
    song.swapOrder(0, 2);
    EXPECT_EQ(orderList(song.getTrack(3)), (std::vector<int>{2, 0, 3}));
    EXPECT_EQ(orderList(song.getTrack(0)), (std::vector<int>{1, 0, 2}));

    // Order 0 of track 15 held pattern 1, so that pattern's used count falls back to 0.
    song.deleteOrder(0);
    EXPECT_EQ(orderList(song.getTrack(15)), (std::vector<int>{0, 2}));
    EXPECT_EQ(song.getTrack(15).getPattern(1).getUsedCount(), 0);

    EXPECT_THROW(song.getOrderData(2), std::out_of_range);
    EXPECT_THROW(song.deleteOrder(2), std::out_of_range);
    EXPECT_THROW(song.insertOrderBelow(2), std::out_of_range);
    EXPECT_EQ(song.getOrderSize(), 2u);
    // The length is checked on each track because a refused call that had already changed some of
    // them would leave the tracks with different order counts.
    for (int t = 0; t < 16; ++t)
        EXPECT_EQ(song.getTrack(t).getOrderSize(), 2u);

    song.deleteOrder(1);
    song.deleteOrder(0);  // the last order stays
    for (int t = 0; t < 16; ++t)
        EXPECT_EQ(orderList(song.getTrack(t)), (std::vector<int>{0}));
}

TEST(SongTest, OrderCountStopsAt256)
{
    Song song(0, SongType::STANDARD);
    // A song starts with one order, so 254 inserts make 255, one short of the limit. Each insert
    // goes below the last order, which puts order i on pattern i.
    for (int i = 0; i < 254; ++i)
        song.insertOrderBelow(i);
    ASSERT_EQ(song.getOrderSize(), 255u);
    EXPECT_TRUE(song.canAddNewOrder());
    // The arguments are order, then pattern. Order 17 was the one user of pattern 17, which holds
    // no events and so becomes the lowest free pattern of this track.
    song.getTrack(7).registerPatternToOrder(17, 0);  // frees pattern 17 on track 7 only

    song.insertOrderBelow(254);
    EXPECT_EQ(song.getOrderSize(), 256u);
    EXPECT_FALSE(song.canAddNewOrder());
    EXPECT_EQ(song.getTrack(0).getOrderCell(255).patternNumber, 255);
    EXPECT_EQ(song.getTrack(7).getOrderCell(255).patternNumber, 17);

    // At the limit the insert is ignored without an exception. Order 11 still has pattern 11, so
    // nothing was shifted either.
    song.insertOrderBelow(10);
    for (int t = 0; t < 16; ++t)
        EXPECT_EQ(song.getTrack(t).getOrderSize(), 256u);
    EXPECT_EQ(song.getTrack(0).getOrderCell(11).patternNumber, 11);
}

TEST(SongTest, PatternSizeAtAnOrderIsTheShortestEffectiveSize)
{
    Song song(0, SongType::STANDARD);
    song.insertOrderBelow(0);
    Track& hidden = song.getTrack(12);
    // Hidden tracks count towards the size as well, or order 1 would report 64.
    hidden.setVisibility(false);
    Step& step = hidden.getPatternFromOrder(1).getStep(31);
    // The 0D effect ends the pattern after its own step, so step 31 gives an effective size of 32.
    // It sits in effect column 1, which shows that the first column is not the one place searched.
    step.setEffectId(1, "0D");
    step.setEffectValue(1, 0);

    EXPECT_EQ(song.getPatternSizeFromOrder(0), 64u);
    EXPECT_EQ(song.getPatternSizeFromOrder(1), 32u);
    // An order outside the list gives size 0 here, where getOrderData throws.
    EXPECT_EQ(song.getPatternSizeFromOrder(2), 0u);
    EXPECT_EQ(song.getPatternSizeFromOrder(-1), 0u);
}

TEST(SongTest, DefaultPatternSizeGoesToEveryPatternAndBadSizesAreIgnored)
{
    Song song(0, SongType::FM3CH_EXPANDED);
    song.setDefaultPatternSize(100);
    EXPECT_EQ(song.getDefaultPatternSize(), 100u);
    // The last pattern of the last track and the first of the first track stand for the whole
    // range.
    EXPECT_EQ(song.getTrack(18).getPattern(255).getSize(), 100u);
    EXPECT_EQ(song.getTrack(0).getPattern(0).getSize(), 100u);

    song.setDefaultPatternSize(0);
    song.setDefaultPatternSize(257);
    EXPECT_EQ(song.getDefaultPatternSize(), 100u);
    EXPECT_EQ(song.getTrack(5).getPattern(9).getSize(), 100u);

    // The constructor raises a size of 0 to 1, whereas the setter ignores 0 and keeps the old
    // size.
    EXPECT_EQ(Song(0, SongType::STANDARD, "", true, 150, 0, 6, 0).getDefaultPatternSize(), 1u);
}

TEST(SongTest, WholeSongPatternWorkReachesEverySoundSource)
{
    Song song(0, SongType::STANDARD);
    // One FM, one rhythm and one ADPCM track, each using its own track number as the instrument.
    // The SSG source is covered by track 7 below.
    for (int t : {0, 9, 15}) {
        Step& step = song.getTrack(t).getPattern(0).getStep(1);
        step.setNoteNumber(40);
        step.setInstrumentNumber(t);
    }
    song.getTrack(7).getPattern(50).getStep(0).setInstrumentNumber(3);  // unused pattern

    EXPECT_EQ(song.getRegisteredInstruments(), (std::set<int>{0, 3, 9, 15}));

    // The set lists instruments to leave alone: the note with instrument 0 stays at 40, the others
    // drop by 12 to 28.
    song.transpose(-12, {0});
    EXPECT_EQ(song.getTrack(0).getPattern(0).getStep(1).getNoteNumber(), 40);
    EXPECT_EQ(song.getTrack(9).getPattern(0).getStep(1).getNoteNumber(), 28);
    EXPECT_EQ(song.getTrack(15).getPattern(0).getStep(1).getNoteNumber(), 28);

    // The map goes from old to new instrument. Instrument 3 occurs only in an unused pattern, so
    // its disappearance shows that those patterns are rewritten too.
    song.replaceDuplicateInstrumentsInPatterns({{9, 0}, {3, 0}});
    EXPECT_EQ(song.getRegisteredInstruments(), (std::set<int>{0, 15}));

    // Pattern 50 is in no order and loses its events, while pattern 0 is in the order list and
    // keeps them.
    song.clearUnusedPatterns();
    EXPECT_FALSE(song.getTrack(7).getPattern(50).hasEvent());
    EXPECT_TRUE(song.getTrack(15).getPattern(0).hasEvent());
}

TEST(SongTest, PlainFieldsAreStoredUnchecked)
{
    Song song(0, SongType::STANDARD);
    song.setNumber(4);
    // A three-byte UTF-8 character, which must come back byte for byte.
    song.setTitle("\xe6\x9b\xb2");
    song.toggleTempoOrGroove(false);
    song.setTempo(-3);
    song.setGroove(99);
    song.setSpeed(0);
    EXPECT_EQ(song.getNumber(), 4);
    EXPECT_EQ(song.getTitle(), "\xe6\x9b\xb2");
    // The flag takes the value of the argument, here false and then true.
    EXPECT_FALSE(song.isUsedTempo());
    song.toggleTempoOrGroove(true);
    EXPECT_TRUE(song.isUsedTempo());
    EXPECT_EQ(song.getTempo(), -3);
    EXPECT_EQ(song.getGroove(), 99);
    EXPECT_EQ(song.getSpeed(), 0);
}
