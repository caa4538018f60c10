/*
 * Checks the shared behaviour of the FM envelope, the FM LFO and the ADPCM sample: default
 * content, edit detection, cloning, equality and the record of which instruments use them. Each
 * test builds its own objects, so none depends on another's state. The recurring idea is that
 * content, placement and users are separate: edits are judged against the default content, while
 * users are neither cloned nor compared. Out-of-range keys are checked down to the exception text
 * through expectError.
 */
#include <gtest/gtest.h>

#include "expect_error.hpp"
#include "instrument/envelope_fm.hpp"
#include "instrument/lfo_fm.hpp"
#include "instrument/sample_adpcm.hpp"

namespace
{
using P = FMEnvelopeParameter;

// Turns a parameter name and an operator from 1 to 4 into the enum's number. For example, SR of
// operator 3 is 2 + 9 * 2 + 2 = 22. An unknown name gives -1, which is no valid key.
int paramOf(const char* name, int op)
{
    // AR of operator n is 2 + 9 (n - 1); the others follow in the order AR..DT.
    static const std::string order[] = {"AR", "DR", "SR", "RR", "SL", "TL", "KS", "ML", "DT"};
    for (int i = 0; i < 9; ++i) {
        if (order[i] == name) return 2 + 9 * (op - 1) + i;
    }
    return -1;
}
}  // namespace

TEST(EnvelopeFMTest, NewEnvelopeHoldsTheDefaultVoice)
{
    EnvelopeFM env(3);
    EXPECT_EQ(3, env.getNumber());
    EXPECT_EQ(4, env.getParameterValue(P::AL));
    EXPECT_EQ(0, env.getParameterValue(P::FB));
    for (int op = 1; op <= 4; ++op) {
        SCOPED_TRACE(op);
        auto get = [&](const char* name) { return env.getParameterValue(static_cast<P>(paramOf(name, op))); };
        EXPECT_EQ(31, get("AR"));
        EXPECT_EQ(0, get("DR"));
        EXPECT_EQ(0, get("SR"));
        EXPECT_EQ(7, get("RR"));
        EXPECT_EQ(0, get("SL"));
        // Operators 1 and 3 start at 32, operators 2 and 4 at 0.
        EXPECT_EQ(op % 2 == 1 ? 32 : 0, get("TL"));
        EXPECT_EQ(0, get("KS"));
        EXPECT_EQ(0, get("ML"));
        EXPECT_EQ(0, get("DT"));
        // DT of operator 4 is number 37, so these are the four keys right after it, 38 to 41. They
        // start at -1 rather than 0.
        EXPECT_EQ(-1, env.getParameterValue(static_cast<P>(37 + op)));
        // Operators count from 1 in the parameter numbers but from 0 in the enable calls.
        EXPECT_TRUE(env.getOperatorEnabled(op - 1));
    }
    EXPECT_FALSE(env.isEdited());
    EXPECT_FALSE(env.isUserInstrument());
}

TEST(EnvelopeFMTest, EditedIsJudgedFromTheContentEachTime)
{
    EnvelopeFM env(0);
    env.setParameterValue(P::TL2, 100);
    EXPECT_TRUE(env.isEdited());
    // Zero is the default TL of operator 2, so writing it back makes the envelope unedited again.
    // A flag set by the first write would fail here.
    env.setParameterValue(P::TL2, 0);
    EXPECT_FALSE(env.isEdited());

    env.setOperatorEnabled(2, false);
    EXPECT_TRUE(env.isEdited());
    EXPECT_FALSE(env.getOperatorEnabled(2));
    env.setOperatorEnabled(2, true);
    EXPECT_FALSE(env.isEdited());

    // Changes a parameter, an operator switch and the users together, to show that clearing resets
    // the first two and leaves the third.
    env.setParameterValue(P::SSGEG4, 8);
    env.setOperatorEnabled(0, false);
    env.registerUserInstrument(7);
    env.clearParameters();
    EXPECT_FALSE(env.isEdited());
    EXPECT_EQ(0, env.getNumber());
    EXPECT_TRUE(env.isUserInstrument()) << "clearing keeps the users";
}

TEST(EnvelopeFMTest, OutOfRangeKeysRaiseTheStandardTexts)
{
    EnvelopeFM env(0);
    // Key 42 is the first one past the last valid key, 41.
    expectError<std::out_of_range>([&] { env.getParameterValue(static_cast<P>(42)); }, mapAtMessage);
    expectError<std::out_of_range>([&] { env.setParameterValue(static_cast<P>(-1), 1); }, mapAtMessage);
    // Four operators make 4 the first bad index. The expected text is the one libstdc++'s bitset
    // raises, so it is tied to that library.
    expectError<std::out_of_range>([&] { env.getOperatorEnabled(4); },
                                   "bitset::test: __position (which is 4) >= _Nb (which is 4)");
    expectError<std::out_of_range>([&] { env.setOperatorEnabled(4, true); },
                                   "bitset::set: __position (which is 4) >= _Nb (which is 4)");
}

TEST(EnvelopeFMTest, CloneCopiesContentButNoUsers)
{
    EnvelopeFM env(9);
    env.setParameterValue(P::FB, 5);
    env.setOperatorEnabled(1, false);
    env.registerUserInstrument(2);
    auto copy = env.clone();
    EXPECT_EQ(9, copy->getNumber());
    EXPECT_EQ(5, copy->getParameterValue(P::FB));
    EXPECT_FALSE(copy->getOperatorEnabled(1));
    EXPECT_FALSE(copy->isUserInstrument());
    // Equality holds although the original has a user and the copy has none.
    EXPECT_TRUE(*copy == env);
    // Changing the copy must not reach the original, which shows that they share no parameter
    // storage.
    copy->setParameterValue(P::FB, 6);
    EXPECT_EQ(5, env.getParameterValue(P::FB));
}

TEST(LFOFMTest, DefaultsAreZeroAndAnyChangeIsAnEdit)
{
    for (int p = 0; p < 8; ++p) {
        SCOPED_TRACE(p);
        // A fresh LFO for each parameter keeps an earlier edit from hiding one that goes
        // unnoticed.
        LFOFM lfo(1);
        EXPECT_EQ(0, lfo.getParameterValue(static_cast<LFOFMParameter>(p)));
        EXPECT_FALSE(lfo.isEdited());
        lfo.setParameterValue(static_cast<LFOFMParameter>(p), 1);
        EXPECT_TRUE(lfo.isEdited());
        lfo.clearParameters();
        EXPECT_FALSE(lfo.isEdited());
    }
    LFOFM lfo(1);
    expectError<std::out_of_range>([&] { lfo.getParameterValue(static_cast<LFOFMParameter>(8)); }, mapAtMessage);
    lfo.setParameterValue(LFOFMParameter::PMS, 3);
    lfo.registerUserInstrument(4);
    auto copy = lfo.clone();
    EXPECT_EQ(3, copy->getParameterValue(LFOFMParameter::PMS));
    EXPECT_FALSE(copy->isUserInstrument());
}

TEST(SampleADPCMTest, EditedIgnoresTheChipAddresses)
{
    SampleADPCM sample(0);
    EXPECT_EQ(60, sample.getRootKeyNumber());
    EXPECT_EQ(0x49CD, sample.getRootDeltaN());
    EXPECT_FALSE(sample.isRepeatable());
    // The default sample is one zero byte, not an empty list. That is why storing {0} below counts
    // as unedited and storing {} as edited.
    EXPECT_EQ(std::vector<std::uint8_t>{0}, sample.getSamples());
    EXPECT_FALSE(sample.isEdited());

    sample.setStartAddress(0x20);
    sample.setStopAddress(0x40);
    EXPECT_FALSE(sample.isEdited());

    sample.storeSamples({1});
    EXPECT_TRUE(sample.isEdited());
    EXPECT_EQ(0x20u, sample.getStartAddress()) << "storing keeps the placement";
    sample.storeSamples({0});
    EXPECT_FALSE(sample.isEdited());
    sample.storeSamples({});
    EXPECT_TRUE(sample.isEdited()) << "an empty sample is not the default one";

    // Unlike storing new samples, clearing them also resets both addresses to 0.
    sample.clearSample();
    EXPECT_EQ(0u, sample.getStartAddress());
    EXPECT_EQ(0u, sample.getStopAddress());
    EXPECT_FALSE(sample.isEdited());

    sample.setRepeatEnabled(true);
    EXPECT_TRUE(sample.isEdited());
    sample.clearParameters();
    EXPECT_FALSE(sample.isEdited());
    sample.setRootKeyNumber(61);
    EXPECT_TRUE(sample.isEdited());
    // Clears the changed root key first, so that the next check can only pass because of the
    // delta-N.
    sample.clearParameters();
    sample.setRootDeltaN(1);
    EXPECT_TRUE(sample.isEdited());
}

TEST(SampleADPCMTest, EqualityComparesSoundNotPlacement)
{
    SampleADPCM a(1), b(2);
    a.storeSamples({1, 2, 3});
    b.storeSamples({1, 2, 3});
    a.setStartAddress(5);
    b.setStartAddress(900);
    EXPECT_TRUE(a == b);
    b.storeSamples({1, 2});
    EXPECT_FALSE(a == b);
    // Makes the samples equal again, so that only the repeat setting can tell the two apart.
    b.storeSamples({1, 2, 3});
    b.setRepeatEnabled(true);
    EXPECT_FALSE(a == b);

    a.registerUserInstrument(3);
    auto copy = a.clone();
    EXPECT_EQ(1, copy->getNumber());
    // The clone takes over the start address even though equality ignores it, so this needs its
    // own check.
    EXPECT_EQ(5u, copy->getStartAddress());
    EXPECT_FALSE(copy->isUserInstrument());
    EXPECT_TRUE(*copy == a);
}

// An instrument may register more than once, and each deregistration takes back a single use. The
// property counts as used until the last one is gone.
TEST(PropertyUsersTest, UsersAreAMultisetOfUses)
{
    LFOFM lfo(0);
    lfo.registerUserInstrument(5);
    lfo.registerUserInstrument(2);
    lfo.registerUserInstrument(5);
    EXPECT_EQ((std::multiset<int>{2, 5, 5}), lfo.getUserInstruments());

    // One of the two 5s has to stay; erasing by value from a multiset would remove both.
    lfo.deregisterUserInstrument(5);
    EXPECT_EQ((std::multiset<int>{2, 5}), lfo.getUserInstruments());
    lfo.deregisterUserInstrument(9);  // not a user: nothing happens
    EXPECT_EQ((std::multiset<int>{2, 5}), lfo.getUserInstruments());

    lfo.deregisterUserInstrument(5);
    lfo.deregisterUserInstrument(2);
    EXPECT_FALSE(lfo.isUserInstrument());

    lfo.registerUserInstrument(1);
    lfo.clearUserInstruments();
    EXPECT_FALSE(lfo.isUserInstrument());
}
