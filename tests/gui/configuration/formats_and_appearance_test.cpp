/*
 * Checks the formats page and the appearance page of the configuration dialog, from what they show
 * to what they store. Each test prepares the configuration or palette first, opens the page, and
 * then works it with clicks and typed text. Answers for message boxes, colour pickers and file
 * dialogs are queued before the click that brings them up. Edits live in the page until Apply or
 * OK, so many checks compare the shown value with the stored one before and after that step.
 * Loading and saving colour schemes is tested with files in the test's own folder.
 */
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFontComboBox>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QTreeWidget>
#include "gui/configuration/configuration_dialog_fixture.hpp"
#include "gui/instrument_editor/fm/fm_envelope_set_edit_dialog.hpp"
#include "settings/settings_file_transaction.hpp"

namespace
{
using namespace configuration_test;

QStringList listTexts(const QListWidget& list)
{
    QStringList texts;
    for (int row = 0; row < list.count(); ++row)
        texts << list.item(row)->text();
    return texts;
}

// Keeps the stored order, which the tests compare with the order of the rows on screen.
std::vector<std::string> storedNames(const Configuration& config)
{
    std::vector<std::string> names;
    for (const FMEnvelopeText& text : config.getFMEnvelopeTexts())
        names.push_back(text.name);
    return names;
}

// list stays null until openFormats() has run, and the row helpers depend on it. A new call to
// openFormats() is needed if a test opens another dialog, since the pointer belongs to the one it
// was found in.
class FormatsPageTest : public ConfigurationDialogTest
{
protected:
    QListWidget* list = nullptr;

    void openFormats() { list = world.openOn<QListWidget>("inputTab", "envelopeTypeListWidget"); }

    void clickRow(int row)
    {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    }

    // True only when Edit, Remove and the name field are all enabled. A false result therefore
    // says that at least one is off, not that all three are.
    bool rowToolsEnabled()
    {
        return world.child<QPushButton>("editEnvelopeSetPushButton")->isEnabled() &&
               world.child<QPushButton>("removeEnvelopeSetpushButton")->isEnabled() &&
               world.child<QLineEdit>("envelopeSetNameLineEdit")->isEnabled();
    }
};

TEST_F(FormatsPageTest, ListsByNameAndAddsSetNineBetweenPmdAndVopm)
{
    openFormats();
    // These are in name order. The built-in table has an order of its own: VOPM is last here but
    // has index 3 there.
    const QStringList builtIn{"FMP", "FMP7", "MMLDRV", "MUCOM88", "MXDRV", "NRTDRV", "PMD", "VOPM"};
    EXPECT_EQ(listTexts(*list), builtIn);
    EXPECT_FALSE(rowToolsEnabled());
    gui_test::saveGrab(*world.dialog, "configuration_formats_page");
    EXPECT_EQ(list->item(0)->text(), "FMP");

    world.click("addEnvelopeSetPushButton");
    EXPECT_EQ(listTexts(*list),
              (QStringList{"FMP", "FMP7", "MMLDRV", "MUCOM88", "MXDRV", "NRTDRV", "PMD", "Set 9", "VOPM"}));
    // Set 9 sorts after PMD in row 6 and pushes VOPM from row 7 to row 8. The new row also becomes
    // the current one.
    EXPECT_EQ(list->currentRow(), 7);
    EXPECT_EQ(world.child<QLineEdit>("envelopeSetNameLineEdit")->text(), "Set 9");
    EXPECT_TRUE(rowToolsEnabled());

    // Rename the last one in place; the stored list is sorted, the shown one keeps its rows.
    clickRow(8);
    // The field edits the current row as the text is typed, so no button is needed to confirm the
    // name.
    auto* name = world.child<QLineEdit>("envelopeSetNameLineEdit");
    name->selectAll();
    QTest::keyClicks(name, "AAA");
    EXPECT_EQ(list->item(8)->text(), "AAA");
    world.press(QDialogButtonBox::Apply);
    // The two orders part here: AAA is first in the configuration but still in row 8 on the page.
    // Taking a shown row number as an index into the stored list would now hit the wrong format.
    EXPECT_EQ(storedNames(*world.config).front(), "AAA");
    EXPECT_EQ(list->item(8)->text(), "AAA");
    name->selectAll();
    QTest::keyClicks(name, "ZZZ");  // still renames the row shown, after the apply
    world.press(QDialogButtonBox::Ok);
    EXPECT_EQ(storedNames(*world.config),
              (std::vector<std::string>{"FMP", "FMP7", "MMLDRV", "MUCOM88", "MXDRV", "NRTDRV", "PMD", "Set 9", "ZZZ"}));
    // ZZZ sorts last, so back() is the renamed format. Its codes must be those it had as VOPM, as
    // a rename touches only the name.
    const auto stored = world.config->getFMEnvelopeTexts();
    EXPECT_EQ(stored.back().order, builtInFMEnvelopeTexts()[3].order) << "VOPM's codes kept under the new name";
}

TEST_F(FormatsPageTest, RemovingEveryFormatStoresAnEmptyListAndAddThenMakesSetOne)
{
    openFormats();
    // After each removal the row tools are off, even while other rows remain, so the loop has to
    // click a row again before it can remove the next.
    while (list->count() > 0) {
        clickRow(0);
        world.click("removeEnvelopeSetpushButton");
        EXPECT_FALSE(rowToolsEnabled());
    }
    world.press(QDialogButtonBox::Apply);
    EXPECT_TRUE(world.config->getFMEnvelopeTexts().empty());
    world.click("addEnvelopeSetPushButton");
    EXPECT_EQ(listTexts(*list), QStringList{"Set 1"});
    world.press(QDialogButtonBox::Cancel);
    // Cancel drops Set 1 but doesn't bring the built-in formats back, because the earlier Apply
    // had already stored the empty list.
    EXPECT_TRUE(world.config->getFMEnvelopeTexts().empty());
}

TEST_F(FormatsPageTest, EditRunsTheSetEditorOnTheFormatAndKeepsItsResultOnlyWhenAccepted)
{
    // Stored with PMD first, but the page lists by name: Empty is row 0 and PMD row 1.
    world.config->setFMEnvelopeTexts({{"PMD", {FMEnvelopeTextType::AL}}, {"Empty", {}}});
    openFormats();
    clickRow(1);  // PMD
    world.dialogs.answer([](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Edit FM envelope set: PMD");
        return int(QDialog::Rejected);
    });
    world.click("editEnvelopeSetPushButton");

    clickRow(0);  // Empty
    world.dialogs.answer([](QDialog& dialog) {
        auto* tree = dialog.findChild<QTreeWidget*>("treeWidget");
        EXPECT_EQ(tree->topLevelItemCount(), 0);
        // The first new row lands at the top, and the second goes above it because the first is
        // then current. Row 1 is thus the one added first.
        QTest::mouseClick(dialog.findChild<QPushButton*>("addPushButton"), Qt::LeftButton);
        QTest::mouseClick(dialog.findChild<QPushButton*>("addPushButton"), Qt::LeftButton);
        auto* type = qobject_cast<QComboBox*>(tree->itemWidget(tree->topLevelItem(1), 1));
        // Index 38 is DT4. Row 0 keeps its Skip, so the set comes back as SKIP, DT4.
        type->setCurrentIndex(38);
        gui_test::saveGrab(dialog, "configuration_envelope_set_editor");
        return int(QDialog::Accepted);
    });
    // A double click on the row opens the same editor as the Edit button, making this the second
    // dialog seen.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    EXPECT_EQ(world.dialogs.seen().size(), 2u);
    world.press(QDialogButtonBox::Ok);
    const auto stored = world.config->getFMEnvelopeTexts();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0], (FMEnvelopeText{"Empty", {FMEnvelopeTextType::SKIP, FMEnvelopeTextType::DT4}}));
    EXPECT_EQ(stored[1], (FMEnvelopeText{"PMD", {FMEnvelopeTextType::AL}}));
}

// Colours are addressed by group and by position in the group, so (0, 14) is the fifteenth colour
// of the first group. Adding or reordering colours in the tree shifts the numbers used in these
// tests.
class AppearancePageTest : public ConfigurationDialogTest
{
protected:
    QTreeWidget* tree = nullptr;

    void openAppearance() { tree = world.openOn<QTreeWidget>("appearanceTab", "colorsTreeWidget"); }

    QColor shown(int group, int item)
    {
        // The colour is the background of column 1; column 0 holds its name.
        return tree->topLevelItem(group)->child(item)->data(1, Qt::BackgroundRole).value<QColor>();
    }

    // Makes a row current by clicking it, as the Edit button acts on the current row. With item
    // left at -1 the group row itself is chosen.
    void choose(int group, int item = -1)
    {
        QTreeWidgetItem* target = tree->topLevelItem(group);
        if (item >= 0) target = target->child(item);
        // Scrolling comes before the rectangle is taken, since a click only reaches a row that
        // lies within the viewport.
        tree->scrollToItem(target);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(target).center());
        ASSERT_EQ(tree->currentItem(), target);
    }

    // Queues an accepted answer for the next dialog, which must be a colour picker because the
    // cast isn't checked. It also checks that the picker offers alpha, without which a translucent
    // colour couldn't be chosen.
    void answerColor(const QColor& color)
    {
        world.dialogs.answer([color](QDialog& dialog) {
            auto& picker = static_cast<QColorDialog&>(dialog);
            EXPECT_TRUE(picker.testOption(QColorDialog::ShowAlphaChannel));
            picker.setCurrentColor(color);
            return int(QDialog::Accepted);
        });
    }
};

TEST_F(AppearancePageTest, ShowsThePalettesColoursInTheirCells)
{
    // Set before the page opens, and unlike the default, so the cell proves that the page reads
    // the palette it was given.
    world.palette->patternEditor.noteText = QColor(250, 10, 10);
    openAppearance();
    ASSERT_EQ(tree->topLevelItemCount(), 4);
    int items = 0;
    for (int group = 0; group < 4; ++group)
        items += tree->topLevelItem(group)->childCount();
    EXPECT_EQ(items, 52);
    EXPECT_EQ(shown(0, 14), QColor(250, 10, 10));
    EXPECT_EQ(tree->topLevelItem(0)->child(14)->text(0), "Note text");
    EXPECT_EQ(shown(3, 1), world.palette->oscilloscope.foreground);

    QTreeWidgetItem* note = tree->topLevelItem(0)->child(14);
    tree->scrollToItem(note);
    gui_test::saveGrab(*world.dialog, "configuration_appearance_page");
    const QImage image = world.dialog->grab().toImage();
    const QRect cell = tree->visualItemRect(note);
    // The probe is 20 pixels into column 1 at the row's middle height, translated from viewport to
    // dialog coordinates because the whole dialog is grabbed.
    const QPoint probe =
        tree->viewport()->mapTo(world.dialog.get(), QPoint(tree->columnViewportPosition(1) + 20, cell.center().y()));
    // The grabbed image counts device pixels. With a ratio of 2, the point (100, 50) is found at
    // pixel (200, 100).
    EXPECT_EQ(QColor(image.pixel(probe * image.devicePixelRatio())), QColor(250, 10, 10));
}

TEST_F(AppearancePageTest, EditChangesAColourWithItsAlphaButNeverAGroup)
{
    openAppearance();
    choose(1);
    world.click("colorEditPushButton");
    EXPECT_TRUE(world.dialogs.seen().empty()) << "a group has no colour to edit";

    choose(2, 3);
    answerColor(QColor(10, 20, 30, 100));
    world.click("colorEditPushButton");
    EXPECT_EQ(shown(2, 3), QColor(10, 20, 30, 100));
    // The shown colour has changed, but the palette still has its default until OK is pressed.
    EXPECT_EQ(world.palette->instrumentList.hoveredBackground, ColorPalette().instrumentList.hoveredBackground);
    // A rejected picker must leave the earlier choice in place.
    world.dialogs.answerWith(QDialog::Rejected);
    world.click("colorEditPushButton");
    EXPECT_EQ(shown(2, 3), QColor(10, 20, 30, 100));
    world.press(QDialogButtonBox::Ok);
    EXPECT_EQ(world.palette->instrumentList.hoveredBackground, QColor(10, 20, 30, 100));
    EXPECT_EQ(world.palette->instrumentList.hoveredBackground.alpha(), 100);
}

TEST_F(AppearancePageTest, LoadingASchemeSetsEveryColourItDoesNotNameToItsDefault)
{
    // The scheme names one valid colour and one invalid one and leaves the others out. The inner
    // scope closes the settings file before the page reads it.
    const QString scheme = world.folder.filePath("partial.ini");
    {
        SettingsFileTransaction file(scheme);
        // Eight digits are read as alpha, red, green, blue: ff 01 02 03 is an opaque QColor(1, 2,
        // 3).
        file.settings().setValue("PatternEditor/noteText", "#ff010203");
        file.settings().setValue("Oscilloscope/background", "not a colour");
        ASSERT_TRUE(file.commit());
    }
    // Both differ from the defaults, so a colour that was merely kept can be told from one that
    // was reset.
    world.palette->oscilloscope.background = QColor(9, 9, 9);
    world.palette->orderList.rowNumber = QColor(8, 8, 8);
    openAppearance();
    world.files.answer({scheme});
    world.click("colorLoadPushButton");
    ASSERT_EQ(world.files.calls().size(), 1u);
    EXPECT_EQ(world.files.calls()[0].caption, "Open color scheme");
    EXPECT_TRUE(world.files.calls()[0].dir.endsWith("/skins"));
    EXPECT_EQ(world.files.calls()[0].filter, "ini file (*.ini);;All files (*)");
    EXPECT_EQ(shown(0, 14), QColor(1, 2, 3));
    // Text that isn't a colour counts like a missing key: the cell shows the default, not the 9,
    // 9, 9 from the palette.
    EXPECT_EQ(shown(3, 0), ColorPalette().oscilloscope.background);
    EXPECT_EQ(shown(1, 9), ColorPalette().orderList.rowNumber);
    EXPECT_EQ(world.palette->orderList.rowNumber, QColor(8, 8, 8)) << "loading alone changes no palette";

    world.files.answer({});  // cancelled
    world.click("colorLoadPushButton");
    world.press(QDialogButtonBox::Ok);
    EXPECT_EQ(world.palette->patternEditor.noteText, QColor(1, 2, 3));
    EXPECT_EQ(world.palette->orderList.rowNumber, ColorPalette().orderList.rowNumber);
}

TEST_F(AppearancePageTest, ADamagedSchemeIsReportedAndTakesNoColour)
{
    const QString scheme = world.folder.filePath("damaged.ini");
    {
        // A scheme cut off by garbage: the colours before it are not taken either.
        QFile file(scheme);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("[PatternEditor]\nnoteText=#ff010203\n") + QByteArray(64, '\0'));
    }
    world.palette->patternEditor.noteText = QColor(250, 10, 10);
    openAppearance();
    world.files.answer({scheme});
    world.dialogs.answer([](QDialog& box) {
        box.show();
        EXPECT_FALSE(QImage(gui_test::saveGrab(box, "configuration_damaged_scheme_error")).isNull());
        box.hide();
        return int(QMessageBox::Ok);
    });
    world.click("colorLoadPushButton");
    ASSERT_EQ(world.dialogs.seen().size(), 1u);
    EXPECT_EQ(world.dialogs.seen()[0].title, "Error");
    const QString text = world.dialogs.seen()[0].text;
    EXPECT_TRUE(text.contains(QDir::toNativeSeparators(scheme) + " is damaged")) << text.toStdString();
    // The cell keeps 250, 10, 10. Had the readable part of the file been used, it would show 1, 2,
    // 3.
    EXPECT_EQ(shown(0, 14), QColor(250, 10, 10));
}

TEST_F(AppearancePageTest, SavingAppendsTheSuffixAndAsksBeforeReplacingUnderTheAppendedName)
{
    openAppearance();
    choose(3, 1);
    answerColor(QColor(1, 1, 1, 1));
    world.click("colorEditPushButton");

    const QDir dir(world.folder.path());
    // The file name is queued first, since the click on Save asks for it at once.
    auto saveAs = [&](const QString& name) {
        world.files.answer({dir.filePath(name)});
        world.click("colorSavePushButton");
    };
    auto savedForeground = [&](const QString& name) {
        ColorPalette read;
        // 77 is a colour the test never saves, so a load that left the palette untouched would
        // show up in the comparison.
        read.oscilloscope.foreground = QColor(77, 77, 77);
        EXPECT_TRUE(ColorPaletteStore::loadPalette(read, dir.filePath(name)));
        return read.oscilloscope.foreground;
    };
    saveAs("plain");
    // Only the lower-case suffix counts as present, so this name becomes upper.INI.ini while
    // kept.ini stays as it is.
    saveAs("upper.INI");
    saveAs("kept.ini");
    EXPECT_EQ(world.files.calls().back().caption, "Save color scheme");
    EXPECT_EQ(savedForeground("plain.ini"), QColor(1, 1, 1, 1)) << "the unapplied edit is saved";
    EXPECT_TRUE(QFile::exists(dir.filePath("upper.INI.ini")));
    EXPECT_TRUE(QFile::exists(dir.filePath("kept.ini")));
    EXPECT_FALSE(QFile::exists(dir.filePath("kept.ini.ini")));
    EXPECT_TRUE(world.dialogs.seen().size() == 1u) << "only the colour dialog so far";

    // "plain.ini" exists now: saving as "plain" again asks first.
    answerColor(QColor(2, 2, 2));
    // The row chosen at the start is still current, so this edits the oscilloscope foreground
    // again.
    world.click("colorEditPushButton");
    world.dialogs.answer([](QDialog& box) {
        gui_test::saveGrab(box, "configuration_scheme_replace_question");
        return int(QMessageBox::No);
    });
    saveAs("plain");
    // Two colour pickers and then the question. The question names plain.ini, the file that would
    // be replaced, not the "plain" that was entered.
    ASSERT_EQ(world.dialogs.seen().size(), 3u);
    EXPECT_EQ(world.dialogs.seen()[2].text, "plain.ini already exists.\nDo you want to replace it?");
    EXPECT_EQ(savedForeground("plain.ini"), QColor(1, 1, 1, 1));
    world.dialogs.answerWith(QMessageBox::Yes);
    saveAs("plain");
    EXPECT_EQ(savedForeground("plain.ini"), QColor(2, 2, 2));
    world.dialogs.answerWith(QMessageBox::Yes);  // left unused: a name the dialog asked about is not asked again
    saveAs("kept.ini");
    // One answer is still waiting, which proves that saving over kept.ini brought up no question.
    EXPECT_EQ(world.dialogs.pending(), 1u);
    // Saving takes the colours shown on the page; the palette itself is unchanged, as neither
    // Apply nor OK was pressed.
    EXPECT_EQ(world.palette->oscilloscope.foreground, ColorPalette().oscilloscope.foreground);
}

TEST_F(AppearancePageTest, AFailedSaveIsReported)
{
    openAppearance();
    // A plain file takes the place of the folder, so nothing can be created beneath it.
    QFile blocker(world.folder.filePath("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    world.files.answer({world.folder.filePath("file/scheme.ini")});  // a folder that is a file
    world.dialogs.answer([](QDialog& box) {
        gui_test::saveGrab(box, "configuration_scheme_save_error");
        return int(QMessageBox::Ok);
    });
    world.click("colorSavePushButton");
    ASSERT_EQ(world.dialogs.seen().size(), 1u);
    EXPECT_EQ(world.dialogs.seen()[0].title, "Error");
    EXPECT_EQ(world.dialogs.seen()[0].text, "Failed to save the color scheme.");
}

TEST_F(AppearancePageTest, FontsAndSizesAreShownAndStored)
{
    world.config->setPatternEditorHeaderFont("No Such Family Anywhere");
    // A stored 13 comes up as 10 and OK writes the 10 back, whereas 18 is shown and kept.
    world.config->setPatternEditorRowsFontSize(13);
    world.config->setOrderListHeaderFontSize(18);
    openAppearance();
    auto* headerFont = world.child<QFontComboBox>("ptnHdFontComboBox");
    EXPECT_EQ(world.child<QComboBox>("ptnRowFontSizeComboBox")->currentText(), "10");
    EXPECT_EQ(world.child<QComboBox>("odrHdFontSizeComboBox")->currentText(), "18");
    // Index 7 is size 22, as the last check shows.
    world.child<QComboBox>("odrRowFontSizeComboBox")->setCurrentIndex(7);
    world.press(QDialogButtonBox::Ok);
    // Which font replaces an unknown family depends on the machine, so the test compares with what
    // the box settled on and not with a fixed name.
    EXPECT_EQ(world.config->getPatternEditorHeaderFont(), headerFont->currentFont().family().toStdString());
    EXPECT_EQ(world.config->getPatternEditorRowsFontSize(), 10);
    EXPECT_EQ(world.config->getOrderListHeaderFontSize(), 18);
    EXPECT_EQ(world.config->getOrderListRowsFontSize(), 22);
}
}  // namespace
