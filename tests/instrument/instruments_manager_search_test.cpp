/*
 * Tests how an InstrumentsManager searches its property tables for a free slot, lists the slots
 * that are used or edited, maps duplicate instruments and renews unused properties. The
 * constructor flag sets the reuse rule: true makes a search pass over slots that were edited
 * though nobody uses them, false lets it hand them out again. Each test builds its own managers,
 * so no state passes between tests. A test edits slots or points instruments at them, then checks
 * the number, list or map that comes back.
 */
#include <gtest/gtest.h>

#include "instrument/instruments_manager.hpp"
#include "manager_uses.hpp"

namespace
{
using M = InstrumentsManager;
using T = FMOperatorTarget;
using Duplicates = std::unordered_map<int, int>;
}  // namespace

// Under the loose rule a search is not a pure query: it resets the slot it returns. Arpeggio 0
// goes in with two units, 48 and 60, and FIXED_SEQUENCE, and comes out with the single default
// unit 48 and ABSOLUTE_SEQUENCE. Under the strict rule slot 0 keeps both units and the answer is
// 1.
TEST(InstrumentsManagerSearchTest, ReuseRuleDecidesWhetherEditedUnusedPropertiesAreFree)
{
    M strict(true);
    strict.addArpeggioFMSequenceData(0, 60);
    EXPECT_EQ(1, strict.findFirstFreeArpeggioFM());
    EXPECT_EQ(2u, strict.getArpeggioFMSequence(0).size()) << "the edited property is left alone";

    M loose(false);
    loose.addArpeggioFMSequenceData(0, 60);
    loose.setArpeggioFMType(0, FIXED_SEQUENCE);
    EXPECT_EQ(0, loose.findFirstFreeArpeggioFM());
    EXPECT_EQ(1u, loose.getArpeggioFMSequence(0).size()) << "handed out afresh";
    EXPECT_EQ(48, loose.getArpeggioFMSequence(0)[0].data);
    EXPECT_EQ(ABSOLUTE_SEQUENCE, loose.getArpeggioFMType(0));

    // Switching the flag on the same manager takes effect at the next search, so the edit to
    // envelope 0 now makes it taken. Asking twice gives 1 both times, because returning a number
    // does not make the slot used.
    loose.setOverwriteUnusedUnedited(true);
    loose.setEnvelopeFMParameter(0, FMEnvelopeParameter::AL, 1);
    EXPECT_EQ(1, loose.findFirstFreeEnvelopeFM());
    EXPECT_EQ(1, loose.findFirstFreeEnvelopeFM()) << "a search registers nobody";
}

TEST(InstrumentsManagerSearchTest, FullTablesGiveMinusOne)
{
    for (bool flag : {false, true}) {
        SCOPED_TRACE(flag);
        M m(flag);
        // Each new FM instrument takes an envelope of its own, so 128 of them use up the table
        // under either rule. LFO 0 is still free because a new instrument's LFO is not enabled,
        // and a disabled property is not a use.
        for (int n = 0; n < 128; ++n)
            m.createInstrument(n, InstrumentType::FM, "");
        EXPECT_EQ(-1, m.findFirstFreeEnvelopeFM());
        EXPECT_EQ(127, m.getInstrumentFMEnvelope(127));
        EXPECT_EQ(0, m.findFirstFreeLFOFM());
    }

    // No instrument exists here, so edits alone fill the table. Setting a release counts as an
    // edit even though the units are untouched, and once the flag is cleared the same slots are
    // free again from 0.
    M m(true);
    for (int n = 0; n < 128; ++n)
        m.setPanADPCMRelease(n, {FIXED_RELEASE, 0});
    EXPECT_EQ(-1, m.findFirstFreePanADPCM()) << "edited counts as taken under the strict rule";
    m.setOverwriteUnusedUnedited(false);
    EXPECT_EQ(0, m.findFirstFreePanADPCM());
}

TEST(InstrumentsManagerSearchTest, SampleSearchStartsWhereAsked)
{
    M m(false);
    // The argument is the first slot looked at, and the search does not wrap round: 128 is past
    // the last slot, 127, and gives -1 though lower slots are free. With sample 5 in use, a search
    // from 5 goes on to 6.
    EXPECT_EQ(5, m.findFirstFreeSampleADPCM(5));
    EXPECT_EQ(0, m.findFirstFreeSampleADPCM());
    EXPECT_EQ(-1, m.findFirstFreeSampleADPCM(128));
    m.createInstrument(0, InstrumentType::ADPCM, "");
    m.setInstrumentADPCMSample(0, 5);
    EXPECT_EQ(6, m.findFirstFreeSampleADPCM(5));
}

TEST(InstrumentsManagerSearchTest, EveryKindHasItsSearch)
{
    // The strict rule makes an edit visible to a search: slot 0 of each table below is edited, so
    // the matching search has to answer 1. An edit that was not recorded would give 0.
    M m(true);
    m.setLFOFMParameter(0, LFOFMParameter::FREQ, 1);
    m.addOperatorSequenceFMSequenceData(FMEnvelopeParameter::DT2, 0, 1);
    m.addPitchFMSequenceData(0, 1);
    m.addPanFMSequenceData(0, 1);
    m.addWaveformSSGSequenceData(0, InstrumentSequenceExtendUnit::fromData(1));
    m.addToneNoiseSSGSequenceData(0, 1);
    m.addEnvelopeSSGSequenceData(0, InstrumentSequenceExtendUnit::fromData(1));
    m.addArpeggioSSGSequenceData(0, 1);
    m.addPitchSSGSequenceData(0, 1);
    m.addEnvelopeADPCMSequenceData(0, 1);
    m.addArpeggioADPCMSequenceData(0, 1);
    m.addPitchADPCMSequenceData(0, 1);
    m.addPanADPCMSequenceData(0, 1);
    const int found[] = {m.findFirstFreeLFOFM(),         m.findFirstFreeOperatorSequenceFM(FMEnvelopeParameter::DT2),
                         m.findFirstFreePitchFM(),       m.findFirstFreePanFM(),
                         m.findFirstFreeWaveformSSG(),   m.findFirstFreeToneNoiseSSG(),
                         m.findFirstFreeEnvelopeSSG(),   m.findFirstFreeArpeggioSSG(),
                         m.findFirstFreePitchSSG(),      m.findFirstFreeEnvelopeADPCM(),
                         m.findFirstFreeArpeggioADPCM(), m.findFirstFreePitchADPCM(),
                         m.findFirstFreePanADPCM()};
    for (int number : found)
        EXPECT_EQ(1, number);
    // Operator sequences have a table per parameter, so the edit to DT2 leaves slot 0 of DT1 free.
    EXPECT_EQ(0, m.findFirstFreeOperatorSequenceFM(FMEnvelopeParameter::DT1));
}

TEST(InstrumentsManagerSearchTest, WriterListsTellEditedFromUsed)
{
    M m(false);
    m.createInstrument(0, InstrumentType::FM, "");  // uses envelope 0, unedited
    // Enabling the arpeggio registers instrument 0 on arpeggio 0, the number it has from the
    // start. That slot is used but unedited, while 6 is edited but unused; the combined list has
    // both in rising order, whereas the edited envelope list leaves out envelope 0.
    m.setInstrumentFMArpeggioEnabled(0, T::ALL, true);
    m.setEnvelopeFMParameter(3, FMEnvelopeParameter::FB, 2);
    m.addArpeggioFMSequenceData(6, 1);
    EXPECT_EQ(std::vector<int>{3}, m.getEditedEnvelopeFMIndices());
    EXPECT_EQ((std::vector<int>{0, 6}), m.getUsedOrEditedArpeggioFMIndices());

    m.createInstrument(1, InstrumentType::ADPCM, "");
    // Sample 2 is used but unedited, and sample 9 is edited through its repeat flag alone, without
    // raw data being stored.
    m.setInstrumentADPCMSample(1, 2);
    m.setSampleADPCMRepeatEnabled(9, true);
    EXPECT_EQ(std::vector<int>{9}, m.getEditedSampleADPCMIndices());
    EXPECT_EQ((std::vector<int>{2, 9}), m.getUsedOrEditedSampleADPCMIndices());
}

TEST(InstrumentsManagerSearchTest, DuplicatesMapToTheLowestEqualInstrument)
{
    M m(false);
    // Names take no part in the comparison, so 2, 5 and 9 are equal despite theirs. 9 maps to 2
    // and not to 5, and 2 itself, being the lowest, has no entry.
    for (int n : {2, 5, 9})
        m.createInstrument(n, InstrumentType::FM, "name " + std::to_string(n));
    m.createInstrument(7, InstrumentType::FM, "");
    // Instrument 7 has an envelope of its own, so changing AL there sets 7 apart and leaves the
    // other three equal. AL starts at 4, so 0 is a real change.
    m.setEnvelopeFMParameter(m.getInstrumentFMEnvelope(7), FMEnvelopeParameter::AL, 0);
    EXPECT_EQ((Duplicates{{5, 2}, {9, 2}}), m.findDuplicateInstruments());
}

TEST(InstrumentsManagerSearchTest, FMComparisonLooksAtWhatIsPlayed)
{
    struct Case
    {
        const char* name;
        void (*setUp)(M&);
        bool duplicates;
    };
    // Each case starts from two new FM instruments, 0 and 1. The set-ups are lambdas without
    // captures, which convert to the plain function pointer in Case; one with a capture would not
    // compile here.
    const Case cases[] = {
        {"equal envelopes under other numbers", [](M&) {}, true},
        {"disabled arpeggios differ", [](M& m) { m.setInstrumentFMArpeggio(1, T::ALL, 9); }, true},
        {"pan enabled on the first only", [](M& m) { m.setInstrumentFMPanEnabled(0, true); }, false},
        {"pan enabled on the second only", [](M& m) { m.setInstrumentFMPanEnabled(1, true); }, false},
        {"envelope reset differs", [](M& m) { m.setInstrumentFMEnvelopeResetEnabled(1, T::OP4, true); }, false},
        {"LFO contents differ",
         [](M& m) {
             // Both LFOs are enabled, so the flags agree and the contents have to decide:
             // instrument 0 keeps LFO 0 with its default values, and instrument 1 reads LFO 4 with
             // PMS set to 2.
             m.setInstrumentFMLFOEnabled(0, true);
             m.setInstrumentFMLFOEnabled(1, true);
             m.setInstrumentFMLFO(1, 4);
             m.setLFOFMParameter(4, LFOFMParameter::PMS, 2);
         },
         false},
        {"operator sequences differ",
         [](M& m) {
             m.setInstrumentFMOperatorSequenceEnabled(0, FMEnvelopeParameter::KS3, true);
             m.setInstrumentFMOperatorSequenceEnabled(1, FMEnvelopeParameter::KS3, true);
             m.setInstrumentFMOperatorSequence(1, FMEnvelopeParameter::KS3, 4);
             m.setOperatorSequenceFMSequenceData(FMEnvelopeParameter::KS3, 4, 0, 2);
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        M m(false);
        m.createInstrument(0, InstrumentType::FM, "");
        m.createInstrument(1, InstrumentType::FM, "");
        // Equality has to come from the envelope contents, which shows only while the two numbers
        // differ. If both instruments shared an envelope, the first case would prove nothing, so
        // the test stops here.
        ASSERT_NE(m.getInstrumentFMEnvelope(0), m.getInstrumentFMEnvelope(1));
        c.setUp(m);
        EXPECT_EQ(c.duplicates, m.findDuplicateInstruments() == (Duplicates{{1, 0}}));
    }
}

TEST(InstrumentsManagerSearchTest, SequencesCompareUnitsLoopsAndReleases)
{
    for (bool sameLoops : {false, true}) {
        SCOPED_TRACE(sameLoops);
        M m(false);
        m.createInstrument(0, InstrumentType::FM, "");
        m.createInstrument(1, InstrumentType::FM, "");
        m.setInstrumentFMArpeggio(1, T::ALL, 8);
        m.setInstrumentFMArpeggioEnabled(0, T::ALL, true);
        m.setInstrumentFMArpeggioEnabled(1, T::ALL, true);
        // Both sequences become 48, 50, 52 in different slots. The loops agree in their first two
        // values, and in the first pass the third, 2 against 3, is all that tells the sequences
        // apart.
        for (int n : {0, 8}) {
            m.addArpeggioFMSequenceData(n, 50);
            m.addArpeggioFMSequenceData(n, 52);
        }
        m.addArpeggioFMLoop(0, {1, 2, 2});
        m.addArpeggioFMLoop(8, {1, 2, sameLoops ? 2 : 3});
        EXPECT_EQ(sameLoops, !m.findDuplicateInstruments().empty());
    }
}

TEST(InstrumentsManagerSearchTest, OtherKindsCompareTheirOwnProperties)
{
    M m(false);
    m.createInstrument(0, InstrumentType::SSG, "");
    m.createInstrument(1, InstrumentType::FM, "");
    m.createInstrument(2, InstrumentType::SSG, "");
    // Instruments 2 and 3 have the envelope enabled on slots 0 and 5, which hold the same default
    // contents, so 3 maps to 2. Instrument 0 has it disabled and matches neither.
    m.setInstrumentSSGEnvelopeEnabled(2, true);
    m.createInstrument(3, InstrumentType::SSG, "");
    m.setInstrumentSSGEnvelope(3, 5);
    m.setInstrumentSSGEnvelopeEnabled(3, true);  // envelope 5 is as unedited as envelope 0
    EXPECT_EQ((Duplicates{{3, 2}}), m.findDuplicateInstruments()) << "an SSG instrument never equals an FM one";

    M adpcm(false);
    adpcm.createInstrument(0, InstrumentType::ADPCM, "");
    adpcm.createInstrument(1, InstrumentType::ADPCM, "");
    adpcm.storeSampleADPCMRawSample(0, {1, 2});
    adpcm.storeSampleADPCMRawSample(1, {1, 2});
    // The raw data is equal and the pair is still expected after this change, so the start address
    // does not count in the comparison. A pitch enabled on one side does.
    adpcm.setSampleADPCMStartAddress(1, 400);
    EXPECT_EQ((Duplicates{{1, 0}}), adpcm.findDuplicateInstruments());
    adpcm.setInstrumentADPCMPitchEnabled(1, true);
    EXPECT_TRUE(adpcm.findDuplicateInstruments().empty());
}

TEST(InstrumentsManagerSearchTest, DrumkitsCompareKeysAndTheirSamples)
{
    auto kit = [](M& m, int number, int secondKey, int sample) {
        m.createInstrument(number, InstrumentType::DRUMKIT, "");
        for (int key : {36, secondKey}) {
            m.setInstrumentDrumkitSampleEnabled(number, key, true);
            m.setInstrumentDrumkitSample(number, key, sample);
        }
    };
    M m(false);
    m.storeSampleADPCMRawSample(1, {7});
    m.storeSampleADPCMRawSample(2, {7});
    // Kits 0 and 2 share keys 36 and 38 and differ only in the sample number; samples 1 and 2 both
    // hold {7}, so the kits are equal. Kit 1 has key 40 in place of 38 and matches neither.
    kit(m, 0, 38, 1);
    kit(m, 1, 40, 1);
    kit(m, 2, 38, 2);
    EXPECT_EQ((Duplicates{{2, 0}}), m.findDuplicateInstruments());
    // A pan set on a single key is enough to make two kits differ.
    m.setInstrumentDrumkitPan(2, 38, 1);
    EXPECT_TRUE(m.findDuplicateInstruments().empty());

    M empty(false);
    empty.createInstrument(4, InstrumentType::DRUMKIT, "");
    empty.createInstrument(6, InstrumentType::DRUMKIT, "");
    EXPECT_EQ((Duplicates{{6, 4}}), empty.findDuplicateInstruments());
}

TEST(InstrumentsManagerSearchTest, CleanUpRenewsOnlyUnusedProperties)
{
    M m(true);
    m.createInstrument(0, InstrumentType::FM, "");
    m.setEnvelopeFMParameter(0, FMEnvelopeParameter::AL, 1);  // used by instrument 0
    m.setEnvelopeFMParameter(5, FMEnvelopeParameter::AL, 2);  // used by nobody
    m.storeSampleADPCMRawSample(3, {4});
    m.addToneNoiseSSGSequenceData(2, 1);
    // Both are taken before the clean-up. Comparing them afterwards shows that instrument 0 is
    // still the same object and that no users list changed, neither of which the property values
    // could show.
    auto instrument = m.getInstrumentSharedPtr(0);
    auto users = allUsers(m);

    // Cleaning samples alone must leave the unused, edited envelope 5 as it is; the full clean-up
    // of m below resets that one too.
    M samplesOnly(true);
    samplesOnly.storeSampleADPCMRawSample(3, {4});
    samplesOnly.setEnvelopeFMParameter(5, FMEnvelopeParameter::AL, 2);
    samplesOnly.clearUnusedADPCMSamples();
    EXPECT_TRUE(samplesOnly.getEditedSampleADPCMIndices().empty());
    EXPECT_EQ(std::vector<int>{5}, samplesOnly.getEditedEnvelopeFMIndices());

    m.clearUnusedInstrumentProperties();
    // Being used protects envelope 0: it keeps AL 1 and its place in the edited list. Envelope 5
    // goes from 2 back to the default 4.
    EXPECT_EQ(std::vector<int>{0}, m.getEditedEnvelopeFMIndices());
    EXPECT_EQ(1, m.getEnvelopeFMParameter(0, FMEnvelopeParameter::AL));
    EXPECT_EQ(4, m.getEnvelopeFMParameter(5, FMEnvelopeParameter::AL));
    EXPECT_TRUE(m.getEditedSampleADPCMIndices().empty());
    EXPECT_TRUE(m.getUsedOrEditedToneNoiseSSGIndices().empty());
    EXPECT_EQ(instrument, m.getInstrumentSharedPtr(0));
    EXPECT_EQ(users, allUsers(m));
}
