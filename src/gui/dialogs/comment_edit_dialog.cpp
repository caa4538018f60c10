/*
 * Builds a small window around one plain text editor and an OK button, and passes each change of
 * the text on through commentChanged. Text set by code takes the same path as typed text, since
 * both end in the editor's textChanged.
 */
#include "gui/dialogs/comment_edit_dialog.hpp"

#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include "gui/widgets/dialog_parts.hpp"

struct CommentEditDialog::Form
{
    QVBoxLayout* verticalLayout;
    QPlainTextEdit* plainTextEdit;
    QDialogButtonBox* buttonBox;

    explicit Form(QDialog* dialog)
    {
        dialog->setObjectName("CommentEditDialog");
        dialog->resize(400, 300);
        verticalLayout = new QVBoxLayout(dialog);
        verticalLayout->setObjectName("verticalLayout");
        plainTextEdit = new QPlainTextEdit(dialog);
        plainTextEdit->setObjectName("plainTextEdit");
        verticalLayout->addWidget(plainTextEdit);
        buttonBox = makeButtonBox(*dialog, QDialogButtonBox::Ok);
        verticalLayout->addWidget(buttonBox);
    }
};

CommentEditDialog::CommentEditDialog(const QString& comment, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Form>(this))
{
    setWindowTitle(tr("Module Comment"));
    // Links the text slot by the object name set in Form, so a rename on one side breaks it
    // without a compile error.
    QMetaObject::connectSlotsByName(this);
    removeContextHelpButton(*this);
    ui->plainTextEdit->setPlainText(comment);
}

// Defaulted here because deleting ui needs the complete Form.
CommentEditDialog::~CommentEditDialog() = default;

void CommentEditDialog::setComment(const QString& comment) { ui->plainTextEdit->setPlainText(comment); }

void CommentEditDialog::on_plainTextEdit_textChanged() { emit commentChanged(ui->plainTextEdit->toPlainText()); }
