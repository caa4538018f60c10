/*
 * Passes file and directory questions to QFileDialog's static functions, or to a replacement when
 * one is installed. The choice is made at each instance() call, so a reference kept from before an
 * install() still reaches the earlier object.
 */
#include "gui/seams/file_dialog_seam.hpp"

namespace
{
class SystemFileDialogs : public FileDialogSeam
{
public:
    // The overrides declare no default arguments: callers go through the base class, whose
    // declarations supply them.
    QString getOpenFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
                            QString* selectedFilter, QFileDialog::Options options) override
    {
        // A non-null selectedFilter is both read as the initial filter and written with the one
        // the user picked.
        return QFileDialog::getOpenFileName(parent, caption, dir, filter, selectedFilter, options);
    }
    QStringList getOpenFileNames(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
                                 QString* selectedFilter, QFileDialog::Options options) override
    {
        return QFileDialog::getOpenFileNames(parent, caption, dir, filter, selectedFilter, options);
    }
    QString getSaveFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
                            QString* selectedFilter, QFileDialog::Options options) override
    {
        return QFileDialog::getSaveFileName(parent, caption, dir, filter, selectedFilter, options);
    }
    QString getExistingDirectory(QWidget* parent, const QString& caption, const QString& dir,
                                 QFileDialog::Options options) override
    {
        return QFileDialog::getExistingDirectory(parent, caption, dir, options);
    }
};

// Held without ownership; whoever installs it keeps it alive until it is replaced or reset.
FileDialogSeam* installed = nullptr;
}  // namespace

FileDialogSeam& FileDialogSeam::instance()
{
    static SystemFileDialogs system;
    return installed ? *installed : system;
}

void FileDialogSeam::install(FileDialogSeam* replacement) { installed = replacement; }
