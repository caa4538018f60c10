#include "model/step.hpp"

Step::Step()
    : effectIds{emptyEffectId, emptyEffectId, emptyEffectId, emptyEffectId}, effectValues{-1, -1, -1, -1}, note(-1),
      instrument(-1), volume(-1)
{}

int32_t Step::getNoteNumber() const { return note; }

void Step::setNoteNumber(int32_t newNote) { note = newNote; }

int32_t Step::getInstrumentNumber() const { return instrument; }

void Step::setInstrumentNumber(int32_t newInstrument) { instrument = newInstrument; }

int32_t Step::getVolume() const { return volume; }

void Step::setVolume(int32_t newVolume) { volume = newVolume; }

std::string Step::getEffectId(int column) const { return effectIds.at(static_cast<std::size_t>(column)); }

void Step::setEffectId(int column, const std::string& id) { effectIds.at(static_cast<std::size_t>(column)) = id; }

int32_t Step::getEffectValue(int column) const { return effectValues.at(static_cast<std::size_t>(column)); }

void Step::setEffectValue(int column, int32_t value) { effectValues.at(static_cast<std::size_t>(column)) = value; }

bool Step::hasEvent() const
{
    if (note != -1 || instrument != -1 || volume != -1) return true;
    for (std::size_t column = 0; column < effectIds.size(); ++column) {
        if (effectIds[column] != emptyEffectId || effectValues[column] != -1) return true;
    }
    return false;
}

void Step::clear() { *this = Step(); }
