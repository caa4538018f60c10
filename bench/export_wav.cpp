// Exports a three-minute song to WAV at 44100 Hz with each emulator core and prints
// the time taken and the real-time factor (seconds of audio per second of work),
// beside the goal of 150.
// The song keeps every sound source busy: six FM voices with vibrato, three SSG
// tones, drums and an ADPCM sample, a note on every track every few steps.
//
//   bench_export_wav [--rounds N] [--compare OTHER_BENCH_EXPORT_WAV]
//
// With --compare, each round runs this build and then the other program (another
// build of this benchmark), and the medians are set side by side; pin the whole run
// to one CPU with taskset.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>
#include "controller/halvor_quintet.hpp"
#include "instrument/instruments_manager.hpp"
#include "io/wav_file.hpp"
#include "model/module.hpp"
#include "model/song.hpp"
#include "settings/configuration.hpp"
#include "median_milliseconds.hpp"
#include "side_by_side.hpp"

// The controller lets this one class reach its model, as the tests do: the
// operations that build songs belong to other areas of the controller.
class HalvorQuintetTestAccess
{
public:
    static Module& module(HalvorQuintet& core) { return *core.module; }
    static InstrumentsManager& instruments(HalvorQuintet& core) { return *core.instrumentsManager; }
};

namespace
{
using Clock = std::chrono::steady_clock;
using Access = HalvorQuintetTestAccess;

constexpr std::uint32_t rate = 44100;
// Tempo 150, speed 6 at 60 ticks a second: a step lasts 0.1 s, an order of 60
// steps 6 s, thirty orders three minutes.
constexpr int orders = 30;
constexpr int stepsPerOrder = 60;

void buildSong(HalvorQuintet& core)
{
    InstrumentsManager& instruments = Access::instruments(core);
    instruments.createInstrument(0, InstrumentType::FM, "fm");
    instruments.createInstrument(1, InstrumentType::SSG, "ssg");
    instruments.createInstrument(2, InstrumentType::ADPCM, "adpcm");
    std::vector<std::uint8_t> sample(8192);
    for (std::size_t i = 0; i < sample.size(); ++i)
        sample[i] = static_cast<std::uint8_t>(i * 37 + (i >> 5));
    instruments.storeSampleADPCMRawSample(instruments.getInstrumentADPCMSample(2), sample);

    Song& song = Access::module(core).getSong(0);
    song.setDefaultPatternSize(stepsPerOrder);
    for (int order = 1; order < orders; ++order)
        song.insertOrderBelow(order - 1);
    for (const TrackDescriptor& track : song.getTrackDescriptors()) {
        for (int order = 0; order < orders; ++order) {
            Pattern& pattern = song.getTrack(track.number).getPatternFromOrder(order);
            for (int index = track.number % 4; index < stepsPerOrder; index += 4) {
                Step& step = pattern.getStep(index);
                const int note = 36 + (order * 5 + index + track.number * 3) % 36;
                switch (track.source) {
                case SoundSource::FM:
                    step.setNoteNumber(note);
                    step.setInstrumentNumber(0);
                    step.setEffectId(0, "04");
                    step.setEffectValue(0, 0x35);
                    break;
                case SoundSource::SSG:
                    step.setNoteNumber(note);
                    step.setInstrumentNumber(1);
                    break;
                case SoundSource::RHYTHM:
                    if (index % 8 == track.number % 8) step.setNoteNumber(0);
                    break;
                case SoundSource::ADPCM:
                    step.setNoteNumber(note);
                    step.setInstrumentNumber(2);
                    break;
                }
            }
        }
    }
    // The song ends after its last order instead of looping.
    Step& last = song.getTrack(0).getPatternFromOrder(orders - 1).getStep(stepsPerOrder - 1);
    last.setEffectId(1, "0C");
    last.setEffectValue(1, 0);
    core.assignADPCMSamples();
}

double run(int emulator, const char* name)
{
    auto config = std::make_shared<Configuration>();
    config->setEmulator(emulator);
    HalvorQuintet core(config);
    core.makeNewModule();
    buildSong(core);

    WavFile wav(rate, 2, 16);
    const Clock::time_point start = Clock::now();
    const bool finished = core.exportToWav(wav, 1, [] { return false; });
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const double audio = static_cast<double>((wav.getImage().size() - WavFile::headerSize) / 4) / rate;
    std::printf("%-18s %s: %.1f s of audio in %.3f s, real-time factor %.1f (%zu bytes)\n", name,
                finished ? "finished" : "cancelled", audio, seconds, audio / seconds, wav.getImage().size());
    std::fflush(stdout);
    return audio / seconds;
}

constexpr double goalFactor = 150.0;
constexpr const char* factorMarker = "real-time factor ";

struct Figures
{
    int emulator;
    const char* name;
    std::vector<double> ours;
    std::vector<double> theirs;
};
}  // namespace

int main(int argc, char** argv)
{
    int rounds = 1;
    std::string other;
    for (int i = 1; i + 1 < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--rounds")
            rounds = std::max(1, std::atoi(argv[++i]));
        else if (argument == "--compare")
            other = argv[++i];
    }
    Figures figures[2] = {{0, "block core", {}, {}}, {1, "sample-step core", {}, {}}};
    for (int round = 0; round < rounds; ++round) {
        for (Figures& core : figures)
            core.ours.push_back(run(core.emulator, core.name));
        if (other.empty()) continue;
        const std::string output = bench_side_by_side::runProgram(other, {});
        for (Figures& core : figures) {
            const double figure = bench_side_by_side::figureOnLine(output, core.name, factorMarker, false);
            if (figure > 0) core.theirs.push_back(figure);
        }
    }
    for (const Figures& core : figures) {
        const double ours = bench_timing::median(core.ours);
        std::printf("%s: real-time factor %.1f (median of %d), goal %.0f: %s", core.name, ours, rounds, goalFactor,
                    ours >= goalFactor ? "met" : "not met");
        if (!core.theirs.empty()) {
            const double theirs = bench_timing::median(core.theirs);
            std::printf("; the other build %.1f: %.2fx", theirs, ours / theirs);
        }
        std::printf("\n");
    }
    return 0;
}
