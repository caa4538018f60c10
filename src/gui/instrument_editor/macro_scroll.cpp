/*
 * Computes scroll bar positions and pixel shares from plain numbers, without touching a widget.
 */
#include "gui/instrument_editor/macro_scroll.hpp"

#include <algorithm>

namespace macro_scroll
{
int wheelBarValue(int value, int angleDelta, int rowCount, int maxShown)
{
    const int target = value - angleDelta / 120;
    // The lower limit is applied last, so fewer rows than fit give 0, not a negative value.
    return std::max(0, std::min(target, rowCount - maxShown));
}

std::vector<int> shareLengths(int total, int count)
{
    std::vector<int> lengths;
    if (count <= 0) return lengths;
    // Single precision on purpose: the same sharing as the painting has always used.
    const float share = static_cast<float>(total) / static_cast<float>(count);
    const int base = static_cast<int>(share);
    const float fraction = share - static_cast<float>(base);
    float accumulated = 0.0f;
    lengths.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        // Carries the fraction along: 7 over 4 has base 1 and fraction 0.75, giving 1, 2, 2, 2.
        accumulated += fraction;
        if (accumulated >= 1.0f) {
            accumulated -= 1.0f;
            lengths.push_back(base + 1);
        } else {
            lengths.push_back(base);
        }
    }
    return lengths;
}
}  // namespace macro_scroll
