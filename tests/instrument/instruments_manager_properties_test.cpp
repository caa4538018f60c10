/*
 * Checks the property tables behind the instruments: sequences with their loops and releases,
 * envelopes, LFOs and ADPCM samples. Family wraps the accessors of one sequence kind in closures,
 * built by FAMILY or by operatorSequenceFamily, so that one test can take all kinds through the
 * same edits. Playback is judged by counting the ticks an iterator yields before it reports its
 * end. The other tests cover what counts as edited, which check fires first on bad arguments, and
 * how iterators and copied loop roots relate to later changes in the tables.
 */
#include <functional>
#include <gtest/gtest.h>

#include "expect_error.hpp"
#include "instrument/instruments_manager.hpp"

namespace
{
using M = InstrumentsManager;
using P = FMEnvelopeParameter;
using Extend = InstrumentSequenceExtendUnit;

// The accessors of one sequence kind, so that every family can run the same checks.
struct Family
{
    const char* name;
    // The unit's value is fixed inside the closure because its type differs between kinds; the
    // shared checks therefore look at lengths and ticks, not at values.
    std::function<void(M&, int)> addUnit;
    std::function<void(M&, int)> removeUnit;
    std::function<void(M&, int, int)> setUnit;
    std::function<std::size_t(const M&, int)> length;
    std::function<bool(M&, int, const InstrumentSequenceLoop&)> addLoop;
    // The first two positions after the number are the begin and end of the existing loop to find;
    // the last argument is its replacement. The result tells whether the change was made.
    std::function<bool(M&, int, int, int, const InstrumentSequenceLoop&)> changeLoop;
    std::function<void(M&, int, int, int)> removeLoop;
    std::function<void(M&, int)> clearLoops;
    // Counts the loops below the root; the root itself is not included, so a sequence without
    // loops gives 0.
    std::function<std::size_t(const M&, int)> loopCount;
    std::function<void(M&, int, const InstrumentSequenceRelease&)> setRelease;
    std::function<InstrumentSequenceRelease(const M&, int)> getRelease;
    std::function<int(const M&, int)> playedUnits;  // how many ticks an iterator sounds
    std::function<std::vector<int>(const M&)> usedOrEdited;
};

// Counts the unit reached by front() and then one for each next() until -1 marks the end. The
// iterator has to come to an end by itself: a sequence that repeats without limit would keep this
// running forever.
template <class It>
int countPlayed(It it)
{
    int played = it->front() == -1 ? 0 : 1;
    while (it->next() != -1)
        ++played;
    return played;
}

// K is pasted into each accessor name, so PanFM reaches addPanFMSequenceData, getPanFMRelease and
// so on. UNIT may contain commas as long as they stand inside parentheses, as in the waveform's
// fromRawSubdata(2, 300).
#define FAMILY(K, UNIT)                                                                                                \
    Family                                                                                                             \
    {                                                                                                                  \
#K, [](M& m, int n) { m.add##K##SequenceData(n, UNIT); },                                            \
            [](M& m, int n) { m.remove##K##SequenceData(n); },                                               \
            [](M& m, int n, int i) { m.set##K##SequenceData(n, i, UNIT); },                                  \
            [](const M& m, int n) { return m.get##K##Sequence(n).size(); },                                  \
            [](M& m, int n, const InstrumentSequenceLoop& l) { return m.add##K##Loop(n, l); },               \
            [](M& m, int n, int b, int e, const InstrumentSequenceLoop& l) { return m.change##K##Loop(n, b, e, l); }, \
            [](M& m, int n, int b, int e) { m.remove##K##Loop(n, b, e); },                                   \
            [](M& m, int n) { m.clear##K##Loops(n); },                                                       \
            [](const M& m, int n) { return m.get##K##LoopRoot(n).getAllNestedLoops().size(); },              \
            [](M& m, int n, const InstrumentSequenceRelease& r) { m.set##K##Release(n, r); },                \
            [](const M& m, int n) { return m.get##K##Release(n); },                                          \
            [](const M& m, int n) { return countPlayed(m.get##K##Iterator(n)); },                            \
            [](const M& m) { return m.getUsedOrEdited##K##Indices(); }                 \
    }

// The operator-sequence family, fixed on one parameter.
Family operatorSequenceFamily(P param)
{
    // Written out because these accessors take the parameter before the number, which FAMILY has
    // no place for. The closures capture param by value, as they are used after this function has
    // returned.
    return Family{
        "OperatorSequenceFM",
        [param](M& m, int n) { m.addOperatorSequenceFMSequenceData(param, n, 9); },
        [param](M& m, int n) { m.removeOperatorSequenceFMSequenceData(param, n); },
        [param](M& m, int n, int i) { m.setOperatorSequenceFMSequenceData(param, n, i, 9); },
        [param](const M& m, int n) { return m.getOperatorSequenceFMSequence(param, n).size(); },
        [param](M& m, int n, const InstrumentSequenceLoop& l) { return m.addOperatorSequenceFMLoop(param, n, l); },
        [param](M& m, int n, int b, int e, const InstrumentSequenceLoop& l) {
            return m.changeOperatorSequenceFMLoop(param, n, b, e, l);
        },
        [param](M& m, int n, int b, int e) { m.removeOperatorSequenceFMLoop(param, n, b, e); },
        [param](M& m, int n) { m.clearOperatorSequenceFMLoops(param, n); },
        [param](const M& m, int n) { return m.getOperatorSequenceFMLoopRoot(param, n).getAllNestedLoops().size(); },
        [param](M& m, int n, const InstrumentSequenceRelease& r) { m.setOperatorSequenceFMRelease(param, n, r); },
        [param](const M& m, int n) { return m.getOperatorSequenceFMRelease(param, n); },
        [param](const M& m, int n) { return countPlayed(m.getOperatorSequenceFMIterator(param, n)); },
        [param](const M& m) { return m.getUsedOrEditedOperatorSequenceFMIndices(param); },
    };
}

// A new sequence kind has to be added here to get the shared checks. Operator sequences are
// represented by ML3 alone; the test below looks at ML4 to see that another parameter's table
// stays untouched.
std::vector<Family> allFamilies()
{
    return {
        operatorSequenceFamily(P::ML3),
        FAMILY(ArpeggioFM, 60),
        FAMILY(PitchFM, 60),
        FAMILY(PanFM, 1),
        FAMILY(WaveformSSG, Extend::fromRawSubdata(2, 300)),
        FAMILY(ToneNoiseSSG, 1),
        FAMILY(EnvelopeSSG, Extend::fromData(9)),
        FAMILY(ArpeggioSSG, 60),
        FAMILY(PitchSSG, 60),
        FAMILY(EnvelopeADPCM, 100),
        FAMILY(ArpeggioADPCM, 60),
        FAMILY(PitchADPCM, 60),
        FAMILY(PanADPCM, 1),
    };
}
}  // namespace

TEST(InstrumentsManagerPropertiesTest, EverySequenceFamilyEditsItsOwnTable)
{
    const auto families = allFamilies();
    for (const auto& family : families) {
        SCOPED_TRACE(family.name);
        M m(false);
        // A sequence begins with one unit, so two additions make three, while the untouched number
        // 6 still has one.
        family.addUnit(m, 5);
        family.addUnit(m, 5);
        EXPECT_EQ(3u, family.length(m, 5));
        EXPECT_EQ(1u, family.length(m, 6));
        for (const auto& other : families) {
            // Compares the addresses of the names, not their text. This works because both loops
            // walk the same vector, so equal pointers mean the same row.
            bool same = other.name == family.name;
            EXPECT_EQ(same ? std::vector<int>{5} : std::vector<int>{}, other.usedOrEdited(m)) << other.name;
        }
        EXPECT_TRUE(m.getUsedOrEditedOperatorSequenceFMIndices(P::ML4).empty());

        EXPECT_EQ(3, family.playedUnits(m, 5));
        // Units 1 and 2 are played twice: 0, 1, 2, 1, 2 makes 5 ticks. With the count changed to 3
        // it is 1 + 2 * 3 = 7.
        EXPECT_TRUE(family.addLoop(m, 5, {1, 2, 2}));
        // The last unit has index 2, so a loop ending at 3 is turned down by the return value and
        // not by an exception.
        EXPECT_FALSE(family.addLoop(m, 5, {1, 3, 2})) << "past the units";
        EXPECT_EQ(5, family.playedUnits(m, 5));
        EXPECT_TRUE(family.changeLoop(m, 5, 1, 2, {1, 2, 3}));
        EXPECT_EQ(7, family.playedUnits(m, 5));
        // No loop runs from 0 to 2, so there is nothing to change.
        EXPECT_FALSE(family.changeLoop(m, 5, 0, 2, {0, 1, 3}));
        family.removeLoop(m, 5, 1, 2);
        EXPECT_EQ(0u, family.loopCount(m, 5));
        family.addLoop(m, 5, {0, 1, 2});
        family.clearLoops(m, 5);
        EXPECT_EQ(0u, family.loopCount(m, 5));

        // A release at unit 2 leaves units 0 and 1 to sound, hence two ticks. Position 3 equals
        // the length and is refused.
        family.setRelease(m, 5, {FIXED_RELEASE, 2});
        EXPECT_EQ(2, family.getRelease(m, 5).getBegin());
        EXPECT_EQ(2, family.playedUnits(m, 5)) << "stops at the release point";
        EXPECT_THROW(family.setRelease(m, 5, {FIXED_RELEASE, 3}), std::out_of_range);
        // Takes away unit 2, where the release began. With two units left that position no longer
        // exists, so the release has to go as well.
        family.removeUnit(m, 5);
        EXPECT_EQ(NO_RELEASE, family.getRelease(m, 5).getType());

        // The text is that of the library's own bounds check in vector::at, so the test is tied to
        // a standard library that words it this way.
        expectError<std::out_of_range>([&] { family.setUnit(m, 5, 2); },
                                       "vector::_M_range_check: __n (which is 2) >= this->size() (which is 2)");
        EXPECT_EQ(2u, family.length(m, 5));
        // Modifying and reading calls alike check the number against the table's size of 128.
        expectError<std::out_of_range>([&] { family.addUnit(m, 128); }, arrayAtText(128));
        expectError<std::out_of_range>([&] { family.length(m, -1); }, arrayAtText(static_cast<std::size_t>(-1)));
    }
}

TEST(InstrumentsManagerPropertiesTest, TypesOfArpeggioAndPitchKinds)
{
    M m(false);
    // Each kind uses a number of its own, so a setter that wrote to another kind's table would
    // leave its getter at the default, ABSOLUTE_SEQUENCE.
    m.setArpeggioFMType(1, FIXED_SEQUENCE);
    m.setPitchFMType(2, RELATIVE_SEQUENCE);
    m.setArpeggioSSGType(3, FIXED_SEQUENCE);
    m.setPitchSSGType(4, RELATIVE_SEQUENCE);
    m.setArpeggioADPCMType(5, FIXED_SEQUENCE);
    m.setPitchADPCMType(6, RELATIVE_SEQUENCE);
    EXPECT_EQ(FIXED_SEQUENCE, m.getArpeggioFMType(1));
    EXPECT_EQ(RELATIVE_SEQUENCE, m.getPitchFMType(2));
    EXPECT_EQ(FIXED_SEQUENCE, m.getArpeggioSSGType(3));
    EXPECT_EQ(RELATIVE_SEQUENCE, m.getPitchSSGType(4));
    EXPECT_EQ(FIXED_SEQUENCE, m.getArpeggioADPCMType(5));
    EXPECT_EQ(RELATIVE_SEQUENCE, m.getPitchADPCMType(6));
    EXPECT_EQ(ABSOLUTE_SEQUENCE, m.getArpeggioFMType(2));
    EXPECT_TRUE(m.getUsedOrEditedArpeggioFMIndices().empty()) << "a type alone is no edit";

    // Number 0 leaves the list again once its unit is back at 48, so being edited follows from
    // comparing contents with the default, not from a mark set on writing.
    m.setArpeggioFMSequenceData(0, 0, 49);
    EXPECT_EQ(std::vector<int>{0}, m.getUsedOrEditedArpeggioFMIndices());
    m.setArpeggioFMSequenceData(0, 0, 48);
    EXPECT_TRUE(m.getUsedOrEditedArpeggioFMIndices().empty());
}

TEST(InstrumentsManagerPropertiesTest, OperatorSequenceParameterIsCheckedBeforeTheNumber)
{
    M m(false);
    // None of these values has an operator sequence table, so the map lookup throws.
    for (int p : {38, 41, 42, -1}) {
        SCOPED_TRACE(p);
        expectError<std::out_of_range>([&] { m.getOperatorSequenceFMSequence(static_cast<P>(p), 0); }, mapAtMessage);
        // Both arguments are bad here: 500 is beyond the table too. The map's message proves that
        // the parameter is looked up first.
        expectError<std::out_of_range>([&] { m.addOperatorSequenceFMSequenceData(static_cast<P>(p), 500, 1); },
                                       mapAtMessage);
        expectError<std::out_of_range>([&] { m.findFirstFreeOperatorSequenceFM(static_cast<P>(p)); }, mapAtMessage);
    }
}

TEST(InstrumentsManagerPropertiesTest, EnvelopeAndLFOAccessors)
{
    M m(false);
    m.setEnvelopeFMParameter(3, P::AR2, 12);
    EXPECT_EQ(12, m.getEnvelopeFMParameter(3, P::AR2));
    // The neighbouring number still has its default of 31, so the write to 3 stayed within its own
    // entry.
    EXPECT_EQ(31, m.getEnvelopeFMParameter(2, P::AR2));
    m.setEnvelopeFMOperatorEnabled(4, 3, false);
    EXPECT_FALSE(m.getEnvelopeFMOperatorEnabled(4, 3));
    EXPECT_EQ((std::vector<int>{3, 4}), m.getEditedEnvelopeFMIndices());
    m.setLFOFMParameter(7, LFOFMParameter::FREQ, 5);
    EXPECT_EQ(5, m.getLFOFMParameter(7, LFOFMParameter::FREQ));
    EXPECT_EQ(std::vector<int>{7}, m.getEditedLFOFMIndices());

    expectError<std::out_of_range>([&] { m.getEnvelopeFMParameter(128, P::AL); }, arrayAtText(128));
    expectError<std::out_of_range>([&] { m.getEnvelopeFMParameter(0, static_cast<P>(42)); }, mapAtMessage);
    // Operators are indexed from 0 to 3 into a bitset of four flags. Setting and testing go
    // through different checked calls of it, which is why the two messages differ.
    expectError<std::out_of_range>([&] { m.setEnvelopeFMOperatorEnabled(0, 4, true); },
                                   "bitset::set: __position (which is 4) >= _Nb (which is 4)");
    expectError<std::out_of_range>([&] { m.getEnvelopeFMOperatorEnabled(0, 7); },
                                   "bitset::test: __position (which is 7) >= _Nb (which is 4)");
    expectError<std::out_of_range>([&] { m.setLFOFMParameter(-1, LFOFMParameter::AM1, 1); },
                                   arrayAtText(static_cast<std::size_t>(-1)));
}

TEST(InstrumentsManagerPropertiesTest, SampleAccessorsKeepOrResetThePlacement)
{
    M m(false);
    m.setSampleADPCMStartAddress(2, 64);
    m.setSampleADPCMStopAddress(2, 95);
    // Storing data replaces the bytes but leaves the start and stop addresses alone, so a caller
    // who needs another placement has to set it separately.
    m.storeSampleADPCMRawSample(2, std::vector<std::uint8_t>{1, 2, 3});
    EXPECT_EQ(64u, m.getSampleADPCMStartAddress(2));
    EXPECT_EQ(95u, m.getSampleADPCMStopAddress(2));
    std::vector<std::uint8_t> given{4, 5};
    m.storeSampleADPCMRawSample(2, std::move(given));
    EXPECT_EQ((std::vector<std::uint8_t>{4, 5}), m.getSampleADPCMRawSample(2));
    EXPECT_EQ(64u, m.getSampleADPCMStartAddress(2));

    // One setting per number shows that each of them is enough by itself to list a sample as
    // edited.
    m.setSampleADPCMRootKeyNumber(3, 50);
    m.setSampleADPCMRootDeltaN(4, 100);
    m.setSampleADPCMRepeatEnabled(5, true);
    EXPECT_EQ(50, m.getSampleADPCMRootKeyNumber(3));
    EXPECT_EQ(100, m.getSampleADPCMRootDeltaN(4));
    EXPECT_TRUE(m.getSampleADPCMRepeatEnabled(5));
    EXPECT_EQ((std::vector<int>{2, 3, 4, 5}), m.getEditedSampleADPCMIndices());

    // Clearing, unlike storing, resets the placement too and leaves a single zero byte as data.
    // Number 2 then equals a fresh sample and drops out of the edited list.
    m.clearSampleADPCMRawSample(2);
    EXPECT_EQ(0u, m.getSampleADPCMStartAddress(2));
    EXPECT_EQ(0u, m.getSampleADPCMStopAddress(2));
    EXPECT_EQ(std::vector<std::uint8_t>{0}, m.getSampleADPCMRawSample(2));
    EXPECT_EQ((std::vector<int>{3, 4, 5}), m.getEditedSampleADPCMIndices());
}

TEST(InstrumentsManagerPropertiesTest, IteratorOutlivesTheReplacementOfItsProperty)
{
    // A channel still stepping a sequence when the property is renewed keeps
    // reading the sequence it started with.
    struct Case
    {
        const char* name;
        // A plain function pointer is enough, as the lambdas below capture nothing.
        void (*replace)(M&);
    };
    const Case cases[] = {
        {"clean-up of unused properties", [](M& m) { m.clearUnusedInstrumentProperties(); }},
        {"clearing everything", [](M& m) { m.clearAll(); }},
        {"a deep clone copying into the number", [](M& m) { m.cloneInstrumentDeep(1, 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        M m(true);  // so that creating instruments resets nothing in place
        m.createInstrument(0, InstrumentType::SSG, "");
        // The instrument uses arpeggio 1, so arpeggio 0 is edited but unused. That makes it
        // subject to the clean-up and also the lowest free number for the deep clone's copy.
        m.setInstrumentSSGArpeggio(0, 1);
        m.setInstrumentSSGArpeggioEnabled(0, true);
        for (int data : {50, 51, 52})
            m.addArpeggioSSGSequenceData(0, data);
        // Covers the three added units, at indices 1 to 3. The expected ticks return to 50 after
        // 52, so a count of 1 does repeat them.
        m.addArpeggioSSGLoop(0, {1, 3, 1});
        auto it = m.getArpeggioSSGIterator(0);
        // Stands on the initial unit at index 0, so the first next() after the replacement must
        // yield 50.
        it->front();
        c.replace(m);
        // Arpeggio 0 had four units, the initial one and three added. A different size confirms
        // that the replacement took place; otherwise the rest would prove nothing.
        EXPECT_NE(4u, m.getArpeggioSSGSequence(0).size()) << "the table holds another property now";
        std::vector<int> heard;
        // Goes past the loop's end, so the old loops as well as the old units must still be
        // reachable through the iterator.
        for (int tick = 0; tick < 5; ++tick) {
            it->next();
            heard.push_back(it->getCurrentUnit().data);
        }
        EXPECT_EQ((std::vector<int>{50, 51, 52, 50, 51}), heard);
    }
}

TEST(InstrumentsManagerPropertiesTest, LoopRootCopySharesTheInnerLoops)
{
    M m(false);
    m.addPanFMSequenceData(0, 1);
    m.addPanFMSequenceData(0, 2);
    m.addPanFMLoop(0, {0, 2, 2});
    // Copied before the second loop is added. The sequence has three units by now, so the root
    // ends at 2.
    auto root = m.getPanFMLoopRoot(0);
    EXPECT_EQ(2, root.getEnd());
    // The new loop lies within 0 to 2 and is therefore nested in the existing one. The earlier
    // copy sees it because copying a root does not duplicate its inner loops; a caller who needs
    // independent loops cannot rely on such a copy.
    m.addPanFMLoop(0, {1, 1, 3});
    ASSERT_EQ(1u, root.getInnerLoops().size());
    EXPECT_TRUE(root.getInnerLoops().begin()->second->hasInnerLoops());
}
