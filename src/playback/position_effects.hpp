#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "model/step_effect.hpp"

class Song;

/// The song end, pattern break and position jump effects of one step, and where they
/// send playback next. Playback, the loop-point search and the length estimate all
/// decide with this one rule: of each kind only the last one read counts (later
/// columns, later tracks), and the kinds act in the order they were last read, so the
/// last effect that sets a position wins: a song end followed by a jump loops, a jump
/// followed by a song end ends.
class PositionEffects
{
public:
    /// The size of the pattern at an order; 0 for an order the song does not have.
    using PatternSize = std::function<int(int order)>;

    PositionEffects();

    void clear() { effects.clear(); }
    bool empty() const { return effects.empty(); }

    /// Keeps a song end, pattern break or position jump; other kinds are ignored.
    void add(const StepEffect& effect);

    /// Reads every effect of one step of the song, track by track in layout order and
    /// column by column.
    void addStep(const Song& song, int order, int step);

    /// Applies the effects to the next position (order, step), which holds where
    /// playback would go without them; a song end gives (-1, -1). Returns whether an
    /// effect set the position.
    bool apply(int playingOrder, int orderCount, const PatternSize& patternSize, int& nextOrder, int& nextStep) const;

private:
    std::vector<StepEffect> effects;
};
