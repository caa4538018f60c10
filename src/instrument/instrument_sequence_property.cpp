/*
 * Holds a sequence's units, loop tree and release point, and steps through them for playback.
 * Edits keep at least one unit, the loop root ending on the last index and the release within the
 * units. An iterator shares the property instead of copying it, so it sees later edits and checks
 * its position against the current size. front begins a run, next advances it through the loop
 * stack, and release moves it to the release part, where next carries on. Position -1 stands for
 * no unit, and getCurrentUnit then gives the end unit.
 */
#include "instrument/instrument_sequence_property.hpp"

#include <cmath>
#include <limits>
#include <stdexcept>
#include "instrument/retired_instruments.hpp"

namespace
{
// Compares only extents and times, because the flattened lists already hold the inner loops as
// entries of their own.
bool sameLoopLists(const std::vector<InstrumentSequenceLoop>& a, const std::vector<InstrumentSequenceLoop>& b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].getBegin() != b[i].getBegin() || a[i].getEnd() != b[i].getEnd() || a[i].getTimes() != b[i].getTimes())
            return false;
    }
    return true;
}

// Scaling by a relative release must not overflow the unit's data.
int scaleData(int data, double ratio)
{
    // Truncation goes toward zero: 11 at ratio 0.5 gives 5, and -11 gives -5.
    double scaled = std::trunc(data * ratio);
    // Written as a negated comparison so that NaN, which fails every ordered comparison, also ends
    // here and never reaches the cast.
    if (!(scaled >= std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    if (scaled > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    return static_cast<int>(scaled);
}
}  // namespace

// Starts with one default unit and a root spanning index 0 to 0, so the units are not empty from
// the outset. The reference level is kept as a double, which makes the division in
// enterReleasePart a fractional one.
template <class T>
InstrumentSequenceProperty<T>::InstrumentSequenceProperty(int newNumber, int newDefaultType, const T& newDefaultUnit,
                                                          const T& newEndUnit, int newReferenceLevel)
    : AbstractInstrumentProperty(newNumber), defaultType(newDefaultType), defaultUnit(newDefaultUnit),
      endUnit(newEndUnit), referenceLevel(newReferenceLevel), type(newDefaultType), units(1, newDefaultUnit),
      loopRoot(std::make_shared<InstrumentSequenceLoopRoot>(0))
{}

// Written out because a member-wise copy would share loopRoot, and a loop edit on one property
// would then change the other.
template <class T>
InstrumentSequenceProperty<T>::InstrumentSequenceProperty(const InstrumentSequenceProperty& other)
    : AbstractInstrumentProperty(other), std::enable_shared_from_this<InstrumentSequenceProperty<T>>(other),
      defaultType(other.defaultType), defaultUnit(other.defaultUnit), endUnit(other.endUnit),
      referenceLevel(other.referenceLevel), type(other.type), units(other.units),
      loopRoot(std::make_shared<InstrumentSequenceLoopRoot>(other.loopRoot->deepCopy())), release(other.release)
{}

template <class T>
int InstrumentSequenceProperty<T>::getType() const
{
    return type;
}

template <class T>
void InstrumentSequenceProperty<T>::setType(int newType)
{
    type = newType;
}

template <class T>
std::vector<T> InstrumentSequenceProperty<T>::getSequence() const
{
    return units;
}

template <class T>
std::size_t InstrumentSequenceProperty<T>::getSequenceSize() const
{
    return units.size();
}

template <class T>
void InstrumentSequenceProperty<T>::addSequenceData(const T& unit)
{
    units.push_back(unit);
    // Only the root grows; a loop that ended on the former last unit keeps its end.
    loopRoot->moveEnd(static_cast<int>(units.size()) - 1);
}

template <class T>
void InstrumentSequenceProperty<T>::removeSequenceData()
{
    if (units.size() <= 1) return;  // a sequence always keeps one unit
    units.pop_back();
    const int newLength = static_cast<int>(units.size());
    loopRoot->moveEnd(newLength - 1);
    // newLength is now the index of the dropped unit: going from 5 units to 4 removes index 4, so
    // a release beginning at 4 has lost its unit.
    if (release.getBegin() == newLength) release.reset();
}

template <class T>
void InstrumentSequenceProperty<T>::setSequenceData(int index, const T& unit)
{
    // A negative index turns into a huge size_t, so at() rejects it as well.
    units.at(static_cast<std::size_t>(index)) = unit;
}

template <class T>
InstrumentSequenceLoopRoot InstrumentSequenceProperty<T>::getLoopRoot() const
{
    return *loopRoot;
}

template <class T>
bool InstrumentSequenceProperty<T>::fitsUnits(int begin, int end) const
{
    return 0 <= begin && begin <= end && end < static_cast<int>(units.size());
}

template <class T>
bool InstrumentSequenceProperty<T>::addLoop(const InstrumentSequenceLoop& loop)
{
    // The range is checked here because the tree does not compare a new loop with the root's own
    // extent.
    return fitsUnits(loop.getBegin(), loop.getEnd()) && loopRoot->addLoop(loop);
}

template <class T>
void InstrumentSequenceProperty<T>::removeLoop(int begin, int end)
{
    loopRoot->removeLoop(begin, end);
}

template <class T>
bool InstrumentSequenceProperty<T>::changeLoop(int begin, int end, const InstrumentSequenceLoop& loop)
{
    return fitsUnits(loop.getBegin(), loop.getEnd()) && loopRoot->changeLoop(begin, end, loop);
}

template <class T>
void InstrumentSequenceProperty<T>::clearLoops()
{
    loopRoot->clearLoops();
}

template <class T>
InstrumentSequenceRelease InstrumentSequenceProperty<T>::getRelease() const
{
    return release;
}

template <class T>
void InstrumentSequenceProperty<T>::setRelease(const InstrumentSequenceRelease& newRelease)
{
    // Checked before the assignment, so a throw leaves the former release in force. For a release
    // of type none the begin is not looked at.
    if (newRelease.getType() != NO_RELEASE &&
        (newRelease.getBegin() < 0 || newRelease.getBegin() >= static_cast<int>(units.size())))
        throw std::out_of_range("release begins outside the sequence");
    release = newRelease;
}

template <class T>
std::unique_ptr<SequenceIteratorInterface<T>> InstrumentSequenceProperty<T>::getIterator() const
{
    // shared_from_this throws std::bad_weak_ptr when no shared pointer owns the property, as for
    // one on the stack.
    return std::make_unique<Iterator>(this->shared_from_this());
}

template <class T>
bool InstrumentSequenceProperty<T>::isEdited() const
{
    // The type in force is not considered, so setType alone does not make a property count as
    // edited.
    return units.size() > 1 || units.front() != defaultUnit || loopRoot->hasInnerLoops() ||
           release.getType() != NO_RELEASE;
}

template <class T>
void InstrumentSequenceProperty<T>::clearParameters()
{
    type = defaultType;
    units.assign(1, defaultUnit);
    // The root object stays: running iterators hold it as the base of their stack.
    loopRoot->clearLoops();
    // Brings the root back to the single remaining unit. An iterator standing further on finds its
    // position off the units and reads the end unit.
    loopRoot->moveEnd(0);
    release.reset();
}

template <class T>
bool InstrumentSequenceProperty<T>::operator==(const InstrumentSequenceProperty& other) const
{
    return type == other.type && units == other.units &&
           sameLoopLists(loopRoot->getAllNestedLoops(), other.loopRoot->getAllNestedLoops()) &&
           release == other.release;
}

template <class T>
std::unique_ptr<InstrumentSequenceProperty<T>> InstrumentSequenceProperty<T>::clone() const
{
    // The copy constructor takes the users along, so they are cleared afterwards.
    auto copy = std::make_unique<InstrumentSequenceProperty>(*this);
    copy->clearUserInstruments();
    return copy;
}

// ---- Iterator ----

template <class T>
InstrumentSequenceProperty<T>::Iterator::Iterator(std::shared_ptr<const InstrumentSequenceProperty<T>> newProperty)
    : SequenceIteratorInterface<T>(0), property(newProperty), started(false), loopStack(newProperty->loopRoot),
      released(false), ratio(1.0)
{}

template <class T>
InstrumentSequenceProperty<T>::Iterator::Iterator()
    : SequenceIteratorInterface<T>(0), started(false), released(false), ratio(1.0)
{}

template <class T>
void InstrumentSequenceProperty<T>::Iterator::restart(
    const std::shared_ptr<const InstrumentSequenceProperty<T>>& walked)
{
    // The property the iterator leaves may be its last holder (one the manager has
    // replaced): then it is retired, or goes here without a retirement.
    if (retired)
        retired->replace(property, walked);
    else
        property = walked;
    this->position = 0;
    started = false;
    loopStack.restart(walked->loopRoot);
    released = false;
    ratio = 1.0;
}

// From here on next returns -1 without touching the property, but getCurrentUnit, front and
// release read through it and need a restart first.
template <class T>
void InstrumentSequenceProperty<T>::Iterator::detach()
{
    // Emptied while the property still holds its tree, so the only nodes that can lose their last
    // holder here are ones no longer in that tree.
    loopStack.clear();
    if (retired)
        retired->drop(property);
    else
        property.reset();
    this->position = -1;
    started = false;
}

template <class T>
void InstrumentSequenceProperty<T>::Iterator::retireInto(RetiredInstruments* retirement)
{
    // The pointer is not owned, so the retirement has to outlive its use here. The stack needs it
    // too, because it holds loop nodes of its own.
    retired = retirement;
    loopStack.retireInto(retirement);
}

template <class T>
bool InstrumentSequenceProperty<T>::Iterator::isOnUnit(int pos) const
{
    // Units may have been removed while the iterator ran: never trust a position.
    return 0 <= pos && pos < static_cast<int>(property->units.size());
}

template <class T>
int InstrumentSequenceProperty<T>::Iterator::getSequenceType() const
{
    return property->type;
}

template <class T>
T InstrumentSequenceProperty<T>::Iterator::getCurrentUnit() const
{
    // Covers both a stopped iterator at -1 and a position whose unit was removed meanwhile.
    if (!isOnUnit(this->position)) return property->endUnit;
    T unit = property->units[static_cast<std::size_t>(this->position)];
    // Changes only data in the returned copy; sub-data and the stored unit stay as they are. The
    // ratio differs from 1.0 only after a relative release.
    if (released) unit.data = scaleData(unit.data, ratio);
    return unit;
}

template <class T>
int InstrumentSequenceProperty<T>::Iterator::next()
{
    int& pos = this->position;
    // -1 is a resting state: further calls stay there until front, release or restart sets a new
    // position.
    if (pos == -1) return -1;
    if (!started) {
        started = true;
        return pos;
    }

    // Finished loops are left before new ones are entered, because pushLoopsAt searches only
    // inside the innermost loop. With siblings 2 to 4 and 5 to 6, the first must be off the stack
    // before the second can be found at 5.
    pos = loopStack.checkLoopEnd(pos);
    loopStack.pushLoopsAt(pos);

    // Before key off the sequence waits at the release point, even inside a loop
    // that reaches past it.
    const InstrumentSequenceRelease& rel = property->release;
    // With a release at 3, units 0 to 2 play and the step to 3 gives -1. A loop that ends before 3
    // still repeats until its passes are used up.
    if (!released && rel.getType() != NO_RELEASE && rel.getBegin() != -1 && pos >= rel.getBegin())
        pos = -1;
    else if (!isOnUnit(pos))
        pos = -1;
    return pos;
}

template <class T>
int InstrumentSequenceProperty<T>::Iterator::front()
{
    started = true;
    // Loops left from an earlier run must go first, or pushLoopsAt would search inside them
    // instead of in the root.
    loopStack.reset();
    released = false;
    ratio = 1.0;

    if (property->release.getBegin() == 0) {  // the whole sequence is release part
        this->position = -1;
        return -1;
    }
    this->position = 0;
    loopStack.pushLoopsAt(0);
    return 0;
}

// The index of the unit whose level the release starts from. That is the current unit or, when the
// iterator is stopped, the last one before the release: 3 for a release at 4. It is -1 when there
// is no such unit.
template <class T>
int InstrumentSequenceProperty<T>::Iterator::releaseReferenceIndex() const
{
    if (isOnUnit(this->position)) return this->position;
    const int beforeRelease = property->release.getBegin() - 1;
    return isOnUnit(beforeRelease) ? beforeRelease : -1;
}

template <class T>
int InstrumentSequenceProperty<T>::Iterator::findAbsoluteReleasePosition() const
{
    const int reference = releaseReferenceIndex();
    const int begin = property->release.getBegin();
    if (reference < 0) return begin;  // stopped before a release that starts at once
    const int level = property->units[static_cast<std::size_t>(reference)].data;
    // Finds the first release unit no higher than the current level. At level 9, release units 12,
    // 10, 8 from index 4 on give index 6. If none is low enough the result is -1 and the sequence
    // stops.
    for (int i = begin; isOnUnit(i); ++i) {
        if (property->units[static_cast<std::size_t>(i)].data <= level) return i;
    }
    return -1;
}

template <class T>
int InstrumentSequenceProperty<T>::Iterator::enterReleasePart()
{
    const InstrumentSequenceRelease& rel = property->release;
    switch (rel.getType()) {
    case FIXED_RELEASE:
        ratio = 1.0;
        return rel.getBegin();
    case ABSOLUTE_RELEASE:
        ratio = 1.0;
        return findAbsoluteReleasePosition();
    case RELATIVE_RELEASE: {
        // The ratio carries the current level into the release part: unit 12 against a reference
        // level of 15 gives 0.8, so a release unit of 10 is read as 8.
        const int reference = releaseReferenceIndex();
        if (reference >= 0)
            ratio = property->units[static_cast<std::size_t>(reference)].data / property->referenceLevel;
        return rel.getBegin();
    }
    // Without a release part, key off stops the sequence.
    default:
        return -1;
    }
}

template <class T>
int InstrumentSequenceProperty<T>::Iterator::release()
{
    released = true;
    loopStack.reset();

    // The old position has to stay in place until this returns, because releaseReferenceIndex
    // reads it to find the level at key off.
    int pos = enterReleasePart();
    if (!isOnUnit(pos)) pos = -1;
    this->position = pos;
    // The stack holds just the root here, so a loop that began before pos is not entered again.
    // With a loop 2 to 6 and a release at 4, playback runs on from 6 to 7.
    if (pos != -1) loopStack.pushLoopsAt(pos);
    return pos;
}

// Leaves the loop stack, released and ratio untouched; front and restart set them afresh for the
// next run.
template <class T>
int InstrumentSequenceProperty<T>::Iterator::end()
{
    this->position = -1;
    started = false;
    return -1;
}

// The member definitions are visible only in this source, and the header declares these
// instantiations extern, so another unit type needs a line in both places.
template class InstrumentSequenceProperty<InstrumentSequenceBaseUnit>;
template class InstrumentSequenceProperty<InstrumentSequenceExtendUnit>;
