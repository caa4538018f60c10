// Paints the ADPCM sample editor over a sample that fills the chip's memory: 262144 bytes,
// 524288 samples, in a 1200 x 600 editor. Prints the median time of a full repaint of the
// waveform, of one wheel notch of scrolling with its repaint, and of one Direct Draw step
// (the whole sample encoded and stored, the window's reload decoding it again, and the
// repaint), and of the repaint with the densest grid. Goal: under 16 ms (one frame) each.
#include <QAction>
#include <QApplication>
#include <QHoverEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <iostream>
#include <memory>
#include <sstream>
#include <vector>
#include "median_milliseconds.hpp"
#include "controller/halvor_quintet.hpp"
#include "gui/instrument_editor/adpcm/adpcm_sample_editor.hpp"
#include "io/adpcm_codec.hpp"
#include "settings/color_palette.hpp"
#include "settings/configuration.hpp"

namespace
{
using Clock = std::chrono::steady_clock;

using bench_timing::median;
using bench_timing::medianMilliseconds;

void hover(QWidget* view, QPointF at)
{
    QHoverEvent event(QEvent::HoverMove, at, view->mapToGlobal(at), at);
    QApplication::sendEvent(view, &event);
}
}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    auto config = std::make_shared<Configuration>();
    std::shared_ptr<HalvorQuintet> core;
    {
        // The controller reports the missing audio devices of a bare machine; not ours to time.
        std::ostringstream quiet;
        auto* old = std::cerr.rdbuf(quiet.rdbuf());
        core = std::make_shared<HalvorQuintet>(config);
        std::cerr.rdbuf(old);
    }
    core->makeNewModule();
    constexpr int sample = 0;
    std::vector<int16_t> wave(524288);
    for (size_t i = 0; i < wave.size(); ++i)
        wave[i] = static_cast<int16_t>(24000 * std::sin(static_cast<double>(i) * 0.0123) *
                                       std::sin(static_cast<double>(i) * 0.00007));
    core->storeSampleADPCMRawSample(sample, io::encodeADPCMB(wave));

    ADPCMSampleEditor editor;
    editor.setContext({core, config, std::make_shared<ColorPalette>()});
    // As the embedding window does: every change of the shown sample loads it again.
    auto load = [&](int n) {
        editor.setInstrumentSampleParameters(n, core->getSampleADPCMRepeatEnabled(n),
                                             core->getSampleADPCMRootKeyNumber(n), core->getSampleADPCMRootDeltaN(n),
                                             core->getSampleADPCMStartAddress(n), core->getSampleADPCMStopAddress(n),
                                             core->getSampleADPCMRawSample(n));
    };
    QObject::connect(&editor, &ADPCMSampleEditor::sampleParameterChanged, &editor, [&](int n) {
        if (n == editor.getSampleNumber()) load(n);
    });
    load(sample);
    editor.resize(1200, 600);
    editor.show();
    app.processEvents();

    QWidget* view = editor.findChild<QWidget*>("sampleViewWidget");
    QAction* grid = editor.findChild<QAction*>("action_Grid_View");
    // Turning the grid on or off changes what is shown, so the waveform is painted anew:
    // once without a grid, once with a grid line in every column (an interval of 1).
    std::vector<double> plainTimes, gridTimes;
    for (int i = 0; i < 200; ++i) {
        const Clock::time_point start = Clock::now();
        grid->trigger();
        view->repaint();
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        (grid->isChecked() ? gridTimes : plainTimes).push_back(ms);
    }
    const double repaint = median(plainTimes);
    const double withGrid = median(gridTimes);

    // Zoomed in twice, the view shows a quarter of the sample and scrolls by one sample.
    editor.findChild<QAction*>("actionZoom_In")->trigger();
    editor.findChild<QAction*>("actionZoom_In")->trigger();
    int direction = -120;
    int notches = 0;
    const double scroll = medianMilliseconds(100, [&] {
        const QPointF at(view->width() / 2.0, view->height() / 2.0);
        QWheelEvent wheel(at, view->mapToGlobal(at), {}, {0, direction}, Qt::NoButton, {}, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view, &wheel);
        view->repaint();
        if (++notches % 40 == 0) direction = -direction;
    });

    editor.findChild<QAction*>("actionDirec_t_Draw")->trigger();
    const QPointF start(10, view->height() / 4.0);
    hover(view, start);
    QMouseEvent press(QEvent::MouseButtonPress, start, view->mapToGlobal(start), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(view, &press);
    double x = start.x();
    const double draw = medianMilliseconds(50, [&] {
        x = x + 3 < view->width() - 10 ? x + 3 : 10;
        hover(view, QPointF(x, view->height() * (0.25 + 0.5 * std::fmod(x, 40.0) / 40.0)));
        view->repaint();
    });
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(x, 10), view->mapToGlobal(QPointF(x, 10)), Qt::LeftButton,
                        Qt::NoButton, {});
    QApplication::sendEvent(view, &release);

    std::printf("sample view %dx%d, 524288 samples\n", view->width(), view->height());
    std::printf("repaint of the whole view:   %.3f ms (goal < 16)\n", repaint);
    std::printf("  with a grid in each column: %.3f ms (goal < 16)\n", withGrid);
    std::printf("one scroll notch + repaint:  %.3f ms (goal < 16)\n", scroll);
    std::printf("one Direct Draw step:        %.3f ms (goal < 16)\n", draw);
    return repaint < 16 && withGrid < 16 && scroll < 16 && draw < 16 ? 0 : 1;
}
