#pragma once

#include <memory>
#include "controller/abstract_command.hpp"
#include "controller/song_reference.hpp"

/// Exchanges an order with the one above or below it on every track; the used
/// counts do not change. The move is its own inverse.
class MoveOrderCommand final : public AbstractCommand
{
public:
    /// std::out_of_range when the order or its neighbour in that direction does not
    /// exist.
    MoveOrderCommand(std::weak_ptr<Module> module, int songNumber, int orderNumber, bool newUp);

    void redo() override;
    void undo() override;

private:
    SongReference song;
    int order;
    bool up;

    void swap() const;
};
