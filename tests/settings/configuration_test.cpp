/*
 * Pins down what a newly built Configuration holds and how little its setters check. The first two
 * tests and the last compare defaults with literal tables: numbers, flags, shortcuts, key layouts
 * and the built-in FM envelope text formats. The remaining one writes odd values and reads them
 * back unchanged. Every test builds its own Configuration, so the tests share no state and may run
 * in any order. A changed default has to be changed here too.
 */
#include <functional>
#include <set>
#include <gtest/gtest.h>
#include "settings/configuration.hpp"

namespace
{
using T = FMEnvelopeTextType;

TEST(ConfigurationTest, ScalarDefaults)
{
    const Configuration c;
    // One row of the table below. A std::function can hold member function pointers with different
    // integer return types as well as lambdas, and it widens each result to long long, so that one
    // loop can compare signed and unsigned options alike.
    struct IntDefault
    {
        const char* name;
        std::function<long long(const Configuration&)> get;
        long long value;
    };
    const IntDefault ints[] = {
        {"mainWindowWidth", &Configuration::getMainWindowWidth, 930},
        {"mainWindowHeight", &Configuration::getMainWindowHeight, 780},
        {"mainWindowX", &Configuration::getMainWindowX, -1},
        {"mainWindowVerticalSplit", &Configuration::getMainWindowVerticalSplit, -1},
        {"instrumentFMWindowHeight", &Configuration::getInstrumentFMWindowHeight, 750},
        {"instrumentSSGWindowHeight", &Configuration::getInstrumentSSGWindowHeight, 390},
        {"instrumentDrumkitWindowWidth", &Configuration::getInstrumentDrumkitWindowWidth, 590},
        {"instrumentDrumkitWindowHorizontalSplit", &Configuration::getInstrumentDrumkitWindowHorizontalSplit, -1},
        {"subToolbarNumber", &Configuration::getSubToolbarNumber, 1},
        {"subToolbarY", &Configuration::getSubToolbarY, -1},
        {"pageJumpLength",
         [](const Configuration& config) { return static_cast<long long>(config.getPageJumpLength()); }, 4},
        {"editableStep", [](const Configuration& config) { return static_cast<long long>(config.getEditableStep()); },
         1},
        {"frameRate", &Configuration::getFrameRate, 30},
        {"noteEntryLayout", &Configuration::getNoteEntryLayout, 1},
        {"emulator", &Configuration::getEmulator, 1},
        {"sampleRate", &Configuration::getSampleRate, 44100},
        {"bufferLength", [](const Configuration& config) { return static_cast<long long>(config.getBufferLength()); },
         40},
        {"mixerVolumeMaster", &Configuration::getMixerVolumeMaster, 100},
        {"orderListRowsFontSize", &Configuration::getOrderListRowsFontSize, 10},
    };
    // All rows share this one assertion, so the streamed name is what tells which option failed.
    for (const auto& entry : ints)
        EXPECT_EQ(entry.get(c), entry.value) << entry.name;

    // The options that start switched off; every other flag starts on.
    const std::set<std::string> offFlags = {"mainWindowMaximized",
                                            "instrumentMask",
                                            "hasBreakBeforeMainToolbar",
                                            "hasBreakBeforeSubToolbar",
                                            "dontSelectOnDoubleClick",
                                            "moveCursorToRight",
                                            "retrieveChannelState",
                                            "showFMDetuneAsSigned",
                                            "overwriteUnusedUnedited",
                                            "writeOnlyUsedSamples",
                                            "reflectInstNumChange",
                                            "restoreTrackVisibility",
                                            "midiEnabled"};
    // These getters have the same signature, so plain member pointers are enough here. A new flag
    // needs a row in this table, and its name in offFlags as well if it starts off.
    const std::pair<const char*, bool (Configuration::*)() const> flags[] = {
        {"mainWindowMaximized", &Configuration::getMainWindowMaximized},
        {"followMode", &Configuration::getFollowMode},
        {"instrumentMask", &Configuration::getInstrumentMask},
        {"volumeMask", &Configuration::getVolumeMask},
        {"visibleWaveView", &Configuration::getVisibleWaveView},
        {"hasBreakBeforeMainToolbar", &Configuration::getHasBreakBeforeMainToolbar},
        {"hasBreakBeforeSubToolbar", &Configuration::getHasBreakBeforeSubToolbar},
        {"warpCursor", &Configuration::getWarpCursor},
        {"backupModule", &Configuration::getBackupModule},
        {"dontSelectOnDoubleClick", &Configuration::getDontSelectOnDoubleClick},
        {"reverseFMVolumeOrder", &Configuration::getReverseFMVolumeOrder},
        {"moveCursorToRight", &Configuration::getMoveCursorToRight},
        {"retrieveChannelState", &Configuration::getRetrieveChannelState},
        {"showFMDetuneAsSigned", &Configuration::getShowFMDetuneAsSigned},
        {"fill00ToEffectValue", &Configuration::getFill00ToEffectValue},
        {"overwriteUnusedUnedited", &Configuration::getOverwriteUnusedUnedited},
        {"writeOnlyUsedSamples", &Configuration::getWriteOnlyUsedSamples},
        {"reflectInstNumChange", &Configuration::getReflectInstNumChange},
        {"fixJammingVolume", &Configuration::getFixJammingVolume},
        {"muteHiddenTracks", &Configuration::getMuteHiddenTracks},
        {"restoreTrackVisibility", &Configuration::getRestoreTrackVisibility},
        {"keyRepetition", &Configuration::getKeyRepetition},
        {"midiEnabled", &Configuration::getMidiEnabled},
    };
    // The expected value comes from the name alone: "midiEnabled" is in offFlags, so its count is
    // 1 and false is expected, while "followMode" is not, so its count is 0 and true is expected.
    // The spelling must therefore be the same in both tables, or the row expects the flag to be
    // on.
    for (const auto& [name, get] : flags)
        EXPECT_EQ((c.*get)(), offFlags.count(name) == 0) << name;

    EXPECT_EQ(c.getMixerVolumeFM(), 0.0);
    EXPECT_TRUE(c.getSoundAPI().empty());
    EXPECT_TRUE(c.getPatternEditorHeaderFont().empty());
}

TEST(ConfigurationTest, ShortcutsAndLayoutsStartComplete)
{
    const Configuration c;
    const auto shortcuts = c.getKeyboardShortcuts();
    // Adding or removing a shortcut action changes this count and the one for the stored names
    // below; the two tables must keep the same 69 entries.
    ASSERT_EQ(shortcuts.size(), 69u);
    EXPECT_EQ(shortcuts.at(ShortcutAction::KEY_OFF), "-");
    EXPECT_EQ(shortcuts.at(ShortcutAction::PLAY_FROM_MARKER), "Ctrl+F7");
    EXPECT_EQ(shortcuts.at(ShortcutAction::FOCUS_ON_PATTERN), "F2");
    EXPECT_EQ(shortcuts.at(ShortcutAction::COARSE_INCREASE_VALUES), "Shift+F4");
    // An action without a default key still has an entry, with an empty text. Were the entry left
    // out, at() would throw instead.
    EXPECT_EQ(shortcuts.at(ShortcutAction::PLAY), "");
    EXPECT_EQ(shortcuts.at(ShortcutAction::JAM_VOLUME_DOWN), "");

    const auto& names = shortcutActionStoredNames();
    EXPECT_EQ(names.size(), 69u);
    EXPECT_EQ(names.at(ShortcutAction::FOCUS_ON_PATTERN), "ocusOnPattern");
    EXPECT_EQ(names.at(ShortcutAction::COARSE_INCREASE_VALUES), "coarseIncreaseValuse");
    EXPECT_EQ(names.at(ShortcutAction::DISP_EFFECT_LIST), "dispEffectList");

    const auto& layouts = c.getMappingLayouts();
    // The custom layout counts as one of the four although it starts empty, so a lookup can tell
    // an empty layout from an unknown one.
    ASSERT_EQ(layouts.size(), 4u);
    EXPECT_TRUE(c.getCustomLayout().empty());
    for (auto layout : {KeyboardLayout::QWERTY, KeyboardLayout::QWERTZ, KeyboardLayout::AZERTY}) {
        // The layout number is streamed because the three layouts pass through the same line; at()
        // throws if one of them is missing altogether.
        EXPECT_EQ(layouts.at(layout).size(), 30u) << static_cast<int>(layout);
    }
}

TEST(ConfigurationTest, ValuesAreStoredWithoutValidation)
{
    Configuration c;
    // No layout has the number 4, yet the setter takes it. The error appears only on use, when
    // lookUpJamKey throws for a layout it cannot find.
    c.setNoteEntryLayout(4);
    c.setEmulator(-3);
    c.setRealChipInterface(9);
    c.setSampleRate(0);
    EXPECT_EQ(c.getNoteEntryLayout(), 4);
    EXPECT_EQ(c.getEmulator(), -3);
    EXPECT_EQ(c.getRealChipInterface(), 9);
    EXPECT_EQ(c.getSampleRate(), 0u);

    const JamKeyLayout custom = {{"A", JamKey::LOW_C}, {"B", JamKey::HIGH_HIGH_D}};
    c.setCustomLayout(custom);
    EXPECT_EQ(c.getCustomLayout(), custom);
    // Setting a custom layout replaces the content of the existing entry and adds no fifth one.
    EXPECT_EQ(c.getMappingLayouts().size(), 4u);
}

TEST(ConfigurationTest, BuiltInFMEnvelopeTextFormats)
{
    // Plain auto copies the list, so it stays valid after the temporary Configuration is destroyed
    // at the end of this statement.
    const auto texts = Configuration().getFMEnvelopeTexts();
    const std::pair<const char*, size_t> expected[] = {{"PMD", 43},    {"FMP", 39},   {"FMP7", 43},   {"VOPM", 61},
                                                       {"NRTDRV", 48}, {"MXDRV", 48}, {"MMLDRV", 47}, {"MUCOM88", 39}};
    // The loop indexes expected with the same i, and the checks below reach texts[7], so a list of
    // another length has to stop the test here.
    ASSERT_EQ(texts.size(), 8u);
    for (size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(texts[i].name, expected[i].first);
        // Each format names codes 1 to 38 once, so the size shows how many other entries it has:
        // 43 - 38 = 5 for PMD, 39 - 38 = 1 for FMP and 61 - 38 = 23 for VOPM.
        EXPECT_EQ(texts[i].order.size(), expected[i].second) << expected[i].first;
    }

    const auto& pmd = texts[0].order;
    EXPECT_EQ(std::vector<T>(pmd.begin(), pmd.begin() + 4), (std::vector<T>{T::SKIP, T::AL, T::FB, T::AR1}));
    EXPECT_EQ(pmd[11], T::DT1);
    EXPECT_EQ(pmd[12], T::SKIP);
    EXPECT_EQ(pmd[13], T::AR2);
    // The number of an enumerator is not its place in a format: AR2 has the value 12 but stands at
    // index 13 in PMD. The value is pinned because the last loop of this test casts plain numbers
    // to the enum.
    EXPECT_EQ(static_cast<int>(pmd[13]), 12);
    EXPECT_EQ(pmd[41], T::DT4);
    EXPECT_EQ(pmd[42], T::SKIP);

    const auto& fmp = texts[1].order;
    EXPECT_EQ(fmp[1], T::AR1);
    // FMP keeps AL and FB for the end, at 37 and 38, the last two of its 39 entries. MXDRV does so
    // as well, but with one SKIP after them.
    EXPECT_EQ(fmp[36], T::DT4);
    EXPECT_EQ(fmp[37], T::AL);
    EXPECT_EQ(fmp[38], T::FB);

    // VOPM and MUCOM88 list the feedback before the algorithm.
    const auto& vopm = texts[3].order;
    EXPECT_EQ(vopm[7], T::FB);
    EXPECT_EQ(vopm[8], T::AL);
    EXPECT_EQ(vopm[14], T::AR1);
    EXPECT_EQ(vopm[58], T::DT4);
    const auto& mucom = texts[7].order;
    EXPECT_EQ(std::vector<T>(mucom.begin(), mucom.begin() + 4), (std::vector<T>{T::SKIP, T::FB, T::AL, T::AR1}));

    const auto& mxdrv = texts[5].order;
    EXPECT_EQ(mxdrv[45], T::AL);
    EXPECT_EQ(mxdrv[46], T::FB);
    EXPECT_EQ(mxdrv[47], T::SKIP);

    // Every format names each of the 39 parameters but Skip exactly once.
    for (const auto& text : texts) {
        // A multiset keeps duplicates, so a parameter left out counts 0 and one listed twice
        // counts 2; both fail. SKIP is not among the codes tried, since a format may repeat it.
        std::multiset<T> codes(text.order.begin(), text.order.end());
        for (int code = 1; code <= 38; ++code) {
            EXPECT_EQ(codes.count(static_cast<T>(code)), 1u) << text.name << " code " << code;
        }
    }
}
}  // namespace
