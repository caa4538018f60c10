// Starting in the middle of a song restores the channel states the song set
// before the start: the start's register trace must equal a controller reset
// followed by exactly the restoring calls, in scan order (newest first).

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "song_player_test_support.hpp"

namespace
{
using namespace player_test;

// One row: what the song holds, where playback starts, and which controller calls that must amount
// to. A null expected means that the start sends nothing beyond the reset.
struct RetrievalCase
{
    // Also becomes the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    std::function<void(Rig&)> prepare;
    Position start;
    /// The calls a reset controller must receive to reach the same chip state.
    std::function<void(OPNAController&, Rig&)> expected;
};

class SongPlayerRetrieval : public ::testing::TestWithParam<RetrievalCase>
{};

// The cast yields null for an instrument that is not FM; the rows pass only 0 and 1, which the
// test creates as FM instruments.
std::shared_ptr<InstrumentFM> fmOf(Rig& rig, int number)
{
    return std::dynamic_pointer_cast<InstrumentFM>(rig.instruments->getInstrumentSharedPtr(number));
}

// Two controllers are compared: the player's, traced over the start alone, and a reference that is
// reset and then given the row's calls. The traces must match write for write, so a call listed in
// the wrong order in a row can fail the test as well as a missing one.
TEST_P(SongPlayerRetrieval, RestoresTheLatestStatesBeforeTheStart)
{
    const RetrievalCase& c = GetParam();
    Rig rig(3, 4);
    rig.fmInstrument(0);
    rig.fmInstrument(1);
    rig.instrument(2, InstrumentType::SSG);
    rig.instrument(3, InstrumentType::ADPCM);
    rig.instrument(4, InstrumentType::DRUMKIT);
    c.prepare(rig);
    rig.player->setChannelRetrieving(true);
    // Drops the writes made while setting up, so the next take() holds the start alone. No tick
    // runs in between, hence the start step itself has not been read yet.
    rig.take();
    rig.player->playFromPosition(c.start.order, c.start.step);
    const Writes started = rig.take();

    const auto referenceProbe = std::make_shared<opna_test::ModelProbe>();
    const std::shared_ptr<OPNAController> reference = makeRecordedController(referenceProbe);
    // Building the controller may write registers too; they are cleared so that the reference
    // begins with its reset.
    referenceProbe->writes.clear();
    reference->reset();
    if (c.expected) c.expected(*reference, rig);
    EXPECT_EQ(started, referenceProbe->writes.all());
}

// The songs have three orders of four steps. The scan runs backwards from the start, and the first
// state found of a kind hides the older ones.
const RetrievalCase retrievalCases[] = {
    {"StartOfTheSongRestoresNothing",
     [](Rig& r) {
         r.note(fm1, 0, 0, 48, 0, 0x20);
         r.effect(fm1, 0, 0, 0, "08", 1);
     },
     {0, 0},
     nullptr},
    {"LatestVolumeAndInstrument",
     [](Rig& r) {
         r.note(fm1, 0, 0, 48, 0, 0x20);
         r.step(fm1, 1, 2).setVolume(0x40);
     },
     {2, 0},
     [](OPNAController& c, Rig& r) {
         // The volume at (1, 2) is met before the note at (0, 0), so its call comes first and
         // hides 0x20; the instrument is still taken from the older note.
         c.setVolumeFM(0, 0x40);
         c.setInstrumentFM(0, fmOf(r, 0));
     }},
    {"StartStepHidesOlderStates",
     [](Rig& r) {
         // The start step sets instrument and volume itself, so the first tick will send them and
         // the older pair would be wasted.
         r.note(fm1, 0, 0, 48, 0, 0x20);
         r.note(fm1, 1, 0, 48, 1, 0x30);
     },
     {1, 0},
     nullptr},
    {"InstrumentOfAnotherSourceIsPassedOver",
     [](Rig& r) {
         // Instrument 2 is an SSG one on an FM track. It does not end the search, which goes on to
         // instrument 1 at (0, 1).
         r.note(fm1, 0, 1, 48, 1);
         r.note(fm1, 1, 3, 48, 2);
     },
     {2, 0},
     [](OPNAController& c, Rig& r) { c.setInstrumentFM(0, fmOf(r, 1)); }},
    {"LastingEffectsNewestFirst",
     [](Rig& r) {
         r.effect(fm1, 0, 0, 0, "08", 1);
         r.effect(fm1, 0, 1, 0, "08", 2);
         r.effect(fm1, 0, 1, 1, "01", 0x05);
         r.effect(fm1, 0, 2, 1, "02", 0x03);  // portamento up and down share one state
         r.effect(fm1, 0, 2, 2, "04", 0x24);
         r.effect(fm1, 0, 3, 3, "08", 7);  // a refused pan hides nothing
     },
     {1, 0},
     [](OPNAController& c, Rig&) {
         // Columns are also read from last to first, so on step 2 the vibrato in column 2 precedes
         // the portamento in column 1. 0x24 splits into 2 and 4, and effect 02 with 3 becomes -3,
         // which hides the 0x05 of step 1. The pan 2 of step 1 hides the pan 1 of step 0.
         c.setVibratoEffectFM(0, 2, 4);
         c.setPortamentoEffectFM(0, -3, false);
         c.setPanFM(0, 2);
     }},
    {"CountedEffectsAreNotRestored",
     [](Rig& r) {
         r.effect(fm1, 0, 0, 0, "0S", 1);
         r.effect(fm1, 0, 0, 1, "0T", 0x12);
         r.effect(fm1, 0, 0, 2, "0K", 0x13);
         r.effect(fm1, 0, 0, 3, "M1", 0x10);
         r.effect(ssg1, 0, 1, 0, "0Q", 0x12);
         r.effect(ssg1, 0, 1, 1, "0X", 0x28);
         r.effect(ssg1, 0, 1, 2, "0Z", 0xF0);
     },
     {1, 0},
     nullptr},
    {"ControlsSetTheirMarkEvenWhenRefused",
     [](Rig& r) {
         // The value 9 on step 1 is refused but still hides the valid 3 on step 0, so no FB call
         // is expected; a refused pan, in contrast, hides nothing. B0 with 0x85 does arrive, as 5.
         r.effect(fm1, 0, 0, 0, "FB", 3);
         r.effect(fm1, 0, 1, 0, "FB", 9);
         r.effect(fm1, 0, 0, 1, "B0", 0x85);
     },
     {1, 0},
     [](OPNAController& c, Rig&) { c.setBrightnessFM(0, 5); }},
    {"NoisePitchOnceForAllSSGChannels",
     [](Rig& r) {
         // The noise pitch is one state shared by the SSG tracks: the newer 0x07 from ssg2 hides
         // the 0x03 of ssg1, and a single call goes out.
         r.effect(ssg1, 0, 1, 0, "0W", 0x03);
         r.effect(ssg2, 0, 2, 0, "0W", 0x07);
     },
     {1, 0},
     [](OPNAController& c, Rig&) { c.setNoisePitchSSG(1, 0x07); }},
    {"SSGStates",
     [](Rig& r) {
         r.note(ssg1, 0, 0, 48, 2, 0x0C);
         r.effect(ssg1, 0, 1, 0, "0V", 0x02);
         r.effect(ssg1, 0, 2, 0, "0H", 0x9A);
         r.effect(ssg2, 0, 2, 1, "0I", 0x01);
     },
     {1, 0},
     [](OPNAController& c, Rig& r) {
         // Within step 2 the later track is read first, so the call for ssg2 precedes the one for
         // ssg1. 0x9A is passed on as 1 and 0x0A. On step 0 the volume comes before the
         // instrument.
         c.setHardEnvelopePeriodSSG(1, true, 0x01);
         c.setAutoEnvelopeSSG(0, 1, 0x0A);
         c.setToneNoiseMixSSG(0, 0x02);
         c.setVolumeSSG(0, 0x0C);
         c.setInstrumentSSG(0, std::dynamic_pointer_cast<InstrumentSSG>(r.instruments->getInstrumentSharedPtr(2)));
     }},
    {"RhythmStates",
     [](Rig& r) {
         // Effect 0V is shared by the drum tracks: 0x30 on step 3 hides the snare's 0x20, while
         // pan and volume stay with the bass drum's own channel.
         r.note(bassDrum, 0, 0, 0, -1, 0x10);
         r.effect(bassDrum, 0, 1, 0, "08", 1);
         r.effect(snareDrum, 0, 2, 0, "0V", 0x20);
         r.effect(bassDrum, 0, 3, 0, "0V", 0x30);
     },
     {1, 0},
     [](OPNAController& c, Rig&) {
         c.setMasterVolumeRhythm(0x30);
         c.setPanRhythm(0, 1);
         c.setVolumeRhythm(0, 0x10);
     }},
    {"ADPCMDrumKitIsRestoredLikeAnInstrument",
     [](Rig& r) {
         r.note(adpcmTrackNumber, 0, 0, 48, 3, 0x80);
         r.note(adpcmTrackNumber, 0, 2, 48, 4);
         r.effect(adpcmTrackNumber, 0, 2, 0, "08", 1);
     },
     {1, 0},
     [](OPNAController& c, Rig& r) {
         // On step 2 the effect is restored before the instrument. Drum kit 4 then hides the older
         // instrument 3, but its note has no volume, so 0x80 still comes from step 0.
         c.setPanADPCM(1);
         c.setInstrumentDrumkit(std::dynamic_pointer_cast<InstrumentDrumkit>(r.instruments->getInstrumentSharedPtr(4)));
         c.setVolumeADPCM(0x80);
     }},
};

INSTANTIATE_TEST_SUITE_P(Cases, SongPlayerRetrieval, ::testing::ValuesIn(retrievalCases),
                         [](const ::testing::TestParamInfo<RetrievalCase>& testInfo) { return testInfo.param.name; });

struct TimingRetrievalCase
{
    const char* name;
    std::function<void(Rig&)> prepare;
    int expectedTempo;
    int expectedSpeed;
    bool expectedGroove;
};

class SongPlayerTimingRetrieval : public ::testing::TestWithParam<TimingRetrievalCase>
{};

// Starting at order 2 leaves orders 0 and 1 to be scanned. The counter is read before any tick, so
// the values come from the restore and not from a step being played.
TEST_P(SongPlayerTimingRetrieval, RestoresTheLatestTiming)
{
    const TimingRetrievalCase& c = GetParam();
    Rig rig(3, 4);
    rig.module->addGroove();
    c.prepare(rig);
    rig.player->setChannelRetrieving(true);
    rig.player->playSong(2);
    EXPECT_EQ(rig.tickCounter->getTempo(), c.expectedTempo);
    EXPECT_EQ(rig.tickCounter->getSpeed(), c.expectedSpeed);
    EXPECT_EQ(rig.tickCounter->isUsedGroove(), c.expectedGroove);
}

const TimingRetrievalCase timingRetrievalCases[] = {
    {"TempoAfterGroove",
     [](Rig& r) {
         // The newer tempo settles the mode, so the older groove is not switched on.
         r.effect(fm1, 1, 0, 0, "0F", 0x90);
         r.effect(fm1, 0, 0, 0, "0O", 1);
     },
     0x90, 6, false},
    {"GrooveAfterTempo",
     [](Rig& r) {
         // Here the groove is newer; the tempo 0x90 behind it is dropped and the song's own 150
         // remains.
         r.effect(fm1, 1, 0, 0, "0O", 1);
         r.effect(fm1, 0, 0, 0, "0F", 0x90);
     },
     150, 6, true},
    {"TempoAndSpeedBoth",
     [](Rig& r) {
         // Speed and tempo share effect 0F but are looked up separately: speed 3 from (1, 0),
         // tempo 0x80 from (0, 1). The older speed 4 is hidden.
         r.effect(fm1, 1, 0, 0, "0F", 0x03);
         r.effect(ssg1, 0, 1, 0, "0F", 0x80);
         r.effect(ssg1, 0, 0, 0, "0F", 0x04);
     },
     0x80, 3, false},
    {"MissingGrooveIsPassedOver",
     [](Rig& r) {
         // Only grooves 0 and 1 exist, so 5 is skipped and the search reaches groove 1 in order 0.
         r.effect(fm1, 1, 0, 0, "0O", 5);
         r.effect(fm1, 0, 0, 0, "0O", 1);
     },
     150, 6, true},
    {"TheStartStepOnlyHides",
     [](Rig& r) {
         // Speed 2 on the start step is left for the first tick, but it hides the older speed 3,
         // so the counter still shows 6.
         r.effect(fm1, 2, 0, 0, "0F", 0x02);
         r.effect(fm1, 0, 0, 0, "0F", 0x03);
     },
     150, 6, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, SongPlayerTimingRetrieval, ::testing::ValuesIn(timingRetrievalCases),
                         [](const ::testing::TestParamInfo<TimingRetrievalCase>& testInfo) {
                             return testInfo.param.name;
                         });

// Restored effects and an instrument's sequences must not run on the empty steps between
// the start and the next note: the pitch and the pan stay where the restore put them.
TEST(SongPlayerRetrievalSetting, RestoredSequencesAndEffectsWaitForTheNextNote)
{
    Rig rig(1, 8);
    rig.fmInstrument(0);
    rig.instruments->setInstrumentFMPanEnabled(0, true);
    // Links the instrument to pan sequence 0, whose units 1 to 3 follow. If it ran on the empty
    // steps, it would show up as pan writes.
    rig.instruments->setInstrumentFMPan(0, 0);
    for (int pan : {1, 2, 3})
        rig.instruments->addPanFMSequenceData(0, pan);
    rig.note(fm1, 0, 0, 48, 0);
    rig.effect(fm1, 0, 0, 0, "04", 0x48);  // vibrato
    rig.effect(fm1, 0, 1, 0, "01", 0x10);  // portamento up
    rig.note(fm1, 0, 4, 50);

    rig.player->setChannelRetrieving(true);
    rig.player->playFromPosition(0, 2);
    // The start may write pitch and pan while restoring; only the ticks after it are judged.
    rig.take();
    int tick = 0;
    for (const Writes& writes : rig.tickWrites(2 * 6)) {  // steps 2 and 3
        SCOPED_TRACE(++tick);
        for (const Write& write : writes) {
            // On the OPNA, 0xA0 and 0xA4 hold the first channel's frequency and 0xB4 its pan.
            const bool channelOnePitchOrPan = write.address == 0xA0 || write.address == 0xA4 || write.address == 0xB4;
            EXPECT_FALSE(channelOnePitchOrPan) << "register " << write.address;
        }
    }
    // The thirteenth tick reads step 4. A pitch write here shows that the channel was waiting
    // before, not dead.
    const Writes atTheNote = rig.tickWrites(1).front();
    EXPECT_TRUE(std::any_of(atTheNote.begin(), atTheNote.end(), [](const Write& w) { return w.address == 0xA4; }))
        << "the note on step 4 sets the pitch";
}

TEST(SongPlayerRetrievalSetting, OffOrFromTheStartRestoresNothing)
{
    for (const bool retrieving : {false, true}) {
        SCOPED_TRACE(retrieving);
        Rig rig(2, 4);
        rig.effect(fm1, 0, 0, 0, "0F", 0x03);
        rig.player->setChannelRetrieving(retrieving);
        rig.player->playSong(1);
        // Speed 3 stands in order 0, before the start at order 1, so it arrives only with
        // retrieving on.
        EXPECT_EQ(rig.tickCounter->getSpeed(), retrieving ? 3 : 6);
        rig.player->playFromStart();
        // Even after a restored speed 3, a start at the beginning goes back to the song's own
        // speed.
        EXPECT_EQ(rig.tickCounter->getSpeed(), 6);
    }
}

}  // namespace
