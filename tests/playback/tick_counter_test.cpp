#include "playback/tick_counter.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace
{
/// Starts playback the way the song player does.
void startTempoMode(TickCounter& counter, int tempo, int speed, int tickRate = 60)
{
    counter.setTickRate(tickRate);
    counter.setTempo(tempo);
    counter.setSpeed(speed);
    counter.setGrooveState(2);
    counter.resetCount();
    counter.setPlayState(true);
}

/// Ticks until `steps` whole steps have been seen and returns their lengths. The first
/// tick must be a step tick.
std::vector<int> stepLengths(TickCounter& counter, int steps)
{
    std::vector<int> lengths;
    EXPECT_EQ(counter.advance(), 0);
    int length = 1;
    while (static_cast<int>(lengths.size()) < steps) {
        const int result = counter.advance();
        EXPECT_GE(result, 0);
        if (result == 0) {
            lengths.push_back(length);
            length = 1;
        } else {
            ++length;
        }
    }
    return lengths;
}
}  // namespace

TEST(TickCounterTest, TickResultsAtDefaultTempo)
{
    TickCounter counter;
    startTempoMode(counter, 150, 6);
    std::vector<int> results;
    for (int i = 0; i < 8; ++i)
        results.push_back(counter.advance());
    EXPECT_EQ(results, (std::vector<int>{0, 5, 4, 3, 2, 1, 0, 5}));
}

TEST(TickCounterTest, StepLengthsCarryTheSinglePrecisionFraction)
{
    struct Case
    {
        int tempo;
        int speed;
        std::vector<int> lengths;
    };
    const Case cases[] = {
        {150, 6, {6, 6, 6, 6, 6, 6}},
        {300, 6, {3, 3, 3, 3}},
        {120, 6, {7, 8, 7, 8}},
        // 1.1999998 per step: the carried fraction reaches 1.0 on the sixth reload.
        {125, 6, {7, 7, 7, 7, 7, 8, 7, 7, 7, 7, 8}},
        // A negative remainder is carried as a negative fraction.
        {255, 6, {4, 4, 3, 4, 3, 4, 3}},
        // A computed length of 0 or less still lasts one tick.
        {255, 1, {1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        TickCounter counter;
        startTempoMode(counter, c.tempo, c.speed);
        EXPECT_EQ(stepLengths(counter, static_cast<int>(c.lengths.size())), c.lengths)
            << "tempo " << c.tempo << ", speed " << c.speed;
    }
}

TEST(TickCounterTest, StoppedCounterReportsStoppedAndKeepsItsPlace)
{
    TickCounter counter;
    startTempoMode(counter, 150, 6);
    EXPECT_EQ(counter.advance(), 0);
    EXPECT_EQ(counter.advance(), 5);
    counter.setPlayState(false);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(counter.advance(), -1);
    counter.setPlayState(true);
    EXPECT_EQ(counter.advance(), 4);
}

TEST(TickCounterTest, TickRateChangeShowsFromTheNextReload)
{
    TickCounter counter;
    startTempoMode(counter, 150, 6);
    EXPECT_EQ(counter.advance(), 0);
    counter.setTickRate(120);  // 12 ticks per step from the next step on
    std::vector<int> results;
    for (int i = 0; i < 7; ++i)
        results.push_back(counter.advance());
    EXPECT_EQ(results, (std::vector<int>{5, 4, 3, 2, 1, 0, 11}));
}

TEST(TickCounterTest, SpeedChangeReloadsTheCurrentStep)
{
    TickCounter counter;
    startTempoMode(counter, 150, 6);
    EXPECT_EQ(counter.advance(), 0);
    // A speed effect is read on the step tick: the step under way takes the new length.
    counter.setSpeed(3);
    std::vector<int> results;
    for (int i = 0; i < 6; ++i)
        results.push_back(counter.advance());
    EXPECT_EQ(results, (std::vector<int>{2, 1, 0, 2, 1, 0}));
}

TEST(TickCounterTest, GrooveModes)
{
    TickCounter counter;
    startTempoMode(counter, 150, 6);
    counter.setGroove({2, 4, 3});
    EXPECT_FALSE(counter.isUsedGroove());

    // Mode 1 on a step tick: the current step takes groove[0], then the groove runs on.
    EXPECT_EQ(counter.advance(), 0);
    counter.setGrooveState(1);
    EXPECT_TRUE(counter.isUsedGroove());
    std::vector<int> results;
    for (int i = 0; i < 10; ++i)
        results.push_back(counter.advance());
    EXPECT_EQ(results, (std::vector<int>{1, 0, 3, 2, 1, 0, 2, 1, 0, 1}));

    // Mode 0 keeps the current step at groove[0] and takes groove[0] again next.
    TickCounter second;
    startTempoMode(second, 150, 6);
    second.setGroove({2, 4, 3});
    EXPECT_EQ(second.advance(), 0);
    second.setGrooveState(0);
    results.clear();
    for (int i = 0; i < 8; ++i)
        results.push_back(second.advance());
    EXPECT_EQ(results, (std::vector<int>{1, 0, 1, 0, 3, 2, 1, 0}));
}

TEST(TickCounterTest, GrooveOfTwoSixesAlternates)
{
    TickCounter counter;
    startTempoMode(counter, 150, 6);
    counter.setGroove({6, 6});
    EXPECT_EQ(counter.advance(), 0);
    counter.setGrooveState(1);
    std::vector<int> results;
    for (int i = 0; i < 12; ++i)
        results.push_back(counter.advance());
    EXPECT_EQ(results, (std::vector<int>{5, 4, 3, 2, 1, 0, 5, 4, 3, 2, 1, 0}));
}

TEST(TickCounterTest, ReloadingTwiceInOneTickEqualsReloadingOnce)
{
    // Tempo 120 alternates 7 and 8 ticks: after the first step the fraction is 0.5.
    TickCounter counter;
    startTempoMode(counter, 120, 6);
    EXPECT_EQ(stepLengths(counter, 1), std::vector<int>{7});
    // On this step tick the reload already took the fraction; a speed effect and a
    // switch to tempo mode reload again from the fraction the tick began with.
    counter.setSpeed(6);
    counter.setGrooveState(2);
    std::vector<int> lengths;
    int length = 1;
    while (lengths.size() < 3) {
        if (counter.advance() == 0) {
            lengths.push_back(length);
            length = 1;
        } else {
            ++length;
        }
    }
    EXPECT_EQ(lengths, (std::vector<int>{8, 7, 8}));
}

TEST(TickCounterTest, GrooveModeClearsTheCarriedFraction)
{
    TickCounter counter;
    startTempoMode(counter, 120, 6);
    counter.setGroove({6});
    EXPECT_EQ(counter.advance(), 0);  // fraction 0.5 from here
    counter.setGrooveState(1);
    std::vector<int> results;
    for (int i = 0; i < 6; ++i)
        results.push_back(counter.advance());
    EXPECT_EQ(results, (std::vector<int>{5, 4, 3, 2, 1, 0}));
    // Back to tempo mode on this step tick: the fraction was cleared, so 7 comes
    // first (with the 0.5 kept it would have been 8).
    counter.setGrooveState(2);
    results.clear();
    for (int i = 0; i < 8; ++i)
        results.push_back(counter.advance());
    EXPECT_EQ(results, (std::vector<int>{6, 5, 4, 3, 2, 1, 0, 7}));
}

TEST(TickCounterTest, ValuesThatCannotTimeAStepAreRefused)
{
    TickCounter counter;
    startTempoMode(counter, 150, 6);
    counter.setTempo(0);
    counter.setTempo(-5);
    counter.setSpeed(0);
    counter.setTickRate(0);
    counter.setTickRate(-60);
    EXPECT_EQ(counter.getTempo(), 150);
    EXPECT_EQ(counter.getSpeed(), 6);
    EXPECT_EQ(stepLengths(counter, 3), (std::vector<int>{6, 6, 6}));

    // No groove yet: groove modes are refused and tempo mode goes on.
    counter.setGrooveState(0);
    counter.setGrooveState(1);
    counter.setGroove({});
    EXPECT_FALSE(counter.isUsedGroove());
    counter.setGrooveState(7);
    EXPECT_FALSE(counter.isUsedGroove());

    // An empty groove does not replace a usable one.
    counter.setGroove({3});
    counter.setGroove({});
    counter.setGrooveState(1);
    EXPECT_TRUE(counter.isUsedGroove());
    std::vector<int> results;
    for (int i = 0; i < 6; ++i)
        results.push_back(counter.advance());
    EXPECT_EQ(results, (std::vector<int>{2, 1, 0, 2, 1, 0}));
}

TEST(TickCounterTest, GrooveEntriesOfZeroLastOneTick)
{
    for (int state : {0, 1}) {
        TickCounter counter;
        startTempoMode(counter, 150, 6);
        counter.setGroove({0, -2});
        EXPECT_EQ(counter.advance(), 0);
        counter.setGrooveState(state);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(counter.advance(), 0) << "mode " << state;
    }
}

TEST(TickCounterTest, ExtremeValuesStayInRange)
{
    TickCounter counter;
    startTempoMode(counter, 1, 31, 1000000);
    EXPECT_GT(counter.advance(), -1);
    EXPECT_GT(counter.advance(), 0);
    counter.setTempo(2147483647);
    counter.setSpeed(2147483647);
    EXPECT_GE(counter.advance(), 0);
}
