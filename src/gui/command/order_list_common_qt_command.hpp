#pragma once

#include "gui/command/mirror_qt_command.hpp"
#include "gui/command/order_list_mirror_target.hpp"

namespace gui_command_impl
{
/// The order list's mirror commands: undo and redo refresh the order list (its cursor
/// kept inside the song, the order change announced, then a repaint of the texts, and
/// with `redrawAll` of the backgrounds too). They never merge.
class OrderListCommonQtCommand : public MirrorQtCommand<OrderListMirrorTarget>
{
public:
    OrderListCommonQtCommand(int newCommandId, OrderListMirrorTarget* panel, bool newRedrawAll);
    void undo() override;
    void redo() override;

private:
    void refresh();
};
}  // namespace gui_command_impl
