#include "controller/clone_patterns_command.hpp"

#include <cstddef>
#include <stdexcept>
#include "model/song.hpp"

ClonePatternsCommand::ClonePatternsCommand(std::weak_ptr<Module> module, int songNumber, int firstOrderNumber,
                                           int firstTrackNumber, int lastOrderNumber, int lastTrackNumber)
    : AbstractCommand(CommandId::CLONE_PATTERNS), song(std::move(module), songNumber), firstOrder(firstOrderNumber),
      firstTrack(firstTrackNumber), lastOrder(lastOrderNumber), lastTrack(lastTrackNumber)
{
    if (lastOrderNumber < firstOrderNumber || lastTrackNumber < firstTrackNumber)
        throw std::invalid_argument("The range ends before it begins.");
    this->song.visitSong([this](const Song& target) {
        for (int order = this->firstOrder; order <= this->lastOrder; ++order) {
            for (int track = this->firstTrack; track <= this->lastTrack; ++track)
                savedCells.push_back(target.getTrack(track).getOrderCell(order));
        }
    });
}

void ClonePatternsCommand::redo()
{
    song.visitSong([this](Song& target) {
        for (std::size_t cloned = 0; cloned < savedCells.size(); ++cloned) {
            const OrderCell& cell = savedCells[cloned];
            Track& track = target.getTrack(cell.track.number);
            const int source = track.getOrderCell(cell.order).patternNumber;
            const int copy = track.clonePattern(source);
            // Without a free pattern the cell would keep its source, and no undo could
            // tell that pattern from a copy: refuse the whole block instead.
            if (copy == source) {
                restoreCells(target, cloned);
                throw std::length_error("A track has no free pattern to clone into.");
            }
            track.registerPatternToOrder(cell.order, copy);
        }
    });
}

void ClonePatternsCommand::undo()
{
    song.visitSong([this](Song& target) { restoreCells(target, savedCells.size()); });
}

void ClonePatternsCommand::restoreCells(Song& target, std::size_t count) const
{
    // All copies are emptied before any source comes back: a source that the clone
    // left unused and empty may itself have become the copy of a later cell.
    for (std::size_t i = 0; i < count; ++i) {
        const OrderCell& cell = savedCells[i];
        Pattern& copy = target.getTrack(cell.track.number).getPatternFromOrder(cell.order);
        if (copy.getNumber() != cell.patternNumber && copy.getUsedCount() == 1) copy.clear();
    }
    for (std::size_t i = 0; i < count; ++i) {
        const OrderCell& cell = savedCells[i];
        target.getTrack(cell.track.number).registerPatternToOrder(cell.order, cell.patternNumber);
    }
}
