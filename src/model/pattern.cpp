#include "model/pattern.hpp"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "model/step_effect.hpp"

Pattern::Pattern(int32_t newNumber, std::size_t newSize)
    : number(newNumber), usedCount(0), size(std::clamp(newSize, minSize, maxSize)), storedCount(this->size)
{}

int32_t Pattern::getNumber() const { return number; }

std::size_t Pattern::getSize() const { return size; }

int32_t Pattern::getUsedCount() const { return usedCount; }

bool Pattern::hasEvent() const
{
    return holdsSteps() && std::any_of(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(size),
                                       [](const Step& step) { return step.hasEvent(); });
}

std::size_t Pattern::getEffectiveSize() const
{
    if (!holdsSteps()) return size;
    for (std::size_t i = 0; i < size; ++i) {
        const Step& step = steps[i];
        for (int column = 0; column < Step::effectColumnCount; ++column) {
            if (step.getEffectValue(column) == Step::noValue) continue;
            // These three mean the same on every source, so FM stands for all.
            switch (StepEffect::toEffectKind(SoundSource::FM, step.getEffectIdView(column))) {
            case EffectKind::POSITION_JUMP:
            case EffectKind::SONG_END:
            case EffectKind::PATTERN_BREAK:
                return i + 1;
            default:
                break;
            }
        }
    }
    return size;
}

std::set<int> Pattern::getRegisteredInstruments() const
{
    std::set<int> instruments;
    if (!holdsSteps()) return instruments;
    for (std::size_t i = 0; i < size; ++i) {
        const int instrument = steps[i].getInstrumentNumber();
        if (instrument != -1) instruments.insert(instrument);
    }
    return instruments;
}

std::vector<int> Pattern::getEditedStepIndices() const
{
    std::vector<int> indices;
    if (!holdsSteps()) return indices;
    for (std::size_t i = 0; i < size; ++i) {
        if (steps[i].hasEvent()) indices.push_back(static_cast<int>(i));
    }
    return indices;
}

void Pattern::transpose(int semitones, const std::vector<int>& excludedInstruments)
{
    if (!holdsSteps()) return;  // no notes to move
    for (std::size_t i = 0; i < size; ++i) {
        Step& step = steps[i];
        const int note = step.getNoteNumber();
        if (note < 0) continue;  // no note, key off or echo
        if (std::find(excludedInstruments.begin(), excludedInstruments.end(), step.getInstrumentNumber()) !=
            excludedInstruments.end()) {
            continue;
        }
        // In 64 bits so that no shift, however large, can overflow.
        const long long moved = static_cast<long long>(note) + semitones;
        step.setNoteNumber(static_cast<int>(std::max(0LL, std::min(95LL, moved))));
    }
}

void Pattern::insertStep(int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= size) return;
    if (holdsSteps()) steps.emplace(steps.begin() + index);
    ++storedCount;
}

void Pattern::deletePreviousStep(int index)
{
    if (index <= 0 || static_cast<std::size_t>(index) > storedCount) return;
    storedCount = std::max(storedCount - 1, size);
    if (!holdsSteps()) return;
    steps.erase(steps.begin() + (index - 1));
    if (steps.size() < size) steps.resize(size);
}

void Pattern::changeSize(std::size_t newSize)
{
    if (newSize < minSize || newSize > maxSize) return;
    size = newSize;
    storedCount = std::max(storedCount, size);
    if (holdsSteps() && steps.size() < size) steps.resize(size);
}

void Pattern::clear()
{
    storedCount = size;
    if (!holdsSteps()) return;
    // A pattern that an order names keeps its steps where they are (see
    // increaseUsedCount); any other gives its memory back.
    if (usedCount > 0)
        steps.assign(size, Step());
    else
        std::vector<Step>().swap(steps);
}

Pattern Pattern::clone(int32_t newNumber) const
{
    Pattern copy(*this);
    copy.number = newNumber;
    copy.usedCount = 0;
    return copy;
}

void Pattern::increaseUsedCount()
{
    // Playback reads the patterns that orders name, partly through mutable
    // references; such a read must never allocate or change the model on the
    // audio thread, so a pattern takes its own steps as soon as an order names
    // it (on the thread that edits the model).
    materializeSteps();
    ++usedCount;
}

void Pattern::decreaseUsedCount() { --usedCount; }

void Pattern::materializeSteps()
{
    if (!holdsSteps()) steps.resize(storedCount);
}

void Pattern::throwIndexError(int index) const
{
    const auto position = static_cast<std::size_t>(index);
    // Word for word the text of the standard library's own checked access: callers
    // compare the message, so it must not change.
    throw std::out_of_range("vector::_M_range_check: __n (which is " + std::to_string(position) +
                            ") >= this->size() (which is " + std::to_string(storedCount) + ")");
}

const Step& Pattern::sharedEmptyStep()
{
    static const Step empty;
    return empty;
}
