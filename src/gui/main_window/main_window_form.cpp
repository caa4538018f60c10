/*
 * Builds the main window's widgets, menus and toolbars in code, with most of the actions' and
 * menus' details read from constant tables. The tables refer to actions and menus by object name,
 * and setupUi resolves those names through two maps filled from the macro lists in the header. A
 * name used in a table must therefore also be in its list, or the map's at() throws
 * std::out_of_range. Texts stay untranslated in the tables and are applied by retranslateUi, which
 * setupUi calls once all the objects exist. Slots are connected last, when each object has its
 * name.
 */
#include "gui/main_window/main_window_form.hpp"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>
#include <map>
#include "gui/widgets/drop_detect_list_widget.hpp"
#include "gui/order_list/order_list_editor.hpp"
#include "gui/pattern_editor/pattern_editor.hpp"
#include "gui/widgets/wave_visual.hpp"

namespace
{
// How an action toggles: PLAIN cannot be checked, CHECKABLE starts off and CHECKED starts on.
// CHECKED implies checkable, since setupUi makes everything but PLAIN checkable.
enum Check
{
    PLAIN,
    CHECKABLE,
    CHECKED
};
// DEFAULT leaves the action as Qt creates it, which is enabled, so only DISABLED changes the state
// at start-up.
enum Enabled
{
    DEFAULT,
    DISABLED,
    ENABLED
};

// One row of the action table. The strings are tested by their first character, so a missing key
// or icon must be an empty string and not a null pointer.
struct ActionEntry
{
    // Must be spelled exactly as in HQ_MAIN_WINDOW_ACTIONS: it is the key of the map in setupUi
    // and the object name that retranslateUi searches for.
    const char* name;
    // The source text, which doubles as the lookup key for its translation; "&" marks the mnemonic
    // letter.
    const char* text;
    // Parsed by QKeySequence, such as "Ctrl+N". An empty string sets no shortcut.
    const char* key;
    // Name below the ":/icon/" resource prefix, so "new" loads ":/icon/new". An empty string sets
    // no icon.
    const char* icon;
    Check check;
    Enabled enabled;
};

// Texts are marked for translation in the context "MainWindow".
#define T(text) QT_TRANSLATE_NOOP("MainWindow", text)
// Creation order comes from the header's list, so rows may be moved freely here. T only marks a
// literal for the translation tools and leaves it unchanged, which is why the text can sit in a
// constant table before any translator is installed.
const ActionEntry actionEntries[] = {
    {"actionNew", T("&New..."), "Ctrl+N", "new", PLAIN, ENABLED},
    {"actionOpen", T("&Open..."), "Ctrl+O", "open", PLAIN, ENABLED},
    {"actionSave", T("&Save"), "Ctrl+S", "save", PLAIN, ENABLED},
    {"actionSave_As", T("Save &As..."), "", "", PLAIN, ENABLED},
    {"actionExit", T("E&xit"), "", "", PLAIN, DEFAULT},
    {"actionUndo", T("&Undo"), "Ctrl+Z", "undo", PLAIN, DISABLED},
    {"actionRedo", T("&Redo"), "Ctrl+Y", "redo", PLAIN, DISABLED},
    {"actionCut", T("Cu&t"), "Ctrl+X", "cut", PLAIN, DEFAULT},
    {"actionCopy", T("&Copy"), "Ctrl+C", "copy", PLAIN, DEFAULT},
    {"actionPaste", T("&Paste"), "Ctrl+V", "paste", PLAIN, DEFAULT},
    {"actionDelete", T("&Delete"), "Del", "", PLAIN, DEFAULT},
    {"actionAll", T("&All"), "Ctrl+A", "", PLAIN, DEFAULT},
    {"actionNone", T("&None"), "Esc", "", PLAIN, DEFAULT},
    {"actionExpand", T("E&xpand"), "", "", PLAIN, DISABLED},
    {"actionShrink", T("S&hrink"), "", "", PLAIN, DISABLED},
    {"actionDecrease_Note", T("&Decrease Note"), "Ctrl+F1", "", PLAIN, DEFAULT},
    {"actionIncrease_Note", T("&Increase Note"), "Ctrl+F2", "", PLAIN, DEFAULT},
    {"actionDecrease_Octave", T("D&ecrease Octave"), "Ctrl+F3", "", PLAIN, DEFAULT},
    {"actionIncrease_Octave", T("I&ncrease Octave"), "Ctrl+F4", "", PLAIN, DEFAULT},
    {"actionInsert_Order", T("&Insert Order"), "", "insert_order", PLAIN, DEFAULT},
    {"actionRemove_Order", T("&Remove Order"), "", "remove_order", PLAIN, DEFAULT},
    {"actionModule_Properties", T("&Module Properties..."), "Ctrl+P", "property", PLAIN, DEFAULT},
    {"actionNew_Instrument", T("&New Instrument"), "", "add_inst", PLAIN, DEFAULT},
    {"actionRemove_Instrument", T("&Remove Instrument"), "", "remove_inst", PLAIN, DISABLED},
    {"actionClone_Instrument", T("&Clone Instrument"), "", "clone_inst", PLAIN, DISABLED},
    {"actionDeep_Clone_Instrument", T("&Deep Clone Instrument"), "", "", PLAIN, DISABLED},
    {"actionLoad_From_File", T("&Load From File..."), "", "load_inst", PLAIN, ENABLED},
    {"actionSave_To_File", T("&Save To File..."), "", "save_inst", PLAIN, DISABLED},
    {"actionEdit", T("&Edit..."), "Ctrl+I", "edit_inst", PLAIN, DISABLED},
    {"actionPlay", T("&Play"), "", "play", PLAIN, DEFAULT},
    {"actionPlay_Pattern", T("Play P&attern"), "F6", "play_pattern", PLAIN, DEFAULT},
    {"actionPlay_From_Start", T("Play &From Start"), "F5", "", PLAIN, DEFAULT},
    {"actionPlay_From_Cursor", T("Play From C&ursor"), "F7", "", PLAIN, DEFAULT},
    {"actionStop", T("&Stop"), "F8", "stop", PLAIN, DEFAULT},
    {"actionEdit_Mode", T("&Edit Mode"), "Space", "record", CHECKABLE, DEFAULT},
    {"actionToggle_Track", T("To&ggle Track"), "Alt+F9", "", PLAIN, DEFAULT},
    {"actionSolo_Track", T("S&olo Track"), "Alt+F10", "", PLAIN, DEFAULT},
    {"actionKill_Sound", T("&Kill Sound"), "F12", "", PLAIN, DEFAULT},
    {"actionAbout", T("&About..."), "", "", PLAIN, DEFAULT},
    {"actionFollow_Mode", T("Fo&llow Mode"), "ScrollLock", "", CHECKED, DEFAULT},
    {"actionGroove_Settings", T("&Groove Settings..."), "", "", PLAIN, DEFAULT},
    {"actionConfiguration", T("&Configuration..."), "", "config", PLAIN, DEFAULT},
    {"actionDuplicate_Order", T("&Duplicate Order"), "Ctrl+D", "duplicate_order", PLAIN, DEFAULT},
    {"actionMove_Order_Up", T("Move Order &Up"), "", "order_up", PLAIN, DEFAULT},
    {"actionMove_Order_Down", T("Move Order Do&wn"), "", "order_down", PLAIN, DEFAULT},
    {"actionClone_Patterns", T("&Clone Patterns"), "Alt+D", "", PLAIN, DEFAULT},
    {"actionClone_Order", T("Clone &Order"), "", "", PLAIN, DEFAULT},
    {"actionComments", T("&Comments..."), "", "", PLAIN, DEFAULT},
    {"actionInterpolate", T("&Interpolate"), "Ctrl+G", "", PLAIN, DISABLED},
    {"actionReverse", T("&Reverse"), "Ctrl+R", "", PLAIN, DISABLED},
    {"actionReplace_Instrument", T("R&eplace Instrument"), "Alt+S", "", PLAIN, DISABLED},
    {"actionRow", T("&Row"), "", "", PLAIN, DEFAULT},
    {"actionColumn", T("&Column"), "", "", PLAIN, DEFAULT},
    {"actionPattern", T("&Pattern"), "", "", PLAIN, DEFAULT},
    {"actionOrder", T("&Order"), "", "", PLAIN, DEFAULT},
    {"actionRemove_Unused_Instruments", T("Remove Unused &Instruments"), "", "", PLAIN, DEFAULT},
    {"actionRemove_Unused_Patterns", T("Remove Unused &Patterns"), "", "", PLAIN, DEFAULT},
    {"actionWAV", T("&WAV..."), "", "", PLAIN, DEFAULT},
    {"actionVGM", T("&VGM..."), "", "", PLAIN, DEFAULT},
    {"actionMix", T("&Mix"), "Ctrl+M", "", PLAIN, DEFAULT},
    {"actionOverwrite", T("&Overwrite"), "", "", PLAIN, DEFAULT},
    {"actionImport_From_Bank_File", T("&Import From Bank File..."), "", "", PLAIN, DEFAULT},
    {"actionS98", T("&S98..."), "", "", PLAIN, DEFAULT},
    {"actionClear", T("&Clear"), "", "", PLAIN, DEFAULT},
    {"action_Effect_List", T("&Effect List..."), "F1", "", PLAIN, DEFAULT},
    {"actionShortcuts", T("&Shortcuts..."), "", "", PLAIN, DEFAULT},
    {"actionExport_To_Bank_File", T("E&xport To Bank File..."), "", "", PLAIN, DISABLED},
    {"actionRemove_Duplicate_Instruments", T("Remove &Duplicate Instruments"), "", "", PLAIN, DEFAULT},
    {"actionRename_Instrument", T("Re&name Instrument"), "", "rename_inst", PLAIN, DISABLED},
    {"action_Bookmark_Manager", T("&Bookmark Manager..."), "", "", PLAIN, DEFAULT},
    {"actionFine_Decrease_Values", T("Fine &Decrease Values"), "Shift+F1", "", PLAIN, DEFAULT},
    {"actionFine_Increase_Values", T("Fine &Increase Values"), "Shift+F2", "", PLAIN, DEFAULT},
    {"actionCoarse_D_ecrease_Values", T("Coarse D&ecrease Values"), "Shift+F3", "", PLAIN, DEFAULT},
    {"actionCoarse_I_ncrease_Values", T("Coarse I&ncrease Values"), "Shift+F4", "", PLAIN, DEFAULT},
    {"action_Toggle_Bookmark", T("&Toggle Bookmark"), "Ctrl+K", "", PLAIN, DISABLED},
    {"action_Next_Bookmark", T("&Next Bookmark"), "Ctrl+PgDown", "", PLAIN, DEFAULT},
    {"action_Previous_Bookmark", T("&Previous Bookmark"), "Ctrl+PgUp", "", PLAIN, DEFAULT},
    {"action_Instrument_Mask", T("&Instrument Mask"), "", "", CHECKABLE, DEFAULT},
    {"action_Volume_Mask", T("&Volume Mask"), "", "", CHECKABLE, DEFAULT},
    {"actionSet_Ro_w_Marker", T("Set Ro&w Marker"), "Ctrl+B", "", PLAIN, DEFAULT},
    {"actionPlay_From_Marker", T("Play From &Marker"), "Ctrl+F7", "", PLAIN, DEFAULT},
    {"action_Go_To", T("&Go To..."), "Alt+G", "", PLAIN, DEFAULT},
    {"actionRemove_Unused_ADPCM_Samples", T("Remove Unused &ADPCM Samples"), "", "", PLAIN, DEFAULT},
    {"action_Status_Bar", T("&Status Bar"), "", "", CHECKED, DEFAULT},
    {"action_Toolbar", T("&Toolbar"), "", "", CHECKED, DEFAULT},
    {"actionNew_Drumki_t", T("New Drumki&t"), "", "", PLAIN, DISABLED},
    {"action_Wave_View", T("&Wave View"), "", "", CHECKED, DEFAULT},
    {"action_Transpose_Song", T("&Transpose Song..."), "", "", PLAIN, DEFAULT},
    {"action_Swap_Tracks", T("&Swap Tracks..."), "", "", PLAIN, DEFAULT},
    {"action_Insert", T("&Insert"), "", "", PLAIN, DEFAULT},
    {"action_Cursor", T("&Cursor"), "", "", CHECKABLE, DEFAULT},
    {"action_Selection", T("&Selection"), "", "", CHECKABLE, DEFAULT},
    {"action_Fill", T("&Fill"), "", "", CHECKABLE, DEFAULT},
    {"action_Hide_Tracks", T("&Hide Tracks..."), "", "", PLAIN, DEFAULT},
    {"action_Estimate_Song_Length", T("&Estimate Song Length..."), "", "", PLAIN, DEFAULT},
    {"action_Key_Signature_Manager", T("&Key Signature Manager..."), "", "", PLAIN, DEFAULT},
    {"action_Welcome", T("&Welcome..."), "", "", PLAIN, DEFAULT},
};

// One menu with its contents in display order. Any entry that is neither "-" nor starts with
// "menu" is looked up as an action, so menu names need that prefix and action names must not have
// it.
struct MenuEntry
{
    // Must match a name in HQ_MAIN_WINDOW_MENUS, and serves as both map key and object name.
    const char* name;
    // Source text of the title, translated by retranslateUi.
    const char* title;
    // Action names; "-" is a separator and "menu..." a sub-menu.
    std::vector<const char*> entries;
};

// The menu bar's menus first, in order; then the sub-menus.
const MenuEntry menus[] = {
    {"menuFile",
     T("&File"),
     {"actionNew", "actionOpen", "actionSave", "actionSave_As", "-", "menuExport", "-", "actionConfiguration", "-",
      "menu_Recent_Files", "-", "actionExit"}},
    {"menuEdit",
     T("&Edit"),
     {"actionUndo", "actionRedo", "-", "actionCut", "actionCopy", "actionPaste", "menuPaste_Special", "actionDelete",
      "-", "menuSelect", "-", "action_Go_To", "menu_Bookmarks", "-", "action_Instrument_Mask", "action_Volume_Mask"}},
    {"menuPattern",
     T("Patter&n"),
     {"actionInterpolate", "actionReverse", "actionReplace_Instrument", "-", "actionExpand", "actionShrink", "-",
      "menuTranspose", "menu_Change_Values"}},
    {"menuSong",
     T("S&ong"),
     {"actionInsert_Order", "actionRemove_Order", "actionDuplicate_Order", "actionClone_Patterns", "actionClone_Order",
      "-", "actionMove_Order_Up", "actionMove_Order_Down", "-", "action_Transpose_Song", "action_Swap_Tracks", "-",
      "action_Hide_Tracks", "-", "action_Estimate_Song_Length"}},
    {"menuModule",
     T("&Module"),
     {"actionModule_Properties", "actionComments", "-", "actionGroove_Settings", "action_Bookmark_Manager",
      "action_Key_Signature_Manager", "-", "menuCleanup"}},
    {"menuInstrument",
     T("&Instrument"),
     {"actionNew_Instrument", "actionNew_Drumki_t", "actionRemove_Instrument", "actionClone_Instrument",
      "actionDeep_Clone_Instrument", "-", "actionLoad_From_File", "actionSave_To_File", "-",
      "actionImport_From_Bank_File", "actionExport_To_Bank_File", "-", "actionRename_Instrument", "-", "actionEdit"}},
    {"menuQuintet",
     T("&Quintet"),
     {"actionPlay", "actionPlay_Pattern", "actionPlay_From_Start", "actionPlay_From_Cursor", "actionPlay_From_Marker",
      "actionStop", "-", "actionEdit_Mode", "actionSet_Ro_w_Marker", "-", "actionToggle_Track", "actionSolo_Track", "-",
      "actionKill_Sound"}},
    {"menuVie_w", T("Vie&w"), {"action_Toolbar", "action_Status_Bar", "action_Wave_View", "-", "actionFollow_Mode"}},
    {"menuHelp", T("&Help"), {"action_Effect_List", "actionShortcuts", "-", "actionAbout", "action_Welcome"}},
    {"menuExport", T("&Export"), {"actionWAV", "-", "actionVGM", "actionS98"}},
    {"menu_Recent_Files", T("&Recent Files"), {"actionClear", "-"}},
    {"menuPaste_Special",
     T("Paste Specia&l"),
     {"-", "actionMix", "actionOverwrite", "action_Insert", "-", "action_Cursor", "action_Selection", "action_Fill"}},
    {"menuSelect",
     T("&Select"),
     {"actionAll", "actionNone", "-", "actionRow", "actionColumn", "-", "actionPattern", "actionOrder"}},
    {"menu_Bookmarks", T("&Bookmarks"), {"action_Toggle_Bookmark", "action_Next_Bookmark", "action_Previous_Bookmark"}},
    {"menuTranspose",
     T("&Transpose"),
     {"actionDecrease_Note", "actionIncrease_Note", "actionDecrease_Octave", "actionIncrease_Octave"}},
    {"menu_Change_Values",
     T("&Change Values"),
     {"actionFine_Decrease_Values", "actionFine_Increase_Values", "actionCoarse_D_ecrease_Values",
      "actionCoarse_I_ncrease_Values"}},
    {"menuCleanup",
     T("Clean&up"),
     {"actionRemove_Unused_Instruments", "actionRemove_Unused_Patterns", "actionRemove_Duplicate_Instruments",
      "actionRemove_Unused_ADPCM_Samples"}},
};
// How many leading rows of the table go on the menu bar: indexes 0 (menuFile) to 8 (menuHelp).
// Index 9, menuExport, is the first sub-menu. A new top-level menu must be placed before it and
// this count raised, or the wrong menus end up on the bar.
constexpr int menuBarMenus = 9;

// Only action names and "-" work here: the toolbar loop has no branch for menus, so a "menu..."
// name would be looked up among the actions and throw.
const std::vector<const char*> mainToolBarActions = {
    "actionNew",
    "actionOpen",
    "actionSave",
    "-",
    "actionUndo",
    "actionRedo",
    "-",
    "actionCut",
    "actionCopy",
    "actionPaste",
    "-",
    "actionInsert_Order",
    "actionRemove_Order",
    "actionMove_Order_Down",
    "actionMove_Order_Up",
    "actionDuplicate_Order",
    "-",
    "actionModule_Properties",
    "-",
    "actionPlay",
    "actionPlay_Pattern",
    "actionStop",
    "actionEdit_Mode",
    "-",
    "actionConfiguration",
};

// A caption beside a spin box: the label's object name and its untranslated text.
struct LabelEntry
{
    const char* name;
    const char* text;
};
// setupUi picks these by index: 0 to 2 for the rows of the song settings and 3 for the edit
// settings. Reordering them would put captions beside the wrong fields.
const LabelEntry labelEntries[] = {
    {"tempoLabel", T("Tempo")},
    {"speedLabel", T("Speed")},
    {"patternSizeLabel", T("Pattern size")},
    {"editableStepLabel", T("Step")},
};
#undef T

// Makes a named spin box whose starting value lies within its range.
QSpinBox* makeSpinBox(QWidget* parent, const char* name, int minimum, int maximum, int value)
{
    auto* box = new QSpinBox(parent);
    box->setObjectName(name);
    // The range must come before the value, because setValue clamps to the current range. With
    // Qt's default of 0 to 99, a tempo of 150 would be cut to 99.
    box->setRange(minimum, maximum);
    box->setValue(value);
    // Without keyboard tracking, valueChanged waits until the entry is finished. Typing 128 as a
    // pattern size would otherwise report 1, 12 and 128 in turn.
    box->setKeyboardTracking(false);
    return box;
}

// The title is left empty here, since retranslateUi sets it along with the other texts.
QGroupBox* makeGroupBox(QWidget* parent, const char* name)
{
    auto* box = new QGroupBox(parent);
    box->setObjectName(name);
    return box;
}
}  // namespace

// Call this once for a window and before using any pointer of the form, as all of them are null
// until then. Every object made here gets a Qt parent, directly or when its layout is added, so Qt
// deletes them with the window and the form owns none of them.
void MainWindowForm::setupUi(QMainWindow* window)
{
    // A name the window already has is kept.
    if (window->objectName().isEmpty()) window->setObjectName("MainWindow");
    window->resize(900, 700);
    // Without this Qt would not offer drags to the window, and its dragEnterEvent and dropEvent
    // would not run for dropped files.
    window->setAcceptDrops(true);

    // Turns the names in the tables into the objects made below. It is needed only while building.
    std::map<QString, QAction*> actionsByName;
// For actionNew this assigns the member actionNew, names the object "actionNew" and stores it
// under that key. The window is the direct parent, which retranslateUi depends on when it searches
// only direct children.
#define HQ_MAKE_ACTION(name)                                                                                           \
    name = new QAction(window);                                                                                        \
    name->setObjectName(#name);                                                                                        \
    actionsByName[#name] = name;
    HQ_MAIN_WINDOW_ACTIONS(HQ_MAKE_ACTION)
#undef HQ_MAKE_ACTION
    for (const ActionEntry& item : actionEntries) {
        // at() throws for a name that is not in the header's list, so a misspelt row shows up at
        // start-up and not as a null pointer later.
        QAction* action = actionsByName.at(item.name);
        if (*item.icon) action->setIcon(QIcon(QString(":/icon/") + item.icon));
        // Must come before setChecked, because an action that is not checkable ignores being
        // checked.
        action->setCheckable(item.check != PLAIN);
        action->setChecked(item.check == CHECKED);
        // DEFAULT makes no call at all, leaving the new action enabled.
        if (item.enabled != DEFAULT) action->setEnabled(item.enabled == ENABLED);
    }

    // Main panel
    centralWidget = new QWidget(window);
    centralWidget->setObjectName("centralWidget");
    auto* centralLayout = new QHBoxLayout(centralWidget);
    centralLayout->setSpacing(0);
    // With no margins or spacing, the splitter fills the whole central area.
    centralLayout->setContentsMargins(0, 0, 0, 0);
    // A vertical splitter stacks its children in the order they are created: layoutWidget, made
    // next, is the upper part and patternEditor, made further down, the lower.
    splitter = new QSplitter(Qt::Vertical, centralWidget);
    splitter->setObjectName("splitter");
    // Lets the user drag either part down to nothing.
    splitter->setChildrenCollapsible(true);
    centralLayout->addWidget(splitter);

    // Having the splitter as its parent is enough to add it, so no addWidget call is needed.
    layoutWidget = new QWidget(splitter);
    layoutWidget->setObjectName("layoutWidget");
    auto* topLayout = new QHBoxLayout(layoutWidget);
    topLayout->setSpacing(9);
    topLayout->setContentsMargins(9, 9, 9, 9);

    orderListGroupBox = makeGroupBox(layoutWidget, "orderListGroupBox");
    auto* orderLayout = new QVBoxLayout(orderListGroupBox);
    orderLayout->setSpacing(6);
    orderLayout->setContentsMargins(3, 3, 3, 3);
    orderList = new OrderListEditor(orderListGroupBox);
    orderList->setObjectName("orderList");
    // Keeps the order list readable when the other columns of the panel compete for width.
    orderList->setMinimumWidth(200);
    orderLayout->addWidget(orderList);
    topLayout->addWidget(orderListGroupBox);

    // Has no parent yet; topLayout takes ownership when the column is added to it below.
    auto* settingsColumn = new QVBoxLayout();
    settingsColumn->setSpacing(3);
    songSettingsGroupBox = makeGroupBox(layoutWidget, "songSettingsGroupBox");
    auto* songGrid = new QGridLayout(songSettingsGroupBox);
    songGrid->setSpacing(6);
    songGrid->setContentsMargins(6, 6, 6, 6);
    // Puts a caption in column 0 of a grid row, whose column 1 takes the matching field. The label
    // is also kept in labels so that its text can be set on each translation.
    auto addLabel = [this](QGridLayout* grid, QWidget* parent, const LabelEntry& item, int row) {
        auto* label = new QLabel(parent);
        label->setObjectName(item.name);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // Stores the untranslated text on the label itself. Translating again must start from this
        // text, because the shown one may already be in another language.
        label->setProperty("sourceText", item.text);
        labels.push_back(label);
        grid->addWidget(label, row, 0);
    };
    addLabel(songGrid, songSettingsGroupBox, labelEntries[0], 0);
    tempoSpinBox = makeSpinBox(songSettingsGroupBox, "tempoSpinBox", 32, 255, 150);
    songGrid->addWidget(tempoSpinBox, 0, 1);
    addLabel(songGrid, songSettingsGroupBox, labelEntries[1], 1);
    speedSpinBox = makeSpinBox(songSettingsGroupBox, "speedSpinBox", 1, 31, 6);
    songGrid->addWidget(speedSpinBox, 1, 1);
    addLabel(songGrid, songSettingsGroupBox, labelEntries[2], 2);
    patternSizeSpinBox = makeSpinBox(songSettingsGroupBox, "patternSizeSpinBox", 1, 256, 64);
    songGrid->addWidget(patternSizeSpinBox, 2, 1);
    grooveCheckBox = new QCheckBox(songSettingsGroupBox);
    grooveCheckBox->setObjectName("grooveCheckBox");
    songGrid->addWidget(grooveCheckBox, 3, 0);
    // Holds 0 to 127 and shows the number with the prefix, so 5 reads "#5" while value() still
    // returns 5.
    grooveSpinBox = makeSpinBox(songSettingsGroupBox, "grooveSpinBox", 0, 127, 0);
    grooveSpinBox->setPrefix("#");
    // Starts disabled to match the groove check box, which starts unchecked. The form does not
    // link the two, so whoever handles the check box must also enable this field.
    grooveSpinBox->setEnabled(false);
    songGrid->addWidget(grooveSpinBox, 3, 1);
    settingsColumn->addWidget(songSettingsGroupBox);

    editSettingsGroupBox = makeGroupBox(layoutWidget, "editSettingsGroupBox");
    auto* editGrid = new QGridLayout(editSettingsGroupBox);
    editGrid->setSpacing(6);
    editGrid->setContentsMargins(6, 6, 6, 6);
    addLabel(editGrid, editSettingsGroupBox, labelEntries[3], 0);
    // A step of 0 is allowed. The lower bound also keeps the value from being negative, which the
    // window's handler needs when it converts it to size_t.
    editableStepSpinBox = makeSpinBox(editSettingsGroupBox, "editableStepSpinBox", 0, 256, 1);
    editGrid->addWidget(editableStepSpinBox, 0, 1);
    keyRepeatCheckBox = new QCheckBox(editSettingsGroupBox);
    keyRepeatCheckBox->setObjectName("keyRepeatCheckBox");
    // Set before the slots are connected by name, so this starting state does not call one of
    // them.
    keyRepeatCheckBox->setChecked(true);
    // Spans one row and both columns, as this box has no field beside it.
    editGrid->addWidget(keyRepeatCheckBox, 1, 0, 1, 2);
    settingsColumn->addWidget(editSettingsGroupBox);
    topLayout->addLayout(settingsColumn);

    auto* moduleColumn = new QVBoxLayout();
    moduleColumn->setSpacing(3);
    moduleSettingsGroupBox = makeGroupBox(layoutWidget, "moduleSettingsGroupBox");
    auto* moduleLayout = new QVBoxLayout(moduleSettingsGroupBox);
    moduleLayout->setSpacing(6);
    moduleLayout->setContentsMargins(6, 6, 6, 6);
    // Each pair holds the address of a member pointer, so assigning through edit fills the form's
    // own member even though the pair is a copy. The order here is the order on screen.
    for (auto [edit, name] :
         {std::pair{&modTitleLineEdit, "modTitleLineEdit"}, std::pair{&authorLineEdit, "authorLineEdit"},
          std::pair{&copyrightLineEdit, "copyrightLineEdit"}}) {
        *edit = new QLineEdit(moduleSettingsGroupBox);
        (*edit)->setObjectName(name);
        moduleLayout->addWidget(*edit);
    }
    moduleColumn->addWidget(moduleSettingsGroupBox);
    waveVisual = new WaveVisual(layoutWidget);
    waveVisual->setObjectName("waveVisual");
    // The minimum size stops the layout from squeezing the display away.
    waveVisual->setMinimumSize(180, 45);
    moduleColumn->addWidget(waveVisual);
    songsGroupBox = makeGroupBox(layoutWidget, "songsGroupBox");
    auto* songsLayout = new QVBoxLayout(songsGroupBox);
    // Starts without entries: the form only places it, and the songs come from outside.
    songComboBox = new QComboBox(songsGroupBox);
    songComboBox->setObjectName("songComboBox");
    songsLayout->addWidget(songComboBox);
    moduleColumn->addWidget(songsGroupBox);
    topLayout->addLayout(moduleColumn);

    instrumentListGroupBox = makeGroupBox(layoutWidget, "instrumentListGroupBox");
    auto* instrumentLayout = new QVBoxLayout(instrumentListGroupBox);
    instrumentLayout->setSpacing(0);
    instrumentLayout->setContentsMargins(3, 3, 3, 3);
    instrumentList = new DropDetectListWidget(instrumentListGroupBox);
    instrumentList->setObjectName("instrumentList");
    // A right click only emits customContextMenuRequested, so the receiver of that signal has to
    // build and show the menu.
    instrumentList->setContextMenuPolicy(Qt::CustomContextMenu);
    instrumentList->setFrameShape(QFrame::Panel);
    instrumentList->setDragEnabled(true);
    // Lets the list both start drags and take drops.
    instrumentList->setDragDropMode(QAbstractItemView::DragDrop);
    instrumentList->setDefaultDropAction(Qt::ActionMask);
    instrumentList->setDropIndicatorShown(false);
    instrumentList->setIconSize(QSize(16, 16));
    instrumentList->setWrapping(true);
    // Lays the wrapped items out again when the list is resized; otherwise they would keep the
    // arrangement of the earlier size.
    instrumentList->setResizeMode(QListView::Adjust);
    instrumentLayout->addWidget(instrumentList);
    topLayout->addWidget(instrumentListGroupBox);

    // Created after layoutWidget, which places it below the panel in the splitter.
    patternEditor = new PatternEditor(splitter);
    patternEditor->setObjectName("patternEditor");
    window->setCentralWidget(centralWidget);

    // Each call puts its second widget right after its first, so the calls must follow the chain
    // from start to end. Put a new field in by splitting one link into two, at that link's place
    // in the sequence.
    QWidget::setTabOrder(tempoSpinBox, speedSpinBox);
    QWidget::setTabOrder(speedSpinBox, patternSizeSpinBox);
    QWidget::setTabOrder(patternSizeSpinBox, grooveCheckBox);
    QWidget::setTabOrder(grooveCheckBox, grooveSpinBox);
    QWidget::setTabOrder(grooveSpinBox, editableStepSpinBox);
    QWidget::setTabOrder(editableStepSpinBox, keyRepeatCheckBox);
    QWidget::setTabOrder(keyRepeatCheckBox, modTitleLineEdit);
    QWidget::setTabOrder(modTitleLineEdit, authorLineEdit);
    QWidget::setTabOrder(authorLineEdit, copyrightLineEdit);
    QWidget::setTabOrder(copyrightLineEdit, songComboBox);
    QWidget::setTabOrder(songComboBox, instrumentList);

    // Menus: make all, then fill them (sub-menus are entries of their parents).
    menuBar = new QMenuBar(window);
    menuBar->setObjectName("menuBar");
    std::map<QString, QMenu*> menusByName;
// Sub-menus get the menu bar as parent too, which only settles ownership and lets retranslateUi
// find them there. A menu appears on the bar only through the addAction loop below.
#define HQ_MAKE_MENU(name)                                                                                             \
    name = new QMenu(menuBar);                                                                                         \
    name->setObjectName(#name);                                                                                        \
    menusByName[#name] = name;
    HQ_MAIN_WINDOW_MENUS(HQ_MAKE_MENU)
#undef HQ_MAKE_MENU
    for (int i = 0; i < menuBarMenus; ++i)
        menuBar->addAction(menusByName.at(menus[i].name)->menuAction());
    // Fills the bar's menus and the sub-menus alike. All menus already exist at this point, so a
    // row may name a sub-menu whose own row comes later, as menuFile does with menuExport.
    for (const MenuEntry& item : menus) {
        QMenu* menu = menusByName.at(item.name);
        // In menuFile, "actionNew" becomes an item, "-" a separator and "menuExport" a nested
        // menu. The "menu" prefix also covers names such as "menu_Recent_Files".
        for (const char* entry : item.entries) {
            const QString name(entry);
            if (name == "-")
                menu->addSeparator();
            else if (name.startsWith("menu"))
                menu->addMenu(menusByName.at(name));
            else
                menu->addAction(actionsByName.at(name));
        }
    }
    window->setMenuBar(menuBar);

    mainToolBar = new QToolBar(window);
    mainToolBar->setObjectName("mainToolBar");
    mainToolBar->setIconSize(QSize(16, 16));
    // The toolbar shares its QAction objects with the menus, so enabling, checking or triggering
    // an action works the same in both places.
    for (const char* entry : mainToolBarActions) {
        if (QString(entry) == "-")
            mainToolBar->addSeparator();
        else
            mainToolBar->addAction(actionsByName.at(entry));
    }
    window->addToolBar(Qt::TopToolBarArea, mainToolBar);
    // The form puts nothing on this toolbar; it only creates it and docks it after the main one.
    subToolBar = new QToolBar(window);
    subToolBar->setObjectName("subToolBar");
    window->addToolBar(Qt::TopToolBarArea, subToolBar);

    statusBar = new QStatusBar(window);
    statusBar->setObjectName("statusBar");
    window->setStatusBar(statusBar);

    // Needs every widget, menu and label to exist, since it uses them without null checks.
    retranslateUi(window);
    // Matches slots of the form on_<object>_<signal> to child objects by name, so it must follow
    // all the setObjectName calls. Running it last also keeps the starting values above from
    // triggering those slots.
    QMetaObject::connectSlotsByName(window);
}

// Can be called again after a language change, with the same window that was given to setupUi. It
// replaces texts and shortcuts and leaves values and enabled states alone.
void MainWindowForm::retranslateUi(QMainWindow* window)
{
    // The context must equal the one in the T macro, or the marked texts would not be found. A
    // text without a translation comes back unchanged.
    const auto tr = [](const char* text) { return QCoreApplication::translate("MainWindow", text); };
    // Replaces whatever title the window has, so after a later call the title with the module's
    // name has to be set again.
    window->setWindowTitle("HalvorQuintet");
    for (const ActionEntry& item : actionEntries) {
        // The direct-children search works because setupUi parents the actions to the window, and
        // it avoids walking the whole widget tree. The result is not null here, as setupUi has
        // already looked up every row by name.
        QAction* action = window->findChild<QAction*>(item.name, Qt::FindDirectChildrenOnly);
        action->setText(tr(item.text));
        // Rows without a key are skipped, which keeps any shortcut given to them elsewhere. Rows
        // with a key get the table's shortcut back on each call.
        if (*item.key) action->setShortcut(QKeySequence(QString(item.key)));
    }
    action_Effect_List->setToolTip(tr("Effect List"));
    // One search under the menu bar reaches the sub-menus too, because it is the parent of them
    // all.
    for (const MenuEntry& item : menus)
        menuBar->findChild<QMenu*>(item.name)->setTitle(tr(item.title));
    mainToolBar->setWindowTitle(tr("Main toolbar"));
    subToolBar->setWindowTitle(tr("Secondary toolbar"));
    orderListGroupBox->setTitle(tr("Order List"));
    songSettingsGroupBox->setTitle(tr("Song Settings"));
    editSettingsGroupBox->setTitle(tr("Edit settings"));
    moduleSettingsGroupBox->setTitle(tr("Module Settings"));
    songsGroupBox->setTitle(tr("Songs"));
    instrumentListGroupBox->setTitle(tr("Instruments"));
    // The cast holds because addLabel alone fills this list, and only with QLabel objects. The
    // temporary byte array lives until the end of the statement, so the pointer passed to tr stays
    // valid during the call.
    for (QWidget* label : labels)
        static_cast<QLabel*>(label)->setText(tr(label->property("sourceText").toByteArray().constData()));
    grooveCheckBox->setText(tr("Groove"));
    keyRepeatCheckBox->setText(tr("Key repetition"));
    // The three module fields have no labels, so the placeholder is what tells an empty field's
    // purpose.
    modTitleLineEdit->setPlaceholderText(tr("Title"));
    authorLineEdit->setPlaceholderText(tr("Author"));
    copyrightLineEdit->setPlaceholderText(tr("Copyright"));
}

// Expands the header's list into a braced list of the member pointers. Before setupUi has run,
// every element is null.
std::vector<QAction*> MainWindowForm::actions() const
{
    return {
#define HQ_LIST_ACTION(name) name,
        HQ_MAIN_WINDOW_ACTIONS(HQ_LIST_ACTION)
#undef HQ_LIST_ACTION
    };
}
