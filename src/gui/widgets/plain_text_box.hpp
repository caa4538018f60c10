#pragma once

#include <QMessageBox>

/// Shows a message box whose text is never read as markup (it may hold paths, names or
/// device reports from outside) through the dialog seam, and returns the button chosen.
int execPlainTextBox(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
                     QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton);
