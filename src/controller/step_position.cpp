/*
 * Resolves stored coordinates to the live model, from song to track to pattern to step. The
 * finders return references into a module that the caller has locked, so these are for use under
 * that lock.
 */
#include "controller/step_position.hpp"

#include "model/module.hpp"

StepPosition::StepPosition(std::weak_ptr<Module> newModule, int songNumber, int trackNumber, int orderNumber,
                           int stepNumber)
    : module(std::move(newModule)), song(songNumber), track(trackNumber), order(orderNumber), step(stepNumber)
{}

SoundSource StepPosition::readSoundSource() const
{
    const std::shared_ptr<Module> locked = lockCommandTarget(module);
    return findTrack(*locked).getDescriptor().source;
}

// Compares coordinates, not the step they lead to: two orders that share a pattern count as
// different.
bool StepPosition::isSameStep(const StepPosition& other) const
{
    return song == other.song && track == other.track && order == other.order && step == other.step;
}

Track& StepPosition::findTrack(Module& locked) const { return locked.getSong(song).getTrack(track); }

Pattern& StepPosition::findPattern(Module& locked) const { return findTrack(locked).getPatternFromOrder(order); }

Step& StepPosition::findStep(Module& locked) const { return findPattern(locked).getStep(step); }
