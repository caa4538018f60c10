/*
 * Converts detune values between raw codes and signed numbers, by clamped table lookup or simple
 * arithmetic.
 */
#include "gui/instrument_editor/fm/fm_detune.hpp"
#include <algorithm>

namespace fm_detune
{
int codeToSigned(int code)
{
    static constexpr int table[8] = {0, 1, 2, 3, 0, -1, -2, -3};
    return table[std::clamp(code, 0, 7)];
}

int signedToCode(int value)
{
    static constexpr int table[7] = {7, 6, 5, 0, 1, 2, 3};
    return table[std::clamp(value, -3, 3) + 3];
}

// For example, -1 gives 4 + 1 = 5 and -3 gives 7.
int textValueToCode(int value) { return (-3 <= value && value <= -1) ? 4 - value : value; }
}  // namespace fm_detune
