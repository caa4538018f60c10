#pragma once

#include <QWidget>

/// A new child widget with its object name, as forms of the dialogs are built.
template <typename Widget>
Widget* namedWidget(QWidget* parent, const char* name)
{
    auto* widget = new Widget(parent);
    widget->setObjectName(name);
    return widget;
}
