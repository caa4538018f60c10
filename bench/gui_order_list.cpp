// Order list painting: a full repaint and one follow step of playback, for a song of 19
// tracks and 256 orders in a panel 1080 pixels high, at device-pixel ratios 1 and 2
// (the second run is this program again under QT_SCALE_FACTOR=2). Prints the best and
// the median of the runs beside the goals: at ratio 2 both under 8 ms, at ratio 1 the
// follow step under 2 ms (every figure under 16 ms, a frame at 60 Hz).
//
// HQ_BENCH_RUNS=n sets the number of runs of each figure (default 50, follow steps 200).

#include <QApplication>
#include <QProcess>
#include <QScrollBar>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>
#include "controller/halvor_quintet.hpp"
#include "gui/order_list/order_list_editor.hpp"
#include "gui/order_list/order_list_panel.hpp"
#include "best_and_median.hpp"
#include "settings/color_palette.hpp"
#include "settings/configuration.hpp"

namespace
{
constexpr int orderCount = 256;
constexpr int trackCount = 19;

void measure()
{
    auto config = std::make_shared<Configuration>();
    auto core = std::make_shared<HalvorQuintet>(config);
    core->makeNewModule();
    core->changeSongType(0, SongType::FM3CH_EXPANDED);
    while (core->getOrderSize(0) < orderCount)
        core->insertNewOrder(0, 0);
    core->clearCommandHistory();

    auto stack = std::make_shared<QUndoStack>();
    OrderListEditor editor;
    editor.setContext({core, config, std::make_shared<ColorPalette>()});
    editor.setCommandStack(stack);
    editor.onSongLoaded();
    std::vector<int> tracks(trackCount);
    for (int track = 0; track < trackCount; ++track)
        tracks[static_cast<std::size_t>(track)] = track;
    editor.setVisibleTracks(tracks);
    editor.resize(editor.maximumWidth(), 1080 + editor.getHorizontalScrollBar()->sizeHint().height());
    editor.show();
    editor.getPanel()->setFocus();
    QApplication::processEvents();
    OrderListPanel& panel = *editor.getPanel();

    const qreal ratio = panel.devicePixelRatioF();
    const bool high = ratio > 1.5;
    const int runs = BestAndMedian::runCount(50);
    const int followRuns = BestAndMedian::runCount(200);
    const BestAndMedian full = BestAndMedian::of(runs, [&] { panel.redrawForPatternChange(true); });
    int order = 0;
    int scrolled = 0;
    const BestAndMedian step = BestAndMedian::of(followRuns, [&] {
        core->setCurrentOrderNumber(++order % orderCount);
        editor.followControllerPosition(false);
        scrolled += panel.lastRenderingScrolled();
    });
    std::printf("order list %dx%d, %d tracks, %d orders, ratio %.1f (best / median):\n", panel.width(), panel.height(),
                trackCount, orderCount, ratio);
    std::printf("  full repaint   %7.2f / %7.2f ms   goal under %s\n", full.best, full.median, high ? "8 ms" : "16 ms");
    std::printf("  follow step    %7.2f / %7.2f ms   goal under %s (%d of %d scrolled)\n", step.best, step.median,
                high ? "8 ms" : "2 ms", scrolled, followRuns);
    std::fflush(stdout);
}
}  // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const bool child = !qEnvironmentVariableIsEmpty("HQ_BENCH_CHILD");
    QApplication application(argc, argv);
    measure();
    if (child) return 0;

    QProcess second;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_SCALE_FACTOR", "2");
    environment.insert("HQ_BENCH_CHILD", "1");
    second.setProcessEnvironment(environment);
    second.setProcessChannelMode(QProcess::ForwardedChannels);
    second.start(QCoreApplication::applicationFilePath(), {});
    second.waitForFinished(-1);
    return second.exitCode();
}
