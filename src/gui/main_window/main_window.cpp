/*
 * Assembles the main window from its form, the controller and a set of helper objects, and takes
 * it apart again. The constructor applies the stored configuration, builds the helpers, wires
 * their signals to the widgets, then opens the sound and sets up the first module. The helpers
 * share the controller, the configuration and the undo stack, and call back into the window
 * through the functions of makeTopicHooks. Many of them hold references to one another, so both
 * the order of construction and the order of the resets in the destructor matter.
 */
#include "gui/main_window/main_window.hpp"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUndoStack>
#include "audio/audio_stream.hpp"
#include "controller/halvor_quintet.hpp"
#include "gui/display_names/note_name_tables.hpp"
#include "gui/widgets/drop_detect_list_widget.hpp"
#include "gui/instrument_editor/instrument_form_manager.hpp"
#include "gui/main_window/bank_import.hpp"
#include "gui/main_window/dialog_launchers.hpp"
#include "gui/main_window/export_commands.hpp"
#include "gui/main_window/form_widgets.hpp"
#include "gui/main_window/keyboard_actions.hpp"
#include "gui/main_window/instrument_list_commands.hpp"
#include "gui/main_window/main_window_hooks.hpp"
#include "gui/main_window/menu_enabling_rules.hpp"
#include "gui/main_window/module_file_commands.hpp"
#include "gui/main_window/main_window_form.hpp"
#include "gui/main_window/sound_setup.hpp"
#include "gui/main_window/start_up_box_queue.hpp"
#include "gui/main_window/stored_settings.hpp"
#include "gui/main_window/status_bar_texts.hpp"
#include "gui/order_list/order_list_editor.hpp"
#include "gui/pattern_editor/pattern_editor.hpp"
#include "gui/widgets/wave_visual.hpp"
#include "settings/color_palette.hpp"
#include "settings/color_palette_store.hpp"
#include "settings/configuration.hpp"

namespace
{
// Stands in when the constructor is given an empty factory; a factory passed in replaces the
// controller without any other change to the window.
std::shared_ptr<HalvorQuintet> makeDefaultController(std::weak_ptr<Configuration> config)
{
    return std::make_shared<HalvorQuintet>(std::move(config));
}
}  // namespace

// The order of the calls carries dependencies. setUpTopicClasses comes before the uses of
// moduleFiles and instrumentListCommands, setUpSubToolBar before setUpKeyboardActions, which
// dereferences the volume box, and setUpKeyboardActions before setUpBankImport, which asks it for
// the octave actions. connectTopicClasses needs both the status bar texts and the launchers.
MainWindow::MainWindow(std::weak_ptr<Configuration> newConfig, const QString& filePath, bool isFirstLaunch,
                       QWidget* parent, ControllerFactory makeController)
    : QMainWindow(parent), ui(std::make_unique<MainWindowForm>()), config(newConfig),
      palette(std::make_shared<ColorPalette>()),
      controller(makeController ? makeController(newConfig) : makeDefaultController(newConfig)),
      visualTimer(std::make_unique<QTimer>()), undoStack(std::make_shared<QUndoStack>()),
      instrumentForms(std::make_shared<InstrumentFormManager>())
{
    // The controller leaves its module unbound until a module is made or loaded.
    controller->makeNewModule();

    ui->setupUi(this);
    createTopics();
    setUpTopicClasses();
    // Qt replaces [*] with its mark for unsaved changes while the window is flagged as modified,
    // and with nothing otherwise.
    setWindowTitle("HalvorQuintet[*]");
    const auto configuration = lockedConfig();
    placeWindow(isFirstLaunch);
    restoreViewToggles();
    controller->setFollowPlay(configuration->getFollowMode());
    setUpEditors();

    ColorPaletteStore::loadPalette(*palette);
    updateInstrumentListColors();
    ui->waveVisual->setColorPalette(palette);

    // The history has to be loaded before the menu is rebuilt from it.
    StoredSettings::of(this)->loadFileHistory(moduleFiles->recentFiles());
    moduleFiles->rebuildRecentFilesMenu();
    connect(ui->menu_Recent_Files, &QMenu::triggered, moduleFiles.get(), &ModuleFileCommands::openRecentFile);

    setUpPasteModes();
    setUpSubToolBar();
    connectToolBar();
    placeToolBars();
    // One setting governs both tool bars, so they are shown and hidden together.
    const bool toolBarsVisible = configuration->getVisibleToolbar();
    ui->action_Toolbar->setChecked(toolBarsVisible);
    ui->mainToolBar->setVisible(toolBarsVisible);
    ui->subToolBar->setVisible(toolBarsVisible);
    // Extra width goes to the second pane; the first keeps its size when the window grows.
    ui->splitter->setStretchFactor(0, 0);
    ui->splitter->setStretchFactor(1, 1);

    connectModuleAndSongFields();
    // A spin box signals only a changed value, so a stored step equal to the one it already shows
    // would go unannounced. The editor is therefore given the step directly.
    ui->editableStepSpinBox->setValue(static_cast<int>(configuration->getEditableStep()));
    ui->patternEditor->setEditableStep(static_cast<int>(configuration->getEditableStep()));
    ui->keyRepeatCheckBox->setChecked(configuration->getKeyRepetition());
    moduleFiles->connectSongFields();
    setUpInstrumentListToolBar();
    ui->instrumentList->installEventFilter(this);
    connect(ui->instrumentList, &DropDetectListWidget::itemDroppedAtItemIndex, instrumentListCommands.get(),
            &InstrumentListCommands::swapDroppedInstruments);
    ui->patternEditor->setCommandStack(undoStack);
    ui->patternEditor->installEventFilter(this);
    ui->orderList->setCommandStack(undoStack);
    ui->orderList->installEventFilter(this);
    connectEditors();
    connectEditorMenuState();

    if (configuration->getVisibleWaveView()) startVisualTimer();
    setUpStatusBar();

    setUpDialogLaunchers();
    connectTopicClasses();
    setUpKeyboardActions();
    setUpBankImport();
    setShortcuts();
    connectWindowSignals();
    setUpWelcomeDialog(isFirstLaunch);

    setMidiConfiguration();
    sound->installMidiInput();

    // The stream has to exist before its signal can be connected, and the connection is made
    // before the stream is opened so that no early interruption is missed.
    sound->setUpAudioStream();
    connect(sound->audioStream().get(), &AudioStream::streamInterrupted, this, &MainWindow::onNewTickSignaled);
    sound->openAtStartUp(isFirstLaunch);
    setUpFirstModule(filePath);
    startUpBoxes->endConstruction();
}

MainWindow::~MainWindow()
{
    sound->uninstallMidiInput();
    // A rename editor of the instrument list (the one in use, or one the list has not
    // deleted yet) loses its focus while the widgets are torn down, and the list's items
    // go with it: neither may finish or drop a rename on this half-destroyed window.
    instrumentListCommands->detachFromList();
    // The sound is shut down early, but its object lives on until after the helpers are gone,
    // because their hooks reach it through this window.
    sound->shutdown();
    // The bank import and the launchers hold references to the instrument list commands, and the
    // launchers to the module files as well, so they go before both.
    bankImport.reset();
    launchers.reset();
    // The shortcuts in here are also children of the window and the list. Deleting them now takes
    // them off their parents, which would otherwise delete them a second time.
    keyboard.reset();
    pasteModeGroup.reset();
    instrumentForms.reset();
    // The editors keep only a weak reference to the stack; clearing it on destruction
    // must not reach this half-destroyed window.
    undoStack->disconnect(this);
    // Reverse order of setUpTopicClasses: the module files refer to the list commands, the menu
    // rules and the undo stack, and the list commands to the last two. The controller, which they
    // all refer to, follows later.
    moduleFiles.reset();
    instrumentListCommands.reset();
    menuRules.reset();
    undoStack.reset();
    visualTimer.reset();
    exports.reset();
    sound.reset();
    startUpBoxes.reset();
    controller.reset();
    palette.reset();
}

// Throws instead of returning null, so callers use the result unchecked. The returned pointer
// keeps the configuration alive for as long as the caller holds it.
std::shared_ptr<Configuration> MainWindow::lockedConfig() const
{
    auto locked = config.lock();
    if (!locked) throw std::logic_error("The configuration is gone");
    return locked;
}

void MainWindow::placeWindow(bool isFirstLaunch)
{
    const auto configuration = lockedConfig();
    // An X of -1 stands for no stored position. The window is then centred on the first screen and
    // the result stored: 800 by 600 on a 1920 by 1080 screen at the origin puts the rectangle at
    // 560, 240. Without a screen it stays where it is, and that position is stored.
    if (configuration->getMainWindowX() == -1) {
        QRect rect = geometry();
        const QList<QScreen*> screens = QGuiApplication::screens();
        if (!screens.isEmpty()) rect.moveCenter(screens.front()->geometry().center());
        setGeometry(rect);
        configuration->setMainWindowX(x());
        configuration->setMainWindowY(y());
    } else {
        move(configuration->getMainWindowX(), configuration->getMainWindowY());
    }
    // Done on the first launch alone, so that a notation chosen later isn't overwritten. It has to
    // precede setUpEditors, which reads the setting.
    if (isFirstLaunch) {
        // The translation says which letters its users are used to.
        static const QHash<QString, int> notations = {{"English", 0}, {"German", 1}};
        // The translation of this text is a key into the table and must be exactly English or
        // German; anything else falls back to 0.
        configuration->setNotationSystem(notations.value(tr("English", "Default notation system"), 0));
    }
    // The normal size is set before maximizing, so that leaving the maximized state returns to it.
    resize(configuration->getMainWindowWidth(), configuration->getMainWindowHeight());
    if (configuration->getMainWindowMaximized()) showMaximized();
}

// setChecked emits toggled but not triggered, so a slot on triggered doesn't run here. The
// widgets' visibility is therefore set next to each check mark.
void MainWindow::restoreViewToggles()
{
    const auto configuration = lockedConfig();
    ui->action_Status_Bar->setChecked(configuration->getVisibleStatusBar());
    ui->statusBar->setVisible(configuration->getVisibleStatusBar());
    ui->actionFollow_Mode->setChecked(configuration->getFollowMode());
    ui->action_Instrument_Mask->setChecked(configuration->getInstrumentMask());
    ui->action_Volume_Mask->setChecked(configuration->getVolumeMask());
    ui->action_Wave_View->setChecked(configuration->getVisibleWaveView());
    ui->waveVisual->setVisible(configuration->getVisibleWaveView());
}

void MainWindow::setUpEditors()
{
    const auto configuration = lockedConfig();
    // Empty font settings take the family each editor really uses.
    if (configuration->getPatternEditorHeaderFont().empty())
        configuration->setPatternEditorHeaderFont(ui->patternEditor->getHeaderFont().toStdString());
    if (configuration->getPatternEditorRowsFont().empty())
        configuration->setPatternEditorRowsFont(ui->patternEditor->getRowsFont().toStdString());
    if (configuration->getOrderListHeaderFont().empty())
        configuration->setOrderListHeaderFont(ui->orderList->getHeaderFont().toStdString());
    if (configuration->getOrderListRowsFont().empty())
        configuration->setOrderListRowsFont(ui->orderList->getRowsFont().toStdString());
    // The note names come from one shared manager, so the notation is set before the editors are
    // given the controller and palette they work with.
    NoteNameTables::getManager().setNotationSystem(static_cast<NotationSystem>(configuration->getNotationSystem()));
    ui->patternEditor->setContext({controller, configuration, palette});
    ui->orderList->setContext({controller, configuration, palette});
    updateEditorFonts();
    ui->orderList->setHorizontalScrollMode(configuration->getMoveCursorByHScroll(), false);
    ui->patternEditor->setHorizontalScrollMode(configuration->getMoveCursorByHScroll(), false);
}

void MainWindow::setUpPasteModes()
{
    // The group has no parent; the unique_ptr is its sole owner.
    pasteModeGroup = std::make_unique<QActionGroup>(nullptr);
    pasteModeGroup->setExclusive(true);
    const int mode = lockedConfig()->getPasteMode();
    const std::pair<QAction*, int> modes[] = {{ui->action_Cursor, 0}, {ui->action_Selection, 1}, {ui->action_Fill, 2}};
    for (const auto& [action, value] : modes) {
        pasteModeGroup->addAction(action);
        // A stored mode other than 0, 1 or 2 leaves all three unchecked. Setting the mark emits no
        // triggered signal, so nothing is written back to the configuration here.
        action->setChecked(mode == value);
        // The binding is copied under its own name because C++17 lambdas can't capture a
        // structured binding directly.
        connect(action, &QAction::triggered, this, [this, value = value](bool checked) {
            if (checked) lockedConfig()->setPasteMode(value);
        });
    }
}

// Creates the boxes that later steps rely on: the keyboard actions step the volume box, and a
// loaded module fills the two highlight boxes. The tool bar takes ownership of each widget added
// to it.
void MainWindow::setUpSubToolBar()
{
    auto addLabel = [this](const QString& text) {
        auto* label = new QLabel(text);
        label->setMargin(6);
        ui->subToolBar->addWidget(label);
    };
    auto makeBox = [](int maximumWidth, int minimum, int maximum, int value) {
        auto* box = new QSpinBox();
        box->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
        box->setMaximumWidth(maximumWidth);
        // The range has to come before the value, which is clamped to the range in force: with the
        // default range of 0 to 99, a volume of 255 would end up as 99.
        box->setRange(minimum, maximum);
        box->setValue(value);
        return box;
    };
    addLabel(tr("Octave"));
    octaveSpinBox = makeBox(80, 0, 7, controller->getCurrentOctave());
    ui->subToolBar->addWidget(octaveSpinBox);
    addLabel(tr("Volume"));
    volumeSpinBox = makeBox(100, 0, 255, controller->getCurrentVolume());
    // Changes the display alone: 255 reads as ff, while value() stays an ordinary integer.
    volumeSpinBox->setDisplayIntegerBase(16);
    ui->subToolBar->addWidget(volumeSpinBox);
    ui->subToolBar->addSeparator();
    ui->subToolBar->addAction(ui->actionFollow_Mode);
    ui->subToolBar->addSeparator();
    addLabel(tr("Step highlight 1st"));
    // Both highlights start at 8 and keep it until stepHighlightsLoaded brings the module's own
    // values.
    highlight1SpinBox = makeBox(80, 1, 256, 8);
    ui->subToolBar->addWidget(highlight1SpinBox);
    addLabel(tr("2nd"));
    highlight2SpinBox = makeBox(80, 1, 256, 8);
    ui->subToolBar->addWidget(highlight2SpinBox);
    ui->subToolBar->addSeparator();
}

// The buttons reuse the form's actions, so enabling or disabling an action shows in the menus and
// here alike. The layout gives the bar a parent, and the menu and the button belong to the bar.
void MainWindow::setUpInstrumentListToolBar()
{
    auto* bar = new QToolBar();
    bar->setObjectName("instrumentListToolBar");
    bar->setIconSize(QSize(16, 16));
    auto* newMenu = new QMenu(bar);
    newMenu->addActions({ui->actionNew_Instrument, ui->actionNew_Drumki_t});
    auto* newButton = new QToolButton(bar);
    newButton->setObjectName("newInstrumentButton");
    // A click on the button runs its default action, New Instrument; the arrow beside it opens the
    // menu with both kinds.
    newButton->setPopupMode(QToolButton::MenuButtonPopup);
    newButton->setMenu(newMenu);
    newButton->setDefaultAction(ui->actionNew_Instrument);
    bar->addWidget(newButton);
    bar->addActions({ui->actionRemove_Instrument, ui->actionClone_Instrument});
    bar->addSeparator();
    bar->addActions({ui->actionLoad_From_File, ui->actionSave_To_File});
    bar->addSeparator();
    bar->addAction(ui->actionEdit);
    bar->addSeparator();
    bar->addAction(ui->actionRename_Instrument);
    ui->instrumentListGroupBox->layout()->addWidget(bar);
}

void MainWindow::setUpStatusBar()
{
    statusTexts = std::make_unique<StatusBarTexts>(*ui->statusBar, controller->getCurrentOctave(),
                                                   controller->getModuleTickFrequency());
}

// These accessors dereference statusTexts, so they may be called only between setUpStatusBar and
// the destructor. The labels stay owned elsewhere.
QLabel* MainWindow::tempoStatusLabel() const { return &statusTexts->tempo(); }
QLabel* MainWindow::positionStatusLabel() const { return &statusTexts->position(); }
QLabel* MainWindow::octaveStatusLabel() const { return &statusTexts->octave(); }
QLabel* MainWindow::mixerStatusLabel() const { return &statusTexts->mixer(); }
QLabel* MainWindow::instrumentStatusLabel() const { return &statusTexts->instrument(); }
QLabel* MainWindow::songTypeStatusLabel() const { return &statusTexts->songType(); }

void MainWindow::setUpKeyboardActions()
{
    // The volume box is passed apart from the form because it is made in setUpSubToolBar, which
    // must have run.
    keyboard = std::make_unique<KeyboardActions>(*this, form_widgets::keyboardWidgets(*ui, *volumeSpinBox));
    KeyboardActions* keys = keyboard.get();
    connect(keys, &KeyboardActions::octaveChangeRequested, this, &MainWindow::changeOctave);
    connect(keys, &KeyboardActions::instrumentListFocused, this, &MainWindow::updateMenuByInstrumentList);
    connect(keys, &KeyboardActions::playAndStopRequested, this, &MainWindow::togglePlaySong);
    connect(keys, &KeyboardActions::playStepRequested, this, &MainWindow::playStep);
    // The Insert key goes straight to the list commands, which choose the kind of instrument from
    // the cursor's track.
    connect(keys, &KeyboardActions::insertInstrumentRequested, instrumentListCommands.get(),
            &InstrumentListCommands::addInstrumentForCurrentTrack);
}

// Opens nothing itself; it only keeps the flag for later.
void MainWindow::setUpWelcomeDialog(bool isFirstLaunch) { welcomeOnFirstShow = isFirstLaunch; }

// Covers both editors, so that neither redraws alone; a caller has to pair it with unfreezeViews
// on every path.
void MainWindow::freezeViews()
{
    ui->orderList->freeze();
    ui->patternEditor->freeze();
}

void MainWindow::unfreezeViews()
{
    ui->orderList->unfreeze();
    ui->patternEditor->unfreeze();
}

// Limits the group to the list's maximum width plus the margins on both sides: margins of 2 and 5
// around a list of 300 give 2 + 5 + 300 + 5 + 2 = 314. The limit is a snapshot, so it has to be
// worked out again when the list's maximum changes.
void MainWindow::fitOrderListGroupWidth()
{
    const QMargins box = ui->orderListGroupBox->contentsMargins();
    const QMargins layout = ui->orderListGroupBox->layout()->contentsMargins();
    ui->orderListGroupBox->setMaximumWidth(box.left() + layout.left() + ui->orderList->maximumWidth() + layout.right() +
                                           box.right());
}

void MainWindow::markModifiedWithoutCommand() { moduleFiles->markModifiedWithoutCommand(); }

// ---- Topic classes: menu rules, instrument list, module files ----

MainWindowHooks MainWindow::makeTopicHooks()
{
    // The functions capture the window and look up its members when called. That lets
    // setUpTopicClasses hand them out before the status bar texts exist, but streamLost must not
    // be called until setUpStatusBar has run. Each caller of this method gets a set of its own.
    MainWindowHooks hooks;
    hooks.stopPlayback = [this] { stopPlayingForReplacement(); };
    hooks.stopSong = [this] { stopPlaySong(); };
    hooks.stopTicks = [this] { sound->pauseTickSource(); };
    hooks.startTicks = [this] { sound->resumeTickSource(); };
    hooks.pauseStream = [this] { sound->pauseStream(); };
    hooks.resumeStream = [this] { sound->resumeStream(); };
    hooks.setTickFrequency = [this](int frequency) { sound->setTickFrequency(frequency); };
    hooks.freezeViews = [this] { freezeViews(); };
    hooks.unfreezeViews = [this] { unfreezeViews(); };
    hooks.fitOrderListWidth = [this] { fitOrderListGroupWidth(); };
    hooks.startCleanUp = [this](const QString& question) { return startCleanUp(question); };
    hooks.finishCleanUp = [this] { finishCleanUp(); };
    hooks.changeConfiguration = [this] { changeConfiguration(); };
    // Asks the sound object on each call, so a helper doesn't hold on to a stream that has since
    // been replaced.
    hooks.audioStream = [this] { return sound->audioStream(); };
    hooks.moduleBaseName = [this] { return getModuleBaseName(); };
    hooks.saveAs = [this] { on_actionSave_As_triggered(); };
    hooks.sampleMemoryRewritten = [this] { instrumentForms->onInstrumentADPCMSampleMemoryUpdated(); };
    hooks.streamLost = [this] { statusTexts->showNoSound(); };
    return hooks;
}

void MainWindow::setUpBankImport()
{
    // Dereferences the keyboard actions and the instrument list commands, so both have to exist by
    // now.
    bankImport = std::make_unique<BankImport>(*ui->instrumentList, *controller, config, *instrumentListCommands, *this,
                                              keyboard->octaveActions(), makeTopicHooks());
}

void MainWindow::setUpDialogLaunchers()
{
    // The launchers share ownership of the controller and the palette, whereas the list commands
    // and the module files are given a plain reference to the controller.
    launchers = std::make_unique<DialogLaunchers>(form_widgets::dialogLauncherWidgets(*ui), controller, config, palette,
                                                  *moduleFiles, *instrumentListCommands, *this, makeTopicHooks());
}

// Each object takes references to those made before it, so the three can't change places: the list
// commands need the menu rules, and the module files need both.
void MainWindow::setUpTopicClasses()
{
    menuRules = std::make_unique<MenuEnablingRules>(form_widgets::menuEnablingRulesWidgets(*ui), *controller);
    instrumentListCommands =
        std::make_unique<InstrumentListCommands>(form_widgets::instrumentListWidgets(*ui), *controller, config,
                                                 *undoStack, instrumentForms, *menuRules, *this, makeTopicHooks());
    moduleFiles =
        std::make_unique<ModuleFileCommands>(form_widgets::moduleFileWidgets(*ui), *controller, config, *undoStack,
                                             *instrumentListCommands, *menuRules, *this, makeTopicHooks());
}

/// After the status bar, the tool-bar boxes and the tool windows exist.
void MainWindow::connectTopicClasses()
{
    // Connected before setUpFirstModule, so texts sent while the first module is set up reach the
    // labels.
    connect(instrumentListCommands.get(), &InstrumentListCommands::statusTextChanged, &statusTexts->instrument(),
            &QLabel::setText);
    ModuleFileCommands* files = moduleFiles.get();
    connect(files, &ModuleFileCommands::tickFrequencyTextChanged, &statusTexts->tickFrequency(), &QLabel::setText);
    connect(files, &ModuleFileCommands::mixerTextChanged, &statusTexts->mixer(), &QLabel::setText);
    connect(files, &ModuleFileCommands::songTypeTextChanged, &statusTexts->songType(), &QLabel::setText);
    connect(files, &ModuleFileCommands::positionTextChanged, &statusTexts->position(), &QLabel::setText);
    // The boxes clamp to 1 to 256, so a highlight of 0 would show as 1.
    connect(files, &ModuleFileCommands::stepHighlightsLoaded, this, [this](int first, int second) {
        highlight1SpinBox->setValue(first);
        highlight2SpinBox->setValue(second);
    });
    connect(files, &ModuleFileCommands::moduleCommentLoaded, launchers.get(), &DialogLaunchers::followModuleComment);
    connect(files, &ModuleFileCommands::songLoaded, launchers.get(), &DialogLaunchers::followCurrentSong);
}
// ---- end of topic classes ----
