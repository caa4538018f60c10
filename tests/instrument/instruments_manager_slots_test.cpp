/*
 * Tests what happens when instruments enter, leave and change slots of an InstrumentsManager, and
 * that the users lists of the property tables follow. An instrument can be built on its own; it is
 * registered on the properties it uses when it is adopted, and released when it is detached,
 * replaced or cleared. fmUsing and fmUses form a pair: the first builds an instrument, the second
 * is what the manager must list for it, so both have to change together. allUsers and usesOf turn
 * the lists into maps that compare as a whole.
 */
#include <gtest/gtest.h>

#include "expect_error.hpp"
#include "instrument/instruments_manager.hpp"
#include "manager_uses.hpp"

using Uses = std::map<std::string, int>;

namespace
{
// The settings are made on a free-standing instrument, so nothing is registered with owner until
// the result is adopted. Numbers are not checked at this stage either, which lets a test build
// instrument 128 and see adoption refuse it.
std::unique_ptr<InstrumentFM> fmUsing(int number, InstrumentsManager* owner)
{
    auto fm = std::make_unique<InstrumentFM>(number, "fm", owner);
    fm->setEnvelopeNumber(4);
    fm->setLFOEnabled(true);
    fm->setLFONumber(2);
    fm->setOperatorSequenceEnabled(FMEnvelopeParameter::TL1, true);
    fm->setOperatorSequenceNumber(FMEnvelopeParameter::TL1, 3);
    fm->setArpeggioEnabled(FMOperatorTarget::ALL, true);
    fm->setArpeggioEnabled(FMOperatorTarget::OP2, true);
    // Two targets share arpeggio 6, so the instrument is listed there twice and a release has to
    // take out both entries.
    fm->setArpeggioNumber(FMOperatorTarget::ALL, 6);
    fm->setArpeggioNumber(FMOperatorTarget::OP2, 6);
    fm->setPitchNumber(FMOperatorTarget::OP1, 8);  // disabled: not a use
    fm->setPanEnabled(true);
    fm->setPanNumber(1);
    return fm;
}

// The count is how often the instrument is listed at that slot. Envelope 4 counts although nothing
// enables it, arpeggio 6 counts for ALL and for OP2, and pitch 8 is missing because it is
// disabled. The 7 in opSeqFM7 is the integer value of TL1.
const Uses fmUses = {{"envFM 4", 1}, {"lfoFM 2", 1}, {"opSeqFM7 3", 1}, {"arpFM 6", 2}, {"panFM 1", 1}};
}  // namespace

TEST(InstrumentsManagerSlotsTest, NewManagerIsEmptyWithDefaultPropertiesEverywhere)
{
    for (bool flag : {false, true}) {
        SCOPED_TRACE(flag);
        InstrumentsManager m(flag);
        EXPECT_TRUE(m.getInstrumentIndices().empty());
        EXPECT_TRUE(m.getInstrumentNameList().empty());
        EXPECT_EQ(0, m.findFirstFreeInstrument());
        EXPECT_TRUE(allUsers(m).empty());
        EXPECT_TRUE(m.getEditedEnvelopeFMIndices().empty());
        EXPECT_TRUE(m.getEditedLFOFMIndices().empty());
        EXPECT_TRUE(m.getUsedOrEditedSampleADPCMIndices().empty());
        EXPECT_TRUE(m.getUsedOrEditedArpeggioFMIndices().empty());
        EXPECT_TRUE(m.getUsedOrEditedWaveformSSGIndices().empty());
        EXPECT_TRUE(m.getUsedOrEditedEnvelopeADPCMIndices().empty());
        for (auto param : operatorSequenceParameters())
            EXPECT_TRUE(m.getUsedOrEditedOperatorSequenceFMIndices(param).empty());

        // These are the two ends of each table, so a fill that missed the first or the last slot
        // would show.
        for (int n : {0, 127}) {
            SCOPED_TRACE(n);
            // Folds two checks into one: a sequence whose length is not 1 gives -100, which
            // matches no expected value below, so a match proves a single unit with that data.
            auto firstData = [](const auto& units) { return units.size() == 1 ? units[0].data : -100; };
            EXPECT_EQ(48, firstData(m.getArpeggioFMSequence(n)));
            EXPECT_EQ(ABSOLUTE_SEQUENCE, m.getArpeggioFMType(n));
            EXPECT_EQ(127, firstData(m.getPitchSSGSequence(n)));
            EXPECT_EQ(ABSOLUTE_SEQUENCE, m.getPitchADPCMType(n));
            EXPECT_EQ(3, firstData(m.getPanFMSequence(n)));
            EXPECT_EQ(3, firstData(m.getPanADPCMSequence(n)));
            EXPECT_EQ(0, firstData(m.getToneNoiseSSGSequence(n)));
            EXPECT_EQ(0, firstData(m.getOperatorSequenceFMSequence(FMEnvelopeParameter::DT4, n)));
            EXPECT_EQ(255, firstData(m.getEnvelopeADPCMSequence(n)));
            EXPECT_EQ(InstrumentSequenceExtendUnit::fromData(0), m.getWaveformSSGSequence(n).at(0));
            EXPECT_EQ(InstrumentSequenceExtendUnit::fromData(15), m.getEnvelopeSSGSequence(n).at(0));
            EXPECT_EQ(60, m.getSampleADPCMRootKeyNumber(n));
            EXPECT_EQ(32, m.getEnvelopeFMParameter(n, FMEnvelopeParameter::TL3));
        }
    }
}

TEST(InstrumentsManagerSlotsTest, AdoptRegistersEveryUseAndDetachReleasesThem)
{
    InstrumentsManager m(false);
    m.adoptInstrument(fmUsing(9, &m));
    EXPECT_EQ(fmUses, usesOf(m, 9));
    EXPECT_EQ(std::vector<int>{9}, m.getInstrumentIndices());
    EXPECT_EQ("fm", m.getInstrumentName(9));

    // This keeps a share in the slot's object during the detach. A shared_ptr cannot hand its
    // object over to a unique_ptr, so detachInstrument has to return another object with the same
    // settings, checked here by arpeggio 6 on OP2.
    auto held = m.getInstrumentSharedPtr(9);
    auto detached = m.detachInstrument(9);
    ASSERT_TRUE(detached);
    EXPECT_NE(held.get(), detached.get());
    EXPECT_EQ(6, static_cast<InstrumentFM&>(*detached).getArpeggioNumber(FMOperatorTarget::OP2));
    EXPECT_FALSE(m.getInstrumentSharedPtr(9));
    EXPECT_TRUE(allUsers(m).empty());

    // Adopting the detached instrument again gives the same uses, so it kept the numbers and
    // enabled flags they depend on.
    m.adoptInstrument(std::move(detached));
    EXPECT_EQ(fmUses, usesOf(m, 9));
    EXPECT_FALSE(m.detachInstrument(10)) << "an empty slot gives nothing";
}

TEST(InstrumentsManagerSlotsTest, AdoptRegistersEachKind)
{
    InstrumentsManager m(false);
    auto ssg = std::make_unique<InstrumentSSG>(1, "", &m);
    ssg->setWaveformEnabled(true);
    ssg->setWaveformNumber(5);
    // Pitch 6 is set but not enabled, so only waveform 5 is listed.
    ssg->setPitchNumber(6);
    m.adoptInstrument(std::move(ssg));
    EXPECT_EQ((Uses{{"wfSSG 5", 1}}), usesOf(m, 1));

    auto adpcm = std::make_unique<InstrumentADPCM>(2, "", &m);
    // The sample counts as a use without being enabled; the pan needs its flag.
    adpcm->setSampleNumber(3);
    adpcm->setPanEnabled(true);
    adpcm->setPanNumber(4);
    m.adoptInstrument(std::move(adpcm));
    EXPECT_EQ((Uses{{"sampADPCM 3", 1}, {"panADPCM 4", 1}}), usesOf(m, 2));

    auto kit = std::make_unique<InstrumentDrumkit>(3, "", &m);
    // Two keys on sample 5 list the kit there twice. Key 40 is enabled but given no number, so it
    // counts as a use of sample 0.
    kit->setKeyEnabled(36, true);
    kit->setKeyEnabled(38, true);
    kit->setKeyEnabled(40, true);
    kit->setSampleNumber(36, 5);
    kit->setSampleNumber(38, 5);
    m.adoptInstrument(std::move(kit));
    EXPECT_EQ((Uses{{"sampADPCM 0", 1}, {"sampADPCM 5", 2}}), usesOf(m, 3));
}

// Each attempt must throw and leave slot 9 with its uses exactly as before. A use left over from a
// failed attempt on slot 9 would raise a count, for example envFM 4 from 1 to 2.
TEST(InstrumentsManagerSlotsTest, RefusedAdoptionChangesNothing)
{
    InstrumentsManager m(false);
    m.adoptInstrument(fmUsing(9, &m));

    auto badNumber = fmUsing(128, &m);
    expectError<std::out_of_range>([&] { m.adoptInstrument(std::move(badNumber)); }, arrayAtText(128));

    auto badProperty = fmUsing(9, &m);
    badProperty->setPanNumber(200);  // the last of its uses to be registered
    expectError<std::out_of_range>([&] { m.adoptInstrument(std::move(badProperty)); }, arrayAtText(200));

    auto badKey = fmUsing(9, &m);
    badKey->setArpeggioNumber(FMOperatorTarget::OP4, -1);
    badKey->setArpeggioEnabled(FMOperatorTarget::OP4, true);
    // A negative number reaches the table as an unsigned index, so the expected text is made from
    // -1 cast to std::size_t.
    expectError<std::out_of_range>([&] { m.adoptInstrument(std::move(badKey)); },
                                   arrayAtText(static_cast<std::size_t>(-1)));

    EXPECT_EQ(fmUses, usesOf(m, 9)) << "the instrument in the slot is still the old one";
    EXPECT_EQ(std::vector<int>{9}, m.getInstrumentIndices());
}

TEST(InstrumentsManagerSlotsTest, AdoptionOfAnUnknownKindChangesNothing)
{
    // An instrument whose type the manager does not know, or whose type does not
    // match its class, is refused before it is stored.
    struct Stranger final : AbstractInstrument
    {
        // The type is a free parameter, so a Stranger can claim to be FM or DRUMKIT without being
        // an InstrumentFM or InstrumentDrumkit. A check of the type value alone would let it
        // through.
        Stranger(int newNumber, InstrumentType type, InstrumentsManager* newOwner)
            : AbstractInstrument(newNumber, SoundSource::FM, type, "stranger", newOwner)
        {}
        std::unique_ptr<AbstractInstrument> clone() const override { return std::make_unique<Stranger>(*this); }
    };

    InstrumentsManager m(false);
    m.adoptInstrument(fmUsing(9, &m));
    for (auto type : {static_cast<InstrumentType>(4), InstrumentType::FM, InstrumentType::DRUMKIT}) {
        SCOPED_TRACE(static_cast<int>(type));
        // Slot 9 is occupied and slot 10 is empty: a refusal must neither displace the one nor
        // fill the other, which the checks after the loops confirm.
        for (int number : {9, 10}) {
            expectError<std::invalid_argument>([&] { m.adoptInstrument(std::make_unique<Stranger>(number, type, &m)); },
                                               "invalid instrument type");
        }
    }
    EXPECT_EQ(fmUses, usesOf(m, 9));
    EXPECT_EQ(std::vector<int>{9}, m.getInstrumentIndices());
    EXPECT_EQ("fm", m.getInstrumentName(9));
}

TEST(InstrumentsManagerSlotsTest, AdoptingOverAnInstrumentReleasesTheOldOne)
{
    InstrumentsManager m(false);
    m.adoptInstrument(fmUsing(9, &m));
    // The new SSG instrument enables nothing and so has no uses of its own. Any entry still found
    // for 9 would be a leftover of the FM instrument.
    m.adoptInstrument(std::make_unique<InstrumentSSG>(9, "ssg", &m));
    EXPECT_TRUE(usesOf(m, 9).empty());
    EXPECT_EQ(InstrumentType::SSG, m.getInstrumentSharedPtr(9)->getType());
}

TEST(InstrumentsManagerSlotsTest, AdoptedInstrumentAnswersThroughItsNewManager)
{
    InstrumentsManager picker(true), module(false);
    auto fm = std::make_unique<InstrumentFM>(0, "", &picker);
    // Only module has AL 7 in envelope 0; in picker it keeps the default 4. The instrument is
    // built for picker, so reading 7 later proves that adoption changed the manager it asks.
    module.setEnvelopeFMParameter(0, FMEnvelopeParameter::AL, 7);
    module.adoptInstrument(std::move(fm));
    // The object is fetched from module because fm is null after the move.
    auto held = std::static_pointer_cast<InstrumentFM>(module.getInstrumentSharedPtr(0));
    EXPECT_EQ(&module, held->getOwner());
    EXPECT_EQ(7, held->getEnvelopeParameter(FMEnvelopeParameter::AL));
    EXPECT_TRUE(held->isRegisteredWithManager());
}

TEST(InstrumentsManagerSlotsTest, SwapExchangesNumbersAndRegistrations)
{
    InstrumentsManager m(false);
    m.adoptInstrument(fmUsing(2, &m));
    auto adpcm = std::make_unique<InstrumentADPCM>(7, "drums", &m);
    adpcm->setSampleNumber(3);
    m.adoptInstrument(std::move(adpcm));

    // The users lists hold instrument numbers, so a swap has to rewrite them as well as the slots:
    // arpeggio 6 must list 7 twice where it listed 2 twice.
    m.swapInstruments(2, 7);
    EXPECT_EQ(InstrumentType::ADPCM, m.getInstrumentSharedPtr(2)->getType());
    EXPECT_EQ("drums", m.getInstrumentName(2));
    EXPECT_EQ(7, m.getInstrumentSharedPtr(7)->getNumber());
    EXPECT_EQ(fmUses, usesOf(m, 7));
    EXPECT_EQ((Uses{{"sampADPCM 3", 1}}), usesOf(m, 2));

    m.swapInstruments(7, 20);  // into an empty slot: a move
    EXPECT_FALSE(m.getInstrumentSharedPtr(7));
    EXPECT_EQ(fmUses, usesOf(m, 20));
    EXPECT_TRUE(usesOf(m, 7).empty());
    // One bad number is enough to refuse the swap, and the instrument in slot 2 stays where it is.
    EXPECT_THROW(m.swapInstruments(2, 128), std::out_of_range);
    EXPECT_EQ((std::vector<int>{2, 20}), m.getInstrumentIndices());
}

TEST(InstrumentsManagerSlotsTest, ClearAllEmptiesEverythingButLeavesHeldObjectsAlone)
{
    InstrumentsManager m(true);
    m.adoptInstrument(fmUsing(9, &m));
    m.setArpeggioFMType(6, FIXED_SEQUENCE);
    m.addArpeggioFMSequenceData(6, 50);
    // This share keeps the FM object alive through clearAll, which has to drop it from the slot
    // without resetting its settings.
    auto held = std::static_pointer_cast<InstrumentFM>(m.getInstrumentSharedPtr(9));

    m.clearAll();
    EXPECT_TRUE(m.getInstrumentIndices().empty());
    EXPECT_TRUE(allUsers(m).empty());
    // Arpeggio 6 was edited as well as used, so an empty list means that both marks are gone.
    EXPECT_TRUE(m.getUsedOrEditedArpeggioFMIndices().empty());
    EXPECT_EQ(6, held->getArpeggioNumber(FMOperatorTarget::ALL));
    EXPECT_TRUE(held->getLFOEnabled());
    // The reuse rule is a setting of the manager and not part of its contents, so it survives.
    EXPECT_TRUE(m.getOverwriteUnusedUnedited());
}

TEST(InstrumentsManagerSlotsTest, SlotLookUpsAndNames)
{
    InstrumentsManager m(false);
    // The pointer look-up answers a number out of range with null, just as it does for an empty
    // slot, while the name look-up and the detach below throw.
    EXPECT_FALSE(m.getInstrumentSharedPtr(-1));
    EXPECT_FALSE(m.getInstrumentSharedPtr(128));
    expectError<std::out_of_range>([&] { m.getInstrumentName(128); }, arrayAtText(128));
    expectError<std::out_of_range>([&] { m.detachInstrument(-2); }, arrayAtText(static_cast<std::size_t>(-2)));

    // The slots are filled as 4, then 1, yet both lists come back in slot order. Empty slots are
    // skipped, so a position in the name list is not a slot number: "c" is second but sits in slot
    // 4.
    m.createInstrument(4, InstrumentType::SSG, "b");
    m.createInstrument(1, InstrumentType::FM, "a");
    m.setInstrumentName(4, "c");
    EXPECT_EQ((std::vector<std::string>{"a", "c"}), m.getInstrumentNameList());
    EXPECT_EQ((std::vector<int>{1, 4}), m.getInstrumentIndices());
    EXPECT_EQ(0, m.findFirstFreeInstrument());

    for (int n = 0; n < 128; ++n)
        m.createInstrument(n, InstrumentType::DRUMKIT, "");
    EXPECT_EQ(-1, m.findFirstFreeInstrument());
}
