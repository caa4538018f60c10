// Renders a register log through our YM2608 core into a 16-bit stereo WAV file.
//
//   reglog_play [--step] [--seconds S] LOG OUT.wav
//
// LOG holds one write per line, "sample address value" (the sample counted at
// clock / 144, the address with bit 8 for port 1), '#' starting a comment. The WAV is
// written at the FM rate with the SSG averaged into it. --step uses the sample-step
// adaptor (writes paced as the chip takes them) in place of the block adaptor.

#include "chip/block_core_adaptor.hpp"
#include "chip/sample_step_core_adaptor.hpp"
#include "chip/register_log_player.hpp"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int chipClock = 7987200;
constexpr int memorySize = 0x40000;

int usage()
{
    std::fprintf(stderr, "usage: reglog_play [--step] [--seconds S] LOG OUT.wav\n");
    return 2;
}
}  // namespace

int main(int argc, char** argv)
{
    bool step = false;
    double seconds = -1.0;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--step") == 0) {
            step = true;
        } else if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
            seconds = std::atof(argv[++i]);
        } else {
            files.emplace_back(argv[i]);
        }
    }
    if (files.size() != 2) return usage();

    std::ifstream in(files[0]);
    if (!in) {
        std::fprintf(stderr, "reglog_play: cannot read %s\n", files[0].c_str());
        return 1;
    }
    std::vector<chip::RegisterWrite> log;
    std::string error;
    if (!chip::RegisterLogPlayer::parse(in, log, error)) {
        std::fprintf(stderr, "reglog_play: %s: %s\n", files[0].c_str(), error.c_str());
        return 1;
    }

    std::unique_ptr<chip::Ym2608Interface> adaptor;
    if (step)
        adaptor = std::make_unique<chip::SampleStepCoreAdaptor>();
    else
        adaptor = std::make_unique<chip::BlockCoreAdaptor>();
    int ssgRate = 0;
    const int fmRate = adaptor->start(chipClock, ssgRate, memorySize);
    if (fmRate <= 0) {
        std::fprintf(stderr, "reglog_play: the model could not be made\n");
        return 1;
    }
    adaptor->reset();

    // By default: up to the last write and two seconds on, for the release tails.
    const std::uint64_t samples = seconds > 0
                                      ? static_cast<std::uint64_t>(seconds * fmRate)
                                      : (log.empty() ? 0 : log.back().sample) + 2 * static_cast<std::uint64_t>(fmRate);
    chip::RegisterLogPlayer player(*adaptor, fmRate, ssgRate);
    std::vector<std::int16_t> stereo;
    player.play(log, samples, &stereo);
    adaptor->stop();
    if (!chip::RegisterLogPlayer::writeWav(files[1], stereo, fmRate)) {
        std::fprintf(stderr, "reglog_play: cannot write %s\n", files[1].c_str());
        return 1;
    }
    std::printf("%s: %.2f s at %d Hz (%s)\n", files[1].c_str(), static_cast<double>(samples) / fmRate, fmRate,
                step ? chip::SampleStepCoreAdaptor::displayName : chip::BlockCoreAdaptor::displayName);
    return 0;
}
