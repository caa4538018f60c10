#pragma once

#include <QCoreApplication>
#include <QString>
#include <functional>
#include <memory>
#include "gui/main_window/main_window_hooks.hpp"
#include "io/file_type.hpp"

class ByteBuffer;
class Configuration;
class ExportProgress;
class HalvorQuintet;
class QObject;
class QWidget;

/// The WAV, VGM and S98 exports: settings, file name, then the controller plays the song
/// from its start into memory while the tick source is paused, and the image is written
/// in one go. A WAV export can add one file per chosen track with only that track heard.
class ExportCommands
{
    Q_DECLARE_TR_FUNCTIONS(MainWindow)

public:
    /// `newWindow` is the parent of the dialogs and boxes; queued calls posted to
    /// `newMidiReceiver` (MIDI notes) are dropped while an export runs. `newHooks` must set
    /// stopPlayback, stopTicks, startTicks and moduleBaseName.
    ExportCommands(HalvorQuintet& newCore, std::weak_ptr<Configuration> newConfig, QWidget& newWindow,
                   QObject& newMidiReceiver, MainWindowHooks newHooks);

    void exportToWav();
    void exportToVgm();
    void exportToS98();

    /// While an export runs, MIDI notes and program changes are dropped: the progress
    /// dialog runs the event loop, and a jam note would sound in the file.
    bool isRunning() const { return exportRunning; }

private:
    HalvorQuintet* const controller;  ///< never null
    std::weak_ptr<Configuration> config;
    QWidget& window;
    QObject& midiReceiver;
    MainWindowHooks hooks;
    bool exportRunning = false;

    std::shared_ptr<Configuration> lockedConfig() const;
    /// The file name for an export; empty when the user cancelled.
    QString askExportPath(const QString& caption, const QString& filter, const QString& extension);
    void pauseForExport();
    void resumeAfterExport();
    /// Renders (nullptr from `render`: cancelled) and writes one export file; false when
    /// nothing was written, after telling the user of any failure.
    bool writeExport(const QString& path, FileType type, ExportProgress& progress,
                     const std::function<const ByteBuffer*()>& render);
    /// Logs the song into the image with the cancel check; false when cancelled.
    using RegisterLogExport = std::function<bool(ByteBuffer& image, const std::function<bool()>& cancel)>;
    /// The VGM and S98 exports after their settings: file name, progress, one file.
    void exportRegisterLog(const QString& caption, const QString& filter, const QString& extension, FileType type,
                           const RegisterLogExport& log);
};
