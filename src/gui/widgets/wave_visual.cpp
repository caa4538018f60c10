/*
 * Draws the last samples as a connected line. setStereoSamples() copies one channel and repaints;
 * paintEvent() gets its pixels from tracePoints(), which depends only on the samples and the size.
 * Without a palette nothing is painted.
 */
#include "gui/widgets/wave_visual.hpp"

#include <QPainter>
#include <cstdlib>
#include "settings/color_palette.hpp"

WaveVisual::WaveVisual(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

WaveVisual::~WaveVisual() = default;

void WaveVisual::setColorPalette(std::shared_ptr<ColorPalette> newPalette) { this->palette = std::move(newPalette); }

void WaveVisual::setStereoSamples(const int16_t* buffer, size_t frames)
{
    int32_t leftOverRight = 0;
    for (size_t i = 0; i < frames; ++i)
        leftOverRight += std::abs(buffer[2 * i]) - std::abs(buffer[2 * i + 1]);
    const size_t channel = leftOverRight < 0 ? 1 : 0;
    samples.resize(frames);
    for (size_t i = 0; i < frames; ++i)
        samples[i] = buffer[2 * i + channel];
    repaint();
}

std::vector<std::pair<int, int>> WaveVisual::tracePoints(const std::vector<int16_t>& samples, int width, int height)
{
    std::vector<std::pair<int, int>> points;
    if (samples.empty() || width <= 0) return points;
    const int half = height / 2;
    const double ratio = static_cast<double>(samples.size()) / width;
    int prev = half;
    for (int x = 0; x < width; ++x) {
        // Picks one sample per column: 1000 samples over 250 columns give ratio 4, so column 249
        // reads sample 996.
        const int s = samples[static_cast<size_t>(x * ratio)];
        // Positive samples go up. At height 100, 16383 gives row 0, and 32767 gives -50, outside
        // the widget.
        const int y = half - (s * half) / 16383;
        points.emplace_back(x, y);
        // Join to the previous column: rows on its side of the middle go there.
        const int mid = (prev + y) >> 1;
        // From 10 to 14 the middle is 12: rows 10 to 12 go to column x - 1 and row 13 to x; row 14
        // is already there.
        if (y > prev) {
            for (int r = prev; r < y; ++r)
                points.emplace_back(r <= mid ? x - 1 : x, r);
        } else {
            for (int r = prev; r > y; --r)
                points.emplace_back(r > mid ? x - 1 : x, r);
        }
        prev = y;
    }
    return points;
}

void WaveVisual::paintEvent(QPaintEvent*)
{
    if (!palette) return;
    QPainter painter(this);
    painter.fillRect(rect(), palette->oscilloscope.background);
    if (samples.empty()) return;
    painter.setPen(palette->oscilloscope.foreground);
    for (const auto& [x, y] : tracePoints(samples, width(), height()))
        painter.drawPoint(x, y);
}
