/*
 * Checks which modules the writer refuses and what it keeps at the edges of the stored fields. A
 * table of spoilers runs through one loop, each on a fresh module, and a refused save must leave
 * the output buffer at its old size. Other tests meet the step budget given to the constructor
 * from both sides, read back the largest values that fit, and cut a finished image at many points
 * to see that a failing load reports a position no further than the cut.
 */
#include <gtest/gtest.h>

#include "io/file_io_error.hpp"
#include "io/hqm_fixtures.hpp"
#include "io/hqm_io.hpp"

using namespace hqm_fixtures;

namespace
{
// One state that a save must refuse: `spoil` brings a fresh module into it, and `what` names the
// entry when an expectation fails.
struct Unsavable
{
    const char* what;
    std::function<void(Loaded&)> spoil;
};

const Unsavable unsavables[] = {
    {"256 bookmarks",
     [](Loaded& l) {
         for (int i = 0; i < 256; ++i)
             l.module->getSong(0).addBookmark("b", 0, 0);
     }},
    {"256 songs",
     [](Loaded& l) {
         // A fresh module already holds one song, so filling up to the total adds 255.
         while (l.module->getSongCount() < 256)
             l.module->addSong(SongType::STANDARD, "s");
     }},
    {"256 key signatures",
     [](Loaded& l) {
         // Starts at 1 because a new song already has one key signature, so 255 additions make
         // 256. The split by 100 gives each its own place, from order 0, step 1 to order 2, step
         // 55.
         for (int i = 1; i < 256; ++i)
             l.module->getSong(0).addKeySignature(1, i / 100, i % 100);
     }},
    {"a groove of 256 steps", [](Loaded& l) { l.module->setGroove(0, Module::Groove(256, 6)); }},
    {"a groove step of 256 ticks",
     [](Loaded& l) {
         l.module->setGroove(0, {6, 256});
     }},
    {"an empty groove", [](Loaded& l) { l.module->setGroove(0, {}); }},
    {"257 grooves", [](Loaded& l) { l.module->setGrooves(std::vector<Module::Groove>(257, {6})); }},
    {"tick frequency 0", [](Loaded& l) { l.module->setTickFrequency(0); }},
    {"tempo 0", [](Loaded& l) { l.module->getSong(0).setTempo(0); }},
    {"speed 0", [](Loaded& l) { l.module->getSong(0).setSpeed(0); }},
    {"groove number 128", [](Loaded& l) { l.module->getSong(0).setGroove(128); }},
    {"a groove number the module lacks", [](Loaded& l) { l.module->getSong(0).setGroove(1); }},
    {"note 96", [](Loaded& l) { l.module->getSong(0).getTrack(0).getPattern(0).getStep(0).setNoteNumber(96); }},
    {"step instrument 128",
     [](Loaded& l) { l.module->getSong(0).getTrack(0).getPattern(0).getStep(0).setInstrumentNumber(128); }},
    {"five effect columns shown", [](Loaded& l) { l.module->getSong(0).getTrack(3).setEffectDisplayWidth(4); }},
    {"a custom mixer level of 13 dB",
     [](Loaded& l) {
         // Custom levels are stored as tenths of a decibel in a signed byte, so 13.0 becomes 130,
         // past the limit of 127.
         l.module->setMixerType(1);
         l.module->setCustomMixerSSGLevel(13.0);
     }},
    {"a step volume of 256",
     [](Loaded& l) { l.module->getSong(0).getTrack(0).getPattern(0).getStep(0).setVolume(256); }},
    {"an effect id of three characters",
     [](Loaded& l) { l.module->getSong(0).getTrack(0).getPattern(0).getStep(0).setEffectId(2, "0AB"); }},
    {"a sequence value of 70000", [](Loaded& l) { l.instruments->addPanFMSequenceData(3, 70000); }},
    {"a negative sequence value", [](Loaded& l) { l.instruments->setArpeggioSSGSequenceData(3, 0, -1); }},
    {"a loop repeated 256 times",
     [](Loaded& l) {
         // The second unit gives the loop's end index 1 a unit to stand on, which leaves the
         // repeat count as the one bad value.
         l.instruments->addPitchFMSequenceData(1, 3);
         l.instruments->addPitchFMLoop(1, InstrumentSequenceLoop(0, 1, 256));
     }},
    {"a drum-kit pitch of 200",
     [](Loaded& l) {
         l.instruments->createInstrument(5, InstrumentType::DRUMKIT, "kit");
         l.instruments->setInstrumentDrumkitSampleEnabled(5, 10, true);
         // Kit pitches are stored as signed bytes, so 200 is past 127.
         l.instruments->setInstrumentDrumkitPitch(5, 10, 200);
     }},
};
}  // namespace

TEST(HqmSaveTest, ValuesTheFieldsCannotHoldFailTheSaveAndLeaveTheContainer)
{
    for (const Unsavable& u : unsavables) {
        SCOPED_TRACE(u.what);
        Loaded loaded;
        u.spoil(loaded);
        ByteBuffer container;
        // Four bytes already in the container show whether a refused save has appended anything.
        container.appendString("keep");
        try {
            io::HqmIO().save(container, loaded.module, loaded.instruments);
            ADD_FAILURE() << "saved";
        } catch (const io::FileIOError& e) {
            EXPECT_EQ(e.getFileType(), FileType::MODULE);
            // Bad values in memory are not a damaged file, so the more specific corruption error
            // must not be what was caught.
            EXPECT_EQ(dynamic_cast<const io::FileCorruptionError*>(&e), nullptr);
            EXPECT_GT(std::string(e.what()).size(), 10u);
        }
        EXPECT_EQ(container.size(), 4u);
    }
}

TEST(HqmSaveTest, SongsTheReaderCouldNotAllocateAreNotSaved)
{
    // What reading back allocates: pattern 0 of every track, the patterns the
    // orders name and those that get steps. Placing an order names the lowest
    // free pattern first, so track 2 holds its pattern 1 too.
    Loaded two;
    Song& second = two.module->getSong(two.module->addSong(SongType::STANDARD, "second"));
    for (int order = 0; order < 9; ++order)
        second.insertOrderBelow(order);
    second.getTrack(2).registerPatternToOrder(1, 30);
    second.getTrack(3).getPattern(200).getStep(5).setNoteNumber(40);
    // Order 4 already names pattern 4, so this step adds nothing to the total, unlike pattern 200
    // above.
    second.getTrack(4).getPattern(4).getStep(0).setNoteNumber(40);
    // The first song has 16 tracks with one pattern each. The second has 10 orders, so 10 patterns
    // on each of 16 tracks, plus pattern 30 on track 2 and pattern 200 on track 3. That is 178
    // patterns of 64 steps, 11392 in all.
    const size_t steps = (16 + 16 * 10 + 2) * 64;

    ByteBuffer image;
    EXPECT_THROW(io::HqmIO(steps - 1).save(image, two.module, two.instruments), io::FileIOError);
    EXPECT_EQ(image.size(), 0u);
    io::HqmIO(steps).save(image, two.module, two.instruments);
    Loaded back;
    io::HqmIO(steps).load(image, back.module, back.instruments);
    expectSameModule(*two.module, *back.module);
    // Reader and writer must count alike: the budget that refuses the save by one step also
    // refuses the load, there as corruption.
    EXPECT_THROW(io::HqmIO(steps - 1).load(image, Loaded().module, Loaded().instruments), io::FileCorruptionError);
}

TEST(HqmSaveTest, ManyExpandedSongsOfLongPatternsSaveAndLoad)
{
    Loaded many;
    for (int number = 0; number < 20; ++number) {
        many.module->addSong(number, SongType::FM3CH_EXPANDED, "", true, 150, 0, 6, 256);
        Song& song = many.module->getSong(number);
        song.insertOrderBelow(0);
        // The song's number doubles as its note, so songs that trade places or contents would not
        // compare equal.
        song.getTrack(18).getPattern(7).getStep(255).setNoteNumber(number);
    }
    Loaded back = load(save(many));
    expectSameModule(*many.module, *back.module);
}

TEST(HqmSaveTest, TheLargestValuesThatFitAreKept)
{
    Loaded loaded;
    Song& song = loaded.module->getSong(0);
    for (int i = 0; i < 255; ++i)
        song.addBookmark("b" + std::to_string(i), 255, 255);
    // 255 steps of 255 ticks, one below both groove limits in the table above.
    loaded.module->setGroove(0, Module::Groove(255, 255));
    song.setGroove(0);
    song.getTrack(0).getPattern(0).getStep(0).setVolume(255);
    loaded.instruments->addPanFMSequenceData(3, 65535);
    Loaded back = load(save(loaded));
    expectSameModule(*loaded.module, *back.module);
    EXPECT_EQ(back.instruments->getPanFMSequence(3).back().data, 65535);
}

TEST(HqmSaveTest, CutFilesFailAtOrBeforeTheCut)
{
    Loaded small;
    small.instruments->createInstrument(0, InstrumentType::FM, "fm");
    small.instruments->createInstrument(1, InstrumentType::SSG, "ssg");
    small.instruments->createInstrument(2, InstrumentType::DRUMKIT, "kit");
    small.instruments->setInstrumentDrumkitSampleEnabled(2, 3, true);
    small.instruments->setArpeggioFMSequenceData(0, 0, 50);
    small.instruments->storeSampleADPCMRawSample(0, {1, 2, 3});
    small.module->getSong(0).getTrack(1).getPattern(0).getStep(2).setNoteNumber(40);
    const ByteBuffer image = save(small);

    // Cut points spread over the whole image, each with the size field made to
    // match, so the reader walks into the cut section.
    const size_t cuts = 24;
    for (size_t i = 0; i < cuts; ++i) {
        // Spreads the cuts evenly: i = 0 gives 24, the bare header, and i = 23 gives size - 1,
        // with just the last byte gone. Multiplying before dividing keeps the integer steps even.
        const size_t cut = 24 + (image.size() - 25) * i / (cuts - 1);
        ByteBuffer part = image.getSubContainer(0, cut);
        part.writeUint32(16, static_cast<uint32_t>(cut - 16));
        try {
            // A load that succeeds is accepted too, since a cut can fall between two sections.
            load(part);
        } catch (const io::FileCorruptionError& e) {
            EXPECT_LE(e.getFailedPosition(), cut) << cut;
        } catch (const std::exception& e) {
            ADD_FAILURE() << "cut at " << cut << ": " << e.what();
        }
    }
}
