/*
 * Drives the module properties dialog by simulated clicks and keys over the fixture's three-song
 * module, and compares what the widgets show with what the controller holds afterwards. A dialog
 * case edits the song tree, the tick frequency or the mixer, then accepts through onAccepted() or
 * leaves by Escape. Two cases save the accepted module to bytes and load it into a second
 * controller, so that they judge the stored form and not just the live one. The last case applies
 * a SongListPlan straight to the controller, without a dialog.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QTreeWidget>
#include "gui/dialogs/module_properties_dialog.hpp"
#include "gui/dialogs/module_properties_dialog_fixture.hpp"
#include "gui/dialogs/song_list_plan.hpp"
#include "gui/support/gui_test_support.hpp"

namespace
{
using namespace dialogs_test;

class ModulePropertiesDialogTest : public DialogModuleTest
{
protected:
    // Empty until open() or the test fills it. The widget helpers below dereference it unchecked,
    // so the dialog must exist before they are used.
    std::unique_ptr<ModulePropertiesDialog> dialog;

    void open()
    {
        // The two levels are what the custom mixer's Set button puts in. They differ from the
        // module's own +2.5 and -5.5 dB, so a test can tell whether Set was pressed.
        dialog = std::make_unique<ModulePropertiesDialog>(core, -1.0, 3.5);
        showAndWait(*dialog);
    }

    QTreeWidget* tree() { return child<QTreeWidget>(*dialog, "songTreeWidget"); }
    void click(const char* name) { QTest::mouseClick(child<QAbstractButton>(*dialog, name), Qt::LeftButton); }
    void clickRow(int row)
    {
        // The item rectangle is in viewport coordinates, so the click has to go to the viewport
        // and not to the tree itself. The row must exist.
        const QRect rect = tree()->visualItemRect(tree()->topLevelItem(row));
        QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {}, rect.center());
    }
    // The texts of one column from top to bottom: 0 is the song number, 1 the title, 2 the song
    // type.
    QStringList column(int c)
    {
        QStringList texts;
        for (int row = 0; row < tree()->topLevelItemCount(); ++row)
            texts << tree()->topLevelItem(row)->text(c);
        return texts;
    }
    // Presses OK and then calls onAccepted(), after which the tests look for the edits in the
    // module. A failed assertion leaves just this helper: onAccepted() is skipped, but the calling
    // test goes on.
    void pressOk()
    {
        pressButton(*dialog, QDialogButtonBox::Ok);
        ASSERT_EQ(dialog->result(), QDialog::Accepted);
        dialog->onAccepted();
    }
    std::vector<std::string> titles(HalvorQuintet& module)
    {
        std::vector<std::string> result;
        for (std::size_t i = 0; i < module.getSongCount(); ++i)
            result.push_back(module.getSongTitle(static_cast<int>(i)));
        return result;
    }
};

TEST_F(ModulePropertiesDialogTest, OpensWithTheModulesFrequencyMixerAndSongs)
{
    open();
    // 120 Hz is neither 50 nor 60, the values that select the PAL and NTSC buttons below, so the
    // custom button is chosen.
    EXPECT_TRUE(child<QRadioButton>(*dialog, "customTickFreqRadioButton")->isChecked());
    EXPECT_EQ(child<QSpinBox>(*dialog, "customTickFreqSpinBox")->value(), 120);
    EXPECT_TRUE(child<QGroupBox>(*dialog, "mixerGroupBox")->isChecked());
    EXPECT_EQ(child<QComboBox>(*dialog, "mixerTypeComboBox")->currentText(), "Custom");
    EXPECT_TRUE(child<QGroupBox>(*dialog, "mixerCustomGroupBox")->isEnabled());
    EXPECT_EQ(child<QLabel>(*dialog, "customMixerFMLevelLabel")->text(), "+2.5dB");
    EXPECT_EQ(child<QLabel>(*dialog, "customMixerSSGLevelLabel")->text(), "-5.5dB");
    EXPECT_EQ(column(0), (QStringList{"0", "1", "2"}));
    EXPECT_EQ(column(1), (QStringList{"first", "second", "third"}));
    EXPECT_EQ(column(2), (QStringList{"Standard", "FM3ch expanded", "Standard"}));
    EXPECT_FALSE(child<QToolButton>(*dialog, "upToolButton")->isEnabled());  // no current row yet
    EXPECT_TRUE(dialog->windowTitle() == "Module properties");
    gui_test::saveGrab(*dialog, "module_properties_dialog");
    EXPECT_EQ(tree()->topLevelItem(0)->text(1), "first");  // the grabbed tree's first row

    // The other frequencies and mixer types, each as a fresh dialog shows it.
    struct Case
    {
        int frequency;
        const char* radio;
        // Type 0 means no mixer and leaves the group unchecked, with the list resting on the same
        // entry as type 2.
        int mixerType;
        bool mixerChecked;
        const char* mixerText;
    };
    // 700 lies above the spin box's maximum of 511, checked at the end, yet it still has to select
    // the custom button.
    for (const Case& c : {Case{50, "palRadioButton", 0, false, "PC-9821 with PC-9801-86"},
                          Case{60, "ntscRadioButton", 2, true, "PC-9821 with PC-9801-86"},
                          Case{700, "customTickFreqRadioButton", 5, true, "PC-8801mkIISR"}}) {
        core->setModuleTickFrequency(c.frequency);
        core->setModuleMixerType(c.mixerType);
        // A dialog takes its values from the controller when it is built, so each case needs a new
        // one after the module has changed.
        ModulePropertiesDialog other(core, 0.0, 0.0);
        EXPECT_TRUE(child<QRadioButton>(other, c.radio)->isChecked()) << c.frequency;
        EXPECT_EQ(child<QGroupBox>(other, "mixerGroupBox")->isChecked(), c.mixerChecked) << c.mixerType;
        EXPECT_EQ(child<QComboBox>(other, "mixerTypeComboBox")->currentText(), c.mixerText);
        EXPECT_FALSE(child<QGroupBox>(other, "mixerCustomGroupBox")->isEnabled());
    }
    EXPECT_EQ(child<QSpinBox>(*dialog, "customTickFreqSpinBox")->maximum(), 511);
}

TEST_F(ModulePropertiesDialogTest, RemovingOneSongAndInsertingOneAtTheTopReordersTheModule)
{
    open();
    clickRow(1);
    click("removePushButton");
    EXPECT_EQ(column(1), (QStringList{"first", "third"}));
    EXPECT_EQ(column(0), (QStringList{"0", "1"}));
    // Makes "first" current, so that the insert lands above it and the title field is filled from
    // it.
    clickRow(0);
    auto* title = child<QLineEdit>(*dialog, "sngTitleLineEdit");
    EXPECT_EQ(title->text(), "first");
    // Typing alone renames nothing: the text is used by the insert, and the row "first" keeps its
    // title.
    title->clear();
    QTest::keyClicks(title, "new song");
    auto* type = child<QComboBox>(*dialog, "sngTypeComboBox");
    type->setCurrentIndex(type->findText("FM3ch expanded"));
    click("insertPushButton");
    EXPECT_EQ(column(1), (QStringList{"new song", "first", "third"}));
    EXPECT_EQ(column(0), (QStringList{"0", "1", "2"}));
    EXPECT_EQ(tree()->currentItem(), tree()->topLevelItem(0));

    pressOk();
    const auto readBack = savedAndReadBack();
    EXPECT_EQ(titles(*readBack), (std::vector<std::string>{"new song", "first", "third"}));
    // Song 0 takes its type from the combo box. Old song 2 was standard and must still be so at
    // its new place.
    EXPECT_EQ(readBack->getSongLayout(0).type, SongType::FM3CH_EXPANDED);
    EXPECT_EQ(readBack->getSongLayout(2).type, SongType::STANDARD);
    EXPECT_EQ(readBack->getModuleTickFrequency(), 120);
    EXPECT_EQ(readBack->getModuleMixerType(), 1);
    EXPECT_DOUBLE_EQ(readBack->getModuleCustomMixerFMLevel(), 2.5);
}

TEST_F(ModulePropertiesDialogTest, RenamesAndTypeChangesStayInPlaceAndMovesKeepTheRowCurrent)
{
    open();
    // Moving row 2 up swaps it with row 1, giving "first", "third", "second". The numbers in
    // column 0 belong to the positions and do not move with the titles.
    clickRow(2);
    click("upToolButton");
    EXPECT_EQ(column(1), (QStringList{"first", "third", "second"}));
    EXPECT_EQ(column(0), (QStringList{"0", "1", "2"}));
    EXPECT_EQ(tree()->currentItem(), tree()->topLevelItem(1));
    click("downToolButton");
    click("downToolButton");  // already last: nothing
    EXPECT_EQ(column(1), (QStringList{"first", "second", "third"}));
    EXPECT_EQ(tree()->currentItem(), tree()->topLevelItem(2));

    clickRow(1);
    auto* title = child<QLineEdit>(*dialog, "sngTitleLineEdit");
    // Selects the old text so that the typed keys replace "second" and are not added to it.
    title->selectAll();
    QTest::keyClicks(title, "renamed");
    auto* type = child<QComboBox>(*dialog, "sngTypeComboBox");
    EXPECT_EQ(type->currentText(), "FM3ch expanded");
    type->setCurrentIndex(type->findText("Standard"));
    click("updateButton");
    EXPECT_EQ(column(2), (QStringList{"Standard", "Standard", "Standard"}));

    // The frequency radio decides over the spin box; the custom levels come from Set.
    child<QSpinBox>(*dialog, "customTickFreqSpinBox")->setValue(200);
    clickRadio(child<QRadioButton>(*dialog, "palRadioButton"));
    // Takes over both levels given to the constructor, -1.0 and 3.5, in place of 2.5 and -5.5.
    click("customMixerSetPushButton");
    EXPECT_EQ(child<QLabel>(*dialog, "customMixerSSGLevelLabel")->text(), "+3.5dB");
    pressOk();
    const auto readBack = savedAndReadBack();
    EXPECT_EQ(titles(*readBack), (std::vector<std::string>{"first", "renamed", "third"}));
    EXPECT_EQ(readBack->getSongLayout(1).type, SongType::STANDARD);
    // A standard song has 16 tracks, so the change of type has reached the track layout and not
    // just the type field.
    EXPECT_EQ(readBack->getSongLayout(1).tracks.size(), 16u);
    // PAL gives 50, and the 200 left in the spin box is ignored.
    EXPECT_EQ(readBack->getModuleTickFrequency(), 50);
    EXPECT_DOUBLE_EQ(readBack->getModuleCustomMixerFMLevel(), -1.0);
    EXPECT_DOUBLE_EQ(readBack->getModuleCustomMixerSSGLevel(), 3.5);
}

TEST_F(ModulePropertiesDialogTest, UncheckingTheMixerOrChoosingAPresetLeavesTheCustomLevels)
{
    open();
    // List index 3 is stored as mixer type 4, the index plus one. A preset also disables the
    // custom group.
    child<QComboBox>(*dialog, "mixerTypeComboBox")->setCurrentIndex(3);
    EXPECT_FALSE(child<QGroupBox>(*dialog, "mixerCustomGroupBox")->isEnabled());
    // The custom button was already checked; clicking it again must leave the frequency at 120.
    clickRadio(child<QRadioButton>(*dialog, "customTickFreqRadioButton"));
    pressOk();
    EXPECT_EQ(core->getModuleMixerType(), 4);
    EXPECT_EQ(core->getModuleTickFrequency(), 120);
    EXPECT_DOUBLE_EQ(core->getModuleCustomMixerFMLevel(), 2.5);

    // This dialog is not shown: the group is set by code and onAccepted() is called directly, so
    // no click has to land.
    dialog = std::make_unique<ModulePropertiesDialog>(core, 0.0, 0.0);
    child<QGroupBox>(*dialog, "mixerGroupBox")->setChecked(false);
    dialog->onAccepted();
    EXPECT_EQ(core->getModuleMixerType(), 0);

    // Checking the group again without touching the list takes the first preset.
    dialog = std::make_unique<ModulePropertiesDialog>(core, 0.0, 0.0);
    showAndWait(*dialog);
    auto* mixer = child<QGroupBox>(*dialog, "mixerGroupBox");
    EXPECT_FALSE(mixer->isChecked());
    QTest::mouseClick(mixer, Qt::LeftButton, {}, QPoint(10, 8));  // the title's check box
    EXPECT_TRUE(mixer->isChecked());
    pressOk();
    // With type 0 the list already rests on the entry of type 2, and checking the group makes that
    // entry count.
    EXPECT_EQ(core->getModuleMixerType(), 2);
}

TEST_F(ModulePropertiesDialogTest, InsertStopsAt255SongsAndRemoveAtOne)
{
    open();
    // Starts at 3 because the module already has three songs: 252 inserts bring it to 255. No row
    // has been clicked, so inserting must work without a chosen row.
    for (int i = 3; i < SongListPlan::maxSongs; ++i)
        click("insertPushButton");
    EXPECT_EQ(tree()->topLevelItemCount(), 255);
    EXPECT_FALSE(child<QPushButton>(*dialog, "insertPushButton")->isEnabled());
    // The button is disabled by now, so the click must change nothing.
    click("insertPushButton");
    EXPECT_EQ(tree()->topLevelItemCount(), 255);
    EXPECT_EQ(tree()->topLevelItem(254)->text(0), "254");
    click("removePushButton");
    EXPECT_TRUE(child<QPushButton>(*dialog, "insertPushButton")->isEnabled());
    pressOk();
    EXPECT_EQ(core->getSongCount(), 254u);
    ByteBuffer saved;
    // Saving must also work for a module of 254 songs.
    EXPECT_NO_THROW(core->saveModule(saved));

    // Songs left out of the order are dropped, which leaves a module with a single song.
    core->sortSongs({0});
    ModulePropertiesDialog single(core, 0.0, 0.0);
    showAndWait(single);
    auto* singleTree = child<QTreeWidget>(single, "songTreeWidget");
    // Makes the row current first, so that the buttons are disabled because the song is the sole
    // one and not because no row is chosen.
    singleTree->setCurrentItem(singleTree->topLevelItem(0));
    EXPECT_FALSE(child<QPushButton>(single, "removePushButton")->isEnabled());
    EXPECT_FALSE(child<QToolButton>(single, "downToolButton")->isEnabled());
}

TEST_F(ModulePropertiesDialogTest, CancelLeavesTheModuleAsItWas)
{
    // Comparing saved bytes also catches a change that no getter used here would show.
    ByteBuffer before;
    core->saveModule(before);
    open();
    clickRow(0);
    click("removePushButton");
    click("insertPushButton");
    clickRadio(child<QRadioButton>(*dialog, "ntscRadioButton"));
    child<QGroupBox>(*dialog, "mixerGroupBox")->setChecked(false);
    // Escape rejects a QDialog, and onAccepted() is not called on this path.
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    // Destroys the dialog before the second save, so that a change made while closing it would be
    // seen too.
    dialog.reset();
    ByteBuffer after;
    core->saveModule(after);
    // The sizes must agree first, as the loop reads both buffers by the length of the first.
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i)
        ASSERT_EQ(after.readUint8(i), before.readUint8(i)) << i;
}

// Each row names the old index of its song or newSong. The new song is appended behind songs 0 to
// 2 and becomes 3, so the wanted order is 3, 0, 2; index 1 is missing from it and that song is
// dropped.
TEST_F(DialogModuleTest, SongListPlanAppendsNewSongsBeforeReordering)
{
    // Song 1 dropped, a new song at the top, song 2 renamed.
    const std::vector<int> order = SongListPlan({{SongListPlan::newSong, "new", SongType::STANDARD},
                                                 {0, "first", SongType::STANDARD},
                                                 {2, "third renamed", SongType::FM3CH_EXPANDED}})
                                       .apply(*core);
    EXPECT_EQ(order, (std::vector<int>{3, 0, 2}));
    ASSERT_EQ(core->getSongCount(), 3u);
    EXPECT_EQ(core->getSongTitle(0), "new");
    EXPECT_EQ(core->getSongTitle(1), "first");
    EXPECT_EQ(core->getSongTitle(2), "third renamed");
    // The new title and type belong to old song 2, which is again at position 2 after the
    // reordering.
    EXPECT_EQ(core->getSongLayout(2).type, SongType::FM3CH_EXPANDED);
}
}  // namespace
