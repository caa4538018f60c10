#pragma once

#include <memory>
#include <string>
#include <vector>
#include "controller/abstract_command.hpp"
#include "controller/song_reference.hpp"

/// Registers a block of pattern numbers, given as decimal texts, at the orders from
/// a first order down and the tracks from a first track on. Row r belongs to order
/// first order + r; a row without texts is left out.
class PasteCopiedDataToOrderCommand final : public AbstractCommand
{
public:
    using Rows = std::vector<std::vector<std::string>>;

    /// Every text is checked before anything is registered: std::invalid_argument
    /// for a block without texts and, with the text "stoi", for a text that is no
    /// number; std::out_of_range ("stoi") beyond the int range, for a number outside
    /// 0 to 255 and for a cell beyond the song's orders or tracks.
    PasteCopiedDataToOrderCommand(std::weak_ptr<Module> module, int songNumber, int firstTrackNumber,
                                  int firstOrderNumber, const Rows& cells);

    void redo() override;
    void undo() override;

private:
    SongReference song;
    int firstTrack;
    int firstOrder;
    Rows newCells;
    /// The numbers registered before, as decimal texts, in the shape of the new cells.
    Rows previousCells;

    void registerCells(const Rows& cells) const;
};
