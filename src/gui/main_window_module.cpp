// The module the window shows. Loading, saving and the instrument list come with the
// module and instrument file operations; until then the window starts on the new
// module that the controller holds and plays it.
#include <QTimer>
#include "audio/audio_stream.hpp"
#include "controller/halvor_quintet.hpp"
#include "gui/main_window.hpp"
#include "gui/main_window_form.hpp"
#include "gui/order_list/order_list_editor.hpp"
#include "gui/pattern_editor/pattern_editor.hpp"

void MainWindow::setUpFirstModule(const QString&)
{
    loadModule();
    selectFirstInstrument();
    assignADPCMSamples();
    if (!tickTimer) stream->start();
}

void MainWindow::loadModule()
{
    // The editors show the controller's current song; the module's fields, songs and
    // instruments are filled here once module files are opened from the window.
    ui->orderList->onSongLoaded();
    ui->patternEditor->onSongLoaded();
}

void MainWindow::selectFirstInstrument() {}

void MainWindow::assignADPCMSamples() { controller->assignADPCMSamples(); }

bool MainWindow::on_actionSave_triggered() { return false; }

bool MainWindow::on_actionSave_As_triggered() { return false; }
