/*
 * Drives the FM envelope set editor through real mouse clicks and compares its rows with the codes
 * it returns. The fixture's open() builds and activates the dialog and finds its tree, so it has
 * to run before the helpers that read the tree. A test then clicks buttons or rows, reads the rows
 * back as text through shown(), and asks getSet() for the resulting codes. The naming of single
 * codes is tested apart, without a dialog.
 */
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include "gui/instrument_editor/fm/fm_envelope_set_edit_dialog.hpp"
#include "gui/support/gui_test_support.hpp"

namespace
{
using T = FMEnvelopeTextType;

class FMEnvelopeSetEditDialogTest : public ::testing::Test
{
protected:
    std::unique_ptr<FMEnvelopeSetEditDialog> dialog;
    QTreeWidget* tree = nullptr;

    void open(const std::vector<T>& set)
    {
        dialog = std::make_unique<FMEnvelopeSetEditDialog>(set);
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
        tree = dialog->findChild<QTreeWidget*>("treeWidget");
    }

    // Looking up QAbstractButton finds tool buttons and push buttons alike.
    void click(const char* name) { QTest::mouseClick(dialog->findChild<QAbstractButton*>(name), Qt::LeftButton); }
    void clickRow(int row)
    {
        // The point lies near the row's left edge, in column 0 and clear of the combo box that
        // fills column 1.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                          tree->visualItemRect(tree->topLevelItem(row)).topLeft() + QPoint(5, 3));
    }
    // The three buttons must agree: a mixed state returns false whichever value is asked for.
    bool rowButtonsEnabled(bool enabled)
    {
        for (const char* name : {"upToolButton", "downToolButton", "removePushButton"})
            if (dialog->findChild<QWidget*>(name)->isEnabled() != enabled) return false;
        return true;
    }
    QStringList shown()
    {
        QStringList rows;
        for (int row = 0; row < tree->topLevelItemCount(); ++row) {
            auto* box = qobject_cast<QComboBox*>(tree->itemWidget(tree->topLevelItem(row), 1));
            // A row that lost its combo box reads "?", so the comparison fails instead of the test
            // crashing.
            rows << tree->topLevelItem(row)->text(0) + " " + (box ? box->currentText() : "?");
        }
        return rows;
    }
};

TEST(FMEnvelopeTextTypeNameTest, NamesEveryCode)
{
    // Named codes run from 0 to 38; 39 and -1 lie just outside and give an empty name.
    const std::vector<std::pair<int, QString>> cases{{0, "Skip"}, {1, "AL"},   {2, "FB"},   {3, "AR1"}, {11, "DT1"},
                                                     {12, "AR2"}, {28, "ML3"}, {38, "DT4"}, {39, ""},   {-1, ""}};
    for (const auto& [code, name] : cases)
        EXPECT_EQ(fmEnvelopeTextTypeName(static_cast<T>(code)), name) << code;
}

TEST_F(FMEnvelopeSetEditDialogTest, ShowsTheGivenCodesAndReturnsThemUnchanged)
{
    // 99 is no named code: its row shows Skip, and getSet() returns SKIP for it.
    open({T::SKIP, T::AR1, T::DT4, static_cast<T>(99)});
    EXPECT_EQ(dialog->windowTitle(), "Edit FM envelope set");
    EXPECT_EQ(shown(), (QStringList{"0 Skip", "1 AR1", "2 DT4", "3 Skip"}));
    EXPECT_TRUE(rowButtonsEnabled(false));
    gui_test::saveGrab(*dialog, "fm_envelope_set_edit_dialog");
    EXPECT_EQ(shown().front(), "0 Skip");
    EXPECT_EQ(dialog->getSet(), (std::vector<T>{T::SKIP, T::AR1, T::DT4, T::SKIP}));
}

TEST_F(FMEnvelopeSetEditDialogTest, AddMoveAndRemoveKeepTheNumbersInOrder)
{
    open({T::AL, T::FB});
    click("addPushButton");  // no current row: at the top
    EXPECT_EQ(shown(), (QStringList{"0 Skip", "1 AL", "2 FB"}));
    EXPECT_TRUE(rowButtonsEnabled(true));
    EXPECT_EQ(tree->indexOfTopLevelItem(tree->currentItem()), 0);

    click("upToolButton");  // the first row goes nowhere
    EXPECT_EQ(shown(), (QStringList{"0 Skip", "1 AL", "2 FB"}));
    click("downToolButton");
    EXPECT_EQ(shown(), (QStringList{"0 AL", "1 Skip", "2 FB"}));
    click("downToolButton");
    click("downToolButton");  // the last row goes nowhere
    EXPECT_EQ(shown(), (QStringList{"0 AL", "1 FB", "2 Skip"}));
    EXPECT_EQ(tree->indexOfTopLevelItem(tree->currentItem()), 2);

    clickRow(1);
    click("addPushButton");  // above the current row
    EXPECT_EQ(shown(), (QStringList{"0 AL", "1 Skip", "2 FB", "3 Skip"}));
    // Index 8 is TL1. The choice has to travel with its row when that moves from 1 to 0.
    qobject_cast<QComboBox*>(tree->itemWidget(tree->topLevelItem(1), 1))->setCurrentIndex(8);
    click("upToolButton");
    EXPECT_EQ(shown(), (QStringList{"0 TL1", "1 AL", "2 FB", "3 Skip"}));

    // Row 0 is clicked anew before each removal, so the test doesn't depend on which row is
    // current afterwards.
    for (int i = 0; i < 4; ++i) {
        clickRow(0);
        click("removePushButton");
    }
    EXPECT_EQ(tree->topLevelItemCount(), 0);
    EXPECT_TRUE(rowButtonsEnabled(false));
    EXPECT_TRUE(dialog->getSet().empty());
}
}  // namespace
