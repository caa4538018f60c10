/*
 * Builds the window flags, list shortcuts and position spin boxes for the manager forms, so that
 * they behave alike.
 */
#include "gui/dialogs/manager_form_support.hpp"

#include <QKeySequence>
#include <QListWidget>
#include <QShortcut>
#include <QSpinBox>
#include "gui/widgets/dialog_parts.hpp"
#include "gui/widgets/radix_spin_box.hpp"

namespace manager_form
{
void setToolWindowFlags(QWidget& form)
{
    form.setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                        Qt::WindowStaysOnTopHint);
}

void addListKey(QListWidget& list, const QKeySequence& key, std::function<void()> action)
{
    // The list is both the shortcut's parent and the connection's context, so when the list is
    // destroyed the key goes with it and the action can no longer run.
    auto* shortcut = new QShortcut(key, &list);
    shortcut->setContext(Qt::WidgetShortcut);
    QObject::connect(shortcut, &QShortcut::activated, &list, std::move(action));
}

QSpinBox* makePositionSpinBox(const char* objectName)
{
    auto* spinBox = named(new RadixSpinBox, objectName);
    spinBox->setRange(0, maxPosition);
    return spinBox;
}

void setRadix(QSpinBox& spinBox, RowNumberFormat format) { spinBox.setDisplayIntegerBase(format.base); }
}  // namespace manager_form
