#include "model/step.hpp"

Step::Step()
	: note(-1), instrument(-1), volume(-1)
{
}

int32_t Step::getNoteNumber() const
{
	return note;
}

void Step::setNoteNumber(int32_t newNote)
{
	note = newNote;
}

int32_t Step::getInstrumentNumber() const
{
	return instrument;
}

void Step::setInstrumentNumber(int32_t newInstrument)
{
	instrument = newInstrument;
}

int32_t Step::getVolume() const
{
	return volume;
}

void Step::setVolume(int32_t newVolume)
{
	volume = newVolume;
}

std::string Step::getEffectId(int column) const
{
	return effects.at(static_cast<std::size_t>(column)).id;
}

void Step::setEffectId(int column, const std::string& id)
{
	effects.at(static_cast<std::size_t>(column)).id = id;
}

int32_t Step::getEffectValue(int column) const
{
	return effects.at(static_cast<std::size_t>(column)).value;
}

void Step::setEffectValue(int column, int32_t value)
{
	effects.at(static_cast<std::size_t>(column)).value = value;
}

bool Step::hasEvent() const
{
	if (note != -1 || instrument != -1 || volume != -1) return true;
	for (const Effect& effect : effects) {
		if (effect.id != emptyEffectId || effect.value != -1) return true;
	}
	return false;
}

void Step::clear()
{
	*this = Step();
}
