#pragma once

#include "gui/command/mirror_entry_qt_command.hpp"
#include "gui/command/order_list_common_qt_command.hpp"
#include "gui/widgets/order_list_cell.hpp"

namespace gui_command_impl
{
/// The mirror of a pattern number typed into the order list: its position is the order
/// list's cursor (visible track index and order) at the time of the entry.
class OrderListEntryQtCommand : public MirrorEntryQtCommand<OrderListCommonQtCommand, OrderListCell>
{
public:
    OrderListEntryQtCommand(int newCommandId, OrderListMirrorTarget* panel, bool newRedrawAll,
                            const OrderListCell& position, bool secondEntry);
};
}  // namespace gui_command_impl
