#pragma once

#include "gui/order_list/order_list_selection.hpp"
#include "gui/widgets/order_list_cell.hpp"

/// Which entries of the order list's context menu can be chosen ("Clone Order" always can).
struct OrderListMenuState
{
    bool insert = true;
    bool remove = true;
    bool duplicate = true;
    bool clonePatterns = true;
    bool moveUp = true;
    bool moveDown = true;
    bool copy = true;
    bool paste = true;
};

/// The menu's entries for the cell `pos` (which may be a header, an order number or
/// nothing), in a song of `orderCount` orders.
OrderListMenuState orderListMenuState(const OrderListCell& pos, bool canAddOrder, int orderCount,
                                      bool clipboardHoldsOrders, const OrderListSelection& selection);
