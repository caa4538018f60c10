/*
 * Turns key presses into changes of the editors, the instrument list and the tool-bar boxes, or
 * into signals for the window. The constructor creates the actions, attaches them to the widgets
 * where their keys count and connects them, in that order, because the later steps dereference the
 * earlier objects. These actions carry no key until setShortcuts runs, apart from Insert, whose
 * key is fixed at construction. setShortcuts also keys the menus' own actions and can be called
 * again when the keys change.
 */
#include "gui/main_window/keyboard_actions.hpp"

#include <QAction>
#include <QComboBox>
#include <QListWidget>
#include <QShortcut>
#include <QSpinBox>
#include "gui/order_list/order_list_editor.hpp"
#include "gui/pattern_editor/pattern_editor.hpp"
#include "gui/widgets/to_key_sequence.hpp"

KeyboardActions::KeyboardActions(QWidget& window, Widgets widgetsUsed)
    : widgets(std::move(widgetsUsed)), octaveUpAction(std::make_unique<QAction>()),
      octaveDownAction(std::make_unique<QAction>()), focusOnPatternShortcut(std::make_unique<QShortcut>(&window)),
      focusOnOrderShortcut(std::make_unique<QShortcut>(&window)),
      focusOnInstrumentShortcut(std::make_unique<QShortcut>(&window))
{
    // The list holds the addresses of the members, since a unique_ptr can't be copied into it.
    // Each must be filled before the attach calls below dereference it.
    for (auto* action :
         {&playAndStopAction, &playStepAction, &goToPrevOrderAction, &goToNextOrderAction, &prevInstrumentAction,
          &nextInstrumentAction, &incPtnSizeAction, &decPtnSizeAction, &incEditStepAction, &decEditStepAction,
          &prevSongAction, &nextSongAction, &jamVolumeUpAction, &jamVolumeDownAction})
        *action = std::make_unique<QAction>();

    attachToEditors(*octaveUpAction);
    attachToEditors(*octaveDownAction);
    // front() needs a non-empty list. With three play actions the order of attachment is 0, play
    // and stop, play step, 1, 2; with none, the loop below doesn't run.
    if (!widgets.playActions.empty()) attachToListAndEditors(*widgets.playActions.front());
    attachToListAndEditors(*playAndStopAction);
    attachToListAndEditors(*playStepAction);
    for (std::size_t i = 1; i < widgets.playActions.size(); ++i)
        attachToListAndEditors(*widgets.playActions[i]);
    // The list is the parent of this shortcut and the unique_ptr owns it too, so this object has
    // to go before the list, or the shortcut would be deleted twice. The same holds for the focus
    // shortcuts and the window.
    insertInstrumentShortcut = std::make_unique<QShortcut>(QKeySequence(Qt::Key_Insert), &widgets.instrumentList);
    insertInstrumentShortcut->setContext(Qt::WidgetShortcut);
    for (auto* action : {&goToPrevOrderAction, &goToNextOrderAction, &prevInstrumentAction, &nextInstrumentAction,
                         &incPtnSizeAction, &decPtnSizeAction, &incEditStepAction, &decEditStepAction, &prevSongAction,
                         &nextSongAction, &jamVolumeUpAction, &jamVolumeDownAction})
        attachToEditors(**action);
    connectKeys();
}

KeyboardActions::~KeyboardActions() = default;

// The context belongs to the action, not to the widget, so an action may go through only one of
// the two attach methods: a later call would overwrite the context. addAction takes no ownership.
void KeyboardActions::attachToEditors(QAction& action)
{
    action.setShortcutContext(Qt::WidgetWithChildrenShortcut);
    widgets.orderList.addAction(&action);
    widgets.patternEditor.addAction(&action);
}

// With WidgetShortcut a key counts only while the widget holding the action has the focus itself,
// hence addPanelAction for the editors.
void KeyboardActions::attachToListAndEditors(QAction& action)
{
    action.setShortcutContext(Qt::WidgetShortcut);
    widgets.instrumentList.addAction(&action);
    widgets.orderList.addPanelAction(&action);
    widgets.patternEditor.addPanelAction(&action);
}

// Runs once, from the constructor; a second run would double the connections, and one key press
// would step twice.
void KeyboardActions::connectKeys()
{
    connect(octaveUpAction.get(), &QAction::triggered, this, [this] { emit octaveChangeRequested(true); });
    connect(octaveDownAction.get(), &QAction::triggered, this, [this] { emit octaveChangeRequested(false); });
    connect(focusOnPatternShortcut.get(), &QShortcut::activated, this,
            [this] { widgets.patternEditor.setFocus(Qt::OtherFocusReason); });
    connect(focusOnOrderShortcut.get(), &QShortcut::activated, this,
            [this] { widgets.orderList.setFocus(Qt::OtherFocusReason); });
    connect(focusOnInstrumentShortcut.get(), &QShortcut::activated, this, [this] {
        widgets.instrumentList.setFocus(Qt::OtherFocusReason);
        emit instrumentListFocused();
    });
    connect(playAndStopAction.get(), &QAction::triggered, this, &KeyboardActions::playAndStopRequested);
    connect(playStepAction.get(), &QAction::triggered, this, &KeyboardActions::playStepRequested);
    connect(insertInstrumentShortcut.get(), &QShortcut::activated, this, &KeyboardActions::insertInstrumentRequested);
    connect(goToPrevOrderAction.get(), &QAction::triggered, this,
            [this] { widgets.orderList.onGoOrderRequested(false); });
    connect(goToNextOrderAction.get(), &QAction::triggered, this,
            [this] { widgets.orderList.onGoOrderRequested(true); });
    // Stops at the first row without wrapping. With no current row, this key picks the first row
    // and the next key the last: rows 0 and 3 in a list of 4.
    connect(prevInstrumentAction.get(), &QAction::triggered, this, [this] {
        QListWidget* list = &widgets.instrumentList;
        if (list->count() == 0) return;
        if (list->currentRow() == -1)
            list->setCurrentRow(0);
        else if (list->currentRow() > 0)
            list->setCurrentRow(list->currentRow() - 1);
    });
    connect(nextInstrumentAction.get(), &QAction::triggered, this, [this] {
        QListWidget* list = &widgets.instrumentList;
        if (list->count() == 0) return;
        if (list->currentRow() == -1)
            list->setCurrentRow(list->count() - 1);
        else if (list->currentRow() < list->count() - 1)
            list->setCurrentRow(list->currentRow() + 1);
    });
    // setValue clamps to the box's range, so the ends need no check here. The box is the context
    // of the connection, which ends with it.
    auto stepBy = [this](QAction* action, QSpinBox* box, int delta) {
        connect(action, &QAction::triggered, box, [box, delta] { box->setValue(box->value() + delta); });
    };
    stepBy(incPtnSizeAction.get(), &widgets.patternSizeBox, 1);
    stepBy(decPtnSizeAction.get(), &widgets.patternSizeBox, -1);
    stepBy(incEditStepAction.get(), &widgets.editableStepBox, 1);
    stepBy(decEditStepAction.get(), &widgets.editableStepBox, -1);
    stepBy(jamVolumeUpAction.get(), &widgets.volumeBox, 1);
    stepBy(jamVolumeDownAction.get(), &widgets.volumeBox, -1);
    // An index outside the items would leave no song chosen, so it is checked here, unlike in the
    // spin boxes. With 3 songs at index 2, next gives 3 and is dropped; an empty box gives -1 + 1
    // = 0, which is not below the count 0.
    auto stepSong = [this](QAction* action, int delta) {
        connect(action, &QAction::triggered, this, [this, delta] {
            QComboBox* songs = &widgets.songBox;
            if (!songs->isEnabled()) return;
            const int index = songs->currentIndex() + delta;
            if (index >= 0 && index < songs->count()) songs->setCurrentIndex(index);
        });
    };
    stepSong(prevSongAction.get(), -1);
    stepSong(nextSongAction.get(), 1);
}

void KeyboardActions::setShortcuts(const KeyboardShortcuts& keys)
{
    // An id without an entry still has its key set, so one given by an earlier call doesn't
    // linger.
    auto key = [&keys](ShortcutAction id) {
        const auto found = keys.find(id);
        return toKeySequence(found == keys.end() ? std::string() : found->second);
    };
    using S = ShortcutAction;
    octaveUpAction->setShortcut(key(S::OCTAVE_UP));
    octaveDownAction->setShortcut(key(S::OCTAVE_DOWN));
    focusOnPatternShortcut->setKey(key(S::FOCUS_ON_PATTERN));
    focusOnOrderShortcut->setKey(key(S::FOCUS_ON_ORDER));
    focusOnInstrumentShortcut->setKey(key(S::FOCUS_ON_INSTRUMENT));

    const std::pair<QAction*, S> ownActions[] = {
        {playAndStopAction.get(), S::PLAY_AND_STOP},
        {playStepAction.get(), S::PLAY_STEP},
        {goToPrevOrderAction.get(), S::GO_TO_PREV_ORDER},
        {goToNextOrderAction.get(), S::GO_TO_NEXT_ORDER},
        {prevInstrumentAction.get(), S::PREV_INSTRUMENT},
        {nextInstrumentAction.get(), S::NEXT_INSTRUMENT},
        {incPtnSizeAction.get(), S::INC_PTN_SIZE},
        {decPtnSizeAction.get(), S::DEC_PTN_SIZE},
        {incEditStepAction.get(), S::INC_EDIT_STEP},
        {decEditStepAction.get(), S::DEC_EDIT_STEP},
        {prevSongAction.get(), S::PREV_SONG},
        {nextSongAction.get(), S::NEXT_SONG},
        {jamVolumeUpAction.get(), S::JAM_VOLUME_UP},
        {jamVolumeDownAction.get(), S::JAM_VOLUME_DOWN},
    };
    for (const auto& [action, id] : ownActions)
        action->setShortcut(key(id));
    for (const auto& [action, id] : widgets.keyedActions)
        action->setShortcut(key(id));

    widgets.orderList.onShortcutUpdated();
    widgets.patternEditor.onShortcutUpdated();
}

// The pointers stay owned by this object. The actions keep the context from attachToEditors, so in
// a window that adds them the keys work from its children too.
QList<QAction*> KeyboardActions::octaveActions() const { return {octaveUpAction.get(), octaveDownAction.get()}; }

QList<QAction*> KeyboardActions::editorWindowActions() const
{
    return {octaveUpAction.get(), octaveDownAction.get(), jamVolumeUpAction.get(), jamVolumeDownAction.get()};
}
