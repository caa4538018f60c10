#pragma once

#include <memory>
#include <utility>
#include "controller/command_target.hpp"
#include "model/sound_source.hpp"

class Module;
class Pattern;
class Step;
class Track;

/// Where a step command works: one step of the pattern that a track of a song has
/// at an order. Commands keep only these coordinates and a weak reference to the
/// module, and find the step anew for every call, so they never hold a step that a
/// later edit may have moved.
class StepPosition
{
public:
    StepPosition(std::weak_ptr<Module> newModule, int songNumber, int trackNumber, int orderNumber, int stepNumber);

    /// Locks the module for one call and hands `visit` the addressed step. A track,
    /// order or step outside the model raises std::out_of_range from the model.
    template <class Visit>
    decltype(auto) visitStep(Visit&& visit) const
    {
        const std::shared_ptr<Module> locked = lockCommandTarget(module);
        return std::forward<Visit>(visit)(findStep(*locked));
    }
    /// The same for the pattern that holds the step.
    template <class Visit>
    decltype(auto) visitPattern(Visit&& visit) const
    {
        const std::shared_ptr<Module> locked = lockCommandTarget(module);
        return std::forward<Visit>(visit)(findPattern(*locked));
    }

    /// The sound source of the addressed track.
    SoundSource readSoundSource() const;
    /// The same song, track, order and step.
    bool isSameStep(const StepPosition& other) const;

    int getStep() const { return step; }

private:
    std::weak_ptr<Module> module;
    int song;
    int track;
    int order;
    int step;

    Track& findTrack(Module& locked) const;
    Pattern& findPattern(Module& locked) const;
    Step& findStep(Module& locked) const;
};
