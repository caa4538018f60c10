#pragma once

#include "gui/widgets/order_list_cell.hpp"

/// The rectangular block of cells selected in the order list, kept as its top-left and
/// bottom-right corners; both corners are (-1, -1) while nothing is selected.
class OrderListSelection
{
public:
    /// The block spanned by two cells, whichever corners they are.
    void span(const OrderListCell& a, const OrderListCell& b);
    void clear();

    /// Something is selected (the top-left corner is a cell).
    bool exists() const { return topLeft.isCell(); }
    bool contains(int track, int order) const;
    bool contains(const OrderListCell& cell) const { return contains(cell.track, cell.order); }

    const OrderListCell& getTopLeft() const { return topLeft; }
    const OrderListCell& getBottomRight() const { return bottomRight; }

private:
    OrderListCell topLeft;
    OrderListCell bottomRight;
};
