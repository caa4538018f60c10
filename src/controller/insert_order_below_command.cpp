#include "controller/insert_order_below_command.hpp"

#include "controller/order_checks.hpp"
#include "model/song.hpp"

InsertOrderBelowCommand::InsertOrderBelowCommand(std::weak_ptr<Module> module, int newSong, int newOrder)
    : AbstractCommand(CommandId::INSERT_ORDER_BELOW), song(std::move(module), newSong), order(newOrder)
{
    this->song.visitSong([newOrder](const Song& target) {
        if (newOrder != -1) checkOrderExists(target, newOrder);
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
    song.visitSong([this](Song& target) { target.deleteOrder(order + 1); });
}
