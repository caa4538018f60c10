// The Export menu: ExportCommands does the work.
#include "gui/main_window/export_commands.hpp"
#include "gui/main_window/main_window.hpp"

void MainWindow::on_actionWAV_triggered() { exports->exportToWav(); }

void MainWindow::on_actionVGM_triggered() { exports->exportToVgm(); }

void MainWindow::on_actionS98_triggered() { exports->exportToS98(); }
