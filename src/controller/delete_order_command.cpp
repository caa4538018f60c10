/*
 * Saves the order's cells at construction, deletes the order on redo, and on undo inserts an order
 * and registers the saved patterns in it.
 */
#include "controller/delete_order_command.hpp"

#include <stdexcept>
#include "controller/order_checks.hpp"
#include "model/song.hpp"

DeleteOrderCommand::DeleteOrderCommand(std::weak_ptr<Module> module, int songNumber, int orderNumber)
    : AbstractCommand(CommandId::DELETE_ORDER), song(std::move(module), songNumber), order(orderNumber)
{
    savedCells = this->song.visitSong([orderNumber](const Song& target) {
        checkOrderExists(target, orderNumber);
        if (target.getOrderSize() < 2) throw std::length_error("The only order of a song is not deleted.");
        return target.getOrderData(orderNumber);
    });
}

void DeleteOrderCommand::redo()
{
    song.visitSong([this](Song& target) { target.deleteOrder(order); });
}

void DeleteOrderCommand::undo()
{
    song.visitSong([this](Song& target) {
        // Inserting below `order - 1` puts the new order back at `order`: order 3 returns by an
        // insertion below 2. For order 0 the argument is -1.
        target.insertOrderBelow(order - 1);
        for (const OrderCell& cell : savedCells)
            target.getTrack(cell.track.number).registerPatternToOrder(cell.order, cell.patternNumber);
    });
}
