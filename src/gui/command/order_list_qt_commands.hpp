#pragma once

#include "gui/command/mirror_qt_command_redraw.hpp"
#include "gui/command/order_list_common_qt_command.hpp"
#include "gui/command/order_list_entry_qt_command.hpp"

namespace gui_command_impl
{
template <CommandId Id, bool RedrawAll>
using OrderListCommonQtCommandRedraw = MirrorQtCommandRedraw<OrderListCommonQtCommand, Id, RedrawAll>;
template <CommandId Id, bool RedrawAll>
using OrderListEntryQtCommandRedraw = MirrorQtCommandRedraw<OrderListEntryQtCommand, Id, RedrawAll>;

// The order list's mirrors, one per CommandId; those that change the number or the
// place of orders redraw the backgrounds as well.
using SetPatternToOrderQtCommand = OrderListEntryQtCommandRedraw<SET_PATTERN_TO_ORDER, false>;
using InsertOrderBelowQtCommand = OrderListCommonQtCommandRedraw<INSERT_ORDER_BELOW, true>;
using DeleteOrderQtCommand = OrderListCommonQtCommandRedraw<DELETE_ORDER, true>;
using PasteCopiedDataToOrderQtCommand = OrderListCommonQtCommandRedraw<PASTE_COPIED_DATA_TO_ORDER, false>;
using DuplicateOrderQtCommand = OrderListCommonQtCommandRedraw<DUPLICATE_ORDER, true>;
using MoveOrderQtCommand = OrderListCommonQtCommandRedraw<MOVE_ORDER, false>;
using ClonePatternsQtCommand = OrderListCommonQtCommandRedraw<CLONE_PATTERNS, false>;
using CloneOrderQtCommand = OrderListCommonQtCommandRedraw<CLONE_ORDER, true>;
}  // namespace gui_command_impl
