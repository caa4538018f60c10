// The tool windows the window keeps (effect list, shortcut list, bookmark and
// key-signature managers, comments) and the modal dialogs that change the module or
// the settings, with what each result does to playback, the histories and the editors.
#include <QAction>
#include <QComboBox>
#include <QIcon>
#include <QListWidget>
#include <QMessageBox>
#include <QSpinBox>
#include <QUndoStack>
#include "audio/audio_stream.hpp"
#include "controller/halvor_quintet.hpp"
#include "gui/dialogs/bookmark_manager_form.hpp"
#include "gui/dialogs/comment_edit_dialog.hpp"
#include "gui/dialogs/configuration/configuration_dialog.hpp"
#include "gui/dialogs/effect_list_dialog.hpp"
#include "gui/dialogs/go_to_dialog.hpp"
#include "gui/dialogs/groove_settings_dialog.hpp"
#include "gui/dialogs/hide_tracks_dialog.hpp"
#include "gui/dialogs/key_signature_manager_form.hpp"
#include "gui/dialogs/keyboard_shortcut_list_dialog.hpp"
#include "gui/dialogs/module_properties_dialog.hpp"
#include "gui/dialogs/swap_tracks_dialog.hpp"
#include "gui/dialogs/transpose_song_dialog.hpp"
#include "gui/widgets/drop_detect_list_widget.hpp"
#include "gui/main_window/main_window.hpp"
#include "gui/main_window/main_window_form.hpp"
#include "gui/main_window/sound_setup.hpp"
#include "gui/main_window/stored_settings.hpp"
#include "gui/order_list/order_list_editor.hpp"
#include "gui/pattern_editor/pattern_editor.hpp"
#include "gui/seams/dialog_seam.hpp"
#include "gui/main_window/song_length_text.hpp"
#include "gui/main_window/program_version.hpp"
#include "io/version.hpp"
#include "settings/color_palette_store.hpp"
#include "settings/configuration.hpp"
#include "settings/configuration_store.hpp"

namespace
{
void showOrRaise(QWidget& window)
{
    if (window.isVisible())
        window.activateWindow();
    else
        window.show();
}

/// Only what the program is built from: our own chip emulation and icons need no entry.
QString composeAboutText()
{
    const auto item = [](const QString& text) { return "<li>" + text.toHtmlEscaped() + "</li>"; };
    return "<h2>HalvorQuintet v" +
           QString::fromStdString(Version::toString(program_version::majorNumber, program_version::minorNumber,
                                                    program_version::revisionNumber)) +
           "</h2>" + "<p><strong>" +
           MainWindow::tr("An editor and player of music for the YM2608 (OPNA)").toHtmlEscaped() + "</strong></p>" +
           "<p><b>" + MainWindow::tr("Copyright (C) 2026 The HalvorQuintet developers").toHtmlEscaped() + "</b></p>" +
           "<p>" +
           MainWindow::tr("HalvorQuintet is free software under the GNU General Public License, version 2 or later.")
               .toHtmlEscaped() +
           "</p><hr><p>" + MainWindow::tr("Libraries:").toHtmlEscaped() +
           "<ul style='margin-left: 16px; -qt-list-indent: 0;'>" +
           item(MainWindow::tr("Qt (GNU General Public License, version 2 or later, or GNU Lesser General Public "
                               "License, version 3)")) +
           item(MainWindow::tr("RtAudio by Gary P. Scavone (RtAudio licence)")) +
           item(MainWindow::tr("RtMidi by Gary P. Scavone (RtMidi licence)")) + "</ul></p><p>" +
           MainWindow::tr("Thank you to everyone who reports bugs, makes suggestions, and contributes to this project!")
               .toHtmlEscaped() +
           "</p>";
}
}  // namespace

// ---- Tool windows ----

void MainWindow::on_action_Effect_List_triggered()
{
    if (effectListDialog) {
        showOrRaise(*effectListDialog);
        return;
    }
    effectListDialog = std::make_unique<EffectListDialog>(this);
    effectListDialog->show();
}

void MainWindow::on_actionShortcuts_triggered()
{
    if (shortcutsDialog) {
        showOrRaise(*shortcutsDialog);
        return;
    }
    shortcutsDialog = std::make_unique<KeyboardShortcutListDialog>(this);
    shortcutsDialog->show();
}

void MainWindow::on_action_Bookmark_Manager_triggered() { showOrRaise(*bookmarkManager); }

void MainWindow::on_action_Key_Signature_Manager_triggered() { showOrRaise(*keySignatureManager); }

void MainWindow::on_actionComments_triggered()
{
    if (commentDialog) {
        showOrRaise(*commentDialog);
        return;
    }
    commentDialog = std::make_unique<CommentEditDialog>(QString::fromStdString(controller->getModuleComment()), this);
    commentDialog->show();
    // Every edit reaches the module at once; OK only closes the window.
    connect(commentDialog.get(), &CommentEditDialog::commentChanged, this, [this](const QString& text) {
        controller->setModuleComment(text.toStdString());
        markModifiedWithoutCommand();
    });
}

// ---- Message boxes ----

void MainWindow::on_actionAbout_triggered()
{
    static const QString text = composeAboutText();
    QMessageBox box(QMessageBox::NoIcon, tr("About"), text, QMessageBox::Ok, this,
                    Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    box.setTextFormat(Qt::RichText);  // our own text, nothing from a file
    box.setIconPixmap(QIcon(":/icon/app_icon").pixmap(44, 44));
    DialogSeam::exec(box);
}

void MainWindow::on_action_Estimate_Song_Length_triggered()
{
    const double seconds = controller->getApproximateSongLength(controller->getCurrentSongNumber());
    QMessageBox box(QMessageBox::Information, QString(), tr("Approximate song length: %1").arg(songLengthText(seconds)),
                    QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    DialogSeam::exec(box);
}

// ---- Modal dialogs ----

void MainWindow::on_actionModule_Properties_triggered()
{
    double fmLevel, ssgLevel;
    {
        const auto configuration = lockedConfig();
        fmLevel = configuration->getMixerVolumeFM();
        ssgLevel = configuration->getMixerVolumeSSG();
    }
    ModulePropertiesDialog dialog(controller, fmLevel, ssgLevel, this);
    if (DialogSeam::exec(dialog) != QDialog::Accepted) return;
    const int instrumentRow = ui->instrumentList->currentRow();
    if (!startCleanUp(tr("Do you want to change song properties?"))) return;
    dialog.onAccepted();
    freezeViews();
    sound->pauseStream();
    loadModule();
    markModifiedWithoutCommand();
    setWindowTitleFromModule();
    ui->instrumentList->setCurrentRow(instrumentRow);
    sound->resumeStream();
    assignADPCMSamples();
}

void MainWindow::on_actionGroove_Settings_triggered()
{
    std::vector<std::vector<int>> grooves;
    for (std::size_t n = 0; n < controller->getGrooveCount(); ++n)
        grooves.push_back(controller->getGroove(static_cast<int>(n)));
    GrooveSettingsDialog dialog(this);
    dialog.setGrooves(grooves);
    if (DialogSeam::exec(dialog) != QDialog::Accepted) return;

    stopPlayingForReplacement();
    controller->setGrooves(dialog.getGrooves());
    ui->grooveSpinBox->setMaximum(static_cast<int>(controller->getGrooveCount()) - 1);
    markModifiedWithoutCommand();
}

void MainWindow::on_actionConfiguration_triggered()
{
    ConfigurationDialog dialog(config, palette, sound->audioStream(), this);
    connect(&dialog, &ConfigurationDialog::applyPressed, this, &MainWindow::changeConfiguration);
    if (DialogSeam::exec(dialog) != QDialog::Accepted) return;

    changeConfiguration();
    QString settingsFailure, paletteFailure;
    const bool settingsSaved = ConfigurationStore::saveConfiguration(config, &settingsFailure);
    if (settingsSaved) StoredSettings::of(this)->configurationWritten();
    const bool paletteSaved = ColorPaletteStore::savePalette(*palette, QString(), &paletteFailure);
    if (!settingsSaved || !paletteSaved) {
        // The settings stay in effect; the user learns that the next start will not see them.
        StoredSettings::showNotSavedBox(this,
                                        tr("Could not save the settings. They stay in effect until the program ends."),
                                        settingsSaved ? paletteFailure : settingsFailure);
    }
}

void MainWindow::on_action_Go_To_triggered()
{
    GoToDialog dialog(controller, this);
    if (DialogSeam::exec(dialog) != QDialog::Accepted) return;
    // The cursor follows the playing position; a jump would be overtaken at the next step.
    if (controller->isPlaySong() && controller->isFollowPlay()) return;

    controller->setCurrentOrderNumber(dialog.getOrder());
    controller->setCurrentStepNumber(dialog.getStep());
    controller->setCurrentTrack(dialog.getTrack());
    ui->orderList->jumpToCurrentPosition(true);
    ui->patternEditor->jumpToCurrentPosition(true);
}

void MainWindow::on_action_Transpose_Song_triggered()
{
    TransposeSongDialog dialog(this);
    if (DialogSeam::exec(dialog) != QDialog::Accepted) return;
    if (!startCleanUp(tr("Do you want to transpose a song?"))) return;
    controller->transposeSong(controller->getCurrentSongNumber(), dialog.getSeminotes(),
                              dialog.getExcludedInstruments());
    ui->patternEditor->onPatternDataGlobalChanged();
    finishCleanUp();
}

void MainWindow::on_action_Swap_Tracks_triggered()
{
    const int song = controller->getCurrentSongNumber();
    SwapTracksDialog dialog(controller->getSongLayout(song), this);
    if (DialogSeam::exec(dialog) != QDialog::Accepted) return;
    const int track1 = dialog.getTrack1();
    const int track2 = dialog.getTrack2();
    if (track1 == track2) return;
    if (!startCleanUp(tr("Do you want to swap tracks?"))) return;
    controller->swapTracks(song, track1, track2);
    ui->orderList->onOrderDataGlobalChanged();
    ui->patternEditor->onPatternDataGlobalChanged();
    finishCleanUp();
}

void MainWindow::on_action_Hide_Tracks_triggered()
{
    const int song = controller->getCurrentSongNumber();
    const SongLayout layout = controller->getSongLayout(song);
    HideTracksDialog dialog(layout, ui->patternEditor->getVisibleTracks(), this);
    if (DialogSeam::exec(dialog) != QDialog::Accepted) return;

    const std::vector<int> visible = dialog.getVisibleTracks();
    ui->orderList->setVisibleTracks(visible);
    fitOrderListGroupWidth();
    ui->patternEditor->setVisibleTracks(visible);
    const bool muteHidden = lockedConfig()->getMuteHiddenTracks();
    for (int track = 0; track < static_cast<int>(layout.tracks.size()); ++track) {
        const bool shown = std::find(visible.begin(), visible.end(), track) != visible.end();
        controller->setTrackVisibility(song, track, shown);
        // Tracks shown again keep their mute state: showing is no unmute.
        if (!shown && muteHidden) controller->setTrackMuteState(track, true);
    }
    markModifiedWithoutCommand();
}
