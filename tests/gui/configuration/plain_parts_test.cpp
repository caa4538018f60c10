/*
 * Checks the plain functions behind the configuration dialog without opening it: the choice of a
 * list index, the order of envelope texts, colour captions against palette keys, the scheme file
 * suffix and the key layout. The tests call them on literal values and share no state, so they can
 * run in any order.
 */
#include <QKeySequence>
#include <gtest/gtest.h>
#include "gui/dialogs/configuration/color_tree_items.hpp"
#include "gui/dialogs/configuration/envelope_text_order.hpp"
#include "gui/dialogs/configuration/key_maps.hpp"
#include "gui/dialogs/configuration/preferred_index.hpp"
#include "settings/color_palette_store.hpp"

namespace
{
TEST(PreferredIndexTest, TakesTheLastWantedThenTheLastFallbackThenTheFirst)
{
    // "a" stands at 0 and 2 and "c" at 3 and 4, so a search that stopped at the first match would
    // give 0 or 3. An empty list also gives 0, so the result alone does not prove that an item
    // exists.
    const std::vector<std::string> names{"a", "b", "a", "c", "c"};
    EXPECT_EQ(preferredIndex(names, std::string("a"), std::string("c")), 2);
    EXPECT_EQ(preferredIndex(names, std::string("x"), std::string("c")), 4);
    EXPECT_EQ(preferredIndex(names, std::string("x"), std::string("y")), 0);
    EXPECT_EQ(preferredIndex(std::vector<std::string>{}, std::string("a"), std::string("b")), 0);
}

TEST(EnvelopeTextOrderTest, SortsNamesByUnsignedBytes)
{
    // Where char is signed, \xC3 is negative, and comparing plain char values would put this name
    // before "FMP".
    std::vector<FMEnvelopeText> texts{{"\xC3\xA9t\xC3\xA9", {}}, {"FMP7", {}}, {"", {}}, {"FMP", {}}, {"Zed", {}}};
    sortByName(texts);
    std::vector<std::string> names;
    for (const auto& text : texts)
        names.push_back(text.name);
    // A byte above 0x7F sorts after every ASCII name, as it does in the stored settings.
    EXPECT_EQ(names, (std::vector<std::string>{"", "FMP", "FMP7", "Zed", "\xC3\xA9t\xC3\xA9"}));
}

TEST(ColorTreeItemsTest, CaptionsPairOneToOneWithTheSchemeKeysGroupByGroup)
{
    ColorPalette palette;
    const auto colors = ColorPaletteStore::schemeColors(palette);
    ASSERT_EQ(colors.size(), 52u);
    // Runs on across the groups, pairing the nth caption overall with the nth colour. The check
    // inside the loop stops before reading past the colours, and the one after it catches colours
    // left without a caption.
    size_t index = 0;
    for (const ColorTreeGroup& group : colorTreeGroups()) {
        for (size_t i = 0; i < group.items.size(); ++i, ++index) {
            ASSERT_LT(index, colors.size());
            EXPECT_TRUE(QString(colors[index].key).startsWith(QString(group.paletteGroup) + "/"))
                << colors[index].key << " under " << group.caption;
        }
    }
    EXPECT_EQ(index, colors.size());
    EXPECT_EQ(QString(colors[14].key), "PatternEditor/noteText");
    EXPECT_EQ(QString(colorTreeGroups()[0].items[14]), "Note text");
}

TEST(ColorTreeItemsTest, SchemeFilesEndInLowerCaseIni)
{
    EXPECT_EQ(colorSchemeFilePath("/s/dark"), "/s/dark.ini");
    // The suffix is compared with case, so ".INI" does not count and a second one is added.
    EXPECT_EQ(colorSchemeFilePath("/s/dark.INI"), "/s/dark.INI.ini");
    EXPECT_EQ(colorSchemeFilePath("/s/dark.txt"), "/s/dark.txt.ini");
    EXPECT_EQ(colorSchemeFilePath("/s/dark.ini"), "/s/dark.ini");
}

TEST(KeyMapsTest, OneEntryPerKeyTextAndTheLastKeyKeepsIt)
{
    // "Z" is given twice and the empty sequence twice, so five pairs leave three entries: LOW_D
    // replaces LOW_C, and LOW_F replaces LOW_E under the empty text.
    const JamKeyLayout layout = customLayoutFromKeys({{JamKey::LOW_C, QKeySequence("Z")},
                                                      {JamKey::LOW_D, QKeySequence("Z")},
                                                      {JamKey::LOW_E, QKeySequence()},
                                                      {JamKey::LOW_F, QKeySequence()},
                                                      {JamKey::HIGH_C, QKeySequence("Ctrl+Q")}});
    EXPECT_EQ(layout, (JamKeyLayout{{"Z", JamKey::LOW_D}, {"", JamKey::LOW_F}, {"Ctrl+Q", JamKey::HIGH_C}}));
    EXPECT_STREQ(shortcutActionCaption(ShortcutAction::FOCUS_ON_PATTERN), "Focus on pattern editor");
    EXPECT_STREQ(shortcutActionCaption(ShortcutAction::JAM_VOLUME_DOWN), "Jam volume down");
    EXPECT_THROW(shortcutActionCaption(static_cast<ShortcutAction>(shortcutActionCount)), std::out_of_range);
}
}  // namespace
