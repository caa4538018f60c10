/*
 * Runs a dialog through its own exec() unless a replacement runner is installed; instance() picks
 * between them at every call.
 */
#include "gui/seams/dialog_seam.hpp"

#include <QDialog>

namespace
{
class ModalDialogRunner : public DialogSeam
{
public:
    int run(QDialog& dialog) override { return dialog.exec(); }
};

DialogSeam* installed = nullptr;
}  // namespace

DialogSeam& DialogSeam::instance()
{
    static ModalDialogRunner modal;
    return installed ? *installed : modal;
}

void DialogSeam::install(DialogSeam* replacement) { installed = replacement; }
