// Rhythm channels: levels, pans and key bits flushed together.

#include <gtest/gtest.h>

#include "opna_test_support.hpp"

namespace
{
using namespace opna_test;

TEST(RhythmChannels, KeysOfAStepGoOutTogetherAtTheFlush)
{
    RecordedController opna;
    opna->keyOnRhythm(0);
    opna->keyOnRhythm(3);
    EXPECT_TRUE(opna.take().empty());
    opna->updateRegisterStates();
    // Key bits collect until the flush and share one write: channels 0 and 3 give 0x01 | 0x08 =
    // 0x09.
    EXPECT_EQ(opna.take(), (Writes{{0x10, 0x09}}));

    opna->keyOnRhythm(2);
    opna->keyOffRhythm(2);
    opna->updateRegisterStates();
    // Key-ons are written before key-offs, which carry bit 7 (0x80 | 0x04), so a channel given
    // both in one step ends up off.
    EXPECT_EQ(opna.take(), (Writes{{0x10, 0x04}, {0x10, 0x84}}));
}

TEST(RhythmChannels, LevelsAndPansShareOneRegister)
{
    RecordedController opna;
    opna->setVolumeRhythm(1, 32);
    opna->setTemporaryVolumeRhythm(1, 32);
    opna->setVolumeRhythm(1, -1);
    // Levels run from 0 to 31; a value outside that range is ignored, not clamped, and writes
    // nothing.
    EXPECT_TRUE(opna.take().empty());

    opna->setPanRhythm(4, 2);
    EXPECT_EQ(opna.take(), (Writes{{0x1C, 0x80 | 31}}));
    opna->setVolumeRhythm(4, 20);
    EXPECT_EQ(opna.take(), (Writes{{0x1C, 0x94}}));
    opna->setTemporaryVolumeRhythm(4, 7);
    opna->setPanRhythm(4, 1);
    // A pan change rewrites the whole register, so it must carry the temporary level 7, not the
    // stored 20.
    EXPECT_EQ(opna.take(), (Writes{{0x1C, 0x87}, {0x1C, 0x47}}));

    opna->setMasterVolumeRhythm(40);
    EXPECT_EQ(opna.take(), (Writes{{0x11, 40}}));
}

TEST(RhythmChannels, TemporaryVolumeLastsUntilTheNextKeyOn)
{
    RecordedController opna;
    opna->setTemporaryVolumeRhythm(0, 5);
    opna.take();
    opna->keyOnRhythm(0);
    // The key-on restores level 31 at once (0xC0 | 31), ahead of the key bit, which waits for the
    // flush.
    EXPECT_EQ(opna.take(), (Writes{{0x18, 0xDF}}));
    opna->updateRegisterStates();
    opna.take();
    opna->keyOnRhythm(0);  // nothing to restore now
    EXPECT_TRUE(opna.take().empty());
}

TEST(RhythmChannels, RetriggerStrikesAgainWithAnOptionalVolumeStep)
{
    RecordedController opna;
    opna->retriggerRhythm(5, 0);
    EXPECT_TRUE(opna.take().empty());
    opna->updateRegisterStates();
    EXPECT_EQ(opna.take(), (Writes{{0x10, 0x20}}));

    opna->retriggerRhythm(5, -10);
    opna->retriggerRhythm(5, -30);
    // Steps add up and stop at the range ends: 31 - 10 = 21, then 21 - 30 gives 0.
    EXPECT_EQ(opna.take(), (Writes{{0x1D, 0xC0 | 21}, {0x1D, 0xC0}}));
    opna->retriggerRhythm(5, 50);
    EXPECT_EQ(opna.take(), (Writes{{0x1D, 0xDF}}));
}

TEST(RhythmChannels, MutedChannelTakesSettingsButStrikesNothing)
{
    RecordedController opna;
    opna->setMuteState(SoundSource::RHYTHM, 1, true);
    opna.take();
    opna->keyOnRhythm(1);
    opna->retriggerRhythm(1, -3);
    opna->updateRegisterStates();
    EXPECT_TRUE(opna.take().empty());

    opna->setVolumeRhythm(1, 10);
    opna->setPanRhythm(1, 1);
    opna->keyOffRhythm(1);
    opna->updateRegisterStates();
    // Muting holds back strikes only: level, pan and the key-off (0x80 | 0x02) still reach the
    // chip.
    EXPECT_EQ(opna.take(), (Writes{{0x19, 0xCA}, {0x19, 0x4A}, {0x10, 0x82}}));
}
}  // namespace
