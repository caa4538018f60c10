/*
 * Ties begin to the type: NO_RELEASE forces begin to -1 and blocks setBegin, so a caller who turns
 * a release on sets the type first, then the begin.
 */
#include "instrument/instrument_sequence_release.hpp"

InstrumentSequenceRelease::InstrumentSequenceRelease() : type(NO_RELEASE), begin(-1) {}

InstrumentSequenceRelease::InstrumentSequenceRelease(int newType, int newBegin)
    : type(newType), begin(newType == NO_RELEASE ? -1 : newBegin)
{}

void InstrumentSequenceRelease::setType(int newType)
{
    type = newType;
    if (type == NO_RELEASE) begin = -1;
}

void InstrumentSequenceRelease::setBegin(int newBegin)
{
    if (type != NO_RELEASE) begin = newBegin;
}

void InstrumentSequenceRelease::reset()
{
    type = NO_RELEASE;
    begin = -1;
}
