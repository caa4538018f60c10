// The WAV, VGM and S98 exports: loop points, tick lengths, loop counts, the state an
// export leaves behind however it ends, and a round trip of an exported VGM through
// our own core against the WAV export of the same song.

#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "chip/linear_resampler.hpp"
#include "chip/block_core_adaptor.hpp"
#include "chip/sample_step_core_adaptor.hpp"
#include "chip/register_log_player.hpp"
#include "controller/controller_test_support.hpp"
#include "controller/register_log_reader.hpp"
#include "io/byte_buffer.hpp"
#include "io/file_io_error.hpp"
#include "io/file_storage.hpp"
#include "io/gd3_tag.hpp"
#include "io/s98_tag.hpp"
#include "io/wav_file.hpp"

namespace
{
using namespace controller_test;
using namespace export_test;

// Tempo 150 and speed 6 at 60 ticks per second: six ticks to a step.
constexpr int ticksPerStep = 6;
constexpr int lastStep = -1;
constexpr std::uint32_t fmPartRate = 7987200 / 144;

struct EffectAt
{
    int order;
    int track;
    int step;  // lastStep: the last step of the order's patterns
    const char* id;
    int value;
    int column = 0;
};

std::vector<std::uint8_t> bytesOf(const ByteBuffer& buffer)
{
    const std::vector<char> chars = buffer.toVector();
    return {chars.begin(), chars.end()};
}

std::vector<std::int16_t> samplesOf(const WavFile& wav)
{
    const ByteBuffer& image = wav.getImage();
    std::vector<std::int16_t> samples;
    for (std::size_t at = WavFile::headerSize; at + 1 < image.size(); at += 2)
        samples.push_back(static_cast<std::int16_t>(image.readUint16(at)));
    return samples;
}

bool isSilent(const std::vector<std::int16_t>& samples)
{
    return std::all_of(samples.begin(), samples.end(), [](std::int16_t s) { return s == 0; });
}

const HalvorQuintet::ExportCancelTest neverCancel = [] { return false; };

/// Song building for the export tests, over any controller fixture.
template <class Fixture>
class ExportFixture : public Fixture
{
protected:
    /// `orders` orders of `size` steps in song 0.
    void makeSong(int orders, int size)
    {
        Song& song = this->song();
        song.setDefaultPatternSize(static_cast<std::size_t>(size));
        for (int order = 1; order < orders; ++order)
            song.insertOrderBelow(order - 1);
    }

    void place(const EffectAt& effect)
    {
        Song& song = this->song();
        const int step =
            effect.step == lastStep ? static_cast<int>(song.getPatternSizeFromOrder(effect.order)) - 1 : effect.step;
        Step& target = this->step(effect.track, effect.order, step);
        target.setEffectId(effect.column, effect.id);
        target.setEffectValue(effect.column, effect.value);
    }

    /// The last order ends by jumping to `order`, or with a song end for -1.
    void endLastOrder(int order)
    {
        const int last = static_cast<int>(this->song().getOrderSize()) - 1;
        place(order < 0 ? EffectAt{last, 0, lastStep, "0C", 0} : EffectAt{last, 0, lastStep, "0B", order});
    }

    void note(int track, int order, int step, int number, int instrument)
    {
        Step& target = this->step(track, order, step);
        target.setNoteNumber(number);
        target.setInstrumentNumber(instrument);
    }

    /// An ADPCM instrument with a sample of `size` bytes; returns the sample number.
    int makeSampleInstrument(int number, std::size_t size)
    {
        InstrumentsManager& instruments = this->instruments();
        instruments.createInstrument(number, InstrumentType::ADPCM, "adpcm");
        const int sample = instruments.getInstrumentADPCMSample(number);
        std::vector<std::uint8_t> bytes(size);
        std::uint32_t seed = 12345;
        for (std::uint8_t& byte : bytes) {
            seed = seed * 1103515245u + 12345u;
            byte = static_cast<std::uint8_t>(seed >> 16);
        }
        instruments.storeSampleADPCMRawSample(sample, bytes);
        return sample;
    }

    /// The song of the round trips: FM voices with vibrato, a key off and a volume, two
    /// drums and an ADPCM sample, over two orders that loop to the start.
    void makeRoundTripSong()
    {
        makeSong(2, 8);
        this->song().setSpeed(3);
        endLastOrder(0);
        this->instruments().createInstrument(0, InstrumentType::FM, "fm");
        makeSampleInstrument(1, 2048);
        note(0, 0, 0, 48, 0);
        place({0, 0, 2, "04", 0x37});
        this->step(0, 0, 6).setNoteNumber(-2);
        note(1, 1, 0, 55, 0);
        this->step(1, 1, 0).setVolume(0x60);
        note(9, 0, 2, 0, -1);
        note(12, 1, 4, 0, -1);
        note(15, 1, 2, 60, 1);
    }

    ByteBuffer exportVgm(int target = 1)
    {
        ByteBuffer out;
        EXPECT_TRUE(this->core->exportToVgm(out, target, false, GD3Tag{}, neverCancel));
        return out;
    }

    ByteBuffer exportS98(int rate, int target = 1)
    {
        ByteBuffer out;
        EXPECT_TRUE(this->core->exportToS98(out, target, false, S98Tag{}, rate, neverCancel));
        return out;
    }
};

/// Over our core, its output levels at unity gain so that renders compare as they are.
class ExportTest : public ExportFixture<ControllerTest>
{
protected:
    void SetUp() override { makeUnityCore(0); }

    void makeUnityCore(int emulator)
    {
        config->setEmulator(emulator);
        config->setMixerVolumeMaster(100);
        config->setMixerVolumeFM(7.5);
        config->setMixerVolumeSSG(7.5);
        makeCore();
    }
};

// ---- Loop point ----

struct LoopPointCase
{
    const char* name;
    int orders;
    std::vector<EffectAt> effects;
    int order;
    int step;
    int shortenedOrder = -1;  // one track's pattern there is cut to 4 steps
};

class LoopPoint : public ExportTest, public ::testing::WithParamInterface<LoopPointCase>
{};

TEST_P(LoopPoint, FollowsTheLastStepOfEachOrder)
{
    const LoopPointCase& c = GetParam();
    makeSong(c.orders, 8);
    if (c.shortenedOrder >= 0) song().getTrack(4).getPatternFromOrder(c.shortenedOrder).changeSize(4);
    for (const EffectAt& effect : c.effects)
        place(effect);
    int order = 99;
    int step = 99;
    HalvorQuintet::findLoopPoint(song(), order, step);
    EXPECT_EQ(order, c.order);
    EXPECT_EQ(step, c.step);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LoopPoint,
    ::testing::Values(
        LoopPointCase{"NoEffectsLoopToTheStart", 2, {}, 0, 0},
        LoopPointCase{"JumpToTheStart", 3, {{2, 0, lastStep, "0B", 0}}, 0, 0},
        LoopPointCase{"JumpToTheSecondOrder", 3, {{2, 0, lastStep, "0B", 1}}, 1, 0},
        LoopPointCase{"SongEndOnAnSSGTrack", 2, {{1, 6, lastStep, "0C", 0}}, -1, -1},
        LoopPointCase{"SongEndBeforeAJump", 2, {{0, 9, lastStep, "0C", 0}, {1, 0, lastStep, "0B", 1}}, -1, -1},
        LoopPointCase{"SongEndWithoutValueIsNoEffect", 2, {{1, 0, lastStep, "0C", -1}}, 0, 0},
        LoopPointCase{"BreakIntoTheFirstOrder", 1, {{0, 15, lastStep, "0D", 4}}, 0, 4},
        LoopPointCase{"BreakPastTheFirstOrderFlowsOn", 1, {{0, 0, lastStep, "0D", 8}}, 0, 0},
        LoopPointCase{"BreakIntoAVisitedOrder",
                      3,
                      {{0, 0, lastStep, "0B", 2}, {2, 0, lastStep, "0B", 1}, {1, 0, lastStep, "0D", 3}},
                      2,
                      3},
        // The song model ends a pattern at its first step that jumps, breaks or ends.
        LoopPointCase{"AJumpInsideAPatternEndsItsOrder", 3, {{2, 0, 3, "0B", 1}}, 1, 0},
        LoopPointCase{"OnlyTheFirstEndingStepCounts", 3, {{2, 0, 3, "0B", 1}, {2, 1, 5, "0B", 0}}, 1, 0},
        // As in playback, the jump read last replaces an earlier one, even when it leads
        // nowhere and is dropped.
        LoopPointCase{"JumpPastTheOrdersIsIgnored", 3, {{2, 0, lastStep, "0B", 3}}, 0, 0},
        LoopPointCase{
            "ALaterJumpPastTheOrdersReplacesAJump", 3, {{2, 0, lastStep, "0B", 1}, {2, 1, lastStep, "0B", 3}}, 0, 0},
        // The effect read last wins: a song end followed by a jump loops.
        LoopPointCase{"AJumpAfterASongEndLoops", 2, {{1, 0, lastStep, "0C", 0}, {1, 1, lastStep, "0B", 0}}, 0, 0},
        LoopPointCase{"ASongEndAfterAJumpEnds", 2, {{1, 0, lastStep, "0B", 1}, {1, 1, lastStep, "0C", 0}}, -1, -1},
        LoopPointCase{"LaterTrackWins", 3, {{2, 0, lastStep, "0B", 0}, {2, 5, lastStep, "0B", 1}}, 1, 0},
        LoopPointCase{"LaterColumnWins", 3, {{2, 0, lastStep, "0B", 0, 0}, {2, 0, lastStep, "0B", 1, 3}}, 1, 0},
        LoopPointCase{"ShortestPatternEndsTheOrder", 3, {{2, 0, 7, "0B", 1}}, 0, 0, 2}),
    [](const ::testing::TestParamInfo<LoopPointCase>& testInfo) { return testInfo.param.name; });

// ---- WAV: tick length and loop count ----

struct TickLengthCase
{
    std::uint32_t rate;
    std::uint32_t tickFrequency;
};

class WavTickLength : public ExportTest, public ::testing::WithParamInterface<TickLengthCase>
{};

// A tick is rarely a whole number of frames (22050 / 60 = 367.5): the fraction is
// carried from tick to tick, so the song lasts as long at every rate.
TEST_P(WavTickLength, TicksTakeTheRateOverTheTickFrequencyRoundedOnce)
{
    const TickLengthCase& c = GetParam();
    module().setTickFrequency(c.tickFrequency);
    makeSong(1, 2);
    endLastOrder(-1);
    WavFile wav(c.rate, 2, 16);
    int steps = 0;
    ASSERT_TRUE(core->exportToWav(wav, 1, [&steps] { return ++steps, false; }));
    // Two steps, then the step tick that finds the song over.
    EXPECT_EQ(steps, 3);
    const std::uint64_t ticks = 2 * ticksPerStep;
    EXPECT_EQ(wav.getImage().size(), WavFile::headerSize + ticks * c.rate / c.tickFrequency * 4);
    EXPECT_EQ(wav.getImage().readUint32(24), c.rate);
}

INSTANTIATE_TEST_SUITE_P(
    Rates, WavTickLength,
    ::testing::Values(TickLengthCase{48000, 60}, TickLengthCase{22050, 60}, TickLengthCase{32000, 60},
                      TickLengthCase{44100, 60}, TickLengthCase{55466, 60}, TickLengthCase{22050, 59},
                      TickLengthCase{32000, 59}, TickLengthCase{44100, 59}, TickLengthCase{48000, 59}),
    [](const ::testing::TestParamInfo<TickLengthCase>& testInfo) {
        return std::to_string(testInfo.param.rate) + "_" + std::to_string(testInfo.param.tickFrequency);
    });

struct LoopCountCase
{
    const char* name;
    int jumpTarget;  // -1: the song ends
    int loopCount;
    std::size_t steps;  // steps rendered, of a song of two orders of two steps
};

class WavLoopCount : public ExportTest, public ::testing::WithParamInterface<LoopCountCase>
{};

TEST_P(WavLoopCount, RendersTheIntroAndTheLoopThatManyTimes)
{
    const LoopCountCase& c = GetParam();
    makeSong(2, 2);
    endLastOrder(c.jumpTarget);
    WavFile wav(48000, 2, 16);
    ASSERT_TRUE(core->exportToWav(wav, c.loopCount, neverCancel));
    EXPECT_EQ(wav.getImage().size(), WavFile::headerSize + c.steps * ticksPerStep * 800 * 4);
    if (c.loopCount >= 0) {
        EXPECT_EQ(core->getTotalStepCount(0, c.loopCount), c.steps);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WavLoopCount,
    ::testing::Values(LoopCountCase{"WholeSongLoopedOnceIsTheSong", 0, 1, 4},
                      LoopCountCase{"WholeSongLoopedNeverIsNothing", 0, 0, 0}, LoopCountCase{"WholeSongTwice", 0, 2, 8},
                      LoopCountCase{"IntroOnly", 1, 0, 2}, LoopCountCase{"IntroAndLoopOnce", 1, 1, 4},
                      LoopCountCase{"IntroAndLoopThrice", 1, 3, 8}, LoopCountCase{"EndingSongIsRenderedOnce", -1, 3, 4},
                      LoopCountCase{"NegativeCountIsNone", 0, -1, 0}),
    [](const ::testing::TestParamInfo<LoopCountCase>& testInfo) { return testInfo.param.name; });

// A song end on one track and a jump to the start on a later one, on the same step:
// playback lets the jump win and the song loops. Every export must see the same loop
// and end after it.
TEST_F(ExportTest, ASongEndAndALaterJumpOnOneStepLoopInEveryExport)
{
    makeSong(1, 4);
    place({0, 0, lastStep, "0C", 0});
    place({0, 1, lastStep, "0B", 0});
    EXPECT_EQ(core->getTotalStepCount(0, 1), 4u);

    int steps = 0;
    const HalvorQuintet::ExportCancelTest count = [&steps] { return ++steps, false; };
    WavFile wav(48000, 2, 16);
    ASSERT_TRUE(core->exportToWav(wav, 2, count));
    EXPECT_EQ(wav.getImage().size(), WavFile::headerSize + 8 * ticksPerStep * 800 * 4);
    EXPECT_EQ(steps, 9);  // two passes, then the loop point once more

    ByteBuffer vgm;
    steps = 0;
    ASSERT_TRUE(core->exportToVgm(vgm, 1, false, GD3Tag{}, count));
    EXPECT_EQ(steps, 5);
    EXPECT_EQ(vgm.readUint32(0x18), 4u * ticksPerStep * 735);  // total samples: one pass
    EXPECT_NE(vgm.readUint32(0x1C), 0u);                       // and it loops

    ByteBuffer s98;
    steps = 0;
    ASSERT_TRUE(core->exportToS98(s98, 1, false, S98Tag{}, 1000, count));
    EXPECT_EQ(steps, 5);
}

// Should playback never come to the end or loop point the export found (here the song
// end is taken out while the export runs), every export stops with an error after
// twice the estimated length, instead of running on, and leaves the controller as it was.
TEST_F(ExportTest, AnExportThatNeverEndsStopsWithAnError)
{
    makeSong(1, 4);
    endLastOrder(-1);
    core->setFollowPlay(true);
    const int rate = opna().getRate();
    int steps = 0;
    const HalvorQuintet::ExportCancelTest removeTheEnd = [this, &steps] {
        if (++steps == 1) step(0, 0, 3).setEffectId(0, "");
        return false;
    };
    const std::function<void()> exports[] = {
        [&] {
            WavFile wav(8000, 2, 16);
            core->exportToWav(wav, 1, removeTheEnd);
        },
        [&] {
            ByteBuffer out;
            core->exportToVgm(out, 1, false, GD3Tag{}, removeTheEnd);
        },
        [&] {
            ByteBuffer out;
            core->exportToS98(out, 1, false, S98Tag{}, 1000, removeTheEnd);
        },
    };
    for (const auto& run : exports) {
        steps = 0;
        endLastOrder(-1);
        EXPECT_THROW(run(), io::FileIOError);
        // Four steps estimated: twice that and the margin, then the error.
        EXPECT_EQ(steps, 2 * 4 + 1024 + 1);
        EXPECT_TRUE(core->isFollowPlay());
        EXPECT_EQ(opna().getRate(), rate);
        EXPECT_FALSE(core->isPlaySong());
    }
}

TEST_F(ExportTest, RefusesWhatItCannotRenderBeforeChangingAnything)
{
    makeSong(1, 2);
    core->setCurrentOrderNumber(0);
    const int rate = opna().getRate();
    const std::function<void()> calls[] = {
        [&] {
            WavFile mono(44100, 1, 16);
            core->exportToWav(mono, 1, neverCancel);
        },
        [&] {
            WavFile eightBit(44100, 2, 8);
            core->exportToWav(eightBit, 1, neverCancel);
        },
        [&] {
            WavFile slow(500, 2, 16);
            core->exportToWav(slow, 1, neverCancel);
        },
        [&] {
            ByteBuffer out;
            core->exportToS98(out, 1, false, S98Tag{}, 0, neverCancel);
        },
        [&] {
            module().setTickFrequency(0);
            ByteBuffer out;
            core->exportToVgm(out, 1, false, GD3Tag{}, neverCancel);
        },
    };
    for (const auto& call : calls) {
        EXPECT_THROW(call(), std::invalid_argument);
        EXPECT_TRUE(core->isFollowPlay());
        EXPECT_EQ(opna().getRate(), rate);
    }
}

// ---- The state an export leaves ----

enum class ExportKind
{
    WAV,
    TRACK_WAV,
    VGM,
    S98
};
enum class Ending
{
    CANCELLED,
    THROWN,
    EMPTY_CANCEL_TEST,
    FINISHED
};

struct RestoreCase
{
    const char* name;
    ExportKind kind;
    Ending ending;
};

class ExportRestores : public ExportFixture<RecordedControllerTest>, public ::testing::WithParamInterface<RestoreCase>
{
protected:
    /// Runs the export; returns its result, or rethrows what it threw.
    bool run(const HalvorQuintet::ExportCancelTest& cancel)
    {
        ByteBuffer out;
        WavFile wav(22050, 2, 16);
        switch (GetParam().kind) {
        case ExportKind::WAV:
            return core->exportToWav(wav, 1, cancel);
        case ExportKind::TRACK_WAV:
            return core->exportTrackToWav(wav, 4, 1, cancel);
        case ExportKind::VGM:
            return core->exportToVgm(out, 1, true, GD3Tag{}, cancel);
        case ExportKind::S98:
            return core->exportToS98(out, 1, true, S98Tag{}, 1000, cancel);
        }
        return false;
    }
};

TEST_P(ExportRestores, FollowModeRateCursorMutesAndTheEmulator)
{
    const RestoreCase& c = GetParam();
    makeSong(2, 4);
    if (c.ending == Ending::FINISHED) endLastOrder(-1);
    core->setFollowPlay(true);
    core->setCurrentOrderNumber(1);
    core->setCurrentStepNumber(3);
    core->setTrackMuteState(7, true);
    const int rate = opna().getRate();

    int steps = 0;
    bool followDuringExport = true;
    const HalvorQuintet::ExportCancelTest cancelAtThirdStep = [&] {
        followDuringExport = core->isFollowPlay();
        if (++steps < 3) return false;
        if (c.ending == Ending::THROWN) throw std::runtime_error("stop");
        return c.ending == Ending::CANCELLED;
    };
    switch (c.ending) {
    case Ending::CANCELLED:
        EXPECT_FALSE(run(cancelAtThirdStep));
        break;
    case Ending::FINISHED:
        EXPECT_TRUE(run(cancelAtThirdStep));
        break;
    case Ending::THROWN:
        EXPECT_THROW(run(cancelAtThirdStep), std::runtime_error);
        break;
    case Ending::EMPTY_CANCEL_TEST:
        EXPECT_THROW(run(nullptr), std::bad_function_call);
        break;
    }
    if (c.ending != Ending::EMPTY_CANCEL_TEST) {
        EXPECT_FALSE(followDuringExport);
    }

    EXPECT_FALSE(core->isPlaySong());
    EXPECT_EQ(core->getPlayingOrderNumber(), -1);
    EXPECT_TRUE(core->isFollowPlay());
    EXPECT_EQ(core->getCurrentOrderNumber(), 1);
    EXPECT_EQ(core->getCurrentStepNumber(), 3);
    EXPECT_EQ(opna().getRate(), rate);
    for (int track = 0; track < 16; ++track)
        EXPECT_EQ(core->isMute(track), track == 7) << track;

    // No logger holds the writes any more: playback reaches the emulator again.
    takeWrites();
    core->playFromStart();
    ticks(1);
    EXPECT_FALSE(takeWrites().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExportRestores,
    ::testing::Values(RestoreCase{"WavCancelled", ExportKind::WAV, Ending::CANCELLED},
                      RestoreCase{"WavThrown", ExportKind::WAV, Ending::THROWN},
                      RestoreCase{"WavWithoutCancelTest", ExportKind::WAV, Ending::EMPTY_CANCEL_TEST},
                      RestoreCase{"TrackWavCancelled", ExportKind::TRACK_WAV, Ending::CANCELLED},
                      RestoreCase{"TrackWavThrown", ExportKind::TRACK_WAV, Ending::THROWN},
                      RestoreCase{"TrackWavFinished", ExportKind::TRACK_WAV, Ending::FINISHED},
                      RestoreCase{"VgmCancelled", ExportKind::VGM, Ending::CANCELLED},
                      RestoreCase{"VgmThrown", ExportKind::VGM, Ending::THROWN},
                      RestoreCase{"VgmWithoutCancelTest", ExportKind::VGM, Ending::EMPTY_CANCEL_TEST},
                      RestoreCase{"VgmFinished", ExportKind::VGM, Ending::FINISHED},
                      RestoreCase{"S98Cancelled", ExportKind::S98, Ending::CANCELLED},
                      RestoreCase{"S98Thrown", ExportKind::S98, Ending::THROWN},
                      RestoreCase{"S98Finished", ExportKind::S98, Ending::FINISHED}),
    [](const ::testing::TestParamInfo<RestoreCase>& testInfo) { return testInfo.param.name; });

// ---- One file per track ----

struct TrackCase
{
    const char* name;
    SongType type;
    int standardTrack;
    std::vector<int> audible;  // song tracks
};

class WavTrack : public ExportTest, public ::testing::WithParamInterface<TrackCase>
{};

// The song plays with the mutes of the mix (here every track muted) and the standard
// track's own song tracks unmuted; the chip lets only that part reach the file.
TEST_P(WavTrack, UnmutesTheSongTracksOfTheStandardTrack)
{
    const TrackCase& c = GetParam();
    if (c.type == SongType::FM3CH_EXPANDED) selectExpandedSong();
    const int trackCount = static_cast<int>(song(core->getCurrentSongNumber()).getTrackDescriptors().size());
    for (int track = 0; track < trackCount; ++track)
        core->setTrackMuteState(track, true);
    std::vector<int> audible;
    WavFile wav(22050, 2, 16);
    const bool finished = core->exportTrackToWav(wav, c.standardTrack, 1, [&] {
        for (int track = 0; track < trackCount; ++track)
            if (!core->isMute(track)) audible.push_back(track);
        return true;
    });
    EXPECT_FALSE(finished);
    EXPECT_EQ(audible, c.audible);
    for (int track = 0; track < trackCount; ++track)
        EXPECT_TRUE(core->isMute(track)) << track;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WavTrack,
    ::testing::Values(TrackCase{"FM1", SongType::STANDARD, 0, {0}}, TrackCase{"FM3", SongType::STANDARD, 2, {2}},
                      TrackCase{"SSG1", SongType::STANDARD, 6, {6}}, TrackCase{"ADPCM", SongType::STANDARD, 15, {15}},
                      TrackCase{"ExpandedFM2", SongType::FM3CH_EXPANDED, 1, {1}},
                      TrackCase{"ExpandedFM3IsFourOperatorTracks", SongType::FM3CH_EXPANDED, 2, {2, 3, 4, 5}},
                      TrackCase{"ExpandedFM4", SongType::FM3CH_EXPANDED, 3, {6}},
                      TrackCase{"ExpandedADPCM", SongType::FM3CH_EXPANDED, 15, {18}}),
    [](const ::testing::TestParamInfo<TrackCase>& testInfo) { return testInfo.param.name; });

TEST_F(ExportTest, TrackNumbersOutsideTheStandardLayoutAreRefused)
{
    WavFile wav(22050, 2, 16);
    for (int track : {-1, 16})
        EXPECT_THROW(core->exportTrackToWav(wav, track, 1, neverCancel), std::out_of_range);
    EXPECT_EQ(wav.getImage().size(), WavFile::headerSize);
}

TEST_F(ExportTest, AMutedTrackIsSilentInTheMixAndAudibleInItsOwnFile)
{
    makeSong(1, 4);
    endLastOrder(-1);
    instruments().createInstrument(0, InstrumentType::FM, "fm");
    note(0, 0, 0, 48, 0);
    core->setTrackMuteState(0, true);

    WavFile mix(22050, 2, 16);
    WavFile own(22050, 2, 16);
    WavFile other(22050, 2, 16);
    ASSERT_TRUE(core->exportToWav(mix, 1, neverCancel));
    ASSERT_TRUE(core->exportTrackToWav(own, 0, 1, neverCancel));
    ASSERT_TRUE(core->exportTrackToWav(other, 1, 1, neverCancel));
    EXPECT_TRUE(isSilent(samplesOf(mix)));
    EXPECT_FALSE(isSilent(samplesOf(own)));
    EXPECT_TRUE(isSilent(samplesOf(other)));
    EXPECT_TRUE(core->isMute(0));
}

TEST_F(ExportTest, TheSameSongExportsToTheSameSamplesAfterEarlierExports)
{
    makeSong(1, 4);
    endLastOrder(-1);
    instruments().createInstrument(0, InstrumentType::FM, "fm");
    note(0, 0, 0, 48, 0);

    WavFile first(22050, 2, 16);
    ASSERT_TRUE(core->exportToWav(first, 1, neverCancel));
    ASSERT_FALSE(isSilent(samplesOf(first)));
    // What the chip renders between exports (another rate, a track pass) leaves nothing
    // behind in the next file, its first frame included.
    WavFile otherRate(48000, 2, 16);
    ASSERT_TRUE(core->exportToWav(otherRate, 1, neverCancel));
    WavFile track(22050, 2, 16);
    ASSERT_TRUE(core->exportTrackToWav(track, 0, 1, neverCancel));
    WavFile again(22050, 2, 16);
    ASSERT_TRUE(core->exportToWav(again, 1, neverCancel));
    EXPECT_EQ(samplesOf(again), samplesOf(first));
}

// ---- Separate tracks add up to the mix ----

/// Both cores at unity gain, exported at the FM rate: the FM part passes as the model
/// makes it, so the files can only differ from the mix where the SSG is resampled.
class SeparateTracks : public ExportFixture<ControllerTest>, public ::testing::WithParamInterface<int>
{
protected:
    void SetUp() override
    {
        config->setEmulator(GetParam());
        config->setMixerVolumeMaster(100);
        config->setMixerVolumeFM(7.5);
        config->setMixerVolumeSSG(7.5);
        makeCore();
    }

    /// Chords on all six FM tracks on every step, the three SSG tracks, all six drums
    /// and ADPCM samples: a register write burst at every step.
    void makeBusySong()
    {
        makeSong(2, 16);
        song().setSpeed(2);
        endLastOrder(-1);
        instruments().createInstrument(0, InstrumentType::FM, "fm");
        makeSampleInstrument(1, 4096);
        instruments().createInstrument(2, InstrumentType::SSG, "ssg");
        const int chords[4][6] = {
            {48, 52, 55, 60, 64, 67}, {50, 53, 57, 62, 65, 69}, {47, 50, 55, 59, 62, 67}, {45, 48, 52, 57, 60, 64}};
        for (int order = 0; order < 2; ++order) {
            for (int stepNumber = 0; stepNumber < 16; ++stepNumber) {
                const int* chord = chords[(order * 16 + stepNumber) / 4 % 4];
                // Volumes that keep the chip's own 16-bit sum clear of clipping.
                for (int track = 0; track < 6; ++track) {
                    note(track, order, stepNumber, chord[track] + (stepNumber % 2) * 12, 0);
                    step(track, order, stepNumber).setVolume(0x20);
                }
                for (int track = 6; track < 9; ++track)
                    if ((stepNumber + track) % 3 != 0) note(track, order, stepNumber, chord[track - 6] + 12, 2);
                note(9 + stepNumber % 6, order, stepNumber, 0, -1);
                step(9 + stepNumber % 6, order, stepNumber).setVolume(0x14);
                if (stepNumber % 4 == 0) {
                    note(15, order, stepNumber, 60 + stepNumber / 4, 1);
                    step(15, order, stepNumber).setVolume(0x60);
                }
            }
        }
    }

    std::vector<std::int16_t> exportMix()
    {
        WavFile wav(fmPartRate, 2, 16);
        EXPECT_TRUE(core->exportToWav(wav, 1, neverCancel));
        return samplesOf(wav);
    }

    std::vector<std::int16_t> exportTrack(int track)
    {
        WavFile wav(fmPartRate, 2, 16);
        EXPECT_TRUE(core->exportTrackToWav(wav, track, 1, neverCancel));
        return samplesOf(wav);
    }
};

double energy(const std::vector<double>& values)
{
    double sum = 0.0;
    for (double v : values)
        sum += v * v;
    return sum;
}

/// The lag (of `track` against `mix`, within +-range samples of one side) at which
/// they correlate most.
int bestLag(const std::vector<std::int16_t>& track, const std::vector<std::int16_t>& mix, int range)
{
    int best = 0;
    double bestSum = -1e300;
    const auto frames = static_cast<int>(std::min(track.size(), mix.size()) / 2);
    for (int lag = -range; lag <= range; ++lag) {
        double sum = 0.0;
        for (int i = std::max(0, -lag); i < frames && i + lag < frames; ++i)
            sum += static_cast<double>(track[2 * static_cast<std::size_t>(i)]) *
                   mix[2 * static_cast<std::size_t>(i + lag)];
        if (sum > bestSum) {
            bestSum = sum;
            best = lag;
        }
    }
    return best;
}

TEST_P(SeparateTracks, TheTrackFilesOfABusySongAddUpToTheMix)
{
    makeBusySong();
    ASSERT_TRUE(core->assignADPCMSamples());
    const std::vector<std::int16_t> mix = exportMix();
    ASSERT_FALSE(isSilent(mix));
    std::vector<std::vector<std::int16_t>> files;
    std::vector<double> sum(mix.size(), 0.0);
    for (int track = 0; track < 16; ++track) {
        SCOPED_TRACE(track);
        files.push_back(exportTrack(track));
        ASSERT_EQ(files.back().size(), mix.size());
        ASSERT_FALSE(isSilent(files.back()));
        for (std::size_t i = 0; i < mix.size(); ++i)
            sum[i] += files.back()[i];
    }
    // Each file is cut to 16 bits on its own, so the sum may be off by a little per
    // file; that stays far below the music.
    std::vector<double> residual(mix.size(), 0.0);
    std::vector<double> music(mix.size(), 0.0);
    double largest = 0.0;
    for (std::size_t i = 0; i < mix.size(); ++i) {
        if (std::abs(mix[i]) >= 32767) continue;  // clipped in the mix: no sum to compare
        residual[i] = sum[i] - mix[i];
        music[i] = mix[i];
        largest = std::max(largest, std::abs(residual[i]));
    }
    const double residualEnergy = energy(residual);
    const double residualDb = residualEnergy > 0.0 ? 10.0 * std::log10(energy(music) / residualEnergy) : INFINITY;
    std::printf("emulator %d: largest difference %.0f, residual %.1f dB below the mix\n", GetParam(), largest,
                residualDb);
    EXPECT_TRUE(largest <= 1.0 || residualDb >= 80.0) << largest << ", " << residualDb << " dB";

    // Each file is its track as the mix holds it (the mix without the other files),
    // not a shifted copy.
    for (int track = 0; track < 16; ++track) {
        SCOPED_TRACE(track);
        std::vector<std::int16_t> inMix(mix.size());
        for (std::size_t i = 0; i < mix.size(); ++i)
            inMix[i] = static_cast<std::int16_t>(
                std::clamp(mix[i] - (sum[i] - files[static_cast<std::size_t>(track)][i]), -32768.0, 32767.0));
        EXPECT_EQ(bestLag(files[static_cast<std::size_t>(track)], inMix, 40), 0);
    }
}

// A song in which only FM3 plays: its file is the mix, sample for sample.
TEST_P(SeparateTracks, ATrackThatPlaysAloneIsTheMix)
{
    makeSong(1, 16);
    song().setSpeed(2);
    endLastOrder(-1);
    instruments().createInstrument(0, InstrumentType::FM, "fm");
    for (int stepNumber = 0; stepNumber < 16; stepNumber += 2)
        note(2, 0, stepNumber, 48 + stepNumber, 0);
    const std::vector<std::int16_t> mix = exportMix();
    ASSERT_FALSE(isSilent(mix));
    EXPECT_EQ(exportTrack(2), mix);
}

INSTANTIATE_TEST_SUITE_P(BothCores, SeparateTracks, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& testInfo) {
                             return std::string(testInfo.param == 0 ? "Block" : "SampleStep");
                         });

// ---- VGM and S98: loop points in the log ----

struct LogLoopCase
{
    const char* name;
    int jumpTarget;  // -1: the song ends
    std::uint32_t tickFrequency;
    bool loops;
    std::uint64_t introTicks;
    std::uint64_t totalTicks;
};

class LoggedLoop : public ExportTest, public ::testing::WithParamInterface<LogLoopCase>
{
protected:
    void SetUp() override
    {
        ExportTest::SetUp();
        const LogLoopCase& c = GetParam();
        makeSong(2, 2);
        endLastOrder(c.jumpTarget);
        module().setTickFrequency(c.tickFrequency);
        instruments().createInstrument(0, InstrumentType::FM, "fm");
        // A note on each order, so that each loop start has writes of its own, with
        // vibrato, so that most ticks have writes and single ticks are waited.
        note(0, 0, 0, 48, 0);
        note(0, 1, 0, 50, 0);
        place({0, 0, 0, "04", 0x37});
    }

    /// The first write at or after the offset comes at the loop's start, and the last
    /// write before it earlier.
    static void expectLoopBoundary(const CommandLog& log, std::size_t offset, std::uint64_t loopTime)
    {
        ASSERT_EQ(log.timeAtOffset.count(offset), 1u) << "the loop offset is no command boundary";
        EXPECT_EQ(log.timeAtOffset.at(offset), loopTime);
    }
};

TEST_P(LoggedLoop, VgmLoopsAtTheFirstArrivalAndEndsAtTheSecond)
{
    const LogLoopCase& c = GetParam();
    const std::uint64_t perTick = 44100 / c.tickFrequency;
    const std::vector<std::uint8_t> file = bytesOf(exportVgm());
    CommandLog log;
    std::string error;
    ASSERT_TRUE(readVgmCommands(file, log, error)) << error;

    EXPECT_EQ(read32(file, 0x18), c.totalTicks * perTick);
    EXPECT_EQ(log.endTime, c.totalTicks * perTick);
    EXPECT_EQ(read32(file, 0x24), c.tickFrequency);
    if (c.loops) {
        const std::size_t loopOffset = 0x1C + read32(file, 0x1C) - 0x100;
        expectLoopBoundary(log, loopOffset, c.introTicks * perTick);
        EXPECT_EQ(read32(file, 0x20), (c.totalTicks - c.introTicks) * perTick);
        // The loop begins with the writes of its first step.
        const auto first = std::find_if(log.writes.begin(), log.writes.end(),
                                        [&](const LoggedWrite& w) { return w.time >= c.introTicks * perTick; });
        ASSERT_NE(first, log.writes.end());
        EXPECT_EQ(first->time, c.introTicks * perTick);
    } else {
        EXPECT_EQ(read32(file, 0x1C), 0u);
        EXPECT_EQ(read32(file, 0x20), 0u);
    }
    // Whole ticks use the frame waits of their tick frequency, and no other.
    const std::uint8_t frameWait = c.tickFrequency == 60 ? 0x62 : 0x63;
    const std::uint8_t otherWait = c.tickFrequency == 60 ? 0x63 : 0x62;
    EXPECT_NE(std::count(log.waitCommands.begin(), log.waitCommands.end(), frameWait), 0);
    EXPECT_EQ(std::count(log.waitCommands.begin(), log.waitCommands.end(), otherWait), 0);
}

TEST_P(LoggedLoop, S98LoopsAtTheFirstArrivalAndEndsAtTheSecond)
{
    const LogLoopCase& c = GetParam();
    // 1200 syncs a second make whole ticks at both tick frequencies.
    const std::uint64_t perTick = 1200 / c.tickFrequency;
    const std::vector<std::uint8_t> file = bytesOf(exportS98(1200));
    CommandLog log;
    std::string error;
    ASSERT_TRUE(readS98Commands(file, log, error)) << error;

    EXPECT_EQ(read32(file, 0x08), 1200u);
    EXPECT_EQ(log.endTime, c.totalTicks * perTick);
    if (c.loops) {
        expectLoopBoundary(log, read32(file, 0x18) - 0x80, c.introTicks * perTick);
    } else {
        EXPECT_EQ(read32(file, 0x18), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LoggedLoop,
    ::testing::Values(LogLoopCase{"WholeSongLoops", 0, 60, true, 0, 4 * ticksPerStep},
                      LogLoopCase{"SecondOrderLoops", 1, 60, true, 2 * ticksPerStep, 4 * ticksPerStep},
                      LogLoopCase{"SongEndHasNoLoop", -1, 60, false, 0, 4 * ticksPerStep},
                      LogLoopCase{"SecondOrderLoopsAt50Hz", 1, 50, true, 2 * ticksPerStep, 4 * ticksPerStep}),
    [](const ::testing::TestParamInfo<LogLoopCase>& testInfo) { return testInfo.param.name; });

TEST_F(ExportTest, S98TicksCarryTheirFractionsOfASync)
{
    makeSong(2, 2);
    endLastOrder(-1);
    // 1000 / 60 syncs a tick: 24 ticks make exactly 400.
    const std::vector<std::uint8_t> file = bytesOf(exportS98(1000));
    CommandLog log;
    std::string error;
    ASSERT_TRUE(readS98Commands(file, log, error)) << error;
    EXPECT_EQ(log.endTime, 400u);
}

TEST_F(ExportTest, AMidPatternSongEndEndsALoggedSongWithoutALoop)
{
    // The loop point says (0, 0), but the song ends on its second step.
    makeSong(2, 4);
    place({0, 0, 1, "0C", 0});
    const std::vector<std::uint8_t> vgm = bytesOf(exportVgm());
    EXPECT_EQ(read32(vgm, 0x1C), 0u);
    EXPECT_EQ(read32(vgm, 0x18), 2u * ticksPerStep * 735);
    const std::vector<std::uint8_t> s98 = bytesOf(exportS98(1200));
    EXPECT_EQ(read32(s98, 0x18), 0u);
}

// ---- VGM and S98: samples and targets ----

TEST_F(ExportTest, VgmCarriesTheSamplesAsItsDataBlockAndS98AsRegisterWrites)
{
    makeSong(1, 2);
    endLastOrder(-1);
    const int first = makeSampleInstrument(1, 100);
    const int second = makeSampleInstrument(2, 64);
    note(15, 0, 0, 60, 1);

    const std::vector<std::uint8_t> vgm = bytesOf(exportVgm());
    CommandLog vgmLog;
    std::string error;
    ASSERT_TRUE(readVgmCommands(vgm, vgmLog, error)) << error;
    ASSERT_TRUE(vgmLog.hasDataBlock);
    // 100 bytes take four blocks of 32: the second sample starts at block 4.
    EXPECT_EQ(core->getSampleADPCMStartAddress(first), 0u);
    EXPECT_EQ(core->getSampleADPCMStopAddress(first), 3u);
    EXPECT_EQ(core->getSampleADPCMStartAddress(second), 4u);
    EXPECT_EQ(core->getSampleADPCMStopAddress(second), 5u);
    ASSERT_EQ(vgmLog.sampleMemory.size(), 6u * 32);
    const std::vector<std::uint8_t> firstBytes = instruments().getSampleADPCMRawSample(first);
    const std::vector<std::uint8_t> secondBytes = instruments().getSampleADPCMRawSample(second);
    EXPECT_TRUE(std::equal(firstBytes.begin(), firstBytes.end(), vgmLog.sampleMemory.begin()));
    EXPECT_TRUE(std::all_of(vgmLog.sampleMemory.begin() + 100, vgmLog.sampleMemory.begin() + 128,
                            [](std::uint8_t b) { return b == 0; }));
    EXPECT_TRUE(std::equal(secondBytes.begin(), secondBytes.end(), vgmLog.sampleMemory.begin() + 128));
    const auto memoryWrites = [](const CommandLog& log, std::uint8_t port1) {
        return std::count_if(log.writes.begin(), log.writes.end(),
                             [port1](const LoggedWrite& w) { return w.command == port1 && w.address == 0x08; });
    };
    EXPECT_EQ(memoryWrites(vgmLog, 0x57), 0);

    const std::vector<std::uint8_t> s98 = bytesOf(exportS98(1000));
    CommandLog s98Log;
    ASSERT_TRUE(readS98Commands(s98, s98Log, error)) << error;
    EXPECT_EQ(memoryWrites(s98Log, 0x01), 164);
    // The upload comes before the song's first step is played.
    EXPECT_TRUE(std::all_of(s98Log.writes.begin(), s98Log.writes.end(), [](const LoggedWrite& w) {
        return w.command != 0x01 || w.address != 0x08 || w.time == 0;
    }));
}

TEST_F(ExportTest, TheTargetReachesTheLoggerAndTheHeader)
{
    makeSong(1, 2);
    endLastOrder(-1);
    instruments().createInstrument(0, InstrumentType::SSG, "ssg");
    note(6, 0, 0, 48, 0);

    // YM2608 with a separate YM2149: the SSG writes are AY8910 commands.
    std::vector<std::uint8_t> vgm = bytesOf(exportVgm(0x21));
    CommandLog log;
    std::string error;
    ASSERT_TRUE(readVgmCommands(vgm, log, error)) << error;
    EXPECT_TRUE(
        std::any_of(log.writes.begin(), log.writes.end(), [](const LoggedWrite& w) { return w.command == 0xA0; }));
    EXPECT_EQ(vgm.at(0x78), 0x10);
    EXPECT_EQ(read32(vgm, 0x48), 7987200u);

    // The YM2610B is told from the YM2610 by bit 31 of its clock.
    vgm = bytesOf(exportVgm(0x08));
    EXPECT_EQ(read32(vgm, 0x4C), 0x80000000u | 7987200u);

    // YM2203 with a separate AY-3-8910: two devices, the SSG one receiving the tone.
    const std::vector<std::uint8_t> s98 = bytesOf(exportS98(1000, 0x24));
    EXPECT_EQ(read32(s98, 0x1C), 2u);
    CommandLog s98Log;
    ASSERT_TRUE(readS98Commands(s98, s98Log, error)) << error;
    EXPECT_TRUE(std::any_of(s98Log.writes.begin(), s98Log.writes.end(),
                            [](const LoggedWrite& w) { return w.command == 0x02; }));
    EXPECT_TRUE(std::none_of(s98Log.writes.begin(), s98Log.writes.end(),
                             [](const LoggedWrite& w) { return w.command == 0x01; }));
}

// ---- Round trip: the exported VGM through our core against the WAV export ----

constexpr std::uint64_t exportTickFrequency = 60;  // at the FM rate nothing is resampled
constexpr std::uint64_t vgmTickSamples = 735;

/// The register log of an exported VGM image, after the image went through a file.
CommandLog readExportedVgm(const ByteBuffer& image, const std::filesystem::path& folder)
{
    const std::string path = (folder / "song.vgm").string();
    std::string error;
    CommandLog log;
    EXPECT_TRUE(io::writeFileAtomically(path, image, &error)) << error;
    const std::optional<ByteBuffer> file = io::readWholeFile(path, &error);
    EXPECT_TRUE(file) << error;
    if (file) {
        EXPECT_TRUE(readVgmCommands(bytesOf(*file), log, error)) << error;
    }
    return log;
}

struct CoreCase
{
    const char* name;
    int emulator;
    std::function<std::unique_ptr<chip::Ym2608Interface>()> makeModel;
};

class VgmRoundTrip : public ExportTest, public ::testing::WithParamInterface<CoreCase>
{
protected:
    std::filesystem::path folder;

    void SetUp() override
    {
        makeUnityCore(GetParam().emulator);
        folder = std::filesystem::path(::testing::TempDir()) /
                 ("hq_export_vgm_" + std::to_string(::getpid()) + "_" + std::string(GetParam().name));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }

    void TearDown() override { std::filesystem::remove_all(folder); }

    /// Loads the VGM's memory image into the model as a VGM player does: through the
    /// memory-write registers, then a reset (which keeps the memory).
    static void loadSampleMemory(chip::Ym2608Interface& model, const std::vector<std::uint8_t>& image)
    {
        const auto write = [&model](std::uint8_t address, std::uint8_t value) {
            model.writeAddressPort1(address);
            model.writeDataPort1(value);
        };
        if (!image.empty()) {
            const std::size_t stop = image.size() / 32 - 1;
            const std::pair<std::uint8_t, std::uint8_t> setup[] = {{0x00, 0x61},
                                                                   {0x00, 0x60},
                                                                   {0x01, 0x02},
                                                                   {0x0C, 0xFF},
                                                                   {0x0D, 0x1F},
                                                                   {0x02, 0x00},
                                                                   {0x03, 0x00},
                                                                   {0x04, static_cast<std::uint8_t>(stop & 0xFF)},
                                                                   {0x05, static_cast<std::uint8_t>(stop >> 8)}};
            for (auto [address, value] : setup)
                write(address, value);
            for (std::uint8_t byte : image)
                write(0x08, byte);
            write(0x00, 0x00);
        }
        model.reset();
    }
};

// FM, rhythm and ADPCM-B come out of the model at the FM rate, where neither path
// resamples: sample for sample the same. (The SSG is resampled block by block by the
// chip object and averaged by the log player, so its samples cannot match; its
// writes are compared in the test below.)
TEST_P(VgmRoundTrip, TheExportedVgmPlaysBackAsTheWavExport)
{
    makeRoundTripSong();
    ASSERT_TRUE(core->assignADPCMSamples());

    WavFile wav(fmPartRate, 2, 16);
    ASSERT_TRUE(core->exportToWav(wav, 1, neverCancel));
    const std::vector<std::int16_t> rendered = samplesOf(wav);
    ASSERT_FALSE(isSilent(rendered));

    const CommandLog log = readExportedVgm(exportVgm(), folder);
    std::vector<chip::RegisterWrite> registerLog;
    std::string error;
    ASSERT_TRUE(toRegisterLog(log, vgmTickSamples, fmPartRate, exportTickFrequency, registerLog, error)) << error;
    const std::uint64_t frames = tickStartFrame(log.endTime / vgmTickSamples, fmPartRate, exportTickFrequency);
    ASSERT_EQ(2 * frames, rendered.size());

    std::unique_ptr<chip::Ym2608Interface> model = GetParam().makeModel();
    int ssgRate = 0;
    const int fmRate = model->start(7987200, ssgRate, static_cast<int>(core->getADPCMMemorySize()));
    ASSERT_EQ(static_cast<std::uint32_t>(fmRate), fmPartRate);
    loadSampleMemory(*model, log.sampleMemory);
    chip::RegisterLogPlayer player(*model, fmRate, ssgRate);
    std::vector<std::int16_t> played;
    player.play(registerLog, frames, &played);
    model->stop();

    ASSERT_EQ(played.size(), rendered.size());
    const auto mismatch = std::mismatch(played.begin(), played.end(), rendered.begin());
    EXPECT_EQ(mismatch.first, played.end()) << "first difference at frame " << (mismatch.first - played.begin()) / 2;
}

INSTANTIATE_TEST_SUITE_P(
    Cores, VgmRoundTrip,
    ::testing::Values(CoreCase{"Block", 0, [] { return std::make_unique<chip::BlockCoreAdaptor>(); }},
                      CoreCase{"SampleStep", 1, [] { return std::make_unique<chip::SampleStepCoreAdaptor>(); }}),
    [](const ::testing::TestParamInfo<CoreCase>& testInfo) { return testInfo.param.name; });

/// A model that renders silence and records every register write with the FM sample
/// before which it arrived.
class TimedRecordingModel final : public chip::Ym2608Interface
{
public:
    explicit TimedRecordingModel(std::shared_ptr<std::vector<chip::RegisterWrite>> newWrites)
        : writes(std::move(newWrites))
    {}

    int start(int clock, int& ssgRate, int) override
    {
        ssgRate = clock / 32;
        return clock / 144;
    }
    void stop() override {}
    void reset() override {}
    void writeAddressPort0(std::uint8_t address) override { latched = address; }
    void writeAddressPort1(std::uint8_t address) override { latched = static_cast<std::uint16_t>(0x100 | address); }
    void writeDataPort0(std::uint8_t value) override { writes->push_back({rendered, latched, value}); }
    void writeDataPort1(std::uint8_t value) override { writes->push_back({rendered, latched, value}); }
    int readData() override { return 0; }
    void mixFM(std::int32_t* left, std::int32_t* right, int n) override
    {
        std::fill_n(left, n, 0);
        std::fill_n(right, n, 0);
        rendered += static_cast<std::uint64_t>(n);
    }
    void mixSSG(std::int32_t* left, std::int32_t* right, int n) override
    {
        std::fill_n(left, n, 0);
        std::fill_n(right, n, 0);
    }

private:
    std::shared_ptr<std::vector<chip::RegisterWrite>> writes;
    std::uint16_t latched = 0;
    std::uint64_t rendered = 0;
};

class VgmWrites : public ExportFixture<ControllerTest>
{
protected:
    std::shared_ptr<std::vector<chip::RegisterWrite>> heard = std::make_shared<std::vector<chip::RegisterWrite>>();
    std::filesystem::path folder =
        std::filesystem::path(::testing::TempDir()) / ("hq_export_vgm_writes_" + std::to_string(::getpid()));

    void SetUp() override
    {
        auto chip = std::make_unique<chip::OPNA>(
            std::make_unique<TimedRecordingModel>(heard), 7987200, static_cast<int>(fmPartRate), 40, 0x40000,
            std::make_unique<chip::LinearResampler>(), std::make_unique<chip::LinearResampler>());
        core = std::make_unique<HalvorQuintet>(config, std::move(chip));
        core->makeNewModule();
        std::filesystem::create_directories(folder);
    }

    void TearDown() override { std::filesystem::remove_all(folder); }
};

TEST_F(VgmWrites, TheVgmHoldsEveryWriteTheEmulatorHearsInAWavExportAtItsTick)
{
    makeRoundTripSong();
    instruments().createInstrument(2, InstrumentType::SSG, "ssg");
    note(6, 0, 1, 60, 2);
    place({0, 6, 1, "04", 0x24});
    note(7, 1, 3, 40, 2);
    ASSERT_TRUE(core->assignADPCMSamples());
    heard->clear();

    WavFile wav(fmPartRate, 2, 16);
    ASSERT_TRUE(core->exportToWav(wav, 1, neverCancel));
    const std::uint64_t frames = (wav.getImage().size() - WavFile::headerSize) / 4;
    std::vector<chip::RegisterWrite> wavWrites;
    // The writes of stopping after the last frame are no part of the song.
    std::copy_if(heard->begin(), heard->end(), std::back_inserter(wavWrites),
                 [frames](const chip::RegisterWrite& write) { return write.sample < frames; });

    const CommandLog log = readExportedVgm(exportVgm(), folder);
    std::vector<chip::RegisterWrite> logged;
    std::string error;
    ASSERT_TRUE(toRegisterLog(log, vgmTickSamples, fmPartRate, exportTickFrequency, logged, error)) << error;
    logged.erase(std::remove_if(logged.begin(), logged.end(),
                                [frames](const chip::RegisterWrite& write) { return write.sample >= frames; }),
                 logged.end());

    ASSERT_EQ(logged.size(), wavWrites.size());
    EXPECT_TRUE(std::any_of(logged.begin(), logged.end(), [](const chip::RegisterWrite& w) {
        return w.address < 0x10;
    })) << "the song has SSG writes";
    for (std::size_t i = 0; i < logged.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(logged[i].sample, wavWrites[i].sample);
        EXPECT_EQ(logged[i].address, wavWrites[i].address);
        EXPECT_EQ(logged[i].value, wavWrites[i].value);
        if (logged[i].sample != wavWrites[i].sample || logged[i].address != wavWrites[i].address) break;
    }
}
}  // namespace
