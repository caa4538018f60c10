#include "controller/move_order_command.hpp"

#include "controller/order_checks.hpp"
#include "model/song.hpp"

MoveOrderCommand::MoveOrderCommand(std::weak_ptr<Module> module, int song, int order, bool up)
    : AbstractCommand(CommandId::MOVE_ORDER), song(std::move(module), song), order(order), up(up)
{
    this->song.visitSong([order, up](const Song& target) {
        checkOrderExists(target, order);
        checkOrderExists(target, up ? order - 1 : order + 1);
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
