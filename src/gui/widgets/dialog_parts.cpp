/*
 * Makes parts for dialogs; the button box and the line are created without a parent, so the caller
 * has to place them in a layout or delete them.
 */
#include "gui/widgets/dialog_parts.hpp"

#include <QDialog>
#include <QFrame>

QDialogButtonBox* makeButtonBox(QDialog& dialog, QDialogButtonBox::StandardButtons buttons)
{
    auto* buttonBox = named(new QDialogButtonBox(buttons), "buttonBox");
    buttonBox->setOrientation(Qt::Horizontal);
    QObject::connect(buttonBox, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttonBox, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return buttonBox;
}

QFrame* makeHorizontalLine()
{
    auto* line = named(new QFrame, "line");
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

void removeContextHelpButton(QWidget& dialog)
{
    // Clears this one flag and keeps the others. Qt hides a visible widget when its window flags
    // change, so call this before showing the dialog.
    dialog.setWindowFlags(dialog.windowFlags() & ~Qt::WindowContextHelpButtonHint);
}
