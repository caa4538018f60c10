#pragma once

#include <memory>
#include "controller/abstract_command.hpp"
#include "controller/song_reference.hpp"

/// Inserts a copy of an order below it: the new order names the same pattern on
/// every track, and each of those patterns is used once more.
class DuplicateOrderCommand final : public AbstractCommand
{
public:
    /// std::out_of_range for an order that does not exist; std::length_error when the
    /// song cannot take another order.
    DuplicateOrderCommand(std::weak_ptr<Module> module, int songNumber, int orderNumber);

    void redo() override;
    void undo() override;

private:
    SongReference song;
    int order;
};
