// Stand-in for the window's instrument and bank files: a dropped instrument or bank file
// is not read yet. The real file operations replace this file.
#include "gui/main_window.hpp"

void MainWindow::loadInstrumentFile(const QString&) {}

void MainWindow::importInstrumentsFromBank(const QString&) {}
