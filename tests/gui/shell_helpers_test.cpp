/*
 * Checks that a scope guard raises and lowers a bool flag, and that key texts become the expected
 * QKeySequence.
 */
#include <gtest/gtest.h>
#include "gui/widgets/event_guard.hpp"
#include "gui/widgets/to_key_sequence.hpp"

TEST(EventGuardTest, RaisesTheFlagForItsScopeAndLowersIt)
{
    bool updating = false;
    {
        EventGuard guard(updating);
        EXPECT_TRUE(updating);
        {
            EventGuard inner(updating);
        }
        EXPECT_FALSE(updating);  // lowered by the inner guard, not restored
    }
    EXPECT_FALSE(updating);
    // A flag that was already set before the guard is lowered as well, so code after the scope
    // can't rely on its earlier value.
    updating = true;
    {
        EventGuard guard(updating);
    }
    EXPECT_FALSE(updating);
}

TEST(ToKeySequenceTest, ReadsTheConfiguredKeyTexts)
{
    EXPECT_EQ(toKeySequence("Ctrl+N"), QKeySequence(Qt::CTRL | Qt::Key_N));
    EXPECT_EQ(toKeySequence("Shift+F4"), QKeySequence(Qt::SHIFT | Qt::Key_F4));
    EXPECT_EQ(toKeySequence("Alt+Left"), QKeySequence(Qt::ALT | Qt::Key_Left));
    // The first plus sign separates the Num prefix, which becomes the keypad modifier, from the
    // asterisk key.
    EXPECT_EQ(toKeySequence("Num+*"), QKeySequence(Qt::KeypadModifier | Qt::Key_Asterisk));
    EXPECT_EQ(toKeySequence("Ctrl+PgDown"), QKeySequence(Qt::CTRL | Qt::Key_PageDown));
    EXPECT_EQ(toKeySequence("-"), QKeySequence(Qt::Key_Minus));
    EXPECT_EQ(toKeySequence("^"), QKeySequence(Qt::Key_AsciiCircum));
    EXPECT_TRUE(toKeySequence("").isEmpty());
    // The UTF-8 bytes are a small e with acute, U+00E9; the sequence holds the capital, U+00C9.
    EXPECT_EQ(toKeySequence("Ctrl+\xc3\xa9").toString(QKeySequence::NativeText), QString("Ctrl+") + QChar(0xc9));
}
