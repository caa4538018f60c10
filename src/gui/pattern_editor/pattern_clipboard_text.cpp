/*
 * Writes a block of pattern cells as one comma-separated text, reads it back and fits the block to
 * the place it is pasted at. decodeCells gives a table only if the number of cells matches the
 * stated size. pasteColumn finds the column the block lands in and fillCells repeats it over a
 * larger area; both rest on the 11 columns of a track.
 */
#include "gui/pattern_editor/pattern_clipboard_text.hpp"

#include <QRegularExpression>
#include <algorithm>
#include <cstdint>

namespace pattern_clipboard_text
{
namespace
{
constexpr int columnsPerTrack = 11;

bool isEffectColumn(int column) { return column >= 3 && column < columnsPerTrack; }

// Ids sit in the odd columns 3, 5, 7 and 9, each paired with the column after it.
bool isEffectIdColumn(int column) { return isEffectColumn(column) && column % 2 == 1; }
}  // namespace

QString encodeCells(int startColumn, int width, int rows, const QStringList& cells)
{
    return QString("PATTERN_COPY:%1,%2,%3,").arg(startColumn).arg(width).arg(rows) + cells.join(',');
}

DecodedCells decodeCells(const QString& text)
{
    static const QRegularExpression header("PATTERN_(COPY|CUT):");
    QString body = text;
    body.remove(header);
    QStringList parts = body.split(',', Qt::KeepEmptyParts);
    if (body.endsWith(',')) parts.removeLast();
    if (parts.size() < 3) return {};
    const int startColumn = parts[0].toInt();
    // toInt gives 0 for a part that is no number, which the check below refuses for width and
    // rows.
    const int width = parts[1].toInt();
    const int rows = parts[2].toInt();
    parts.erase(parts.begin(), parts.begin() + 3);
    // The product in 64 bits: in int, 65536 × 65536 wraps to 0 and would match an
    // empty cell list.
    if (startColumn < 0 || startColumn >= columnsPerTrack || width <= 0 || rows <= 0 ||
        static_cast<int64_t>(width) * rows != parts.size())
        return {};
    DecodedCells decoded;
    decoded.startColumn = startColumn;
    decoded.cells.resize(static_cast<size_t>(rows));
    for (int r = 0; r < rows; ++r) {
        std::vector<std::string>& row = decoded.cells[static_cast<size_t>(r)];
        row.reserve(static_cast<size_t>(width));
        for (int c = 0; c < width; ++c)
            row.push_back(parts[r * width + c].toStdString());
    }
    return decoded;
}

bool isPatternText(const QString& text) { return text.startsWith("PATTERN_COPY") || text.startsWith("PATTERN_CUT"); }

QString toCutText(QString text) { return text.replace("COPY", "CUT"); }

int pasteColumn(int startColumn, int column, int width)
{
    // An even distance keeps ids on id columns: a block of width 2 from column 3 may land at 9,
    // while one of width 4 stays at 3.
    if (isEffectColumn(startColumn) && isEffectColumn(column) && (column - startColumn) % 2 == 0 &&
        columnsPerTrack - column >= width)
        return column;
    return startColumn;
}

CellTable fillCells(const CellTable& table, int column, int width, int rows)
{
    CellTable filled;
    if (table.empty() || table.front().empty() || rows <= 0) return filled;
    const int tableWidth = static_cast<int>(table.front().size());
    // Rounds the width up to whole tracks: 2 gives 11 and 12 gives 22.
    const int tileWidth = ((tableWidth - 1) / columnsPerTrack) * columnsPerTrack + columnsPerTrack;
    std::vector<std::string> filler;
    for (int k = 0; k < tileWidth - tableWidth; ++k)
        filler.push_back(isEffectIdColumn((column + tableWidth + k) % columnsPerTrack) ? "--" : "-1");
    filled.resize(static_cast<size_t>(rows));
    for (int i = 0; i < rows; ++i) {
        const std::vector<std::string>& source = table[static_cast<size_t>(i) % table.size()];
        std::vector<std::string>& row = filled[static_cast<size_t>(i)];
        for (int remaining = width; remaining > 0; remaining -= tileWidth) {
            // Each row must be at least as wide as the first, or the copy would read past its end.
            // A table of width 2 over 12 columns gives 2 cells, 9 blanks and 1 cell.
            const int cells = std::min(tableWidth, remaining);
            row.insert(row.end(), source.begin(), source.begin() + cells);
            const int blanks = std::min(tileWidth - tableWidth, remaining - cells);
            row.insert(row.end(), filler.begin(), filler.begin() + blanks);
        }
    }
    return filled;
}
}  // namespace pattern_clipboard_text
