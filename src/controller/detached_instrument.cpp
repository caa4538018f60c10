/*
 * Takes an instrument out of the manager and holds it until it is given back.
 */
#include "controller/detached_instrument.hpp"

#include <utility>
#include "instrument/instruments_manager.hpp"

void DetachedInstrument::detachFrom(InstrumentsManager& manager, int number)
{
    instrument = manager.detachInstrument(number);
}

bool DetachedInstrument::adoptInto(InstrumentsManager& manager)
{
    // Nothing held tells the caller to create the instrument itself.
    if (!instrument) return false;
    manager.adoptInstrument(std::move(instrument));
    return true;
}
