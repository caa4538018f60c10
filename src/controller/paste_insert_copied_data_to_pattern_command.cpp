#include "controller/paste_insert_copied_data_to_pattern_command.hpp"

#include <cstddef>
#include <stdexcept>
#include "model/pattern.hpp"
#include "model/song.hpp"

namespace
{
/// The rows from the first pasted step to the end of the first track's played
/// length: the rows that the paste pushes down or drops.
int shiftedRowsOf(const std::weak_ptr<Module>& module, int song, int track, int order, int beginStep)
{
    const Pattern& pattern = lockCommandTarget(module)->getSong(song).getTrack(track).getPatternFromOrder(order);
    const int rows = static_cast<int>(pattern.getEffectiveSize()) - beginStep;
    if (rows <= 0) throw std::out_of_range("Nothing can be inserted past the played length.");
    return rows;
}
}  // namespace

PasteInsertCopiedDataToPatternCommand::PasteInsertCopiedDataToPatternCommand(std::weak_ptr<Module> module,
                                                                             int songNumber, int beginTrack,
                                                                             int beginColumn, int orderNumber,
                                                                             int beginStepNumber,
                                                                             const CellBlock& cells)
    : PatternPasteCommand(CommandId::PASTE_INSERT_COPIED_DATA_TO_PATTERN, module, songNumber, beginTrack, beginColumn,
                          orderNumber, beginStepNumber, cells,
                          shiftedRowsOf(module, songNumber, beginTrack, orderNumber, beginStepNumber))
{
    // The other tracks of the block have as many steps as the first: a song's
    // patterns share one size. Pushed down, the rows beneath follow the pasted ones.
    for (std::size_t r = cells.size(); r < previous.size(); ++r)
        pasted.push_back(previous[r - cells.size()]);
}

void PasteInsertCopiedDataToPatternCommand::write(Song& target, const CellBlock& block, CellPosition start,
                                                  int startOrder, int startStep) const
{
    writeCellStrings(target, block, start.track, start.column, startOrder, startStep);
}
