/*
 * Exports the current song as WAV, VGM or S98. The settings and the target path are asked for
 * first; then playback and ticks stop, the song is rendered into memory, and writeExport() stores
 * the finished image. Rendering asks a cancel function whether to go on and yields no image when
 * it ends early. The WAV export can repeat this for single tracks, while the two register logs
 * share exportRegisterLog(). An ExportResume object starts the ticks again when the export's scope
 * ends.
 */
#include "gui/main_window/export_commands.hpp"
#include "gui/widgets/plain_text_box.hpp"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QString>
#include <stdexcept>
#include <utility>
#include "controller/halvor_quintet.hpp"
#include "gui/dialogs/s98_export_settings_dialog.hpp"
#include "gui/dialogs/vgm_export_settings_dialog.hpp"
#include "gui/dialogs/wave_export_settings_dialog.hpp"
#include "gui/display_names/track_names.hpp"
#include "gui/main_window/export_progress.hpp"
#include "gui/main_window/queued_call_blocker.hpp"
#include "gui/main_window/target_file_name.hpp"
#include "gui/seams/dialog_seam.hpp"
#include "gui/seams/file_dialog_seam.hpp"
#include "gui/widgets/file_io_error_message_box.hpp"
#include "io/byte_buffer.hpp"
#include "io/file_io_error.hpp"
#include "io/file_storage.hpp"
#include "io/gd3_tag.hpp"
#include "io/s98_tag.hpp"
#include "io/wav_file.hpp"
#include "settings/configuration.hpp"

namespace
{
/// The name of a standard track (0-5 FM1-FM6, 6-8 SSG1-SSG3, 9-14 rhythm, 15 ADPCM).
QString standardTrackName(int track)
{
    if (track < 6) return getTrackName(SongType::STANDARD, SoundSource::FM, track);
    if (track < 9) return getTrackName(SongType::STANDARD, SoundSource::SSG, track - 6);
    // The index counts within the sound source: track 10 gives 10 - 9 = 1, the second rhythm
    // track.
    if (track < 15) return getTrackName(SongType::STANDARD, SoundSource::RHYTHM, track - 9);
    return getTrackName(SongType::STANDARD, SoundSource::ADPCM, 0);
}

/// The file of a standard track's separate export, in the folder of the chosen file.
QString trackFilePath(const QString& folder, int track)
{
    // Numbers start at 1 and are padded to two digits so that the files sort in track order: track
    // 0 begins with 01, track 9 with 10.
    return QString("%1/%2 - %3.wav").arg(folder).arg(track + 1, 2, 10, QChar('0')).arg(standardTrackName(track));
}

/// The file dialog asked only about the chosen file: the track files beside it are asked
/// about once, all together, before anything is written. False: write nothing.
bool mayReplaceTrackFiles(QWidget* parent, const QString& caption, const QString& folder,
                          const std::vector<int>& tracks)
{
    int existing = 0;
    for (const int track : tracks)
        if (QFileInfo::exists(trackFilePath(folder, track))) ++existing;
    // An empty track list ends here too, so an export without separate tracks asks nothing.
    if (existing == 0) return true;
    const QString question =
        ExportCommands::tr("%1 of the %2 track files already exist in %3.\nDo you want to replace them?")
            .arg(existing)
            .arg(tracks.size())
            .arg(QDir::toNativeSeparators(folder));
    // No is the default button, and an answer other than Yes keeps the existing files.
    return execPlainTextBox(parent, QMessageBox::Warning, caption, question, QMessageBox::Yes | QMessageBox::No,
                            QMessageBox::No) == QMessageBox::Yes;
}

std::vector<int> unmutedTracks(const HalvorQuintet& controller, const SongLayout& layout)
{
    std::vector<int> tracks;
    for (int track = 0; track < static_cast<int>(layout.tracks.size()); ++track)
        if (!controller.isMute(track)) tracks.push_back(track);
    return tracks;
}
}  // namespace

ExportCommands::ExportCommands(HalvorQuintet& newCore, std::weak_ptr<Configuration> newConfig, QWidget& newWindow,
                               QObject& newMidiReceiver, MainWindowHooks newHooks)
    : controller(&newCore), config(std::move(newConfig)), window(newWindow), midiReceiver(newMidiReceiver),
      hooks(std::move(newHooks))
{}

std::shared_ptr<Configuration> ExportCommands::lockedConfig() const
{
    auto locked = config.lock();
    if (!locked) throw std::logic_error("The configuration is gone");
    return locked;
}

// Returns an empty path when the file dialog is cancelled, which the exports take as the sign to
// stop before anything has been paused.
QString ExportCommands::askExportPath(const QString& caption, const QString& filter, const QString& extension)
{
    const QString dir = QString::fromStdString(lockedConfig()->getWorkingDirectory());
    // Without a working directory the proposal is relative to the current one: the base name song
    // with .wav gives ./song.wav.
    const QString proposed =
        QString("%1/%2%3").arg(dir.isEmpty() ? QString(".") : dir, hooks.moduleBaseName(), extension);
    const QString file =
        FileDialogSeam::instance().getSaveFileName(&window, caption, proposed, filter + ";;" + tr("All files (*)"));
    if (file.isEmpty()) return file;
    return withExtensionConfirmed(&window, caption, file, extension);
}

// Needs a matching resumeAfterExport(), which ExportResume calls in its destructor. That call
// starts the ticks again but not the playback, so the song stays stopped after an export.
void ExportCommands::pauseForExport()
{
    hooks.stopPlayback();
    hooks.stopTicks();
    exportRunning = true;
}

void ExportCommands::resumeAfterExport()
{
    // Cleared before the ticks start, so the flag is already down when the first one arrives.
    exportRunning = false;
    hooks.startTicks();
}

// Returns true once the file has been written. A null image from render means a cancelled export
// and ends without a message; failures are shown to the user here, so a caller needs no error
// handling of its own and just decides whether to go on.
bool ExportCommands::writeExport(const QString& path, FileType type, ExportProgress& progress,
                                 const std::function<const ByteBuffer*()>& render)
{
    try {
        // The image is complete before the path is touched, so cancelling leaves a file that was
        // already there as it is.
        const ByteBuffer* image = render();
        if (!image) return false;
        std::string reason;
        if (!io::writeFileAtomically(path.toStdString(), *image, &reason)) {
            if (reason.empty())
                FileIOErrorMessageBox::showOpenFailure(path, false, type, &window);
            else
                FileIOErrorMessageBox(path, false, type, QString::fromStdString(reason), &window).exec();
            return false;
        }
        progress.finishFile();
        // Remembered after a successful write alone; askExportPath() proposes this folder the next
        // time.
        lockedConfig()->setWorkingDirectory(QFileInfo(path).dir().path().toStdString());
        return true;
    } catch (const io::FileIOError& error) {
        // This error goes to the box as a whole, while the handler below has just a text and adds
        // the file type itself.
        FileIOErrorMessageBox(path, false, error, &window).exec();
    } catch (const std::exception& error) {
        FileIOErrorMessageBox(path, false, type, QString::fromStdString(error.what()), &window).exec();
    }
    return false;
}

namespace
{
/// Resumes the tick source however an export ends; meanwhile MIDI notes queued to the
/// pattern editor are dropped like the window's own.
class ExportResume
{
public:
    ExportResume(QObject& newEditor, std::function<void()> newResume) : editor(newEditor), resume(std::move(newResume))
    {
        // The blocker is a member, so it is already built here and lives until after the
        // destructor has removed it from the editor.
        newEditor.installEventFilter(&blocker);
    }
    ~ExportResume()
    {
        // The filter is removed before the ticks resume, so the editor is receiving queued calls
        // again by then.
        editor.removeEventFilter(&blocker);
        resume();
    }
    // A copy would call resume a second time when destroyed, so copying is ruled out.
    ExportResume(const ExportResume&) = delete;
    ExportResume& operator=(const ExportResume&) = delete;

private:
    QObject& editor;
    std::function<void()> resume;
    QueuedCallBlocker blocker;
};
}  // namespace

void ExportCommands::exportToWav()
{
    const int song = controller->getCurrentSongNumber();
    const SongLayout layout = controller->getSongLayout(song);
    // The dialog counts tracks as a standard song does, so the unmuted tracks are converted from
    // the song's own type before they are handed over.
    WaveExportSettingsDialog dialog(
        adaptVisibleTracks(unmutedTracks(*controller, layout), layout.type, SongType::STANDARD), &window);
    if (DialogSeam::exec(dialog) != QDialog::Accepted) return;

    const QString caption = tr("Export to WAV");
    const QString path = askExportPath(caption, tr("WAV signed 16-bit PCM (*.wav)"), ".wav");
    if (path.isEmpty()) return;
    const QString folder = QFileInfo(path).dir().path();
    const std::vector<int> splitTracks = dialog.getSplitTracks();
    // The last question comes before pauseForExport(), so a refusal leaves a playing song
    // undisturbed.
    if (!mayReplaceTrackFiles(&window, caption, folder, splitTracks)) return;
    const int loopCount = dialog.getLoopCount();
    ExportProgress progress(controller->getTotalStepCount(song, loopCount), &window);
    // -1: the whole song with the mutes as they are; then each chosen track alone.
    std::vector<int> passes = {-1};
    // With tracks 0 and 6 chosen, passes becomes {-1, 0, 6}: the chosen file is written first,
    // then the files numbered 01 and 07.
    passes.insert(passes.end(), splitTracks.begin(), splitTracks.end());
    const auto cancel = [&progress] { return progress.isCancelRequested(); };

    pauseForExport();
    const ExportResume resume(midiReceiver, [this] { resumeAfterExport(); });
    for (const int track : passes) {
        const QString name = track < 0 ? QString() : standardTrackName(track);
        progress.startFile(track < 0 ? caption : tr("Export %1 to WAV").arg(name));
        const QString file = track < 0 ? path : trackFilePath(folder, track);
        // Made anew for each pass, so no sound from the previous file is carried over. It outlives
        // writeExport(), which reads the image through the returned pointer.
        WavFile wav(static_cast<uint32_t>(dialog.getSampleRate()), 2, 16);
        const bool written = writeExport(file, FileType::WAV, progress, [&]() -> const ByteBuffer* {
            const bool finished = track < 0 ? controller->exportToWav(wav, loopCount, cancel)
                                            : controller->exportTrackToWav(wav, track, loopCount, cancel);
            return finished ? &wav.getImage() : nullptr;
        });
        // A cancelled or failed pass ends the whole series; files finished in earlier passes stay
        // on disk.
        if (!written) break;
    }
}

void ExportCommands::exportRegisterLog(const QString& caption, const QString& filter, const QString& extension,
                                       FileType type, const RegisterLogExport& log)
{
    const QString path = askExportPath(caption, filter, extension);
    if (path.isEmpty()) return;
    // The step total is taken for a loop count of 1, as a register log has no loop setting like
    // the one in the WAV dialog.
    ExportProgress progress(controller->getTotalStepCount(controller->getCurrentSongNumber(), 1), &window);
    progress.startFile(caption);

    pauseForExport();
    const ExportResume resume(midiReceiver, [this] { resumeAfterExport(); });
    // Declared outside the lambda because writeExport() still uses the returned pointer after the
    // lambda has ended.
    ByteBuffer image;
    writeExport(path, type, progress, [&]() -> const ByteBuffer* {
        return log(image, [&progress] { return progress.isCancelRequested(); }) ? &image : nullptr;
    });
}

void ExportCommands::exportToVgm()
{
    VgmExportSettingsDialog dialog(&window);
    if (DialogSeam::exec(dialog) != QDialog::Accepted) return;
    const GD3Tag tag = dialog.getGD3Tag();
    // The lambda holds the dialog and the tag by reference. This works because exportRegisterLog()
    // calls it before returning, while both still exist.
    exportRegisterLog(tr("Export to VGM"), tr("VGM file (*.vgm)"), ".vgm", FileType::VGM,
                      [&](ByteBuffer& image, const std::function<bool()>& cancel) {
                          return controller->exportToVgm(image, dialog.getTarget(), dialog.isGD3Enabled(), tag, cancel);
                      });
}

void ExportCommands::exportToS98()
{
    S98ExportSettingsDialog dialog(&window);
    if (DialogSeam::exec(dialog) != QDialog::Accepted) return;
    const S98Tag tag = dialog.getS98Tag();
    // Takes the same path as the VGM export, with the resolution from the dialog as an additional
    // value for the rendering.
    exportRegisterLog(tr("Export to S98"), tr("S98 file (*.s98)"), ".s98", FileType::S98,
                      [&](ByteBuffer& image, const std::function<bool()>& cancel) {
                          return controller->exportToS98(image, dialog.getTarget(), dialog.isTagEnabled(), tag,
                                                         dialog.getResolution(), cancel);
                      });
}
