#pragma once

#include <memory>
#include <vector>
#include "instrument/abstract_instrument_property.hpp"
#include "instrument/instrument_sequence_base_unit.hpp"
#include "instrument/instrument_sequence_extend_unit.hpp"
#include "instrument/instrument_sequence_loop.hpp"
#include "instrument/instrument_sequence_loop_root.hpp"
#include "instrument/instrument_sequence_loop_stack.hpp"
#include "instrument/instrument_sequence_release.hpp"
#include "instrument/sequence_iterator_interface.hpp"
#include "instrument/sequence_type.hpp"

class RetiredInstruments;

/// A numbered, shared sequence of units (arpeggio, pitch, pan, envelope, ...) with
/// nested loops and a release point. T is InstrumentSequenceBaseUnit or
/// InstrumentSequenceExtendUnit. The units are never empty, the loop root always
/// spans them all, and a release always begins on an existing unit.
///
/// Properties live in shared pointers: an iterator keeps its property alive, so a
/// channel may go on stepping a sequence that the manager has already replaced.
template <class T>
class InstrumentSequenceProperty final : public AbstractInstrumentProperty,
                                         public std::enable_shared_from_this<InstrumentSequenceProperty<T>>
{
public:
    class Iterator;

    InstrumentSequenceProperty(int newNumber, int newDefaultType, const T& newDefaultUnit, const T& newEndUnit,
                               int newReferenceLevel);
    /// Copies everything, users included, with a loop tree of its own.
    InstrumentSequenceProperty(const InstrumentSequenceProperty& other);
    InstrumentSequenceProperty& operator=(const InstrumentSequenceProperty&) = delete;

    int getType() const;
    void setType(int newType);

    std::vector<T> getSequence() const;
    std::size_t getSequenceSize() const;
    void addSequenceData(const T& unit);
    /// Drops the last unit unless it is the only one; loops past the new end are
    /// shortened or dropped, and a release that began on the dropped unit is reset.
    void removeSequenceData();
    /// std::out_of_range for an index outside the units.
    void setSequenceData(int index, const T& unit);

    /// A copy of the root; its inner loops are this property's own nodes.
    InstrumentSequenceLoopRoot getLoopRoot() const;
    /// False also for a loop that does not lie within the units.
    bool addLoop(const InstrumentSequenceLoop& loop);
    void removeLoop(int begin, int end);
    /// False also when the new extent does not lie within the units.
    bool changeLoop(int begin, int end, const InstrumentSequenceLoop& loop);
    void clearLoops();

    InstrumentSequenceRelease getRelease() const;
    /// std::out_of_range for a release (other than none) that does not begin on a unit.
    void setRelease(const InstrumentSequenceRelease& newRelease);

    /// A fresh iterator sharing ownership of this property (which must itself be
    /// held by a shared pointer).
    std::unique_ptr<SequenceIteratorInterface<T>> getIterator() const;

    const T& getDefaultUnit() const { return defaultUnit; }
    const T& getEndUnit() const { return endUnit; }
    double getReferenceLevel() const { return referenceLevel; }

    bool isEdited() const override;
    void clearParameters() override;

    /// Type in force, units, loop trees and release; numbers and users do not count.
    bool operator==(const InstrumentSequenceProperty& other) const;
    bool operator!=(const InstrumentSequenceProperty& other) const { return !(*this == other); }

    /// Same content and number, no users, own loop tree.
    std::unique_ptr<InstrumentSequenceProperty> clone() const;

private:
    int defaultType;
    T defaultUnit;
    T endUnit;
    double referenceLevel;
    int type;
    std::vector<T> units;
    std::shared_ptr<InstrumentSequenceLoopRoot> loopRoot;
    InstrumentSequenceRelease release;

    bool fitsUnits(int begin, int end) const;
};

template <class T>
class InstrumentSequenceProperty<T>::Iterator final : public SequenceIteratorInterface<T>
{
public:
    explicit Iterator(std::shared_ptr<const InstrumentSequenceProperty<T>> newProperty);
    /// Over no property: only restart may be called on it. Lets a channel make its
    /// iterators before any note, so that a note only restarts one.
    Iterator();

    /// Fresh over `walked`, as a new iterator would be, in the storage of this one.
    void restart(const std::shared_ptr<const InstrumentSequenceProperty<T>>& walked);
    /// Over no property again: lets go of the property and its loop nodes.
    void detach();
    /// What the iterator lets go of as its last holder (the property it leaves for
    /// another, loop nodes an edit removed) is kept in `retirement` rather than
    /// destroyed where it is let go; null destroys it there.
    void retireInto(RetiredInstruments* retirement);

    int getSequenceType() const override;
    T getCurrentUnit() const override;
    int next() override;
    int front() override;
    int release() override;
    int end() override;

private:
    std::shared_ptr<const InstrumentSequenceProperty<T>> property;
    bool started;
    InstrumentSequenceLoopStack loopStack;
    bool released;
    double ratio;
    RetiredInstruments* retired = nullptr;

    bool isOnUnit(int pos) const;
    int enterReleasePart();
    int findAbsoluteReleasePosition() const;
    int releaseReferenceIndex() const;
};

extern template class InstrumentSequenceProperty<InstrumentSequenceBaseUnit>;
extern template class InstrumentSequenceProperty<InstrumentSequenceExtendUnit>;
