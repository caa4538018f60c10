#pragma once

#include <QString>
#include <optional>
#include <string>
#include <vector>

/// The order list's clipboard text: "ORDER_COPY:" with the block's width in tracks and
/// its height in orders, then the pattern numbers row by row, each row from the leftmost
/// track to the rightmost, all decimal and separated by ",".
namespace order_copy_text
{
/// Rows of pattern numbers as the pattern numbers' texts, as the controller pastes them.
using TextRows = std::vector<std::vector<std::string>>;

/// The text of a rectangular block (every row as long as the first).
QString encode(const std::vector<std::vector<int>>& rows);

/// The block of a text, its fields passed on as they stand. The prefix is not required
/// (every occurrence is dropped); the width and height must be positive decimal numbers
/// and exactly width × height fields must follow, else there is no block.
std::optional<TextRows> decode(const QString& text);

/// Whether a clipboard text looks like an order block (what the paste entry asks).
bool looksLikeOrderBlock(const QString& text);
}  // namespace order_copy_text
