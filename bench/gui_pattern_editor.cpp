// Paints the pattern editor at 1920 x 1080 over an FM3ch-expanded song (19 tracks,
// 256 steps in every pattern, every cell filled, four effect columns shown) and prints
// the best and the median time of a full repaint, of one Down key (a real key press
// through the panel's shortcut) and of one follow-mode step, at device-pixel ratio 1
// and, in a second run of this program, 2, each beside its goal: every figure under 16 ms
// (a frame at 60 Hz), the full repaint at ratio 2 under 12 ms, the follow step at ratio
// 1 under 2 ms.
//
// HQ_BENCH_RUNS=n sets the number of runs of each figure (default 31, follow steps
// 101). For instruction counts independent of the machine's load, run it under
// callgrind with few runs and read the inclusive cost of redrawRowLayers, verticalKey
// and followControllerPosition per call:
//   HQ_BENCH_RATIO_RUN=1 HQ_BENCH_RUNS=5 valgrind --tool=callgrind bench_gui_pattern_editor
// (HQ_BENCH_RATIO_RUN=1 skips the second run at ratio 2; QT_SCALE_FACTOR=2 selects it).
#include <QApplication>
#include <QProcess>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>
#include "controller/halvor_quintet.hpp"
#include "gui/pattern_editor/pattern_editor.hpp"
#include "gui/pattern_editor/pattern_editor_panel.hpp"
#include "model/module.hpp"
#include "model/song.hpp"
#include "best_and_median.hpp"
#include "settings/color_palette.hpp"
#include "settings/configuration.hpp"

class HalvorQuintetTestAccess
{
public:
    static Module& module(HalvorQuintet& core) { return *core.module; }
};

namespace
{
void fillSong(HalvorQuintet& core, int song)
{
    core.setDefaultPatternSize(song, 256);
    while (core.getOrderSize(song) < 3)
        core.insertNewOrder(song, static_cast<int>(core.getOrderSize(song)) - 1);
    const char* ids[] = {"0A", "01", "02", "03"};
    Song& model = HalvorQuintetTestAccess::module(core).getSong(song);
    for (const TrackDescriptor& track : core.getSongLayout(song).tracks) {
        core.setEffectDisplayWidth(song, track.number, 3);
        for (int order = 0; order < 3; ++order) {
            Pattern& pattern = model.getTrack(track.number).getPatternFromOrder(order);
            for (int s = 0; s < 256; ++s) {
                Step& step = pattern.getStep(s);
                step.setNoteNumber(s % 96);
                step.setInstrumentNumber(s % 4);
                step.setVolume(s % 16);
                for (int k = 0; k < 4; ++k) {
                    step.setEffectId(k, ids[k]);
                    step.setEffectValue(k, s);
                }
            }
        }
    }
}

int runAtThisRatio()
{
    auto config = std::make_shared<Configuration>();
    auto core = std::make_shared<HalvorQuintet>(config);
    core->makeNewModule();
    core->addSong(SongType::FM3CH_EXPANDED, "bench");
    const int song = static_cast<int>(core->getSongCount()) - 1;
    core->setCurrentSongNumber(song);
    for (int i = 0; i < 4; ++i)
        core->addInstrument(i, i % 2 ? InstrumentType::SSG : InstrumentType::FM, "bench");
    fillSong(*core, song);

    PatternEditor editor;
    editor.setContext({core, config, std::make_shared<ColorPalette>()});
    editor.resize(1920, 1080);
    editor.show();
    QCoreApplication::processEvents();
    editor.onSongLoaded();
    std::vector<int> tracks;
    for (int t = 0; t < 19; ++t)
        tracks.push_back(t);
    editor.setVisibleTracks(tracks);
    PatternEditorPanel& panel = *editor.getPanel();
    panel.setFocus();
    QCoreApplication::processEvents();
    const qreal ratio = panel.devicePixelRatioF();

    const int runs = BestAndMedian::runCount(31);
    const int followRuns = BestAndMedian::runCount(101);
    const BestAndMedian sizeQuery = BestAndMedian::of(runs, [&] { core->getPatternSizeFromOrderNumber(song, 1); });
    const BestAndMedian compose = BestAndMedian::of(runs, [&] { panel.repaint(); });
    const BestAndMedian full = BestAndMedian::of(runs, [&] { panel.redrawRowLayers(); });
    const int scrolledBeforeKeys = panel.getScrolledRowDrawCount();
    const BestAndMedian down = BestAndMedian::of(runs, [&] { QTest::keyClick(&panel, Qt::Key_Down); });
    const int scrolledKeys = panel.getScrolledRowDrawCount() - scrolledBeforeKeys;
    core->setFollowPlay(true);
    core->setCurrentOrderNumber(0);
    core->setCurrentStepNumber(0);
    editor.jumpToCurrentPosition(false);
    int step = 0;
    const int scrolledBefore = panel.getScrolledRowDrawCount();
    const BestAndMedian follow = BestAndMedian::of(followRuns, [&] {
        core->setCurrentStepNumber(++step % 256);
        editor.followControllerPosition(false);
    });
    const int scrolled = panel.getScrolledRowDrawCount() - scrolledBefore;
    std::printf("pattern editor 1920x1080, 19 tracks x 256 full steps, 4 effect columns, ratio %.1f"
                " (best / median):\n",
                ratio);
    const bool high = ratio > 1.5;
    std::printf("  full repaint   %7.2f / %7.2f ms   goal under %s\n", full.best, full.median,
                high ? "12 ms" : "16 ms");
    std::printf("  Down key       %7.2f / %7.2f ms   goal under 16 ms (%d of %d scrolled)\n", down.best, down.median,
                scrolledKeys, runs);
    std::printf("  follow step    %7.2f / %7.2f ms   goal under %s (%d of %d scrolled)\n", follow.best, follow.median,
                high ? "16 ms" : "2 ms", scrolled, followRuns);
    std::printf("  (pattern size query %.2f ms, compose only %.2f ms)\n", sizeQuery.best, compose.best);
    return 0;
}
}  // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const bool child = !qEnvironmentVariableIsEmpty("HQ_BENCH_RATIO_RUN");
    QApplication application(argc, argv);
    const int result = runAtThisRatio();
    if (child) return result;
    std::fflush(stdout);
    QProcess second;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_SCALE_FACTOR", "2");
    environment.insert("HQ_BENCH_RATIO_RUN", "1");
    second.setProcessEnvironment(environment);
    second.setProcessChannelMode(QProcess::ForwardedChannels);
    second.start(QCoreApplication::applicationFilePath(), {});
    second.waitForFinished(-1);
    return result != 0 ? result : second.exitCode();
}
