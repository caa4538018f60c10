/*
 * Keeps a property's number and the multiset of instrument numbers using it. Each registration
 * adds one entry and each deregistration takes one away, so callers have to pair them.
 */
#include "instrument/abstract_instrument_property.hpp"

AbstractInstrumentProperty::AbstractInstrumentProperty(int newNumber) : number(newNumber) {}

int AbstractInstrumentProperty::getNumber() const { return number; }

void AbstractInstrumentProperty::setNumber(int newNumber) { number = newNumber; }

void AbstractInstrumentProperty::registerUserInstrument(int instrumentNumber)
{
    // The multiset keeps equal entries in insertion order, after any equal ones.
    users.insert(instrumentNumber);
}

void AbstractInstrumentProperty::deregisterUserInstrument(int instrumentNumber)
{
    // Erasing through the iterator drops a single entry, where erasing by value would drop all
    // equal ones: {2, 2, 5} without one 2 is {2, 5}, still in use by 2.
    auto it = users.find(instrumentNumber);
    if (it != users.end()) users.erase(it);
}

bool AbstractInstrumentProperty::isUserInstrument() const { return !users.empty(); }

std::multiset<int> AbstractInstrumentProperty::getUserInstruments() const { return users; }

void AbstractInstrumentProperty::clearUserInstruments() { users.clear(); }
