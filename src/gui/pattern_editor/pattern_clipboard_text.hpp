#pragma once

#include <QString>
#include <QStringList>
#include <string>
#include <vector>

/// The text form of a block of pattern cells on the clipboard:
/// "PATTERN_COPY:<start column>,<width>,<rows>," followed by the cells row by row, joined
/// by ",". After a cut the header says CUT. Widths count 11 columns per track.
namespace pattern_clipboard_text
{
using CellTable = std::vector<std::vector<std::string>>;

struct DecodedCells
{
    int startColumn = 0;
    /// Rows of cell texts; empty when the text holds no block.
    CellTable cells;
};

/// The clipboard text of a copy: the header, then the cells (rows × width of them).
QString encodeCells(int startColumn, int width, int rows, const QStringList& cells);
/// The block in a clipboard text, or an empty table for a text that holds none.
DecodedCells decodeCells(const QString& text);
/// Whether the text looks like a copied block (the paste entries are enabled for it).
bool isPatternText(const QString& text);
/// The cut form of a copied text.
QString toCutText(QString text);

/// The column a block copied from `startColumn` lands in when pasted at `column`: an
/// effect block may move to another effect column of its kind when it fits the track;
/// every other block keeps the column it was copied from.
int pasteColumn(int startColumn, int column, int width);

/// The block repeated over `rows` rows of `width` columns, starting at track column
/// `column`: row i is table row i mod its rows; across, the block fills whole tracks,
/// the columns of its tracks beyond it empty.
CellTable fillCells(const CellTable& table, int column, int width, int rows);
}  // namespace pattern_clipboard_text
