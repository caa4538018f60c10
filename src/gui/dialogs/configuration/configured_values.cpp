/*
 * Clamps stored settings before narrowing them to int, so an oversized value ends at the limit
 * instead of wrapping.
 */
#include "gui/dialogs/configuration/configured_values.hpp"

#include <algorithm>
#include <cmath>

int shownPageJumpLength(size_t stored) { return static_cast<int>(std::clamp<size_t>(stored, 1, 128)); }

int shownBufferLength(size_t stored) { return static_cast<int>(std::clamp<size_t>(stored, 1, 500)); }

int shownMixerLevel(double storedDecibels)
{
    // NaN would pass through std::clamp, and converting it to int is undefined.
    if (std::isnan(storedDecibels)) return 0;
    return static_cast<int>(std::clamp(storedDecibels * 10.0, -120.0, 120.0));
}
