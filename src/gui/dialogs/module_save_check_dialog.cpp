#include "gui/dialogs/module_save_check_dialog.hpp"

ModuleSaveCheckDialog::ModuleSaveCheckDialog(const std::string& moduleTitle, QWidget* parent)
    : QMessageBox(QMessageBox::Warning, "HalvorQuintet", QString(),
                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parent,
                  Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    const QString title = moduleTitle.empty() ? tr("Untitled") : QString::fromStdString(moduleTitle);
    // A title read from a module file is shown as it is, never as markup.
    setTextFormat(Qt::PlainText);
    setText(tr("Save changes to %1?").arg(title));
}
