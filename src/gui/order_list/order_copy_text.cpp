/*
 * Turns a block of pattern numbers into one line of clipboard text and back. encode writes the two
 * sizes ahead of the cells, and decode accepts a text when those sizes match the number of cells
 * found.
 */
#include "gui/order_list/order_copy_text.hpp"

#include <QStringList>
#include <cstdint>

namespace order_copy_text
{
namespace
{
const QString prefix = QStringLiteral("ORDER_COPY:");

/// A size field: an unsigned decimal number of 32 bits, anything else counts as 0.
std::uint64_t readSize(const QString& field)
{
    bool ok = false;
    const uint value = field.toUInt(&ok, 10);
    return ok ? value : 0;
}
}  // namespace

QString encode(const std::vector<std::vector<int>>& rows)
{
    const std::size_t width = rows.empty() ? 0 : rows.front().size();
    QStringList fields{QString::number(width), QString::number(rows.size())};
    for (const auto& row : rows) {
        for (int number : row)
            fields << QString::number(number);
    }
    // The rows {1,2} and {3,4} give "ORDER_COPY:2,2,1,2,3,4".
    return prefix + fields.join(',');
}

std::optional<TextRows> decode(const QString& text)
{
    QString body = text;
    body.remove(prefix, Qt::CaseSensitive);
    // Empty parts are kept, so a blank cell still counts and the later cells stay in their
    // columns.
    const QStringList fields = body.split(',', Qt::KeepEmptyParts);
    if (fields.size() < 2) return std::nullopt;
    const std::uint64_t width = readSize(fields[0]);
    const std::uint64_t height = readSize(fields[1]);
    // In 64 bits: two 32-bit sizes cannot wrap to the number of fields present.
    const auto cellCount = static_cast<std::uint64_t>(fields.size() - 2);
    // The zero test is needed because "0,0" without cells would pass the product test. Checking
    // before the rows are made also bounds their number by the fields really present.
    if (width == 0 || height == 0 || width * height != cellCount) return std::nullopt;

    TextRows rows(height);
    int field = 2;
    for (auto& row : rows) {
        row.reserve(width);
        for (std::uint64_t column = 0; column < width; ++column)
            row.push_back(fields[field++].toStdString());
    }
    return rows;
}

// Tests the start without the colon and no sizes, so decode can still refuse a text accepted here.
bool looksLikeOrderBlock(const QString& text) { return text.startsWith("ORDER_COPY", Qt::CaseSensitive); }
}  // namespace order_copy_text
