// Order list painting: a full repaint and one follow step of playback, for a song of 19
// tracks and 256 orders in a panel 1080 pixels high, at device-pixel ratios 1 and 2
// (the second run is this program again under QT_SCALE_FACTOR=2). Goal: both under 16 ms,
// the follow step ideally under 2 ms.

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QScrollBar>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include "controller/halvor_quintet.hpp"
#include "gui/order_list/order_list_editor.hpp"
#include "gui/order_list/order_list_panel.hpp"
#include "settings/color_palette.hpp"
#include "settings/configuration.hpp"

namespace
{
constexpr int orderCount = 256;
constexpr int trackCount = 19;

double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

struct Timing
{
    double wall;  ///< milliseconds per round
    double cpu;   ///< milliseconds of this thread's processor time per round (steadier on a busy machine)
};

template <class Step>
Timing average(int rounds, Step step)
{
    QElapsedTimer timer;
    timer.start();
    const double cpuStart = threadSeconds();
    for (int round = 0; round < rounds; ++round)
        step(round);
    return {static_cast<double>(timer.nsecsElapsed()) / 1e6 / rounds, (threadSeconds() - cpuStart) * 1e3 / rounds};
}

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
    editor.setCore(core);
    editor.setCommandStack(stack);
    editor.setConfiguration(config);
    editor.setColorPalette(std::make_shared<ColorPalette>());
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

    const Timing full = average(50, [&](int) { panel.redrawForPatternChange(true); });
    int scrolled = 0;
    const Timing step = average(200, [&](int round) {
        core->setCurrentOrderNumber(1 + round);
        editor.followControllerPosition(false);
        scrolled += panel.lastRenderingScrolled();
    });
    std::printf("order list %dx%d, %d tracks, %d orders, ratio %.1f: full repaint %.2f ms (%.2f ms processor), "
                "follow step %.2f ms (%.2f ms processor; %d of 200 steps scrolled)\n",
                panel.width(), panel.height(), trackCount, orderCount, panel.devicePixelRatioF(), full.wall, full.cpu,
                step.wall, step.cpu, scrolled);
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
