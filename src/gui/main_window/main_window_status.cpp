// Playback status in the status bar, the oscilloscope and the editors' fonts.
#include <QComboBox>
#include <QLabel>
#include <QSpinBox>
#include <QTimer>
#include <array>
#include "controller/halvor_quintet.hpp"
#include "gui/main_window/main_window.hpp"
#include "gui/main_window/main_window_form.hpp"
#include "gui/order_list/order_list_editor.hpp"
#include "gui/pattern_editor/pattern_editor.hpp"
#include "gui/main_window/status_bar_texts.hpp"
#include "gui/main_window/sound_setup.hpp"
#include "gui/widgets/wave_visual.hpp"
#include "settings/configuration.hpp"

void MainWindow::onNewTickSignaled(int state)
{
    const auto configuration = lockedConfig();
    if (state == 0 && controller->getPlayingOrderNumber() >= 0) {
        if (isVisible() && !isMinimized()) {
            ui->orderList->followControllerPosition(firstTickAfterStart);
            ui->patternEditor->followControllerPosition(firstTickAfterStart);
            firstTickAfterStart = false;
        }
        statusTexts->showPlayingPosition(controller->getPlayingOrderNumber(), controller->getPlayingStepNumber(),
                                         configuration->getShowRowNumberInHex());
    } else if (state == -1 && isPlaying && !controller->isPlaySong()) {
        // Ticks are queued from the audio thread: a "stopped" tick sent just before a start
        // arrives after it, and must not unlock the song selector of a playing song.
        isPlaying = false;
        ui->songComboBox->setEnabled(true);
    }
    // A tick queued before the stream was lost must not bring the tempo back.
    if (sound->hasLostStream()) return;
    statusTexts->showTempo(controller->getCurrentGrooveEnabled(), controller->getCurrentTempo(),
                           controller->getCurrentSpeed(), highlight1SpinBox->value());
}

void MainWindow::onNewTickSignaledRealChip() { onNewTickSignaled(controller->onStreamTick()); }

void MainWindow::updateVisuals()
{
    constexpr size_t frames = 1024;
    std::array<int16_t, 2 * frames> history;
    controller->getOutputHistory(history.data());
    ui->waveVisual->setStereoSamples(history.data(), frames);
}

void MainWindow::on_action_Wave_View_triggered(bool checked)
{
    lockedConfig()->setVisibleWaveView(checked);
    ui->waveVisual->setVisible(checked);
    if (checked)
        startVisualTimer();
    else
        visualTimer->stop();
}

void MainWindow::updateEditorFonts()
{
    const auto configuration = lockedConfig();
    ui->patternEditor->setFonts(QString::fromStdString(configuration->getPatternEditorHeaderFont()),
                                configuration->getPatternEditorHeaderFontSize(),
                                QString::fromStdString(configuration->getPatternEditorRowsFont()),
                                configuration->getPatternEditorRowsFontSize());
    ui->orderList->setFonts(
        QString::fromStdString(configuration->getOrderListHeaderFont()), configuration->getOrderListHeaderFontSize(),
        QString::fromStdString(configuration->getOrderListRowsFont()), configuration->getOrderListRowsFontSize());
}
