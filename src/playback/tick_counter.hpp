#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

/// Decides which playback ticks are step ticks.
///
/// In tempo and speed mode a step lasts tickRate × speed × 2.5 ÷ tempo ticks on
/// average; the fractional tick is carried from step to step in single precision so
/// that files made by earlier versions keep their exact step lengths. In groove mode
/// the step lengths are taken in turn from the groove.
///
/// The counter takes no lock: the song player calls it under its own mutex. Values
/// that would divide by zero or index nothing (a tempo, speed or tick rate of 0 or
/// less, an empty groove) are refused where they enter and leave the counter as it
/// was, since these setters run on the audio thread and must not throw.
class TickCounter
{
public:
    /// Room for the steps of the longest groove a module file holds, made at
    /// construction: taking a groove up to this length (a groove effect, on the audio
    /// thread) allocates nothing. A longer groove is taken in storage made for it.
    static constexpr std::size_t grooveCapacity = 255;

    TickCounter();

    /// Ticks per second. Takes effect at the next reload; refused unless positive.
    void setTickRate(int rate);
    /// Refused unless positive; reloads the current step.
    void setTempo(int newTempo);
    int getTempo() const { return tempo; }
    /// Refused unless positive; reloads the current step.
    void setSpeed(int newSpeed);
    int getSpeed() const { return speed; }

    bool isUsedGroove() const { return groovePosition != -1; }
    /// Replaces the groove by a copy of `ticks` in the counter's own storage (refused
    /// when empty). In groove mode the next reload starts again at its first entry.
    void setGroove(const std::vector<int>& ticks);
    /// 0: groove mode from its first entry, the current step keeping groove[0] ticks;
    /// 1: groove mode now, reloading the current step from groove[0];
    /// 2: tempo and speed mode, reloading from the carried fraction.
    /// Groove modes are refused while the groove is empty; other values do nothing.
    void setGrooveState(int state);

    void setPlayState(bool playing) { isPlaying = playing; }
    void resetCount();

    /// One tick: -1 while stopped, 0 on a step tick, otherwise the plain ticks left
    /// before the next step (counting this one).
    int advance();

private:
    bool isPlaying;
    int tempo;
    int tickRate;
    std::vector<int> groove;
    int groovePosition;
    int speed;
    int restTicks;
    float tickDifference;
    float fraction;
    // The fraction as it stood when the current tick began: reloading twice within
    // one tick (a speed effect, then a switch to tempo mode) gives the same result
    // as reloading once.
    float committedFraction;

    void updateTickDifference();
    void updateRestTickToNextStep();
};
