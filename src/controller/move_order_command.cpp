/*
 * Swaps two neighbouring orders of a song. The constructor refuses a pair that is not there, so
 * redo and undo can both run the same swap.
 */
#include "controller/move_order_command.hpp"

#include "controller/order_checks.hpp"
#include "model/song.hpp"

MoveOrderCommand::MoveOrderCommand(std::weak_ptr<Module> module, int songNumber, int orderNumber, bool newUp)
    : AbstractCommand(CommandId::MOVE_ORDER), song(std::move(module), songNumber), order(orderNumber), up(newUp)
{
    this->song.visitSong([orderNumber, newUp](const Song& target) {
        checkOrderExists(target, orderNumber);
        // Moving order 0 up asks for order -1, which is refused here.
        checkOrderExists(target, newUp ? orderNumber - 1 : orderNumber + 1);
    });
}

void MoveOrderCommand::swap() const
{
    song.visitSong([this](Song& target) {
        // The smaller order number is passed first in both directions.
        if (up)
            target.swapOrder(order - 1, order);
        else
            target.swapOrder(order, order + 1);
    });
}

void MoveOrderCommand::redo() { swap(); }

void MoveOrderCommand::undo() { swap(); }
