// Repaints the oscilloscope at 1920 x 200 with a full buffer of 1024 frames (what the
// window hands it on every timer period) and prints the time per repaint, to be held
// against the frame period (33 ms at 30 frames per second).
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>
#include "gui/widgets/wave_visual.hpp"
#include "settings/color_palette.hpp"

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    constexpr size_t frames = 1024;
    std::vector<int16_t> buffer(2 * frames);
    for (size_t i = 0; i < frames; ++i) {
        const auto value = static_cast<int16_t>(12000 * std::sin(i * 0.05) + 4000 * std::sin(i * 0.71));
        buffer[2 * i] = value;
        buffer[2 * i + 1] = static_cast<int16_t>(value / 2);
    }
    WaveVisual view;
    view.setColorPalette(std::make_shared<ColorPalette>());
    view.resize(1920, 200);
    view.setStereoSamples(buffer.data(), frames);
    QImage target(view.size(), QImage::Format_ARGB32_Premultiplied);

    constexpr int repaints = 300;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < repaints; ++i) {
        view.setStereoSamples(buffer.data(), frames);
        view.render(&target);
    }
    const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
    std::printf("oscilloscope 1920 x 200, %zu frames: %.3f ms per repaint (%d repaints)\n", frames,
                elapsed.count() / repaints, repaints);
    return 0;
}
