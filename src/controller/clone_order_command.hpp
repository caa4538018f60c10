#pragma once

#include <memory>
#include "controller/abstract_command.hpp"
#include "controller/song_reference.hpp"

/// Inserts an order below an order that names, on every track, a new copy of the
/// pattern there. The undo empties the copies and removes the order.
class CloneOrderCommand final : public AbstractCommand
{
public:
    /// std::out_of_range for an order that does not exist; std::length_error when the
    /// song cannot take another order or a track has no free pattern for the copy.
    CloneOrderCommand(std::weak_ptr<Module> module, int songNumber, int orderNumber);

    void redo() override;
    void undo() override;

private:
    SongReference song;
    int order;
};
