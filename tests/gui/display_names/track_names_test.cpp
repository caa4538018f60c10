/*
 * Checks the name of a track by song type, sound source and channel, and the conversion of
 * visible-track lists between the numberings of the two song types. The expanded type splits FM3
 * into four operator tracks, and both tables turn on where those four are placed.
 */
#include <gtest/gtest.h>
#include "gui/display_names/track_names.hpp"

TEST(TrackNamesTest, NamesBySourceSongTypeAndChannel)
{
    struct Case
    {
        SongType type;
        SoundSource source;
        int channel;
        const char* name;
    };
    const auto standard = SongType::STANDARD;
    const auto expanded = SongType::FM3CH_EXPANDED;
    // The channel is counted within its source. OP1 keeps channel 2 while the other operators take
    // 6 to 8, after FM6, so FM4 is still channel 3. An unknown type, source or channel gives an
    // empty name instead of an exception.
    const Case cases[] = {
        {standard, SoundSource::FM, 0, "FM1"},
        {standard, SoundSource::FM, 2, "FM3"},
        {standard, SoundSource::FM, 5, "FM6"},
        {expanded, SoundSource::FM, 2, "FM3-OP1"},
        {expanded, SoundSource::FM, 6, "FM3-OP2"},
        {expanded, SoundSource::FM, 7, "FM3-OP3"},
        {expanded, SoundSource::FM, 8, "FM3-OP4"},
        {expanded, SoundSource::FM, 3, "FM4"},
        {static_cast<SongType>(5), SoundSource::FM, 0, ""},
        {standard, SoundSource::SSG, 0, "SSG1"},
        {expanded, SoundSource::SSG, 2, "SSG3"},
        {standard, SoundSource::RHYTHM, 0, "Bass drum"},
        {standard, SoundSource::RHYTHM, 1, "Snare drum"},
        {standard, SoundSource::RHYTHM, 2, "Top cymbal"},
        {expanded, SoundSource::RHYTHM, 3, "Hi-hat"},
        {standard, SoundSource::RHYTHM, 4, "Tom"},
        {standard, SoundSource::RHYTHM, 5, "Rim shot"},
        {standard, SoundSource::RHYTHM, 6, ""},
        {expanded, SoundSource::ADPCM, 0, "ADPCM"},
        {standard, static_cast<SoundSource>(0), 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(getTrackName(c.type, c.source, c.channel), c.name)
            << static_cast<int>(c.type) << "/" << static_cast<int>(c.source) << "/" << c.channel;
}

TEST(TrackNamesTest, VisibleTracksConvertBetweenNumberings)
{
    const auto standard = SongType::STANDARD;
    const auto expanded = SongType::FM3CH_EXPANDED;
    struct Case
    {
        std::vector<int> in;
        SongType from, to;
        std::vector<int> out;
    };
    // In the expanded numbering the operators sit side by side at 2 to 5 and each later track is
    // three higher. So {0, 3, 4, 7, 18} folds 3 and 4 into one 2 and turns 7 into 4 and 18 into
    // 15. The other way, 2 opens into 2, 3, 4, 5, and 6 becomes 9. With equal types nothing is
    // folded, so {3, 4} stays.
    const Case cases[] = {
        {{0, 3, 4, 7, 18}, expanded, standard, {0, 2, 4, 15}},
        {{0, 2, 6, 15}, standard, expanded, {0, 2, 3, 4, 5, 9, 18}},
        {{4, 5}, expanded, standard, {2}},
        {{5, 0, 2}, expanded, standard, {2, 0}},     // folded at the first operator met, in input order
        {{3, 1, 1}, standard, expanded, {6, 1, 1}},  // other duplicates and the order stay
        {{}, expanded, standard, {}},
        {{}, standard, expanded, {}},
        {{7, 2, 0}, standard, standard, {7, 2, 0}},
        {{3, 4}, expanded, expanded, {3, 4}},
    };
    for (const Case& c : cases) {
        // Compared again after the call, to show that the conversion leaves its argument alone.
        const std::vector<int> input = c.in;
        EXPECT_EQ(adaptVisibleTracks(input, c.from, c.to), c.out);
        EXPECT_EQ(input, c.in);
    }
}
