#pragma once

#include <memory>
#include <vector>
#include "controller/abstract_command.hpp"
#include "controller/song_reference.hpp"
#include "model/order_cell.hpp"

/// Deletes an order on every track; the undo puts it back with the pattern each
/// track had there.
class DeleteOrderCommand final : public AbstractCommand
{
public:
    /// std::out_of_range for an order that does not exist; std::length_error for the
    /// song's only order, which is never deleted (its undo would add an order).
    DeleteOrderCommand(std::weak_ptr<Module> module, int songNumber, int orderNumber);

    void redo() override;
    void undo() override;

private:
    SongReference song;
    int order;
    /// One cell per track, in track order.
    std::vector<OrderCell> savedCells;
};
