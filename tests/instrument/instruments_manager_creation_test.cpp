/*
 * Covers how InstrumentsManager fills new instruments with property numbers and how its two kinds
 * of clone treat them. A shared clone refers to the source's properties and adds its own uses,
 * while a deep clone copies each used property to a free number. Most checks compare usesOf for
 * one instrument; refused calls are checked against an allUsers snapshot taken beforehand. The FM
 * clone tests start from makeRichFM, whose expected entries are kept in richUses, so the two must
 * be changed together.
 */
#include <gtest/gtest.h>

#include "expect_error.hpp"
#include "instrument/instruments_manager.hpp"
#include "manager_uses.hpp"

namespace
{
using M = InstrumentsManager;
using T = FMOperatorTarget;
using Uses = std::map<std::string, int>;

// Gives null for an empty slot as well as for an instrument of another kind, so a caller can
// assert on the result before using it.
std::shared_ptr<InstrumentFM> fmAt(const M& m, int n)
{
    return std::dynamic_pointer_cast<InstrumentFM>(m.getInstrumentSharedPtr(n));
}

// A richly set FM instrument at 0: LFO 2, operator sequence AR3 at 4, arpeggio 3
// on ALL and OP2, pitch 6 on OP1, pan 1 and an envelope reset on OP3.
void makeRichFM(M& m)
{
    m.createInstrument(0, InstrumentType::FM, "rich");
    // A value other than the default marks the envelope's contents, so a deep clone can be seen to
    // have copied them and not just taken a new number.
    m.setEnvelopeFMParameter(m.getInstrumentFMEnvelope(0), FMEnvelopeParameter::FB, 3);
    m.setInstrumentFMLFO(0, 2);
    m.setInstrumentFMLFOEnabled(0, true);
    m.setInstrumentFMOperatorSequence(0, FMEnvelopeParameter::AR3, 4);
    m.setInstrumentFMOperatorSequenceEnabled(0, FMEnvelopeParameter::AR3, true);
    // Two targets on one arpeggio make two uses of a single property: a shared clone has to repeat
    // both, a deep clone needs one copy.
    for (auto target : {T::ALL, T::OP2}) {
        m.setInstrumentFMArpeggio(0, target, 3);
        m.setInstrumentFMArpeggioEnabled(0, target, true);
    }
    m.setInstrumentFMPitch(0, T::OP1, 6);
    m.setInstrumentFMPitchEnabled(0, T::OP1, true);
    m.setInstrumentFMPan(0, 1);
    m.setInstrumentFMPanEnabled(0, true);
    m.setInstrumentFMEnvelopeResetEnabled(0, T::OP3, true);
    // A sequence starts with one unit, so this adds index 1, which the loop from 0 to 1 needs in
    // order to be accepted.
    m.addArpeggioFMSequenceData(3, 55);
    m.addArpeggioFMLoop(3, {0, 1, 2});
}

// Arpeggio 3 counts twice, for ALL and OP2. The envelope reset on OP3 is missing because it is a
// plain flag of the instrument, not a property with users.
const Uses richUses = {{"envFM 0", 1}, {"lfoFM 2", 1}, {"opSeqFM20 4", 1},
                       {"arpFM 3", 2}, {"ptFM 6", 1},  {"panFM 1", 1}};
}  // namespace

TEST(InstrumentsManagerCreationTest, FirstFMInstrumentsTakeTheLowestFreeNumbers)
{
    // On an empty manager the constructor flag makes no difference to the numbers handed out, so
    // both values run the same checks.
    for (bool flag : {false, true}) {
        SCOPED_TRACE(flag);
        M m(flag);
        m.createInstrument(0, InstrumentType::FM, "first");
        auto fm = fmAt(m, 0);
        ASSERT_TRUE(fm);
        EXPECT_EQ("first", fm->getName());
        EXPECT_EQ(&m, fm->getOwner());
        EXPECT_EQ(0, fm->getEnvelopeNumber());
        EXPECT_EQ(0, fm->getLFONumber());
        EXPECT_FALSE(fm->getLFOEnabled());
        for (auto param : operatorSequenceParameters())
            EXPECT_EQ(0, fm->getOperatorSequenceNumber(param));
        for (auto target : fmOperatorTargets()) {
            EXPECT_EQ(0, fm->getArpeggioNumber(target));
            EXPECT_EQ(0, fm->getPitchNumber(target));
        }
        // The other slots also hold number 0, but they are off, so the envelope is the single
        // entry.
        EXPECT_EQ((Uses{{"envFM 0", 1}}), usesOf(m, 0));

        // Envelope 0 has a user by now, so the second instrument gets 1. LFO and pan 0 are merely
        // stored in the first instrument and are offered again.
        m.createInstrument(1, InstrumentType::FM, "second");
        EXPECT_EQ(1, fmAt(m, 1)->getEnvelopeNumber());
        EXPECT_EQ(0, fmAt(m, 1)->getLFONumber()) << "LFO 0 still has no users";
        EXPECT_EQ(0, fmAt(m, 1)->getPanNumber());
    }
}

TEST(InstrumentsManagerCreationTest, OtherKindsTakeTheirNumbersToo)
{
    M m(true);
    // With the flag set to true, an edited property is passed over even when nothing uses it.
    // These edits at 0 push the waveform, and later the ADPCM envelope, to 1.
    m.addWaveformSSGSequenceData(0, InstrumentSequenceExtendUnit::fromData(1));
    m.addEnvelopeADPCMSequenceData(0, 1);
    m.createInstrument(3, InstrumentType::SSG, "");
    auto ssg = std::static_pointer_cast<InstrumentSSG>(m.getInstrumentSharedPtr(3));
    EXPECT_EQ(1, ssg->getWaveformNumber()) << "0 is edited";
    EXPECT_EQ(0, ssg->getToneNoiseNumber());
    EXPECT_TRUE(usesOf(m, 3).empty());

    m.createInstrument(4, InstrumentType::ADPCM, "");
    // The second ADPCM instrument finds sample 0 in use by the first and takes 1. Its envelope
    // number is 1 too, but for the edit at 0, and it has no entry because the envelope is off.
    m.createInstrument(5, InstrumentType::ADPCM, "");
    auto adpcm = std::static_pointer_cast<InstrumentADPCM>(m.getInstrumentSharedPtr(5));
    EXPECT_EQ(1, adpcm->getSampleNumber());
    EXPECT_EQ(1, adpcm->getEnvelopeNumber());
    EXPECT_EQ((Uses{{"sampADPCM 1", 1}}), usesOf(m, 5));

    // A kit has no keys at first and therefore uses no sample, so no user list may change.
    auto before = allUsers(m);
    m.createInstrument(6, InstrumentType::DRUMKIT, "kit");
    auto kit = std::static_pointer_cast<InstrumentDrumkit>(m.getInstrumentSharedPtr(6));
    EXPECT_TRUE(kit->getAssignedKeys().empty());
    EXPECT_EQ(before, allUsers(m));
}

TEST(InstrumentsManagerCreationTest, RefusedCreationsChangeNothing)
{
    M m(false);
    // Creation ignores a number outside 0 to 127 without an error, unlike cloning, which throws
    // for it.
    m.createInstrument(128, InstrumentType::FM, "");
    m.createInstrument(-1, InstrumentType::FM, "");
    EXPECT_TRUE(m.getInstrumentIndices().empty());
    EXPECT_TRUE(allUsers(m).empty());

    m.createInstrument(2, InstrumentType::SSG, "kept");
    // The type has to be rejected before slot 2 is replaced; otherwise the existing SSG instrument
    // would be lost.
    expectError<std::invalid_argument>([&] { m.createInstrument(2, static_cast<InstrumentType>(4), ""); },
                                       "invalid instrument type");
    EXPECT_EQ("kept", m.getInstrumentName(2));
}

TEST(InstrumentsManagerCreationTest, FullTablesShareTheirLastProperty)
{
    M m(false);
    m.createInstrument(0, InstrumentType::DRUMKIT, "");
    // Enabling puts each key on sample 0 and the next call moves it to its own number, so in the
    // end all 128 samples have exactly one user.
    for (int key = 0; key < 128; ++key) {
        m.setInstrumentDrumkitSampleEnabled(0, key, true);
        m.setInstrumentDrumkitSample(0, key, key);
    }
    // -1 means that no number is free. Creation still succeeds then and falls back to the last
    // number, 127, which the kit's key 127 and the new instrument now share.
    EXPECT_EQ(-1, m.findFirstFreeSampleADPCM());
    m.createInstrument(1, InstrumentType::ADPCM, "");
    EXPECT_EQ(127, m.getInstrumentADPCMSample(1));
    EXPECT_EQ((std::multiset<int>{0, 1}), m.getSampleADPCMUsers(127));
}

TEST(InstrumentsManagerCreationTest, SharedCloneUsesExactlyTheSourcesProperties)
{
    M m(false);
    makeRichFM(m);
    m.cloneInstrumentShared(1, 0);
    auto src = fmAt(m, 0), clone = fmAt(m, 1);
    EXPECT_EQ("rich", clone->getName());
    EXPECT_EQ(richUses, usesOf(m, 1));
    EXPECT_EQ(richUses, usesOf(m, 0));
    EXPECT_EQ(src->getLFONumber(), clone->getLFONumber());
    EXPECT_EQ(src->getPanNumber(), clone->getPanNumber());
    EXPECT_EQ(src->getPitchNumber(T::OP1), clone->getPitchNumber(T::OP1));
    EXPECT_EQ(src->getArpeggioNumber(T::OP4), clone->getArpeggioNumber(T::OP4)) << "disabled numbers too";
    EXPECT_TRUE(clone->getEnvelopeResetEnabled(T::OP3));
    EXPECT_FALSE(clone->getEnvelopeResetEnabled(T::OP2));
    // Pan 1 now has two users but is listed once, as the index list holds property numbers and not
    // uses.
    EXPECT_EQ(std::vector<int>{1}, m.getUsedOrEditedPanFMIndices());
    EXPECT_EQ((std::multiset<int>{0, 1}), m.getEnvelopeFMUsers(0));
    EXPECT_TRUE(m.getEnvelopeFMUsers(1).empty()) << "the envelope the new instrument got first is free again";
}

TEST(InstrumentsManagerCreationTest, SharedCloneOfADPCMAndDrumkit)
{
    M m(false);
    m.createInstrument(0, InstrumentType::ADPCM, "");
    // The envelope stays off, so the clone's entries must be the sample and the enabled pan alone.
    m.setInstrumentADPCMSample(0, 4);
    m.setInstrumentADPCMPan(0, 2);
    m.setInstrumentADPCMPanEnabled(0, true);
    m.cloneInstrumentShared(1, 0);
    EXPECT_EQ((Uses{{"sampADPCM 4", 1}, {"panADPCM 2", 1}}), usesOf(m, 1));
    EXPECT_TRUE(m.getInstrumentADPCMPanEnabled(1));

    m.createInstrument(2, InstrumentType::DRUMKIT, "kit");
    // Both keys play sample 5 but differ in pitch, and just key 38 leaves the default pan of 3. A
    // clone that mixed up keys or copied one key's values to all would show here.
    for (auto [key, pitch] : {std::pair{36, 2}, std::pair{38, -1}}) {
        m.setInstrumentDrumkitSampleEnabled(2, key, true);
        m.setInstrumentDrumkitSample(2, key, 5);
        m.setInstrumentDrumkitPitch(2, key, pitch);
    }
    m.setInstrumentDrumkitPan(2, 38, 1);
    m.cloneInstrumentShared(3, 2);
    auto kit = std::static_pointer_cast<InstrumentDrumkit>(m.getInstrumentSharedPtr(3));
    EXPECT_EQ((std::vector<int>{36, 38}), kit->getAssignedKeys());
    EXPECT_EQ(2, kit->getPitch(36));
    EXPECT_EQ(-1, kit->getPitch(38));
    EXPECT_EQ(3, kit->getPan(36));
    EXPECT_EQ(1, kit->getPan(38));
    EXPECT_EQ((Uses{{"sampADPCM 5", 2}}), usesOf(m, 3));
}

TEST(InstrumentsManagerCreationTest, DeepCloneCopiesEachUsedPropertyOnce)
{
    M m(false);
    makeRichFM(m);
    // Puts all five targets on arpeggio 3, so the clone has to map them to one common copy. A copy
    // per target would give differing numbers below.
    for (auto target : fmOperatorTargets()) {
        m.setInstrumentFMArpeggio(0, target, 3);
        m.setInstrumentFMArpeggioEnabled(0, target, true);
    }
    m.cloneInstrumentDeep(1, 0);
    auto clone = fmAt(m, 1);
    const int arpeggio = clone->getArpeggioNumber(T::ALL);
    EXPECT_NE(3, arpeggio);
    for (auto target : fmOperatorTargets())
        EXPECT_EQ(arpeggio, clone->getArpeggioNumber(target));
    // One entry for each of the five targets, all by instrument 1.
    EXPECT_EQ((std::multiset<int>{1, 1, 1, 1, 1}), m.getArpeggioFMUsers(arpeggio));

    Uses uses = usesOf(m, 1);
    // Six different properties: envelope, LFO, operator sequence, arpeggio, pitch and pan. The
    // arpeggio's five uses share one key of the map.
    EXPECT_EQ(6u, uses.size());
    for (const auto& [where, times] : uses)
        EXPECT_EQ(0, usesOf(m, 0).count(where)) << where << " is shared";
    EXPECT_EQ(3, m.getEnvelopeFMParameter(clone->getEnvelopeNumber(), FMEnvelopeParameter::FB));
    EXPECT_TRUE(clone->getEnvelopeResetEnabled(T::OP3));
    // The numbers differ between the two instruments, so the match must rest on the contents of
    // the properties. The map leads from the copy, 1, to its source, 0.
    EXPECT_EQ((std::unordered_map<int, int>{{1, 0}}), m.findDuplicateInstruments())
        << "the copy plays exactly like its source";

    // Replaces the copy's loop by one that begins at 1. If the copy had shared its loops with
    // arpeggio 3, the source's loop would begin at 1 as well.
    m.clearArpeggioFMLoops(arpeggio);
    m.addArpeggioFMLoop(arpeggio, {1, 1, 5});
    auto loops = m.getArpeggioFMLoopRoot(3).getAllNestedLoops();
    ASSERT_EQ(1u, loops.size());
    EXPECT_EQ(0, loops[0].getBegin()) << "the source's loops are its own";
}

TEST(InstrumentsManagerCreationTest, DeepCloneOfEveryOtherKind)
{
    M m(false);
    m.createInstrument(0, InstrumentType::SSG, "");
    // Envelope and pitch both sit at 0 and are in use, so each copy goes to 1, the lowest unused
    // number of its own table.
    m.setInstrumentSSGEnvelopeEnabled(0, true);
    m.setInstrumentSSGPitchEnabled(0, true);
    m.addEnvelopeSSGSequenceData(0, InstrumentSequenceExtendUnit::fromShiftSubdata(3, -2));
    m.cloneInstrumentDeep(1, 0);
    EXPECT_EQ((Uses{{"envSSG 1", 1}, {"ptSSG 1", 1}}), usesOf(m, 1));
    EXPECT_EQ(m.getEnvelopeSSGSequence(0), m.getEnvelopeSSGSequence(1));

    m.createInstrument(2, InstrumentType::ADPCM, "");
    m.storeSampleADPCMRawSample(0, {1, 2, 3});
    m.setInstrumentADPCMArpeggioEnabled(2, true);
    m.cloneInstrumentDeep(3, 2);
    EXPECT_EQ((Uses{{"sampADPCM 1", 1}, {"arpADPCM 1", 1}}), usesOf(m, 3));
    EXPECT_EQ((std::vector<std::uint8_t>{1, 2, 3}), m.getSampleADPCMRawSample(1));

    m.createInstrument(4, InstrumentType::DRUMKIT, "");
    // All three keys start on sample 0, and 36 and 38 then move to 5. Two samples are thus in use,
    // so the clone needs two copies: one common to 36 and 38, another for 40.
    for (int key : {36, 38, 40})
        m.setInstrumentDrumkitSampleEnabled(4, key, true);
    m.setInstrumentDrumkitSample(4, 36, 5);
    m.setInstrumentDrumkitSample(4, 38, 5);
    m.setInstrumentDrumkitPitch(4, 38, 4);
    m.setInstrumentDrumkitPan(4, 36, 2);
    m.cloneInstrumentDeep(5, 4);
    auto kit = std::static_pointer_cast<InstrumentDrumkit>(m.getInstrumentSharedPtr(5));
    EXPECT_EQ((std::vector<int>{36, 38, 40}), kit->getAssignedKeys());
    EXPECT_EQ(kit->getSampleNumber(36), kit->getSampleNumber(38));
    EXPECT_NE(5, kit->getSampleNumber(36));
    EXPECT_NE(kit->getSampleNumber(36), kit->getSampleNumber(40));
    EXPECT_EQ(4, kit->getPitch(38));
    EXPECT_EQ(2, kit->getPan(36));
    // The 5 counted here is the clone's instrument number: its keys 36 and 38 each hold one use of
    // the copied sample.
    EXPECT_EQ(2, m.getSampleADPCMUsers(kit->getSampleNumber(36)).count(5));
    // One pair for each of the clones 1, 3 and 5 with their sources 0, 2 and 4.
    EXPECT_EQ(3u, m.findDuplicateInstruments().size());
}

TEST(InstrumentsManagerCreationTest, DeepCloneOverwritesTheLowestUnusedEvenWhenEdited)
{
    M m(true);
    m.createInstrument(0, InstrumentType::SSG, "");
    m.setInstrumentSSGArpeggio(0, 5);
    m.setInstrumentSSGArpeggioEnabled(0, true);
    m.addArpeggioSSGSequenceData(5, 60);
    // Prepares the two searches to disagree: 0 and 1 are edited, so creating instrument 3 passes
    // over both and stores 2.
    m.addArpeggioSSGSequenceData(1, 70);  // unused but edited
    m.addArpeggioSSGSequenceData(0, 70);
    m.createInstrument(3, InstrumentType::SSG, "");
    m.setInstrumentSSGArpeggioEnabled(3, true);  // 2 is the first unused unedited: taken
    // Moves the use from 2 to 0. Arpeggios 0 and 5 are now taken, so the lowest unused is 1, and
    // the deep clone writes over its edit although creation would have skipped it.
    m.setInstrumentSSGArpeggio(3, 0);

    m.cloneInstrumentDeep(1, 0);
    EXPECT_EQ(1, m.getInstrumentSSGArpeggio(1));
    EXPECT_EQ(m.getArpeggioSSGSequence(5), m.getArpeggioSSGSequence(1));
}

TEST(InstrumentsManagerCreationTest, CloneRefusalsChangeNothing)
{
    M m(false);
    makeRichFM(m);
    auto before = allUsers(m);
    // Three refusals: a target out of range, a source out of range and an empty source slot. None
    // may leave an instrument 1 or any use behind.
    expectError<std::out_of_range>([&] { m.cloneInstrumentShared(128, 0); }, arrayAtText(128));
    expectError<std::out_of_range>([&] { m.cloneInstrumentDeep(1, -1); }, arrayAtText(static_cast<std::size_t>(-1)));
    EXPECT_THROW(m.cloneInstrumentShared(1, 9), std::invalid_argument);
    EXPECT_EQ(before, allUsers(m));
    EXPECT_EQ(std::vector<int>{0}, m.getInstrumentIndices());
}

TEST(InstrumentsManagerCreationTest, DeepCloneRefusesWhenATableHasNoRoomForTheCopies)
{
    M m(false);
    makeRichFM(m);  // arpeggio 3 on two targets: one copy needed
    // Every arpeggio but 9 in use: 10 to 127 by one instrument each, the rest by 8.
    for (int n = 10; n < 128; ++n) {
        m.createInstrument(n, InstrumentType::FM, "");
        m.setInstrumentFMArpeggio(n, T::ALL, n);
        m.setInstrumentFMArpeggioEnabled(n, T::ALL, true);
    }
    m.createInstrument(8, InstrumentType::FM, "");
    // Targets 0 to 4 cover ALL and the four operators, which lets a single instrument occupy five
    // arpeggios.
    const int others[] = {0, 1, 2, 4, 5};
    for (int i = 0; i < 5; ++i) {
        m.setInstrumentFMArpeggio(8, static_cast<T>(i), others[i]);
        m.setInstrumentFMArpeggioEnabled(8, static_cast<T>(i), true);
    }
    m.createInstrument(7, InstrumentType::FM, "");
    m.setInstrumentFMArpeggio(7, T::ALL, 6);
    m.setInstrumentFMArpeggioEnabled(7, T::ALL, true);
    m.setInstrumentFMArpeggio(7, T::OP1, 8);
    m.setInstrumentFMArpeggioEnabled(7, T::OP1, true);
    m.setInstrumentFMArpeggio(0, T::OP4, 7);
    m.setInstrumentFMArpeggioEnabled(0, T::OP4, true);  // now two copies are needed
    // In use are 118 from 10 to 127, five by instrument 8, two by instrument 7, and 3 and 7 by
    // instrument 0: 127 in all. The clone needs copies of 3 and 7, but just 9 is free.
    ASSERT_EQ(127u, m.getUsedOrEditedArpeggioFMIndices().size());

    // Other tables still have room, so a clone that copied table by table before checking would
    // leave partial results. Both snapshots must be unchanged after the error.
    auto before = allUsers(m);
    auto indices = m.getInstrumentIndices();
    expectError<std::length_error>([&] { m.cloneInstrumentDeep(1, 0); }, "no free property for the deep clone");
    EXPECT_EQ(before, allUsers(m));
    EXPECT_EQ(indices, m.getInstrumentIndices());

    // Helps twice: one copy is enough again, and 7 joins 9 as a free number. The lowest free one
    // is taken, hence 7.
    m.setInstrumentFMArpeggioEnabled(0, T::OP4, false);  // frees arpeggio 7 too
    m.cloneInstrumentDeep(1, 0);
    EXPECT_EQ(7, m.getInstrumentFMArpeggio(1, T::ALL));
}

TEST(InstrumentsManagerCreationTest, DeepCloneOfAKitUsingEverySampleIsRefused)
{
    M m(false);
    m.createInstrument(0, InstrumentType::DRUMKIT, "");
    for (int key = 0; key < 128; ++key) {
        m.setInstrumentDrumkitSampleEnabled(0, key, true);
        m.setInstrumentDrumkitSample(0, key, key);
    }
    // Creation succeeds on the full table by sharing sample 127, but cloning does not fall back in
    // that way: a single needed copy is refused too.
    m.createInstrument(1, InstrumentType::ADPCM, "");
    auto before = allUsers(m);
    EXPECT_THROW(m.cloneInstrumentDeep(2, 0), std::length_error);
    EXPECT_THROW(m.cloneInstrumentDeep(2, 1), std::length_error) << "even one sample needs a free number";
    EXPECT_EQ(before, allUsers(m));
    EXPECT_FALSE(m.getInstrumentSharedPtr(2));
}
