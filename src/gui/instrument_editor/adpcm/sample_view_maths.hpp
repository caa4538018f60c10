#pragma once

#include <QString>
#include <cstdint>
#include <utility>

/// The arithmetic of the ADPCM sample view: which samples the view shows at a zoom
/// level, which sample lies under a pixel, and the texts beside the view. Index sums
/// are taken in 64 bits, so that long samples on wide views cannot overflow.
namespace sample_view_maths
{
/// What the view shows: `count` samples from the scroll value, at `zoom`.
struct ViewFit
{
    int zoom = 0;
    int count = 2;
    int scrollMaximum = 0;  ///< samples - count
};

/// Fits the view to `samples` samples at the requested zoom level: each level halves
/// the count (rounding up), stopping at 2.
ViewFit refit(int samples, int zoom);
/// One Zoom In step; unchanged when the view shows 2 samples or fewer.
ViewFit zoomIn(const ViewFit& fit, int samples);
/// One Zoom Out step; unchanged at level 0.
ViewFit zoomOut(const ViewFit& fit, int samples);

/// The sample index under column `x` of a view `width` pixels wide, or -1 when the
/// pointer lies past the last sample's threshold (the cursor then stays).
int64_t cursorIndex(int x, int width, int scroll, int count);
/// The sample index painted at column `x` when the view shows more samples than columns.
int64_t columnIndex(int x, int width, int scroll, int count);
/// The row of sample value `value` in a view `height` pixels high.
int rowOf(int value, int height);

/// The root rate suffix: " (0xHHH | f.fffHz)" with f = rate x 55500 / 65536.
QString rateSuffix(int rate);
/// A root key number as (note index, octave), and back.
std::pair<int, int> splitRootKey(int keyNumber);
int joinRootKey(int note, int octave);
}  // namespace sample_view_maths
