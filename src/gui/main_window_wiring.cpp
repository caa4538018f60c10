// The window's signal connections, by group. The groups for the song fields, the
// editors' edits, the forms and the keyboard actions join here as their behaviour lands.
#include <QApplication>
#include <QTimer>
#include <QClipboard>
#include <QUndoStack>
#include "gui/main_window.hpp"
#include "gui/main_window_form.hpp"
#include "gui/order_list/order_list_editor.hpp"
#include "gui/pattern_editor/pattern_editor.hpp"

void MainWindow::connectWindowSignals()
{
    connect(undoStack.get(), &QUndoStack::indexChanged, this, &MainWindow::onUndoStackChanged);
    connect(undoStack.get(), &QUndoStack::cleanChanged, this, &MainWindow::onUndoStackChanged);
    connect(visualTimer.get(), &QTimer::timeout, this, &MainWindow::updateVisuals);
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &MainWindow::onClipboardChanged);
}

void MainWindow::connectEditorMenuState()
{
    connect(ui->patternEditor, &PatternEditor::focusIn, this, &MainWindow::updateMenuByPattern);
    connect(ui->patternEditor, &PatternEditor::selected, this, &MainWindow::updateMenuByPatternSelection);
    connect(ui->patternEditor, &PatternEditor::currentTrackChanged, this, &MainWindow::onCurrentTrackChanged);
    connect(ui->orderList, &OrderListEditor::focusIn, this, &MainWindow::updateMenuByOrder);
    connect(ui->orderList, &OrderListEditor::selected, this, &MainWindow::updateMenuByOrderSelection);
    connect(ui->orderList, &OrderListEditor::currentTrackChanged, this, &MainWindow::onCurrentTrackChanged);
}
