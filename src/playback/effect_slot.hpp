#pragma once

/// Where a channel keeps one of its effect iterators (vibrato, tremolo, note slide):
/// the iterator lives in the slot from the start, and setting the effect restarts it
/// with new digits instead of making a new one, so that reading an effect allocates
/// nothing. Off until started; reads like the owning pointer it replaces.
template <class Iterator>
class EffectSlot
{
public:
    explicit operator bool() const noexcept { return isOn; }
    Iterator& operator*() noexcept { return iterator; }
    const Iterator& operator*() const noexcept { return iterator; }
    Iterator* operator->() noexcept { return &iterator; }
    const Iterator* operator->() const noexcept { return &iterator; }

    /// On, as a new iterator made with these digits would be.
    template <class... Digits>
    void start(Digits... digits)
    {
        iterator.restart(digits...);
        isOn = true;
    }
    void reset() noexcept { isOn = false; }

private:
    Iterator iterator;
    bool isOn = false;
};
