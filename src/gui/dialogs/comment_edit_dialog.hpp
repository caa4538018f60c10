#pragma once

#include <QDialog>
#include <QString>
#include <memory>

class QDialogButtonBox;
class QPlainTextEdit;
class QVBoxLayout;

/// The modeless window in which the module comment is edited. It holds only the text
/// and reports every change of it; OK, Escape and closing merely hide it.
class CommentEditDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CommentEditDialog(const QString& comment, QWidget* parent = nullptr);
    ~CommentEditDialog() override;

    /// Replaces the whole text; commentChanged follows, as for any change.
    void setComment(const QString& comment);

signals:
    void commentChanged(QString text);

private slots:
    void on_plainTextEdit_textChanged();

private:
    struct Form;
    std::unique_ptr<Form> ui;
};
