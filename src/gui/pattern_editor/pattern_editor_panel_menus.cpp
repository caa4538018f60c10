// The context menus of the pattern editor panel: one for the cells, one for the track
// headers. Each is built anew for the position it was opened at, and its entries act
// on that position.

#include <QIcon>
#include <QMenu>
#include <QUndoStack>
#include "controller/halvor_quintet.hpp"
#include "gui/pattern_editor/pattern_clipboard_text.hpp"
#include "gui/pattern_editor/pattern_editor_panel.hpp"
#include "gui/seams/clipboard_seam.hpp"
#include "gui/widgets/to_key_sequence.hpp"
#include "settings/configuration.hpp"

namespace
{
// Looks up the key to show beside a menu entry. An action without a configured key yields an empty
// sequence, so the entry simply shows none.
QKeySequence configuredKey(const Configuration& config, ShortcutAction action)
{
    const KeyboardShortcuts keys = config.getKeyboardShortcuts();
    const auto found = keys.find(action);
    return found == keys.end() ? QKeySequence() : toKeySequence(found->second);
}
}  // namespace

// The caller owns the menu, although the panel is its Qt parent; deleting it first takes it off
// the parent, so it is not deleted twice. Which entries are enabled is settled here once and not
// updated while the menu is open.
std::unique_ptr<QMenu> PatternEditorPanel::createPatternContextMenu(const PatternCell& position)
{
    auto menu = std::make_unique<QMenu>(this);
    // The stack is held only while the menu is built. The undo and redo entries lock the weak
    // pointer again when triggered, so an open menu doesn't keep the stack alive.
    const std::shared_ptr<QUndoStack> stack = commandStack.lock();
    // A position outside the cells, or jam mode, disables the entries that edit or copy cells. The
    // track entries depend on noTrack alone and stay usable in jam mode.
    const bool notCell = !core_ || core_->isJamMode() || position.order < 0 || position.track < 0;
    // It isn't enough that a selection exists: the menu must have been opened on a cell inside it.
    // Otherwise an entry would act on a block away from the pointer.
    const bool notSelected =
        !selection.exists() || !isCellSelected(position.track, position.column, position.order, position.step);
    // Judged by the clipboard text at this moment, so foreign text disables the paste entries.
    const bool noBlock = !pattern_clipboard_text::isPatternText(ClipboardSeam::instance().text());
    const bool noTrack = position.track < 0;
    // The panel is the context of the connection, so the action can't run after the panel is gone.
    // The entry is returned so that callers can give it an icon.
    const auto add = [this](QMenu* to, const QString& text, QKeySequence key, bool disabled, auto action) {
        QAction* entry = to->addAction(text);
        entry->setShortcut(key);
        entry->setEnabled(!disabled);
        connect(entry, &QAction::triggered, this, action);
        return entry;
    };
    const auto configured = [this](ShortcutAction action) { return configuredKey(*config, action); };

    QAction* undo =
        add(menu.get(), tr("&Undo"), QKeySequence(Qt::CTRL | Qt::Key_Z), !stack || !stack->canUndo(), [this] {
            // The controller's history and the window's undo stack hold matching entries, so both
            // go back one step together, the controller first. Undoing only one of them would
            // leave the two out of step.
            core_->undo();
            if (auto s = commandStack.lock()) s->undo();
        });
    undo->setIcon(QIcon(":/icon/undo"));
    QAction* redo =
        add(menu.get(), tr("&Redo"), QKeySequence(Qt::CTRL | Qt::Key_Y), !stack || !stack->canRedo(), [this] {
            // Same pairing and order as for undo.
            core_->redo();
            if (auto s = commandStack.lock()) s->redo();
        });
    redo->setIcon(QIcon(":/icon/redo"));
    menu->addSeparator();
    add(menu.get(), tr("&Copy"), QKeySequence(Qt::CTRL | Qt::Key_C), notCell || notSelected, [this] {
        copySelectedCells();
    })->setIcon(QIcon(":/icon/copy"));
    add(menu.get(), tr("Cu&t"), QKeySequence(Qt::CTRL | Qt::Key_X), notCell || notSelected, [this] {
        cutSelectedCells();
    })->setIcon(QIcon(":/icon/cut"));
    // The position is captured by value because the cell passed in by reference may be gone or
    // changed when the entry fires. Pasting starts at the cell under the pointer, not at the
    // cursor, while copy, cut and erase work on the selection.
    add(menu.get(), tr("&Paste"), QKeySequence(Qt::CTRL | Qt::Key_V), notCell || noBlock, [this, position] {
        pasteCopiedCells(position);
    })->setIcon(QIcon(":/icon/paste"));
    QMenu* special = menu->addMenu(tr("Paste Specia&l"));
    add(special, tr("&Mix"), configured(ShortcutAction::PASTE_MIX), notCell || noBlock,
        [this, position] { pasteMixCopiedCells(position); });
    add(special, tr("&Overwrite"), configured(ShortcutAction::PASTE_OVERWRITE), notCell || noBlock,
        [this, position] { pasteOverwriteCopiedCells(position); });
    add(special, tr("&Insert"), configured(ShortcutAction::PASTE_INSERT), notCell || noBlock,
        [this, position] { pasteInsertCopiedCells(position); });
    add(menu.get(), tr("&Erase"), QKeySequence(Qt::Key_Delete), notCell || notSelected,
        [this] { eraseSelectedCells(); });
    // Never disabled, and tied to the cursor instead of the menu's position. Type 1 alternates
    // between the cursor's track and all shown tracks on repeated use.
    add(menu.get(), tr("Select &All"), configured(ShortcutAction::SELECT_ALL), false, [this] { onSelectPressed(1); });
    menu->addSeparator();

    // The entries of the pattern submenu work on the selection, so they share one condition.
    const bool blockOff = notCell || notSelected;
    QMenu* pattern = menu->addMenu(tr("Patter&n"));
    add(pattern, tr("&Interpolate"), configured(ShortcutAction::INTERPOLATE), blockOff,
        [this] { onInterpolatePressed(); });
    add(pattern, tr("&Reverse"), configured(ShortcutAction::REVERSE), blockOff, [this] { onReversePressed(); });
    add(pattern, tr("R&eplace Instrument"), configured(ShortcutAction::REPLACE_INSTRUMENT), blockOff,
        [this] { onReplaceInstrumentPressed(); });
    pattern->addSeparator();
    add(pattern, tr("E&xpand"), configured(ShortcutAction::EXPAND_PATTERN), blockOff, [this] { onExpandPressed(); });
    add(pattern, tr("S&hrink"), configured(ShortcutAction::SHRINK_PATTERN), blockOff, [this] { onShrinkPressed(); });
    pattern->addSeparator();
    QMenu* transpose = pattern->addMenu(tr("&Transpose"));
    // The argument counts semitones, so an octave is 12 of them.
    add(transpose, tr("&Decrease Note"), configured(ShortcutAction::DECREASE_NOTE), blockOff,
        [this] { onNoteTransposePressed(-1); });
    add(transpose, tr("&Increase Note"), configured(ShortcutAction::INCREASE_NOTE), blockOff,
        [this] { onNoteTransposePressed(1); });
    add(transpose, tr("D&ecrease Octave"), configured(ShortcutAction::DECREASE_OCTAVE), blockOff,
        [this] { onNoteTransposePressed(-12); });
    add(transpose, tr("I&ncrease Octave"), configured(ShortcutAction::INCREASE_OCTAVE), blockOff,
        [this] { onNoteTransposePressed(12); });
    QMenu* values = pattern->addMenu(tr("&Change Values"));
    // Fine changes pass 1 and coarse ones 16, which is one step of the upper hex digit: 0x23 plus
    // 16 is 0x33.
    add(values, tr("Fine &Decrease Values"), configured(ShortcutAction::FINE_DECREASE_VALUES), blockOff,
        [this] { onChangeValuesPressed(-1); });
    add(values, tr("Fine &Increase Values"), configured(ShortcutAction::FINE_INCREASE_VALUES), blockOff,
        [this] { onChangeValuesPressed(1); });
    add(values, tr("Coarse D&ecrease Values"), configured(ShortcutAction::COARSE_DECREASE_VALUES), blockOff,
        [this] { onChangeValuesPressed(-16); });
    add(values, tr("Coarse I&ncrease Values"), configured(ShortcutAction::COARSE_INCREASE_VALUES), blockOff,
        [this] { onChangeValuesPressed(16); });
    menu->addSeparator();

    // From here on position.track is an index among the shown tracks; the handlers get it
    // unchanged and not as a track number.
    add(menu.get(), tr("To&ggle Track"), configured(ShortcutAction::TOGGLE_TRACK), noTrack,
        [this, position] { toggleTrack(position.track); });
    add(menu.get(), tr("&Solo Track"), configured(ShortcutAction::SOLO_TRACK), noTrack,
        [this, position] { soloTrack(position.track); });
    menu->addSeparator();
    add(menu.get(), tr("Expand E&ffect Column"), configured(ShortcutAction::EXPAND_EFFECT), noTrack,
        [this, position] { onExpandEffectColumnPressed(position.track); });
    add(menu.get(), tr("Shrin&k Effect Column"), configured(ShortcutAction::SHRINK_EFFECT), noTrack,
        [this, position] { onShrinkEffectColumnPressed(position.track); });
    return menu;
}

// The smaller menu for the track headers. It needs neither the selection nor the clipboard and,
// like the cell menu, belongs to the caller.
std::unique_ptr<QMenu> PatternEditorPanel::createHeaderContextMenu(const PatternCell& position)
{
    auto menu = std::make_unique<QMenu>(this);
    const bool noTrack = position.track < 0;
    QAction* toggle = menu->addAction(tr("To&ggle Track"), this, [this, position] { toggleTrack(position.track); });
    toggle->setShortcut(configuredKey(*config, ShortcutAction::TOGGLE_TRACK));
    QAction* solo = menu->addAction(tr("&Solo Track"), this, [this, position] { soloTrack(position.track); });
    solo->setShortcut(configuredKey(*config, ShortcutAction::SOLO_TRACK));
    QAction* unmute = menu->addAction(tr("&Unmute All Tracks"), this, [this] { onUnmuteAllPressed(); });
    // Off a track all three are disabled, including the one for unmuting, though that one doesn't
    // use the position.
    for (QAction* entry : {toggle, solo, unmute})
        entry->setEnabled(!noTrack);
    return menu;
}

void PatternEditorPanel::showPatternContextMenu(const PatternCell& position, QPoint point)
{
    if (!core_ || !songReady) return;
    // exec blocks until the menu closes, and the temporary pointer lives to the end of the
    // statement, so the menu is destroyed only after the chosen entry has run. The point is in
    // panel coordinates and has to be mapped to the screen.
    createPatternContextMenu(position)->exec(mapToGlobal(point));
}

void PatternEditorPanel::openPatternContextMenu(const PatternCell& cell, QPoint point)
{
    showPatternContextMenu(cell, point);
}

void PatternEditorPanel::openHeaderContextMenu(const PatternCell& cell, QPoint point)
{
    // Tested here because this method builds its menu directly and doesn't pass through
    // showPatternContextMenu.
    if (!core_ || !songReady) return;
    createHeaderContextMenu(cell)->exec(mapToGlobal(point));
}
