/*
 * Checks how ColorPaletteStore writes a ColorPalette to an INI file and reads it back, both in a
 * scheme file of its own and in the settings file that ConfigurationStore also uses. Each test
 * saves a palette or plants a file by hand, then inspects the stored keys through a
 * SettingsFileTransaction or loads them into another palette. A load works on top of the palette
 * it is given, so the tests start from known colours and check that whatever the file does not
 * name stays as it was.
 */
#include <QStringList>
#include "settings/color_palette_store.hpp"
#include "settings/configuration_store.hpp"
#include "settings_folder.hpp"

namespace
{
class ColorPaletteTest : public SettingsFolderTest
{
protected:
    QString schemeFile() const { return folder.filePath("skins/dark.ini"); }
};

TEST_F(ColorPaletteTest, SavesTheSchemeWithItsDefaults)
{
    ASSERT_TRUE(ColorPaletteStore::savePalette(ColorPalette(), schemeFile()));
    SettingsFileTransaction file(schemeFile());
    QSettings& s = file.settings();

    EXPECT_EQ(s.childGroups(), (QStringList{"InstrumentList", "OrderList", "Oscilloscope", "PatternEditor"}));
    // 52 is 29 + 16 + 5 + 2, the sum of the group sizes below. Since childKeys counts only the
    // keys directly in a group, the match means that no key lies outside the four groups or deeper
    // inside one.
    EXPECT_EQ(s.allKeys().size(), 52);
    const std::pair<const char*, int> groupSizes[] = {
        {"PatternEditor", 29}, {"OrderList", 16}, {"InstrumentList", 5}, {"Oscilloscope", 2}};
    for (const auto& [group, size] : groupSizes) {
        s.beginGroup(group);
        EXPECT_EQ(s.childKeys().size(), size) << group;
        // Groups nest, so without this the next pass would look for OrderList inside PatternEditor
        // and count 0 keys.
        s.endGroup();
    }

    // The texts put alpha before red, green and blue: "#4bffffff" is white with alpha 0x4b, that
    // is 75 of 255.
    const std::pair<const char*, const char*> stored[] = {
        {"InstrumentList/defaultText", "#ffffffff"},
        {"InstrumentList/hoveredBackground", "#4bffffff"},
        {"InstrumentList/selectedHoveredBackground", "#ff8c78aa"},
        {"OrderList/defaultRowBackground", "#ff282850"},
        {"OrderList/currentCellBackground", "#7fffffff"},
        {"OrderList/selectionBackground", "#c06464c8"},
        {"OrderList/rowNumber", "#ffffc8b4"},
        {"OrderList/unfocusedShadow", "#2f000000"},
        {"PatternEditor/defaultStepBackground", "#ff000028"},
        {"PatternEditor/highlightedStep1Background", "#ff1e2846"},
        {"PatternEditor/highlightedStep2Number", "#ffff8ca0"},
        {"PatternEditor/noteText", "#ffd2e640"},
        {"PatternEditor/instrumentText", "#ff52b3d9"},
        {"PatternEditor/volumeText", "#ffe29c50"},
        {"PatternEditor/effectText", "#ff2abb9b"},
        {"PatternEditor/mask", "#7f000000"},
        {"PatternEditor/unmute", "#ff00ff00"},
        {"PatternEditor/marker", "#80ffffff"},
        {"Oscilloscope/background", "#ff000021"},
        {"Oscilloscope/foreground", "#ff52b3d9"},
    };
    for (const auto& [key, text] : stored)
        EXPECT_EQ(s.value(key).toString(), text) << key;
}

TEST_F(ColorPaletteTest, LoadsOnlyTheColoursTheFileNames)
{
    writeIni(schemeFile(), [](QSettings& s) {
        s.setValue("PatternEditor/noteText", "#ff0000");  // no alpha: opaque
        // Alpha comes first here too: 0x80 is the alpha and 10 20 30 are the colour, while QColor
        // takes the alpha last.
        s.setValue("OrderList/background", "#80102030");
        s.setValue("Oscilloscope/foreground", "notacolour");
        s.setValue("InstrumentList/background", "red");
        s.setValue("FM/envelopeLine", "#ff00ff00");  // no such key: never read
    });
    ColorPalette palette;
    ASSERT_TRUE(ColorPaletteStore::loadPalette(palette, schemeFile()));

    const ColorPalette defaults;
    EXPECT_EQ(palette.patternEditor.noteText, QColor(255, 0, 0, 255));
    EXPECT_EQ(palette.orderList.background, QColor(0x10, 0x20, 0x30, 0x80));
    EXPECT_EQ(palette.instrumentList.background, QColor(255, 0, 0));
    // A text that names no colour keeps the colour there was.
    EXPECT_EQ(palette.oscilloscope.foreground, defaults.oscilloscope.foreground);
    // Keys of the same name in other groups are colours of their own.
    EXPECT_EQ(palette.patternEditor.background, defaults.patternEditor.background);
    EXPECT_EQ(palette.oscilloscope.background, defaults.oscilloscope.background);
    EXPECT_EQ(palette.fmEnvelopeLine, defaults.fmEnvelopeLine);

    // Everything else is as before: saving both gives the same keys but the three read.
    ASSERT_TRUE(ColorPaletteStore::savePalette(palette, folder.filePath("loaded.ini")));
    ASSERT_TRUE(ColorPaletteStore::savePalette(defaults, folder.filePath("defaults.ini")));
    SettingsFileTransaction loadedFile(folder.filePath("loaded.ini"));
    SettingsFileTransaction defaultsFile(folder.filePath("defaults.ini"));
    QStringList changed;
    // Five entries were planted but only three may differ, because "notacolour" is no colour and
    // FM/envelopeLine is not a key of the scheme. The expected list follows the sorted order in
    // which allKeys returns the keys.
    for (const QString& key : defaultsFile.settings().allKeys()) {
        if (loadedFile.settings().value(key) != defaultsFile.settings().value(key)) changed << key;
    }
    EXPECT_EQ(changed, (QStringList{"InstrumentList/background", "OrderList/background", "PatternEditor/noteText"}));
}

TEST_F(ColorPaletteTest, SchemeRoundTripLeavesTheEditorColoursAlone)
{
    ColorPalette changed;
    // Four different numbers per colour make a swapped channel or a lost alpha show up after the
    // load.
    changed.patternEditor.unfocusedShadow = QColor(1, 2, 3, 4);
    changed.orderList.headerBorder = QColor(5, 6, 7, 8);
    changed.instrumentList.selectedBackground = QColor(9, 10, 11, 12);
    changed.fmEnvelopeLine = QColor(13, 14, 15, 16);  // not part of the scheme
    ASSERT_TRUE(ColorPaletteStore::savePalette(changed, schemeFile()));

    ColorPalette loaded;
    // Set on the palette that is loaded into, not on the saved one, so it shows that a load does
    // not reset colours outside the scheme to their defaults.
    loaded.instSeqNoiseBack = QColor(99, 99, 99);
    ASSERT_TRUE(ColorPaletteStore::loadPalette(loaded, schemeFile()));
    EXPECT_EQ(loaded.patternEditor.unfocusedShadow, QColor(1, 2, 3, 4));
    EXPECT_EQ(loaded.orderList.headerBorder, QColor(5, 6, 7, 8));
    EXPECT_EQ(loaded.instrumentList.selectedBackground, QColor(9, 10, 11, 12));
    EXPECT_EQ(loaded.fmEnvelopeLine, ColorPalette().fmEnvelopeLine);
    EXPECT_EQ(loaded.instSeqNoiseBack, QColor(99, 99, 99));
}

TEST_F(ColorPaletteTest, SharesTheSettingsFileWithTheConfiguration)
{
    auto config = std::make_shared<Configuration>();
    config->setFrameRate(50);
    ASSERT_TRUE(ConfigurationStore::saveConfiguration(config));
    ColorPalette palette;
    palette.patternEditor.noteText = QColor(1, 2, 3);
    ASSERT_TRUE(ColorPaletteStore::savePalette(palette));
    // The second configuration save comes after the palette on purpose of order: a save that
    // cleared the file first would drop the colours here, just as the palette save would drop the
    // frame rate of 50.
    ASSERT_TRUE(ConfigurationStore::saveConfiguration(config));

    ColorPalette loaded;
    ASSERT_TRUE(ColorPaletteStore::loadPalette(loaded));
    EXPECT_EQ(loaded.patternEditor.noteText, QColor(1, 2, 3));
    auto loadedConfig = std::make_shared<Configuration>();
    ASSERT_TRUE(ConfigurationStore::loadConfiguration(loadedConfig));
    EXPECT_EQ(loadedConfig->getFrameRate(), 50);
}

TEST_F(ColorPaletteTest, MissingAndUnwritableFiles)
{
    ColorPalette palette;
    palette.patternEditor.noteText = QColor(1, 2, 3);
    // A missing file counts as success and leaves the palette alone, unlike
    // ConfigurationStore::loadConfiguration, which returns false when there is no file.
    EXPECT_TRUE(ColorPaletteStore::loadPalette(palette, folder.filePath("missing.ini")));
    EXPECT_TRUE(ColorPaletteStore::loadPalette(palette));  // no settings file yet
    EXPECT_EQ(palette.patternEditor.noteText, QColor(1, 2, 3));

    // A path below a plain file cannot be written, whoever runs the program.
    writeRawFile(folder.filePath("plain"), "x");
    EXPECT_FALSE(ColorPaletteStore::savePalette(palette, folder.filePath("plain/scheme.ini")));
    // A folder under the file's name exists but cannot be opened as a file, so loading has to fail
    // here instead of taking the missing-file path that returns true.
    QDir(folder.path()).mkdir("folder.ini");
    EXPECT_FALSE(ColorPaletteStore::savePalette(palette, folder.filePath("folder.ini")));
    EXPECT_FALSE(ColorPaletteStore::loadPalette(palette, folder.filePath("folder.ini")));
}
}  // namespace
