/*
 * Adds a delta to the filled, changeable cells of a selection and clamps the results. The
 * constructor collects the old numbers row by row; redo and undo walk the same cells through
 * `forEachSavedValue`, which pairs each with its saved number. The pairing needs every walk to
 * meet the same filled cells in the same order as the constructor did.
 */
#include "controller/change_values_in_pattern_command.hpp"

#include <algorithm>
#include <cstddef>
#include "model/song.hpp"
#include "model/step.hpp"

namespace
{
// The saving walk and the later ones both filter with this, which keeps the saved numbers aligned
// with the cells.
bool isChangeable(int column)
{
    const CellKind kind = cellKindOf(column);
    return kind == CellKind::INSTRUMENT || kind == CellKind::VOLUME || kind == CellKind::EFFECT_VALUE;
}

// Takes a long long so that the sum is bounded before it is narrowed: 100 plus a delta of
// 2147483647 would overflow an int, but here gives 127 for an instrument.
int clampWide(long long value, int low, int high)
{
    return static_cast<int>(std::clamp(value, static_cast<long long>(low), static_cast<long long>(high)));
}
}  // namespace

ChangeValuesInPatternCommand::ChangeValuesInPatternCommand(std::weak_ptr<Module> module, int songNumber, int beginTrack,
                                                           int beginColumn, int order, int beginStep, int endTrack,
                                                           int endColumn, int endStep, int newDelta,
                                                           bool newFmVolumeReversed)
    : AbstractCommand(CommandId::CHANGE_VALUES_IN_PATTERN), song(std::move(module), songNumber),
      selection(selectCells(beginTrack, beginColumn, order, beginStep, endTrack, endColumn, endStep)), delta(newDelta),
      fmVolumeReversed(newFmVolumeReversed)
{
    this->song.visitSong([this](const Song& target) {
        for (int r = 0; r < selection.rows; ++r) {
            // A row without changeable values still gets an empty list, so the index into
            // `savedValues` stays the row's offset from `beginStep`.
            std::vector<int>& values = savedValues.emplace_back();
            forEachCellOfRow(target, selection.width, selection.begin, selection.order, selection.beginStep + r,
                             [&values](const Step& step, int column, SoundSource) {
                                 if (isChangeable(column) && !isEmptyCell(step, column))
                                     values.push_back(readCellNumber(step, column));
                             });
        }
    });
}

template <class Visit>
void ChangeValuesInPatternCommand::forEachSavedValue(Song& target, Visit&& visit) const
{
    for (int r = 0; r < selection.rows; ++r) {
        const std::vector<int>& values = savedValues.at(static_cast<std::size_t>(r));
        // Advances only on cells that pass the filter: in a row with an instrument, an empty
        // volume and one effect value, the effect value takes index 1. More filled cells than
        // saved numbers make `at` throw.
        std::size_t next = 0;
        forEachCellOfRow(target, selection.width, selection.begin, selection.order, selection.beginStep + r,
                         [&](Step& step, int column, SoundSource source) {
                             if (isChangeable(column) && !isEmptyCell(step, column))
                                 visit(step, column, source, values.at(next++));
                         });
    }
}

// Works from the saved value, not the cell's present one, so clamping loses nothing: an effect
// value of 250 with a delta of 10 becomes 255, and undo writes 250, not 245.
int ChangeValuesInPatternCommand::changed(int value, int column, SoundSource source) const
{
    switch (cellKindOf(column)) {
    case CellKind::INSTRUMENT:
        return clampWide(static_cast<long long>(value) + delta, 0, 127);
    case CellKind::VOLUME: {
        // Shown reversed, a louder FM volume is a smaller stored one.
        const long long change = source == SoundSource::FM && fmVolumeReversed ? -static_cast<long long>(delta) : delta;
        // The source's limit itself is excluded. With reversed FM volumes and a delta of 3, a
        // stored 2 would reach -1 and stops at 0.
        return clampWide(value + change, 0, stepVolumeLimit(source) - 1);
    }
    // Only effect values get here, since `isChangeable` drops the other kinds beforehand.
    default:
        return clampWide(static_cast<long long>(value) + delta, 0, 255);
    }
}

void ChangeValuesInPatternCommand::redo()
{
    song.visitSong([this](Song& target) {
        forEachSavedValue(target, [this](Step& step, int column, SoundSource source, int saved) {
            writeCellNumber(step, column, changed(saved, column, source));
        });
    });
}

void ChangeValuesInPatternCommand::undo()
{
    song.visitSong([this](Song& target) {
        forEachSavedValue(target,
                          [](Step& step, int column, SoundSource, int saved) { writeCellNumber(step, column, saved); });
    });
}
