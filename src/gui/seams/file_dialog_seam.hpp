#pragma once

#include <QFileDialog>
#include <QString>
#include <QStringList>

/// The file dialogs of the program, with the arguments and results of QFileDialog's
/// static functions. Tests install a replacement that answers with prepared paths.
/// An empty result (or list) means the user cancelled.
class FileDialogSeam
{
public:
    virtual ~FileDialogSeam() = default;
    virtual QString getOpenFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
                                    QString* selectedFilter = nullptr, QFileDialog::Options options = {}) = 0;
    virtual QStringList getOpenFileNames(QWidget* parent, const QString& caption, const QString& dir,
                                         const QString& filter, QString* selectedFilter = nullptr,
                                         QFileDialog::Options options = {}) = 0;
    virtual QString getSaveFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
                                    QString* selectedFilter = nullptr, QFileDialog::Options options = {}) = 0;
    virtual QString getExistingDirectory(QWidget* parent, const QString& caption, const QString& dir,
                                         QFileDialog::Options options = QFileDialog::ShowDirsOnly) = 0;

    static FileDialogSeam& instance();
    /// Installs a replacement (not owned); nullptr returns to the real dialogs.
    static void install(FileDialogSeam* replacement);
};
