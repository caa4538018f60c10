#include "controller/interpolate_pattern_command.hpp"

#include "model/song.hpp"
#include "model/step.hpp"

namespace
{
/// Row j of `distance` + 1 rows between `first` and `last`, in one cell column.
void interpolateCell(Step& target, int column, const Step& first, const Step& last, int j, int distance)
{
    const CellKind kind = cellKindOf(column);
    if (kind == CellKind::EFFECT_ID) {
        const int effect = effectOfCellColumn(column);
        const std::string id = first.getEffectId(effect);
        if (id == last.getEffectId(effect)) target.setEffectId(effect, id);
        return;
    }
    const int from = readCellNumber(first, column);
    const int to = readCellNumber(last, column);
    // A key off or an echo note is no pitch to slide from or to.
    const bool hasEnds = kind == CellKind::NOTE ? from >= 0 && to >= 0 : from != -1 && to != -1;
    if (!hasEnds) return;
    // The product first, then a quotient truncated toward zero, i.e. toward `from`.
    const long long offset = (static_cast<long long>(to) - from) * j / distance;
    writeCellNumber(target, column, static_cast<int>(from + offset));
}
}  // namespace

InterpolatePatternCommand::InterpolatePatternCommand(std::weak_ptr<Module> module, int songNumber, int beginTrack,
                                                     int beginColumn, int order, int beginStep, int endTrack,
                                                     int endColumn, int endStep)
    : SelectionCommand(CommandId::INTERPOLATE_PATTERN, std::move(module), songNumber, beginTrack, beginColumn, order,
                       beginStep, endTrack, endColumn, endStep)
{}

void InterpolatePatternCommand::rewrite(Song& target, const CellSelection& cells, const CellBlock&) const
{
    const int distance = cells.rows > 1 ? cells.rows - 1 : 1;
    const int lastStep = cells.beginStep + cells.rows - 1;
    CellPosition position = cells.begin;
    for (int i = 0; i < cells.width; ++i, position.advance()) {
        Pattern& pattern = target.getTrack(position.track).getPatternFromOrder(cells.order);
        // Copies: the last row is itself written, with its own value.
        const Step first = pattern.getStep(cells.beginStep);
        const Step last = pattern.getStep(lastStep);
        for (int j = 0; j < cells.rows; ++j)
            interpolateCell(pattern.getStep(cells.beginStep + j), position.column, first, last, j, distance);
    }
}
