// Play starts, the stop sequence and single steps. The audio stream (or the real-chip
// timer) runs all the time; these only tell the controller and keep the window's flags.
#include <QAction>
#include <QComboBox>
#include "controller/halvor_quintet.hpp"
#include "gui/main_window/main_window.hpp"
#include "gui/main_window/main_window_form.hpp"
#include "gui/main_window/sound_setup.hpp"
#include "gui/order_list/order_list_editor.hpp"
#include "gui/pattern_editor/pattern_editor.hpp"

void MainWindow::startPlayWindowState()
{
    // A lost stream would give no ticks, so it is reopened before the window counts as playing.
    sound->reopenLostStream();
    isPlaying = true;
    // The song cannot be switched while it plays; stopPlaySong enables the box again.
    ui->songComboBox->setEnabled(false);
    firstTickAfterStart = true;
}

void MainWindow::startPlaySong()
{
    // The controller starts first and the window follows, as in the other play slots.
    controller->playSong();
    startPlayWindowState();
}

void MainWindow::stopPlaySong()
{
    // The controller is stopped before the editors are told, so they leave the playing position
    // only when playback has ended.
    controller->stopPlayback();
    isPlaying = false;
    ui->songComboBox->setEnabled(true);
    ui->patternEditor->onStoppedPlaySong();
    ui->orderList->onStoppedPlaySong();
}

void MainWindow::togglePlaySong()
{
    // Asks the controller, not the window's own flag.
    if (controller->isPlaySong())
        stopPlaySong();
    else
        startPlaySong();
}

void MainWindow::playStep()
{
    // A step during playback is ignored. Otherwise isPlaying stays false and the song box enabled,
    // since a step is no running song.
    if (controller->isPlaySong()) return;
    sound->reopenLostStream();
    controller->playStep();
    firstTickAfterStart = true;
    ui->patternEditor->onPlayStepPressed();
}

void MainWindow::on_actionPlay_triggered() { startPlaySong(); }

void MainWindow::on_actionPlay_From_Start_triggered()
{
    controller->playFromStart();
    startPlayWindowState();
}

void MainWindow::on_actionPlay_Pattern_triggered()
{
    controller->playPattern();
    startPlayWindowState();
}

void MainWindow::on_actionPlay_From_Cursor_triggered()
{
    controller->playFromCursor();
    startPlayWindowState();
}

void MainWindow::on_actionPlay_From_Marker_triggered()
{
    // The controller may refuse to start from the marker; the window must then not enter its play
    // state.
    if (controller->playFromMarker()) startPlayWindowState();
}

void MainWindow::on_actionStop_triggered() { stopPlaySong(); }

// Silences the chip without going through stopPlaySong, so the window's play flags stay as they
// are.
void MainWindow::on_actionKill_Sound_triggered() { controller->killSound(); }
