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
#include <QMessageBox>
#include <QScreen>
#include <QShortcut>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUndoStack>
#include "audio/audio_stream.hpp"
#include "controller/halvor_quintet.hpp"
#include "gui/dialogs/bookmark_manager_form.hpp"
#include "gui/dialogs/comment_edit_dialog.hpp"
#include "gui/dialogs/effect_list_dialog.hpp"
#include "gui/dialogs/keyboard_shortcut_list_dialog.hpp"
#include "gui/dialogs/key_signature_manager_form.hpp"
#include "gui/display_names/note_name_tables.hpp"
#include "gui/widgets/drop_detect_list_widget.hpp"
#include "gui/instrument_editor/instrument_form_manager.hpp"
#include "gui/instrument_editor/instrument_selection_dialog.hpp"
#include "gui/main_window/export_commands.hpp"
#include "gui/main_window/instrument_list_commands.hpp"
#include "gui/main_window/main_window_hooks.hpp"
#include "gui/main_window/menu_enabling_rules.hpp"
#include "gui/main_window/module_file_commands.hpp"
#include "gui/main_window/main_window_form.hpp"
#include "gui/main_window/sound_setup.hpp"
#include "gui/main_window/start_up_box_queue.hpp"
#include "gui/order_list/order_list_editor.hpp"
#include "gui/pattern_editor/pattern_editor.hpp"
#include "gui/widgets/wave_visual.hpp"
#include "io/version.hpp"
#include "settings/color_palette.hpp"
#include "settings/color_palette_store.hpp"
#include "settings/configuration.hpp"
#include "settings/file_history_store.hpp"

namespace
{
std::shared_ptr<HalvorQuintet> makeDefaultController(std::weak_ptr<Configuration> config)
{
    return std::make_shared<HalvorQuintet>(std::move(config));
}
}  // namespace

MainWindow::MainWindow(std::weak_ptr<Configuration> newConfig, const QString& filePath, bool isFirstLaunch,
                       QWidget* parent, ControllerFactory makeController)
    : QMainWindow(parent), ui(std::make_unique<MainWindowForm>()), config(newConfig),
      palette(std::make_shared<ColorPalette>()),
      controller(makeController ? makeController(newConfig) : makeDefaultController(newConfig)),
      visualTimer(std::make_unique<QTimer>()), undoStack(std::make_shared<QUndoStack>()),
      instrumentForms(std::make_shared<InstrumentFormManager>()), octaveUpAction(std::make_unique<QAction>()),
      octaveDownAction(std::make_unique<QAction>()), focusOnPatternShortcut(new QShortcut(this)),
      focusOnOrderShortcut(new QShortcut(this)), focusOnInstrumentShortcut(new QShortcut(this))
{
    for (auto* action :
         {&playAndStopAction, &playStepAction, &goToPrevOrderAction, &goToNextOrderAction, &prevInstrumentAction,
          &nextInstrumentAction, &incPtnSizeAction, &decPtnSizeAction, &incEditStepAction, &decEditStepAction,
          &prevSongAction, &nextSongAction, &jamVolumeUpAction, &jamVolumeDownAction})
        *action = std::make_unique<QAction>();
    // The controller leaves its module unbound until a module is made or loaded.
    controller->makeNewModule();

    ui->setupUi(this);
    createTopics();
    setUpTopicClasses();
    setWindowTitle("HalvorQuintet[*]");
    const auto configuration = lockedConfig();
    placeWindow(isFirstLaunch);
    restoreViewToggles();
    controller->setFollowPlay(configuration->getFollowMode());
    setUpEditors();

    ColorPaletteStore::loadPalette(*palette);
    ui->patternEditor->setColorPalette(palette);
    ui->orderList->setColorPalette(palette);
    updateInstrumentListColors();
    ui->waveVisual->setColorPalette(palette);

    FileHistoryStore::loadFileHistory(moduleFiles->recentFiles());
    moduleFiles->rebuildRecentFilesMenu();
    connect(ui->menu_Recent_Files, &QMenu::triggered, moduleFiles.get(), &ModuleFileCommands::openRecentFile);

    setUpPasteModes();
    setUpSubToolBar();
    connectToolBar();
    placeToolBars();
    const bool toolBarsVisible = configuration->getVisibleToolbar();
    ui->action_Toolbar->setChecked(toolBarsVisible);
    ui->mainToolBar->setVisible(toolBarsVisible);
    ui->subToolBar->setVisible(toolBarsVisible);
    ui->splitter->setStretchFactor(0, 0);
    ui->splitter->setStretchFactor(1, 1);

    connectModuleAndSongFields();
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

    bookmarkManager = std::make_unique<BookmarkManagerForm>(controller, configuration->getShowRowNumberInHex());
    keySignatureManager = std::make_unique<KeySignatureManagerForm>(controller, configuration->getShowRowNumberInHex());
    connectForms();
    connectTopicClasses();
    setUpKeyboardActions();
    connectKeyboard();
    setShortcuts();
    connectWindowSignals();
    setUpWelcomeDialog(isFirstLaunch);

    setMidiConfiguration();
    sound->installMidiInput();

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
    sound->shutdown();
    bankInstrumentDialog.reset();
    welcomeDialog.reset();
    keySignatureManager.reset();
    commentDialog.reset();
    bookmarkManager.reset();
    shortcutsDialog.reset();
    effectListDialog.reset();
    for (auto* action :
         {&jamVolumeDownAction, &jamVolumeUpAction, &nextSongAction, &prevSongAction, &decEditStepAction,
          &incEditStepAction, &decPtnSizeAction, &incPtnSizeAction, &nextInstrumentAction, &prevInstrumentAction,
          &goToNextOrderAction, &goToPrevOrderAction, &playStepAction, &playAndStopAction})
        action->reset();
    insertInstrumentShortcut.reset();
    delete focusOnInstrumentShortcut;
    delete focusOnOrderShortcut;
    delete focusOnPatternShortcut;
    octaveDownAction.reset();
    octaveUpAction.reset();
    pasteModeGroup.reset();
    instrumentForms.reset();
    // The editors keep only a weak reference to the stack; clearing it on destruction
    // must not reach this half-destroyed window.
    undoStack->disconnect(this);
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

std::shared_ptr<Configuration> MainWindow::lockedConfig() const
{
    auto locked = config.lock();
    if (!locked) throw std::logic_error("The configuration is gone");
    return locked;
}

void MainWindow::placeWindow(bool isFirstLaunch)
{
    const auto configuration = lockedConfig();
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
    if (isFirstLaunch) {
        // The translation says which letters its users are used to.
        static const QHash<QString, int> notations = {{"English", 0}, {"German", 1}};
        configuration->setNotationSystem(notations.value(tr("English", "Default notation system"), 0));
    }
    resize(configuration->getMainWindowWidth(), configuration->getMainWindowHeight());
    if (configuration->getMainWindowMaximized()) showMaximized();
}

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
    NoteNameTables::getManager().setNotationSystem(static_cast<NotationSystem>(configuration->getNotationSystem()));
    ui->patternEditor->setConfiguration(configuration);
    ui->orderList->setConfiguration(configuration);
    updateEditorFonts();
    ui->orderList->setHorizontalScrollMode(configuration->getMoveCursorByHScroll(), false);
    ui->patternEditor->setHorizontalScrollMode(configuration->getMoveCursorByHScroll(), false);
    ui->patternEditor->setCore(controller);
    ui->orderList->setCore(controller);
}

void MainWindow::setUpPasteModes()
{
    pasteModeGroup = std::make_unique<QActionGroup>(nullptr);
    pasteModeGroup->setExclusive(true);
    const int mode = lockedConfig()->getPasteMode();
    const std::pair<QAction*, int> modes[] = {{ui->action_Cursor, 0}, {ui->action_Selection, 1}, {ui->action_Fill, 2}};
    for (const auto& [action, value] : modes) {
        pasteModeGroup->addAction(action);
        action->setChecked(mode == value);
        connect(action, &QAction::triggered, this, [this, value = value](bool checked) {
            if (checked) lockedConfig()->setPasteMode(value);
        });
    }
}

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
        box->setRange(minimum, maximum);
        box->setValue(value);
        return box;
    };
    addLabel(tr("Octave"));
    octaveSpinBox = makeBox(80, 0, 7, controller->getCurrentOctave());
    ui->subToolBar->addWidget(octaveSpinBox);
    addLabel(tr("Volume"));
    volumeSpinBox = makeBox(100, 0, 255, controller->getCurrentVolume());
    volumeSpinBox->setDisplayIntegerBase(16);
    ui->subToolBar->addWidget(volumeSpinBox);
    ui->subToolBar->addSeparator();
    ui->subToolBar->addAction(ui->actionFollow_Mode);
    ui->subToolBar->addSeparator();
    addLabel(tr("Step highlight 1st"));
    highlight1SpinBox = makeBox(80, 1, 256, 8);
    ui->subToolBar->addWidget(highlight1SpinBox);
    addLabel(tr("2nd"));
    highlight2SpinBox = makeBox(80, 1, 256, 8);
    ui->subToolBar->addWidget(highlight2SpinBox);
    ui->subToolBar->addSeparator();
}

void MainWindow::setUpInstrumentListToolBar()
{
    auto* bar = new QToolBar();
    bar->setObjectName("instrumentListToolBar");
    bar->setIconSize(QSize(16, 16));
    auto* newMenu = new QMenu(bar);
    newMenu->addActions({ui->actionNew_Instrument, ui->actionNew_Drumki_t});
    auto* newButton = new QToolButton(bar);
    newButton->setObjectName("newInstrumentButton");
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
    auto makeLabel = [this](int width) {
        auto* label = new QLabel();
        if (width > 0) label->setFixedWidth(width);
        ui->statusBar->addPermanentWidget(label);
        return label;
    };
    songTypeStatusLabel = makeLabel(0);
    songTypeStatusLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    instrumentStatusLabel = makeLabel(110);
    octaveStatusLabel = makeLabel(90);
    tickFrequencyStatusLabel = makeLabel(50);
    mixerStatusLabel = makeLabel(200);
    tempoStatusLabel = makeLabel(90);
    positionStatusLabel = makeLabel(40);
    octaveStatusLabel->setText(tr("Octave: %1").arg(controller->getCurrentOctave()));
    tickFrequencyStatusLabel->setText(QString::number(controller->getModuleTickFrequency()) + "Hz");
    ui->statusBar->showMessage(
        tr("Welcome to HalvorQuintet v%1!").arg(QString::fromStdString(Version::toString(0, 5, 0))));
}

void MainWindow::attachToEditors(QAction& action)
{
    action.setShortcutContext(Qt::WidgetWithChildrenShortcut);
    ui->orderList->addAction(&action);
    ui->patternEditor->addAction(&action);
}

void MainWindow::attachToListAndEditors(QAction& action)
{
    action.setShortcutContext(Qt::WidgetShortcut);
    ui->instrumentList->addAction(&action);
    ui->orderList->addPanelAction(&action);
    ui->patternEditor->addPanelAction(&action);
}

void MainWindow::setUpKeyboardActions()
{
    attachToEditors(*octaveUpAction);
    attachToEditors(*octaveDownAction);
    attachToListAndEditors(*ui->actionPlay);
    attachToListAndEditors(*playAndStopAction);
    attachToListAndEditors(*playStepAction);
    for (QAction* action : {ui->actionPlay_From_Start, ui->actionPlay_Pattern, ui->actionPlay_From_Cursor,
                            ui->actionPlay_From_Marker, ui->actionStop})
        attachToListAndEditors(*action);
    insertInstrumentShortcut = std::make_unique<QShortcut>(QKeySequence(Qt::Key_Insert), ui->instrumentList);
    insertInstrumentShortcut->setContext(Qt::WidgetShortcut);
    connect(insertInstrumentShortcut.get(), &QShortcut::activated, instrumentListCommands.get(),
            &InstrumentListCommands::addInstrumentForCurrentTrack);
    for (auto* action : {&goToPrevOrderAction, &goToNextOrderAction, &prevInstrumentAction, &nextInstrumentAction,
                         &incPtnSizeAction, &decPtnSizeAction, &incEditStepAction, &decEditStepAction, &prevSongAction,
                         &nextSongAction, &jamVolumeUpAction, &jamVolumeDownAction})
        attachToEditors(**action);
}

void MainWindow::setUpWelcomeDialog(bool isFirstLaunch)
{
    const QString text =
        "<h2 style='text-align: center;'>" + tr("Welcome to HalvorQuintet!") + "</h2>" +
        "<div style='text-align: center;'><img src=':/icon/app_icon' width=128 height=128></div>" + "<h3>" +
        tr("Don't know where to start?") + "</h3><p>" +
        tr("Create a new instrument in the instrument list, then type notes into the pattern editor in edit mode.") +
        "</p><h3>" + tr("Need a list of effects and shortcuts?") + "</h3><p>" +
        tr("Check the Help menu at the top of the window.") + "</p><h3>" + tr("Still lost?") + "</h3><p>" +
        tr("The README file that comes with HalvorQuintet describes the window and what it can do so far.") +
        "</p><h3>" + tr("Think you've found a bug? Missing a feature?") + "</h3><p>" +
        tr("HalvorQuintet is still in development, bugs and missing features are to be expected. "
           "So we need your help!") +
        "<ul style='margin-left: 16px; -qt-list-indent: 0;'><li>" +
        tr("When you meet a bug or miss a feature, please tell the project's maintainers, as the README file "
           "describes under \"Reporting problems\".") +
        "</li><li>" +
        tr("If you're a developer yourself or would like to start being one, consider contributing to the "
           "project yourself. Any help would be appreciated!") +
        "</li></ul></p>";
    welcomeDialog = std::make_unique<QMessageBox>(QMessageBox::NoIcon, tr("Welcome"), text, QMessageBox::Ok, this,
                                                  Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    welcomeDialog->setWindowModality(Qt::ApplicationModal);
    welcomeDialog->setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    welcomeDialog->setTextFormat(Qt::RichText);
    welcomeOnFirstShow = isFirstLaunch;
}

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
    MainWindowHooks hooks;
    hooks.stopPlayback = [this] { stopPlayingForReplacement(); };
    hooks.stopTicks = [this] { sound->pauseTickSource(); };
    hooks.startTicks = [this] { sound->resumeTickSource(); };
    hooks.pauseStream = [this] { sound->pauseStream(); };
    hooks.resumeStream = [this] { sound->resumeStream(); };
    hooks.setTickFrequency = [this](int frequency) { sound->setTickFrequency(frequency); };
    hooks.freezeViews = [this] { freezeViews(); };
    hooks.unfreezeViews = [this] { unfreezeViews(); };
    hooks.fitOrderListWidth = [this] { fitOrderListGroupWidth(); };
    return hooks;
}

void MainWindow::setUpTopicClasses()
{
    menuRules = std::make_unique<MenuEnablingRules>(*ui, *controller);
    instrumentListCommands = std::make_unique<InstrumentListCommands>(
        *ui, *controller, config, *undoStack, instrumentForms, *menuRules, *this, makeTopicHooks());
    moduleFiles = std::make_unique<ModuleFileCommands>(*ui, *controller, config, *undoStack, *instrumentListCommands,
                                                       *menuRules, *this, makeTopicHooks());
}

/// After the status bar, the tool-bar boxes and the tool windows exist.
void MainWindow::connectTopicClasses()
{
    connect(instrumentListCommands.get(), &InstrumentListCommands::statusTextChanged, instrumentStatusLabel,
            &QLabel::setText);
    ModuleFileCommands* files = moduleFiles.get();
    connect(files, &ModuleFileCommands::tickFrequencyTextChanged, tickFrequencyStatusLabel, &QLabel::setText);
    connect(files, &ModuleFileCommands::mixerTextChanged, mixerStatusLabel, &QLabel::setText);
    connect(files, &ModuleFileCommands::songTypeTextChanged, songTypeStatusLabel, &QLabel::setText);
    connect(files, &ModuleFileCommands::positionTextChanged, positionStatusLabel, &QLabel::setText);
    connect(files, &ModuleFileCommands::stepHighlightsLoaded, this, [this](int first, int second) {
        highlight1SpinBox->setValue(first);
        highlight2SpinBox->setValue(second);
    });
    connect(files, &ModuleFileCommands::moduleCommentLoaded, this, [this](const QString& comment) {
        if (commentDialog) commentDialog->setComment(comment);
    });
    connect(files, &ModuleFileCommands::songLoaded, this, [this] {
        bookmarkManager->onCurrentSongNumberChanged();
        keySignatureManager->onCurrentSongNumberChanged();
    });
}
// ---- end of topic classes ----
