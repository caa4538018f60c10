/*
 * The constructor checks that the order exists and that the song has room, so redo can insert
 * without checks of its own. Redo gives the new order the pattern numbers of its source, and undo
 * deletes just that order.
 */
#include "controller/duplicate_order_command.hpp"

#include "controller/order_checks.hpp"
#include "model/song.hpp"

DuplicateOrderCommand::DuplicateOrderCommand(std::weak_ptr<Module> module, int songNumber, int orderNumber)
    : AbstractCommand(CommandId::DUPLICATE_ORDER), song(std::move(module), songNumber), order(orderNumber)
{
    this->song.visitSong([orderNumber](const Song& target) {
        checkOrderExists(target, orderNumber);
        checkRoomForNewOrder(target);
    });
}

void DuplicateOrderCommand::redo()
{
    song.visitSong([this](Song& target) {
        target.insertOrderBelow(order);
        for (const TrackDescriptor& descriptor : target.getTrackDescriptors()) {
            Track& track = target.getTrack(descriptor.number);
            // Duplicating order 2 inserts order 3, so the source keeps its index and can still be
            // read here.
            track.registerPatternToOrder(order + 1, track.getOrderCell(order).patternNumber);
        }
    });
}

void DuplicateOrderCommand::undo()
{
    song.visitSong([this](Song& target) { target.deleteOrder(order + 1); });
}
