#pragma once

#include <cstddef>
#include <memory>
#include <string>

class AbstractInstrument;
class InstrumentsManager;

// A bank of importable instruments read from a bank file; the user picks which
// to import. An index at or beyond getNumInstruments() throws std::out_of_range.
class AbstractBank
{
public:
    virtual ~AbstractBank() = default;
    virtual size_t getNumInstruments() const = 0;
    virtual std::string getInstrumentIdentifier(size_t index) const = 0;
    virtual std::string getInstrumentName(size_t index) const = 0;
    // A new instrument numbered `instrumentNumber` whose properties have been
    // put into the manager; the caller adds it.
    virtual std::unique_ptr<AbstractInstrument> loadInstrument(size_t index,
                                                               std::weak_ptr<InstrumentsManager> instrumentsManager,
                                                               int instrumentNumber) const = 0;
};
