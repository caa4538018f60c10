/*
 * Keeps the fields common to the instrument kinds, with one check that asks the owner.
 */
#include "instrument/abstract_instrument.hpp"

#include "instrument/instruments_manager.hpp"

AbstractInstrument::AbstractInstrument(int newNumber, SoundSource source, InstrumentType type,
                                       const std::string& newName, InstrumentsManager* newOwner)
    : owner(newOwner), number(newNumber), name(newName), soundSource(source), instrumentType(type)
{}

int AbstractInstrument::getNumber() const { return number; }
// The manager is not told; isRegisteredWithManager() looks under the new number from now on.
void AbstractInstrument::setNumber(int newNumber) { number = newNumber; }
std::string AbstractInstrument::getName() const { return name; }
void AbstractInstrument::setName(const std::string& newName) { name = newName; }
SoundSource AbstractInstrument::getSoundSource() const { return soundSource; }
InstrumentType AbstractInstrument::getType() const { return instrumentType; }
InstrumentsManager* AbstractInstrument::getOwner() const { return owner; }
void AbstractInstrument::setOwner(InstrumentsManager* manager) { owner = manager; }

bool AbstractInstrument::isRegisteredWithManager() const
{
    // No owner gives false. Comparing addresses means that a clone with the same owner and number
    // does not count while the original is held there.
    return owner && owner->getInstrumentSharedPtr(number).get() == this;
}
