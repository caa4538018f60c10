#include "gui/dialogs/groove_text.hpp"

#include <numeric>

namespace
{
QString twoHexDigits(int number) { return QString("%1").arg(number, 2, 16, QChar('0')).toUpper(); }
}  // namespace

std::optional<std::vector<int>> GrooveText::parse(const QString& text)
{
    std::vector<int> values;
    int i = 0;
    const int size = text.size();
    while (i < size) {
        const QChar c = text.at(i);
        if (c == ' ') {
            ++i;
        } else if (c >= '0' && c <= '9') {
            // Leading zeros may run long; only the value counts, and no value above
            // maxTicks survives, so the run never has to fit an int.
            int value = 0;
            for (; i < size && text.at(i) >= '0' && text.at(i) <= '9'; ++i) {
                if (value <= maxTicks) value = value * 10 + (text.at(i).unicode() - '0');
            }
            if (value > maxTicks) return std::nullopt;
            values.push_back(value);
            if (static_cast<int>(values.size()) > maxLength) return std::nullopt;
        } else {
            return std::nullopt;
        }
    }
    return values;
}

QString GrooveText::sequence(const std::vector<int>& groove)
{
    QString text;
    for (int value : groove)
        text += QString::number(value) + ' ';
    return text;
}

QString GrooveText::grooveItem(int number, const std::vector<int>& groove)
{
    return QString("%1: ").arg(twoHexDigits(number)) + sequence(groove);
}

QString GrooveText::valueItem(int position, int value)
{
    return QString("%1: %2").arg(twoHexDigits(position)).arg(value);
}

double GrooveText::mean(const std::vector<int>& groove)
{
    if (groove.empty()) return 0.0;
    const long long sum = std::accumulate(groove.begin(), groove.end(), 0LL);
    return static_cast<double>(sum) / static_cast<double>(groove.size());
}

QString GrooveText::patternCopy(const std::vector<int>& groove)
{
    // Start column 3 (the first effect id), two columns wide, one row per step.
    QString text = QString("PATTERN_COPY:3,2,%1,").arg(groove.size());
    for (int value : groove)
        text += QString("0F,%1,").arg(value);
    return text;
}
