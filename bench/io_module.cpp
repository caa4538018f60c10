// Saves and loads a large module: three FM3ch-expanded songs (19 tracks each)
// whose every pattern is filled, step by step, with a note, an instrument, a
// volume and four effects. Prints the image size and the best and worst time
// of saving and loading it, with the best as megabytes a second.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>
#include "instrument/instruments_manager.hpp"
#include "io/byte_buffer.hpp"
#include "io/hqm_io.hpp"
#include "model/module.hpp"

namespace
{
using Clock = std::chrono::steady_clock;

// Converting to a double keeps the fraction: 1500 microseconds come back as 1.5.
double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void fillSong(Song& song, int seed)
{
    // The index rises with the loop, so each new order goes below the one inserted just before it.
    for (int order = 0; order < 255; ++order)
        song.insertOrderBelow(order);
    for (const TrackDescriptor& descriptor : song.getTrackDescriptors()) {
        Track& track = song.getTrack(descriptor.number);
        for (int p = 0; p < Track::patternCount; ++p) {
            Pattern& pattern = track.getPattern(p);
            for (int s = 0; s < static_cast<int>(pattern.getSize()); ++s) {
                Step& step = pattern.getStep(s);
                // Every field of the step derives from v, so each run builds the same data. With v
                // = 300 the note is 300 % 96 = 12, instrument and volume are both 300 % 128 = 44,
                // and effect column 3 gets 303 % 256 = 47.
                const int v = seed + p * 7 + s * 3 + descriptor.number;
                step.setNoteNumber(v % 96);
                step.setInstrumentNumber(v % 128);
                step.setVolume(v % 128);
                for (int c = 0; c < Step::effectColumnCount; ++c) {
                    step.setEffectId(c, c % 2 ? "0A" : "04");
                    step.setEffectValue(c, (v + c) % 256);
                }
            }
        }
    }
}

std::shared_ptr<Module> largeModule()
{
    auto module = std::make_shared<Module>();
    // A new module already has song 0, so that one is converted and only two are added.
    module->getSong(0).changeSongType(SongType::FM3CH_EXPANDED);
    module->addSong(SongType::FM3CH_EXPANDED, "two");
    module->addSong(SongType::FM3CH_EXPANDED, "three");
    // The seeds 0, 11 and 22 shift the values from song to song.
    for (int s = 0; s < 3; ++s)
        fillSong(module->getSong(s), s * 11);
    return module;
}
}  // namespace

int main()
{
    auto instruments = std::make_shared<InstrumentsManager>(true);
    // Covers every number that v % 128 in fillSong can yield, so no step refers to an instrument
    // that was not created.
    for (int n = 0; n < 128; ++n)
        instruments->createInstrument(n, static_cast<InstrumentType>(n % 4), "inst");

    const Clock::time_point buildStart = Clock::now();
    const std::shared_ptr<Module> module = largeModule();
    std::printf("built the module in %.1f ms\n", millisecondsSince(buildStart));

    const int passes = 5;
    std::vector<double> saves, loads;
    size_t imageSize = 0;
    for (int pass = 0; pass < passes; ++pass) {
        // A fresh buffer each pass, so the image holds one save and its size is not a running
        // total.
        ByteBuffer image;
        Clock::time_point start = Clock::now();
        io::HqmIO().save(image, module, instruments);
        saves.push_back(millisecondsSince(start));
        imageSize = image.size();

        // Built before the clock restarts, so constructing the targets does not count as loading.
        auto loadedModule = std::make_shared<Module>();
        auto loadedInstruments = std::make_shared<InstrumentsManager>(true);
        start = Clock::now();
        io::HqmIO().load(image, loadedModule, loadedInstruments);
        loads.push_back(millisecondsSince(start));
    }
    const double megabytes = static_cast<double>(imageSize) / 1e6;
    auto report = [&](const char* what, const std::vector<double>& times) {
        // Dereferencing the result needs at least one time, which passes > 0 ensures.
        const double best = *std::min_element(times.begin(), times.end());
        // Megabytes are divided by seconds: 10 MB in 50 ms is 10 / 0.05 = 200 MB/s.
        std::printf("%s: best %.1f ms (%.0f MB/s), worst %.1f ms over %d passes\n", what, best,
                    megabytes / (best / 1000.0), *std::max_element(times.begin(), times.end()), passes);
    };
    std::printf("image: %zu bytes\n", imageSize);
    report("save", saves);
    report("load", loads);
    return 0;
}
