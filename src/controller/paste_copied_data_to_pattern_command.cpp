/*
 * Supplies the plain paste: the base class receives the block and its position, and the write step
 * here copies each cell without looking at what lies beneath.
 */
#include "controller/paste_copied_data_to_pattern_command.hpp"

#include "model/song.hpp"

PasteCopiedDataToPatternCommand::PasteCopiedDataToPatternCommand(std::weak_ptr<Module> module, int songNumber,
                                                                 int beginTrack, int beginColumn, int orderNumber,
                                                                 int beginStepNumber, const CellBlock& cells)
    : PatternPasteCommand(CommandId::PASTE_COPIED_DATA_TO_PATTERN, std::move(module), songNumber, beginTrack,
                          beginColumn, orderNumber, beginStepNumber, cells)
{}

void PasteCopiedDataToPatternCommand::write(Song& target, const CellBlock& block, CellPosition start, int startOrder,
                                            int startStep) const
{
    // No cell is filtered out, so "-1" and "--" are written like any other text and clear their
    // cells.
    writeCellStrings(target, block, start.track, start.column, startOrder, startStep);
}
