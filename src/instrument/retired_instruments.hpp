#pragma once

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

/// What the channels let go of on the audio thread while they were its last holder:
/// instruments the manager had already replaced or removed (by an undo, for example),
/// the sequence properties their iterators walked, and loop nodes an edit took out of
/// a sequence while an iterator stood inside them. They are kept here instead of being
/// destroyed there, so that the audio thread frees nothing, and go when the GUI thread
/// calls release (under the playback lock, which every holder's changes run under).
/// Room for slotCapacity is made in advance; beyond it a holder is destroyed where it
/// is let go, as before.
class RetiredInstruments
{
public:
    static constexpr std::size_t slotCapacity = 1024;

    RetiredInstruments() { kept.reserve(slotCapacity); }
    RetiredInstruments(const RetiredInstruments&) = delete;
    RetiredInstruments& operator=(const RetiredInstruments&) = delete;

    /// `holder` takes `next`; what it held is kept when nothing else holds it.
    template <class Held>
    void replace(std::shared_ptr<Held>& holder, std::shared_ptr<Held> next)
    {
        if (holder && holder.use_count() == 1 && kept.size() < kept.capacity()) kept.push_back(std::move(holder));
        holder = std::move(next);
    }

    template <class Held>
    void drop(std::shared_ptr<Held>& holder)
    {
        replace(holder, std::shared_ptr<Held>());
    }

    /// Destroys what is kept; storage stays.
    void release() { kept.clear(); }

    std::size_t size() const { return kept.size(); }

private:
    std::vector<std::shared_ptr<const void>> kept;
};
