/*
 * Fills a dialog supplied by the caller and returns the spin box, whose range and value are left
 * for the caller to set. The widgets are children of the dialog and are deleted with it.
 */
#include "gui/instrument_editor/adpcm/small_value_dialog.hpp"
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

QSpinBox* buildSmallValueDialog(QDialog& dialog, const QString& title, const QString& label, const QString& spinBoxName)
{
    dialog.setWindowTitle(title);
    // setWindowFlags replaces the whole set, so the present flags are kept and just the help
    // button's bit is cleared.
    dialog.setWindowFlags(dialog.windowFlags() & ~Qt::WindowContextHelpButtonHint);
    dialog.resize(174, 69);
    auto* spinBox = new QSpinBox(&dialog);
    spinBox->setObjectName(spinBoxName);
    auto* form = new QFormLayout;
    form->addRow(new QLabel(label, &dialog), spinBox);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, &dialog);
    buttons->setObjectName("buttonBox");
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* column = new QVBoxLayout(&dialog);
    column->addLayout(form);
    column->addWidget(buttons);
    return spinBox;
}
