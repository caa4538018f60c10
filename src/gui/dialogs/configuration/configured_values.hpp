#pragma once

#include <cstddef>

// Stored values as the dialog's widgets show them. The settings file may hold anything,
// so each is brought into its widget's range first, in its own type.

/// Page jump length in steps, 1 to 128.
int shownPageJumpLength(size_t stored);
/// Buffer length in milliseconds, 1 to 500.
int shownBufferLength(size_t stored);
/// A part level in dB as the slider's tenths, truncated toward zero, -120 to 120; a
/// stored value that is not a number shows 0.
int shownMixerLevel(double storedDecibels);
