/*
 * Exercises how InstrumentsManager keeps its per-property usage entries in step when an
 * instrument's property numbers and on/off flags change. A table of closures lets a single test
 * run the same steps over FM, SSG and ADPCM properties, whether or not their accessors take an
 * extra key. Each step is mirrored by hand in an expected map and compared with usesOf, so a
 * missing, doubled or stray entry fails. The remaining tests cover what does not fit that pattern:
 * envelopes and samples without a flag, several FM targets on one property, and drumkit keys.
 */
#include <functional>
#include <gtest/gtest.h>

#include "expect_error.hpp"
#include "instrument/instruments_manager.hpp"
#include "manager_uses.hpp"

namespace
{
using M = InstrumentsManager;
using Uses = std::map<std::string, int>;
using T = FMOperatorTarget;

// Type-erased accessors for one property slot of an instrument. The manager is passed in on each
// call and not stored, so one row can be run against any manager.
struct Assignment
{
    const char* name;
    InstrumentType type;
    // Prefix of the keys in the map from usesOf: "lfoFM" joined with number 7 gives "lfoFM 7".
    std::string table;
    std::function<void(M&, int, bool)> setEnabled;
    std::function<bool(const M&, int)> getEnabled;
    std::function<void(M&, int, int)> setNumber;
    std::function<int(const M&, int)> getNumber;
};

// NAME is both stringized for the trace and pasted into four method names, so FMLFO reaches
// setInstrumentFMLFOEnabled, getInstrumentFMLFOEnabled, setInstrumentFMLFO and getInstrumentFMLFO.
#define ASSIGNMENT(NAME, TYPE, TABLE)                                                                                  \
    Assignment                                                                                                         \
    {                                                                                                                  \
#NAME, InstrumentType::TYPE, TABLE, [](M& m, int i, bool b) { m.setInstrument##NAME##Enabled(i, b); }, \
            [](const M& m, int i) { return m.getInstrument##NAME##Enabled(i); },                            \
            [](M& m, int i, int n) { m.setInstrument##NAME(i, n); },                                        \
            [](const M& m, int i) { return m.getInstrument##NAME(i); }               \
    }

// Same shape for the FM accessors that take a parameter or operator target as second argument. KEY
// is fixed in all four closures, so a row works on a single slot.
#define KEYED_ASSIGNMENT(NAME, KEY, TABLE)                                                                             \
    Assignment                                                                                                         \
    {                                                                                                                  \
#NAME, InstrumentType::FM, TABLE, [](M& m, int i, bool b) { m.setInstrument##NAME##Enabled(i, KEY, b); }, \
            [](const M& m, int i) { return m.getInstrument##NAME##Enabled(i, KEY); },                       \
            [](M& m, int i, int n) { m.setInstrument##NAME(i, KEY, n); },                                   \
            [](const M& m, int i) { return m.getInstrument##NAME(i, KEY); }            \
    }

// For operator sequences the table name depends on the key: SL2 goes with "opSeqFM15", so both
// must be changed together.
const Assignment assignments[] = {
    ASSIGNMENT(FMLFO, FM, "lfoFM"),
    KEYED_ASSIGNMENT(FMOperatorSequence, FMEnvelopeParameter::SL2, "opSeqFM15"),
    KEYED_ASSIGNMENT(FMArpeggio, T::OP3, "arpFM"),
    KEYED_ASSIGNMENT(FMPitch, T::ALL, "ptFM"),
    ASSIGNMENT(FMPan, FM, "panFM"),
    ASSIGNMENT(SSGWaveform, SSG, "wfSSG"),
    ASSIGNMENT(SSGToneNoise, SSG, "tnSSG"),
    ASSIGNMENT(SSGEnvelope, SSG, "envSSG"),
    ASSIGNMENT(SSGArpeggio, SSG, "arpSSG"),
    ASSIGNMENT(SSGPitch, SSG, "ptSSG"),
    ASSIGNMENT(ADPCMEnvelope, ADPCM, "envADPCM"),
    ASSIGNMENT(ADPCMArpeggio, ADPCM, "arpADPCM"),
    ASSIGNMENT(ADPCMPitch, ADPCM, "ptADPCM"),
    ASSIGNMENT(ADPCMPan, ADPCM, "panADPCM"),
};

// What a new instrument of the type is always listed in (envelope or sample).
Uses alwaysUsed(InstrumentType type)
{
    // Number 0 holds just for the first instrument of its type in a fresh manager. Other types
    // yield an empty map, as their properties are entered when enabled.
    if (type == InstrumentType::FM) return {{"envFM 0", 1}};
    if (type == InstrumentType::ADPCM) return {{"sampADPCM 0", 1}};
    return {};
}
}  // namespace

TEST(InstrumentsManagerAssignmentTest, FlagsAndNumbersKeepOneEntryPerUse)
{
    // Each row gets its own manager, so entries left by one row cannot satisfy or spoil the next.
    for (const auto& a : assignments) {
        SCOPED_TRACE(a.name);
        M m(false);
        m.createInstrument(4, a.type, "");
        // The expected entries, edited alongside the manager calls. Comparing the whole map also
        // catches entries that turn up in a wrong table.
        Uses uses = alwaysUsed(a.type);
        EXPECT_EQ(uses, usesOf(m, 4));

        a.setNumber(m, 4, 7);  // off: only stored
        EXPECT_EQ(7, a.getNumber(m, 4));
        EXPECT_EQ(uses, usesOf(m, 4));

        a.setEnabled(m, 4, true);
        a.setEnabled(m, 4, true);  // the same value again changes nothing
        EXPECT_TRUE(a.getEnabled(m, 4));
        // Enabling picks up the number stored while off. Two enabling calls still have to give a
        // count of 1, otherwise a single disable would leave a use behind.
        uses[a.table + " 7"] = 1;
        EXPECT_EQ(uses, usesOf(m, 4));

        // While enabled, a new number has to release 7 and enter 3 in one call; setting 3 again
        // must neither add a second entry nor lose the first.
        a.setNumber(m, 4, 3);
        uses.erase(a.table + " 7");
        uses[a.table + " 3"] = 1;
        EXPECT_EQ(uses, usesOf(m, 4));
        a.setNumber(m, 4, 3);
        EXPECT_EQ(uses, usesOf(m, 4));

        // 128 is one past the last index, 127. The refusal has to come before the entry at 3 is
        // released, or the flag would be on with no matching use.
        expectError<std::out_of_range>([&] { a.setNumber(m, 4, 128); }, arrayAtText(128));
        EXPECT_EQ(3, a.getNumber(m, 4));
        EXPECT_EQ(uses, usesOf(m, 4));

        a.setEnabled(m, 4, false);
        uses.erase(a.table + " 3");
        EXPECT_EQ(uses, usesOf(m, 4));
        EXPECT_EQ(3, a.getNumber(m, 4)) << "the number stays";
        // As an array index, -1 converts to the largest std::size_t, so the expected text is built
        // from that value.
        expectError<std::out_of_range>([&] { a.setNumber(m, 4, -1); }, arrayAtText(static_cast<std::size_t>(-1)));
        EXPECT_EQ(3, a.getNumber(m, 4)) << "refused even while off";

        // Two different refusals: 128 fails the bounds check, while 5 is a valid number with no
        // instrument in it and fails the type check.
        expectError<std::out_of_range>([&] { a.setEnabled(m, 128, true); }, arrayAtText(128));
        expectError<std::invalid_argument>([&] { a.setEnabled(m, 5, true); }, "invalid instrument type");
        // Fills slot 5 with a kind that differs from the row's: SSG for FM and ADPCM rows, FM for
        // SSG rows. A wrong kind gives the same error as an empty slot.
        m.createInstrument(5, a.type == InstrumentType::SSG ? InstrumentType::FM : InstrumentType::SSG, "");
        expectError<std::invalid_argument>([&] { a.setNumber(m, 5, 1); }, "invalid instrument type");
    }
}

TEST(InstrumentsManagerAssignmentTest, EnvelopeAndSampleAlwaysMoveTheirUse)
{
    M m(false);
    m.createInstrument(0, InstrumentType::FM, "");
    m.createInstrument(1, InstrumentType::ADPCM, "");
    // These two slots have no flag, so the setter itself moves the use. The maps below hold a
    // single entry, which proves that number 0 was released.
    m.setInstrumentFMEnvelope(0, 9);
    m.setInstrumentADPCMSample(1, 9);
    EXPECT_EQ((Uses{{"envFM 9", 1}}), usesOf(m, 0));
    EXPECT_EQ((Uses{{"sampADPCM 9", 1}}), usesOf(m, 1));
    EXPECT_EQ(9, m.getInstrumentFMEnvelope(0));
    EXPECT_EQ(9, m.getInstrumentADPCMSample(1));
    expectError<std::out_of_range>([&] { m.setInstrumentFMEnvelope(0, 128); }, arrayAtText(128));
    EXPECT_EQ((Uses{{"envFM 9", 1}}), usesOf(m, 0));

    m.setInstrumentFMEnvelopeResetEnabled(0, T::OP2, true);
    // The static cast does no check; it relies on instrument 0 having been created as FM above.
    // The reset flag is read from the instrument itself and takes no property entry.
    auto fm = std::static_pointer_cast<InstrumentFM>(m.getInstrumentSharedPtr(0));
    EXPECT_TRUE(fm->getEnvelopeResetEnabled(T::OP2));
    EXPECT_EQ((Uses{{"envFM 9", 1}}), usesOf(m, 0));
}

TEST(InstrumentsManagerAssignmentTest, FMTargetsAndParametersEachHoldTheirOwnEntry)
{
    M m(false);
    m.createInstrument(2, InstrumentType::FM, "");
    // Both targets point to arpeggio 5, so instrument 2 is listed twice. Disabling OP1 must take
    // out one entry; erasing by value from the multiset would drop both and leave ALL without its
    // use.
    m.setInstrumentFMArpeggio(2, T::ALL, 5);
    m.setInstrumentFMArpeggio(2, T::OP1, 5);
    m.setInstrumentFMArpeggioEnabled(2, T::ALL, true);
    m.setInstrumentFMArpeggioEnabled(2, T::OP1, true);
    EXPECT_EQ((std::multiset<int>{2, 2}), m.getArpeggioFMUsers(5));
    m.setInstrumentFMArpeggioEnabled(2, T::OP1, false);
    EXPECT_EQ((std::multiset<int>{2}), m.getArpeggioFMUsers(5));

    // Both parameters use number 0, yet each user list shows a single 2, because every parameter
    // has its own table. A common table would show {2, 2}.
    m.setInstrumentFMOperatorSequenceEnabled(2, FMEnvelopeParameter::AR1, true);
    m.setInstrumentFMOperatorSequenceEnabled(2, FMEnvelopeParameter::AR2, true);
    EXPECT_EQ((std::multiset<int>{2}), m.getOperatorSequenceFMUsers(FMEnvelopeParameter::AR1, 0));
    EXPECT_EQ((std::multiset<int>{2}), m.getOperatorSequenceFMUsers(FMEnvelopeParameter::AR2, 0));

    auto before = usesOf(m, 2);
    // 38 and 5 are not keys of the respective maps, so the lookup throws before any use changes.
    expectError<std::out_of_range>(
        [&] { m.setInstrumentFMOperatorSequenceEnabled(2, static_cast<FMEnvelopeParameter>(38), true); }, mapAtMessage);
    expectError<std::out_of_range>([&] { m.setInstrumentFMPitch(2, static_cast<T>(5), 1); }, mapAtMessage);
    EXPECT_EQ(before, usesOf(m, 2));
}

TEST(InstrumentsManagerAssignmentTest, DrumkitKeysUseTheirSampleOncePerKey)
{
    M m(false);
    m.createInstrument(3, InstrumentType::DRUMKIT, "");
    auto kit = std::static_pointer_cast<InstrumentDrumkit>(m.getInstrumentSharedPtr(3));

    // A key does not exist until enabled; enabling creates it with sample 0, pitch 0 and pan 3 and
    // enters its use.
    m.setInstrumentDrumkitSampleEnabled(3, 10, true);
    EXPECT_TRUE(m.getInstrumentDrumkitSampleEnabled(3, 10));
    EXPECT_EQ(0, m.getInstrumentDrumkitSample(3, 10));
    EXPECT_EQ(0, kit->getPitch(10));
    EXPECT_EQ(3, kit->getPan(10));
    EXPECT_EQ((Uses{{"sampADPCM 0", 1}}), usesOf(m, 3));

    m.setInstrumentDrumkitSampleEnabled(3, 11, true);
    // Uses are counted per key: both keys leave sample 0, whose entry disappears, and sample 2
    // rises to 2. Moving key 10 on to 4 then leaves one use on each.
    m.setInstrumentDrumkitSample(3, 10, 2);
    m.setInstrumentDrumkitSample(3, 11, 2);
    EXPECT_EQ((Uses{{"sampADPCM 2", 2}}), usesOf(m, 3));
    m.setInstrumentDrumkitSample(3, 10, 4);
    EXPECT_EQ((Uses{{"sampADPCM 2", 1}, {"sampADPCM 4", 1}}), usesOf(m, 3));

    m.setInstrumentDrumkitPitch(3, 10, -5);
    m.setInstrumentDrumkitPan(3, 10, 1);
    EXPECT_EQ(-5, kit->getPitch(10));
    EXPECT_EQ(1, kit->getPan(10));

    // Assigning an assigned key again starts it afresh on sample 0.
    m.setInstrumentDrumkitSampleEnabled(3, 10, true);
    // The restart has to release key 10's use of sample 4 as well, or 4 would stay listed with no
    // key on it.
    EXPECT_EQ((Uses{{"sampADPCM 2", 1}, {"sampADPCM 0", 1}}), usesOf(m, 3));
    EXPECT_EQ(0, kit->getPitch(10));

    m.setInstrumentDrumkitSampleEnabled(3, 10, false);
    EXPECT_FALSE(m.getInstrumentDrumkitSampleEnabled(3, 10));
    EXPECT_EQ((Uses{{"sampADPCM 2", 1}}), usesOf(m, 3));

    // Unassigned keys: plain values are ignored, samples refused.
    m.setInstrumentDrumkitPitch(3, 50, 1);
    m.setInstrumentDrumkitPan(3, 50, 1);
    EXPECT_FALSE(kit->isAssignedKey(50));
    expectError<std::out_of_range>([&] { m.setInstrumentDrumkitSample(3, 50, 1); }, mapAtMessage);
    expectError<std::out_of_range>([&] { m.setInstrumentDrumkitSampleEnabled(3, 50, false); }, mapAtMessage);
    expectError<std::out_of_range>([&] { m.getInstrumentDrumkitSample(3, 50); }, mapAtMessage);
    // Key 11 is assigned, so this call gets past the key lookup and is refused for the sample
    // number instead.
    expectError<std::out_of_range>([&] { m.setInstrumentDrumkitSample(3, 11, 128); }, arrayAtText(128));
    EXPECT_EQ((Uses{{"sampADPCM 2", 1}}), usesOf(m, 3));
    EXPECT_EQ((std::vector<int>{11}), kit->getAssignedKeys());
}
