// The module the window shows. Loading, saving and the instrument list come with the
// module and instrument file operations; until then the window starts on the new
// module that the controller holds and plays it.
#include <QTimer>
#include "audio/audio_stream.hpp"
#include "controller/halvor_quintet.hpp"
#include "gui/main_window.hpp"

void MainWindow::setUpFirstModule(const QString&)
{
    loadModule();
    selectFirstInstrument();
    assignADPCMSamples();
    if (!tickTimer) stream->start();
}

void MainWindow::loadModule() {}

void MainWindow::selectFirstInstrument() {}

void MainWindow::assignADPCMSamples() { controller->assignADPCMSamples(); }

bool MainWindow::on_actionSave_triggered() { return false; }

bool MainWindow::on_actionSave_As_triggered() { return false; }
