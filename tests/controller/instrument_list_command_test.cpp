// The instrument-list commands: add (new and loaded), remove, rename, shared and
// deep clone, and swap, with the properties' user lists kept right throughout.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <stdexcept>
#include <vector>

#include "controller/add_instrument_command.hpp"
#include "controller/change_instrument_name_command.hpp"
#include "controller/clone_instrument_command.hpp"
#include "controller/command_history.hpp"
#include "controller/deep_clone_instrument_command.hpp"
#include "controller/remove_instrument_command.hpp"
#include "controller/swap_instruments_command.hpp"
#include "instrument/instruments_manager.hpp"
#include "io/byte_buffer.hpp"
#include "io/file_type.hpp"
#include "io/instrument_section.hpp"
#include "io/property_section.hpp"
#include "model/module.hpp"

namespace
{
// Reduces the user list to the numbers in it. A user registered twice counts once here, so tests
// that go through this function don't check how often an instrument is registered.
std::set<int> usersOf(const std::multiset<int>& users) { return {users.begin(), users.end()}; }

// The history runs each command against one manager, and the tests read the outcome back from the
// manager itself. A test may replace the manager, but must then clear the history, whose commands
// were given the old one.
class InstrumentListCommandTest : public ::testing::Test
{
protected:
    std::shared_ptr<InstrumentsManager> manager = std::make_shared<InstrumentsManager>(true);
    std::shared_ptr<Module> module = std::make_shared<Module>();
    CommandHistory history;

    // Passes the manager as the first constructor argument and the rest as given. Construction and
    // execution both happen inside this call, so a refusal comes out of it whichever of the two
    // throws.
    template <class Command, class... Args>
    void run(Args&&... args)
    {
        history.invoke(std::make_unique<Command>(manager, std::forward<Args>(args)...));
    }

    // A free number is reported as a null pointer, not as an exception, so this may be asked
    // before and after an undo.
    bool has(int number) const { return manager->getInstrumentSharedPtr(number) != nullptr; }
    int envelopeOf(int number) const { return manager->getInstrumentFMEnvelope(number); }
};

TEST_F(InstrumentListCommandTest, ANewInstrumentComesAndGoesWithUndoAndRedo)
{
    run<AddInstrumentCommand>(3, InstrumentType::FM, "lead");
    // The first round checks the result of the command itself. It ends with a redo, so the second
    // round runs the same checks on the instrument that the redo created.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(has(3));
        EXPECT_EQ(manager->getInstrumentSharedPtr(3)->getType(), InstrumentType::FM);
        EXPECT_EQ(manager->getInstrumentName(3), "lead");
        // Creating an FM instrument must also enter it as a user of its envelope. Without that
        // entry the envelope would count as unused while the instrument still refers to it.
        EXPECT_EQ(usersOf(manager->getEnvelopeFMUsers(envelopeOf(3))), std::set<int>{3});
        history.undo();
        EXPECT_FALSE(has(3));
        history.redo();
    }
}

TEST_F(InstrumentListCommandTest, ALoadedInstrumentIsAddedAsACopyAtEveryRedo)
{
    // As a reader leaves it: the properties placed, the instrument naming them.
    manager->setEnvelopeFMParameter(9, FMEnvelopeParameter::AL, 5);
    // The instrument is built outside the manager's list and only names envelope 9. It becomes a
    // user of the envelope when the command adds it.
    auto loaded = std::make_unique<InstrumentFM>(5, "loaded", manager.get());
    loaded->setEnvelopeNumber(9);
    // Ownership moves into the command on the next line. The raw address is kept for comparison
    // only and is never dereferenced.
    const AbstractInstrument* own = loaded.get();
    run<AddInstrumentCommand>(std::move(loaded));

    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(has(5));
        // The listed object must be a different one from the loaded object, so the command still
        // has its own to copy from when a redo follows an undo.
        EXPECT_NE(manager->getInstrumentSharedPtr(5).get(), own);
        EXPECT_EQ(manager->getInstrumentName(5), "loaded");
        EXPECT_EQ(envelopeOf(5), 9);
        EXPECT_EQ(usersOf(manager->getEnvelopeFMUsers(9)), std::set<int>{5});
        history.undo();
        EXPECT_FALSE(has(5));
        // Undo takes back the registration but not the envelope's contents: the value 5 was placed
        // before the command ran and has to be there for the redo.
        EXPECT_TRUE(manager->getEnvelopeFMUsers(9).empty());
        EXPECT_EQ(manager->getEnvelopeFMParameter(9, FMEnvelopeParameter::AL), 5);
        history.redo();
    }
}

TEST_F(InstrumentListCommandTest, AnAdditionThatCannotBeUndoneIsRefused)
{
    // The one instrument that exists, so 1 is an occupied number and the others used below are
    // free or out of range.
    manager->createInstrument(1, InstrumentType::SSG, "kept");
    EXPECT_THROW(run<AddInstrumentCommand>(1, InstrumentType::FM, "over"), std::invalid_argument);
    EXPECT_THROW(run<AddInstrumentCommand>(128, InstrumentType::FM, "x"), std::out_of_range);
    EXPECT_THROW(run<AddInstrumentCommand>(-1, InstrumentType::FM, "x"), std::out_of_range);
    // The number 2 is free and valid, so it's the type that gets refused: 7 is cast in and is none
    // of the enumerators.
    EXPECT_THROW(run<AddInstrumentCommand>(2, static_cast<InstrumentType>(7), "x"), std::invalid_argument);
    EXPECT_THROW(run<AddInstrumentCommand>(std::make_unique<InstrumentFM>(1, "over", manager.get())),
                 std::invalid_argument);
    // An empty pointer has no number to add under and must be refused before anything reads from
    // it.
    EXPECT_THROW(run<AddInstrumentCommand>(std::unique_ptr<AbstractInstrument>()), std::invalid_argument);
    // The target comes first and the source second. Here the target is occupied, and by the source
    // itself; in the next line the target is out of range although the source exists.
    EXPECT_THROW(run<cloneInstrumentCommand>(1, 1), std::invalid_argument);
    EXPECT_THROW(run<DeepCloneInstrumentCommand>(200, 1), std::out_of_range);
    EXPECT_THROW(run<cloneInstrumentCommand>(4, 9), std::invalid_argument);  // no source
    EXPECT_THROW(run<RemoveInstrumentCommand>(4), std::invalid_argument);

    // A refused command must leave no trace in the history, or a later undo would remove or
    // overwrite something it never created. The list and the name show that instrument 1 wasn't
    // touched either.
    EXPECT_EQ(history.getUndoCount(), 0u);
    EXPECT_EQ(manager->getInstrumentIndices(), std::vector<int>{1});
    EXPECT_EQ(manager->getInstrumentName(1), "kept");
}

TEST_F(InstrumentListCommandTest, RemovingKeepsTheSharedPropertyAndUndoRegistersAgain)
{
    manager->createInstrument(4, InstrumentType::FM, "four");
    // Instrument 2 becomes a clone of 4 on the same envelope, so removing one of them must not
    // release the envelope for the other.
    manager->cloneInstrumentShared(2, 4);
    const int envelope = envelopeOf(2);
    ASSERT_EQ(usersOf(manager->getEnvelopeFMUsers(envelope)), (std::set<int>{2, 4}));

    run<RemoveInstrumentCommand>(2);
    EXPECT_FALSE(has(2));
    EXPECT_EQ(usersOf(manager->getEnvelopeFMUsers(envelope)), std::set<int>{4});
    history.undo();
    ASSERT_TRUE(has(2));
    // Undo has to restore the same envelope number and enter 2 as a user again. Taking a new
    // envelope would bring back an instrument that sounds different and is no longer linked to 4.
    EXPECT_EQ(envelopeOf(2), envelope);
    EXPECT_EQ(manager->getInstrumentName(2), "four");
    EXPECT_EQ(usersOf(manager->getEnvelopeFMUsers(envelope)), (std::set<int>{2, 4}));
    history.redo();
    EXPECT_FALSE(has(2));
}

TEST_F(InstrumentListCommandTest, RenamingIsUndone)
{
    manager->createInstrument(1, InstrumentType::ADPCM, "before");
    run<ChangeInstrumentNameCommand>(1, "after");
    EXPECT_EQ(manager->getInstrumentName(1), "after");
    // The command has to keep both names: the old one for this undo and the new one for the redo.
    history.undo();
    EXPECT_EQ(manager->getInstrumentName(1), "before");
    history.redo();
    EXPECT_EQ(manager->getInstrumentName(1), "after");
}

TEST_F(InstrumentListCommandTest, ASharedCloneUsesTheSourcesPropertiesUntilUndone)
{
    manager->createInstrument(0, InstrumentType::FM, "source");
    const int envelope = envelopeOf(0);
    // Instrument 7 gets the name and the envelope number of instrument 0. No envelope is copied,
    // so an edit to it would be heard in both.
    run<cloneInstrumentCommand>(7, 0);
    EXPECT_EQ(envelopeOf(7), envelope);
    EXPECT_EQ(manager->getInstrumentName(7), "source");
    EXPECT_EQ(usersOf(manager->getEnvelopeFMUsers(envelope)), (std::set<int>{0, 7}));
    history.undo();
    EXPECT_FALSE(has(7));
    // Only 7 is struck from the list. Instrument 0 must remain, or its envelope would look free to
    // use.
    EXPECT_EQ(usersOf(manager->getEnvelopeFMUsers(envelope)), std::set<int>{0});
}

TEST_F(InstrumentListCommandTest, ADeepCloneLeavesItsCopiedPropertiesBehindWhenUndone)
{
    manager->createInstrument(0, InstrumentType::FM, "source");
    // A value the test sets itself, so that finding 6 in the copy proves that the contents were
    // copied and not just a new envelope assigned.
    manager->setEnvelopeFMParameter(envelopeOf(0), FMEnvelopeParameter::FB, 6);
    run<DeepCloneInstrumentCommand>(7, 0);
    const int copied = envelopeOf(7);
    EXPECT_NE(copied, envelopeOf(0));
    EXPECT_EQ(manager->getEnvelopeFMParameter(copied, FMEnvelopeParameter::FB), 6);

    history.undo();
    EXPECT_FALSE(has(7));
    // After the undo nobody uses the copied envelope, yet it still holds 6. Undoing removes the
    // instrument and its registrations, not the stored properties.
    EXPECT_TRUE(manager->getEnvelopeFMUsers(copied).empty());
    EXPECT_EQ(manager->getEnvelopeFMParameter(copied, FMEnvelopeParameter::FB), 6);
    history.redo();
    // The value is read through whatever envelope the clone now refers to, so this test doesn't
    // demand the same number. The longer redo test below does.
    EXPECT_EQ(manager->getEnvelopeFMParameter(envelopeOf(7), FMEnvelopeParameter::FB), 6);
}

// What a redo must bring back: the instrument's record (its property numbers and flags,
// its kit keys) and every stored property, as a module file holds them, and who uses
// which property.
struct InstrumentState
{
    std::vector<std::uint8_t> records;
    // One flat list, filled in a fixed order by stateOf, so equal positions in two snapshots mean
    // the same property and slot. The multisets are kept whole, which makes a double registration
    // count as a difference.
    std::vector<std::multiset<int>> users;

    bool operator==(const InstrumentState& other) const { return records == other.records && users == other.users; }
};

// Takes the snapshot that two points in time are compared by. Only the given instrument's record
// is written, but the properties and user lists cover the whole manager, so a side effect on
// another instrument's property is seen too.
InstrumentState stateOf(const InstrumentsManager& manager, int number)
{
    InstrumentState state;
    ByteBuffer image;
    io::writeInstrumentSection(image, manager, {number}, FileType::MODULE);
    io::writePropertySection(image, manager);
    state.records.assign(image.data(), image.data() + image.size());
    // Every slot is visited, used or not. A property that lost its user or gained a stray one
    // therefore shows up even if no instrument refers to it.
    for (int n = 0; n < InstrumentsManager::slotCount; ++n) {
        state.users.push_back(manager.getEnvelopeFMUsers(n));
        state.users.push_back(manager.getLFOFMUsers(n));
        state.users.push_back(manager.getSampleADPCMUsers(n));
        // Drum kits need no entry in this list for their samples: their keys register the kit
        // among the sample users gathered just above.
        for (const InstrumentType type : {InstrumentType::FM, InstrumentType::SSG, InstrumentType::ADPCM})
            for (const SequenceId id : sequencesOf(type))
                state.users.push_back(manager.getSequenceUsers(id, n));
    }
    return state;
}

std::vector<std::uint8_t> sampleBytes(std::size_t count, int round)
{
    std::vector<std::uint8_t> bytes(count);
    // Gives bytes that depend on position and round, cut to 8 bits: in round 1 they run 1, 8, 15,
    // and at index 37 the sum 260 wraps to 4. Two successive rounds differ in every byte, so
    // contents left from the earlier round can't pass.
    for (std::size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 7 + static_cast<std::size_t>(round));
    return bytes;
}

int sampleOf(const InstrumentsManager& manager, int number) { return manager.getInstrumentADPCMSample(number); }

// Made by one creation command and edited afterwards (the edit differs each round):
// every undo and redo after it, twice over, brings back the instrument as it was at the
// undo, on the same property numbers with the same contents. Each source sits at 0 with
// an instrument of its own edits; the new instrument is 2.
TEST_F(InstrumentListCommandTest, ARedoBringsBackTheCreatedInstrumentAsItWasUndone)
{
    using Manager = InstrumentsManager;
    // One way to create instrument 2, with an edit to make before the undo and a check to make
    // after the redo. The order is fixed by the loop below the table.
    struct Case
    {
        const char* name;
        // Reads the fixture's manager when it is called, not when the table is built. That matters
        // because the loop puts a new manager in place before each call.
        std::function<void()> create;
        // Edits the manager directly, bypassing the history. The creation stays the only recorded
        // command, so a single undo takes the edited instrument away.
        std::function<void(Manager&, int round)> edit;
        // Names the values expected for the round. Two equal snapshots alone would not show that
        // the edit had any effect.
        std::function<void(const Manager&, int round)> check;
    };
    const Case cases[] = {
        {"new FM: an envelope value, the LFO, an arpeggio",
         [this] { run<AddInstrumentCommand>(2, InstrumentType::FM, "fm"); },
         [](Manager& m, int round) {
             // The feedback value is 3 in round 0 and 4 in round 1, so a redo that restored the
             // state of the first undo in the second round would be caught.
             m.setEnvelopeFMParameter(m.getInstrumentFMEnvelope(2), FMEnvelopeParameter::FB, 3 + round);
             m.setInstrumentFMLFOEnabled(2, true);
             m.setLFOFMParameter(m.getInstrumentFMLFO(2), LFOFMParameter::FREQ, 5 + round);
             m.setInstrumentFMArpeggioEnabled(2, FMOperatorTarget::ALL, true);
             m.addSequenceData({SequenceKind::ARPEGGIO_FM, FMOperatorTarget::ALL},
                               m.getInstrumentFMArpeggio(2, FMOperatorTarget::ALL),
                               InstrumentSequenceExtendUnit::fromData(50 + round));
         },
         [](const Manager& m, int round) {
             EXPECT_EQ(m.getEnvelopeFMParameter(m.getInstrumentFMEnvelope(2), FMEnvelopeParameter::FB), 3 + round);
             EXPECT_TRUE(m.getInstrumentFMLFOEnabled(2));
         }},
        {"new SSG: an envelope sequence with a loop",
         [this] { run<AddInstrumentCommand>(2, InstrumentType::SSG, "ssg"); },
         [](Manager& m, int round) {
             m.setInstrumentSSGEnvelopeEnabled(2, true);
             const int envelope = m.getInstrumentSSGEnvelope(2);
             // Round 0 adds a unit of 9 and round 1 one of 8. The check reads the last unit, which
             // is the one added in the current round.
             m.addEnvelopeSSGSequenceData(envelope, InstrumentSequenceExtendUnit::fromData(9 - round));
             m.addEnvelopeSSGLoop(envelope, InstrumentSequenceLoop(0, 1, 2 + round));
         },
         [](const Manager& m, int round) {
             EXPECT_TRUE(m.getInstrumentSSGEnvelopeEnabled(2));
             EXPECT_EQ(m.getEnvelopeSSGSequence(m.getInstrumentSSGEnvelope(2)).back().data, 9 - round);
         }},
        {"new ADPCM: 8000 bytes in its sample, its root key",
         [this] { run<AddInstrumentCommand>(2, InstrumentType::ADPCM, "pad"); },
         [](Manager& m, int round) {
             // A new sample has none of these bytes, so a redo that simply creates the instrument
             // again would lose them.
             m.storeSampleADPCMRawSample(sampleOf(m, 2), sampleBytes(8000, round));
             m.setSampleADPCMRootKeyNumber(sampleOf(m, 2), 40 + round);
         },
         [](const Manager& m, int round) {
             EXPECT_EQ(m.getSampleADPCMRawSample(sampleOf(m, 2)), sampleBytes(8000, round));
         }},
        {"new drum kit: key 30 on sample 3", [this] { run<AddInstrumentCommand>(2, InstrumentType::DRUMKIT, "kit"); },
         [](Manager& m, int round) {
             // In round 1 the key is already on, since the redo brought it back. Enabling is
             // therefore skipped and only the sample, pitch and contents change.
             if (!m.getInstrumentDrumkitSampleEnabled(2, 30)) m.setInstrumentDrumkitSampleEnabled(2, 30, true);
             // The key moves from sample 3 to sample 4 in the second round. The kit must then be
             // listed as a user of 4, which the check asks for, and the snapshot also covers what
             // remains of 3.
             m.setInstrumentDrumkitSample(2, 30, 3 + round);
             m.setInstrumentDrumkitPitch(2, 30, -2 - round);
             m.storeSampleADPCMRawSample(3 + round, sampleBytes(600, round));
         },
         [](const Manager& m, int round) {
             ASSERT_TRUE(m.getInstrumentDrumkitSampleEnabled(2, 30));
             EXPECT_EQ(m.getInstrumentDrumkitSample(2, 30), 3 + round);
             EXPECT_EQ(usersOf(m.getSampleADPCMUsers(3 + round)), std::set<int>{2});
         }},
        {"loaded FM: its LFO and pan switched on",
         [this] {
             auto loaded = std::make_unique<InstrumentFM>(2, "loaded", manager.get());
             loaded->setEnvelopeNumber(9);
             run<AddInstrumentCommand>(std::move(loaded));
         },
         [](Manager& m, int round) {
             // The loaded object knows nothing of this LFO. A redo that only copied it once more
             // would come back without the LFO and the pan.
             m.setInstrumentFMLFO(2, 6 + round);
             m.setInstrumentFMLFOEnabled(2, true);
             m.setInstrumentFMPanEnabled(2, true);
         },
         [](const Manager& m, int round) {
             EXPECT_EQ(m.getInstrumentFMLFO(2), 6 + round);
             EXPECT_EQ(usersOf(m.getLFOFMUsers(6 + round)), std::set<int>{2});
         }},
        {"shared clone of ADPCM: a sample of its own",
         [this] {
             manager->createInstrument(0, InstrumentType::ADPCM, "source");
             // The source uses sample 0 with 100 bytes, and the shared clone starts out on that
             // same sample.
             manager->storeSampleADPCMRawSample(0, sampleBytes(100, 9));
             run<cloneInstrumentCommand>(2, 0);
         },
         [](Manager& m, int round) {
             // The clone is moved to sample 5, then 6. A redo that cloned the source again would
             // put it back on sample 0, which the check rules out while also confirming that the
             // source stayed there.
             m.setInstrumentADPCMSample(2, 5 + round);
             m.storeSampleADPCMRawSample(5 + round, sampleBytes(8000, round));
             m.setInstrumentADPCMPanEnabled(2, true);
         },
         [](const Manager& m, int round) {
             EXPECT_EQ(sampleOf(m, 2), 5 + round);
             EXPECT_EQ(sampleOf(m, 0), 0);
         }},
        {"shared clone of a drum kit: key 30 added",
         [this] {
             manager->createInstrument(0, InstrumentType::DRUMKIT, "source");
             // The source has one key, 36, which the clone takes over. Key 30 is added to the
             // clone alone, and the check makes sure it didn't appear in the source.
             manager->setInstrumentDrumkitSampleEnabled(0, 36, true);
             manager->setInstrumentDrumkitSample(0, 36, 4);
             run<cloneInstrumentCommand>(2, 0);
         },
         [](Manager& m, int round) {
             if (!m.getInstrumentDrumkitSampleEnabled(2, 30)) m.setInstrumentDrumkitSampleEnabled(2, 30, true);
             m.setInstrumentDrumkitSample(2, 30, 3);
             m.setInstrumentDrumkitPan(2, 30, 1 + round);
         },
         [](const Manager& m, int) {
             ASSERT_TRUE(m.getInstrumentDrumkitSampleEnabled(2, 30));
             EXPECT_EQ(m.getInstrumentDrumkitSample(2, 30), 3);
             EXPECT_FALSE(m.getInstrumentDrumkitSampleEnabled(0, 30));
         }},
        {"deep clone of ADPCM: 8000 bytes in its copied sample, an envelope",
         [this] {
             manager->createInstrument(0, InstrumentType::ADPCM, "source");
             // The source holds 100 bytes and the edit puts 8000 into the clone's copied sample.
             // If the redo made the deep copy afresh, the clone would return with the 100 bytes of
             // the source.
             manager->storeSampleADPCMRawSample(0, sampleBytes(100, 9));
             run<DeepCloneInstrumentCommand>(2, 0);
         },
         [](Manager& m, int round) {
             m.storeSampleADPCMRawSample(sampleOf(m, 2), sampleBytes(8000, round));
             m.setInstrumentADPCMEnvelopeEnabled(2, true);
             m.addEnvelopeADPCMSequenceData(m.getInstrumentADPCMEnvelope(2), 100 + round);
         },
         [](const Manager& m, int round) {
             // The two samples must be different before their contents are worth comparing: on a
             // common sample one of the two expectations below would have to fail for a misleading
             // reason.
             ASSERT_NE(sampleOf(m, 2), sampleOf(m, 0));
             EXPECT_EQ(m.getSampleADPCMRawSample(sampleOf(m, 2)), sampleBytes(8000, round));
             EXPECT_EQ(m.getSampleADPCMRawSample(sampleOf(m, 0)), sampleBytes(100, 9));
         }},
        {"deep clone of FM: its copied envelope",
         [this] {
             manager->createInstrument(0, InstrumentType::FM, "source");
             // Source and clone both start with 4. The clone is then set to 6 and later 7, while
             // the source has to keep its 4 through every undo and redo.
             manager->setEnvelopeFMParameter(envelopeOf(0), FMEnvelopeParameter::AL, 4);
             run<DeepCloneInstrumentCommand>(2, 0);
         },
         [](Manager& m, int round) {
             m.setEnvelopeFMParameter(m.getInstrumentFMEnvelope(2), FMEnvelopeParameter::AL, 6 + round);
         },
         [](const Manager& m, int round) {
             EXPECT_EQ(m.getEnvelopeFMParameter(m.getInstrumentFMEnvelope(2), FMEnvelopeParameter::AL), 6 + round);
             EXPECT_EQ(m.getEnvelopeFMParameter(m.getInstrumentFMEnvelope(0), FMEnvelopeParameter::AL), 4);
         }},
    };
    // The flag can affect which property a new instrument is given, so each case runs under both
    // settings.
    for (const bool overwriteUnusedUnedited : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << (overwriteUnusedUnedited ? "" : ", unused properties reused"));
            // A new manager gives each case empty slots, with 0 and 2 free for its instruments.
            // The history is cleared along with it, because an undo would otherwise reach commands
            // from the previous case.
            manager = std::make_shared<InstrumentsManager>(overwriteUnusedUnedited);
            history.clear();
            c.create();
            ASSERT_TRUE(has(2));
            // Round 1 edits the instrument that the redo of round 0 produced. It shows that the
            // command takes the state at each undo, not just at the first.
            for (int round = 0; round < 2; ++round) {
                c.edit(*manager, round);
                // Must be taken after the edit and before the undo: this is the state that the
                // redo has to reproduce, including property numbers and users.
                const InstrumentState undone = stateOf(*manager, 2);
                history.undo();
                ASSERT_FALSE(has(2));
                history.redo();
                ASSERT_TRUE(has(2));
                // The comparison is wrapped in a plain truth check, so a failure names the case
                // and the round but doesn't list the bytes.
                EXPECT_TRUE(stateOf(*manager, 2) == undone) << "round " << round;
                c.check(*manager, round);
            }
        }
    }
}

TEST_F(InstrumentListCommandTest, SwappingFollowsIntoThePlayedStepsOfOneSongOnly)
{
    manager->createInstrument(1, InstrumentType::FM, "one");
    manager->createInstrument(2, InstrumentType::FM, "two");
    module->addSong(SongType::STANDARD, "other");
    // Holds on to the pattern that track 3 plays at order 0 of the first song. The steps are read
    // through this reference after each swap and undo.
    Pattern& pattern = module->getSong(0).getTrack(3).getPatternFromOrder(0);
    pattern.getStep(2).setInstrumentNumber(1);
    pattern.getStep(5).setInstrumentNumber(2);
    pattern.getStep(6).setEffectId(0, "0D");  // pattern break
    pattern.getStep(6).setEffectValue(0, 0);
    pattern.getStep(8).setInstrumentNumber(1);  // never played
    // The same track and step in the second song also names instrument 1. It must stay 1, because
    // the command is given song 0 only.
    Step& otherSong = module->getSong(1).getTrack(3).getPatternFromOrder(0).getStep(2);
    otherSong.setInstrumentNumber(1);

    // With true, the played steps change from 1 to 2 and from 2 to 1, so they keep their sound.
    // With false, the instruments trade places but the steps keep their numbers and so play the
    // other instrument.
    for (const bool swapInPatterns : {true, false}) {
        SCOPED_TRACE(swapInPatterns);
        history.invoke(std::make_unique<SwapInstrumentsCommand>(manager, module, 1, 2, 0, swapInPatterns));
        EXPECT_EQ(manager->getInstrumentName(1), "two");
        EXPECT_EQ(manager->getInstrumentName(2), "one");
        EXPECT_EQ(pattern.getStep(2).getInstrumentNumber(), swapInPatterns ? 2 : 1);
        EXPECT_EQ(pattern.getStep(5).getInstrumentNumber(), swapInPatterns ? 1 : 2);
        // Step 8 lies behind the break on step 6, so playback never gets there and its number
        // stays as it is in both rounds.
        EXPECT_EQ(pattern.getStep(8).getInstrumentNumber(), 1);
        EXPECT_EQ(otherSong.getInstrumentNumber(), 1);
        // Undo also puts the starting state back for the next round, whose expected numbers count
        // from it.
        history.undo();
        EXPECT_EQ(manager->getInstrumentName(1), "one");
        EXPECT_EQ(pattern.getStep(2).getInstrumentNumber(), 1);
        EXPECT_EQ(pattern.getStep(5).getInstrumentNumber(), 2);
    }
    // 128 is out of range as an instrument number. In the second call both instruments are valid
    // and song 5 is the fault, as the module has only songs 0 and 1.
    EXPECT_THROW(history.invoke(std::make_unique<SwapInstrumentsCommand>(manager, module, 1, 128, 0, false)),
                 std::out_of_range);
    EXPECT_THROW(history.invoke(std::make_unique<SwapInstrumentsCommand>(manager, module, 1, 2, 5, true)),
                 std::out_of_range);
}
}  // namespace
