#include "controller/move_order_command.hpp"

#include "controller/order_checks.hpp"
#include "model/song.hpp"

MoveOrderCommand::MoveOrderCommand(std::weak_ptr<Module> module, int newSong, int newOrder, bool newUp)
    : AbstractCommand(CommandId::MOVE_ORDER), song(std::move(module), newSong), order(newOrder), up(newUp)
{
    this->song.visitSong([newOrder, newUp](const Song& target) {
        checkOrderExists(target, newOrder);
        checkOrderExists(target, newUp ? newOrder - 1 : newOrder + 1);
    });
}

void MoveOrderCommand::swap() const
{
    song.visitSong([this](Song& target) {
        if (up)
            target.swapOrder(order - 1, order);
        else
            target.swapOrder(order, order + 1);
    });
}

void MoveOrderCommand::redo() { swap(); }

void MoveOrderCommand::undo() { swap(); }
