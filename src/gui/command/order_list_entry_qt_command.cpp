/*
 * Hands an entry's cell and second-character flag to the mirror template, which does the merging
 * and the reset on undo.
 */
#include "gui/command/order_list_entry_qt_command.hpp"

namespace gui_command_impl
{
OrderListEntryQtCommand::OrderListEntryQtCommand(int newCommandId, OrderListMirrorTarget* panel, bool newRedrawAll,
                                                 const OrderListCell& position, bool secondEntry)
    : MirrorEntryQtCommand(newCommandId, panel, newRedrawAll, position, secondEntry)
{}
}  // namespace gui_command_impl
