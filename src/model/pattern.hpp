#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <vector>

#include "model/step.hpp"

// A numbered column of steps within a track.
//
// The stored list may be longer than the size: a step pushed past the end by an
// insertion, or left behind when the pattern shrinks, stays stored and comes
// back when the pattern grows or a step before it is deleted. Every question
// about the content looks at the first `size` steps only.
//
// A track owns 256 patterns and most of them are never written, so a pattern
// holds no steps of its own until one is handed out for writing (or an order
// names it, see increaseUsedCount): until then every stored step is the empty
// step, and reading one yields a single shared empty step. A step once handed
// out stays where it is until the pattern inserts, deletes, grows, is cleared
// or is replaced, exactly as with a plainly stored list.
class Pattern
{
public:
    static constexpr std::size_t minSize = 1;
    static constexpr std::size_t maxSize = 256;

    // A size outside 1 to 256 is clamped into it.
    Pattern(int32_t newNumber, std::size_t newSize);

    int32_t getNumber() const;
    std::size_t getSize() const;
    // How many orders of the track name this pattern; only the track moves it.
    int32_t getUsedCount() const;

    // The index is checked against the stored steps, not against the size.
    Step& getStep(int index)
    {
        requireStoredIndex(index);
        if (!holdsSteps()) materializeSteps();
        return steps[static_cast<std::size_t>(index)];
    }
    const Step& getStep(int index) const
    {
        requireStoredIndex(index);
        return holdsSteps() ? steps[static_cast<std::size_t>(index)] : sharedEmptyStep();
    }

    bool hasEvent() const;
    // How many steps playback plays before it leaves the pattern: up to and
    // including the first step with a position jump, song end or pattern break.
    std::size_t getEffectiveSize() const;
    std::set<int> getRegisteredInstruments() const;
    // Ascending indices, below the size, of the steps that hold an event.
    std::vector<int> getEditedStepIndices() const;

    // Moves every note by the semitones, clamped to 0..95, except in steps whose
    // instrument number is listed (plain equality, so -1 may be listed too).
    void transpose(int semitones, const std::vector<int>& excludedInstruments);
    // An empty step at the index; the last step within the size moves past it.
    // Ignored unless 0 <= index < size.
    void insertStep(int index);
    // Removes the step at index - 1; later stored steps move up. Ignored for
    // index 0 and for an index past the stored steps.
    void deletePreviousStep(int index);
    // Ignored outside 1 to 256; never drops stored steps.
    void changeSize(std::size_t newSize);
    // Exactly `size` empty steps; the stored steps past the size are dropped.
    void clear();
    // Same size and every stored step, under another number, used by no order.
    Pattern clone(int32_t newNumber) const;

private:
    friend class Track;
    void increaseUsedCount();
    void decreaseUsedCount();

    bool holdsSteps() const { return !steps.empty(); }
    void materializeSteps();
    // Throws what a checked access to a list of `storedCount` steps throws.
    void requireStoredIndex(int index) const
    {
        if (static_cast<std::size_t>(index) >= storedCount) throwIndexError(index);
    }
    [[noreturn]] void throwIndexError(int index) const;
    // What every stored step of a pattern that holds no steps reads as.
    static const Step& sharedEmptyStep();

    int32_t number;
    int32_t usedCount;
    std::size_t size;
    // The length of the stored list, whether or not `steps` holds it yet.
    std::size_t storedCount;
    // Empty while every stored step is the empty step; otherwise exactly
    // `storedCount` steps (never empty then, as the size is at least 1).
    std::vector<Step> steps;
};
