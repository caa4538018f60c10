// The module the window starts with: the file named on the command line, or the new
// module that the controller holds.
#include "gui/main_window/main_window.hpp"
#include "gui/main_window/sound_setup.hpp"

void MainWindow::setUpFirstModule(const QString& filePath)
{
    if (!filePath.isEmpty()) {
        openModule(filePath);  // restarts the stream or the tick timer itself
        return;
    }
    loadModule();
    selectFirstInstrument();
    assignADPCMSamples();
    sound->resumeStream();
}
