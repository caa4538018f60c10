/*
 * Sets up the box and returns the dialog seam's result unchanged.
 */
#include "gui/widgets/plain_text_box.hpp"

#include "gui/seams/dialog_seam.hpp"

int execPlainTextBox(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
                     QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
{
    QMessageBox box(icon, title, text, buttons, parent);
    box.setDefaultButton(defaultButton);
    // By default Qt guesses the format, and text holding tags could be shown as rich text.
    box.setTextFormat(Qt::PlainText);
    return DialogSeam::exec(box);
}
