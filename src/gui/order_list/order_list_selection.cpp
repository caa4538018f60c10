/*
 * Keeps a block as two sorted corners, so that a containment test is a pair of range checks.
 */
#include "gui/order_list/order_list_selection.hpp"

#include <algorithm>

void OrderListSelection::span(const OrderListCell& a, const OrderListCell& b)
{
    topLeft = {std::min(a.track, b.track), std::min(a.order, b.order)};
    bottomRight = {std::max(a.track, b.track), std::max(a.order, b.order)};
}

void OrderListSelection::clear()
{
    topLeft = {};
    bottomRight = {};
}

bool OrderListSelection::contains(int track, int order) const
{
    // The exists() test keeps the corners of an empty selection from matching the cell (-1, -1).
    return exists() && topLeft.track <= track && track <= bottomRight.track && topLeft.order <= order &&
           order <= bottomRight.order;
}
