/*
 * Checks a song before an order command edits it, and reports a refusal by throwing.
 */
#include "controller/order_checks.hpp"

#include <cstddef>
#include <stdexcept>
#include "model/song.hpp"

void checkOrderExists(const Song& song, int order)
{
    // With 4 orders, 3 passes and 4 throws; the sign is tested before the cast to an unsigned
    // type.
    if (order < 0 || static_cast<std::size_t>(order) >= song.getOrderSize())
        throw std::out_of_range("The song has no such order.");
}

void checkRoomForNewOrder(const Song& song)
{
    if (!song.canAddNewOrder()) throw std::length_error("The song cannot take another order.");
}

void checkFreePatternOnEveryTrack(const Song& song)
{
    // One track without a free pattern is enough to refuse.
    for (const TrackDescriptor& descriptor : song.getTrackDescriptors()) {
        if (song.getTrack(descriptor.number).findFreePattern() == Track::noFreePattern)
            throw std::length_error("A track has no free pattern.");
    }
}
