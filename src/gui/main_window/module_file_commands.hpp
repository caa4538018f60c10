#pragma once

#include <QObject>
#include <QString>
#include <memory>
#include "gui/main_window/main_window_hooks.hpp"

class QSpinBox;
class QMenu;
class QLineEdit;
class QComboBox;
class QCheckBox;
class PatternEditor;
class OrderListEditor;
class Configuration;
class FileHistory;
class HalvorQuintet;
class InstrumentListCommands;
class MenuEnablingRules;
class QAction;
class QUndoStack;
class QWidget;

/// The main window's whole-module files: New, Open, Save and Save As with the one-time
/// backup, the recent files, the module's modified state, and the refresh of every module
/// and song field after the module or the current song was replaced. The window shows
/// the status texts and keeps the tool windows, which follow the signals.
class ModuleFileCommands : public QObject
{
    Q_OBJECT

public:
    /// The module and song fields, the editors, the recent-files menu and its Clear action.
    struct Widgets
    {
        QAction* actionClear = nullptr;
        QLineEdit* modTitleLineEdit = nullptr;
        QLineEdit* authorLineEdit = nullptr;
        QLineEdit* copyrightLineEdit = nullptr;
        QComboBox* songComboBox = nullptr;
        QSpinBox* tempoSpinBox = nullptr;
        QSpinBox* speedSpinBox = nullptr;
        QSpinBox* patternSizeSpinBox = nullptr;
        PatternEditor* patternEditor = nullptr;
        QSpinBox* grooveSpinBox = nullptr;
        OrderListEditor* orderList = nullptr;
        QCheckBox* grooveCheckBox = nullptr;
        QMenu* recentFilesMenu = nullptr;
    };

    /// `newWindow` is the parent of the dialogs and carries the title and the modified mark;
    /// every hook must be set.
    ModuleFileCommands(Widgets widgetsUsed, HalvorQuintet& newController, std::weak_ptr<Configuration> newConfig,
                       QUndoStack& newUndoStack, InstrumentListCommands& newInstrumentList,
                       MenuEnablingRules& newMenuRules, QWidget& newWindow, MainWindowHooks newHooks);

    /// The module differs from the last save (the stack's clean point) or was changed
    /// outside the history.
    bool isModified() const;
    /// A change that is no undoable command marks the module modified.
    void markModifiedWithoutCommand();

    /// Asks to save a modified module; false when the operation must not go on.
    bool passesSaveCheck();
    void newModule();
    /// Asks for a module file and opens it.
    void openModuleFromDialog();
    /// Reads the file into the controller and refreshes the window; on any failure the
    /// window goes on with a new module.
    void openModule(const QString& path);
    /// A module file dropped on the window.
    void openDroppedModule(const QString& path);
    /// The recent-files menu's handler.
    void openRecentFile(QAction* action);
    /// The saves report whether the file was written.
    bool save();
    bool saveAs();
    /// The one-time backup before the first save; false when the save must not go on.
    bool backupModule(const QString& path);

    /// Refreshes every module field after the controller's module was replaced.
    void loadModule();
    /// Refreshes the song fields and the editors for the controller's current song.
    void loadSong();
    void setWindowTitleFromModule();
    QString getModuleBaseName() const;

    /// The text fields of the module and the song's spin boxes store what is typed.
    void connectModuleFields();
    void connectSongFields();

    std::shared_ptr<FileHistory> recentFiles() const { return fileHistory; }
    void updateFileHistoryMenu(const QString& path);
    void rebuildRecentFilesMenu();
    void clearRecentFiles();

signals:
    void tickFrequencyTextChanged(const QString& text);
    void mixerTextChanged(const QString& text);
    void songTypeTextChanged(const QString& text);
    void positionTextChanged(const QString& text);
    /// The module's step highlight distances, for the tool-bar boxes.
    void stepHighlightsLoaded(int first, int second);
    void moduleCommentLoaded(const QString& comment);
    /// The editors show the current song; the tool windows follow it.
    void songLoaded();

private:
    const Widgets widgets;
    HalvorQuintet& controller;
    std::weak_ptr<Configuration> config;
    QUndoStack& undoStack;
    InstrumentListCommands& instrumentList;
    MenuEnablingRules& menuRules;
    QWidget& window;
    MainWindowHooks hooks;
    std::shared_ptr<FileHistory> fileHistory;
    bool modifiedOutsideHistory = false;
    /// The module was written since it was opened or made: no more backups.
    bool savedSinceOpen = false;

    std::shared_ptr<Configuration> lockedConfig() const;
    void clearModifiedMark();
    bool writeModuleFile(const QString& path);
    void markSaved();
    void applyModuleMixer();
    void switchSong(int index);
};
