/*
 * Reads, writes, empties and checks pattern cells addressed by track, column, order and step.
 * Block functions go row by row through forEachCellOfRow, which moves on into the next track, and
 * end in single-cell functions that choose the step's getter or setter by cellKindOf. Text is the
 * exchange format, so a block that was read can be written back unchanged. The writers do no range
 * checks of their own; checkPastedCells has to run before a block from elsewhere is written.
 */
#include "controller/pattern_cells.hpp"

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include "model/song.hpp"
#include "model/step.hpp"

namespace
{
// These three limits are inclusive, unlike stepVolumeLimit, which is the first volume that no
// longer fits.
constexpr int lastNote = 95;
constexpr int lastInstrument = 127;
constexpr int lastEffectValue = 255;

void checkCellColumn(int column)
{
    if (column < 0 || column >= cellColumnsPerTrack) throw std::invalid_argument("Invalid cell column.");
}
}  // namespace

// The single-cell functions rely on the throw here to refuse a bad column. An id and its value
// lead to the same effect: columns 5 and 6 both give 1 in effectOfCellColumn, as (6 - 3) / 2
// truncates.
CellKind cellKindOf(int column)
{
    switch (column) {
    case 0:
        return CellKind::NOTE;
    case 1:
        return CellKind::INSTRUMENT;
    case 2:
        return CellKind::VOLUME;
    case 3:
    case 5:
    case 7:
    case 9:
        return CellKind::EFFECT_ID;
    case 4:
    case 6:
    case 8:
    case 10:
        return CellKind::EFFECT_VALUE;
    default:
        throw std::out_of_range("Invalid cell column.");
    }
}

int countCellColumns(int beginTrack, int beginColumn, int endTrack, int endColumn)
{
    checkCellColumn(beginColumn);
    checkCellColumn(endColumn);
    // Columns are compared only within one track; a span from track 1, column 8 to track 2, column
    // 0 is valid.
    if (endTrack < beginTrack || (endTrack == beginTrack && endColumn < beginColumn))
        throw std::invalid_argument("The span ends before it begins.");
    if (beginTrack == endTrack) return endColumn - beginColumn + 1;
    // The rest of the first track, the whole tracks between, then the start of the last. From
    // track 0, column 9 to track 2, column 1 that is 2 + 11 + 2 = 15 cells.
    return (cellColumnsPerTrack - beginColumn) + cellColumnsPerTrack * (endTrack - beginTrack - 1) + endColumn + 1;
}

int countStepRows(int beginStep, int endStep)
{
    if (endStep < beginStep) throw std::invalid_argument("The range ends before it begins.");
    // Both ends count, so steps 4 to 4 make one row.
    return endStep - beginStep + 1;
}

CellSelection selectCells(int beginTrack, int beginColumn, int order, int beginStep, int endTrack, int endColumn,
                          int endStep)
{
    CellSelection selection;
    selection.begin = {beginTrack, beginColumn};
    selection.order = order;
    selection.beginStep = beginStep;
    selection.width = countCellColumns(beginTrack, beginColumn, endTrack, endColumn);
    selection.rows = countStepRows(beginStep, endStep);
    return selection;
}

CellBlock readSelection(const Song& song, const CellSelection& selection)
{
    return readCellStrings(song, selection.width, selection.rows, selection.begin.track, selection.begin.column,
                           selection.order, selection.beginStep);
}

void writeSelection(Song& song, const CellSelection& selection, const CellBlock& block)
{
    writeCellStrings(song, block, selection.begin.track, selection.begin.column, selection.order, selection.beginStep);
}

CellBlock readCellStrings(const Song& song, int width, int rows, int beginTrack, int beginColumn, int order,
                          int beginStep)
{
    CellBlock block;
    // A negative count would become a huge size in the cast, so it is raised to 0; the loop then
    // reads nothing.
    block.reserve(static_cast<std::size_t>(std::max(rows, 0)));
    for (int r = 0; r < rows; ++r) {
        // The reference stays valid while the row fills, because the block grows again only in the
        // next pass.
        std::vector<std::string>& row = block.emplace_back();
        row.reserve(static_cast<std::size_t>(std::max(width, 0)));
        forEachCellOfRow(song, width, {beginTrack, beginColumn}, order, beginStep + r,
                         [&row](const Step& step, int column, SoundSource) { row.push_back(readCell(step, column)); });
    }
    return block;
}

void writeCellStrings(Song& song, const CellBlock& block, int beginTrack, int beginColumn, int order, int beginStep)
{
    // Each row is written by its own length. A text that cannot be parsed throws after the cells
    // before it have been written.
    for (std::size_t r = 0; r < block.size(); ++r)
        writeCellRow(song, block[r], {beginTrack, beginColumn}, order, beginStep + static_cast<int>(r));
}

void writeCellRow(Song& song, const std::vector<std::string>& row, CellPosition begin, int order, int step)
{
    // Counts along with the visits, which come in the same reading order as the texts of the row.
    std::size_t cell = 0;
    forEachCellOfRow(song, static_cast<int>(row.size()), begin, order, step,
                     [&](Step& target, int column, SoundSource) { writeCell(target, column, row[cell++]); });
}

void emptyCellRow(Song& song, int width, CellPosition begin, int order, int step)
{
    forEachCellOfRow(song, width, begin, order, step,
                     [](Step& target, int column, SoundSource) { emptyCell(target, column); });
}

int parseCellNumber(const std::string& text) { return std::stoi(text); }

std::string readCell(const Step& step, int column)
{
    if (cellKindOf(column) == CellKind::EFFECT_ID) return step.getEffectId(effectOfCellColumn(column));
    return std::to_string(readCellNumber(step, column));
}

void writeCell(Step& step, int column, const std::string& text)
{
    if (cellKindOf(column) == CellKind::EFFECT_ID)
        step.setEffectId(effectOfCellColumn(column), text);
    else
        writeCellNumber(step, column, parseCellNumber(text));
}

int readCellNumber(const Step& step, int column)
{
    switch (cellKindOf(column)) {
    case CellKind::NOTE:
        return step.getNoteNumber();
    case CellKind::INSTRUMENT:
        return step.getInstrumentNumber();
    case CellKind::VOLUME:
        return step.getVolume();
    case CellKind::EFFECT_VALUE:
        return step.getEffectValue(effectOfCellColumn(column));
    // Leaves the switch for the throw below; an id has to go through getEffectId.
    case CellKind::EFFECT_ID:
        break;
    }
    throw std::invalid_argument("An effect id is no number.");
}

void writeCellNumber(Step& step, int column, int value)
{
    switch (cellKindOf(column)) {
    case CellKind::NOTE:
        step.setNoteNumber(value);
        return;
    case CellKind::INSTRUMENT:
        step.setInstrumentNumber(value);
        return;
    case CellKind::VOLUME:
        step.setVolume(value);
        return;
    case CellKind::EFFECT_VALUE:
        step.setEffectValue(effectOfCellColumn(column), value);
        return;
    case CellKind::EFFECT_ID:
        break;
    }
    throw std::invalid_argument("An effect id is no number.");
}

// Emptying an id leaves the effect's value as it is, and the reverse, because they are separate
// columns.
void emptyCell(Step& step, int column)
{
    if (cellKindOf(column) == CellKind::EFFECT_ID)
        step.setEffectId(effectOfCellColumn(column), Step::emptyEffectId);
    else
        writeCellNumber(step, column, -1);
}

bool isEmptyCell(const Step& step, int column)
{
    if (cellKindOf(column) == CellKind::EFFECT_ID)
        return step.getEffectId(effectOfCellColumn(column)) == Step::emptyEffectId;
    // Only -1 is empty. A test for any negative number would also take key offs and echo notes for
    // empty cells.
    return readCellNumber(step, column) == -1;
}

bool isEmptyCellText(int column, const std::string& text)
{
    if (cellKindOf(column) == CellKind::EFFECT_ID) return text == Step::emptyEffectId;
    // The number is compared and not the text, so " -1" counts as empty too.
    return parseCellNumber(text) == -1;
}

bool fitsCellColumn(int column, int value, SoundSource source)
{
    // Comes before the ranges, since the empty value lies below the lower bound of 0 that most
    // columns have.
    if (value == Step::noValue) return true;
    switch (cellKindOf(column)) {
    case CellKind::NOTE:
        // The lower bound is negative, which lets key offs and echo notes through.
        return value >= Step::lastEchoNote && value <= lastNote;
    case CellKind::INSTRUMENT:
        return value >= 0 && value <= lastInstrument;
    case CellKind::VOLUME:
        return value >= 0 && value < stepVolumeLimit(source);
    case CellKind::EFFECT_VALUE:
        return value >= 0 && value <= lastEffectValue;
    case CellKind::EFFECT_ID:
        break;
    }
    return false;
}

void checkPastedCells(const Song& song, const CellBlock& block, int beginTrack, int beginColumn)
{
    // The emptiness of the block is tested first, as front() needs a row.
    if (block.empty() || block.front().empty()) throw std::invalid_argument("Nothing to paste.");
    checkCellColumn(beginColumn);
    const std::size_t width = block.front().size();
    for (const std::vector<std::string>& row : block) {
        if (row.size() != width) throw std::invalid_argument("Pasted rows differ in length.");
        CellPosition position{beginTrack, beginColumn};
        for (const std::string& text : row) {
            // Looked up for each cell because a row can cross into a track with another source,
            // and so another volume limit. Three texts from column 9 on land in columns 9 and 10,
            // then in column 0 of the next track.
            const SoundSource source = song.getTrack(position.track).getDescriptor().source;
            if (cellKindOf(position.column) == CellKind::EFFECT_ID) {
                // Only the length is checked; any two characters pass.
                if (text.size() != 2) throw std::invalid_argument("An effect id has two characters.");
            } else if (!fitsCellColumn(position.column, parseCellNumber(text), source)) {
                throw std::out_of_range("A pasted value lies outside its column's range.");
            }
            position.advance();
        }
    }
}

CellBlock readCellsBeneath(const Song& song, const CellBlock& block, CellPosition begin, int order, int beginStep,
                           int rows)
{
    // Has to come first: the width below is taken from the first row, which an empty block lacks.
    checkPastedCells(song, block, begin.track, begin.column);
    const int width = static_cast<int>(block.front().size());
    // A negative count stands for the block's own height. A block of 2 rows with `rows` 6 reads 6
    // rows, as a paste that pushes cells down needs.
    return readCellStrings(song, width, rows < 0 ? static_cast<int>(block.size()) : rows, begin.track, begin.column,
                           order, beginStep);
}
