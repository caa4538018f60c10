#pragma once

#include <QDialogButtonBox>

class QDialog;
class QFrame;
class QWidget;

/// Gives a freshly made widget or layout of a form its object name, by which the
/// form's on_<object>_<signal> slots are connected and the tests find it.
template <class Object>
Object* named(Object* object, const char* objectName)
{
    object->setObjectName(objectName);
    return object;
}

/// The dialog's button box ("buttonBox"): accepted accepts the dialog, rejected rejects it.
QDialogButtonBox* makeButtonBox(QDialog& dialog, QDialogButtonBox::StandardButtons buttons);
/// A sunken horizontal line ("line").
QFrame* makeHorizontalLine();
/// Takes the context-help button off the dialog's title bar.
void removeContextHelpButton(QWidget& dialog);
