#include "controller/duplicate_order_command.hpp"

#include "controller/order_checks.hpp"
#include "model/song.hpp"

DuplicateOrderCommand::DuplicateOrderCommand(std::weak_ptr<Module> module, int newSong, int newOrder)
    : AbstractCommand(CommandId::DUPLICATE_ORDER), song(std::move(module), newSong), order(newOrder)
{
    this->song.visitSong([newOrder](const Song& target) {
        checkOrderExists(target, newOrder);
        checkRoomForNewOrder(target);
    });
}

void DuplicateOrderCommand::redo()
{
    song.visitSong([this](Song& target) {
        target.insertOrderBelow(order);
        for (const TrackDescriptor& descriptor : target.getTrackDescriptors()) {
            Track& track = target.getTrack(descriptor.number);
            track.registerPatternToOrder(order + 1, track.getOrderCell(order).patternNumber);
        }
    });
}

void DuplicateOrderCommand::undo()
{
    song.visitSong([this](Song& target) { target.deleteOrder(order + 1); });
}
