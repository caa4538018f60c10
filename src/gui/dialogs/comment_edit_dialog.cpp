#include "gui/dialogs/comment_edit_dialog.hpp"

#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QVBoxLayout>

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
        buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok, Qt::Horizontal, dialog);
        buttonBox->setObjectName("buttonBox");
        verticalLayout->addWidget(buttonBox);
    }
};

CommentEditDialog::CommentEditDialog(const QString& comment, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Form>(this))
{
    setWindowTitle(tr("Module Comment"));
    connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    QMetaObject::connectSlotsByName(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    ui->plainTextEdit->setPlainText(comment);
}

CommentEditDialog::~CommentEditDialog() = default;

void CommentEditDialog::setComment(const QString& comment) { ui->plainTextEdit->setPlainText(comment); }

void CommentEditDialog::on_plainTextEdit_textChanged() { emit commentChanged(ui->plainTextEdit->toPlainText()); }
