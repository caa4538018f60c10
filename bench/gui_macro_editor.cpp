// Paints a large sequence editor: 256 rows of which 64 are shown, 256 columns and
// nested loops, in a 1600 x 900 window. Prints the median time of a full repaint and of
// one wheel notch with its repaint. The editor redraws its whole pixmap on every paint,
// so these are the costs a user feels while drawing and scrolling; goal under 16 ms
// (one frame), ideally about 2 ms for the scroll.
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QWheelEvent>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>
#include "median_milliseconds.hpp"
#include "gui/instrument_editor/visualized_instrument_macro_editor.hpp"
#include "settings/color_palette.hpp"

namespace
{
using bench_timing::medianMilliseconds;
}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    VisualizedInstrumentMacroEditor editor;
    editor.setColorPalette(std::make_shared<ColorPalette>());
    editor.setMaximumDisplayedRowCount(64);
    for (int row = 0; row < 256; ++row)
        editor.addRow(QString::number(row), false);
    editor.updateLabelWidth();
    for (int col = 0; col < 256; ++col)
        editor.addSequenceData((col * 37) % 256, col % 8 == 0 ? "x" : "", -1);
    for (int begin = 0; begin < 256; begin += 32) {
        editor.addLoop(begin, begin + 30, 2);
        editor.addLoop(begin + 4, begin + 12, 3);
        editor.addLoop(begin + 6, begin + 8, 1);
    }
    editor.setRelease(InstrumentSequenceRelease(FIXED_RELEASE, 200));
    editor.resize(1600, 900);
    editor.show();
    app.processEvents();

    QWidget* panel = editor.panel();
    const double repaint = medianMilliseconds(200, [&] { panel->repaint(); });
    // The same drawing rendered straight into an image, without the window system's
    // backing store and flush.
    QImage rendered(panel->size(), QImage::Format_ARGB32_Premultiplied);
    const double render = medianMilliseconds(200, [&] { panel->render(&rendered); });
    int direction = -120;
    const double scroll = medianMilliseconds(200, [&] {
        QWheelEvent wheel(QPointF(400, 300), panel->mapToGlobal(QPointF(400, 300)), {}, {0, direction}, Qt::NoButton,
                          {}, Qt::NoScrollPhase, false);
        QApplication::sendEvent(panel, &wheel);
        panel->repaint();
        if (editor.getUpperRow() <= 63 || editor.getUpperRow() >= 255) direction = -direction;
    });
    // What filling and copying a pixmap of the panel's size costs on this machine alone.
    QPixmap scratch(panel->size());
    QImage target(panel->size(), QImage::Format_ARGB32_Premultiplied);
    const double baseline = medianMilliseconds(200, [&] {
        scratch.fill(Qt::black);
        QPainter painter(&target);
        painter.drawPixmap(0, 0, scratch);
    });
    std::printf("baseline fill and copy of a %dx%d pixmap: %.3f ms\n", panel->width(), panel->height(), baseline);
    std::printf("sequence editor 256x256, 64 rows shown, 1600x900: full repaint %.3f ms (drawing alone %.3f ms), wheel "
                "scroll %.3f ms\n",
                repaint, render, scroll);
    return 0;
}
