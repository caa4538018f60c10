#include "model/pattern.hpp"

#include <algorithm>

#include "model/step_effect.hpp"

Pattern::Pattern(int32_t number, std::size_t size)
	: number(number),
	  size(std::clamp(size, minSize, maxSize)),
	  steps(this->size),
	  usedCount(0)
{
}

int32_t Pattern::getNumber() const
{
	return number;
}

std::size_t Pattern::getSize() const
{
	return size;
}

int32_t Pattern::getUsedCount() const
{
	return usedCount;
}

Step& Pattern::getStep(int index)
{
	return steps.at(static_cast<std::size_t>(index));
}

const Step& Pattern::getStep(int index) const
{
	return steps.at(static_cast<std::size_t>(index));
}

bool Pattern::hasEvent() const
{
	return std::any_of(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(size),
					   [](const Step& step) { return step.hasEvent(); });
}

std::size_t Pattern::getEffectiveSize() const
{
	for (std::size_t i = 0; i < size; ++i) {
		const Step& step = steps[i];
		for (int column = 0; column < Step::effectColumnCount; ++column) {
			if (step.getEffectValue(column) == -1) continue;
			// These three mean the same on every source, so FM stands for all.
			switch (StepEffect::toEffectKind(SoundSource::FM, step.getEffectId(column))) {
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
	for (std::size_t i = 0; i < size; ++i) {
		const int instrument = steps[i].getInstrumentNumber();
		if (instrument != -1) instruments.insert(instrument);
	}
	return instruments;
}

std::vector<int> Pattern::getEditedStepIndices() const
{
	std::vector<int> indices;
	for (std::size_t i = 0; i < size; ++i) {
		if (steps[i].hasEvent()) indices.push_back(static_cast<int>(i));
	}
	return indices;
}

void Pattern::transpose(int semitones, const std::vector<int>& excludedInstruments)
{
	for (std::size_t i = 0; i < size; ++i) {
		Step& step = steps[i];
		const int note = step.getNoteNumber();
		if (note < 0) continue;	// no note, key off or echo
		if (std::find(excludedInstruments.begin(), excludedInstruments.end(), step.getInstrumentNumber())
				!= excludedInstruments.end()) {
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
	steps.emplace(steps.begin() + index);
}

void Pattern::deletePreviousStep(int index)
{
	if (index <= 0 || static_cast<std::size_t>(index) > steps.size()) return;
	steps.erase(steps.begin() + (index - 1));
	if (steps.size() < size) steps.resize(size);
}

void Pattern::changeSize(std::size_t newSize)
{
	if (newSize < minSize || newSize > maxSize) return;
	size = newSize;
	if (steps.size() < size) steps.resize(size);
}

void Pattern::clear()
{
	steps.assign(size, Step());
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
	++usedCount;
}

void Pattern::decreaseUsedCount()
{
	--usedCount;
}
