/*
 * Exercises the general and keys pages, then the dialog as a whole: what Cancel, Apply and OK
 * write, and when. Tests set up the configuration, open the dialog, change its widgets by name and
 * press a button, after which the configuration is compared with an expected value. Several open
 * the dialog more than once, so the widgets have to be looked up again each time. The note name
 * tables are shared by the whole program, which is why the test of the German labels sets them
 * itself and puts them back.
 */
#include <QColorDialog>
#include <QComboBox>
#include <QMessageBox>
#include <QSlider>
#include <QImage>
#include <QKeySequenceEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QToolButton>
#include <QTreeWidget>
#include "gui/configuration/configuration_dialog_fixture.hpp"
#include "gui/dialogs/configuration/general_settings.hpp"
#include "gui/display_names/note_name_tables.hpp"
#include "settings/keyboard_layout.hpp"

namespace
{
using namespace configuration_test;

/// The configuration's 19 flags, in the page's order.
std::vector<bool> flagsOf(const Configuration& config)
{
    std::vector<bool> flags;
    // Each setting carries a pointer to its getter, so flag i belongs to generalSettings()[i] and,
    // in the test below, to row i of the list.
    for (const GeneralSetting& setting : generalSettings())
        flags.push_back((config.*setting.get)());
    return flags;
}

TEST_F(ConfigurationDialogTest, EachGeneralFlagToggledAloneChangesOnlyThatFlag)
{
    const std::vector<bool> defaults = flagsOf(Configuration());
    for (int row = 0; row < generalSettingCount; ++row) {
        SCOPED_TRACE(generalSettings()[static_cast<size_t>(row)].caption);
        // A fresh configuration for each row keeps the flag flipped in the previous pass from
        // leaking into this one. The dialog has to be opened again to read it.
        world.config = std::make_shared<Configuration>();
        world.open();
        auto* list = world.child<QListWidget>("generalSettingsListWidget");
        ASSERT_EQ(list->count(), generalSettingCount);
        EXPECT_EQ(list->item(row)->checkState() == Qt::Checked, defaults[static_cast<size_t>(row)]);
        list->setFocus();
        list->setCurrentRow(row);
        // Space toggles the current item, which needs both the focus and the current row set
        // above.
        QTest::keyClick(list, Qt::Key_Space);
        world.press(QDialogButtonBox::Ok);

        // The whole vector is compared, so a row wired to a neighbour's flag fails as surely as
        // one that stores nothing.
        std::vector<bool> expected = defaults;
        expected[static_cast<size_t>(row)] = !expected[static_cast<size_t>(row)];
        EXPECT_EQ(flagsOf(*world.config), expected);
    }
}

TEST_F(ConfigurationDialogTest, DescriptionFollowsTheCurrentItem)
{
    world.open();
    auto* description = world.child<QPlainTextEdit>("descPlainTextEdit");
    EXPECT_EQ(description->toPlainText(), "Description:");
    auto* list = world.child<QListWidget>("generalSettingsListWidget");
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(17)).center());
    EXPECT_EQ(description->toPlainText(), "Description: Mute hidden tracks when visibility of tracks is changed.");
    EXPECT_EQ(list->item(17)->text(), "Mute hidden tracks");
    gui_test::saveGrab(*world.dialog, "configuration_general_page");
    EXPECT_TRUE(description->isVisible());
}

TEST_F(ConfigurationDialogTest, OutOfRangeEditValuesAreShownAndStoredClamped)
{
    // Both lie below what the page allows: 0 is raised to 1 and 10 to 20. OK then stores the
    // raised values, even though nobody touched the fields.
    world.config->setPageJumpLength(0);
    world.config->setFrameRate(10);
    world.open();
    EXPECT_EQ(world.child<QSpinBox>("pageJumpLengthSpinBox")->value(), 1);
    EXPECT_EQ(world.child<QSpinBox>("waveViewRateSpinBox")->value(), 20);
    world.press(QDialogButtonBox::Ok);
    EXPECT_EQ(world.config->getPageJumpLength(), 1u);
    EXPECT_EQ(world.config->getFrameRate(), 20);

    // A length beyond any int is held at the top, not wrapped.
    world.config->setPageJumpLength(size_t(1) << 40);
    world.open();
    // The low 32 bits of 2 to the 40th are all zero, so a plain cast to int would give 0 and show
    // 1. Showing 128 means the value was limited before it was narrowed.
    EXPECT_EQ(world.child<QSpinBox>("pageJumpLengthSpinBox")->value(), 128);
}

TEST_F(ConfigurationDialogTest, GermanRelabelsTheKeysWhileTheProgramKeepsTheConfiguredSystem)
{
    NoteNameTables& names = NoteNameTables::getManager();
    // The tables are one shared object, so the starting system is set here and not taken as given.
    names.setNotationSystem(NotationSystem::ENGLISH);
    world.open();
    auto* lowB = world.child<QLabel>("lowBLabel");
    EXPECT_EQ(lowB->text(), names.getNoteName(11, 6));

    auto* notation = world.child<QComboBox>("noteNameComboBox");
    notation->setFocus();
    // One step down from English is German. The key press changes the box the way a user would.
    QTest::keyClick(notation, Qt::Key_Down);
    ASSERT_EQ(notation->currentText(), "German");

    // German is switched on just long enough to collect the expected names. With English back in
    // place, German labels can only come from the dialog.
    names.setNotationSystem(NotationSystem::GERMAN);
    QStringList german;
    for (int note = 0; note < 12; ++note)
        german << names.getNoteName(note, 6);
    names.setNotationSystem(NotationSystem::ENGLISH);

    const char* rows[] = {"low", "high"};
    const char* notes[] = {"C", "CS", "D", "DS", "E", "F", "FS", "G", "GS", "A", "AS", "B"};
    for (const char* row : rows) {
        for (int note = 0; note < 12; ++note) {
            const QString name = QString("%1%2Label").arg(row, notes[note]);
            EXPECT_EQ(world.child<QLabel>(name.toUtf8().constData())->text(), german[note]) << name.toStdString();
        }
        // Each row of keys runs three notes into the next octave, which repeats the first three
        // names. That makes 15 labels a row and 30 in all.
        for (int note = 0; note < 3; ++note) {
            const QString name = QString("%1High%2Label").arg(row, notes[note]);
            EXPECT_EQ(world.child<QLabel>(name.toUtf8().constData())->text(), german[note]) << name.toStdString();
        }
    }
    EXPECT_NE(german[11], names.getNoteName(11, 6)) << "the rest of the program still names notes in English";

    world.press(QDialogButtonBox::Cancel);
    EXPECT_EQ(world.config->getNotationSystem(), 0);
    // The cancelled choice left 0 in the configuration. This second pass makes the same choice and
    // confirms it, which stores 1 but still leaves the shared tables in English.
    world.open();
    world.child<QComboBox>("noteNameComboBox")->setCurrentIndex(1);
    world.press(QDialogButtonBox::Ok);
    EXPECT_EQ(world.config->getNotationSystem(), 1);
    EXPECT_EQ(names.getNoteName(11, 6), "B") << "the main window, not the dialog, switches the tables";
}

TEST_F(ConfigurationDialogTest, KeysPageClearsWritesDisabledKeysAndResetsToQwerty)
{
    // Two keys are enough to show that custom keys survive; the other 28 editors start empty.
    JamKeyLayout custom{{"1", JamKey::LOW_C}, {"2", JamKey::LOW_D}};
    world.config->setCustomLayout(custom);
    world.config->setNoteEntryLayout(static_cast<int>(KeyboardLayout::QWERTZ));
    world.open();
    world.showPage("keysTab");

    auto* tree = world.child<QTreeWidget>("shortcutsTreeWidget");
    ASSERT_EQ(tree->topLevelItemCount(), shortcutActionCount);
    EXPECT_EQ(tree->topLevelItem(55)->text(0), "Coarse increase valuse");
    // Each shortcut's cell is a widget holding a key editor and the tool button that clears it.
    // Row 0 is the key-off action, as the stored result shows.
    QWidget* row = tree->itemWidget(tree->topLevelItem(0), 1);
    auto* keyOff = row->findChild<QKeySequenceEdit*>();
    ASSERT_FALSE(keyOff->keySequence().isEmpty());
    QTest::mouseClick(row->findChild<QToolButton*>(), Qt::LeftButton);
    EXPECT_TRUE(keyOff->keySequence().isEmpty());

    // With a built-in layout chosen the custom keys are disabled, yet written unchanged.
    auto* tabs = world.child<QTabWidget>("lowHighKeysTabWidget");
    EXPECT_FALSE(tabs->isEnabled());
    EXPECT_FALSE(world.child<QPushButton>("customLayoutResetButton")->isEnabled());
    // The editors show the custom keys even though QWERTZ is the layout in use.
    EXPECT_EQ(world.child<QKeySequenceEdit>("lowCEdit")->keySequence(), QKeySequence("1"));
    gui_test::saveGrab(*world.dialog, "configuration_keys_page_disabled");
    world.press(QDialogButtonBox::Apply);
    KeyboardShortcuts expectedShortcuts = defaultKeyboardShortcuts();
    // A cleared shortcut stays in the map with an empty text; it isn't removed. The other actions
    // keep their defaults.
    expectedShortcuts[ShortcutAction::KEY_OFF] = "";
    EXPECT_EQ(world.config->getKeyboardShortcuts(), expectedShortcuts);
    EXPECT_EQ(world.config->getNoteEntryLayout(), 2);
    // The 28 empty editors collapse into one entry with the empty text.
    JamKeyLayout stored = world.config->getCustomLayout();
    EXPECT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored.at("1"), JamKey::LOW_C);
    EXPECT_EQ(stored.at("2"), JamKey::LOW_D);
    EXPECT_EQ(stored.count(""), 1u);

    auto* type = world.child<QComboBox>("keyboardTypeComboBox");
    // Index 0 is the custom layout. Choosing it enables the key tabs and the Reset button's target
    // without changing the keys already entered.
    type->setCurrentIndex(0);
    EXPECT_TRUE(tabs->isEnabled());
    EXPECT_EQ(world.child<QKeySequenceEdit>("lowCEdit")->keySequence(), QKeySequence("1"));
    world.click("customLayoutResetButton");
    EXPECT_EQ(world.config->getCustomLayout(), stored) << "Reset alone stores nothing";
    world.press(QDialogButtonBox::Ok);
    // Reset filled the editors with the QWERTY keys, and it is OK that writes them.
    EXPECT_EQ(world.config->getCustomLayout(), world.config->getMappingLayouts().at(KeyboardLayout::QWERTY));
    EXPECT_EQ(world.config->getNoteEntryLayout(), 0);
}

TEST_F(ConfigurationDialogTest, TwoCustomKeysOfOneTextMakeOneEntry)
{
    world.config->setCustomLayout(world.config->getMappingLayouts().at(KeyboardLayout::QWERTY));
    world.config->setNoteEntryLayout(0);
    world.open();
    world.showPage("keysTab");
    auto* lowD = world.child<QKeySequenceEdit>("lowDEdit");
    lowD->setFocus();
    // Clearing drops the old key first, so the editor ends up with Z alone.
    lowD->clear();
    QTest::keyClick(lowD, Qt::Key_Z);  // the key of LowC in QWERTY
    EXPECT_EQ(lowD->keySequence(), QKeySequence("Z"));
    world.press(QDialogButtonBox::Ok);
    const JamKeyLayout stored = world.config->getCustomLayout();
    // Thirty editors now hold 29 different texts. Z is in both LowC and LowD and keeps the later
    // one, LOW_D; X, which LowD had before, is gone.
    EXPECT_EQ(stored.size(), 29u);
    EXPECT_EQ(stored.at("Z"), JamKey::LOW_D);
    EXPECT_EQ(stored.count("X"), 0u);
}

TEST_F(ConfigurationDialogTest, KeysPageShowsSharpsAsBlackKeys)
{
    world.config->setNoteEntryLayout(0);
    world.open();
    world.showPage("keysTab");
    auto* sharp = world.child<QLabel>("lowCSLabel");
    auto* natural = world.child<QLabel>("lowDLabel");
    gui_test::saveGrab(*world.dialog, "configuration_keys_page");
    const QImage image = world.dialog->grab().toImage();
    // Both probes are taken at half the label's width, 3 pixels below its top edge, and in dialog
    // coordinates because the whole dialog is grabbed.
    const QPoint sharpTop = sharp->mapTo(world.dialog.get(), QPoint(sharp->width() / 2, 3));
    const QPoint naturalTop = natural->mapTo(world.dialog.get(), QPoint(natural->width() / 2, 3));
    // Widget positions are in logical pixels and the image in device pixels, so the points are
    // scaled before they are read.
    const qreal ratio = image.devicePixelRatio();
    EXPECT_EQ(QColor(image.pixel(sharpTop * ratio)), QColor(Qt::black));
    EXPECT_EQ(QColor(image.pixel(naturalTop * ratio)), QColor(Qt::white));
}

TEST_F(ConfigurationDialogTest, OpeningLeavesNoSlotWithoutItsSignal)
{
    // A lambda without captures is needed to serve as a message handler, so it can only reach a
    // static list. Being static, the list outlives the test and is cleared first in case the test
    // is repeated.
    static QStringList warnings;
    warnings.clear();
    // Qt warns "No matching signal" when a slot named for automatic connection finds no widget or
    // signal to match, as happens after a widget is renamed in the form. The handler is in place
    // only while the dialog opens, and the previous one is then restored.
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& message) { warnings << message; });
    world.open();
    qInstallMessageHandler(previous);
    EXPECT_TRUE(warnings.filter("No matching signal").isEmpty()) << warnings.join("\n").toStdString();
}

TEST_F(ConfigurationDialogTest, CancelAfterEditsOnEveryPageWritesNothing)
{
    // Taken before the dialog opens, so opening it is covered by the comparison as well.
    const QByteArray before = world.savedSettings();
    world.open();
    auto* list = world.child<QListWidget>("generalSettingsListWidget");
    list->item(0)->setCheckState(Qt::Unchecked);
    world.child<QSpinBox>("pageJumpLengthSpinBox")->setValue(9);
    world.child<QComboBox>("noteNameComboBox")->setCurrentIndex(1);
    world.child<QComboBox>("emulatorComboBox")->setCurrentIndex(0);
    world.child<QComboBox>("sampleRateComboBox")->setCurrentIndex(2);
    world.child<QSlider>("bufferLengthHorizontalSlider")->setValue(200);
    world.click("mixerResetPushButton");
    // The named mixer widget is a composite; the slider that holds the value is inside it.
    world.child<QWidget>("masterMixerSlider")->findChild<QSlider*>()->setValue(150);
    world.click("addEnvelopeSetPushButton");
    world.child<QComboBox>("ptnHdFontSizeComboBox")->setCurrentIndex(3);
    auto* colors = world.child<QTreeWidget>("colorsTreeWidget");
    // A colour must be current, not its group, or the Edit button would bring up no picker and
    // leave the queued answer unused.
    colors->setCurrentItem(colors->topLevelItem(0)->child(0));
    world.dialogs.answer([](QDialog& picker) {
        static_cast<QColorDialog&>(picker).setCurrentColor(QColor(1, 2, 3, 4));
        return int(QDialog::Accepted);
    });
    world.click("colorEditPushButton");
    world.child<QComboBox>("keyboardTypeComboBox")->setCurrentIndex(0);
    world.click("customLayoutResetButton");
    world.press(QDialogButtonBox::Cancel);
    EXPECT_EQ(world.dialog->result(), QDialog::Rejected);
    EXPECT_EQ(world.savedSettings(), before);
    // The emulator was changed above, yet no notice about restarting may appear, since Cancel
    // doesn't put the change into effect.
    EXPECT_EQ(world.dialogs.unexpected(), 0);
}

TEST_F(ConfigurationDialogTest, ApplyEmitsOnceAfterEveryPageAndTheEmulatorNoticeComesOnce)
{
    world.open();
    std::vector<QColor> seen;
    // The palette is read at the moment of the signal. A signal sent before the appearance page
    // had written its colours would record the old foreground here.
    QObject::connect(world.dialog.get(), &ConfigurationDialog::applyPressed,
                     [&] { seen.push_back(world.palette->oscilloscope.foreground); });
    auto* colors = world.child<QTreeWidget>("colorsTreeWidget");
    colors->setCurrentItem(colors->topLevelItem(3)->child(1));
    world.dialogs.answer([](QDialog& picker) {
        static_cast<QColorDialog&>(picker).setCurrentColor(QColor(200, 100, 50, 120));
        return int(QDialog::Accepted);
    });
    world.click("colorEditPushButton");
    auto* emulator = world.child<QComboBox>("emulatorComboBox");
    EXPECT_EQ(emulator->currentText(), "HQ-OPNA sample-step core");
    emulator->setCurrentIndex(0);
    EXPECT_EQ(emulator->currentText(), "HQ-OPNA block core");
    // Queued for the notice that Apply brings up; the first answer was used by the colour picker.
    world.dialogs.answer([](QDialog& box) {
        gui_test::saveGrab(box, "configuration_emulator_notice");
        return int(QMessageBox::Ok);
    });

    const int tab = world.child<QTabWidget>("tabWidget")->currentIndex();
    world.press(QDialogButtonBox::Apply);
    ASSERT_EQ(seen.size(), 1u);
    // The new colour, alpha included, was already in the palette when the signal came, so a
    // listener can repaint from it at once.
    EXPECT_EQ(seen[0], QColor(200, 100, 50, 120));
    EXPECT_EQ(world.config->getEmulator(), 0);
    ASSERT_EQ(world.dialogs.seen().size(), 2u);
    EXPECT_EQ(world.dialogs.seen()[1].title, "Configuration");
    EXPECT_EQ(world.dialogs.seen()[1].text, "The change of emulator will be effective after restarting the program.");
    // Apply leaves the dialog open on the same tab, so the user can go on editing.
    EXPECT_TRUE(world.dialog->isVisible());
    EXPECT_EQ(world.child<QTabWidget>("tabWidget")->currentIndex(), tab);

    // The configuration already holds emulator 0 by now, so OK brings no change that would need a
    // notice.
    world.press(QDialogButtonBox::Ok);
    EXPECT_EQ(seen.size(), 1u) << "OK does not emit applyPressed";
    EXPECT_EQ(world.dialogs.seen().size(), 2u) << "no second notice";
    EXPECT_EQ(world.dialogs.unexpected(), 0);
    EXPECT_EQ(world.dialog->result(), QDialog::Accepted);
}
}  // namespace
