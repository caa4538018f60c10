#include "controller/insert_order_below_command.hpp"

#include "controller/order_checks.hpp"
#include "model/song.hpp"

InsertOrderBelowCommand::InsertOrderBelowCommand(std::weak_ptr<Module> module, int song, int order)
    : AbstractCommand(CommandId::INSERT_ORDER_BELOW), song(std::move(module), song), order(order)
{
    this->song.visitSong([order](const Song& target) {
        if (order != -1) checkOrderExists(target, order);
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
