// The window's signal connections, by group: the window's own signals, the menu state
// that follows the editors, the tool bar and the editors.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QSpinBox>
#include <QStatusBar>
#include <QTimer>
#include <QUndoStack>
#include "controller/halvor_quintet.hpp"
#include "gui/widgets/drop_detect_list_widget.hpp"
#include "gui/main_window/main_window.hpp"
#include "gui/main_window/main_window_form.hpp"
#include "gui/order_list/order_list_editor.hpp"
#include "gui/pattern_editor/pattern_editor.hpp"
#include "gui/seams/clipboard_notifier.hpp"

// The connect functions here add their connections anew at each call, so each must run once per
// window; a second run would make every slot answer twice.
void MainWindow::connectWindowSignals()
{
    // Both signals are needed: indexChanged reports steps through the history, while cleanChanged
    // also comes when a save marks the current step as clean without moving it.
    connect(undoStack.get(), &QUndoStack::indexChanged, this, &MainWindow::onUndoStackChanged);
    connect(undoStack.get(), &QUndoStack::cleanChanged, this, &MainWindow::onUndoStackChanged);
    connect(visualTimer.get(), &QTimer::timeout, this, &MainWindow::updateVisuals);
    connect(&ClipboardNotifier::instance(), &ClipboardNotifier::changed, this, &MainWindow::onClipboardChanged);
}

void MainWindow::connectEditorMenuState()
{
    connect(ui->patternEditor, &PatternEditor::focusIn, this, &MainWindow::updateMenuByPattern);
    connect(ui->patternEditor, &PatternEditor::selected, this, &MainWindow::updateMenuByPatternSelection);
    // Both editors report to the same slot, so the window follows the cursor track whichever
    // editor moved it.
    connect(ui->patternEditor, &PatternEditor::currentTrackChanged, this, &MainWindow::onCurrentTrackChanged);
    connect(ui->orderList, &OrderListEditor::focusIn, this, &MainWindow::updateMenuByOrder);
    connect(ui->orderList, &OrderListEditor::selected, this, &MainWindow::updateMenuByOrderSelection);
    connect(ui->orderList, &OrderListEditor::currentTrackChanged, this, &MainWindow::onCurrentTrackChanged);
}

// valueChanged also fires when code sets a different value, so numbers put into these boxes by the
// program reach the controller just as typed ones do.
void MainWindow::connectToolBar()
{
    connect(octaveSpinBox, qOverload<int>(&QSpinBox::valueChanged), this, &MainWindow::onOctaveBoxChanged);
    connect(volumeSpinBox, qOverload<int>(&QSpinBox::valueChanged), this,
            [this](int volume) { controller->setCurrentVolume(volume); });
    // The controller and the pattern editor each keep their own count, so both are told. The cast
    // to size_t needs a box that never goes below 0.
    connect(highlight1SpinBox, qOverload<int>(&QSpinBox::valueChanged), this, [this](int count) {
        controller->setModuleStepHighlight1Distance(static_cast<size_t>(count));
        ui->patternEditor->setPatternHighlight1Count(count);
    });
    connect(highlight2SpinBox, qOverload<int>(&QSpinBox::valueChanged), this, [this](int count) {
        controller->setModuleStepHighlight2Distance(static_cast<size_t>(count));
        ui->patternEditor->setPatternHighlight2Count(count);
    });
}

void MainWindow::connectEditors()
{
    PatternEditor* pattern = ui->patternEditor;
    OrderListEditor* order = ui->orderList;
    // These two and the order list's matching pair below run in opposite directions. A slot that
    // signalled an unchanged position back would keep the editors calling each other.
    connect(pattern, &PatternEditor::currentTrackChanged, order, &OrderListEditor::onPatternEditorCurrentTrackChanged);
    connect(pattern, &PatternEditor::currentOrderChanged, order, &OrderListEditor::onPatternEditorCurrentOrderChanged);
    // Selects the list row of the entered instrument. Row and number differ once numbers have
    // gaps: in a list holding 0, 2 and 5, number 5 is in row 2, so the number stored in each item
    // is compared. -1 and a number that is not listed leave the selection alone.
    connect(pattern, &PatternEditor::instrumentEntered, this, [this](int number) {
        if (number == -1) return;
        for (int row = 0; row < ui->instrumentList->count(); ++row) {
            if (ui->instrumentList->item(row)->data(Qt::UserRole).toInt() == number) {
                ui->instrumentList->setCurrentRow(row);
                return;
            }
        }
    });
    // The spin box clamps the volume to its range, and its own valueChanged passes a changed value
    // on to the controller.
    connect(pattern, &PatternEditor::volumeEntered, volumeSpinBox, &QSpinBox::setValue);
    // Without a timeout the text stays until another message replaces or clears it.
    connect(pattern, &PatternEditor::effectEntered, ui->statusBar,
            [this](const QString& text) { ui->statusBar->showMessage(text); });
    connect(order, &OrderListEditor::currentTrackChanged, pattern, &PatternEditor::onOrderListCurrentTrackChanged);
    connect(order, &OrderListEditor::currentOrderChanged, pattern, &PatternEditor::onOrderListCurrentOrderChanged);
    connect(order, &OrderListEditor::orderEdited, pattern, &PatternEditor::onOrderListEdited);
}
