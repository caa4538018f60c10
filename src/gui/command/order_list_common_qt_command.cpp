/*
 * Undo and redo share one refresh, as neither holds order data of its own to apply.
 */
#include "gui/command/order_list_common_qt_command.hpp"

namespace gui_command_impl
{
OrderListCommonQtCommand::OrderListCommonQtCommand(int newCommandId, OrderListMirrorTarget* panel, bool newRedrawAll)
    : MirrorQtCommand(newCommandId, panel, newRedrawAll)
{}

void OrderListCommonQtCommand::undo() { refresh(); }

void OrderListCommonQtCommand::redo() { refresh(); }

void OrderListCommonQtCommand::refresh()
{
    // The cursor is pulled back inside the song first, so the repaint shows its corrected place.
    editorPanel->onOrderEdited();
    editorPanel->redrawForPatternChange(redrawAll);
}
}  // namespace gui_command_impl
