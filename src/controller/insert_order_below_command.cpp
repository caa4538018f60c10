/*
 * Undoable insertion of an order: the constructor makes the checks, and redo and undo then change
 * the song directly.
 */
#include "controller/insert_order_below_command.hpp"

#include "controller/order_checks.hpp"
#include "model/song.hpp"

InsertOrderBelowCommand::InsertOrderBelowCommand(std::weak_ptr<Module> module, int songNumber, int orderNumber)
    : AbstractCommand(CommandId::INSERT_ORDER_BELOW), song(std::move(module), songNumber), order(orderNumber)
{
    this->song.visitSong([orderNumber](const Song& target) {
        if (orderNumber != -1) checkOrderExists(target, orderNumber);
        checkRoomForNewOrder(target);
        checkFreePatternOnEveryTrack(target);
    });
}

void InsertOrderBelowCommand::redo()
{
    song.visitSong([this](Song& target) { target.insertOrderBelow(order); });
}

void InsertOrderBelowCommand::undo()
{
    // The inserted order stands at order + 1: 5 after inserting below 4, and 0 for -1.
    song.visitSong([this](Song& target) { target.deleteOrder(order + 1); });
}
