/*
 * Starts with every entry enabled and lets each condition only switch entries off, so the checks
 * can run in any order.
 */
#include "gui/order_list/order_list_menu_state.hpp"

OrderListMenuState orderListMenuState(const OrderListCell& pos, bool canAddOrder, int orderCount,
                                      bool clipboardHoldsOrders, const OrderListSelection& selection)
{
    OrderListMenuState state;
    if (!pos.isCell()) {
        state.remove = state.clonePatterns = state.moveUp = state.moveDown = state.copy = state.paste = false;
    }
    if (!canAddOrder) {
        state.insert = state.duplicate = state.moveUp = state.moveDown = state.copy = state.paste = false;
    }
    if (!clipboardHoldsOrders) state.paste = false;
    // Keeps the song's last remaining order from being removed.
    if (orderCount == 1) state.remove = false;
    // Copying acts on the selection, so the menu has to be opened inside it.
    if (!selection.exists() || !selection.contains(pos)) state.copy = false;
    if (pos.order == 0) state.moveUp = false;
    if (pos.order == orderCount - 1) state.moveDown = false;
    return state;
}
