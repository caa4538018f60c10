#pragma once

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

/// Instruments that a channel let go of on the audio thread while it was their last
/// holder (the manager had already replaced or removed them, by an undo for example):
/// they are kept here instead of being destroyed there, so that the audio thread frees
/// nothing, and go when the GUI thread calls release. Room for slotCapacity is made in
/// advance; beyond it an instrument is destroyed where it is let go, as before.
class RetiredInstruments
{
public:
    static constexpr std::size_t slotCapacity = 256;

    RetiredInstruments() { kept.reserve(slotCapacity); }

    /// `holder` takes `next`; what it held is kept when nothing else holds it.
    template <class Instrument>
    void replace(std::shared_ptr<Instrument>& holder, std::shared_ptr<Instrument> next)
    {
        if (holder && holder.use_count() == 1 && kept.size() < kept.capacity()) kept.push_back(std::move(holder));
        holder = std::move(next);
    }

    template <class Instrument>
    void drop(std::shared_ptr<Instrument>& holder)
    {
        replace(holder, std::shared_ptr<Instrument>());
    }

    /// Destroys what is kept; storage stays.
    void release() { kept.clear(); }

private:
    std::vector<std::shared_ptr<const void>> kept;
};
