/*
 * Follows a key press from its Qt key code, through the layout chosen in a Configuration, to a
 * JamKey. The tests cover the built-in layouts, the table behind them that gives the text for each
 * jam key, and the two ways a lookup can fail. An unmapped key throws std::invalid_argument, an
 * unknown layout std::out_of_range.
 */
#include <memory>
#include <stdexcept>
#include <QKeySequence>
#include <gtest/gtest.h>
#include "settings/configuration.hpp"

namespace
{
// The configuration stores the layout as a plain int, hence the cast.
std::shared_ptr<Configuration> configurationWithLayout(KeyboardLayout layout)
{
    auto config = std::make_shared<Configuration>();
    config->setNoteEntryLayout(static_cast<int>(layout));
    return config;
}

TEST(KeyboardLayoutTest, LooksUpKeysOfEachBuiltInLayout)
{
    struct Case
    {
        KeyboardLayout layout;
        int key;
        JamKey expected;
    };
    // The rows favour keys whose meaning depends on the layout. Z is LOW_C in QWERTY but HIGH_A in
    // QWERTZ, and the comma is LOW_HIGH_C in QWERTY but LOW_B in AZERTY. For AZERTY the upper row
    // is looked up by its characters, such as Key_Eacute, not by digits.
    const Case cases[] = {
        {KeyboardLayout::QWERTY, Qt::Key_Z, JamKey::LOW_C},
        {KeyboardLayout::QWERTY, Qt::Key_Q, JamKey::HIGH_C},
        {KeyboardLayout::QWERTY, Qt::Key_Comma, JamKey::LOW_HIGH_C},
        {KeyboardLayout::QWERTY, Qt::Key_9, JamKey::HIGH_HIGH_CS},
        {KeyboardLayout::QWERTY, Qt::Key_Y, JamKey::HIGH_A},
        {KeyboardLayout::QWERTZ, Qt::Key_Y, JamKey::LOW_C},
        {KeyboardLayout::QWERTZ, Qt::Key_Z, JamKey::HIGH_A},
        {KeyboardLayout::QWERTZ, Qt::Key_Period, JamKey::LOW_HIGH_D},
        {KeyboardLayout::AZERTY, Qt::Key_W, JamKey::LOW_C},
        {KeyboardLayout::AZERTY, Qt::Key_Comma, JamKey::LOW_B},
        {KeyboardLayout::AZERTY, Qt::Key_Semicolon, JamKey::LOW_HIGH_C},
        {KeyboardLayout::AZERTY, Qt::Key_A, JamKey::HIGH_C},
        {KeyboardLayout::AZERTY, Qt::Key_Eacute, JamKey::HIGH_CS},
        {KeyboardLayout::AZERTY, Qt::Key_QuoteDbl, JamKey::HIGH_DS},
        {KeyboardLayout::AZERTY, Qt::Key_ParenLeft, JamKey::HIGH_FS},
        {KeyboardLayout::AZERTY, Qt::Key_Minus, JamKey::HIGH_GS},
        {KeyboardLayout::AZERTY, Qt::Key_Egrave, JamKey::HIGH_AS},
        {KeyboardLayout::AZERTY, Qt::Key_Ccedilla, JamKey::HIGH_HIGH_CS},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(lookUpJamKey(c.key, configurationWithLayout(c.layout)), c.expected)
            << "layout " << static_cast<int>(c.layout) << " key " << std::hex << c.key;
    }
}

TEST(KeyboardLayoutTest, BuiltInLayoutsGiveEveryJamKeyItsOwnText)
{
    const auto& layouts = builtInKeyboardLayouts();
    for (const auto& [layout, keys] : layouts) {
        // A layout is a map keyed by text, so two jam keys with the same text would fall into one
        // entry and the size would drop below 30.
        ASSERT_EQ(keys.size(), 30u) << "two jam keys share a text in layout " << static_cast<int>(layout);
        for (const auto& [text, key] : keys) {
            EXPECT_EQ(builtInKeyText(layout, key), text);
            // Every text is a single key, so that a key press can match it exactly.
            EXPECT_EQ(QKeySequence(QString::fromUtf8(text.c_str()), QKeySequence::NativeText).count(), 1) << text;
        }
    }

    int differences = 0;
    // Walks the jam keys by number, so the keyboard keys have to be the first values of the enum,
    // from 0 up to the count; builtInKeyText throws for a key outside the table.
    for (int32_t i = 0; i < keyboardJamKeyCount; ++i) {
        const auto key = static_cast<JamKey>(i);
        if (builtInKeyText(KeyboardLayout::QWERTY, key) != builtInKeyText(KeyboardLayout::QWERTZ, key)) ++differences;
    }
    // Swapping two letters changes two jam keys: LOW_C goes from Z to Y and HIGH_A from Y to Z.
    EXPECT_EQ(differences, 2);                                                       // only the swapped Y and Z
    EXPECT_EQ(builtInKeyText(KeyboardLayout::AZERTY, JamKey::HIGH_CS), "\xC3\x89");  // É, two UTF-8 bytes
    EXPECT_THROW(builtInKeyText(KeyboardLayout::QWERTY, JamKey::MIDI_KEY), std::out_of_range);
    EXPECT_THROW(builtInKeyText(KeyboardLayout::CUSTOM, JamKey::LOW_C), std::out_of_range);
}

TEST(KeyboardLayoutTest, ReportsUnmappedKeysAndLayouts)
{
    // EXPECT_THROW would check only the type, so the exception is caught by hand to compare its
    // message too. ADD_FAILURE covers a lookup that returns normally.
    const auto expectUnmappedKey = [](const std::shared_ptr<Configuration>& config, int key) {
        try {
            lookUpJamKey(key, config);
            ADD_FAILURE() << "key " << std::hex << key << " was mapped";
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "Unmapped key");
        }
    };

    // The custom layout stays empty until the settings file or the dialog fills it.
    const auto fresh = configurationWithLayout(KeyboardLayout::CUSTOM);
    for (int key : {Qt::Key_Z, Qt::Key_Q, Qt::Key_Comma, Qt::Key_Space})
        expectUnmappedKey(fresh, key);
    // A complete built-in layout still leaves keys such as F1 without a jam key.
    expectUnmappedKey(configurationWithLayout(KeyboardLayout::QWERTY), Qt::Key_F1);

    // Only an exact match counts: a text with a modifier or naming two keys never matches
    // the bare key code the callers pass.
    const auto custom = configurationWithLayout(KeyboardLayout::CUSTOM);
    custom->setCustomLayout(
        {{"Ctrl+Z", JamKey::LOW_C}, {"X, C", JamKey::LOW_D}, {"", JamKey::LOW_E}, {"M", JamKey::LOW_B}});
    expectUnmappedKey(custom, Qt::Key_Z);
    expectUnmappedKey(custom, Qt::Key_X);
    // The plain "M" beside the unusable texts shows that the custom layout is really searched, and
    // that those texts do not disturb the other entries.
    EXPECT_EQ(lookUpJamKey(Qt::Key_M, custom), JamKey::LOW_B);

    // One number past the last layout and one before the first. Key_Z is mapped in the built-in
    // layouts, so only the layout can be the reason for the exception.
    for (int layout : {4, -1}) {
        auto config = std::make_shared<Configuration>();
        config->setNoteEntryLayout(layout);
        try {
            lookUpJamKey(Qt::Key_Z, config);
            ADD_FAILURE() << "layout " << layout << " was found";
        } catch (const std::out_of_range& e) {
            EXPECT_STREQ(e.what(), "Unmapped Layout");
        }
    }
}
}  // namespace
