#pragma once

#include <QGroupBox>
#include <QStyleOptionGroupBox>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

/// Clicks a person makes in a drum-kit window.
namespace drumkit_clicks
{
/// Clicks the key's row in the window's key list.
inline void selectKey(QWidget& form, int key)
{
    auto* tree = form.findChild<QTreeWidget*>("keyTreeWidget");
    ASSERT_NE(tree, nullptr);
    QTreeWidgetItem* item = tree->topLevelItem(key);
    tree->scrollToItem(item);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, QPoint(8, tree->visualItemRect(item).center().y()));
    ASSERT_EQ(tree->currentItem(), item);
}

/// Clicks the check box in the title of a checkable group box.
inline void clickGroupCheckBox(QGroupBox& box)
{
    QStyleOptionGroupBox option;
    option.initFrom(&box);
    option.text = box.title();
    option.subControls = QStyle::SC_GroupBoxCheckBox | QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    option.features = QStyleOptionFrame::None;
    option.state |= box.isChecked() ? QStyle::State_On : QStyle::State_Off;
    const QRect rect = box.style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxCheckBox, &box);
    QTest::mouseClick(&box, Qt::LeftButton, {}, rect.center());
}

/// Clicks the check box in the title of the window's sample group.
inline void clickSampleSwitch(QWidget& form)
{
    auto* box = form.findChild<QGroupBox*>("sampleGroupBox");
    ASSERT_NE(box, nullptr);
    clickGroupCheckBox(*box);
}
}  // namespace drumkit_clicks
