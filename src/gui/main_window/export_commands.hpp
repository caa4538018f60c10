#pragma once

#include <QCoreApplication>
#include <QString>
#include <functional>
#include <memory>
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
    /// What the exports ask of their window.
    struct WindowHooks
    {
        /// Stops playback for a change and pauses the tick source.
        std::function<void()> pause;
        /// Starts the tick source again.
        std::function<void()> resume;
        /// The module's base name, for the proposed file name.
        std::function<QString()> moduleBaseName;
    };

    /// `window` is the parent of the dialogs and boxes; queued calls posted to
    /// `midiReceiver` (MIDI notes) are dropped while an export runs.
    ExportCommands(std::shared_ptr<HalvorQuintet> newController, std::weak_ptr<Configuration> newConfig,
                   QWidget& newWindow, QObject& newMidiReceiver, WindowHooks newHooks);

    void exportToWav();
    void exportToVgm();
    void exportToS98();

    /// While an export runs, MIDI notes and program changes are dropped: the progress
    /// dialog runs the event loop, and a jam note would sound in the file.
    bool isRunning() const { return exportRunning; }

private:
    std::shared_ptr<HalvorQuintet> controller;
    std::weak_ptr<Configuration> config;
    QWidget& window;
    QObject& midiReceiver;
    WindowHooks hooks;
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
