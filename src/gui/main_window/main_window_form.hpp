/*
 * Declares the set of pointers through which the main window reaches its widgets, actions and
 * menus. Two macro lists hold the action and menu names and apply a given macro X to each one. The
 * class expands them into member declarations, and the implementation expands them again to create
 * the objects, so a name is written once for both. A new action or menu needs a line in its list
 * here and a row in the matching table of the implementation, which supplies its text. The
 * pointers become valid in setupUi, which must run before anything else uses them.
 */
#pragma once

#include <QString>
#include <vector>

// Forward declarations are enough because the class holds only pointers. Code that calls into a
// widget has to include that widget's header itself.
class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QMainWindow;
class QMenu;
class QMenuBar;
class QSpinBox;
class QSplitter;
class QStatusBar;
class QToolBar;
class QWidget;
class DropDetectListWidget;
class OrderListEditor;
class PatternEditor;
class WaveVisual;

// clang-format off
// Every action of the main window by object name, in the order they are made.
#define HQ_MAIN_WINDOW_ACTIONS(X) \
    X(actionNew) \
    X(actionOpen) \
    X(actionSave) \
    X(actionSave_As) \
    X(actionExit) \
    X(actionUndo) \
    X(actionRedo) \
    X(actionCut) \
    X(actionCopy) \
    X(actionPaste) \
    X(actionDelete) \
    X(actionAll) \
    X(actionNone) \
    X(actionExpand) \
    X(actionShrink) \
    X(actionDecrease_Note) \
    X(actionIncrease_Note) \
    X(actionDecrease_Octave) \
    X(actionIncrease_Octave) \
    X(actionInsert_Order) \
    X(actionRemove_Order) \
    X(actionModule_Properties) \
    X(actionNew_Instrument) \
    X(actionRemove_Instrument) \
    X(actionClone_Instrument) \
    X(actionDeep_Clone_Instrument) \
    X(actionLoad_From_File) \
    X(actionSave_To_File) \
    X(actionEdit) \
    X(actionPlay) \
    X(actionPlay_Pattern) \
    X(actionPlay_From_Start) \
    X(actionPlay_From_Cursor) \
    X(actionStop) \
    X(actionEdit_Mode) \
    X(actionToggle_Track) \
    X(actionSolo_Track) \
    X(actionKill_Sound) \
    X(actionAbout) \
    X(actionFollow_Mode) \
    X(actionGroove_Settings) \
    X(actionConfiguration) \
    X(actionDuplicate_Order) \
    X(actionMove_Order_Up) \
    X(actionMove_Order_Down) \
    X(actionClone_Patterns) \
    X(actionClone_Order) \
    X(actionComments) \
    X(actionInterpolate) \
    X(actionReverse) \
    X(actionReplace_Instrument) \
    X(actionRow) \
    X(actionColumn) \
    X(actionPattern) \
    X(actionOrder) \
    X(actionRemove_Unused_Instruments) \
    X(actionRemove_Unused_Patterns) \
    X(actionWAV) \
    X(actionVGM) \
    X(actionMix) \
    X(actionOverwrite) \
    X(actionImport_From_Bank_File) \
    X(actionS98) \
    X(actionClear) \
    X(action_Effect_List) \
    X(actionShortcuts) \
    X(actionExport_To_Bank_File) \
    X(actionRemove_Duplicate_Instruments) \
    X(actionRename_Instrument) \
    X(action_Bookmark_Manager) \
    X(actionFine_Decrease_Values) \
    X(actionFine_Increase_Values) \
    X(actionCoarse_D_ecrease_Values) \
    X(actionCoarse_I_ncrease_Values) \
    X(action_Toggle_Bookmark) \
    X(action_Next_Bookmark) \
    X(action_Previous_Bookmark) \
    X(action_Instrument_Mask) \
    X(action_Volume_Mask) \
    X(actionSet_Ro_w_Marker) \
    X(actionPlay_From_Marker) \
    X(action_Go_To) \
    X(actionRemove_Unused_ADPCM_Samples) \
    X(action_Status_Bar) \
    X(action_Toolbar) \
    X(actionNew_Drumki_t) \
    X(action_Wave_View) \
    X(action_Transpose_Song) \
    X(action_Swap_Tracks) \
    X(action_Insert) \
    X(action_Cursor) \
    X(action_Selection) \
    X(action_Fill) \
    X(action_Hide_Tracks) \
    X(action_Estimate_Song_Length) \
    X(action_Key_Signature_Manager) \
    X(action_Welcome)

// Every menu by object name.
#define HQ_MAIN_WINDOW_MENUS(X) \
    X(menuFile) \
    X(menuExport) \
    X(menu_Recent_Files) \
    X(menuEdit) \
    X(menuPaste_Special) \
    X(menuSelect) \
    X(menu_Bookmarks) \
    X(menuPattern) \
    X(menuTranspose) \
    X(menu_Change_Values) \
    X(menuSong) \
    X(menuModule) \
    X(menuCleanup) \
    X(menuInstrument) \
    X(menuQuintet) \
    X(menuVie_w) \
    X(menuHelp)
// clang-format on

/// The main window's widgets, actions and menus, built in code and found by object name
/// (so the window's on_<object>_<signal> slots connect by name).
class MainWindowForm
{
public:
// Turns each name into a member, for example QAction* actionNew = nullptr. The identifier and the
// object name are therefore always spelled alike.
#define HQ_DECLARE_POINTER(name) QAction* name = nullptr;
    // The members do not own the actions: the window is their Qt parent and deletes them.
    HQ_MAIN_WINDOW_ACTIONS(HQ_DECLARE_POINTER)
#undef HQ_DECLARE_POINTER
#define HQ_DECLARE_POINTER(name) QMenu* name = nullptr;
    HQ_MAIN_WINDOW_MENUS(HQ_DECLARE_POINTER)
#undef HQ_DECLARE_POINTER

    QWidget* centralWidget = nullptr;
    // Divides the window between layoutWidget above and patternEditor below.
    QSplitter* splitter = nullptr;
    // The upper panel, with the order list, the settings, the module and song column and the
    // instruments side by side.
    QWidget* layoutWidget = nullptr;
    QGroupBox* orderListGroupBox = nullptr;
    OrderListEditor* orderList = nullptr;
    QGroupBox* songSettingsGroupBox = nullptr;
    QSpinBox* tempoSpinBox = nullptr;
    QSpinBox* speedSpinBox = nullptr;
    QSpinBox* patternSizeSpinBox = nullptr;
    // Starts unchecked, with grooveSpinBox disabled to match. Keeping the two in step is up to the
    // code that uses the form.
    QCheckBox* grooveCheckBox = nullptr;
    QSpinBox* grooveSpinBox = nullptr;
    QGroupBox* editSettingsGroupBox = nullptr;
    // Limited to 0 to 256, so its value can be converted to an unsigned type.
    QSpinBox* editableStepSpinBox = nullptr;
    QCheckBox* keyRepeatCheckBox = nullptr;
    QGroupBox* moduleSettingsGroupBox = nullptr;
    QLineEdit* modTitleLineEdit = nullptr;
    QLineEdit* authorLineEdit = nullptr;
    QLineEdit* copyrightLineEdit = nullptr;
    WaveVisual* waveVisual = nullptr;
    QGroupBox* songsGroupBox = nullptr;
    // Created empty and enabled. The window enables it again when it stops playback to replace the
    // module.
    QComboBox* songComboBox = nullptr;
    QGroupBox* instrumentListGroupBox = nullptr;
    // Takes drops as well as starting drags, and leaves its context menu to whoever handles the
    // signal.
    DropDetectListWidget* instrumentList = nullptr;
    PatternEditor* patternEditor = nullptr;
    QMenuBar* menuBar = nullptr;
    QToolBar* mainToolBar = nullptr;
    // Created without any items; the form sets only its place and its title.
    QToolBar* subToolBar = nullptr;
    QStatusBar* statusBar = nullptr;

    /// Builds everything on the window and connects its slots by name.
    void setupUi(QMainWindow* window);
    /// Sets every text (translation context "MainWindow").
    void retranslateUi(QMainWindow* window);

    /// Every action, in the order above.
    std::vector<QAction*> actions() const;

private:
    // Holds pointers without owning them. The element type is QWidget, so retranslateUi casts back
    // to QLabel, and nothing but a QLabel with a "sourceText" property may be added.
    std::vector<QWidget*> labels;  // the panel's labels, retranslated with the rest
};
