/*
 * Feeds a Qt progress dialog from a loop that polls it: startFile sets the bar back,
 * isCancelRequested moves it once per call, and finishFile adds a step, so one object can serve
 * several files in turn.
 */
#include "gui/main_window/export_progress.hpp"

#include <QCoreApplication>
#include <QProgressDialog>
#include <algorithm>
#include <climits>

ExportProgress::ExportProgress(std::size_t stepTotal, QWidget* parent)
    : progress(std::make_unique<QProgressDialog>(parent))
{
    constexpr std::size_t writeSteps = 3;
    // For 100 steps the maximum is 103. The cap is applied before the addition, so a huge step
    // count ends at INT_MAX and the cast to int cannot overflow.
    const std::size_t maximum = std::min<std::size_t>(stepTotal, INT_MAX - writeSteps) + writeSteps;
    progress->setRange(0, static_cast<int>(maximum));
    progress->setCancelButtonText(QCoreApplication::translate("MainWindow", "Cancel"));
    progress->setWindowModality(Qt::ApplicationModal);
    progress->setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    progress->setWindowFlag(Qt::WindowCloseButtonHint, false);
    // Reaching the end neither resets nor hides it: the export closes it.
    progress->setAutoReset(false);
    progress->setAutoClose(false);
}

ExportProgress::~ExportProgress() = default;

void ExportProgress::startFile(const QString& label)
{
    progress->setLabelText(label);
    progress->setValue(0);
    // show(), not open(): open() would make the dialog modal to its window only.
    progress->show();
}

bool ExportProgress::isCancelRequested()
{
    QCoreApplication::processEvents();
    advance();
    return progress->wasCanceled();
}

void ExportProgress::finishFile()
{
    QCoreApplication::processEvents();
    advance();
}

// Stays at the maximum when there are more calls than steps.
void ExportProgress::advance() { progress->setValue(std::min(progress->value() + 1, progress->maximum())); }
