/*
 * Reads the selected block once, at construction; redo passes that copy to the derived rewrite,
 * and undo writes it back.
 */
#include "controller/selection_command.hpp"

#include "model/song.hpp"

// The initializer of saved uses song and selection, so both must stay declared before it in the
// class.
SelectionCommand::SelectionCommand(CommandId newId, std::weak_ptr<Module> module, int songNumber, int beginTrack,
                                   int beginColumn, int order, int beginStep, int endTrack, int endColumn, int endStep)
    : AbstractCommand(newId), song(std::move(module), songNumber),
      selection(selectCells(beginTrack, beginColumn, order, beginStep, endTrack, endColumn, endStep)),
      saved(this->song.visitSong([this](const Song& target) { return readSelection(target, selection); }))
{}

void SelectionCommand::redo()
{
    song.visitSong([this](Song& target) { rewrite(target, selection, saved); });
}

void SelectionCommand::undo()
{
    song.visitSong([this](Song& target) { writeSelection(target, selection, saved); });
}
