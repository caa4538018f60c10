// Instrument editing through the controller: assignments, property edits that
// sounding channels follow, sequences, and the ADPCM samples in the chip's memory.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <stdexcept>
#include <vector>

#include "controller/controller_test_support.hpp"
#include "io/bank_io_manager.hpp"
#include "io/byte_buffer.hpp"

namespace
{
using namespace controller_test;

// ---- Instrument lists ----

TEST_F(ControllerTest, ListsTheInstrumentsAndFindsTheFirstFreeNumber)
{
    // With no instruments made, the lowest number, 0, is the free one. The loop then fills 0 to
    // 127, after which the search answers -1 rather than a number past the table.
    EXPECT_EQ(core->findFirstFreeInstrumentNumber(), 0);
    for (int n = 0; n < 128; ++n)
        instruments().createInstrument(n, InstrumentType::SSG, n == 5 ? "five" : "");
    EXPECT_EQ(core->findFirstFreeInstrumentNumber(), -1);
    EXPECT_EQ(core->getInstrumentIndices().size(), 128u);
    EXPECT_EQ(core->getInstrumentNames()[5], "five");

    // Detaching from the full table leaves 9 as the only gap, so the search has to find a hole in
    // the middle and not just the end of the used range.
    instruments().detachInstrument(9);
    EXPECT_EQ(core->findFirstFreeInstrumentNumber(), 9);
}

// ---- Assignments ----

struct AssignmentCase
{
    const char* name;
    // The instrument is created with this type, so it has to be one that owns the property that
    // assign and users work on.
    InstrumentType type;
    std::function<void(HalvorQuintet&, int)> assign;  // gives instrument 0 property n
    // Returns the numbers of the instruments that use property n. It must query the same kind of
    // property that assign sets, or the check compares unrelated tables.
    std::function<std::set<int>(HalvorQuintet&, int)> users;
};

class ControllerAssignment : public ControllerTest, public ::testing::WithParamInterface<AssignmentCase>
{};

// Assigns property 3 and then property 9 to one instrument. The second assignment has to undo the
// first one's bookkeeping: instrument 0 leaves the users of 3 and joins those of 9. Checking only
// the new property would miss a stale entry under the old one.
TEST_P(ControllerAssignment, MovesTheInstrumentBetweenThePropertiesUsers)
{
    const AssignmentCase& c = GetParam();
    instruments().createInstrument(0, c.type, "");
    c.assign(*core, 3);
    c.assign(*core, 9);
    EXPECT_TRUE(c.users(*core, 3).empty());
    EXPECT_EQ(c.users(*core, 9), (std::set<int>{0}));
}

// One case for each of five property kinds. The sequence and waveform kinds and the ADPCM pan are
// enabled before they get a number, while the FM envelope and the ADPCM sample have no such switch
// here. The last lambda turns the name field into the test's suffix, so names must be unique and
// hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ControllerAssignment,
    ::testing::Values(AssignmentCase{"EnvelopeFM", InstrumentType::FM,
                                     [](HalvorQuintet& core, int n) { core.setInstrumentFMEnvelope(0, n); },
                                     [](HalvorQuintet& core, int n) { return core.getEnvelopeFMUsers(n); }},
                      AssignmentCase{"OperatorSequenceFM", InstrumentType::FM,
                                     [](HalvorQuintet& core, int n) {
                                         // assign runs twice per test, so the second run enables a
                                         // sequence that is already enabled. That must not leave
                                         // an extra entry among the users of the first number.
                                         core.setInstrumentFMOperatorSequenceEnabled(0, FMEnvelopeParameter::TL2, true);
                                         core.setInstrumentFMOperatorSequence(0, FMEnvelopeParameter::TL2, n);
                                     },
                                     [](HalvorQuintet& core, int n) {
                                         return core.getOperatorSequenceFMUsers(FMEnvelopeParameter::TL2, n);
                                     }},
                      AssignmentCase{"WaveformSSG", InstrumentType::SSG,
                                     [](HalvorQuintet& core, int n) {
                                         core.setInstrumentSSGWaveformEnabled(0, true);
                                         core.setInstrumentSSGWaveform(0, n);
                                     },
                                     [](HalvorQuintet& core, int n) { return core.getWaveformSSGUsers(n); }},
                      AssignmentCase{"SampleADPCM", InstrumentType::ADPCM,
                                     [](HalvorQuintet& core, int n) { core.setInstrumentADPCMSample(0, n); },
                                     [](HalvorQuintet& core, int n) { return core.getSampleADPCMUsers(n); }},
                      AssignmentCase{"PanADPCM", InstrumentType::ADPCM,
                                     [](HalvorQuintet& core, int n) {
                                         core.setInstrumentADPCMPanEnabled(0, true);
                                         core.setInstrumentADPCMPan(0, n);
                                     },
                                     [](HalvorQuintet& core, int n) { return core.getPanADPCMUsers(n); }}),
    [](const ::testing::TestParamInfo<AssignmentCase>& testInfo) { return testInfo.param.name; });

TEST_F(ControllerTest, EnablingASequenceAddsTheInstrumentToItsUsersAndDisablingRemovesIt)
{
    instruments().createInstrument(0, InstrumentType::FM, "");
    // The number is read before the sequence is enabled: an instrument refers to an arpeggio
    // number even while the arpeggio is off, but it counts as a user only once it is on.
    const int arpeggio = instruments().getInstrumentFMArpeggio(0, FMOperatorTarget::ALL);
    core->setInstrumentFMArpeggioEnabled(0, FMOperatorTarget::ALL, true);
    // Two targets of the same instrument are switched on, yet the users are a set of instrument
    // numbers, so instrument 0 appears once.
    core->setInstrumentFMArpeggioEnabled(0, FMOperatorTarget::OP2, true);
    EXPECT_EQ(core->getArpeggioFMUsers(arpeggio), (std::set<int>{0}));
    // Both targets are switched off again before the set is expected to be empty, since either one
    // could keep the instrument among the users.
    core->setInstrumentFMArpeggioEnabled(0, FMOperatorTarget::ALL, false);
    core->setInstrumentFMArpeggioEnabled(0, FMOperatorTarget::OP2, false);
    EXPECT_TRUE(core->getArpeggioFMUsers(arpeggio).empty());
}

// Tries numbers above the tables (128 and 200) and below them (-1), in the property position as
// well as in the instrument position. Refusal means std::out_of_range, not a silent clamp.
TEST_F(ControllerTest, NumbersOutsideTheTablesAreRefused)
{
    instruments().createInstrument(0, InstrumentType::FM, "");
    EXPECT_THROW(core->setEnvelopeFMParameter(128, FMEnvelopeParameter::AL, 1), std::out_of_range);
    EXPECT_THROW(core->setInstrumentFMEnvelope(0, 128), std::out_of_range);
    EXPECT_THROW(core->setInstrumentFMLFO(-1, 0), std::out_of_range);
    EXPECT_THROW(core->addPitchSSGSequenceData(200, 1), std::out_of_range);
    // The refused assignment to envelope 128 must leave the instrument as it was, on envelope 0.
    // The check has to happen before anything is changed.
    EXPECT_EQ(instruments().getInstrumentFMEnvelope(0), 0);
}

// ---- Sequences ----

TEST_F(ControllerTest, RemovingTheUnitWhereTheReleaseBeginsResetsTheRelease)
{
    // A fresh sequence already holds one unit, so three additions give units 0 to 3.
    for (int value : {1, 2, 3})
        core->addArpeggioSSGSequenceData(4, value);
    // The release starts at unit 3, the last one. Removing that unit leaves units 0 to 2, and a
    // release at 3 would point past the end, so it falls back to NO_RELEASE.
    core->setArpeggioSSGRelease(4, InstrumentSequenceRelease(FIXED_RELEASE, 3));
    core->removeArpeggioSSGSequenceData(4);
    EXPECT_EQ(instruments().getArpeggioSSGRelease(4).getType(), NO_RELEASE);
}

TEST_F(ControllerTest, SequenceEditsReachTheInstrumentsManager)
{
    core->setPitchADPCMType(2, 3);
    // The added unit lands at index 1, behind the unit a fresh sequence starts with. The next call
    // overwrites index 0, so the two edits can be told apart in the checks below.
    core->addWaveformSSGSequenceData(1, InstrumentSequenceExtendUnit::fromRawSubdata(2, 300));
    core->setWaveformSSGSequenceData(1, 0, InstrumentSequenceExtendUnit::fromData(1));
    core->addOperatorSequenceFMSequenceData(FMEnvelopeParameter::AR1, 6, 20);
    core->setOperatorSequenceFMSequenceData(FMEnvelopeParameter::AR1, 6, 0, 21);
    EXPECT_EQ(instruments().getPitchADPCMType(2), 3);
    EXPECT_EQ(instruments().getWaveformSSGSequence(1).at(1).subdata, 300);
    EXPECT_EQ(instruments().getWaveformSSGSequence(1).at(0).data, 1);
    EXPECT_EQ(instruments().getOperatorSequenceFMSequence(FMEnvelopeParameter::AR1, 6).at(0).data, 21);

    // Three additions to the initial unit give units 0 to 3, the range that the loops below are
    // measured against.
    for (int i = 0; i < 3; ++i)
        core->addPanFMSequenceData(0, i);
    EXPECT_TRUE(core->addPanFMLoop(0, InstrumentSequenceLoop(1, 2, 3)));
    // An end of 40 lies far behind the last unit, so the loop is refused with false rather than
    // with an exception, and the loop from 1 to 2 stays.
    EXPECT_FALSE(core->addPanFMLoop(0, InstrumentSequenceLoop(0, 40, 2)));
    // The existing loop is named by its begin and end, 1 and 2, and is replaced by one from 0 to
    // 1. Inner loops are looked up by their begin, which is why the next check asks for key 0.
    EXPECT_TRUE(core->changePanFMLoop(0, 1, 2, InstrumentSequenceLoop(0, 1, 2)));
    EXPECT_EQ(instruments().getPanFMLoopRoot(0).getInnerLoops().count(0), 1u);
    core->clearPanFMLoops(0);
    EXPECT_FALSE(instruments().getPanFMLoopRoot(0).hasInnerLoops());
}

// ---- Sounding channels follow the edits ----

using ControllerInstrumentRegisters = RecordedControllerTest;

TEST_F(ControllerInstrumentRegisters, AnEnvelopeEditReachesTheChannelThatSoundsIt)
{
    makeCarrierInstrument(0);
    const int envelope = instruments().getInstrumentFMEnvelope(0);
    // The envelope has to be sounding before it is edited, because an edit is sent only to
    // channels that use it. The writes of the key-on are then dropped, so that the checks see the
    // edit alone.
    core->jamKeyOn(JamKey::LOW_C, false);
    takeWrites();

    core->setEnvelopeFMParameter(envelope, FMEnvelopeParameter::ML1, 5);
    // Register 0x30 holds the multiple of the first channel's first operator in its low four bits
    // and the detune above them. The mask keeps the detune out of the comparison.
    EXPECT_EQ(takeValues(0x30).back() & 0x0F, 5);

    core->setEnvelopeFMParameter(envelope + 1, FMEnvelopeParameter::ML1, 7);  // sounds nowhere
    EXPECT_TRUE(takeWrites().empty());
}

TEST_F(ControllerInstrumentRegisters, EditsReachTheSplitThirdChannelsOperatorTracks)
{
    selectExpandedSong();
    makeCarrierInstrument(0);
    const int envelope = instruments().getInstrumentFMEnvelope(0);
    for (JamKey key : {JamKey::LOW_C, JamKey::LOW_D, JamKey::LOW_E})
        core->jamKeyOn(key, false);  // E on 2, 6, 7, 8
    // Only E stays held, so the writes checked below belong to the split channel and not to
    // channels 1 and 2, which played the same instrument.
    core->jamKeyOff(JamKey::LOW_C);
    core->jamKeyOff(JamKey::LOW_D);
    takeWrites();

    core->setEnvelopeFMParameter(envelope, FMEnvelopeParameter::ML4, 9);
    // 0x3E is 0x30 plus 12 for operator 4 plus 2 for the third channel.
    EXPECT_EQ(takeValues(0x3E).back() & 0x0F, 9);  // channel 3, operator 4

    // Operators count from 0 here, so 3 is the fourth operator.
    core->setEnvelopeFMOperatorEnabled(envelope, 3, false);
    // Operator 4 leaves the keyed set of the split channel.
    const std::vector<int> keyed = takeValues(0x28);
    ASSERT_FALSE(keyed.empty());
    // In register 0x28 the high four bits are the keyed operators and the low bits the channel.
    // 0x72 keeps operators 1 to 3 on (0x7) on the third channel (2); with operator 4 it would be
    // 0xF2.
    for (int value : keyed)
        EXPECT_EQ(value, 0x72);

    core->setInstrumentFMLFOEnabled(0, true);
    const int lfo = instruments().getInstrumentFMLFO(0);
    // Enabling the LFO may itself write to the chip. Dropping those writes makes sure that the
    // value read next comes from the parameter edit.
    takeWrites();
    core->setLFOFMParameter(lfo, LFOFMParameter::PMS, 5);
    // 0xB6 is the third channel's register for panning and LFO sensitivity. The phase sensitivity
    // takes its low three bits, so the rest is masked off.
    EXPECT_EQ(takeValues(0xB6).back() & 0x07, 5);
}

TEST_F(ControllerInstrumentRegisters, GivingTheSoundingInstrumentAnotherEnvelopeRewritesTheChannel)
{
    makeCarrierInstrument(0);
    core->jamKeyOn(JamKey::LOW_C, false);
    const int other = instruments().findFirstFreeEnvelopeFM();
    // This edit goes straight to the instruments manager and to an envelope that no channel
    // sounds, so the value 11 can reach the chip only through the assignment below.
    instruments().setEnvelopeFMParameter(other, FMEnvelopeParameter::ML1, 11);
    takeWrites();

    core->setInstrumentFMEnvelope(0, other);
    EXPECT_EQ(takeValues(0x30).back() & 0x0F, 11);
}

// ---- ADPCM samples ----

constexpr std::size_t sampleMemory = 262144;

std::vector<std::uint8_t> sampleBytes(std::size_t size, std::uint8_t fill)
{
    // One fill value per sample keeps the contents of different samples distinguishable.
    return std::vector<std::uint8_t>(size, fill);
}

/// ADPCM instruments 0, 1, ... on samples of the given sizes (samples 0, 1, ...).
void makeSampleInstruments(HalvorQuintet& core, InstrumentsManager& instruments, const std::vector<std::size_t>& sizes)
{
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const int n = static_cast<int>(i);
        instruments.createInstrument(n, InstrumentType::ADPCM, "");
        // Instrument n uses sample n, which makes these samples count as used. Callers rely on the
        // equal numbers when they ask for a sample's addresses.
        core.setInstrumentADPCMSample(n, n);
        core.storeSampleADPCMRawSample(n, sampleBytes(sizes[i], static_cast<std::uint8_t>(n + 1)));
    }
}

TEST_F(ControllerTest, SamplesThatDoNotFitAreSkippedAndTheRestIsStoredInOrder)
{
    constexpr std::size_t k100KB = 100 * 1024;
    // 100 KiB is 102400 bytes. Two such samples take 204800 of the 262144 bytes, a third would
    // need 307200 and is left out, and the 1024-byte sample still fits behind the second.
    makeSampleInstruments(*core, instruments(), {k100KB, k100KB, k100KB, 1024});
    EXPECT_EQ(core->getADPCMMemorySize(), sampleMemory);

    EXPECT_FALSE(core->assignADPCMSamples());
    EXPECT_EQ(core->getADPCMStoredSize(), 2 * k100KB + 1024);
    EXPECT_LE(core->getADPCMStoredSize(), core->getADPCMMemorySize());
    EXPECT_EQ(core->getSampleADPCMStartAddress(0), 0u);
    // Addresses count blocks of 32 bytes and the stop address is inclusive. Sample 0 takes 102400
    // / 32 = 3200 blocks, 0 to 3199, sample 1 starts at 3200 and sample 3 at 6400, directly behind
    // sample 1.
    EXPECT_EQ(core->getSampleADPCMStopAddress(0), k100KB / 32 - 1);
    EXPECT_EQ(core->getSampleADPCMStartAddress(1), k100KB / 32);
    EXPECT_EQ(core->getSampleADPCMStartAddress(3), 2 * k100KB / 32);

    // Instrument 2 still refers to sample 2, but an empty sample needs no room, so the assignment
    // now succeeds.
    core->clearSampleADPCMRawSample(2);
    EXPECT_TRUE(core->assignADPCMSamples());
}

struct SampleSelectionCase
{
    bool writeOnlyUsed;
    // The expected size in bytes: 4096 for the used sample alone, or 4096 + 2048 = 6144 with the
    // unused one.
    std::size_t storedSize;
};

class ControllerSampleSelection : public ControllerTest, public ::testing::WithParamInterface<SampleSelectionCase>
{};

// Sample 0 is used by an instrument; sample 5 was edited but nothing uses it.
TEST_P(ControllerSampleSelection, WritesOnlyUsedSamplesWhenAsked)
{
    config->setWriteOnlyUsedSamples(GetParam().writeOnlyUsed);
    // The changed setting has to be handed to the controller before the samples are assigned,
    // because it decides which of them are written.
    core->changeConfiguration(config);
    makeSampleInstruments(*core, instruments(), {4096});
    core->storeSampleADPCMRawSample(5, sampleBytes(2048, 9));

    EXPECT_TRUE(core->assignADPCMSamples());
    EXPECT_EQ(core->getADPCMStoredSize(), GetParam().storedSize);
}

INSTANTIATE_TEST_SUITE_P(Settings, ControllerSampleSelection,
                         ::testing::Values(SampleSelectionCase{true, 4096}, SampleSelectionCase{false, 6144}));

TEST_F(ControllerTest, SampleSettingsReachTheInstrumentsManager)
{
    core->setSampleADPCMRootKeyNumber(3, 50);
    core->setSampleADPCMRootDeltaN(3, 0x1234);
    core->setSampleADPCMRepeatEnabled(3, true);
    std::vector<std::uint8_t> bytes = sampleBytes(64, 7);
    core->storeSampleADPCMRawSample(3, std::move(bytes));
    EXPECT_EQ(core->getSampleADPCMRootKeyNumber(3), 50);
    EXPECT_EQ(core->getSampleADPCMRootDeltaN(3), 0x1234);
    EXPECT_TRUE(core->getSampleADPCMRepeatEnabled(3));
    // The expected bytes are built anew, since the vector above was moved from and its content can
    // no longer be relied on.
    EXPECT_EQ(core->getSampleADPCMRawSample(3), sampleBytes(64, 7));
}

/// A bank's instrument to preview, built in an instruments manager of its own.
class ControllerSamplePreview : public ControllerTest
{
protected:
    // Separate from the controller's own manager, so sample numbers here say nothing about the
    // module's samples of the same numbers.
    InstrumentsManager bank{true};

    // Takes pairs of key and sample number. Several keys may name the same sample, which the tests
    // use to check that it is uploaded once.
    std::shared_ptr<AbstractInstrument> kitWithKeys(const std::vector<std::pair<int, int>>& keySamples)
    {
        bank.createInstrument(0, InstrumentType::DRUMKIT, "kit");
        for (const auto& [key, sample] : keySamples) {
            bank.setInstrumentDrumkitSampleEnabled(0, key, true);
            bank.setInstrumentDrumkitSample(0, key, sample);
        }
        return bank.getInstrumentSharedPtr(0);
    }
};

TEST_F(ControllerSamplePreview, AKitWhoseKeysShareASampleUploadsItOnce)
{
    bank.storeSampleADPCMRawSample(4, sampleBytes(3200, 1));
    bank.storeSampleADPCMRawSample(6, sampleBytes(640, 2));
    HalvorQuintet::ADPCMAddressMap addresses;
    // Keys 10 and 14 share sample 4, so the upload takes 3840 bytes and not 7040. In blocks of 32
    // bytes sample 4 takes 100 (0 to 99) and sample 6 the next 20 (100 to 119).
    EXPECT_TRUE(core->assignADPCMSamplesOfInstrument(kitWithKeys({{10, 4}, {12, 6}, {14, 4}}), addresses));
    EXPECT_EQ(core->getADPCMStoredSize(), 3200u + 640u);
    // Asserted before the lookups because operator[] on a map would add an entry for a missing
    // sample.
    ASSERT_EQ(addresses.size(), 2u);
    EXPECT_EQ(addresses[4], std::make_pair(std::size_t{0}, std::size_t{99}));
    EXPECT_EQ(addresses[6], std::make_pair(std::size_t{100}, std::size_t{119}));
}

TEST_F(ControllerSamplePreview, AKitThatDoesNotFitReportsIt)
{
    bank.storeSampleADPCMRawSample(1, sampleBytes(200 * 1024, 1));
    bank.storeSampleADPCMRawSample(2, sampleBytes(200 * 1024, 2));
    HalvorQuintet::ADPCMAddressMap addresses;
    // Two samples of 204800 bytes exceed the 262144 available. The call reports false but still
    // records the first sample, so a caller can find entries in the map after a failure.
    EXPECT_FALSE(core->assignADPCMSamplesOfInstrument(kitWithKeys({{0, 1}, {1, 2}}), addresses));
    EXPECT_EQ(addresses.size(), 1u);
    EXPECT_EQ(addresses.count(1), 1u);
}

TEST_F(ControllerSamplePreview, AnADPCMInstrumentsSampleIsRecordedUnderNumberZero)
{
    bank.createInstrument(0, InstrumentType::ADPCM, "");
    bank.setInstrumentADPCMSample(0, 7);
    bank.storeSampleADPCMRawSample(7, sampleBytes(96, 3));
    // Puts 4096 bytes of the module into the memory first, so that the stored size at the end
    // shows whether the preview replaced them or was added behind them.
    makeSampleInstruments(*core, instruments(), {4096});
    core->assignADPCMSamples();

    HalvorQuintet::ADPCMAddressMap addresses;
    EXPECT_TRUE(core->assignADPCMSamplesOfInstrument(bank.getInstrumentSharedPtr(0), addresses));
    // The key is 0 and not the sample's own number 7. The 96 bytes take three blocks, 0 to 2.
    EXPECT_EQ(addresses, (HalvorQuintet::ADPCMAddressMap{{0, {0, 2}}}));
    EXPECT_EQ(core->getADPCMStoredSize(), 96u);  // the memory was cleared first
}

TEST_F(ControllerSamplePreview, OtherInstrumentsHaveNoSamples)
{
    bank.createInstrument(0, InstrumentType::FM, "");
    HalvorQuintet::ADPCMAddressMap addresses;
    // False covers this case as well as a lack of room; here the map stays empty.
    EXPECT_FALSE(core->assignADPCMSamplesOfInstrument(bank.getInstrumentSharedPtr(0), addresses));
    EXPECT_TRUE(addresses.empty());
}

TEST_F(ControllerTest, ABankPreviewIsBuiltApartFromTheModuleAndReplacedByTheNextEntry)
{
    // The bank: an ADPCM instrument on a 96-byte sample and an FM instrument.
    makeSampleInstruments(*core, instruments(), {96});
    instruments().createInstrument(1, InstrumentType::FM, "lead");
    ByteBuffer image;
    // The exported image keeps the 96-byte sample, so enlarging the module's sample 0 afterwards
    // does not change what the preview loads.
    core->exportInstrumentsToBankFile(image, {0, 1});
    const std::unique_ptr<AbstractBank> bank = BankIOManager::getInstance().loadBank(image, "preview.hqb");

    // The module's own sample, larger than the preview's, fills the memory first.
    core->storeSampleADPCMRawSample(0, sampleBytes(4096, 1));
    core->assignADPCMSamples();
    const std::size_t moduleStop = core->getSampleADPCMStopAddress(0);

    const std::shared_ptr<AbstractInstrument> sampled = core->loadBankInstrumentForPreview(*bank, 0);
    ASSERT_TRUE(sampled);
    // 128 is one past the module's instrument numbers 0 to 127, so a preview cannot be mistaken
    // for one of the module's instruments.
    EXPECT_EQ(sampled->getNumber(), 128);
    EXPECT_EQ(sampled->getType(), InstrumentType::ADPCM);
    EXPECT_EQ(core->getADPCMStoredSize(), 96u);  // the preview's sample alone
    EXPECT_EQ(core->getInstrumentIndices(), (std::vector<int>{0, 1}));
    EXPECT_EQ(core->getSampleADPCMStopAddress(0), moduleStop);  // the module's record is untouched

    core->jamKeyOnWithInstrument(JamKey::LOW_C, SoundSource::ADPCM, false, sampled);
    EXPECT_TRUE(opna().isKeyOnADPCM());

    // The next entry empties the preview manager while the first still sounds.
    const std::shared_ptr<AbstractInstrument> fm = core->loadBankInstrumentForPreview(*bank, 1);
    EXPECT_EQ(fm->getNumber(), 128);
    EXPECT_EQ(fm->getName(), "lead");
    EXPECT_EQ(core->getADPCMStoredSize(), 96u);  // an FM entry leaves the memory alone
    // The ticks process the note whose instrument has left the preview manager. The shared pointer
    // held in this test keeps that instrument alive meanwhile.
    ticks(2);
    core->jamKeyOffWithSoundSource(JamKey::LOW_C, SoundSource::ADPCM);
    EXPECT_FALSE(opna().isKeyOnADPCM());

    EXPECT_THROW(core->loadBankInstrumentForPreview(*bank, 2), std::out_of_range);
}

TEST_F(ControllerTest, DrumKitKeysReachTheInstrumentsManager)
{
    instruments().createInstrument(1, InstrumentType::DRUMKIT, "kit");
    core->setInstrumentDrumkitSampleEnabled(1, 24, true);
    core->setInstrumentDrumkitSample(1, 24, 8);
    core->setInstrumentDrumkitPitch(1, 24, -3);
    core->setInstrumentDrumkitPan(1, 24, 1);
    // The cast yields null if the instrument is not a drum kit.
    auto kit = std::dynamic_pointer_cast<InstrumentDrumkit>(instruments().getInstrumentSharedPtr(1));
    EXPECT_EQ(kit->getSampleNumber(24), 8);
    EXPECT_EQ(kit->getPitch(24), -3);
    EXPECT_EQ(kit->getPan(24), 1);
    // A kit counts as a user of a sample through its keys. Key 24 is the only one on sample 8, so
    // disabling it below takes the kit out of the set again.
    EXPECT_EQ(core->getSampleADPCMUsers(8), (std::set<int>{1}));

    core->setInstrumentDrumkitSampleEnabled(1, 24, false);
    EXPECT_TRUE(core->getSampleADPCMUsers(8).empty());
}
}  // namespace
