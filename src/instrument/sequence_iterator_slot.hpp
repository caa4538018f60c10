#pragma once

#include <cstddef>
#include <memory>
#include <utility>
#include "instrument/instrument_sequence_property.hpp"
#include "instrument/sequence_iterator_interface.hpp"

/// Where a channel keeps the iterator of one of its sequences: empty, walking an
/// instrument's sequence, or holding an iterator the channel owns elsewhere (an effect
/// iterator in the arpeggio slot). The iterator over instrument sequences is made with
/// the slot and restarted, not made again, for every new sequence, so that setting an
/// instrument at a note allocates nothing. Reads like the owning pointer it replaces.
/// With a retirement, following a new sequence frees nothing either.
template <class T>
class SequenceIteratorSlot
{
public:
    SequenceIteratorSlot() : sequence(std::make_unique<typename InstrumentSequenceProperty<T>::Iterator>()) {}
    SequenceIteratorSlot(const SequenceIteratorSlot&) = delete;
    SequenceIteratorSlot& operator=(const SequenceIteratorSlot&) = delete;

    explicit operator bool() const noexcept { return current != nullptr; }
    SequenceIteratorInterface<T>& operator*() const { return *current; }
    SequenceIteratorInterface<T>* operator->() const noexcept { return current; }
    SequenceIteratorInterface<T>* get() const noexcept { return current; }

    /// Takes over an iterator made elsewhere, as the owning pointer would.
    template <class Iterator>
    SequenceIteratorSlot(std::unique_ptr<Iterator> iterator) : SequenceIteratorSlot()
    {
        *this = std::move(iterator);
    }
    template <class Iterator>
    SequenceIteratorSlot& operator=(std::unique_ptr<Iterator> iterator)
    {
        adopted = std::move(iterator);
        current = adopted.get();
        return *this;
    }

    /// Empties the slot; the storage stays for the next sequence, and so does the
    /// property it walked, so that emptying a slot on the audio thread frees nothing.
    void reset() noexcept
    {
        current = nullptr;
        adopted.reset();
    }
    /// Empties the slot and lets go of the property it walked (into the retirement,
    /// when it has one), so that a replaced module's sequences are not held on to
    /// until a later note lets go of them.
    void letGo()
    {
        reset();
        sequence->detach();
    }
    /// What the slot's iterator lets go of as its last holder is kept there.
    void retireInto(RetiredInstruments& retirement) { sequence->retireInto(&retirement); }
    SequenceIteratorSlot& operator=(std::nullptr_t) noexcept
    {
        reset();
        return *this;
    }

    /// Walks `property` from a fresh start.
    void follow(const std::shared_ptr<const InstrumentSequenceProperty<T>>& property)
    {
        adopted.reset();
        sequence->restart(property);
        current = sequence.get();
    }
    /// Holds an iterator that outlives the slot's use of it.
    void hold(SequenceIteratorInterface<T>& iterator) noexcept
    {
        adopted.reset();
        current = &iterator;
    }

private:
    std::unique_ptr<typename InstrumentSequenceProperty<T>::Iterator> sequence;
    std::unique_ptr<SequenceIteratorInterface<T>> adopted;
    SequenceIteratorInterface<T>* current = nullptr;
};
