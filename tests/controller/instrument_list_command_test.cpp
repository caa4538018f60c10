// The instrument-list commands: add (new and loaded), remove, rename, shared and
// deep clone, and swap, with the properties' user lists kept right throughout.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <stdexcept>

#include "controller/add_instrument_command.hpp"
#include "controller/change_instrument_name_command.hpp"
#include "controller/clone_instrument_command.hpp"
#include "controller/command_history.hpp"
#include "controller/deep_clone_instrument_command.hpp"
#include "controller/remove_instrument_command.hpp"
#include "controller/swap_instruments_command.hpp"
#include "instrument/instruments_manager.hpp"
#include "model/module.hpp"

namespace
{
std::set<int> usersOf(const std::multiset<int>& users) { return {users.begin(), users.end()}; }

class InstrumentListCommandTest : public ::testing::Test
{
protected:
    std::shared_ptr<InstrumentsManager> manager = std::make_shared<InstrumentsManager>(true);
    std::shared_ptr<Module> module = std::make_shared<Module>();
    CommandHistory history;

    template <class Command, class... Args>
    void run(Args&&... args)
    {
        history.invoke(std::make_unique<Command>(manager, std::forward<Args>(args)...));
    }

    bool has(int number) const { return manager->getInstrumentSharedPtr(number) != nullptr; }
    int envelopeOf(int number) const { return manager->getInstrumentFMEnvelope(number); }
};

TEST_F(InstrumentListCommandTest, ANewInstrumentComesAndGoesWithUndoAndRedo)
{
    run<AddInstrumentCommand>(3, InstrumentType::FM, "lead");
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(has(3));
        EXPECT_EQ(manager->getInstrumentSharedPtr(3)->getType(), InstrumentType::FM);
        EXPECT_EQ(manager->getInstrumentName(3), "lead");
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
    auto loaded = std::make_unique<InstrumentFM>(5, "loaded", manager.get());
    loaded->setEnvelopeNumber(9);
    const AbstractInstrument* own = loaded.get();
    run<AddInstrumentCommand>(std::move(loaded));

    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(has(5));
        EXPECT_NE(manager->getInstrumentSharedPtr(5).get(), own);
        EXPECT_EQ(manager->getInstrumentName(5), "loaded");
        EXPECT_EQ(envelopeOf(5), 9);
        EXPECT_EQ(usersOf(manager->getEnvelopeFMUsers(9)), std::set<int>{5});
        history.undo();
        EXPECT_FALSE(has(5));
        EXPECT_TRUE(manager->getEnvelopeFMUsers(9).empty());
        EXPECT_EQ(manager->getEnvelopeFMParameter(9, FMEnvelopeParameter::AL), 5);
        history.redo();
    }
}

TEST_F(InstrumentListCommandTest, AnAdditionThatCannotBeUndoneIsRefused)
{
    manager->createInstrument(1, InstrumentType::SSG, "kept");
    EXPECT_THROW(run<AddInstrumentCommand>(1, InstrumentType::FM, "over"), std::invalid_argument);
    EXPECT_THROW(run<AddInstrumentCommand>(128, InstrumentType::FM, "x"), std::out_of_range);
    EXPECT_THROW(run<AddInstrumentCommand>(-1, InstrumentType::FM, "x"), std::out_of_range);
    EXPECT_THROW(run<AddInstrumentCommand>(2, static_cast<InstrumentType>(7), "x"), std::invalid_argument);
    EXPECT_THROW(run<AddInstrumentCommand>(std::make_unique<InstrumentFM>(1, "over", manager.get())),
                 std::invalid_argument);
    EXPECT_THROW(run<AddInstrumentCommand>(std::unique_ptr<AbstractInstrument>()), std::invalid_argument);
    EXPECT_THROW(run<cloneInstrumentCommand>(1, 1), std::invalid_argument);
    EXPECT_THROW(run<DeepCloneInstrumentCommand>(200, 1), std::out_of_range);
    EXPECT_THROW(run<cloneInstrumentCommand>(4, 9), std::invalid_argument);  // no source
    EXPECT_THROW(run<RemoveInstrumentCommand>(4), std::invalid_argument);

    EXPECT_EQ(history.getUndoCount(), 0u);
    EXPECT_EQ(manager->getInstrumentIndices(), std::vector<int>{1});
    EXPECT_EQ(manager->getInstrumentName(1), "kept");
}

TEST_F(InstrumentListCommandTest, RemovingKeepsTheSharedPropertyAndUndoRegistersAgain)
{
    manager->createInstrument(4, InstrumentType::FM, "four");
    manager->cloneInstrumentShared(2, 4);
    const int envelope = envelopeOf(2);
    ASSERT_EQ(usersOf(manager->getEnvelopeFMUsers(envelope)), (std::set<int>{2, 4}));

    run<RemoveInstrumentCommand>(2);
    EXPECT_FALSE(has(2));
    EXPECT_EQ(usersOf(manager->getEnvelopeFMUsers(envelope)), std::set<int>{4});
    history.undo();
    ASSERT_TRUE(has(2));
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
    history.undo();
    EXPECT_EQ(manager->getInstrumentName(1), "before");
    history.redo();
    EXPECT_EQ(manager->getInstrumentName(1), "after");
}

TEST_F(InstrumentListCommandTest, ASharedCloneUsesTheSourcesPropertiesUntilUndone)
{
    manager->createInstrument(0, InstrumentType::FM, "source");
    const int envelope = envelopeOf(0);
    run<cloneInstrumentCommand>(7, 0);
    EXPECT_EQ(envelopeOf(7), envelope);
    EXPECT_EQ(manager->getInstrumentName(7), "source");
    EXPECT_EQ(usersOf(manager->getEnvelopeFMUsers(envelope)), (std::set<int>{0, 7}));
    history.undo();
    EXPECT_FALSE(has(7));
    EXPECT_EQ(usersOf(manager->getEnvelopeFMUsers(envelope)), std::set<int>{0});
}

TEST_F(InstrumentListCommandTest, ADeepCloneLeavesItsCopiedPropertiesBehindWhenUndone)
{
    manager->createInstrument(0, InstrumentType::FM, "source");
    manager->setEnvelopeFMParameter(envelopeOf(0), FMEnvelopeParameter::FB, 6);
    run<DeepCloneInstrumentCommand>(7, 0);
    const int copied = envelopeOf(7);
    EXPECT_NE(copied, envelopeOf(0));
    EXPECT_EQ(manager->getEnvelopeFMParameter(copied, FMEnvelopeParameter::FB), 6);

    history.undo();
    EXPECT_FALSE(has(7));
    EXPECT_TRUE(manager->getEnvelopeFMUsers(copied).empty());
    EXPECT_EQ(manager->getEnvelopeFMParameter(copied, FMEnvelopeParameter::FB), 6);
    history.redo();
    EXPECT_EQ(manager->getEnvelopeFMParameter(envelopeOf(7), FMEnvelopeParameter::FB), 6);
}

TEST_F(InstrumentListCommandTest, SwappingFollowsIntoThePlayedStepsOfOneSongOnly)
{
    manager->createInstrument(1, InstrumentType::FM, "one");
    manager->createInstrument(2, InstrumentType::FM, "two");
    module->addSong(SongType::STANDARD, "other");
    Pattern& pattern = module->getSong(0).getTrack(3).getPatternFromOrder(0);
    pattern.getStep(2).setInstrumentNumber(1);
    pattern.getStep(5).setInstrumentNumber(2);
    pattern.getStep(6).setEffectId(0, "0D");  // pattern break
    pattern.getStep(6).setEffectValue(0, 0);
    pattern.getStep(8).setInstrumentNumber(1);  // never played
    Step& otherSong = module->getSong(1).getTrack(3).getPatternFromOrder(0).getStep(2);
    otherSong.setInstrumentNumber(1);

    for (const bool swapInPatterns : {true, false}) {
        SCOPED_TRACE(swapInPatterns);
        history.invoke(std::make_unique<SwapInstrumentsCommand>(manager, module, 1, 2, 0, swapInPatterns));
        EXPECT_EQ(manager->getInstrumentName(1), "two");
        EXPECT_EQ(manager->getInstrumentName(2), "one");
        EXPECT_EQ(pattern.getStep(2).getInstrumentNumber(), swapInPatterns ? 2 : 1);
        EXPECT_EQ(pattern.getStep(5).getInstrumentNumber(), swapInPatterns ? 1 : 2);
        EXPECT_EQ(pattern.getStep(8).getInstrumentNumber(), 1);
        EXPECT_EQ(otherSong.getInstrumentNumber(), 1);
        history.undo();
        EXPECT_EQ(manager->getInstrumentName(1), "one");
        EXPECT_EQ(pattern.getStep(2).getInstrumentNumber(), 1);
        EXPECT_EQ(pattern.getStep(5).getInstrumentNumber(), 2);
    }
    EXPECT_THROW(history.invoke(std::make_unique<SwapInstrumentsCommand>(manager, module, 1, 128, 0, false)),
                 std::out_of_range);
    EXPECT_THROW(history.invoke(std::make_unique<SwapInstrumentsCommand>(manager, module, 1, 2, 5, true)),
                 std::out_of_range);
}
}  // namespace
