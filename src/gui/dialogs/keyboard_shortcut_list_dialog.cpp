/*
 * Builds a small dialog from a text browser above a Close button; the layout owns neither, as both
 * are children of the dialog.
 */
#include "gui/dialogs/keyboard_shortcut_list_dialog.hpp"

#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include "gui/widgets/dialog_parts.hpp"

KeyboardShortcutListDialog::KeyboardShortcutListDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName("KeyboardShortcutListDialog");
    resize(400, 300);
    setWindowTitle(tr("Keyboard shortcuts"));
    auto* verticalLayout = named(new QVBoxLayout(this), "verticalLayout");
    textBrowser = named(new QTextBrowser, "textBrowser");
    // The qrc scheme makes the browser load its page from Qt's resource system rather than from
    // disk.
    textBrowser->setSource(QUrl("qrc:/doc/shortcuts"));
    verticalLayout->addWidget(textBrowser);
    verticalLayout->addWidget(makeButtonBox(*this, QDialogButtonBox::Close));
    removeContextHelpButton(*this);
}

KeyboardShortcutListDialog::~KeyboardShortcutListDialog() = default;
