/*
 * Opens the main window's secondary windows and carries their results into the song, the settings
 * and the editors. Tool windows live in members and report back through signals, while modal
 * dialogs live on the stack of their method and are read after they were accepted. A result goes
 * to the controller first; the editors are then refreshed from it, so this order matters. Changes
 * to properties, tracks and transposition must first pass the startCleanUp hook, which can refuse
 * and so leave the song alone.
 */
#include "gui/main_window/dialog_launchers.hpp"

#include <QAction>
#include <QCoreApplication>
#include <QIcon>
#include <QListWidget>
#include <QMessageBox>
#include <QSpinBox>
#include <algorithm>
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
#include "gui/main_window/instrument_list_commands.hpp"
#include "gui/main_window/module_file_commands.hpp"
#include "gui/main_window/program_version.hpp"
#include "gui/main_window/song_length_text.hpp"
#include "gui/main_window/stored_settings.hpp"
#include "gui/order_list/order_list_editor.hpp"
#include "gui/pattern_editor/pattern_editor.hpp"
#include "gui/seams/dialog_seam.hpp"
#include "io/version.hpp"
#include "settings/color_palette_store.hpp"
#include "settings/configuration.hpp"
#include "settings/configuration_store.hpp"

namespace
{
// Looks a text up under the context MainWindow, not under this class's name, so its translation
// has to be filed there. A text without a translation comes back unchanged.
QString windowText(const char* text) { return QCoreApplication::translate("MainWindow", text); }

// A closed window that its owner still holds is merely hidden, so show() brings the same object
// back. For a visible one show() would do nothing, hence the activation.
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
    // Escapes the entry before putting it between the tags: a translation containing & or < then
    // appears as written and cannot break the list.
    const auto item = [](const QString& text) { return "<li>" + text.toHtmlEscaped() + "</li>"; };
    return "<h2>HalvorQuintet v" +
           QString::fromStdString(Version::toString(program_version::majorNumber, program_version::minorNumber,
                                                    program_version::revisionNumber)) +
           "</h2>" + "<p><strong>" + windowText("An editor and player of music for the YM2608 (OPNA)").toHtmlEscaped() +
           "</strong></p>" + "<p><b>" + windowText("Copyright (C) 2026 The HalvorQuintet developers").toHtmlEscaped() +
           "</b></p>" + "<p>" +
           windowText("HalvorQuintet is free software under the GNU General Public License, version 2 or later.")
               .toHtmlEscaped() +
           "</p><hr><p>" + windowText("Libraries:").toHtmlEscaped() +
           "<ul style='margin-left: 16px; -qt-list-indent: 0;'>" +
           item(windowText("Qt (GNU General Public License, version 2 or later, or GNU Lesser General Public "
                           "License, version 3)")) +
           item(windowText("RtAudio by Gary P. Scavone (RtAudio licence)")) +
           item(windowText("RtMidi by Gary P. Scavone (RtMidi licence)")) + "</ul></p><p>" +
           windowText("Thank you to everyone who reports bugs, makes suggestions, and contributes to this project!")
               .toHtmlEscaped() +
           "</p>";
}
}  // namespace

// The body uses controller and config, because core and configuration have already been moved from
// by the initializer list. The configuration must be alive at this point, as lockedConfig() throws
// otherwise.
DialogLaunchers::DialogLaunchers(Widgets widgetsUsed, std::shared_ptr<HalvorQuintet> core,
                                 std::weak_ptr<Configuration> configuration, std::shared_ptr<ColorPalette> colors,
                                 ModuleFileCommands& files, InstrumentListCommands& list, QWidget& parent,
                                 MainWindowHooks windowHooks)
    : widgets(widgetsUsed), controller(std::move(core)), config(std::move(configuration)), palette(std::move(colors)),
      moduleFiles(files), instrumentList(list), window(parent), hooks(std::move(windowHooks))
{
    const bool hex = lockedConfig()->getShowRowNumberInHex();
    bookmarkManager = std::make_unique<BookmarkManagerForm>(controller, hex);
    keySignatureManager = std::make_unique<KeySignatureManagerForm>(controller, hex);
    connect(bookmarkManager.get(), &BookmarkManagerForm::positionJumpRequested, this, &DialogLaunchers::jumpToPosition);
    connect(bookmarkManager.get(), &BookmarkManagerForm::modified, this,
            [this] { moduleFiles.markModifiedWithoutCommand(); });
    connect(keySignatureManager.get(), &KeySignatureManagerForm::positionJumpRequested, this,
            &DialogLaunchers::jumpToPosition);
    // Unlike a bookmark edit, a key signature edit also refreshes the pattern editor, before the
    // module is marked as modified.
    connect(keySignatureManager.get(), &KeySignatureManagerForm::modified, this, [this] {
        widgets.patternEditor.onPatternDataGlobalChanged();
        moduleFiles.markModifiedWithoutCommand();
    });
    makeWelcomeBox();
}

// Defined here because the header merely forward-declares the dialog classes, and unique_ptr needs
// the complete type to delete its object.
DialogLaunchers::~DialogLaunchers() = default;

// Builds the box without showing it; openWelcome() does that later and returns at once. The box is
// kept in a member because it has to outlive that call.
void DialogLaunchers::makeWelcomeBox()
{
    // The leading colon in the image path names a resource built into the program, so the icon
    // does not depend on the folder the program is started from.
    const QString text =
        "<h2 style='text-align: center;'>" + windowText("Welcome to HalvorQuintet!") + "</h2>" +
        "<div style='text-align: center;'><img src=':/icon/app_icon' width=128 height=128></div>" + "<h3>" +
        windowText("Don't know where to start?") + "</h3><p>" +
        windowText(
            "Create a new instrument in the instrument list, then type notes into the pattern editor in edit mode.") +
        "</p><h3>" + windowText("Need a list of effects and shortcuts?") + "</h3><p>" +
        windowText("Check the Help menu at the top of the window.") + "</p><h3>" + windowText("Still lost?") +
        "</h3><p>" +
        windowText("The README file that comes with HalvorQuintet describes the window and what it can do so far.") +
        "</p><h3>" + windowText("Think you've found a bug? Missing a feature?") + "</h3><p>" +
        windowText("HalvorQuintet is still in development, bugs and missing features are to be expected. "
                   "So we need your help!") +
        "<ul style='margin-left: 16px; -qt-list-indent: 0;'><li>" +
        windowText("When you meet a bug or miss a feature, please tell the project's maintainers, as the README file "
                   "describes under \"Reporting problems\".") +
        "</li><li>" +
        windowText("If you're a developer yourself or would like to start being one, consider contributing to the "
                   "project yourself. Any help would be appreciated!") +
        "</li></ul></p>";
    welcomeDialog = std::make_unique<QMessageBox>(QMessageBox::NoIcon, windowText("Welcome"), text, QMessageBox::Ok,
                                                  &window, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    welcomeDialog->setWindowModality(Qt::ApplicationModal);
    welcomeDialog->setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    welcomeDialog->setTextFormat(Qt::RichText);
}

// Gives the caller shared ownership, so the settings cannot disappear while they are being read.
// It throws instead of returning null, which is why callers dereference the result without a
// check.
std::shared_ptr<Configuration> DialogLaunchers::lockedConfig() const
{
    auto locked = config.lock();
    if (!locked) throw std::logic_error("The configuration is gone");
    return locked;
}

// Both managers send their chosen positions here. The order and step are written to the controller
// before the editors are called, because those are told to go to the current position and not to a
// given one.
void DialogLaunchers::jumpToPosition(int order, int step)
{
    if (controller->isPlaySong()) return;
    const int song = controller->getCurrentSongNumber();
    // The order has to be checked before the step, since the pattern size is looked up through it.
    // In a song of 4 orders, order 4 is refused here; with a pattern of 64 steps, the next line
    // lets steps 0 to 63 pass.
    if (order < 0 || order >= static_cast<int>(controller->getOrderSize(song))) return;
    if (step < 0 || step >= static_cast<int>(controller->getPatternSizeFromOrderNumber(song, order))) return;
    controller->setCurrentOrderNumber(order);
    controller->setCurrentStepNumber(step);
    widgets.orderList.jumpToCurrentPosition(false);
    widgets.patternEditor.jumpToCurrentPosition(false);
    // The click came from a manager's own window, so the focus is moved back to the main window,
    // where the cursor now stands.
    window.activateWindow();
}

// Before the comment window has been made there is nothing to update: showComments() reads the
// current comment from the module when it makes the window.
void DialogLaunchers::followModuleComment(const QString& comment)
{
    if (commentDialog) commentDialog->setComment(comment);
}

// The managers exist from the constructor on, so they are told without a null check, and also
// while hidden. They are therefore up to date when shown again.
void DialogLaunchers::followCurrentSong()
{
    bookmarkManager->onCurrentSongNumberChanged();
    keySignatureManager->onCurrentSongNumberChanged();
}

void DialogLaunchers::followConfiguration(bool showRowNumberInHex)
{
    bookmarkManager->onConfigurationChanged(showRowNumberInHex);
    keySignatureManager->onConfigurationChanged(showRowNumberInHex);
}

// The managers are made without the main window as their parent, unlike the effect, shortcut and
// comment windows, so they have to be closed explicitly.
void DialogLaunchers::closeToolWindows()
{
    bookmarkManager->close();
    keySignatureManager->close();
}

void DialogLaunchers::openWelcome() { welcomeDialog->open(); }

// ---- Tool windows ----

void DialogLaunchers::showEffectList()
{
    if (effectListDialog) {
        showOrRaise(*effectListDialog);
        return;
    }
    effectListDialog = std::make_unique<EffectListDialog>(&window);
    effectListDialog->show();
}

void DialogLaunchers::showShortcuts()
{
    if (shortcutsDialog) {
        showOrRaise(*shortcutsDialog);
        return;
    }
    shortcutsDialog = std::make_unique<KeyboardShortcutListDialog>(&window);
    shortcutsDialog->show();
}

void DialogLaunchers::showBookmarkManager() { showOrRaise(*bookmarkManager); }

void DialogLaunchers::showKeySignatureManager() { showOrRaise(*keySignatureManager); }

// The text is read from the module on the first call alone. Later calls show the same window,
// whose text followModuleComment() replaces when the module's comment changes from elsewhere.
void DialogLaunchers::showComments()
{
    if (commentDialog) {
        showOrRaise(*commentDialog);
        return;
    }
    // The constructor receives the text before commentChanged is connected further down, so
    // filling the window cannot come back as an edit that marks the module as modified.
    commentDialog =
        std::make_unique<CommentEditDialog>(QString::fromStdString(controller->getModuleComment()), &window);
    commentDialog->show();
    // Every edit reaches the module at once; OK only closes the window.
    connect(commentDialog.get(), &CommentEditDialog::commentChanged, this, [this](const QString& text) {
        controller->setModuleComment(text.toStdString());
        moduleFiles.markModifiedWithoutCommand();
    });
}

// ---- Message boxes ----

void DialogLaunchers::showAbout()
{
    // Composed on the first call and then kept, as the version and the licence texts stay the same
    // while the program runs.
    static const QString text = composeAboutText();
    QMessageBox box(QMessageBox::NoIcon, windowText("About"), text, QMessageBox::Ok, &window,
                    Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    box.setTextFormat(Qt::RichText);  // our own text, nothing from a file
    box.setIconPixmap(QIcon(":/icon/app_icon").pixmap(44, 44));
    DialogSeam::exec(box);
}

void DialogLaunchers::showSongLength()
{
    const double seconds = controller->getApproximateSongLength(controller->getCurrentSongNumber());
    QMessageBox box(QMessageBox::Information, QString(),
                    windowText("Approximate song length: %1").arg(songLengthText(seconds)), QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    DialogSeam::exec(box);
}

// ---- Modal dialogs ----

void DialogLaunchers::editModuleProperties()
{
    double fmLevel, ssgLevel;
    {
        // The inner block gives up its share of the configuration before the dialog opens, so it
        // is not held for as long as the user takes.
        const auto configuration = lockedConfig();
        fmLevel = configuration->getMixerVolumeFM();
        ssgLevel = configuration->getMixerVolumeSSG();
    }
    ModulePropertiesDialog dialog(controller, fmLevel, ssgLevel, &window);
    if (DialogSeam::exec(dialog) != QDialog::Accepted) return;
    // Remembered so that the selection can be put back after the module was loaded again. Without
    // a selection the row is -1, and setting -1 later leaves nothing selected.
    const int instrumentRow = widgets.instrumentList.currentRow();
    // A refusal returns before onAccepted() is called, although the dialog itself was accepted.
    if (!hooks.startCleanUp(windowText("Do you want to change song properties?"))) return;
    dialog.onAccepted();
    // The views are frozen and the stream is paused before loadModule() runs. The stream resumes
    // after the title and the selected row have been set, and the ADPCM samples are assigned last,
    // with the stream resumed.
    hooks.freezeViews();
    hooks.pauseStream();
    moduleFiles.loadModule();
    moduleFiles.markModifiedWithoutCommand();
    moduleFiles.setWindowTitleFromModule();
    widgets.instrumentList.setCurrentRow(instrumentRow);
    hooks.resumeStream();
    instrumentList.assignADPCMSamples();
}

void DialogLaunchers::editGrooves()
{
    // The dialog works on a copy of the grooves, so cancelling it needs no undoing. Their position
    // in the vector is their groove number.
    std::vector<std::vector<int>> grooves;
    for (std::size_t n = 0; n < controller->getGrooveCount(); ++n)
        grooves.push_back(controller->getGroove(static_cast<int>(n)));
    GrooveSettingsDialog dialog(&window);
    dialog.setGrooves(grooves);
    if (DialogSeam::exec(dialog) != QDialog::Accepted) return;

    // The new list can be shorter than the old one, so playback ends before the grooves are
    // exchanged under it.
    hooks.stopPlayback();
    controller->setGrooves(dialog.getGrooves());
    // Grooves are numbered from 0: with 3 grooves the highest selectable number is 2. A box
    // standing on a higher number is lowered to the new maximum by Qt.
    widgets.grooveBox.setMaximum(static_cast<int>(controller->getGrooveCount()) - 1);
    moduleFiles.markModifiedWithoutCommand();
}

void DialogLaunchers::editConfiguration()
{
    ConfigurationDialog dialog(config, palette, hooks.audioStream(), &window);
    // Apply runs the same hook as acceptance but writes nothing to disk; the saving further down
    // takes place after the dialog was accepted.
    connect(&dialog, &ConfigurationDialog::applyPressed, this, [this] { hooks.changeConfiguration(); });
    if (DialogSeam::exec(dialog) != QDialog::Accepted) return;

    hooks.changeConfiguration();
    QString settingsFailure, paletteFailure;
    const bool settingsSaved = ConfigurationStore::saveConfiguration(config, &settingsFailure);
    // Reported after a successful write alone, so a failed one is not taken for stored settings.
    if (settingsSaved) StoredSettings::of(&window)->configurationWritten();
    // The palette is saved even when the settings could not be, so one failure does not cost the
    // user both.
    const bool paletteSaved = ColorPaletteStore::savePalette(*palette, QString(), &paletteFailure);
    // One box covers both failures. If both happened, it gives the reason for the settings and
    // leaves out the one for the palette.
    if (!settingsSaved || !paletteSaved) {
        // The settings stay in effect; the user learns that the next start will not see them.
        StoredSettings::showNotSavedBox(
            &window, windowText("Could not save the settings. They stay in effect until the program ends."),
            settingsSaved ? paletteFailure : settingsFailure);
    }
}

void DialogLaunchers::goTo()
{
    GoToDialog dialog(controller, &window);
    if (DialogSeam::exec(dialog) != QDialog::Accepted) return;
    // The cursor follows the playing position; a jump would be overtaken at the next step.
    if (controller->isPlaySong() && controller->isFollowPlay()) return;

    // All three parts of the position are set before either editor jumps, so neither goes to a
    // mixture of the old and new position.
    controller->setCurrentOrderNumber(dialog.getOrder());
    controller->setCurrentStepNumber(dialog.getStep());
    controller->setCurrentTrack(dialog.getTrack());
    widgets.orderList.jumpToCurrentPosition(true);
    widgets.patternEditor.jumpToCurrentPosition(true);
}

void DialogLaunchers::transposeSong()
{
    TransposeSongDialog dialog(&window);
    if (DialogSeam::exec(dialog) != QDialog::Accepted) return;
    // Asked after the dialog, so a cancelled dialog raises no further question. On a refusal the
    // notes stay as they are and finishCleanUp() is not called.
    if (!hooks.startCleanUp(windowText("Do you want to transpose a song?"))) return;
    controller->transposeSong(controller->getCurrentSongNumber(), dialog.getSeminotes(),
                              dialog.getExcludedInstruments());
    widgets.patternEditor.onPatternDataGlobalChanged();
    hooks.finishCleanUp();
}

void DialogLaunchers::swapTracks()
{
    const int song = controller->getCurrentSongNumber();
    SwapTracksDialog dialog(controller->getSongLayout(song), &window);
    if (DialogSeam::exec(dialog) != QDialog::Accepted) return;
    const int track1 = dialog.getTrack1();
    const int track2 = dialog.getTrack2();
    // Swapping a track with itself changes nothing, so the method ends before it asks the user or
    // starts the clean-up.
    if (track1 == track2) return;
    if (!hooks.startCleanUp(windowText("Do you want to swap tracks?"))) return;
    controller->swapTracks(song, track1, track2);
    // Unlike after transposing, the order list is refreshed as well as the patterns. Both
    // refreshes come before finishCleanUp().
    widgets.orderList.onOrderDataGlobalChanged();
    widgets.patternEditor.onPatternDataGlobalChanged();
    hooks.finishCleanUp();
}

void DialogLaunchers::hideTracks()
{
    const int song = controller->getCurrentSongNumber();
    const SongLayout layout = controller->getSongLayout(song);
    // The dialog starts from the tracks the pattern editor shows now, so accepting it unchanged
    // keeps the same selection.
    HideTracksDialog dialog(layout, widgets.patternEditor.getVisibleTracks(), &window);
    if (DialogSeam::exec(dialog) != QDialog::Accepted) return;

    const std::vector<int> visible = dialog.getVisibleTracks();
    widgets.orderList.setVisibleTracks(visible);
    // Runs after the order list has received its new tracks, because the width is to fit the new
    // set and not the old one.
    hooks.fitOrderListWidth();
    widgets.patternEditor.setVisibleTracks(visible);
    const bool muteHidden = lockedConfig()->getMuteHiddenTracks();
    // Goes through the whole layout, not just the tracks that changed. With 16 tracks and a choice
    // of 0 and 1, those two are stored as shown and 2 to 15 as hidden; the latter are also muted
    // if the setting asks for it.
    for (int track = 0; track < static_cast<int>(layout.tracks.size()); ++track) {
        const bool shown = std::find(visible.begin(), visible.end(), track) != visible.end();
        controller->setTrackVisibility(song, track, shown);
        // Tracks shown again keep their mute state: showing is no unmute.
        if (!shown && muteHidden) controller->setTrackMuteState(track, true);
    }
    moduleFiles.markModifiedWithoutCommand();
}
