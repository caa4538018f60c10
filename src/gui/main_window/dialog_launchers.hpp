#pragma once

#include <QCoreApplication>
#include <QObject>
#include <QString>
#include <memory>
#include "gui/main_window/main_window_hooks.hpp"

class BookmarkManagerForm;
class ColorPalette;
class CommentEditDialog;
class Configuration;
class EffectListDialog;
class HalvorQuintet;
class InstrumentListCommands;
class KeyboardShortcutListDialog;
class KeySignatureManagerForm;
class ModuleFileCommands;
class OrderListEditor;
class PatternEditor;
class QListWidget;
class QMessageBox;
class QSpinBox;
class QWidget;

/// The tool windows of the window (effect list, shortcut list, bookmark and key-signature
/// managers, comments, the Welcome box), each made once and shown again, and the modal
/// dialogs that change the module or the settings, with what each result does to
/// playback, the histories and the editors.
class DialogLaunchers : public QObject
{
    Q_OBJECT

public:
    /// The widgets the dialogs' results act on.
    struct Widgets
    {
        OrderListEditor& orderList;
        PatternEditor& patternEditor;
        QListWidget& instrumentList;
        QSpinBox& grooveBox;
    };

    /// Makes the bookmark and key-signature managers and the Welcome box. `parent` is the
    /// parent of the dialogs; `core` is handed to the dialogs, which keep a weak reference
    /// to it. `windowHooks` must set stopPlayback, pauseStream, resumeStream,
    /// freezeViews, fitOrderListWidth, startCleanUp, finishCleanUp, changeConfiguration
    /// and audioStream.
    DialogLaunchers(Widgets widgetsUsed, std::shared_ptr<HalvorQuintet> core,
                    std::weak_ptr<Configuration> configuration, std::shared_ptr<ColorPalette> colors,
                    ModuleFileCommands& files, InstrumentListCommands& list, QWidget& parent,
                    MainWindowHooks windowHooks);
    ~DialogLaunchers() override;

    // Tool windows
    void showEffectList();
    void showShortcuts();
    void showBookmarkManager();
    void showKeySignatureManager();
    void showComments();
    /// Opens the Welcome box without waiting for it.
    void openWelcome();
    QMessageBox& welcomeBox() { return *welcomeDialog; }
    BookmarkManagerForm& bookmarks() { return *bookmarkManager; }

    // Message boxes
    void showAbout();
    void showSongLength();

    // Modal dialogs
    void editModuleProperties();
    void editGrooves();
    void editConfiguration();
    void goTo();
    void transposeSong();
    void swapTracks();
    void hideTracks();

    /// The tool windows follow the module's comment, the current song and the settings.
    void followModuleComment(const QString& comment);
    void followCurrentSong();
    void followConfiguration(bool showRowNumberInHex);
    void closeToolWindows();

private:
    Widgets widgets;
    std::shared_ptr<HalvorQuintet> controller;
    std::weak_ptr<Configuration> config;
    std::shared_ptr<ColorPalette> palette;
    ModuleFileCommands& moduleFiles;
    InstrumentListCommands& instrumentList;
    QWidget& window;
    MainWindowHooks hooks;
    // Made on demand by their launchers, except the two managers and the Welcome box.
    std::unique_ptr<EffectListDialog> effectListDialog;
    std::unique_ptr<KeyboardShortcutListDialog> shortcutsDialog;
    std::unique_ptr<BookmarkManagerForm> bookmarkManager;
    std::unique_ptr<CommentEditDialog> commentDialog;
    std::unique_ptr<KeySignatureManagerForm> keySignatureManager;
    std::unique_ptr<QMessageBox> welcomeDialog;

    std::shared_ptr<Configuration> lockedConfig() const;
    void makeWelcomeBox();
    /// A position chosen in a manager; ignored while a song plays or off the song.
    void jumpToPosition(int order, int step);
};
