/*
 * Checks groove editing from the plain functions up to a saved module. The text and transformation
 * helpers are tested first as value tables, where a refusal is an empty optional. The dialog tests
 * then drive the same rules through clicks and keys: grooves go in with setGrooves, the edits act
 * on the current row, and getGrooves gives the result, while the lists, the line edit and the
 * speed label must follow. The last test hands the edited grooves back to a core and reads the
 * saved module again.
 */
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include "gui/dialogs/groove_settings_dialog.hpp"
#include "gui/dialogs/groove_text.hpp"
#include "gui/dialogs/groove_transformations.hpp"
#include "gui/dialogs/module_properties_dialog_fixture.hpp"
#include "gui/support/gui_test_support.hpp"

namespace
{
using namespace dialogs_test;
using Groove = std::vector<int>;
using Grooves = std::vector<Groove>;

TEST(GrooveTextTest, TypedSequencesAreReadOrRefusedWhole)
{
    struct Case
    {
        const char* text;
        std::optional<Groove> values;
    };
    // Values are decimal, from 0 to 255, parted by spaces alone; a comma or a tab refuses the
    // whole text. Leading zeros do not count towards the size of a number, so 22 digits can still
    // mean 12. Blank text is a valid, empty groove here, which differs from a refusal.
    const Case cases[] = {
        {"12 6", Groove{12, 6}},
        {"  3  3  ", Groove{3, 3}},
        {"007", Groove{7}},
        {"0", Groove{0}},
        {"255", Groove{255}},
        {"256", std::nullopt},
        {"99999999999", std::nullopt},  // too large for an int, and for a step
        {"0000000000000000000012", Groove{12}},
        {"6,6", std::nullopt},
        {"6\t6", std::nullopt},
        {"6 a", std::nullopt},
        {"-6", std::nullopt},
        {"", Groove{}},
        {"   ", Groove{}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GrooveText::parse(c.text), c.values) << c.text;

    // One value for each allowed step gives 255 values and still parses. The trailing space is
    // part of the test: appending "1" then makes a 256th value, not a longer last one.
    QString longest;
    for (int i = 0; i < GrooveText::maxLength; ++i)
        longest += "1 ";
    EXPECT_EQ(GrooveText::parse(longest)->size(), 255u);
    EXPECT_FALSE(GrooveText::parse(longest + "1"));
}

TEST(GrooveTextTest, ItemTextsMeanAndPatternCopy)
{
    // A space follows each value, the last one included, so the expected texts here and in the
    // dialog tests end in a space.
    EXPECT_EQ(GrooveText::sequence({6, 6}), "6 6 ");
    EXPECT_EQ(GrooveText::grooveItem(0x7F, {12, 6}), "7F: 12 6 ");
    EXPECT_EQ(GrooveText::valueItem(10, 3), "0A: 3");
    // 3+2+3+2+2 is 12 ticks over 5 steps, thus 2.4. An empty groove has no steps to divide by and
    // is defined to have a mean of 0.
    EXPECT_DOUBLE_EQ(GrooveText::mean({3, 2, 3, 2, 2}), 2.4);
    EXPECT_DOUBLE_EQ(GrooveText::mean({}), 0.0);
    EXPECT_EQ(GrooveText::patternCopy({6, 6}), "PATTERN_COPY:3,2,2,0F,6,0F,6,");
}

TEST(GrooveTransformationsTest, ExpandShrinkGenerateAndPad)
{
    using T = GrooveTransformations;
    // Both doubling operations share this input: 128 steps would become 256, one more than a
    // groove may hold. 127 steps become 254 and pass.
    const Groove longest(128, 6);  // doubling passes 255 steps
    struct Case
    {
        const char* what;
        std::optional<Groove> result;
        std::optional<Groove> expected;
    };
    // Expand splits a value into two halves with the larger first, so 7 gives 4 3, and a 1 cannot
    // be split. Shrink adds neighbours, which needs an even count and sums up to 255: 200+55 fits,
    // 200+56 does not. Generate spreads the ticks over the steps with values at most one apart,
    // and needs at least one tick a step. Pad by 3 turns 6 into 3 3 and 4 into 1 3; a value of 3
    // would leave 0 and is refused.
    const Case cases[] = {
        {"expand 6 6", T::expand({6, 6}), Groove{3, 3, 3, 3}},
        {"expand 7 4", T::expand({7, 4}), Groove{4, 3, 2, 2}},
        {"expand with a 1", T::expand({1, 2}), std::nullopt},
        {"expand past 255 steps", T::expand(longest), std::nullopt},
        {"expand 127 steps", T::expand(Groove(127, 2)), Groove(254, 1)},
        {"shrink", T::shrink({4, 3, 2, 2}), Groove{7, 4}},
        {"shrink odd", T::shrink({3, 3, 3}), std::nullopt},
        {"shrink past 255 ticks", T::shrink({200, 56, 200, 100}), std::nullopt},
        {"shrink to 255", T::shrink({200, 55}), Groove{255}},
        {"generate 12/2", T::generate(12, 2), Groove{6, 6}},
        {"generate 12/5", T::generate(12, 5), Groove{3, 2, 3, 2, 2}},
        {"generate 13/4", T::generate(13, 4), Groove{4, 3, 3, 3}},
        {"generate 5/3", T::generate(5, 3), Groove{2, 2, 1}},
        {"generate 3/3", T::generate(3, 3), Groove{1, 1, 1}},
        {"generate 3/4", T::generate(3, 4), std::nullopt},
        {"pad 6 6 by 2", T::pad({6, 6}, 2), Groove{4, 2, 4, 2}},
        {"pad 6 4 by 3", T::pad({6, 4}, 3), Groove{3, 3, 1, 3}},
        {"pad 6 3 by 3", T::pad({6, 3}, 3), std::nullopt},
        {"pad past 255 steps", T::pad(longest, 1), std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.result, c.expected) << c.what;
}

class GrooveSettingsDialogTest : public ::testing::Test
{
protected:
    GrooveSettingsDialog dialog;

    // Fills the dialog before it is shown. The first groove is then the current one, which the
    // tests rely on when they edit without selecting a row.
    void open(const Grooves& grooves)
    {
        dialog.setGrooves(grooves);
        showAndWait(dialog);
    }
    void click(const char* name) { QTest::mouseClick(child<QAbstractButton>(dialog, name), Qt::LeftButton); }
    QListWidget* grooveList() { return child<QListWidget>(dialog, "grooveListWidget"); }
    QListWidget* valueList() { return child<QListWidget>(dialog, "seqListWidget"); }
    QLineEdit* lineEdit() { return child<QLineEdit>(dialog, "lineEdit"); }
    QString speed() { return child<QLabel>(dialog, "speedLabel")->text(); }
    void selectGroove(int row)
    {
        // Item views take mouse input on their viewport, and visualItemRect is in viewport
        // coordinates, so the centre of the rectangle hits the row.
        const QRect rect = grooveList()->visualItemRect(grooveList()->item(row));
        QTest::mouseClick(grooveList()->viewport(), Qt::LeftButton, {}, rect.center());
    }
    // Replaces the text with real key presses and commits it with Return. Clearing comes first, so
    // an empty argument leaves the field empty and still tries to commit that.
    void type(const QString& text)
    {
        lineEdit()->setFocus();
        lineEdit()->selectAll();
        QTest::keyClick(lineEdit(), Qt::Key_Delete);
        QTest::keyClicks(lineEdit(), text);
        QTest::keyClick(lineEdit(), Qt::Key_Return);
    }
};

TEST_F(GrooveSettingsDialogTest, ShowsTheGroovesAndEditsTheCurrentOneByTyping)
{
    open({{6, 6}, {12, 6}, {3, 2, 3, 2, 2}});
    EXPECT_EQ(grooveList()->item(1)->text(), "01: 12 6 ");
    EXPECT_EQ(valueList()->count(), 2);
    EXPECT_EQ(valueList()->item(1)->text(), "01: 6");
    EXPECT_EQ(lineEdit()->text(), "6 6 ");
    EXPECT_EQ(speed(), "Speed: 6.000");
    gui_test::saveGrab(dialog, "groove_settings_dialog");
    EXPECT_EQ(dialog.windowTitle(), "Groove Settings");

    selectGroove(2);
    EXPECT_EQ(speed(), "Speed: 2.400");
    // Surplus spaces vanish because the field is rewritten from the parsed values. The speed is
    // their mean: (9+4)/2 is 6.5.
    type(" 9  4 ");
    EXPECT_TRUE(dialog.isVisible());  // Return applied the text and did not close
    EXPECT_EQ(lineEdit()->text(), "9 4 ");
    EXPECT_EQ(grooveList()->item(2)->text(), "02: 9 4 ");
    EXPECT_EQ(speed(), "Speed: 6.500");

    // A refused text stays in the field for correction while the groove keeps its last good
    // values. Empty text parses as an empty groove, yet the dialog refuses it too.
    for (const char* refused : {"9,4", "256", "99999999999", "7 x", ""}) {
        type(refused);
        EXPECT_EQ(lineEdit()->text(), refused);  // kept as typed
        EXPECT_EQ(dialog.getGrooves()[2], (Groove{9, 4})) << refused;
    }
    type("0");
    EXPECT_EQ(dialog.getGrooves(), (Grooves{{6, 6}, {12, 6}, {0}}));

    // Return in a list or a spin box does not press OK either.
    QTest::keyClick(valueList(), Qt::Key_Return);
    QTest::keyClick(child<QSpinBox>(dialog, "padSpinBox"), Qt::Key_Enter);
    EXPECT_TRUE(dialog.isVisible());
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST_F(GrooveSettingsDialogTest, ButtonsReshapeAndReorderTheShownGroove)
{
    open({{6, 4}});
    // The first value is current after opening. The selection travels with the moved value, so a
    // second press acts on the same value, now at the end of the list.
    click("downToolButton");
    EXPECT_EQ(dialog.getGrooves()[0], (Groove{4, 6}));
    EXPECT_EQ(valueList()->currentRow(), 1);
    click("downToolButton");  // the last value: nothing
    click("upToolButton");
    EXPECT_EQ(dialog.getGrooves()[0], (Groove{6, 4}));
    EXPECT_EQ(valueList()->currentRow(), 0);
    click("upToolButton");  // the first value: nothing
    EXPECT_EQ(dialog.getGrooves()[0], (Groove{6, 4}));

    child<QSpinBox>(dialog, "padSpinBox")->setValue(3);
    click("padPushButton");
    EXPECT_EQ(dialog.getGrooves()[0], (Groove{3, 3, 1, 3}));
    // Padding left a 1 in 3 3 1 3, and one such value blocks the whole expansion. Shrinking then
    // adds the pairs 3+3 and 1+3, which undoes the padding and gives 6 4 again.
    click("expandPushButton");  // refused: a value is 1
    click("shrinkPushButton");
    EXPECT_EQ(dialog.getGrooves()[0], (Groove{6, 4}));
    click("expandPushButton");
    EXPECT_EQ(lineEdit()->text(), "3 3 2 2 ");
    child<QSpinBox>(dialog, "numeratorSpinBox")->setValue(3);
    child<QSpinBox>(dialog, "denominatorSpinBox")->setValue(4);
    click("genPushButton");  // refused: fewer ticks than steps
    EXPECT_EQ(dialog.getGrooves()[0], (Groove{3, 3, 2, 2}));
    child<QSpinBox>(dialog, "numeratorSpinBox")->setValue(12);
    child<QSpinBox>(dialog, "denominatorSpinBox")->setValue(5);
    click("genPushButton");
    EXPECT_EQ(dialog.getGrooves()[0], (Groove{3, 2, 3, 2, 2}));
    EXPECT_EQ(speed(), "Speed: 2.400");
    EXPECT_EQ(grooveList()->item(0)->text(), "00: 3 2 3 2 2 ");
}

TEST_F(GrooveSettingsDialogTest, AddStopsAt128AndRemoveAtOneAndNumbersFollow)
{
    open({{6, 6}, {12}, {3, 3}});
    selectGroove(0);
    click("removeButton");
    EXPECT_EQ(grooveList()->item(0)->text(), "00: 12 ");
    EXPECT_EQ(grooveList()->item(1)->text(), "01: 3 3 ");
    click("removeButton");
    EXPECT_FALSE(child<QPushButton>(dialog, "removeButton")->isEnabled());
    ASSERT_EQ(dialog.getGrooves().size(), 1u);

    // One groove is left, so the loop starts at 1 and its 127 clicks end exactly at the limit.
    // Each added groove goes to the end and becomes current, and the last row is 127, or 7F.
    for (int i = 1; i < GrooveSettingsDialog::maxGrooves; ++i)
        click("addButton");
    EXPECT_EQ(grooveList()->count(), 128);
    EXPECT_EQ(grooveList()->currentRow(), 127);
    EXPECT_EQ(grooveList()->item(127)->text(), "7F: 6 6");
    EXPECT_FALSE(child<QPushButton>(dialog, "addButton")->isEnabled());
    click("removeButton");
    EXPECT_TRUE(child<QPushButton>(dialog, "addButton")->isEnabled());
    EXPECT_EQ(dialog.getGrooves().size(), 127u);
}

TEST_F(GrooveSettingsDialogTest, CopyPutsTheGrooveOnTheClipboardAsSpeedEffects)
{
    gui_test::FakeClipboard clipboard;
    open({{12}, {6, 6}});
    selectGroove(1);
    click("copyPushButton");
    EXPECT_EQ(clipboard.text(), "PATTERN_COPY:3,2,2,0F,6,0F,6,");

    // A groove without steps reads a mean of 0 and copies nothing.
    GrooveSettingsDialog empty;
    // An empty groove cannot be typed, but setGrooves accepts one. The known clipboard text shows
    // that the click leaves the clipboard alone instead of writing an empty pattern.
    empty.setGrooves({{}});
    EXPECT_EQ(child<QLabel>(empty, "speedLabel")->text(), "Speed: 0.000");
    clipboard.setText("kept");
    QTest::mouseClick(child<QPushButton>(empty, "copyPushButton"), Qt::LeftButton);
    EXPECT_EQ(clipboard.text(), "kept");
}

TEST_F(DialogModuleTest, RemovingAGrooveASongNamesStillLeavesASavableModule)
{
    core->setGrooves({{6, 6}, {4, 4}, {3}});
    // Song 2 names the last groove, index 2, which is the one removed below.
    core->setSongGroove(2, 2);
    GrooveSettingsDialog dialog;
    std::vector<std::vector<int>> grooves;
    for (std::size_t g = 0; g < core->getGrooveCount(); ++g)
        grooves.push_back(core->getGroove(static_cast<int>(g)));
    dialog.setGrooves(grooves);
    showAndWait(dialog);
    auto* list = child<QListWidget>(dialog, "grooveListWidget");
    list->setCurrentRow(2);
    QTest::mouseClick(child<QPushButton>(dialog, "removeButton"), Qt::LeftButton);
    pressButton(dialog, QDialogButtonBox::Ok);
    ASSERT_EQ(dialog.result(), QDialog::Accepted);

    // The core gets the new list after the dialog was accepted. With two grooves left, index 2 no
    // longer exists, so the song is moved to index 1, the new last groove. Reading the module back
    // shows that the lowered index is what gets saved.
    core->setGrooves(dialog.getGrooves());
    EXPECT_EQ(core->getSongGroove(2), 1);
    const auto readBack = savedAndReadBack();
    EXPECT_EQ(readBack->getGrooveCount(), 2u);
    EXPECT_EQ(readBack->getSongGroove(2), 1);
}
}  // namespace
