// The envelope generator: the published increment rows and attack curve on the
// generator itself, and attack/decay/release times and levels on the chip's output.

#include "chip/fm_envelope.hpp"
#include "fm_test_support.hpp"

#include <gtest/gtest.h>

namespace chip::test
{
namespace
{
/// The published increment rows by effective rate.
std::array<int, 8> publishedRow(unsigned rate)
{
    using Row = std::array<int, 8>;
    if (rate < 2) return Row{0, 0, 0, 0, 0, 0, 0, 0};
    if (rate >= 48) {
        static const Row fast[16] = {
            {1, 1, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 2, 1, 1, 1, 2}, {1, 2, 1, 2, 1, 2, 1, 2}, {1, 2, 2, 2, 1, 2, 2, 2},
            {2, 2, 2, 2, 2, 2, 2, 2}, {2, 2, 2, 4, 2, 2, 2, 4}, {2, 4, 2, 4, 2, 4, 2, 4}, {2, 4, 4, 4, 2, 4, 4, 4},
            {4, 4, 4, 4, 4, 4, 4, 4}, {4, 4, 4, 8, 4, 4, 4, 8}, {4, 8, 4, 8, 4, 8, 4, 8}, {4, 8, 8, 8, 4, 8, 8, 8},
            {8, 8, 8, 8, 8, 8, 8, 8}, {8, 8, 8, 8, 8, 8, 8, 8}, {8, 8, 8, 8, 8, 8, 8, 8}, {8, 8, 8, 8, 8, 8, 8, 8},
        };
        return fast[rate - 48];
    }
    if (rate == 6 || rate == 7 || (rate >= 8 && rate % 4 == 2)) return Row{0, 1, 1, 1, 0, 1, 1, 1};
    if (rate >= 8 && rate % 4 == 1) return Row{0, 1, 0, 1, 1, 1, 0, 1};
    if (rate >= 8 && rate % 4 == 3) return Row{0, 1, 1, 1, 1, 1, 1, 1};
    return Row{0, 1, 0, 1, 0, 1, 0, 1};
}

/// The published counter rule: a rate acts on ticks where the counter is a multiple
/// of 2^(11 - rate / 4) (every tick from rate 44), with the row entry that the next
/// three counter bits select.
int publishedIncrement(unsigned rate, unsigned counter)
{
    const unsigned shift = rate < 44 ? 11 - rate / 4 : 0;
    if (counter % (1u << shift) != 0) return 0;
    return publishedRow(rate)[(counter >> shift) & 7];
}

/// Ticks a decay (or release) takes from `level` to `target`, by the published rule.
int publishedDecayTicks(unsigned rate, unsigned counter, int level, int target)
{
    int ticks = 0;
    while (level < target) {
        level += publishedIncrement(rate, counter++ & 0xFFF);
        ++ticks;
    }
    return ticks;
}

/// Ticks an attack takes from silence to full level: level -= ceil((level + 1) k / 16).
int publishedAttackTicks(unsigned rate, unsigned counter)
{
    int level = 1023;
    int ticks = 0;
    while (level > 0) {
        const int k = publishedIncrement(rate, counter++ & 0xFFF);
        level += ((-level - 1) * k) >> 4;
        ++ticks;
    }
    return ticks;
}

TEST(FmEnvelope, DecayFollowsThePublishedIncrementRows)
{
    const FmTables& tables = FmTables::instance();
    for (unsigned raw = 1; raw < 32; ++raw) {
        for (unsigned keyCode : {0u, 3u, 21u, 31u}) {
            FmEnvelope envelope;
            envelope.setKeyScaleAttackRate(0xDF);  // KS 3, AR 31: instant attack, key code adds in full
            envelope.setDecayRate(static_cast<std::uint8_t>(raw));
            envelope.setSustainLevelReleaseRate(0xF0);
            envelope.setKeyCode(keyCode);
            envelope.keyOn();
            const unsigned rate = std::min(63u, 2 * raw + keyCode);
            ASSERT_EQ(envelope.effectiveRate(FmEnvelope::DECAY), rate);
            int expected = 0;
            for (unsigned counter = 0; counter < 4096 && expected < 900; counter += 1) {
                envelope.tick(counter, tables);
                expected = std::min(1023, expected + publishedIncrement(rate, counter));
                ASSERT_EQ(static_cast<int>(envelope.level()), expected) << "rate " << rate << " counter " << counter;
            }
        }
    }
}

TEST(FmEnvelope, AttackIsExponentialAndInstantFromRate62)
{
    const FmTables& tables = FmTables::instance();
    FmEnvelope envelope;
    envelope.setKeyScaleAttackRate(30);  // rate 60: increment 8 every tick
    envelope.keyOn();
    const unsigned expected[] = {511, 255, 127, 63, 31, 15, 7, 3, 1, 0};
    for (unsigned counter = 0; counter < 10; ++counter) {
        envelope.tick(counter, tables);
        EXPECT_EQ(envelope.level(), expected[counter]);
    }

    FmEnvelope instant;
    instant.setKeyScaleAttackRate(31);
    instant.keyOn();
    EXPECT_EQ(instant.level(), 0u);

    // Rate 62 reached only after the key on stalls the attack where it is.
    FmEnvelope stalled;
    stalled.setKeyScaleAttackRate(20);
    stalled.keyOn();
    for (unsigned counter = 0; counter < 64; ++counter)
        stalled.tick(counter, tables);
    const unsigned level = stalled.level();
    ASSERT_GT(level, 0u);
    stalled.setKeyScaleAttackRate(31);
    for (unsigned counter = 64; counter < 200; ++counter)
        stalled.tick(counter, tables);
    EXPECT_EQ(stalled.level(), level);
    EXPECT_EQ(stalled.phase(), FmEnvelope::ATTACK);
}

TEST(FmEnvelope, KeyOnAttacksFromTheCurrentLevel)
{
    const FmTables& tables = FmTables::instance();
    FmEnvelope envelope;
    envelope.setKeyScaleAttackRate(31);
    envelope.setSustainLevelReleaseRate(0x0A);  // RR 10: rate 42
    envelope.keyOn();
    envelope.keyOff();
    for (unsigned counter = 0; counter < 400; ++counter)
        envelope.tick(counter, tables);
    ASSERT_GT(envelope.level(), 100u);
    envelope.setKeyScaleAttackRate(10);
    const unsigned released = envelope.level();
    envelope.keyOn();
    EXPECT_EQ(envelope.level(), released);
    envelope.tick(64, tables);  // rate 20 acts on multiples of 64, row entry 1
    EXPECT_EQ(envelope.level(), released - (released + 1 + 15) / 16);
}

TEST(FmEnvelope, SustainLevelStepsAre3dBAnd15Is93dB)
{
    const FmTables& tables = FmTables::instance();
    for (unsigned sl = 0; sl < 16; ++sl) {
        FmEnvelope envelope;
        envelope.setKeyScaleAttackRate(31);
        envelope.setDecayRate(31);
        envelope.setSustainLevelReleaseRate(static_cast<std::uint8_t>(sl << 4));
        envelope.keyOn();
        unsigned counter = 0;
        while (envelope.phase() != FmEnvelope::SUSTAIN && counter < 1000)
            envelope.tick(counter++, tables);
        const unsigned target = (sl == 15 ? 31 : sl) * 32;
        EXPECT_GE(envelope.level(), target) << sl;
        EXPECT_LT(envelope.level(), target + 8) << sl;  // the last decay step overshoots by < 8
    }
}

TEST(FmEnvelope, SsgEgShapesRepeatHoldAndInvert)
{
    const FmTables& tables = FmTables::instance();
    struct Case
    {
        std::uint8_t shape;
        bool invertedFirst;  // the first segment is heard rising
        unsigned heldLevel;  // attenuation heard after the first segment (1024: keeps cycling)
        bool restartsPhase;
    };
    const Case cases[] = {
        {0x8, false, 1024, true}, {0x9, false, 1023, false}, {0xA, false, 1024, false}, {0xB, false, 0, false},
        {0xC, true, 1024, true},  {0xD, true, 0, false},     {0xE, true, 1024, false},  {0xF, true, 1023, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.shape));
        FmEnvelope envelope;
        envelope.setKeyScaleAttackRate(31);
        envelope.setDecayRate(20);
        envelope.setSustainLevelReleaseRate(0xF0);
        envelope.setSsgEg(c.shape);
        envelope.keyOn();
        EXPECT_EQ(envelope.attenuation(), c.invertedFirst ? 0x200u : 0u);
        // The first segment: levels step 4x faster than without SSG-EG until 48 dB.
        unsigned counter = 0;
        // Tick until the level stops rising: the cycle either restarted or is held.
        bool restarted = false;
        unsigned previous = 0;
        while (counter < 20000) {
            restarted = (envelope.tick(counter++, tables) & FmEnvelope::phaseRestart) != 0 || restarted;
            restarted = (envelope.checkSsgEg() & FmEnvelope::phaseRestart) != 0 || restarted;
            if (envelope.level() < previous || envelope.level() >= FmEnvelope::ssgCycleEnd) break;
            previous = envelope.level();
        }
        if (c.heldLevel == 1024) {
            // Cycling shapes start a new attack (instant at AR 31) at the end of each segment.
            EXPECT_EQ(restarted, c.restartsPhase);
            EXPECT_EQ(envelope.level(), 0u);
        } else {
            for (int i = 0; i < 3000; ++i) {
                envelope.tick(counter++, tables);
                envelope.checkSsgEg();
            }
            EXPECT_EQ(envelope.attenuation(), c.heldLevel);
        }
    }
}

TEST(FmEnvelope, SsgEgKeyOffReleasesFromTheHeardLevel)
{
    const FmTables& tables = FmTables::instance();
    FmEnvelope envelope;
    envelope.setKeyScaleAttackRate(31);
    envelope.setDecayRate(16);
    envelope.setSustainLevelReleaseRate(0xF0);
    envelope.setSsgEg(0xC);  // rising
    envelope.keyOn();
    for (unsigned counter = 0; counter < 300; ++counter)
        envelope.tick(counter, tables);
    const unsigned heard = envelope.attenuation();
    ASSERT_GT(heard, 0u);
    ASSERT_LT(heard, 0x200u);
    envelope.keyOff();
    EXPECT_EQ(envelope.attenuation(), heard);
    EXPECT_EQ(envelope.level(), heard);
}

// On the chip's output: the frozen-crest probe makes each sample show the level.
class EnvelopeOnOutput : public testing::Test
{
protected:
    /// First sample (counted from the key on) at which the output is at or below the
    /// crest output of `level`.
    static int firstSampleAtOrBelow(const std::vector<std::int32_t>& out, int offset, int level)
    {
        for (std::size_t i = 0; i < out.size(); ++i) {
            if (out[i] <= crestOutput(level)) return offset + static_cast<int>(i);
        }
        return -1;
    }
    /// Sets up OP2 as the carrier of algorithm 4, to be keyed with key(0, 0x3): its phase
    /// stands at 0 (F-number 0), turned to the crest by OP1, which is keyed on here and
    /// frozen at its own crest with TL 32, an output of 510: 255 in phase. The carrier
    /// then outputs crestOutput(level) whatever happens to its own phase.
    static void turnCarrierToItsCrest(CoreDriver& driver, const OperatorSetup& carrier)
    {
        OperatorSetup modulator;
        modulator.totalLevel = 32;
        driver.setUpChannel(0, carrier, 0x04);
        driver.writeOperator(0, 0, modulator);
        driver.keyOnFrozenAtCrest(0, 0x1, frozenBlock);
    }
    static constexpr unsigned frozenBlock = 5;
    static constexpr unsigned keyCode = 4 * frozenBlock;  // F-number bits are 0 when frozen
    static constexpr int tolerance = 6;                   // two envelope ticks
};

TEST_F(EnvelopeOnOutput, DecayTimesFollowTheIncrementTables)
{
    struct Case
    {
        unsigned dr, ks;
    };
    const Case cases[] = {{9, 0}, {12, 1}, {16, 0}, {20, 2}, {23, 0}, {24, 3}, {28, 0}, {31, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "DR " << c.dr << " KS " << c.ks);
        CoreDriver driver;
        OperatorSetup setup;
        setup.keyScaleAttack = static_cast<std::uint8_t>((c.ks << 6) | 31);
        setup.amDecay = static_cast<std::uint8_t>(c.dr);
        setup.sustainRelease = 0xF0;
        driver.setUpChannel(0, setup);
        const unsigned counter = driver.core.fm().envelopeCounter();
        const int offset = driver.keyOnFrozenAtCrest(0, 0x1, frozenBlock);
        const unsigned rate = std::min(63u, 2 * c.dr + (keyCode >> (3 - c.ks)));
        const int expected = 3 * publishedDecayTicks(rate, counter, 0, 512);
        const std::vector<std::int32_t> out = driver.render(expected + 1000);
        EXPECT_NEAR(firstSampleAtOrBelow(out, offset, 512), expected, tolerance);
    }
}

TEST_F(EnvelopeOnOutput, AttackTimesFollowTheExponentialCurve)
{
    for (unsigned ar : {8u, 12u, 16u, 20u, 24u, 27u}) {
        SCOPED_TRACE(ar);
        // A key on restarts the phase, so the attacking carrier stands at phase 0.
        OperatorSetup carrier;
        carrier.keyScaleAttack = static_cast<std::uint8_t>(ar);
        CoreDriver driver;
        turnCarrierToItsCrest(driver, carrier);
        const unsigned counter = driver.core.fm().envelopeCounter();
        driver.key(0, 0x3);
        const unsigned rate = 2 * ar + (keyCode >> 3);
        const int expected = 3 * publishedAttackTicks(rate, counter);
        const std::vector<std::int32_t> out = driver.render(expected + 1000);
        int reached = -1;
        for (std::size_t i = 0; i < out.size() && reached < 0; ++i) {
            if (out[i] == crestOutput(0)) reached = static_cast<int>(i);
        }
        EXPECT_NEAR(reached, expected, tolerance);
        EXPECT_LT(out[expected / 4], crestOutput(0));
    }
}

TEST_F(EnvelopeOnOutput, ReleaseTimesUse4RRPlus2)
{
    for (unsigned rr : {4u, 7u, 10u, 13u, 15u}) {
        SCOPED_TRACE(rr);
        CoreDriver driver;
        OperatorSetup setup;
        setup.sustainRelease = static_cast<std::uint8_t>(rr);
        driver.setUpChannel(0, setup);
        driver.keyOnFrozenAtCrest(0, 0x1, frozenBlock);
        driver.render(100);
        const unsigned counter = driver.core.fm().envelopeCounter();
        driver.key(0, 0x0);
        const unsigned rate = std::min(63u, 4 * rr + 2 + (keyCode >> 3));
        const int expected = 3 * publishedDecayTicks(rate, counter, 0, 512);
        const std::vector<std::int32_t> out = driver.render(expected + 1000);
        EXPECT_NEAR(firstSampleAtOrBelow(out, 0, 512), expected, tolerance);
    }
}

TEST_F(EnvelopeOnOutput, TotalLevelStepsAre075dB)
{
    CoreDriver reference;
    reference.setUpChannel(0, OperatorSetup{});
    reference.keyOnFrozenAtCrest(0, 0x1);
    const int full = reference.render(1)[0];
    ASSERT_EQ(full, 4084);
    for (unsigned tl : {1u, 4u, 8u, 16u, 32u, 48u, 64u, 96u, 127u}) {
        SCOPED_TRACE(tl);
        CoreDriver driver;
        OperatorSetup setup;
        setup.totalLevel = static_cast<std::uint8_t>(tl);
        driver.setUpChannel(0, setup);
        driver.keyOnFrozenAtCrest(0, 0x1);
        const int level = driver.render(1)[0];
        EXPECT_EQ(level, crestOutput(static_cast<int>(8 * tl)));
        if (tl <= 32) {  // below that the output's last bit is more than 0.1 dB
            EXPECT_NEAR(decibels(level, full), -0.75 * tl, 0.1);
        }
    }
}

TEST_F(EnvelopeOnOutput, SustainLevelsAre3dBStepsAndSl15IsSilence)
{
    CoreDriver reference;
    reference.setUpChannel(0, OperatorSetup{});
    reference.keyOnFrozenAtCrest(0, 0x1);
    const int full = reference.render(1)[0];
    for (unsigned sl = 1; sl < 16; ++sl) {
        SCOPED_TRACE(sl);
        CoreDriver driver;
        OperatorSetup setup;
        setup.amDecay = 31;                                         // reach the sustain level at once
        setup.sustainRelease = static_cast<std::uint8_t>(sl << 4);  // SR 0: then hold it
        driver.setUpChannel(0, setup);
        driver.keyOnFrozenAtCrest(0, 0x1);
        const std::vector<std::int32_t> out = driver.render(2000);
        const int sustained = out.back();
        // The last decay step may overshoot the level by a few units (< 0.75 dB).
        if (sl == 15) {
            EXPECT_EQ(sustained, 0);  // 93 dB: below the output's resolution
        } else {
            EXPECT_NEAR(decibels(sustained, full), -3.0 * sl, 0.8);
            EXPECT_LE(sustained, crestOutput(static_cast<int>(32 * sl)));
        }
    }
}

TEST_F(EnvelopeOnOutput, SsgEgCyclesStepFourTimesFasterAndEndAt48dB)
{
    // Shape 8 (repeated falls) with AR 31: each cycle climbs from 0 to 0x200 with four
    // times the table's increments, then starts over at full level. Shape 8 also resets
    // the phase at each repeat, which the carrier at phase 0 does not mind.
    for (unsigned dr : {12u, 15u, 18u, 21u}) {
        SCOPED_TRACE(dr);
        OperatorSetup carrier;
        carrier.amDecay = static_cast<std::uint8_t>(dr);
        carrier.sustainRelease = 0xF0;
        carrier.ssgEg = 0x08;
        CoreDriver driver;
        turnCarrierToItsCrest(driver, carrier);
        unsigned counter = driver.core.fm().envelopeCounter();
        driver.key(0, 0x3);
        const unsigned rate = 2 * dr + (keyCode >> 3);
        std::vector<int> expectedRestarts;
        int ticks = 0;
        for (int cycle = 0; cycle < 3; ++cycle) {
            int level = 0;
            while (level < 512) {
                level += 4 * publishedIncrement(rate, counter++ & 0xFFF);
                ++ticks;
            }
            expectedRestarts.push_back(3 * ticks);
        }
        const std::vector<std::int32_t> out = driver.render(expectedRestarts.back() + 100);
        std::vector<int> restarts;
        for (std::size_t i = 1; i < out.size(); ++i) {
            if (out[i] == crestOutput(0) && out[i - 1] < crestOutput(0)) restarts.push_back(static_cast<int>(i));
        }
        ASSERT_EQ(restarts.size(), expectedRestarts.size());
        for (std::size_t k = 0; k < restarts.size(); ++k)
            EXPECT_NEAR(restarts[k], expectedRestarts[k], tolerance) << "cycle " << k;
        // Just before the restart the level has come close to 48 dB.
        EXPECT_LE(out[static_cast<std::size_t>(restarts[0] - 1)], crestOutput(512 - 8));
    }
}

TEST_F(EnvelopeOnOutput, SsgEgHoldShapesTakeTheirInversionWhileASlowAttackPasses48dB)
{
    // From silence a slow attack spends a while past 48 dB, and on every such sample a
    // hold shape sets its inversion to ATT XOR ALT. With DR 0 the level then stays at
    // 0, heard at full level without inversion and at 48 dB with it.
    struct Case
    {
        std::uint8_t shape;
        bool inverted;
    };
    const Case cases[] = {{0x9, false}, {0xB, true}, {0xD, true}, {0xF, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.shape));
        CoreDriver driver;
        OperatorSetup setup;
        setup.keyScaleAttack = 16;
        setup.sustainRelease = 0x00;
        setup.ssgEg = c.shape;
        driver.setUpChannel(0, setup);
        driver.keyOnFrozenAtCrest(0, 0x1, frozenBlock);
        const std::vector<std::int32_t> out = driver.render(20000);
        EXPECT_EQ(out.back(), c.inverted ? crestOutput(512) : crestOutput(0));
    }
}

TEST_F(EnvelopeOnOutput, SsgEgRestartShapesHoldThePhaseWhileASlowAttackIsPast48dB)
{
    // Shape 8 resets the phase on every sample its level is at or past 48 dB, the
    // samples of a slow attack from silence included: once at full level the tone runs
    // as if keyed on at the last of those samples.
    const auto keyedOn = [](std::uint8_t ssgEg, bool frozen) {
        CoreDriver driver;
        OperatorSetup setup;
        setup.keyScaleAttack = 14;
        setup.sustainRelease = 0x00;  // SL 0, SR 0: full level once the attack is done
        setup.ssgEg = ssgEg;
        driver.setUpChannel(0, setup);
        if (frozen) {
            driver.keyOnFrozenAtCrest(0, 0x1, frozenBlock);
        } else {
            driver.writeFrequency(0, 4, 1040);
            driver.key(0, 0x1);
        }
        return driver;
    };
    // The level probe (no SSG-EG, same rates): the first sample heard above 48 dB.
    CoreDriver probe = keyedOn(0, true);
    const std::vector<std::int32_t> levels = probe.render(20000);
    int firstBelow = -1;
    for (std::size_t i = 64; i < levels.size() && firstBelow < 0; ++i) {
        if (levels[i] > crestOutput(512)) firstBelow = static_cast<int>(i) + (1024 >> frozenBlock);
    }
    ASSERT_GT(firstBelow, 200);

    CoreDriver ssgEg = keyedOn(0x08, false);
    CoreDriver plain = keyedOn(0, false);
    const std::vector<std::int32_t> shifted = ssgEg.render(30000);
    const std::vector<std::int32_t> reference = plain.render(30000);
    ASSERT_EQ(levels.back(), crestOutput(0));
    const int lastReset = firstBelow - 1;
    for (int n = 25000; n < 25100; ++n)
        ASSERT_EQ(shifted[static_cast<std::size_t>(n)], reference[static_cast<std::size_t>(n - lastReset)]) << n;
}

TEST(FmEnvelope, RewritingAKeyThatIsOnChangesNothing)
{
    // A key-on write for keys already on restarts neither their phase nor their attack.
    const auto render = [](bool rewrite) {
        CoreDriver driver;
        OperatorSetup setup;
        setup.keyScaleAttack = 20;
        setup.amDecay = 8;
        setup.sustainRelease = 0x24;
        driver.setUpChannel(0, setup, 0x3C);  // FB 7, algorithm 4
        driver.writeFrequency(0, 4, 1040);
        driver.key(0, 0x5);
        std::vector<std::int32_t> out = driver.render(777);
        if (rewrite) driver.key(0, 0x5);
        const std::vector<std::int32_t> after = driver.render(2000);
        out.insert(out.end(), after.begin(), after.end());
        return out;
    };
    EXPECT_EQ(render(true), render(false));
}
}  // namespace
}  // namespace chip::test
