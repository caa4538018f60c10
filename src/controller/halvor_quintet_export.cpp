// The WAV, VGM and S98 exports: the current song played from its start through the
// tick entry the audio stream uses, mixed into a WAV image or logged as register
// writes for the VGM and S98 builders.

#include "controller/halvor_quintet.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include "audio/tick_frame_counter.hpp"
#include "chip/chip.hpp"
#include "chip/s98_logger.hpp"
#include "chip/vgm_logger.hpp"
#include "chip/ym2608_interface.hpp"
#include "controller/scope_guard.hpp"
#include "instrument/instruments_manager.hpp"
#include "io/byte_buffer.hpp"
#include "io/file_io_error.hpp"
#include "io/s98_image.hpp"
#include "io/vgm_image.hpp"
#include "io/wav_file.hpp"
#include "model/module.hpp"
#include "model/song.hpp"
#include "model/step_effect.hpp"
#include "playback/opna_controller.hpp"
#include "playback/position_effects.hpp"
#include "playback/song_length_estimator.hpp"
#include "playback/song_player.hpp"

namespace
{
constexpr std::uint32_t chipClock = 7987200;
constexpr int vgmRate = 44100;
constexpr std::size_t sampleBlockBytes = 32;
constexpr int standardTrackCount = 16;

struct Position
{
    int order;
    int step;
    bool operator==(const Position& other) const { return order == other.order && step == other.step; }
};

constexpr Position songEnded{-1, -1};

Position loopPointOf(const Song& song)
{
    Position loop{};
    HalvorQuintet::findLoopPoint(song, loop.order, loop.step);
    return loop;
}

std::uint32_t tickFrequencyOf(const Module& module)
{
    const std::uint32_t frequency = module.getTickFrequency();
    // Every tick length is the rate divided by it.
    if (frequency == 0 || frequency > static_cast<std::uint32_t>(std::numeric_limits<int>::max()))
        throw std::invalid_argument("Invalid tick frequency.");
    return frequency;
}

/// Counts the step ticks of an export against the song's estimated length, so that a
/// song whose end or loop point playback never reaches (a jump on a step that is not
/// the last of its pattern, say) ends the export with an error instead of running on.
class StepLimit
{
public:
    /// `passes` is how often the looped part is played.
    StepLimit(const Module& module, int song, std::int64_t passes, FileType newFile) : file(newFile)
    {
        std::int64_t intro = 0;
        std::int64_t loop = 0;
        SongLengthEstimator(module, song).totalStepCount(intro, loop);
        const std::int64_t expected = intro + std::max<std::int64_t>(passes, 1) * loop;
        // Twice the estimate and some: the estimate follows playback's own rules, so
        // only a song that plays differently from it comes near.
        limit = 2 * expected + 1024;
    }

    void countStep()
    {
        if (++steps > limit) {
            throw io::FileIOError(
                "The song did not reach its end or loop point within twice its estimated length, so the export was "
                "stopped.",
                file);
        }
    }

private:
    FileType file;
    std::int64_t limit = 0;
    std::int64_t steps = 0;
};

/// How a logged run ended: the loop, when the song came back to its loop point.
struct LoggedRun
{
    bool finished = false;
    bool loops = false;
    std::uint32_t loopOffset = 0;
    std::uint64_t loopStartSamples = 0;
};

/// Plays the started song into the attached logger until it ends or reaches its loop
/// point a second time; the first arrival fixes the loop offset in the log.
LoggedRun runLogged(HalvorQuintet& core, chip::AbstractRegisterWriteLogger& logger, TickFrameCounter clock,
                    Position loop, StepLimit limit, const HalvorQuintet::ExportCancelTest& cancel)
{
    LoggedRun run;
    bool firstArrivalPending = !(loop == songEnded);
    for (;;) {
        const int tick = core.onStreamTick();
        // A player that stopped without a step tick (the song could not be read) ends
        // the run too: otherwise it would wait forever and never ask the cancel test.
        if (tick < 0) break;
        if (tick == 0) {
            if (cancel()) return run;
            limit.countStep();
            const Position playing{core.getPlayingOrderNumber(), core.getPlayingStepNumber()};
            // A song that ends before it loops (a song end inside a pattern) is logged
            // to its end, without a loop.
            if (playing == songEnded) break;
            if (playing == loop) {
                if (!firstArrivalPending) {
                    run.loops = true;
                    break;
                }
                run.loopOffset = logger.fixLoopPoint();
                run.loopStartSamples = logger.getElapsedSampleCount();
                firstArrivalPending = false;
            }
        }
        logger.elapse(clock.next());
    }
    run.finished = true;
    if (!run.loops) {
        run.loopOffset = 0;
        run.loopStartSamples = 0;
    }
    return run;
}

std::uint32_t toUint32(std::uint64_t value)
{
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(value, std::numeric_limits<std::uint32_t>::max()));
}

/// Clears the chip's sample memory and writes every used or edited sample into it,
/// in number order, recording the addresses in the instruments; returns the memory
/// image the writes made (a sample that does not fit is left out of both).
std::vector<std::uint8_t> uploadSampleMemory(InstrumentsManager& instruments, OPNAController& opna)
{
    opna.clearSamples();
    std::vector<int> numbers = instruments.getUsedOrEditedSampleADPCMIndices();
    std::sort(numbers.begin(), numbers.end());
    std::vector<std::uint8_t> image;
    for (int number : numbers) {
        const std::vector<std::uint8_t> bytes = instruments.getSampleADPCMRawSample(number);
        std::size_t start = 0;
        std::size_t stop = 0;
        if (!opna.uploadADPCMSample(bytes, start, stop)) continue;
        instruments.setSampleADPCMStartAddress(number, start);
        instruments.setSampleADPCMStopAddress(number, stop);
        image.resize(std::max(image.size(), (stop + 1) * sampleBlockBytes), 0);
        std::copy(bytes.begin(), bytes.end(), image.begin() + static_cast<std::ptrdiff_t>(start * sampleBlockBytes));
    }
    return image;
}

void checkRenderable(const WavFile& container)
{
    if (container.getChannelCount() != 2 || container.getBitsPerSample() != 16)
        throw std::invalid_argument("The WAV export renders 16-bit stereo only.");
    if (container.getSampleRate() < chip::Chip::minRate || container.getSampleRate() > chip::Chip::maxRate)
        throw std::invalid_argument("Invalid sample rate.");
}

/// The RIFF and data sizes are 32-bit fields: past them the file would read back cut.
void checkWavRoom(const WavFile& container, std::size_t frames)
{
    const std::uint64_t bytes = static_cast<std::uint64_t>(container.getImage().size()) + frames * 4u;
    if (bytes - 8 > std::numeric_limits<std::uint32_t>::max())
        throw io::FileIOError("The WAV file would be larger than 4 GiB.", FileType::WAV);
}

/// The tracks of the song that make up one track of the standard layout.
std::vector<int> songTracksOfStandardTrack(SongType type, int standardTrack)
{
    if (standardTrack < 0 || standardTrack >= standardTrackCount) throw std::out_of_range("Invalid track number");
    if (type != SongType::FM3CH_EXPANDED || standardTrack < 2) return {standardTrack};
    if (standardTrack == 2) return {2, 3, 4, 5};
    return {standardTrack + 3};
}
}  // namespace

// ---- The state an export borrows ----

namespace
{
/// Switches follow mode off and the chip to the export's rate; the guard puts back
/// what was there, in the order that lets the chip hear the stop (logger first).
ScopeGuard borrowForExport(HalvorQuintet& core, OPNAController& opna, int rate)
{
    const int savedRate = opna.getRate();
    const bool savedFollow = core.isFollowPlay();
    const int savedOrder = core.getCurrentOrderNumber();
    const int savedStep = core.getCurrentStepNumber();
    ScopeGuard restore([&core, &opna, savedRate, savedFollow, savedOrder, savedStep] {
        opna.setRegisterWriteLogger(nullptr);
        core.stopPlayback();
        core.setFollowPlay(savedFollow);
        core.setCurrentOrderNumber(savedOrder);
        core.setCurrentStepNumber(savedStep);
        opna.setRate(savedRate);
    });
    core.setFollowPlay(false);
    opna.setRate(rate);
    return restore;
}
}  // namespace

// ---- WAV ----

bool HalvorQuintet::exportToWav(WavFile& container, int loopCount, const ExportCancelTest& cancel)
{
    checkRenderable(container);
    const std::uint32_t rate = container.getSampleRate();
    // The fraction of a frame each tick leaves is carried, as in live playback.
    TickFrameCounter tickFrames(rate, tickFrequencyOf(*module));
    const Position loop = loopPointOf(currentSong());

    ScopeGuard restore = borrowForExport(*this, *opnaController, static_cast<int>(rate));
    // Chunks of at most one output buffer, never across a tick, so each tick's writes
    // come before its samples as in live playback.
    const std::uint64_t duration = static_cast<std::uint64_t>(std::max(opnaController->getDuration(), 0));
    const auto bufferFrames = static_cast<std::size_t>(std::max<std::uint64_t>(rate * duration / 1000, 1));
    std::vector<std::int16_t> buffer(2 * bufferFrames, 0);
    int loopsLeft = std::max(loopCount, 0);
    StepLimit limit(*module, currentSongNumber, loopsLeft, FileType::WAV);

    playFromStart();
    std::size_t framesLeft = 0;
    for (;;) {
        if (framesLeft == 0) {
            const int tick = onStreamTick();
            if (tick < 0) return true;  // stopped without a step tick: nothing more to render
            framesLeft = static_cast<std::size_t>(tickFrames.next());
            if (tick == 0) {
                if (cancel()) return false;
                limit.countStep();
                const Position playing{songPlayer->getPlayingOrderNumber(), songPlayer->getPlayingStepNumber()};
                if (playing == songEnded) return true;
                if (playing == loop) {
                    if (loopsLeft == 0) return true;
                    --loopsLeft;
                }
            }
        }
        const std::size_t frames = std::min(framesLeft, bufferFrames);
        checkWavRoom(container, frames);
        opnaController->mixSamples(buffer.data(), frames);
        container.storeSample(buffer.data(), frames);
        framesLeft -= frames;
    }
}

// The song plays as in the mix (the same writes at the same times: the sample-step core
// paces them as the chip takes them, so a write left out would move all that follow),
// and the chip lets only the track's part reach the output. A track muted in the mix
// is unmuted for its own file.
bool HalvorQuintet::exportTrackToWav(WavFile& container, int standardTrack, int loopCount,
                                     const ExportCancelTest& cancel)
{
    const std::vector<int> tracks = songTracksOfStandardTrack(songLayout.type, standardTrack);
    std::vector<int> unmuted;
    for (int track : tracks)
        if (isMute(track)) unmuted.push_back(track);
    ScopeGuard restore([this, unmuted] {
        opnaController->setAudibleOutputs(chip::Ym2608Interface::allOutputs);
        for (int track : unmuted)
            setTrackMuteState(track, true);
    });
    for (int track : unmuted)
        setTrackMuteState(track, false);
    opnaController->setAudibleOutputs(std::uint32_t{1} << standardTrack);
    return exportToWav(container, loopCount, cancel);
}

// ---- VGM ----

bool HalvorQuintet::exportToVgm(ByteBuffer& out, int target, bool gd3TagEnabled, const GD3Tag& tag,
                                const ExportCancelTest& cancel)
{
    const std::uint32_t tickFrequency = tickFrequencyOf(*module);
    const Position loop = loopPointOf(currentSong());

    ScopeGuard restore = borrowForExport(*this, *opnaController, vgmRate);
    auto logger = std::make_shared<chip::VgmLogger>(target, static_cast<int>(tickFrequency));
    // The samples go to the emulator, not the log: a VGM carries them as one data
    // block of the memory image instead of as thousands of register writes.
    {
        auto lock = songPlayer->lockPlayback();
        logger->setDataBlock(uploadSampleMemory(*instrumentsManager, *opnaController));
    }
    opnaController->setRegisterWriteLogger(logger);
    playFromStart();
    // The start's writes are logged before the loop point (no stream runs meanwhile).
    opnaController->flushRegisterWrites();
    logger->setLoopPoint();

    const LoggedRun run = runLogged(*this, *logger, TickFrameCounter(vgmRate, tickFrequency), loop,
                                    StepLimit(*module, currentSongNumber, 1, FileType::VGM), cancel);
    if (!run.finished) return false;
    restore.runNow();

    const std::uint64_t total = logger->getElapsedSampleCount();
    io::buildVgmImage(out, static_cast<std::uint32_t>(target), logger->getData(), chipClock, tickFrequency, run.loops,
                      run.loopOffset, toUint32(total - run.loopStartSamples), toUint32(total), gd3TagEnabled, tag);
    return true;
}

// ---- S98 ----

bool HalvorQuintet::exportToS98(ByteBuffer& out, int target, bool tagEnabled, const S98Tag& tag, int rate,
                                const ExportCancelTest& cancel)
{
    // The rate is the file's timer denominator.
    if (rate <= 0) throw std::invalid_argument("Invalid sync rate.");
    const std::uint32_t tickFrequency = tickFrequencyOf(*module);
    const Position loop = loopPointOf(currentSong());

    ScopeGuard restore = borrowForExport(*this, *opnaController, rate);
    auto logger = std::make_shared<chip::S98Logger>(target);
    opnaController->setRegisterWriteLogger(logger);
    playFromStart();
    // S98 has no data block: the sample upload is logged as the register writes it is.
    assignADPCMSamples();
    opnaController->flushRegisterWrites();
    logger->setLoopPoint();

    const LoggedRun run = runLogged(*this, *logger, TickFrameCounter(static_cast<std::uint32_t>(rate), tickFrequency),
                                    loop, StepLimit(*module, currentSongNumber, 1, FileType::S98), cancel);
    if (!run.finished) return false;
    restore.runNow();

    io::buildS98Image(out, static_cast<std::uint32_t>(target), logger->getData(), chipClock,
                      static_cast<std::uint32_t>(rate), run.loops, run.loopOffset, tagEnabled, tag);
    return true;
}

// ---- Loop point and length ----

void HalvorQuintet::findLoopPoint(const Song& song, int& order, int& step)
{
    const int orderCount = static_cast<int>(song.getOrderSize());
    std::vector<bool> visited(static_cast<std::size_t>(orderCount), false);
    order = 0;
    step = 0;
    if (orderCount == 0) {
        order = step = -1;
        return;
    }

    // Only the last step of each order is looked at: the song ends a pattern at its
    // first step that jumps, breaks or ends. The effects there decide as in playback.
    const PositionEffects::PatternSize patternSize = [&song](int at) {
        return static_cast<int>(song.getPatternSizeFromOrder(at));
    };
    for (;;) {
        const int current = order;
        if (visited[static_cast<std::size_t>(current)]) return;
        visited[static_cast<std::size_t>(current)] = true;
        order = (current + 1) % orderCount;
        step = 0;

        const int lastStep = patternSize(current) - 1;
        if (lastStep < 0) continue;
        PositionEffects effects;
        effects.addStep(song, current, lastStep);
        effects.apply(current, orderCount, patternSize, order, step);
        if (order < 0) return;  // the song ends: (-1, -1)
    }
}

std::size_t HalvorQuintet::getTotalStepCount(int song, int loopCount) const
{
    std::int64_t intro = 0;
    std::int64_t loop = 0;
    SongLengthEstimator(*module, song).totalStepCount(intro, loop);
    const auto loops = static_cast<std::int64_t>(std::max(loopCount, 0));
    return static_cast<std::size_t>(std::max<std::int64_t>(intro + loops * loop, 0));
}

double HalvorQuintet::getApproximateSongLength(int song) const
{
    return SongLengthEstimator(*module, song).approximateLengthBySecond();
}
