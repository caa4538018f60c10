#pragma once

#include <cstdint>

class Module;

/// Answers how long a song is without playing it, by walking its orders the way
/// playback does (position jumps, pattern breaks, song end; for the duration also
/// speed, tempo and groove changes) until an order comes round again.
///
/// Reads the module only, which must not change during a call.
class SongLengthEstimator
{
public:
    /// The song must exist.
    SongLengthEstimator(const Module& newModule, int newSongNumber);

    /// The steps before the song starts to repeat, and the steps of the repeated
    /// part (0 when the song ends with a song-end effect).
    void totalStepCount(std::int64_t& introSteps, std::int64_t& loopSteps) const;

    /// The seconds until the song starts to repeat (or ends).
    double approximateLengthBySecond() const;

private:
    const Module& module;
    int songNumber;
};
