#pragma once

class QDialog;

/// Runs every modal dialog and message box of the program. The program builds the real
/// dialog (so its texts, buttons and widgets are the ones a user sees) and hands it here
/// in place of calling exec(); tests install a runner that inspects the dialog, answers
/// it and returns without waiting for a person.
class DialogSeam
{
public:
    virtual ~DialogSeam() = default;
    /// Shows the dialog modally and returns what QDialog::exec() returns: the result code,
    /// or for a QMessageBox the QMessageBox::StandardButton pressed.
    virtual int run(QDialog& dialog) = 0;

    static DialogSeam& instance();
    /// Installs a replacement (not owned); nullptr returns to QDialog::exec().
    static void install(DialogSeam* replacement);

    /// Shorthand for instance().run(dialog).
    static int exec(QDialog& dialog) { return instance().run(dialog); }
};
