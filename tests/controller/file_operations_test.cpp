/*
 * Runs a controller (core) through saving, loading, importing and exporting, and through song
 * settings, and checks what is left behind. Tests mostly set up state through core or the
 * own_fixtures helpers, keep the serialized bytes as a reference, perform the operation and
 * serialize again, so that one comparison covers a lot of state. What those bytes cannot show,
 * such as the undo count or the current song, is asserted separately. Failure cases compare the
 * state before and after the exception. File data stays in memory buffers except in the module
 * round trip, which uses a scratch folder on disk.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <unistd.h>
#include "controller/controller_test_support.hpp"
#include "io/bank_io_manager.hpp"
#include "io/file_io_error.hpp"
#include "io/file_storage.hpp"
#include "io/own_instrument_fixtures.hpp"

using namespace controller_test;

namespace
{
class FileOperationsTest : public ControllerTest
{
protected:
    // Serves as a fingerprint of the module: two states count as equal when saveModule writes the
    // same bytes for both. Anything that is not saved needs an assertion of its own.
    std::vector<char> savedModule()
    {
        ByteBuffer out;
        core->saveModule(out);
        return out.toVector();
    }

    // Tests compare these bytes across different instrument numbers, for example 5 against 2, so
    // they depend on the number itself leaving no trace in the output.
    std::vector<char> instrumentFile(int number)
    {
        ByteBuffer out;
        core->saveInstrument(out, number);
        return out.toVector();
    }

    // Builds a new buffer for each load, so whatever one attempt does to its buffer cannot affect
    // the next attempt with the same bytes.
    static ByteBuffer bytesOf(const std::vector<char>& bytes)
    {
        ByteBuffer buffer;
        buffer.appendVector(bytes);
        return buffer;
    }

    std::size_t undoCount() { return Access::history(*core).getUndoCount(); }
};

// A folder of its own under the test framework's temporary folder.
std::filesystem::path scratchFolder(const std::string& name)
{
    // The process id keeps test processes running at the same time apart, and the name keeps the
    // folders within one process apart.
    const std::filesystem::path folder =
        std::filesystem::path(::testing::TempDir()) / ("hq_file_ops_" + std::to_string(::getpid()) + "_" + name);
    // Process ids get reused, so a folder from an earlier run may still exist. It has to go before
    // the new one is created, or old files would remain in it. Removing a folder that is not there
    // is no error.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

TEST_F(FileOperationsTest, AModuleSavedToDiskLoadsBackWithSongZeroAndNoHistory)
{
    core->setModuleTitle("Title");
    core->setModuleAuthor("Author");
    core->setModuleCopyright("(c)");
    core->setModuleComment("line 1\nline 2");
    core->setModuleTickFrequency(120);
    core->setModuleStepHighlight1Distance(3);
    core->setModuleStepHighlight2Distance(12);
    core->setModuleMixerType(1);
    core->setModuleCustomMixerFMLevel(2.5);
    core->setModuleCustomMixerSSGLevel(-1.5);
    core->setGrooves({{2, 3}, {4}});
    core->addSong(SongType::FM3CH_EXPANDED, "second");
    core->addBookmark(1, "mark", 0, 4);
    own_fixtures::addFM(instruments(), 7);
    // The reference for the round trip: the same bytes go to disk and are compared with a fresh
    // save after loading.
    const std::vector<char> before = savedModule();

    const std::filesystem::path path = scratchFolder("module") / "song.hqm";
    std::string reason;
    ASSERT_TRUE(io::writeFileAtomically(path.string(), bytesOf(before), &reason)) << reason;
    const std::optional<ByteBuffer> read = io::readWholeFile(path.string());
    // The folder is deleted before the read is asserted, because a failing ASSERT leaves the test
    // at once and would skip the cleanup.
    std::filesystem::remove_all(path.parent_path());
    ASSERT_TRUE(read);

    // Moves the controller away from what loading should produce: a second song that is current
    // and a command that has been invoked. Without this, the later checks for song 0 and an empty
    // history could pass even if loading reset nothing.
    core->makeNewModule();
    core->addSong(SongType::STANDARD, "other");
    core->setCurrentSongNumber(1);
    Access::invoke(*core, std::make_unique<SetNoteCommand>(Access::moduleReference(*core), 0, 0, 12));
    core->loadModule(*read);

    // Equal bytes would also result if a setter had been ignored before the first save. The
    // getters below therefore compare with the literal values set at the start.
    EXPECT_EQ(savedModule(), before);
    EXPECT_EQ(core->getCurrentSongNumber(), 0);
    EXPECT_EQ(undoCount(), 0u);
    EXPECT_EQ(core->getModuleTitle(), "Title");
    EXPECT_EQ(core->getModuleComment(), "line 1\nline 2");
    EXPECT_EQ(core->getModuleTickFrequency(), 120);
    EXPECT_EQ(core->getModuleStepHighlight2Distance(), 12u);
    EXPECT_EQ(core->getModuleMixerType(), 1);
    EXPECT_DOUBLE_EQ(core->getModuleCustomMixerFMLevel(), 2.5);
    EXPECT_EQ(core->getGroove(0), (std::vector<int>{2, 3}));
    EXPECT_EQ(core->getSongLayout(1).type, SongType::FM3CH_EXPANDED);
    EXPECT_EQ(core->getBookmark(1, 0).name, "mark");
    EXPECT_EQ(core->getInstrumentIndices(), (std::vector<int>{7}));
}

TEST_F(FileOperationsTest, AModuleThatFailsToLoadLeavesANewEmptyOne)
{
    core->setModuleTitle("Read before the damage");
    own_fixtures::addFM(instruments(), 3);
    core->addSong(SongType::STANDARD, "second");
    std::vector<char> bytes = savedModule();
    // Damage the id of the songs section, which comes after the instruments.
    const std::string id = "SONG    ";
    const auto songs = std::search(bytes.begin(), bytes.end(), id.begin(), id.end());
    // std::search returns end() when the id is absent, and writing through that iterator would be
    // undefined, so the test must stop here in that case.
    ASSERT_NE(songs, bytes.end());
    *songs = 'X';

    core->makeNewModule();
    // Taken from an untouched new module, before the title is set and a note is entered, so it is
    // what a failed load has to lead back to.
    const std::vector<char> empty = savedModule();
    core->setModuleTitle("current");
    core->setCurrentSongNumber(0);
    Access::invoke(*core, std::make_unique<SetNoteCommand>(Access::moduleReference(*core), 0, 0, 12));

    // The title and the instrument come before the damaged section. The checks after this rule out
    // both a half-loaded module and the previous one titled "current".
    EXPECT_THROW(core->loadModule(bytesOf(bytes)), io::FileCorruptionError);
    EXPECT_EQ(savedModule(), empty);
    EXPECT_EQ(core->getSongCount(), 1u);
    EXPECT_TRUE(core->getInstrumentIndices().empty());
    EXPECT_EQ(core->getCurrentSongNumber(), 0);
    EXPECT_EQ(undoCount(), 0u);
}

TEST_F(FileOperationsTest, ALoadedInstrumentComesAndGoesWithUndoAndRedo)
{
    own_fixtures::addDrumkit(instruments(), 2);
    const std::vector<char> file = instrumentFile(2);

    core->loadInstrument(bytesOf(file), "folder/Kit copy.hqi", 5);
    EXPECT_EQ(undoCount(), 1u);
    // The second round starts from the result of a redo, so it shows that a redone load can be
    // undone and redone again. The last redo is checked after the loop.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(core->getInstrument(5));
        EXPECT_EQ(instrumentFile(5), file);
        EXPECT_EQ(core->getInstrument(5)->getName(), "kit");
        core->undo();
        EXPECT_FALSE(core->getInstrument(5));
        core->redo();
    }
    EXPECT_EQ(instrumentFile(5), file);
    // The copy uses samples of its own, not those of instrument 2.
    const auto copy = std::dynamic_pointer_cast<InstrumentDrumkit>(instruments().getInstrumentSharedPtr(5));
    EXPECT_NE(copy->getSampleNumber(0), 7);
    // The multiset has one entry per use: {5, 5} means instrument 5 uses this sample twice and no
    // other instrument uses it.
    EXPECT_EQ(instruments().getSampleADPCMUsers(copy->getSampleNumber(0)), (std::multiset<int>{5, 5}));
}

TEST_F(FileOperationsTest, AnInstrumentThatCannotBeLoadedRecordsNothingAndChangesNothing)
{
    own_fixtures::addFM(instruments(), 0);
    const std::vector<char> file = instrumentFile(0);
    std::vector<char> damaged = file;
    damaged.back() = 0x7F;  // the pan subsection's last byte: its release type
    // Covers the instruments as a whole, so that a failed load leaving a stray instrument or
    // property behind would show in the comparison at the end.
    const std::vector<char> before = own_fixtures::stateOf(instruments());

    EXPECT_THROW(core->loadInstrument(bytesOf(std::vector<char>(file.begin(), file.begin() + 30)), "a.hqi", 1),
                 io::FileCorruptionError);
    EXPECT_THROW(core->loadInstrument(bytesOf(damaged), "a.hqi", 1), io::FileCorruptionError);
    // An extension that no format reads, on bytes that are no instrument of ours (ours would
    // be read by their content).
    const std::vector<char> notOurs(file.begin() + 4, file.end());
    EXPECT_THROW(core->loadInstrument(bytesOf(notOurs), "a.unknown", 1), std::out_of_range);
    // An occupied number is refused before the file is read.
    EXPECT_THROW(core->loadInstrument(bytesOf(file), "a.hqi", 0), std::invalid_argument);
    // A number outside the range and an occupied number are told apart by exception type:
    // out_of_range here, invalid_argument above.
    EXPECT_THROW(core->loadInstrument(bytesOf(file), "a.hqi", 128), std::out_of_range);
    EXPECT_EQ(own_fixtures::stateOf(instruments()), before);
    EXPECT_EQ(undoCount(), 0u);
}

TEST_F(FileOperationsTest, InstrumentsExportedToABankImportOneByOne)
{
    own_fixtures::addSSG(instruments(), 4);
    own_fixtures::addADPCM(instruments(), 9);
    ByteBuffer bank;
    // Requested as 9, 4 but stored as 4, 9: entry 0 is identified as "4". The imports below rely
    // on this, with index 0 being the SSG instrument and index 1 the ADPCM one.
    core->exportInstrumentsToBankFile(bank, {9, 4});
    const std::unique_ptr<AbstractBank> loaded = BankIOManager::getInstance().loadBank(bank, "dir/mine.hqb");
    ASSERT_EQ(loaded->getNumInstruments(), 2u);
    EXPECT_EQ(loaded->getInstrumentIdentifier(0), "4");

    core->importInstrument(*loaded, 0, 20);
    core->importInstrument(*loaded, 1, 21);
    core->importInstrument(*loaded, 1, 22);
    EXPECT_EQ(undoCount(), 3u);
    EXPECT_EQ(instrumentFile(20), instrumentFile(4));
    EXPECT_EQ(instrumentFile(21), instrumentFile(9));
    EXPECT_EQ(instrumentFile(22), instrumentFile(9));
    // Instruments 21 and 22 come from the same bank entry and save to the same bytes, yet each
    // import gets a sample number of its own, so editing the sample of one leaves the other alone.
    EXPECT_NE(instruments().getInstrumentADPCMSample(21), instruments().getInstrumentADPCMSample(22));
    EXPECT_NE(instruments().getInstrumentADPCMSample(21), instruments().getInstrumentADPCMSample(9));
    // Each import is its own undo step, so this takes back only instrument 22.
    core->undo();
    EXPECT_FALSE(core->getInstrument(22));
    // The bank has two entries, 0 and 1, so index 2 is the first one past the end.
    EXPECT_THROW(core->importInstrument(*loaded, 2, 23), std::out_of_range);
}

TEST_F(FileOperationsTest, GetInstrumentGivesAnIndependentCopy)
{
    // An empty slot and numbers outside the range give a null pointer instead of an exception, so
    // callers have to test the result.
    EXPECT_FALSE(core->getInstrument(0));
    EXPECT_FALSE(core->getInstrument(-1));
    EXPECT_FALSE(core->getInstrument(128));
    own_fixtures::addSSG(instruments(), 0);
    std::unique_ptr<AbstractInstrument> copy = core->getInstrument(0);
    ASSERT_TRUE(copy);
    copy->setName("changed");
    EXPECT_EQ(instruments().getInstrumentName(0), "SSG square");
    EXPECT_FALSE(copy->isRegisteredWithManager());
}

TEST_F(FileOperationsTest, TimingOfASongReachesTheTickCounterAsEachSettingSays)
{
    core->addSong(SongType::STANDARD, "not current");
    core->setGrooves({{3}, {5, 7}});

    // Song 0 is current. A tempo or speed set for song 1 must leave the running values at 150 and
    // 6, while the same calls for song 0 take effect at once.
    core->setSongTempo(1, 200);
    EXPECT_EQ(core->getCurrentTempo(), 150);
    core->setSongSpeed(1, 9);
    EXPECT_EQ(core->getCurrentSpeed(), 6);
    core->setSongTempo(0, 180);
    EXPECT_EQ(core->getCurrentTempo(), 180);
    core->setSongSpeed(0, 3);
    EXPECT_EQ(core->getCurrentSpeed(), 3);

    // The groove settings reach the tick counter whatever the song.
    core->toggleTempoOrGrooveInSong(1, false);
    EXPECT_TRUE(core->getCurrentGrooveEnabled());
    EXPECT_FALSE(core->isUsedTempoInSong(1));
    EXPECT_TRUE(core->isUsedTempoInSong(0));
    core->setSongGroove(1, 1);
    EXPECT_EQ(core->getSongGroove(1), 1);
    EXPECT_EQ(core->getSongGroove(0), 0);
    core->toggleTempoOrGrooveInSong(1, true);
    EXPECT_FALSE(core->getCurrentGrooveEnabled());
}

TEST_F(FileOperationsTest, SongsNamingARemovedGrooveMoveToTheLastOneLeft)
{
    core->setGrooves({{2}, {3}, {4}, {5}});
    core->addSong(SongType::STANDARD, "second");
    core->addSong(SongType::STANDARD, "third");
    core->setSongGroove(0, 1);
    core->setSongGroove(1, 3);
    core->setSongGroove(2, 2);

    // Indices 0 and 1 remain. Song 0 names groove 1, which still exists, and stays there; songs 1
    // and 2 named 3 and 2 and are moved to 1, the last valid index.
    core->setGrooves({{2}, {3}});
    EXPECT_EQ(core->getSongGroove(0), 1);
    EXPECT_EQ(core->getSongGroove(1), 1);
    EXPECT_EQ(core->getSongGroove(2), 1);
    ByteBuffer saved;
    // Saving is tried as well, since a song still naming a removed groove would be an invalid
    // reference in the file.
    EXPECT_NO_THROW(core->saveModule(saved));

    core->setGrooves({{7}});
    for (int song = 0; song < 3; ++song)
        EXPECT_EQ(core->getSongGroove(song), 0) << song;
}

TEST_F(FileOperationsTest, OrdersAndStepsReadThroughTheController)
{
    // Written straight into the song by track, order and step, then read back through core, whose
    // getters take the song number first.
    step(2, 0, 5).setNoteNumber(40);
    step(2, 0, 5).setInstrumentNumber(3);
    step(2, 0, 5).setVolume(20);
    step(2, 0, 5).setEffectId(1, "0A");
    step(2, 0, 5).setEffectValue(1, 0x12);
    EXPECT_EQ(core->getStepNoteNumber(0, 2, 0, 5), 40);
    EXPECT_EQ(core->getStepInstrument(0, 2, 0, 5), 3);
    EXPECT_EQ(core->getStepVolume(0, 2, 0, 5), 20);
    EXPECT_EQ(core->getStepEffectID(0, 2, 0, 5, 1), "0A");
    EXPECT_EQ(core->getStepEffectValue(0, 2, 0, 5, 1), 0x12);
    // Only effect column 1 was filled, so column 0 still reads "--". In the same way, a step
    // without an instrument reads -1.
    EXPECT_EQ(core->getStepEffectID(0, 2, 0, 5, 0), "--");
    EXPECT_EQ(core->getStepInstrument(0, 2, 0, 6), -1);

    EXPECT_EQ(core->getPatternSizeFromOrderNumber(0, 0), 64u);
    // Order 1 does not exist yet, and its pattern size is reported as 0 instead of throwing.
    EXPECT_EQ(core->getPatternSizeFromOrderNumber(0, 1), 0u);
    EXPECT_EQ(core->getOrderData(0, 0).size(), core->getSongLayout(0).tracks.size());
    // Fills the song to one below the limit: at 255 orders one more is allowed, and at 256 none
    // is.
    while (song().getOrderSize() < 255)
        song().insertOrderBelow(0);
    EXPECT_TRUE(core->canAddNewOrder(0));
    song().insertOrderBelow(0);
    EXPECT_EQ(core->getOrderSize(0), 256u);
    EXPECT_FALSE(core->canAddNewOrder(0));

    core->setTrackVisibility(0, 4, false);
    EXPECT_FALSE(core->isVisibleTrack(0, 4));
    core->setEffectDisplayWidth(0, 4, 3);
    EXPECT_EQ(core->getEffectDisplayWidth(0, 4), 3u);
    EXPECT_THROW(core->swapTracks(0, 0, 99), std::invalid_argument);
}

TEST_F(FileOperationsTest, APatternCutShorterWhilePlayingMovesThePlayingStepToItsEnd)
{
    core->playFromStart();
    // At 6 ticks a step, 6 * 20 + 1 = 121 ticks bring playback to around step 20, well beyond the
    // 8 steps the pattern is cut to.
    ticks(6 * 20 + 1);
    ASSERT_GE(core->getPlayingStepNumber(), 16);
    core->setDefaultPatternSize(0, 8);
    EXPECT_EQ(core->getDefaultPatternSize(0), 8u);
    // Eight steps are numbered 0 to 7, so a playing step past the new end is pulled back to 7.
    EXPECT_EQ(core->getPlayingStepNumber(), 7);
    EXPECT_EQ(core->getPatternSizeFromOrderNumber(0, 0), 8u);
    core->stopPlayback();
}

TEST_F(FileOperationsTest, ChangingTheTypeOfTheCurrentSongRebindsItsLayout)
{
    // Selecting a track the layout lacks does not throw by itself; asking for its descriptor does.
    // The expanded type has 19 tracks, 0 to 18, so the same number becomes valid after the change.
    core->setCurrentTrack(18);
    EXPECT_THROW(core->getCurrentTrackDescriptor(), std::out_of_range);
    core->changeSongType(0, SongType::FM3CH_EXPANDED);
    EXPECT_EQ(core->getSongLayout(0).tracks.size(), 19u);
    core->setCurrentTrack(18);
    EXPECT_EQ(core->getCurrentTrackDescriptor().source, SoundSource::ADPCM);
    // Nothing is asserted about playback here. Running some ticks exercises the new layout, and
    // the test fails if that throws.
    core->playFromStart();
    ticks(20);
    core->stopPlayback();
}

TEST_F(FileOperationsTest, CleanUpsFindUnusedAndDuplicateInstruments)
{
    for (int n : {0, 1, 2})
        instruments().createInstrument(n, InstrumentType::SSG, "ssg");
    step(6, 0, 0).setInstrumentNumber(0);
    step(6, 0, 1).setInstrumentNumber(2);
    EXPECT_EQ(core->getUnusedInstrumentIndices(), (std::vector<int>{1}));
    step(7, 0, 0).setInstrumentNumber(1);
    EXPECT_TRUE(core->getUnusedInstrumentIndices().empty());

    // All three play the same: 1 and 2 become 0 in the steps.
    const std::unordered_map<int, int> duplicates = core->replaceDuplicateInstrumentsInPatterns();
    // Maps each replaced number to the one kept. Only the steps are rewritten: instruments 1 and 2
    // still exist afterwards.
    EXPECT_EQ(duplicates, (std::unordered_map<int, int>{{1, 0}, {2, 0}}));
    EXPECT_EQ(core->getStepInstrument(0, 6, 0, 1), 0);
    EXPECT_EQ(core->getStepInstrument(0, 7, 0, 0), 0);
    EXPECT_EQ(core->getInstrumentIndices(), (std::vector<int>{0, 1, 2}));

    instruments().setArpeggioSSGSequenceData(100, 0, 7);  // edited, unused
    core->clearUnusedInstrumentProperties();
    EXPECT_TRUE(instruments().getUsedOrEditedArpeggioSSGIndices().empty());
    core->clearAllInstruments();
    EXPECT_TRUE(core->getInstrumentIndices().empty());
}

TEST_F(FileOperationsTest, BookmarksAndKeySignaturesAreThoseOfTheSong)
{
    core->addSong(SongType::STANDARD, "other");
    // The return value is the new bookmark's index within its song, and song 0 stays without
    // bookmarks.
    EXPECT_EQ(core->addBookmark(1, "b", 0, 8), 0);
    EXPECT_EQ(core->addBookmark(1, "a", 0, 2), 1);
    EXPECT_EQ(core->getBookmarkSize(0), 0u);
    core->sortBookmarkByName(1);
    EXPECT_EQ(core->getBookmark(1, 0).name, "a");
    core->sortBookmarkByPosition(1);
    EXPECT_EQ(core->findBookmarks(1, 0, 8), (std::vector<int>{1}));
    // The bookmarks are "a" at step 2 and "b" at step 8. Nothing follows step 8, so the search for
    // the next one starts over and finds "a".
    EXPECT_EQ(core->getNextBookmark(1, 0, 8).name, "a");  // wraps around
    EXPECT_EQ(core->getPreviousBookmark(1, 0, 8).name, "a");
    // The swap gives b, a. Index 0 is then renamed to "c" and moved to step 9, and removing index
    // 1 drops "a", so "c" alone is left.
    core->swapBookmarks(1, 0, 1);
    core->changeBookmark(1, 0, "c", 0, 9);
    core->removeBookmark(1, 1);
    EXPECT_EQ(core->getBookmark(1, 0).name, "c");
    core->clearBookmark(1);
    EXPECT_EQ(core->getBookmarkSize(1), 0u);
    EXPECT_THROW(core->getBookmark(1, 0), std::out_of_range);

    core->addKeySignature(1, 2, 0, 16);
    // One signature is there from the start, so adding one makes two, and clearing at the end
    // leaves one and not none.
    EXPECT_EQ(core->getKeySignatureSize(1), 2u);
    // The signature in force is the latest one at or before the position: step 20 lies after the
    // one at step 16 and gives 2, while step 3 falls back to the default key.
    EXPECT_EQ(core->searchKeySignatureAt(1, 0, 20), 2);
    EXPECT_EQ(core->searchKeySignatureAt(1, 0, 3), KeySignature::defaultKey);
    core->changeKeySignature(1, 1, 4, 0, 18);
    EXPECT_EQ(core->getKeySignature(1, 1).step, 18);
    core->removeKeySignature(1, 1);
    core->addKeySignature(1, 5, 0, 1);
    core->clearKeySignature(1);
    EXPECT_EQ(core->getKeySignatureSize(1), 1u);
}
}  // namespace

// Sorting the songs (Module Properties): the current song stays current under its new
// number; when it was dropped the first song is current; either way the controller is
// bound to that song, so its layout and tempo are the ones in use.
TEST_F(FileOperationsTest, SortingSongsKeepsTheCurrentSongOrFallsBackToTheFirst)
{
    struct Case
    {
        int current;
        // Lists old song numbers in their new sequence; a number left out drops that song.
        std::vector<int> order;
        int expected;
        const char* title;
    };
    // With song 2 current and order {1, 2}, old song 2 lands at index 1 and remains "c". With song
    // 0 current and order {2, 1}, song 0 is dropped, so the new first song, "c", becomes current.
    for (const Case& c : {Case{2, {0, 1}, 0, "a"}, Case{2, {1, 2}, 1, "c"}, Case{1, {1, 0, 2}, 0, "b"},
                          Case{0, {2, 1}, 0, "c"}, Case{1, {0, 1, 2}, 1, "b"}}) {
        core->makeNewModule();
        core->setSongTitle(0, "a");
        core->addSong(SongType::FM3CH_EXPANDED, "b");
        core->addSong(SongType::STANDARD, "c");
        // Tempos 100, 101 and 102 differ by song, so comparing the running tempo shows which song
        // the controller is really bound to.
        for (int song = 0; song < 3; ++song)
            core->setSongTempo(song, 100 + song);
        core->setCurrentSongNumber(c.current);
        core->sortSongs(c.order);
        SCOPED_TRACE(c.current);
        ASSERT_EQ(core->getCurrentSongNumber(), c.expected);
        EXPECT_EQ(core->getSongTitle(c.expected), c.title);
        EXPECT_EQ(core->getCurrentTempo(), core->getSongTempo(c.expected));
        // Track 6 is the first SSG track of the standard layout and an FM track when expanded.
        core->setCurrentTrack(6);
        // "b" is the only expanded song, so the sound source of track 6 reveals whether the layout
        // in use belongs to the expected song.
        EXPECT_EQ(core->getCurrentTrackDescriptor().source,
                  std::string(c.title) == "b" ? SoundSource::FM : SoundSource::SSG);
    }
}
