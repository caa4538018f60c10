// Sound, MIDI and real-chip set-up of the main window (SoundSetup does the work), the
// boxes of this area, and the boxes held while the window starts up.
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <cmath>
#include "audio/audio_stream.hpp"
#include "controller/halvor_quintet.hpp"
#include "gui/display_names/note_name_tables.hpp"
#include "gui/instrument_editor/instrument_form_manager.hpp"
#include "gui/main_window/dialog_launchers.hpp"
#include "gui/main_window/export_commands.hpp"
#include "gui/main_window/main_window.hpp"
#include "gui/main_window/main_window_form.hpp"
#include "gui/main_window/sound_setup.hpp"
#include "gui/main_window/start_up_box_queue.hpp"
#include "gui/main_window/stored_settings.hpp"
#include "gui/main_window/status_bar_texts.hpp"
#include "gui/order_list/order_list_editor.hpp"
#include "gui/pattern_editor/pattern_editor.hpp"
#include "gui/pattern_editor/pattern_editor_panel.hpp"
#include "settings/configuration.hpp"

namespace
{
// Turns frames per second into a timer interval in whole milliseconds: 30 gives 33 and 60 gives
// 17, rounded from 16.67. The rate must not be zero, since the quotient would then have no int
// value.
int oscilloscopePeriod(int frameRate) { return static_cast<int>(std::round(1000.0 / frameRate)); }
}  // namespace

// Builds the helper objects the rest of the window forwards to. It has to run before audioStream,
// hasTickTimer, holdStartUpBox or finishStartUp is called, because those go through the pointers
// without a test, and after the form is built, because the export commands take the pattern
// editor's panel.
void MainWindow::createTopics()
{
    startUpBoxes = std::make_unique<StartUpBoxQueue>(*this);
    new StoredSettings(*this);  // a child of the window, found by StoredSettings::of
    sound = std::make_unique<SoundSetup>(*controller, config, *this, makeTopicHooks());
    exports =
        std::make_unique<ExportCommands>(*controller, config, *this, *ui->patternEditor->getPanel(), makeTopicHooks());
}

std::shared_ptr<AudioStream> MainWindow::audioStream() const { return sound->audioStream(); }

bool MainWindow::hasTickTimer() const { return sound->hasTickTimer(); }

// The frame rate is read only at a start, so a changed setting takes hold when the timer is
// started again, as changeConfiguration does at its end.
void MainWindow::startVisualTimer() { visualTimer->start(oscilloscopePeriod(lockedConfig()->getFrameRate())); }

void MainWindow::changeConfiguration()
{
    const auto configuration = lockedConfig();
    // The answer is kept for later: it decides whether the stream rate has to be followed once the
    // controller has its new settings.
    const bool streamOpened = sound->applyTickSource();
    setMidiConfiguration();
    NoteNameTables::getManager().setNotationSystem(static_cast<NotationSystem>(configuration->getNotationSystem()));
    updateEditorFonts();
    ui->orderList->setHorizontalScrollMode(configuration->getMoveCursorByHScroll(), true);
    ui->patternEditor->setHorizontalScrollMode(configuration->getMoveCursorByHScroll(), true);
    instrumentForms->updateByConfiguration();
    controller->changeConfiguration(configuration);
    // Placed after the controller has taken the configuration, although the stream was opened
    // several steps earlier.
    if (streamOpened) sound->followStreamRate();
    setShortcuts();
    updateInstrumentListColors();
    launchers->followConfiguration(configuration->getShowRowNumberInHex());
    visualTimer->stop();
    startVisualTimer();
    update();
}

void MainWindow::setRealChipInterface(int kind) { sound->setRealChipInterface(kind); }

void MainWindow::setMidiConfiguration() { sound->setMidiConfiguration(); }

// Boxes handed over here are run by showHeld, which finishStartUp reaches either directly or when
// the Welcome box closes.
bool MainWindow::holdStartUpBox(const std::function<void()>& show) { return startUpBoxes->hold(show); }

void MainWindow::finishStartUp()
{
    // With no Welcome box to wait for, the held boxes can appear at once.
    if (!welcomeOnFirstShow) {
        startUpBoxes->showHeld();
        return;
    }
    // Cleared before the box opens, so another call would take the short way above and not open it
    // twice.
    welcomeOnFirstShow = false;
    // Opened once the window stands on the screen, so the window manager puts the box,
    // a child of the window, on top of it.
    QMessageBox& welcome = launchers->welcomeBox();
    // QDialog::open returns without waiting for the user, so the held boxes hang on the finished
    // signal. The single-shot connection drops itself after the first closing; if the same box is
    // opened again later, the queue is not run a second time.
    connect(&welcome, &QDialog::finished, startUpBoxes.get(), &StartUpBoxQueue::showHeld, Qt::SingleShotConnection);
    welcome.open();
    welcome.raise();
    welcome.activateWindow();
}

void MainWindow::showMidiInitErrorBox(QWidget* parent, const QString& detail)
{
    SoundSetup::showMidiInitErrorBox(parent, detail);
}

void MainWindow::showStreamOpenErrorBox(QWidget* parent, const QString& detail)
{
    SoundSetup::showStreamOpenErrorBox(parent, detail);
}

void MainWindow::showStreamLostBox(QWidget* parent, const QString& reason)
{
    SoundSetup::showStreamLostBox(parent, reason);
}

// Appends the common warning to the caller's sentence. No is the default button and anything but
// Yes gives false, so dismissing the box leaves the history alone.
bool MainWindow::confirmHistoryReset(QWidget* parent, const QString& sentence)
{
    return SoundSetup::showBox(parent, QMessageBox::Warning, tr("Warning"),
                               tr("%1 If you execute this command, the command history is reset.").arg(sentence),
                               QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

void MainWindow::showSampleRateFallbackBox(QWidget* parent, uint32_t requested, uint32_t real)
{
    SoundSetup::showSampleRateFallbackBox(parent, requested, real);
}

void MainWindow::showRealChipLibraryErrorBox(QWidget* parent, const QString& detail)
{
    SoundSetup::showRealChipLibraryErrorBox(parent, detail);
}
