#pragma once

#include <QList>
#include <QObject>
#include <memory>
#include <utility>
#include <vector>
#include "settings/shortcut_action.hpp"

class OrderListEditor;
class PatternEditor;
class QAction;
class QComboBox;
class QListWidget;
class QShortcut;
class QSpinBox;
class QWidget;

/// The window's keyboard-only actions and shortcuts (octave, focus, play and stop, step,
/// order, instrument, pattern size, edit step, song and jam volume keys) and the keys of
/// every configurable action. Where each key is active is fixed when it is attached:
/// inside either editor, or while the instrument list or an editor's panel has the focus
/// itself; the focus keys work anywhere in the window.
class KeyboardActions : public QObject
{
    Q_OBJECT

public:
    /// The widgets the keys act on or in.
    struct Widgets
    {
        OrderListEditor& orderList;
        PatternEditor& patternEditor;
        QListWidget& instrumentList;
        QSpinBox& patternSizeBox;
        QSpinBox& editableStepBox;
        QSpinBox& volumeBox;
        QComboBox& songBox;
        /// The menus' play actions, which also act from the list and the editors' panels:
        /// Play first, then the others.
        std::vector<QAction*> playActions;
        /// The menus' actions with a configurable key.
        std::vector<std::pair<QAction*, ShortcutAction>> keyedActions;
    };

    /// `window` is where the focus keys work.
    KeyboardActions(QWidget& window, Widgets widgetsUsed);
    ~KeyboardActions() override;

    /// Sets every configurable key; a key not in `keys` is none.
    void setShortcuts(const KeyboardShortcuts& keys);

    /// The octave keys, for another window that plays notes.
    QList<QAction*> octaveActions() const;
    /// The octave and jam volume keys, for the instrument editor windows.
    QList<QAction*> editorWindowActions() const;

signals:
    void octaveChangeRequested(bool isUp);
    void playAndStopRequested();
    void playStepRequested();
    /// The focus key of the instrument list moved the focus there.
    void instrumentListFocused();
    /// The Insert key on the instrument list.
    void insertInstrumentRequested();

private:
    Widgets widgets;
    std::unique_ptr<QAction> octaveUpAction, octaveDownAction;
    std::unique_ptr<QShortcut> focusOnPatternShortcut, focusOnOrderShortcut, focusOnInstrumentShortcut;
    std::unique_ptr<QShortcut> insertInstrumentShortcut;
    std::unique_ptr<QAction> playAndStopAction, playStepAction, goToPrevOrderAction, goToNextOrderAction,
        prevInstrumentAction, nextInstrumentAction, incPtnSizeAction, decPtnSizeAction, incEditStepAction,
        decEditStepAction, prevSongAction, nextSongAction, jamVolumeUpAction, jamVolumeDownAction;

    void attachToEditors(QAction& action);
    void attachToListAndEditors(QAction& action);
    void connectKeys();
};
