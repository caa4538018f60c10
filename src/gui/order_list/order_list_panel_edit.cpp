/*
 * Applies the user's edits to the order list and builds the context menu that offers them. An edit
 * goes through runMirroredEdit, which gets one closure that changes the core and one that creates
 * the matching Qt undo command. Limits such as the last remaining order are checked before that
 * call, so a refused edit touches neither the core nor the undo stack. Cells carry column indices
 * of the shown tracks, while the core wants track numbers, so trackAt converts them on the way.
 */
#include <QIcon>
#include <QMenu>
#include "controller/halvor_quintet.hpp"
#include "gui/command/order_list_qt_commands.hpp"
#include "gui/command/run_mirrored_edit.hpp"
#include "gui/order_list/order_copy_text.hpp"
#include "gui/order_list/order_list_menu_state.hpp"
#include "gui/order_list/order_list_panel.hpp"
#include "gui/seams/clipboard_seam.hpp"
#include "gui/widgets/to_key_sequence.hpp"
#include "settings/configuration.hpp"

using namespace gui_command_impl;

// Mirror has to be named by the caller and needs a constructor that takes just the panel; Edit is
// deduced. An edit whose command needs more arguments, like setPatternDigit, calls runMirroredEdit
// itself.
template <class Mirror, class Edit>
bool OrderListPanel::runEdit(Edit&& edit)
{
    return runMirroredEdit(*core, commandStack, std::forward<Edit>(edit), [this] { return new Mirror(this); });
}

// ---- Pattern numbers ----

void OrderListPanel::setPatternDigit(int digit)
{
    // Read before entryCount advances. Typing 1 and then A sends digit 1 with false, then digit 10
    // with true.
    const bool secondEntry = entryCount == 1;
    const int track = trackAt(cursorCell.track);
    const OrderListCell position = cursorCell;
    const bool done = runMirroredEdit(
        *core, commandStack, [&] { core->setPatternToOrder(songNumber, track, cursorCell.order, digit, secondEntry); },
        // A mirror is pushed only for a new entry of the history, which is then the
        // first digit of its value as far as the undo stack is concerned.
        [&] { return new SetPatternToOrderQtCommand(this, position, false); });
    // An edit that was not done leaves entryCount alone, so the next key still counts as the same
    // digit.
    if (!done) return;
    // The count flips between 0 and 1. After the second digit the cursor steps to the next order
    // so that typing can go on; in follow mode it stays, because playback decides the row.
    entryCount = (entryCount + 1) % 2;
    if (entryCount == 0 && !isPlayingInFollowMode()) moveCursorOrders(1);
}

// ---- Orders ----

void OrderListPanel::insertOrderBelow()
{
    if (!core->canAddNewOrder(songNumber)) return;
    runEdit<InsertOrderBelowQtCommand>([&] { core->insertNewOrder(songNumber, cursorCell.order); });
}

void OrderListPanel::deleteOrder()
{
    // The song keeps at least one order.
    if (orderCount() <= 1) return;
    runEdit<DeleteOrderQtCommand>([&] { core->deleteOrder(songNumber, cursorCell.order); });
}

void OrderListPanel::onDuplicatePressed()
{
    runEdit<DuplicateOrderQtCommand>([&] { core->duplicateOrder(songNumber, cursorCell.order); });
}

void OrderListPanel::onMoveOrderPressed(bool isUp)
{
    // The first order cannot go up and the last cannot go down: with 8 orders, order 7 is refused
    // for a move down.
    if (isUp ? cursorCell.order == 0 : cursorCell.order == orderCount() - 1) return;
    runEdit<MoveOrderQtCommand>([&] { core->moveOrder(songNumber, cursorCell.order, isUp); });
}

void OrderListPanel::onCloneOrderPressed()
{
    runEdit<CloneOrderQtCommand>([&] { core->cloneOrder(songNumber, cursorCell.order); });
}

void OrderListPanel::clonePatterns(const OrderListCell& pos)
{
    // An existing selection wins over pos. Without one, pos is both corners and a single cell is
    // cloned; a pos that is not a cell then does nothing.
    OrderListCell topLeft = pos;
    OrderListCell bottomRight = pos;
    if (selection.exists()) {
        topLeft = selection.getTopLeft();
        bottomRight = selection.getBottomRight();
    } else if (!pos.isCell()) {
        return;
    }
    // Column indices become track numbers here: with tracks 0, 2 and 5 shown, columns 1 to 2 give
    // tracks 2 to 5.
    const int beginTrack = trackAt(topLeft.track);
    const int endTrack = trackAt(bottomRight.track);
    runEdit<ClonePatternsQtCommand>(
        [&] { core->clonePatterns(songNumber, topLeft.order, beginTrack, bottomRight.order, endTrack); });
}

// ---- Clipboard ----

void OrderListPanel::copySelectedCells()
{
    if (!selection.exists()) return;
    // The block spans track numbers, so tracks hidden between the corners are copied too.
    const int first = trackAt(selection.getTopLeft().track);
    const int last = trackAt(selection.getBottomRight().track);
    std::vector<std::vector<int>> rows;
    // Both corners are inclusive: orders 2 to 4 over tracks 1 to 3 give three rows of three
    // numbers.
    for (int order = selection.getTopLeft().order; order <= selection.getBottomRight().order; ++order) {
        const std::vector<OrderCell> cells = core->getOrderData(songNumber, order);
        std::vector<int>& row = rows.emplace_back();
        for (int track = first; track <= last; ++track) {
            row.push_back(cells.at(static_cast<std::size_t>(track)).patternNumber);
        }
    }
    ClipboardSeam::instance().setText(order_copy_text::encode(rows));
}

void OrderListPanel::pasteCopiedCells(const OrderListCell& pos)
{
    // The clipboard is decoded anew although the menu has already looked at it, since its text may
    // have changed while the menu was open.
    const std::optional<order_copy_text::TextRows> rows = order_copy_text::decode(ClipboardSeam::instance().text());
    if (!rows || !pos.isCell()) return;
    const int track = trackAt(pos.track);
    runEdit<PasteCopiedDataToOrderQtCommand>(
        [&] { core->pasteCopiedDataToOrder(songNumber, track, pos.order, *rows); });
}

// ---- Context menu ----

std::unique_ptr<QMenu> OrderListPanel::buildContextMenu(const OrderListCell& pos)
{
    const OrderListMenuState state =
        orderListMenuState(pos, core->canAddNewOrder(songNumber), orderCount(),
                           order_copy_text::looksLikeOrderBlock(ClipboardSeam::instance().text()), selection);
    const KeyboardShortcuts shortcuts = config->getKeyboardShortcuts();
    // An action without a configured shortcut gets an empty key sequence, which leaves the menu
    // entry without a key.
    auto keyOf = [&shortcuts](ShortcutAction action) {
        const auto found = shortcuts.find(action);
        return found == shortcuts.end() ? QKeySequence() : toKeySequence(found->second);
    };

    auto menu = std::make_unique<QMenu>(this);
    // The menu owns the actions and is also the context of the connections, so both end with it.
    // The slots outlive this function and must not capture its locals by reference.
    auto add = [&menu](const QString& text, const char* icon, bool enabled, auto slot) {
        QAction* action = menu->addAction(text);
        if (icon) action->setIcon(QIcon(icon));
        action->setEnabled(enabled);
        QObject::connect(action, &QAction::triggered, menu.get(), slot);
        return action;
    };
    // The entries for whole orders act on the cursor's row, not on the clicked one; pos matters to
    // Clone Patterns and Paste, which capture it by value.
    add(tr("&Insert Order"), ":/icon/insert_order", state.insert, [this] { insertOrderBelow(); });
    add(tr("&Remove Order"), ":/icon/remove_order", state.remove, [this] { deleteOrder(); });
    QAction* duplicate =
        add(tr("&Duplicate Order"), ":/icon/duplicate_order", state.duplicate, [this] { onDuplicatePressed(); });
    duplicate->setShortcut(keyOf(ShortcutAction::DUPLICATE_ORDER));
    duplicate->setShortcutVisibleInContextMenu(true);
    QAction* clone = add(tr("&Clone Patterns"), nullptr, state.clonePatterns, [this, pos] { clonePatterns(pos); });
    clone->setShortcut(keyOf(ShortcutAction::CLONE_PATTERNS));
    clone->setShortcutVisibleInContextMenu(true);
    QAction* cloneOrder = add(tr("Clone &Order"), nullptr, true, [this] { onCloneOrderPressed(); });
    cloneOrder->setShortcut(keyOf(ShortcutAction::CLONE_ORDER));
    cloneOrder->setShortcutVisibleInContextMenu(false);
    menu->addSeparator();
    add(tr("Move Order &Up"), ":/icon/order_up", state.moveUp, [this] { onMoveOrderPressed(true); });
    add(tr("Move Order Do&wn"), ":/icon/order_down", state.moveDown, [this] { onMoveOrderPressed(false); });
    menu->addSeparator();
    QAction* copy = add(tr("Cop&y"), ":/icon/copy", state.copy, [this] { copySelectedCells(); });
    copy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    copy->setShortcutVisibleInContextMenu(true);
    QAction* paste = add(tr("&Paste"), ":/icon/paste", state.paste, [this, pos] { pasteCopiedCells(pos); });
    paste->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
    paste->setShortcutVisibleInContextMenu(true);
    return menu;
}

void OrderListPanel::showContextMenu(const OrderListCell& pos, const QPoint& point)
{
    // exec blocks until the menu closes, so the local owner keeps it alive while a chosen action
    // runs and deletes it afterwards.
    const std::unique_ptr<QMenu> menu = buildContextMenu(pos);
    menu->exec(mapToGlobal(point));
}
