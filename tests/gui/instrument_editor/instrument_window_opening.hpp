#pragma once

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>
#include "gui/main_window/main_window_form.hpp"
#include "gui/widgets/drop_detect_list_widget.hpp"

/// Opens the editor window of the instrument list's row with the Edit action and makes
/// it the active window, as a click into it does, so that keys go to its focus.
template <class Form>
Form& openInstrumentWindow(MainWindowForm& ui, int row)
{
    ui.instrumentList->setCurrentRow(row);
    ui.actionEdit->trigger();
    Form* found = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* form = qobject_cast<Form*>(widget); form && form->getInstrumentNumber() == row) found = form;
    EXPECT_NE(found, nullptr);
    found->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(found));
    return *found;
}

/// The window's child of that class and object name.
template <class Widget>
Widget& childOf(QWidget& window, const char* name)
{
    auto* widget = window.findChild<Widget*>(name);
    EXPECT_NE(widget, nullptr) << name;
    return *widget;
}
