/*
 * Gathers the effects of a step that redirect playback, then replays them over a next position the
 * caller has already filled in. The list holds at most one entry per kind, ordered by when each
 * kind was last read, and that order decides which effect wins. Applying does not empty the list,
 * so a caller that reuses the object must clear it before reading another step.
 */
#include "playback/position_effects.hpp"

#include <algorithm>

#include "model/song.hpp"

// There are three kinds and one entry of each at most, so adding never outgrows this storage and a
// tick can call it without allocating.
PositionEffects::PositionEffects() { effects.reserve(3); }

void PositionEffects::add(const StepEffect& effect)
{
    switch (effect.type) {
    case EffectKind::SONG_END:
    case EffectKind::PATTERN_BREAK:
    case EffectKind::POSITION_JUMP:
        break;
    default:
        return;
    }
    // The older entry is erased rather than overwritten so that the kind moves to the back: jump
    // 2, song end, jump 5 leaves song end, jump 5, and playback goes to order 5.
    effects.erase(std::remove_if(effects.begin(), effects.end(),
                                 [&effect](const StepEffect& kept) { return kept.type == effect.type; }),
                  effects.end());
    effects.push_back(effect);
}

void PositionEffects::addStep(const Song& song, int order, int step)
{
    for (const TrackDescriptor& track : song.getTrackDescriptors()) {
        const Step& cell = song.getTrack(track.number).getPatternFromOrder(order).getStep(step);
        for (int column = 0; column < Step::effectColumnCount; ++column)
            add(StepEffect::makeEffectData(track.source, cell.getEffectId(column), cell.getEffectValue(column)));
    }
}

bool PositionEffects::apply(int playingOrder, int orderCount, const PatternSize& patternSize, int& nextOrder,
                            int& nextStep) const
{
    bool isPositionSet = false;
    for (const StepEffect& effect : effects) {
        const int value = effect.value;
        switch (effect.type) {
        case EffectKind::SONG_END:
            nextOrder = -1;
            nextStep = -1;
            isPositionSet = true;
            break;
        case EffectKind::PATTERN_BREAK:
            if (value < 0) break;
            // A break on the last order wraps to the first: with 4 orders, a break to 8 on order 3
            // gives (0, 8) if the first pattern has more than 8 steps.
            if (playingOrder == orderCount - 1 && value < patternSize(0)) {
                nextOrder = 0;
                nextStep = value;
                isPositionSet = true;
            } else if (value < patternSize(playingOrder + 1)) {
                // On the last order the order after it does not exist: its size is 0.
                nextOrder = playingOrder + 1;
                nextStep = value;
                isPositionSet = true;
            }
            break;
        case EffectKind::POSITION_JUMP:
            // A jump outside the song is skipped, which leaves standing whatever an earlier effect
            // or the caller chose.
            if (value >= 0 && value < orderCount) {
                nextOrder = value;
                nextStep = 0;
                isPositionSet = true;
            }
            break;
        default:
            break;
        }
    }
    return isPositionSet;
}
