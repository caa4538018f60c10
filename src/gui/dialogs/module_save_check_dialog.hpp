#pragma once

#include <QMessageBox>
#include <string>

/// "Save changes to <title>?" with Yes, No and Cancel, asked before a modified module is
/// replaced or closed.
class ModuleSaveCheckDialog : public QMessageBox
{
    Q_OBJECT

public:
    ModuleSaveCheckDialog(const std::string& moduleTitle, QWidget* parent);
};
