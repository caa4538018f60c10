#pragma once

#include <QMainWindow>
#include <QMessageBox>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "gui/widgets/start_up_box_holder.hpp"
#include "instrument/abstract_instrument.hpp"
#include "model/sound_source.hpp"
#include "playback/jam_key.hpp"

class AudioStream;
class BankImport;
class ColorPalette;
class DialogLaunchers;
class ExportCommands;
class Configuration;
class HalvorQuintet;
class InstrumentFormManager;
class InstrumentListCommands;
class KeyboardActions;
class MainWindowForm;
struct MainWindowHooks;
class MenuEnablingRules;
class ModuleFileCommands;
class QAction;
class QActionGroup;
class QKeyEvent;
class QLabel;
class QListWidgetItem;
class QMenu;
class QSpinBox;
class QTimer;
class QUndoStack;
class SoundSetup;
class StartUpBoxQueue;
class StatusBarTexts;

/// The program's window. It owns the controller, the sound set-up (audio stream, real-chip
/// timer and libraries, MIDI input), the palette and the undo stack of the editors.
///
/// The window only wires: the work is done by topic classes, each given only the widgets
/// it uses, the controller by reference and the window's MainWindowHooks. The window
/// keeps the slots and methods other code names, as short calls into them. By topic:
/// construction and ownership (main_window.cpp), sound, MIDI and real-chip set-up
/// (main_window_setup.cpp over SoundSetup), window state and shut-down
/// (main_window_state.cpp), menu enabling rules (main_window_menu_state.cpp over
/// MenuEnablingRules), playback status and the oscilloscope (main_window_status.cpp over
/// StatusBarTexts), signal wiring (main_window_wiring.cpp), the first module
/// (main_window_module.cpp), module files (main_window_files.cpp over ModuleFileCommands),
/// the instrument list (main_window_instrument_list.cpp over InstrumentListCommands),
/// instrument and bank files (main_window_instrument_files.cpp, with BankImport),
/// playback (main_window_playback.cpp), editing commands (main_window_edit_actions.cpp),
/// jam notes (main_window_jam.cpp), the keys (main_window_shortcuts.cpp over
/// KeyboardActions), the dialog launchers (main_window_dialogs.cpp over DialogLaunchers)
/// and the exports (main_window_exports.cpp over ExportCommands). What each topic class
/// takes from the form is picked in form_widgets.cpp.
class MainWindow : public QMainWindow, public StartUpBoxHolder
{
    Q_OBJECT

public:
    /// Makes the controller; tests hand one over a chip that records its writes.
    using ControllerFactory = std::function<std::shared_ptr<HalvorQuintet>(std::weak_ptr<Configuration>)>;

    MainWindow(std::weak_ptr<Configuration> newConfig, const QString& filePath, bool isFirstLaunch,
               QWidget* parent = nullptr, ControllerFactory makeController = {});
    ~MainWindow() override;

    void freezeViews();
    void unfreezeViews();
    void fitOrderListGroupWidth();
    void markModifiedWithoutCommand();

    /// Re-applies the whole configuration (after the configuration dialog).
    void changeConfiguration();
    void setRealChipInterface(int kind);
    void setMidiConfiguration();
    void updateEditorFonts();

    // The parts other code and the tests reach.
    MainWindowForm& form() { return *ui; }
    std::shared_ptr<HalvorQuintet> core() const { return controller; }
    std::shared_ptr<AudioStream> audioStream() const;
    bool hasTickTimer() const;
    QTimer& oscilloscopeTimer() { return *visualTimer; }
    QUndoStack& commandStack() { return *undoStack; }
    QMessageBox& welcomeBox();
    QSpinBox* octaveBox() const { return octaveSpinBox; }
    QSpinBox* volumeBox() const { return volumeSpinBox; }
    QSpinBox* highlight1Box() const { return highlight1SpinBox; }
    QSpinBox* highlight2Box() const { return highlight2SpinBox; }
    QLabel* tempoStatusLabel() const;
    QLabel* positionStatusLabel() const;
    QLabel* octaveStatusLabel() const;
    QLabel* mixerStatusLabel() const;
    QLabel* instrumentStatusLabel() const;
    QLabel* songTypeStatusLabel() const;

    /// Shows a message box through the dialog seam; box texts are plain text unless said.
    static void showMidiInitErrorBox(QWidget* parent, const QString& detail);
    static void showStreamOpenErrorBox(QWidget* parent, const QString& detail);
    /// The device stream stopped by itself (the audio server went away).
    static void showStreamLostBox(QWidget* parent, const QString& reason);
    static bool confirmHistoryReset(QWidget* parent, const QString& sentence);
    static void showSampleRateFallbackBox(QWidget* parent, uint32_t requested, uint32_t real);
    static void showRealChipLibraryErrorBox(QWidget* parent, const QString& detail);
    /// Keeps a box for later while the window starts up (from construction until the
    /// window was shown and the Welcome box of a first launch closed); false: show it now.
    bool holdStartUpBox(const std::function<void()>& show) override;

    // Module files (main_window_files.cpp)
    /// Reads the file into the controller and refreshes the window; on any failure the
    /// window goes on with a new module.
    void openModule(const QString& path);
    /// Refreshes every module field after the controller's module was replaced.
    void loadModule();
    /// Refreshes the song fields and the editors for the controller's current song.
    void loadSong();
    void setWindowTitleFromModule();
    QString getModuleBaseName() const;
    void updateFileHistoryMenu(const QString& path);

    // Instrument list (main_window_instrument_list.cpp)
    /// Rewrites the chip's sample memory; the one road for every caller.
    void assignADPCMSamples();
    /// The row of the item carrying the number; the item count when none does.
    int findRowOfInstrument(int number) const;
    void selectFirstInstrument();
    void removeInstrument(int row);
    void updateInstrumentListColors();
    /// The list's context menu, built without being shown.
    std::unique_ptr<QMenu> makeInstrumentListContextMenu();

public slots:
    void updateMenuByPattern();
    void updateMenuByPatternSelection(bool isSelected);
    void updateMenuByOrder();
    void updateMenuByOrderSelection(bool isSelected);
    void updateMenuByInstrumentList();
    void onCurrentTrackChanged();

    /// A MIDI note from the input handler (posted to the GUI thread).
    void midiKeyEvent(uchar status, uchar key, uchar velocity);
    /// Re-reads every configurable key (at construction and after a configuration change).
    void setShortcuts();
    void changeOctave(bool isUp);

    void onNewTickSignaled(int state);
    void onNewTickSignaledRealChip();
    void updateVisuals();

    /// Selects the instrument of a MIDI program change (queued from the MIDI thread).
    void midiProgramEvent(uchar status, uchar program);
    void finishRenamingInstrument();

protected:
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private slots:
    void on_action_Wave_View_triggered(bool checked);
    // Module files (main_window_files.cpp); the saves report whether the file was written.
    void on_actionNew_triggered();
    void on_actionOpen_triggered();
    bool on_actionSave_triggered();
    bool on_actionSave_As_triggered();
    void on_actionClear_triggered();

    // Instrument list (main_window_instrument_list.cpp)
    void on_instrumentList_itemSelectionChanged();
    void on_instrumentList_customContextMenuRequested(const QPoint& pos);
    void on_actionNew_Instrument_triggered();
    void on_actionNew_Drumki_t_triggered();
    void on_actionRemove_Instrument_triggered();
    void on_actionClone_Instrument_triggered();
    void on_actionDeep_Clone_Instrument_triggered();
    void on_actionRename_Instrument_triggered();
    void on_actionRemove_Unused_Instruments_triggered();
    void on_actionRemove_Duplicate_Instruments_triggered();
    void on_actionRemove_Unused_Patterns_triggered();
    void on_actionRemove_Unused_ADPCM_Samples_triggered();

    // Playback (main_window_playback.cpp)
    void on_actionPlay_triggered();
    void on_actionPlay_From_Start_triggered();
    void on_actionPlay_Pattern_triggered();
    void on_actionPlay_From_Cursor_triggered();
    void on_actionPlay_From_Marker_triggered();
    void on_actionStop_triggered();
    void on_actionKill_Sound_triggered();

    // Editing commands and toggles (main_window_edit_actions.cpp)
    void on_actionUndo_triggered();
    void on_actionRedo_triggered();
    void on_actionCut_triggered();
    void on_actionCopy_triggered();
    void on_actionPaste_triggered();
    void on_actionDelete_triggered();
    void on_actionAll_triggered();
    void on_actionNone_triggered();
    void on_actionRow_triggered();
    void on_actionColumn_triggered();
    void on_actionPattern_triggered();
    void on_actionOrder_triggered();
    void on_actionMix_triggered();
    void on_actionOverwrite_triggered();
    void on_action_Insert_triggered();
    void on_actionDecrease_Note_triggered();
    void on_actionIncrease_Note_triggered();
    void on_actionDecrease_Octave_triggered();
    void on_actionIncrease_Octave_triggered();
    void on_actionFine_Decrease_Values_triggered();
    void on_actionFine_Increase_Values_triggered();
    void on_actionCoarse_D_ecrease_Values_triggered();
    void on_actionCoarse_I_ncrease_Values_triggered();
    void on_actionInterpolate_triggered();
    void on_actionReverse_triggered();
    void on_actionReplace_Instrument_triggered();
    void on_actionExpand_triggered();
    void on_actionShrink_triggered();
    void on_actionToggle_Track_triggered();
    void on_actionSolo_Track_triggered();
    void on_actionInsert_Order_triggered();
    void on_actionRemove_Order_triggered();
    void on_actionDuplicate_Order_triggered();
    void on_actionMove_Order_Up_triggered();
    void on_actionMove_Order_Down_triggered();
    void on_actionClone_Patterns_triggered();
    void on_actionClone_Order_triggered();
    void on_actionEdit_Mode_triggered();
    void on_actionFollow_Mode_triggered();
    void on_action_Instrument_Mask_triggered();
    void on_action_Volume_Mask_triggered();
    void on_keyRepeatCheckBox_stateChanged(int state);
    void on_grooveCheckBox_stateChanged(int state);
    void on_action_Toggle_Bookmark_triggered();
    void on_action_Next_Bookmark_triggered();
    void on_action_Previous_Bookmark_triggered();
    void on_actionSet_Ro_w_Marker_triggered();
    void on_action_Status_Bar_triggered();
    void on_action_Toolbar_triggered();
    void on_action_Welcome_triggered();
    void on_actionExit_triggered();

    // ---- Dialog launchers (main_window_dialogs.cpp) and exports (main_window_exports.cpp) ----
    void on_action_Effect_List_triggered();
    void on_actionShortcuts_triggered();
    void on_action_Bookmark_Manager_triggered();
    void on_action_Key_Signature_Manager_triggered();
    void on_actionComments_triggered();
    void on_actionModule_Properties_triggered();
    void on_actionAbout_triggered();
    void on_action_Estimate_Song_Length_triggered();
    void on_actionGroove_Settings_triggered();
    void on_actionConfiguration_triggered();
    void on_action_Go_To_triggered();
    void on_action_Transpose_Song_triggered();
    void on_action_Swap_Tracks_triggered();
    void on_action_Hide_Tracks_triggered();
    void on_actionWAV_triggered();
    void on_actionVGM_triggered();
    void on_actionS98_triggered();
    // ---- end of dialog launchers and exports ----

private:
    std::unique_ptr<MainWindowForm> ui;
    std::weak_ptr<Configuration> config;
    std::shared_ptr<ColorPalette> palette;
    std::shared_ptr<HalvorQuintet> controller;
    std::unique_ptr<StartUpBoxQueue> startUpBoxes;
    std::unique_ptr<SoundSetup> sound;
    std::unique_ptr<ExportCommands> exports;
    std::unique_ptr<QTimer> visualTimer;
    std::shared_ptr<QUndoStack> undoStack;
    std::shared_ptr<InstrumentFormManager> instrumentForms;
    bool isPlaying = false;
    bool shownOnce = false;
    bool firstTickAfterStart = false;
    std::unique_ptr<QActionGroup> pasteModeGroup;
    QSpinBox* octaveSpinBox = nullptr;
    QSpinBox* highlight1SpinBox = nullptr;
    QSpinBox* highlight2SpinBox = nullptr;
    QSpinBox* volumeSpinBox = nullptr;
    std::unique_ptr<StatusBarTexts> statusTexts;
    std::unique_ptr<KeyboardActions> keyboard;
    std::unique_ptr<DialogLaunchers> launchers;
    std::unique_ptr<BankImport> bankImport;
    bool welcomeOnFirstShow = false;

    // ---- Topic classes: menu rules, instrument list, module files ----
    std::unique_ptr<MenuEnablingRules> menuRules;
    std::unique_ptr<InstrumentListCommands> instrumentListCommands;
    std::unique_ptr<ModuleFileCommands> moduleFiles;
    /// The window's play state, sound output and editors as the topic classes reach them.
    MainWindowHooks makeTopicHooks();
    void setUpTopicClasses();
    /// After the module files and the instrument list; makes the two managers.
    void setUpDialogLaunchers();
    void connectTopicClasses();
    // ---- end of topic classes ----

    // Construction steps (main_window.cpp)
    void placeWindow(bool isFirstLaunch);
    void restoreViewToggles();
    void setUpEditors();
    void setUpPasteModes();
    void setUpSubToolBar();
    void setUpInstrumentListToolBar();
    void setUpStatusBar();
    void setUpKeyboardActions();
    /// After the keyboard actions, whose octave keys work in the bank's dialog too.
    void setUpBankImport();
    void setUpWelcomeDialog(bool isFirstLaunch);

    // Signal wiring (main_window_wiring.cpp)
    void connectWindowSignals();
    void connectEditorMenuState();
    void onUndoStackChanged();
    void onClipboardChanged();
    void connectToolBar();
    void connectEditors();

    // Playback and editing helpers (main_window_playback.cpp, main_window_edit_actions.cpp)
    void startPlayWindowState();
    void startPlaySong();
    void stopPlaySong();
    void togglePlaySong();
    void playStep();
    void selectInActiveEditor(int type);
    void transposeInPattern(bool isOctave, bool isIncreased);
    void changeValuesInPattern(bool isCoarse, bool isIncreased);
    void onOctaveBoxChanged(int octave);

    // Sound, MIDI and real chip (main_window_setup.cpp)
    /// Makes the sound set-up, the start-up box queue and the exports.
    void createTopics();
    /// After the first show: the Welcome box of a first launch, then the held boxes.
    void finishStartUp();
    void startVisualTimer();

    // Tool bars (main_window_state.cpp)
    void placeToolBars();
    void storeToolBarLayout();

    // The module shown (main_window_module.cpp)
    void setUpFirstModule(const QString& filePath);

    // Module files (main_window_files.cpp)
    void connectModuleAndSongFields();
    /// Asks to save a modified module; false when the operation must not go on.
    bool passesSaveCheck();
    void stopPlayingForReplacement();
    bool backupModule(const QString& path);

    // Instrument and bank files (main_window_instrument_files.cpp)
    void loadInstrumentFile(const QString& path);
    void importInstrumentsFromBank(const QString& path);

    // Instrument list (main_window_instrument_list.cpp)
    /// Asks before a command that resets the histories, and stops playback; false: No.
    bool startCleanUp(const QString& question);
    void finishCleanUp();

    std::shared_ptr<Configuration> lockedConfig() const;

    // ---- Instrument editor windows (main_window_instrument_forms.cpp) and instrument
    //      and bank files (main_window_instrument_files.cpp) ----
private slots:
    void on_actionEdit_triggered();
    void on_instrumentList_itemDoubleClicked(QListWidgetItem* item);
    void on_actionLoad_From_File_triggered();
    void on_actionSave_To_File_triggered();
    void on_actionImport_From_Bank_File_triggered();
    void on_actionExport_To_Bank_File_triggered();

private:
    /// Opens the editor window of the list's current instrument, made on first use.
    void createInstrumentForm();
    /// Plays a note from an editor window on a track of the source, with the current
    /// instrument (the window's own, as activating the window selects it).
    void jamKeyOnFromEditor(JamKey key, SoundSource source);
    void saveInstrumentFile();
};
