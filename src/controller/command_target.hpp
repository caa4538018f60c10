#pragma once

#include <memory>
#include <stdexcept>

/// The object a command edits, held for the duration of one constructor, redo or
/// undo call. The history is cleared whenever the module or the instruments are
/// replaced, so an expired reference means a command outlived its history: that
/// is refused rather than dereferenced.
template <class Target>
std::shared_ptr<Target> lockCommandTarget(const std::weak_ptr<Target>& reference)
{
    std::shared_ptr<Target> target = reference.lock();
    if (!target) throw std::logic_error("The edited object no longer exists.");
    return target;
}
