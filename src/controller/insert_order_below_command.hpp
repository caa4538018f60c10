#pragma once

#include <memory>
#include "controller/abstract_command.hpp"
#include "controller/song_reference.hpp"

/// Inserts a new order below an order (-1: at the front); every track gives it its
/// lowest free pattern.
class InsertOrderBelowCommand final : public AbstractCommand
{
public:
    /// std::length_error when the song cannot take another order or a track has no
    /// free pattern; std::out_of_range for an order that does not exist.
    InsertOrderBelowCommand(std::weak_ptr<Module> module, int songNumber, int orderNumber);

    void redo() override;
    void undo() override;

private:
    SongReference song;
    int order;
};
