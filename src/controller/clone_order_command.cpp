/*
 * Inserts an order below the given one and fills it with a copy of each track's pattern. The
 * constructor makes the checks up front, before redo changes anything. Both redo and undo address
 * the new order as `order + 1`.
 */
#include "controller/clone_order_command.hpp"

#include "controller/order_checks.hpp"
#include "model/song.hpp"

CloneOrderCommand::CloneOrderCommand(std::weak_ptr<Module> module, int songNumber, int orderNumber)
    : AbstractCommand(CommandId::CLONE_ORDER), song(std::move(module), songNumber), order(orderNumber)
{
    this->song.visitSong([orderNumber](const Song& target) {
        checkOrderExists(target, orderNumber);
        checkRoomForNewOrder(target);
        checkFreePatternOnEveryTrack(target);
    });
}

void CloneOrderCommand::redo()
{
    song.visitSong([this](Song& target) {
        // Must precede the loop, which registers into the new place: cloning order 4 fills order
        // 5.
        target.insertOrderBelow(order);
        for (const TrackDescriptor& descriptor : target.getTrackDescriptors()) {
            Track& track = target.getTrack(descriptor.number);
            const int source = track.getOrderCell(order).patternNumber;
            // Registering the source hands the new order's free pattern back, so the
            // clone finds it again and copies the source into it.
            track.registerPatternToOrder(order + 1, source);
            track.registerPatternToOrder(order + 1, track.clonePattern(source));
        }
    });
}

void CloneOrderCommand::undo()
{
    song.visitSong([this](Song& target) {
        for (const TrackDescriptor& descriptor : target.getTrackDescriptors()) {
            Track& track = target.getTrack(descriptor.number);
            Pattern& copy = track.getPatternFromOrder(order + 1);
            // Empties a pattern only if it differs from the source and is used once; one that is
            // also used elsewhere keeps its steps.
            if (copy.getNumber() != track.getOrderCell(order).patternNumber && copy.getUsedCount() == 1) copy.clear();
        }
        // Comes last because the loop finds the copies through this order.
        target.deleteOrder(order + 1);
    });
}
