/*
 * Checks how ConfigurationStore carries a Configuration to the settings file and back: the round
 * trip, the key names, keys of older versions, fallbacks for missing or unusable values, and what
 * a failed save leaves behind. A test saves a Configuration or plants keys with writeIni or
 * writeRawFile, then loads into another Configuration and compares what its getters return.
 * SettingsFileTransaction gives a direct look at the stored keys. Steps of one test share the same
 * path, and keys already in the file survive a save, so tests that need a clean start remove the
 * file in between.
 */
#include <cstdint>
#include <functional>
#include <memory>
#include <QStringList>
#include "settings/configuration_store.hpp"
#include "settings/settings_file_transaction.hpp"
#include "settings_folder.hpp"

namespace
{
using T = FMEnvelopeTextType;

// Holds the fully changed Configuration that the round-trip, difference and key-name tests share.
// A new setting needs a line in changedConfiguration with a value other than its default, or the
// difference test fails for its key.
class ConfigurationStoreTest : public SettingsFolderTest
{
protected:
    /// Every setting changed from its default.
    static std::shared_ptr<Configuration> changedConfiguration()
    {
        auto c = std::make_shared<Configuration>();
        c->setFollowMode(false);
        // The comma and the accented letters matter: QSettings reads an unquoted comma in an INI
        // value as a list separator, and the text has to survive the file's encoding.
        c->setWorkingDirectory("/home/user/Musique/Été, 2024");
        c->setInstrumentOpenFormat(3);
        c->setBankOpenFormat(5);
        c->setInstrumentMask(true);
        c->setVolumeMask(false);
        c->setVisibleToolbar(false);
        c->setVisibleStatusBar(false);
        c->setVisibleWaveView(false);
        c->setPasteMode(2);
        c->setMainWindowWidth(1200);
        c->setMainWindowHeight(900);
        c->setMainWindowMaximized(true);
        c->setMainWindowX(15);
        c->setMainWindowY(25);
        c->setMainWindowVerticalSplit(300);
        // Width and height differ within each window, so a load that mixes up the two changes the
        // file written by the second save of the round-trip test.
        c->setInstrumentFMWindowWidth(571);
        c->setInstrumentFMWindowHeight(751);
        c->setInstrumentSSGWindowWidth(511);
        c->setInstrumentSSGWindowHeight(391);
        c->setInstrumentADPCMWindowWidth(512);
        c->setInstrumentADPCMWindowHeight(432);
        c->setInstrumentDrumkitWindowWidth(593);
        c->setInstrumentDrumkitWindowHeight(433);
        c->setInstrumentDrumkitWindowHorizontalSplit(120);
        c->setMainToolbarPosition(4);
        c->setMainToolbarNumber(1);
        c->setHasBreakBeforeMainToolbar(true);
        c->setMainToolbarX(40);
        c->setMainToolbarY(50);
        c->setSubToolbarPosition(2);
        c->setSubToolbarNumber(0);
        c->setHasBreakBeforeSubToolbar(true);
        c->setSubToolbarX(60);
        c->setSubToolbarY(70);
        c->setWarpCursor(false);
        c->setWarpAcrossOrders(false);
        c->setShowRowNumberInHex(false);
        c->setShowPreviousNextOrders(false);
        c->setBackupModule(false);
        c->setDontSelectOnDoubleClick(true);
        c->setReverseFMVolumeOrder(false);
        c->setMoveCursorToRight(true);
        c->setRetrieveChannelState(true);
        c->setEnableTranslation(false);
        c->setShowFMDetuneAsSigned(true);
        c->setFill00ToEffectValue(false);
        c->setMoveCursorByHScroll(false);
        c->setOverwriteUnusedUnedited(true);
        c->setWriteOnlyUsedSamples(true);
        c->setReflectInstNumChange(true);
        c->setFixJammingVolume(false);
        c->setMuteHiddenTracks(false);
        c->setRestoreTrackVisibility(true);
        c->setPageJumpLength(16);
        c->setEditableStep(0);
        c->setKeyRepetition(false);
        c->setFrameRate(60);
        c->setNotationSystem(1);
        c->setNoteEntryLayout(3);
        c->setSoundAPI("JACK");
        c->setSoundDevice("system: playback");
        c->setRealChipInterface(2);
        c->setEmulator(0);
        c->setSampleRate(55466);
        c->setBufferLength(120);
        c->setMidiEnabled(true);
        c->setMidiAPI("ALSA");
        c->setInputPort("Keystation 49: port 0");
        c->setMixerVolumeMaster(80);
        c->setMixerVolumeFM(-2.5);
        c->setMixerVolumeSSG(1.25);
        c->setPatternEditorHeaderFont("Fira Mono");
        c->setPatternEditorHeaderFontSize(11);
        c->setPatternEditorRowsFont("Source Code Pro");
        c->setPatternEditorRowsFontSize(12);
        c->setOrderListHeaderFont("IBM Plex Mono");
        c->setOrderListHeaderFontSize(14);
        c->setOrderListRowsFont("日本語フォント");
        c->setOrderListRowsFontSize(16);

        // The action's number picks the function key: action 13 gives 13 % 12 + 1 = 2, so
        // "Ctrl+Shift+F2". Texts repeat every 12 actions, which is allowed because shortcuts are
        // stored per action, not per text.
        auto shortcuts = c->getKeyboardShortcuts();
        for (auto& [action, text] : shortcuts)
            text = "Ctrl+Shift+F" + std::to_string(static_cast<int>(action) % 12 + 1);
        // A lone comma is the hardest text for an INI value, since unquoted it would be read as a
        // list of empty strings.
        shortcuts[ShortcutAction::KEY_OFF] = ",";
        c->setKeyboardShortcuts(shortcuts);

        JamKeyLayout custom = builtInKeyboardLayouts().at(KeyboardLayout::AZERTY);
        // The layout maps key texts to jam keys, so adding a new text does not replace an old one.
        // The old text has to be erased as well, or the layout would grow by one entry and no
        // longer match the one key per jam key that the file stores.
        custom.erase(";");
        custom.emplace("Num+1", JamKey::LOW_HIGH_C);
        c->setCustomLayout(custom);

        // The stored order is a list of enumerator numbers. 77 and -5 are cast in directly to
        // check that numbers are carried through unchanged, whatever they stand for.
        c->setFMEnvelopeTexts({{"Mine, with comma", {T::FB, T::AL, T::SKIP, T::DT4}},
                               {"", {T::SKIP}},  // an empty order would load as one Skip
                               {"Größe", {static_cast<T>(77), static_cast<T>(-5)}}});
        return c;
    }

    static bool load(const std::shared_ptr<Configuration>& config)
    {
        return ConfigurationStore::loadConfiguration(config);
    }
};

TEST_F(ConfigurationStoreTest, FirstLaunchFindsNoFileAndChangesNothing)
{
    auto config = std::make_shared<Configuration>();
    // A width that is set beforehand shows that a load without a file does not fill in defaults.
    // The empty custom layout below checks the same: with a file present, missing layout keys
    // would be filled in.
    config->setMainWindowWidth(1234);
    EXPECT_FALSE(load(config));
    EXPECT_EQ(config->getMainWindowWidth(), 1234);
    EXPECT_TRUE(config->getCustomLayout().empty());
    // Loading must not create the file as a side effect, or the next start would no longer count
    // as a first launch.
    EXPECT_FALSE(QFileInfo::exists(configurationFile()));
}

TEST_F(ConfigurationStoreTest, SavedConfigurationLoadsBackUnchanged)
{
    const auto saved = changedConfiguration();
    ASSERT_TRUE(ConfigurationStore::saveConfiguration(saved));
    const QByteArray firstFile = readFile(configurationFile());

    auto loaded = std::make_shared<Configuration>();
    ASSERT_TRUE(load(loaded));

    // The loaded record writes the same file again: every stored field came back.
    ASSERT_TRUE(QFile::remove(configurationFile()));
    // The first file is removed beforehand because a save keeps entries it does not write. Left in
    // place, it could supply a key that the second save misses, and the comparison would still
    // pass.
    ASSERT_TRUE(ConfigurationStore::saveConfiguration(loaded));
    EXPECT_EQ(readFile(configurationFile()), firstFile);

    // Fields whose stored form differs from their type.
    EXPECT_EQ(loaded->getWorkingDirectory(), saved->getWorkingDirectory());
    EXPECT_EQ(loaded->getOrderListRowsFont(), "日本語フォント");
    EXPECT_EQ(loaded->getSampleRate(), 55466u);
    EXPECT_EQ(loaded->getBufferLength(), 120u);
    EXPECT_EQ(loaded->getEditableStep(), 0u);
    EXPECT_EQ(loaded->getMixerVolumeFM(), -2.5);
    // Equal files are not enough for these: a save that lost part of a value would write the same
    // reduced text both times. Comparing with the original object catches that.
    EXPECT_EQ(loaded->getKeyboardShortcuts(), saved->getKeyboardShortcuts());
    EXPECT_EQ(loaded->getCustomLayout(), saved->getCustomLayout());
    EXPECT_EQ(loaded->getFMEnvelopeTexts(), saved->getFMEnvelopeTexts());
}

TEST_F(ConfigurationStoreTest, ChangedConfigurationDiffersFromDefaultsInEveryKey)
{
    // Guards the round-trip test: a key left at its default there would go unchecked.
    ASSERT_TRUE(ConfigurationStore::saveConfiguration(std::make_shared<Configuration>()));
    // The order of these steps matters. Both configurations are saved under the same path, so the
    // defaults have to be opened before their file is removed and the changed one takes its place.
    SettingsFileTransaction defaultsFile(configurationFile());
    QSettings& defaults = defaultsFile.settings();
    ASSERT_TRUE(QFile::remove(configurationFile()));
    ASSERT_TRUE(ConfigurationStore::saveConfiguration(changedConfiguration()));
    SettingsFileTransaction changedFile(configurationFile());
    QSettings& changed = changedFile.settings();

    for (const QString& key : defaults.allKeys()) {
        if (key.startsWith("Input/")) continue;  // array entries, checked with the texts
        EXPECT_NE(defaults.value(key), changed.value(key)) << key.toStdString();
    }
}

TEST_F(ConfigurationStoreTest, WritesTheKeysOlderFilesUse)
{
    ASSERT_TRUE(ConfigurationStore::saveConfiguration(changedConfiguration()));
    SettingsFileTransaction file(configurationFile());
    QSettings& s = file.settings();

    // The Keys group holds 69 shortcuts, the note entry layout and 30 custom layout keys, 100 in
    // all. Input is not listed because its entries lie one level deeper, in fmEnvelopeTextMap,
    // where childKeys would not count them.
    const std::pair<const char*, int> groupSizes[] = {
        {"Internal", 35},      {"General", 19}, {"Editing", 3}, {"WaveView", 1}, {"NoteNames", 1},
        {"Keys", 69 + 1 + 30}, {"Sound", 6},    {"Midi", 3},    {"Mixer", 3},    {"Appearance", 8}};
    for (const auto& [group, size] : groupSizes) {
        s.beginGroup(group);
        EXPECT_EQ(s.childKeys().size(), size) << group;
        s.endGroup();
    }
    // The names are compared letter by letter, unusual spellings included. They are part of the
    // file format: under a corrected spelling, values in existing files would no longer be found.
    // Array entries count from 1, so three texts end at fmEnvelopeTextMap/3.
    const char* keys[] = {"Internal/hasBreakBeforesubToolbar",
                          "Internal/instrumentDrumkitWindowHorizontalSplit",
                          "General/fill00ToEffectValue",
                          "General/restoreTrackVisibility",
                          "Editing/pageJumpLength",
                          "WaveView/frameRate",
                          "NoteNames/notationSystem",
                          "Keys/shortcut_ocusOnPattern",
                          "Keys/shortcut_coarseIncreaseValuse",
                          "Keys/shortcut_jamVolumeDown",
                          "Keys/noteEntryLayout",
                          "Keys/customLayout_lowC",
                          "Keys/customLayout_highHighD",
                          "Sound/soundAPI",
                          "Sound/bufferLength",
                          "Midi/inputPort",
                          "Mixer/mixerVolumeSSG",
                          "Input/fmEnvelopeTextMap/size",
                          "Input/fmEnvelopeTextMap/1/type",
                          "Input/fmEnvelopeTextMap/3/order",
                          "Appearance/orderListRowsFontSize"};
    for (const char* key : keys)
        EXPECT_TRUE(s.contains(key)) << key;

    EXPECT_EQ(s.value("Keys/customLayout_highCS").toString(), QString::fromUtf8("É"));
    EXPECT_EQ(s.value("Keys/customLayout_lowHighC").toString(), "Num+1");
    EXPECT_EQ(s.value("Keys/shortcut_keyOff").toString(), ",");
    // FB, AL, SKIP and DT4 are stored as the numbers 2, 1, 0 and 38. Renumbering
    // FMEnvelopeTextType would therefore change the meaning of files already saved.
    EXPECT_EQ(s.value("Input/fmEnvelopeTextMap/1/order").toString(), "2,1,0,38");
    EXPECT_EQ(s.value("Input/fmEnvelopeTextMap/3/order").toString(), "77,-5");
    EXPECT_EQ(s.value("Input/fmEnvelopeTextMap/size").toInt(), 3);
    EXPECT_EQ(s.value("Sound/sampleRate").toInt(), 55466);
}

TEST_F(ConfigurationStoreTest, MigratesKeysOfOlderVersions)
{
    struct Case
    {
        const char* key;
        bool storedValue;
        // A pointer to the getter lets one loop check two different settings.
        bool (Configuration::*get)() const;
        bool expected;
    };
    // autosetInstrument has the opposite sense of the instrument mask, so its stored value is
    // inverted on loading. showWaveVisual is taken over as it is.
    const Case cases[] = {
        {"autosetInstrument", true, &Configuration::getInstrumentMask, false},
        {"autosetInstrument", false, &Configuration::getInstrumentMask, true},
        {"showWaveVisual", false, &Configuration::getVisibleWaveView, false},
        {"showWaveVisual", true, &Configuration::getVisibleWaveView, true},
    };
    for (const auto& c : cases) {
        // The old key wins over the newer one of "Internal".
        writeIni(configurationFile(), [&](QSettings& s) {
            // Both newer keys get the opposite of the expected value. In the first row
            // autosetInstrument is true and instrumentMask is true as well, so the expected false
            // can only come from the old key.
            s.setValue("Internal/instrumentMask", !c.expected);
            s.setValue("Internal/visibleWaveView", !c.expected);
            s.setValue(QString("General/") + c.key, c.storedValue);
        });
        auto config = std::make_shared<Configuration>();
        ASSERT_TRUE(load(config));
        EXPECT_EQ(((*config).*c.get)(), c.expected) << c.key << " " << c.storedValue;

        // No save is called here, so the load itself has to have removed the old key from the
        // file. If it stayed, it would win again at every start and undo whatever the user chose
        // later.
        SettingsFileTransaction file(configurationFile());
        EXPECT_FALSE(file.settings().contains(QString("General/") + c.key)) << c.key;
        EXPECT_TRUE(file.settings().contains("Internal/instrumentMask"));
        QFile::remove(configurationFile());
    }
}

TEST_F(ConfigurationStoreTest, MissingCustomLayoutKeysTakeTheirQwertyKeys)
{
    // Layout 0 selects the custom layout, of which only lowC is stored. The other 29 jam keys have
    // to be filled in from QWERTY.
    writeIni(configurationFile(), [](QSettings& s) {
        s.setValue("Keys/noteEntryLayout", 0);
        s.setValue("Keys/customLayout_lowC", "A");
    });
    auto config = std::make_shared<Configuration>();
    ASSERT_TRUE(load(config));
    JamKeyLayout expected = builtInKeyboardLayouts().at(KeyboardLayout::QWERTY);
    // In QWERTY the low C is on Z. Storing "A" for it moves the jam key, so Z must disappear from
    // the expected layout and not stay as a second key for the same note.
    expected.erase("Z");
    expected.emplace("A", JamKey::LOW_C);
    EXPECT_EQ(config->getCustomLayout(), expected);
    EXPECT_EQ(lookUpJamKey(Qt::Key_A, config), JamKey::LOW_C);
    // Q was not stored and still plays the high C, so the lookup also sees the keys that were
    // filled in.
    EXPECT_EQ(lookUpJamKey(Qt::Key_Q, config), JamKey::HIGH_C);

    // A file with no custom keys at all gives exactly the QWERTY layout.
    writeIni(configurationFile(), [](QSettings& s) { s.remove("Keys/customLayout_lowC"); });
    ASSERT_TRUE(load(config));
    EXPECT_EQ(config->getCustomLayout(), builtInKeyboardLayouts().at(KeyboardLayout::QWERTY));

    // Two jam keys stored with one text: the layout keeps one of them.
    writeIni(configurationFile(), [](QSettings& s) { s.setValue("Keys/customLayout_lowC", "Q"); });
    ASSERT_TRUE(load(config));
    // lowC is stored as "Q", and highC, which is missing, takes its QWERTY key "Q" too. The layout
    // can hold a text only once, so 30 jam keys leave 29 entries.
    EXPECT_EQ(config->getCustomLayout().size(), 29u);
}

TEST_F(ConfigurationStoreTest, ReadsFMEnvelopeTextOrders)
{
    struct Case
    {
        // Raw bytes placed after "order=" in the file, including any quotes, so that a case
        // controls exactly what the INI reader meets.
        QByteArray storedOrder;
        std::vector<T> expected;
    };
    // Each comma-separated part becomes one entry. In "1,x,,2" the 1 gives AL, the unreadable x
    // and the empty part give SKIP, and 2 gives FB. Numbers without an enumerator, such as 99 and
    // -1, are kept, but 99999999999 does not fit an int and becomes SKIP.
    const Case cases[] = {
        {"\"1,x,,2\"", {T::AL, T::SKIP, T::SKIP, T::FB}},
        {"1,x,,2", {T::AL, T::SKIP, T::SKIP, T::FB}},  // unquoted, as an editor may leave it
        {"\"\"", {T::SKIP}},
        {"\"3,99,-1,99999999999\"", {T::AR1, static_cast<T>(99), static_cast<T>(-1), T::SKIP}},
    };
    for (const auto& c : cases) {
        // Written by hand because QSettings would apply its own quoting. In the INI format a
        // backslash separates nested keys, so these lines are Input/fmEnvelopeTextMap/size,
        // /1/type and /1/order.
        writeRawFile(configurationFile(), "[Input]\nfmEnvelopeTextMap\\size=1\nfmEnvelopeTextMap\\1\\type=X\n"
                                          "fmEnvelopeTextMap\\1\\order=" +
                                              c.storedOrder + "\n");
        auto config = std::make_shared<Configuration>();
        ASSERT_TRUE(load(config));
        const auto texts = config->getFMEnvelopeTexts();
        ASSERT_EQ(texts.size(), 1u) << c.storedOrder.toStdString();
        EXPECT_EQ(texts[0].name, "X");
        EXPECT_EQ(texts[0].order, c.expected) << c.storedOrder.toStdString();
    }
}

TEST_F(ConfigurationStoreTest, AnEmptyFormatListBringsBackTheBuiltInFormats)
{
    auto config = std::make_shared<Configuration>();
    config->setFMEnvelopeTexts({});
    ASSERT_TRUE(ConfigurationStore::saveConfiguration(config));
    {
        // The block ends this transaction before the load below opens the same file.
        SettingsFileTransaction file(configurationFile());
        EXPECT_EQ(file.settings().value("Input/fmEnvelopeTextMap/size"), 0);
    }
    config = std::make_shared<Configuration>();  // the next start of the program
    ASSERT_TRUE(load(config));
    // An empty list does not last beyond a restart: size 0 is what gets stored, yet the loaded
    // configuration has the built-in formats.
    EXPECT_EQ(config->getFMEnvelopeTexts(), builtInFMEnvelopeTexts());

    // A damaged size does not make the reader walk through absent entries.
    writeRawFile(configurationFile(), "[Input]\nfmEnvelopeTextMap\\size=2000000000\n"
                                      "fmEnvelopeTextMap\\1\\type=A\nfmEnvelopeTextMap\\1\\order=\"1,2\"\n"
                                      "fmEnvelopeTextMap\\2\\type=B\nfmEnvelopeTextMap\\2\\order=3\n");
    ASSERT_TRUE(load(config));
    const auto texts = config->getFMEnvelopeTexts();
    // Reading stops at the first absent entry, so two formats come back despite the claimed
    // 2000000000. The configuration held the built-in formats before this load, so a count of 2
    // also shows that stored formats replace the list instead of being added to it.
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1], (FMEnvelopeText{"B", {T::AR1}}));
}

TEST_F(ConfigurationStoreTest, ValuesTheProgramCannotRunWithTakeTheirDefaults)
{
    using Get = std::function<long long(const Configuration&)>;
    struct Case
    {
        const char* key;
        QVariant stored;
        // One signature for the lambdas and the member function pointers in the table; the results
        // are widened to long long so that the negative window position and the unsigned rates fit
        // the same column.
        Get get;
        long long expected;
    };
    const Get sampleRate = [](const Configuration& c) { return static_cast<long long>(c.getSampleRate()); };
    const Get bufferLength = [](const Configuration& c) { return static_cast<long long>(c.getBufferLength()); };
    // Several rows sit on both sides of a limit: toolbar position 4 is kept and 5 is not, chip
    // interface 2 is kept and 3 is not, emulator 0 is kept and 2 is not. A rejected value gives
    // the setting's default, which need not be 0: the emulator and the note entry layout fall back
    // to 1.
    const Case cases[] = {
        {"Sound/sampleRate", 0, sampleRate, 44100},
        {"Sound/sampleRate", -48000, sampleRate, 44100},
        {"Sound/sampleRate", "fast", sampleRate, 44100},
        {"Sound/sampleRate", 2000000000, sampleRate, 44100},
        {"Sound/sampleRate", 48000, sampleRate, 48000},
        {"Sound/bufferLength", 0, bufferLength, 40},
        {"Sound/bufferLength", -1, bufferLength, 40},
        {"Sound/bufferLength", 500, bufferLength, 500},
        {"WaveView/frameRate", 0, &Configuration::getFrameRate, 30},
        {"WaveView/frameRate", 100000, &Configuration::getFrameRate, 30},
        {"WaveView/frameRate", 20, &Configuration::getFrameRate, 20},
        {"Internal/mainToolbarPosition", 5, &Configuration::getMainToolbarPosition, 0},
        {"Internal/mainToolbarPosition", 4, &Configuration::getMainToolbarPosition, 4},
        {"Internal/subToolbarPosition", -1, &Configuration::getSubToolbarPosition, 0},
        {"Sound/realChipInterface", 3, &Configuration::getRealChipInterface, 0},
        {"Sound/realChipInterface", 2, &Configuration::getRealChipInterface, 2},
        {"Sound/emulator", 2, &Configuration::getEmulator, 1},
        {"Sound/emulator", 0, &Configuration::getEmulator, 0},
        {"Keys/noteEntryLayout", 4, &Configuration::getNoteEntryLayout, 1},
        {"Keys/noteEntryLayout", -1, &Configuration::getNoteEntryLayout, 1},
        {"Keys/noteEntryLayout", 0, &Configuration::getNoteEntryLayout, 0},
        {"NoteNames/notationSystem", 2, &Configuration::getNotationSystem, 0},
        {"NoteNames/notationSystem", 1, &Configuration::getNotationSystem, 1},
        // Values the program copes with are kept as stored.
        {"Internal/mainWindowX", -5000, &Configuration::getMainWindowX, -5000},
        {"Internal/pasteMode", 7, &Configuration::getPasteMode, 7},
    };
    for (const auto& c : cases) {
        // Each row starts without a file, so a key planted by an earlier row cannot influence this
        // one.
        QFile::remove(configurationFile());
        writeIni(configurationFile(), [&](QSettings& s) { s.setValue(c.key, c.stored); });
        auto config = std::make_shared<Configuration>();
        config->setSampleRate(96000);  // an out-of-range value takes the default, not the present value
        config->setEmulator(0);
        ASSERT_TRUE(load(config));
        EXPECT_EQ(c.get(*config), c.expected) << c.key << " = " << c.stored.toString().toStdString();
    }

    // A stored layout number that names no layout no longer breaks every key press.
    writeIni(configurationFile(), [](QSettings& s) { s.setValue("Keys/noteEntryLayout", 9); });
    auto config = std::make_shared<Configuration>();
    ASSERT_TRUE(load(config));
    // Layout 9 falls back to the default 1, whose Z key plays the low C.
    EXPECT_EQ(lookUpJamKey(Qt::Key_Z, config), JamKey::LOW_C);
}

TEST_F(ConfigurationStoreTest, SizesKeepTheirLow32Bits)
{
    auto config = std::make_shared<Configuration>();
    // The sizes are stored as 32-bit integers. 2^32 + 5 loses its upper half and comes back as 5,
    // while 0xFFFFFFFF is stored as -1 and turns into SIZE_MAX when it is widened again. The shift
    // needs a 64-bit size_t.
    config->setPageJumpLength((size_t{1} << 32) + 5);
    config->setEditableStep(0xFFFFFFFFu);
    ASSERT_TRUE(ConfigurationStore::saveConfiguration(config));
    auto loaded = std::make_shared<Configuration>();
    ASSERT_TRUE(load(loaded));
    EXPECT_EQ(loaded->getPageJumpLength(), 5u);
    EXPECT_EQ(loaded->getEditableStep(), SIZE_MAX);  // -1, widened with its sign
}

TEST_F(ConfigurationStoreTest, SavingKeepsWhatItDoesNotWrite)
{
    // Plants a colour, a key the store does not know, and an array that claims more entries than
    // the default configuration has. None of them may be wiped by a save that only sets its own
    // keys.
    writeIni(configurationFile(), [](QSettings& s) {
        s.setValue("PatternEditor/noteText", "#ff123456");
        s.setValue("General/someKeyOfALaterVersion", 3);
        s.setValue("Input/fmEnvelopeTextMap/size", 10);
        s.setValue("Input/fmEnvelopeTextMap/10/type", "old");
    });
    ASSERT_TRUE(ConfigurationStore::saveConfiguration(std::make_shared<Configuration>()));
    SettingsFileTransaction file(configurationFile());
    QSettings& s = file.settings();
    EXPECT_EQ(s.value("PatternEditor/noteText").toString(), "#ff123456");
    EXPECT_EQ(s.value("General/someKeyOfALaterVersion").toInt(), 3);
    // The size is overwritten with the 8 default formats, but entry 10 is not erased. It stays in
    // the file beyond the stored size.
    EXPECT_EQ(s.value("Input/fmEnvelopeTextMap/size").toInt(), 8);
    EXPECT_EQ(s.value("Input/fmEnvelopeTextMap/10/type").toString(), "old");
}

TEST_F(ConfigurationStoreTest, ASaveThatStopsOnAnErrorKeepsWhatWasWritten)
{
    auto config = std::make_shared<Configuration>();
    config->setMainWindowWidth(777);
    auto shortcuts = config->getKeyboardShortcuts();
    // The cast makes an action that the store has no key name for, which is what stops the save
    // partway.
    shortcuts[static_cast<ShortcutAction>(99)] = "F12";  // an action without a stored name
    config->setKeyboardShortcuts(shortcuts);

    EXPECT_FALSE(ConfigurationStore::saveConfiguration(config));
    auto loaded = std::make_shared<Configuration>();
    ASSERT_TRUE(load(loaded));
    // A false result does not mean an untouched file: the width set before the failing save is
    // there on the next load. Callers cannot treat a failed save as rolled back.
    EXPECT_EQ(loaded->getMainWindowWidth(), 777);
}

TEST_F(ConfigurationStoreTest, SaveReportsAFileItCannotWrite)
{
    // A file where the settings folder should be: the folder cannot be made, whoever runs.
    writeRawFile(folder.filePath("HalvorQuintet"), "not a folder");
    // The plain file has to be in place before this call, because the save is what would otherwise
    // make the folder.
    EXPECT_FALSE(ConfigurationStore::saveConfiguration(std::make_shared<Configuration>()));
}
}  // namespace
