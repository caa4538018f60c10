#pragma once

#include <memory>
#include <vector>
#include "controller/abstract_command.hpp"
#include "controller/song_reference.hpp"
#include "model/order_cell.hpp"

class Song;

/// Gives every cell of a block of the order list a copy of its pattern: each copy
/// goes into a free pattern of its track and is registered in the cell in place of
/// the source. The undo empties the copies and registers the sources again.
class ClonePatternsCommand final : public AbstractCommand
{
public:
    /// Both ranges are inclusive. std::out_of_range for an order or track that does
    /// not exist, std::invalid_argument for a range that ends before it begins; a
    /// track without a free pattern for every copy raises std::length_error at the
    /// first redo, with nothing changed.
    ClonePatternsCommand(std::weak_ptr<Module> module, int songNumber, int firstOrderNumber, int firstTrackNumber,
                         int lastOrderNumber, int lastTrackNumber);

    void redo() override;
    void undo() override;

private:
    SongReference song;
    int firstOrder;
    int firstTrack;
    int lastOrder;
    int lastTrack;
    /// The cells of the range as they were before, order by order, track by track.
    std::vector<OrderCell> savedCells;

    /// Puts back the first `count` cells of the range, in order and track order.
    void restoreCells(Song& target, std::size_t count) const;
};
