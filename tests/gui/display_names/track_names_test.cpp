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
    const auto S = SongType::STANDARD;
    const auto X = SongType::FM3CH_EXPANDED;
    const Case cases[] = {
        {S, SoundSource::FM, 0, "FM1"},
        {S, SoundSource::FM, 2, "FM3"},
        {S, SoundSource::FM, 5, "FM6"},
        {X, SoundSource::FM, 2, "FM3-OP1"},
        {X, SoundSource::FM, 6, "FM3-OP2"},
        {X, SoundSource::FM, 7, "FM3-OP3"},
        {X, SoundSource::FM, 8, "FM3-OP4"},
        {X, SoundSource::FM, 3, "FM4"},
        {static_cast<SongType>(5), SoundSource::FM, 0, ""},
        {S, SoundSource::SSG, 0, "SSG1"},
        {X, SoundSource::SSG, 2, "SSG3"},
        {S, SoundSource::RHYTHM, 0, "Bass drum"},
        {S, SoundSource::RHYTHM, 1, "Snare drum"},
        {S, SoundSource::RHYTHM, 2, "Top cymbal"},
        {X, SoundSource::RHYTHM, 3, "Hi-hat"},
        {S, SoundSource::RHYTHM, 4, "Tom"},
        {S, SoundSource::RHYTHM, 5, "Rim shot"},
        {S, SoundSource::RHYTHM, 6, ""},
        {X, SoundSource::ADPCM, 0, "ADPCM"},
        {S, static_cast<SoundSource>(0), 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(getTrackName(c.type, c.source, c.channel), c.name)
            << static_cast<int>(c.type) << "/" << static_cast<int>(c.source) << "/" << c.channel;
}

TEST(TrackNamesTest, VisibleTracksConvertBetweenNumberings)
{
    const auto S = SongType::STANDARD;
    const auto X = SongType::FM3CH_EXPANDED;
    struct Case
    {
        std::vector<int> in;
        SongType from, to;
        std::vector<int> out;
    };
    const Case cases[] = {
        {{0, 3, 4, 7, 18}, X, S, {0, 2, 4, 15}},
        {{0, 2, 6, 15}, S, X, {0, 2, 3, 4, 5, 9, 18}},
        {{4, 5}, X, S, {2}},
        {{5, 0, 2}, X, S, {2, 0}},     // folded at the first operator met, in input order
        {{3, 1, 1}, S, X, {6, 1, 1}},  // other duplicates and the order stay
        {{}, X, S, {}},
        {{}, S, X, {}},
        {{7, 2, 0}, S, S, {7, 2, 0}},
        {{3, 4}, X, X, {3, 4}},
    };
    for (const Case& c : cases) {
        const std::vector<int> input = c.in;
        EXPECT_EQ(adaptVisibleTracks(input, c.from, c.to), c.out);
        EXPECT_EQ(input, c.in);
    }
}
