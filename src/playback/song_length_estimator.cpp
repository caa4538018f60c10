/*
 * Both calculations walk the song order by order, take the next position from PositionEffects, and
 * stop when an order is entered a second time or a song end makes the order negative. The step
 * count needs only pattern sizes and the effects on each pattern's last step. The duration also
 * visits every step played, feeding its speed, tempo and groove effects to StepTiming before
 * taking that step's ticks. Each call builds its own walk state, so calls do not affect one
 * another.
 */
#include "playback/song_length_estimator.hpp"

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "model/module.hpp"
#include "model/step_effect.hpp"
#include "playback/position_effects.hpp"

namespace
{
constexpr int maxSpeed = 31;  // larger speed/tempo values are tempos

/// Calls visit(kind, value) for every effect of one step, track by track in the
/// song's order and column by column, so later effects come later.
template <typename Visit>
void forEachEffect(const Song& song, int order, int step, Visit visit)
{
    for (const TrackDescriptor& descriptor : song.getTrackDescriptors()) {
        const Step& cell = song.getTrack(descriptor.number).getPatternFromOrder(order).getStep(step);
        for (int column = 0; column < Step::effectColumnCount; ++column) {
            const StepEffect effect =
                StepEffect::makeEffectData(descriptor.source, cell.getEffectId(column), cell.getEffectValue(column));
            if (effect.type != EffectKind::NO_EFFECT) visit(effect.type, effect.value);
        }
    }
}

PositionEffects::PatternSize patternSizeOf(const Song& song)
{
    // The returned function refers to the song without owning it, so it must not outlive the song.
    return [&song](int order) { return static_cast<int>(song.getPatternSizeFromOrder(order)); };
}

/// Ticks timing of the walk, as the tick counter keeps it during playback.
class StepTiming
{
public:
    // Tempo and speed are raised to at least 1 because the tempo is a divisor in
    // updateTicksPerStep and a speed of 0 would make steps take no time.
    StepTiming(const Module& module, const Song& song)
        : tickRate(module.getTickFrequency()), tempo(std::max(song.getTempo(), 1)), speed(std::max(song.getSpeed(), 1))
    {
        // A song timed by a groove it does not have (or an empty one) falls back to
        // tempo and speed, as the tick counter refuses an empty groove.
        const bool hasGroove = setGroove(module, song.getGroove());
        inTempoMode = song.isUsedTempo() || !hasGroove;
        updateTicksPerStep();
    }

    // Values up to 31 set the speed and larger ones the tempo: 6 is a speed, 150 a tempo.
    // Whichever is not set keeps its value, and either one ends groove mode. Callers pass no
    // negative values.
    void applySpeedOrTempo(int value)
    {
        if (value > maxSpeed) {
            // Playback sets an equal tempo again only to leave groove mode.
            if (value != tempo || !inTempoMode) {
                tempo = value;
                inTempoMode = true;
            }
        } else {
            const int newSpeed = std::max(value, 1);  // playback plays speed 0 as 1
            if (newSpeed != speed || !inTempoMode) {
                speed = newSpeed;
                inTempoMode = true;
            }
        }
        updateTicksPerStep();
    }

    void applyGroove(const Module& module, int number)
    {
        // An unknown or empty groove changes nothing: the current mode, groove and place in it all
        // carry on.
        if (setGroove(module, number)) inTempoMode = false;
    }

    double takeStepTicks()
    {
        // The fraction is kept: speed 6 at tempo 140 and 60 ticks per second gives about 6.43
        // ticks, and rounding each step would add up to a visible error over a song.
        if (inTempoMode) return ticksPerStep;
        const int ticks = groove[groovePosition];
        // The groove repeats from its start: entries 7 and 5 give 7, 5, 7, 5. Groove mode is
        // entered only after setGroove has stored a non-empty list, so the remainder never divides
        // by zero.
        groovePosition = (groovePosition + 1) % groove.size();
        return std::max(ticks, 1);  // an entry of 0 or less lasts one tick, as in playback
    }

    double seconds(double ticks) const { return tickRate > 0 ? ticks / tickRate : 0.0; }

private:
    double tickRate;
    int tempo;
    int speed;
    bool inTempoMode = true;
    double ticksPerStep = 0.0;
    std::vector<int> groove;
    std::size_t groovePosition = 0;

    // At 60 ticks per second, speed 6 and tempo 150 give 6 * 150 / 150 = 6 ticks, a tenth of a
    // second per step.
    void updateTicksPerStep() { ticksPerStep = speed * (2.5 * tickRate) / tempo; }

    bool setGroove(const Module& module, int number)
    {
        if (number < 0 || static_cast<std::size_t>(number) >= module.getGrooveCount()) return false;
        std::vector<int> ticks = module.getGroove(number);
        if (ticks.empty()) return false;
        groove = std::move(ticks);
        // Selecting a groove restarts it at its first entry, even when the same one was already
        // running.
        groovePosition = 0;
        return true;
    }
};
}  // namespace

SongLengthEstimator::SongLengthEstimator(const Module& newModule, int newSongNumber)
    : module(newModule), songNumber(newSongNumber)
{}

void SongLengthEstimator::totalStepCount(std::int64_t& introSteps, std::int64_t& loopSteps) const
{
    const Song& song = module.getSong(songNumber);
    const int orderCount = static_cast<int>(song.getOrderSize());
    introSteps = 0;
    loopSteps = 0;
    if (orderCount <= 0) return;

    std::int64_t sum = 0;
    int order = 0;
    int startStep = 0;
    std::map<int, std::int64_t> visited;  // order: steps before it was first entered
    while (true) {
        const auto found = visited.find(order);
        if (found != visited.end()) {
            // With three orders of 64 steps and a jump from order 2 to order 1, the walk meets
            // order 1 again at sum 192; it was first entered at 64, so the intro is 64 steps and
            // the loop 128.
            introSteps = found->second;
            loopSteps = sum - found->second;
            return;
        }
        const int size = static_cast<int>(song.getPatternSizeFromOrder(order));
        visited[order] = sum;
        // A pattern entered by a break counts only from its entry step: a break to 16 in a pattern
        // of 64 adds 48.
        sum += size - startStep;
        startStep = 0;
        // This is the way on when no effect sets a position; apply leaves it and the start step
        // untouched in that case.
        int next = (order + 1) % orderCount;
        if (size > 0) {
            PositionEffects effects;
            effects.addStep(song, order, size - 1);
            effects.apply(order, orderCount, patternSizeOf(song), next, startStep);
        }
        // The song end must be caught before the order is used again, since -1 names no pattern.
        if (next < 0) {
            introSteps = sum;
            loopSteps = 0;
            return;
        }
        order = next;
    }
}

double SongLengthEstimator::approximateLengthBySecond() const
{
    const Song& song = module.getSong(songNumber);
    const int orderCount = static_cast<int>(song.getOrderSize());
    if (orderCount <= 0) return 0.0;

    StepTiming timing(module, song);
    double totalTicks = 0.0;
    int order = 0;
    int startStep = 0;
    std::set<int> visited;
    while (visited.insert(order).second) {
        const int size = static_cast<int>(song.getPatternSizeFromOrder(order));
        // An empty pattern is passed over without adding time, which also keeps the last-step
        // lookup below from asking for step -1.
        if (startStep >= size) {
            order = (order + 1) % orderCount;
            startStep = 0;
            continue;
        }

        for (int step = startStep; step < size; ++step) {
            // Here -1 means that the step has no such effect, and negative effect values are
            // ignored in the same way.
            int speedOrTempo = -1;
            int groove = -1;
            forEachEffect(song, order, step, [&](EffectKind kind, int value) {
                if (kind == EffectKind::SPEED_TEMPO_CHANGE) speedOrTempo = value;
                if (kind == EffectKind::GROOVE) groove = value;
            });
            if (speedOrTempo >= 0) timing.applySpeedOrTempo(speedOrTempo);
            // A speed set in the same step is still stored, so it takes effect once a later tempo
            // change leaves the groove.
            if (groove >= 0) timing.applyGroove(module, groove);  // wins over speed and tempo
            totalTicks += timing.takeStepTicks();
        }

        // Position effects are read after the pattern's ticks are added, so the step carrying a
        // jump or song end still counts in full.
        PositionEffects effects;
        effects.addStep(song, order, size - 1);
        const int playing = order;
        order = (playing + 1) % orderCount;
        startStep = 0;
        effects.apply(playing, orderCount, patternSizeOf(song), order, startStep);
        if (order < 0) break;  // the song ends
    }
    return timing.seconds(totalTicks);
}
