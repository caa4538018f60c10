#pragma once

#include <cstdint>

/// Pitch tables of the YM2608 at its standard clock of 7,987,200 Hz, indexed by a
/// pitch index, octave × 384 + semitone × 32 + fine step (0 to 3071, 1/32 semitone
/// apart, with f(i) = 440 × 2^((i / 32 - 57) / 12) Hz). No range test is made on the
/// index.
namespace pitch_tables
{
constexpr int tableSize = 3072;

/// Register ranges of the SSG periods.
constexpr int minSSGPeriod = 1;
constexpr int maxSSGTonePeriod = 4095;
constexpr int maxSSGEnvelopePeriod = 65535;

/// FM block (bits 11 to 13) and F-number (bits 0 to 10). The detune is added in raw
/// F-number units; the low 16 bits carry the sum (a carry out of the F-number
/// raises the block), the high bits are those of the detune.
int getFNumber(int index, int detune);

/// SSG tone period (table entry minus the detune), not yet clamped to the register.
int getSSGTonePeriod(int index, int detune);
/// SSG hardware envelope period for the saw shapes (8, 12), not yet clamped.
int getSSGSawEnvelopePeriod(int index, int detune);
/// SSG hardware envelope period for the triangle shapes (10, 14), not yet clamped.
int getSSGTriangleEnvelopePeriod(int index, int detune);

int clampSSGTonePeriod(long long period);
int clampSSGEnvelopePeriod(long long period);

/// Frequency of a pitch index in Hz.
double pitchFrequency(double index);
}  // namespace pitch_tables
