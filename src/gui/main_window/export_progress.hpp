#pragma once

#include <QString>
#include <cstddef>
#include <memory>

class QProgressDialog;
class QWidget;

/// The progress dialog of an export, application-modal with only a Cancel button, and
/// the check the controller asks at every step. The value runs over the song's steps
/// and three more for writing the file.
class ExportProgress
{
public:
    ExportProgress(std::size_t stepTotal, QWidget* parent);
    ~ExportProgress();
    ExportProgress(const ExportProgress&) = delete;
    ExportProgress& operator=(const ExportProgress&) = delete;

    /// Shows the dialog for the next file, from 0.
    void startFile(const QString& label);
    /// The per-step check: lets pending events run once (the dialog repaints and sees
    /// its Cancel button), advances by one and says whether Cancel was pressed.
    bool isCancelRequested();
    /// After a file was written: pending events once, one more step.
    void finishFile();

    QProgressDialog& dialog() { return *progress; }

private:
    std::unique_ptr<QProgressDialog> progress;
    void advance();
};
