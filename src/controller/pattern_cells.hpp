#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>
#include "model/sound_source.hpp"

class Song;
class Step;

// The grid that every block command of the pattern editor shares. Each step of a
// track offers 11 cell columns: 0 note, 1 instrument, 2 volume, then for effect k
// (0 to 3) its id at 3 + 2k and its value at 4 + 2k. A span of cells runs in
// reading order: after (track t, column 10) comes (track t + 1, column 0). A block
// of cells travels as text, one row of cell strings per step: numbers in decimal
// ("-1" when empty), effect ids as they are ("--" when empty).

/// Rows of cell strings; row r belongs to the r-th step from the block's first step.
using CellBlock = std::vector<std::vector<std::string>>;

constexpr int cellColumnsPerTrack = 11;

enum class CellKind
{
    NOTE,
    INSTRUMENT,
    VOLUME,
    EFFECT_ID,
    EFFECT_VALUE
};

/// std::out_of_range for a column outside 0 to 10.
CellKind cellKindOf(int column);
/// The effect (0 to 3) of an effect id or value column.
inline int effectOfCellColumn(int column) { return (column - 3) / 2; }

/// One cell position: a track index of the song and a cell column in it.
struct CellPosition
{
    int track = 0;
    int column = 0;

    /// The next position in reading order.
    void advance()
    {
        if (++column == cellColumnsPerTrack) {
            column = 0;
            ++track;
        }
    }
};

/// The cells of the span from `begin` to `end`, both included.
/// std::invalid_argument when the end lies before the begin or a column lies
/// outside 0 to 10.
int countCellColumns(int beginTrack, int beginColumn, int endTrack, int endColumn);

/// The steps from `beginStep` to `endStep`, both included.
/// std::invalid_argument when the range ends before it begins.
int countStepRows(int beginStep, int endStep);

/// A selected block of a pattern: `width` cells from `begin` on, in `rows` steps
/// from `beginStep` on, in the patterns that the tracks have at the order.
struct CellSelection
{
    CellPosition begin;
    int order = 0;
    int beginStep = 0;
    int width = 0;
    int rows = 0;
};

/// The selection between two corners, both included; the errors of
/// countCellColumns and countStepRows.
CellSelection selectCells(int beginTrack, int beginColumn, int order, int beginStep, int endTrack, int endColumn,
                          int endStep);
/// The cells of the selection as they are now.
CellBlock readSelection(const Song& song, const CellSelection& selection);
/// Writes a block read from the selection back into it.
void writeSelection(Song& song, const CellSelection& selection, const CellBlock& block);

/// Whole tracks from `beginTrack` to `endTrack` over the steps from `beginStep` to
/// `endStep`, all included, in the patterns that the tracks have at the order.
struct TrackStepRange
{
    int beginTrack = 0;
    int order = 0;
    int beginStep = 0;
    int endTrack = 0;
    int endStep = 0;
};

/// Hands `visit` each step of the range, step by step and in each step track by
/// track. std::invalid_argument when a range ends before it begins.
template <class SongOrConstSong, class Visit>
void forEachStepOfTracks(SongOrConstSong& song, const TrackStepRange& range, Visit&& visit)
{
    if (range.endTrack < range.beginTrack) throw std::invalid_argument("The range ends before it begins.");
    const int rows = countStepRows(range.beginStep, range.endStep);
    for (int step = range.beginStep; step < range.beginStep + rows; ++step) {
        for (int track = range.beginTrack; track <= range.endTrack; ++track)
            visit(song.getTrack(track).getPatternFromOrder(range.order).getStep(step));
    }
}

/// Hands `visit` (step, cell column, sound source of the track) for each of `width`
/// cells from `begin` on, on the step of the pattern that each track has at the
/// order. Works on a const song as well.
template <class SongOrConstSong, class Visit>
void forEachCellOfRow(SongOrConstSong& song, int width, CellPosition begin, int order, int step, Visit&& visit)
{
    CellPosition position = begin;
    for (int i = 0; i < width; ++i, position.advance()) {
        auto& track = song.getTrack(position.track);
        visit(track.getPatternFromOrder(order).getStep(step), position.column, track.getDescriptor().source);
    }
}

/// `rows` rows of `width` cell strings, read from `beginStep` on.
CellBlock readCellStrings(const Song& song, int width, int rows, int beginTrack, int beginColumn, int order,
                          int beginStep);
/// Row r of the block into step beginStep + r. Number cells are read as by
/// parseCellNumber, effect ids copied.
void writeCellStrings(Song& song, const CellBlock& block, int beginTrack, int beginColumn, int order, int beginStep);
void writeCellRow(Song& song, const std::vector<std::string>& row, CellPosition begin, int order, int step);
/// Empties `width` cells of the step from `begin` on.
void emptyCellRow(Song& song, int width, CellPosition begin, int order, int step);
/// Writes the cells of a block for which `choose` (step, cell column, cell string)
/// holds, as writeCellStrings does; the others stay as they are.
template <class Choose>
void writeChosenCells(Song& song, const CellBlock& block, CellPosition begin, int order, int beginStep,
                      Choose&& choose);

/// A number cell read as the standard string-to-int conversion does: leading
/// white space skipped, an optional sign, the digits that follow, anything after
/// them ignored. std::invalid_argument "stoi" for text that does not begin with a
/// number, std::out_of_range "stoi" beyond the int range.
int parseCellNumber(const std::string& text);
std::string readCell(const Step& step, int column);
void writeCell(Step& step, int column, const std::string& text);
/// The number of a note, instrument, volume or effect value cell.
int readCellNumber(const Step& step, int column);
void writeCellNumber(Step& step, int column, int value);
void emptyCell(Step& step, int column);
bool isEmptyCell(const Step& step, int column);
/// Whether a cell string stands for the empty cell ("-1", or "--" for an id).
bool isEmptyCellText(int column, const std::string& text);

/// The volume stored for one given in reverse (FM volumes shown with 0 as the
/// quietest): 127 minus a volume below 128; higher volumes are kept as they are.
inline int reverseVolume(int volume) { return volume < 128 ? 127 - volume : volume; }
/// Whether a number belongs in the column of a track of the source: notes -6 to
/// 95, instruments up to 127, volumes below the source's limit, effect values up
/// to 255, or -1 for the empty cell.
bool fitsCellColumn(int column, int value, SoundSource source);

/// Refuses a block before anything of it is written: std::invalid_argument for a
/// block without cells, rows of different lengths or an effect id that is not two
/// characters, the errors of parseCellNumber for a number cell that is no number,
/// and std::out_of_range for a number outside its column's range or a cell beyond
/// the song's last track.
void checkPastedCells(const Song& song, const CellBlock& block, int beginTrack, int beginColumn);
/// Checks a block to paste (checkPastedCells), then reads the cells beneath it: as
/// many rows as the block has, or `rows` when given.
CellBlock readCellsBeneath(const Song& song, const CellBlock& block, CellPosition begin, int order, int beginStep,
                           int rows = -1);

template <class Choose>
void writeChosenCells(Song& song, const CellBlock& block, CellPosition begin, int order, int beginStep, Choose&& choose)
{
    for (std::size_t r = 0; r < block.size(); ++r) {
        const std::vector<std::string>& row = block[r];
        std::size_t cell = 0;
        forEachCellOfRow(song, static_cast<int>(row.size()), begin, order, beginStep + static_cast<int>(r),
                         [&](Step& step, int column, SoundSource) {
                             const std::string& text = row[cell++];
                             if (choose(static_cast<const Step&>(step), column, text)) writeCell(step, column, text);
                         });
    }
}
