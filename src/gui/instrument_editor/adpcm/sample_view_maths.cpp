/*
 * Stateless helpers that turn a sample count and a zoom level into a ViewFit, and that fit's
 * count, with the scroll value, into the sample under a pixel.
 */
#include "gui/instrument_editor/adpcm/sample_view_maths.hpp"
#include <algorithm>

namespace sample_view_maths
{
ViewFit refit(int samples, int zoom)
{
    ViewFit fit;
    if (samples <= 2) {
        fit.zoom = 0;
        fit.count = std::max(samples, 0);
    } else {
        fit.count = samples;
        fit.zoom = 0;
        for (int level = 0; level < zoom; ++level) {
            // With 5 samples at zoom 10 the count goes 5, 3, 2 and stops, so the returned zoom is
            // 2, not 10, and scrollMaximum is 3.
            fit.count = (fit.count + 1) / 2;
            fit.zoom = level + 1;
            if (fit.count <= 2) break;
        }
    }
    fit.scrollMaximum = std::max(samples, 0) - fit.count;
    return fit;
}

ViewFit zoomIn(const ViewFit& fit, int samples)
{
    const int v = (fit.count + 1) / 2;
    if (v <= 1) return fit;
    return {fit.zoom + 1, v, samples - v};
}

ViewFit zoomOut(const ViewFit& fit, int samples)
{
    if (fit.zoom <= 0) return fit;
    const int zoom = fit.zoom - 1;
    const int count = std::max(samples >> zoom, std::min(samples, 2));
    return {zoom, count, samples - count};
}

int64_t cursorIndex(int x, int width, int scroll, int count)
{
    const int w1 = width - 1;
    if (w1 <= 0 || count < 2) return scroll;
    if (count > w1) {
        const int64_t cx = std::clamp(x, 0, w1);
        return scroll + static_cast<int64_t>(count - 1) * cx / w1;
    }
    const double step = static_cast<double>(w1 + 1) / (count - 1);
    // Thresholds lie halfway between samples. Width 100 and count 5 give a step of 25 and
    // thresholds 12.5, 37.5 and so on, so x = 30 picks sample 1.
    double threshold = 0.5 * step;
    for (int i = 0; i < count; ++i, threshold += step)
        if (threshold > x) return static_cast<int64_t>(scroll) + i;
    return -1;
}

int64_t columnIndex(int x, int width, int scroll, int count)
{
    if (width <= 1) return scroll;
    return scroll + static_cast<int64_t>(count - 1) * x / (width - 1);
}

int rowOf(int value, int height)
{
    const int h2 = height / 2;
    return h2 - static_cast<int>(static_cast<int64_t>(h2) * value / 32767);
}

QString rateSuffix(int rate)
{
    // toUpper covers just the hex part, leaving "0x" and "Hz" alone: rate 4096 gives " (0x1000 |
    // 3468.750Hz)".
    return " (0x" + QString("%1 | ").arg(rate, 3, 16, QChar('0')).toUpper() +
           QString("%1Hz)").arg(rate * 55500.0 / 65536.0, 0, 'f', 3);
}

std::pair<int, int> splitRootKey(int keyNumber) { return {keyNumber % 12, keyNumber / 12}; }

int joinRootKey(int note, int octave) { return octave * 12 + note; }
}  // namespace sample_view_maths
