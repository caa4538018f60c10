#pragma once

/// A position in the order list. `track` is a visible index (an index into the list of
/// shown tracks), -2 the order-number column, -1 none; `order` is an order number, -2 the
/// header band, -1 none.
struct OrderListCell
{
    int track = -1;
    int order = -1;

    /// Both coordinates name a real cell (not a header, an order number or nothing).
    bool isCell() const { return track >= 0 && order >= 0; }
};

inline bool operator==(const OrderListCell& a, const OrderListCell& b)
{
    return a.track == b.track && a.order == b.order;
}

inline bool operator!=(const OrderListCell& a, const OrderListCell& b) { return !(a == b); }
