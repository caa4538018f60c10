#pragma once

#include <QDialog>

class QTextBrowser;

/// Shows the program's document of fixed keyboard shortcuts (the resource
/// ":/doc/shortcuts").
class KeyboardShortcutListDialog : public QDialog
{
    Q_OBJECT

public:
    explicit KeyboardShortcutListDialog(QWidget* parent = nullptr);
    ~KeyboardShortcutListDialog() override;

private:
    QTextBrowser* textBrowser;
};
