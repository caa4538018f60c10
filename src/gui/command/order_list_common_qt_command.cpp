#include "gui/command/order_list_common_qt_command.hpp"

#include "gui/order_list/order_list_panel.hpp"

namespace gui_command_impl
{
OrderListCommonQtCommand::OrderListCommonQtCommand(int commandId, OrderListPanel* panel, bool redrawAll)
    : MirrorQtCommand(commandId, panel, redrawAll)
{}

void OrderListCommonQtCommand::undo() { refresh(); }

void OrderListCommonQtCommand::redo() { refresh(); }

void OrderListCommonQtCommand::refresh()
{
    editorPanel->onOrderEdited();
    editorPanel->redrawForPatternChange(redrawAll);
}
}  // namespace gui_command_impl
