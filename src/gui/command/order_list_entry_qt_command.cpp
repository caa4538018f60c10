#include "gui/command/order_list_entry_qt_command.hpp"

namespace gui_command_impl
{
OrderListEntryQtCommand::OrderListEntryQtCommand(int commandId, OrderListMirrorTarget* panel, bool redrawAll,
                                                 const OrderListCell& position, bool secondEntry)
    : MirrorEntryQtCommand(commandId, panel, redrawAll, position, secondEntry)
{}
}  // namespace gui_command_impl
