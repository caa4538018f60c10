#pragma once

#include <memory>
#include <string>
#include "model/sound_source.hpp"

class InstrumentsManager;

enum class InstrumentType : int
{
    FM = 0,
    SSG = 1,
    ADPCM = 2,
    DRUMKIT = 3
};

/// An instrument names the shared properties it plays with, by number; the data
/// behind the numbers lives in its owner, the instruments manager, to which the
/// kinds forward every question about their sound.
class AbstractInstrument
{
public:
    AbstractInstrument(int newNumber, SoundSource source, InstrumentType type, const std::string& newName,
                       InstrumentsManager* newOwner);
    virtual ~AbstractInstrument() = default;

    /// An independent copy of every field, the owner included.
    virtual std::unique_ptr<AbstractInstrument> clone() const = 0;

    int getNumber() const;
    void setNumber(int newNumber);
    std::string getName() const;
    void setName(const std::string& newName);
    SoundSource getSoundSource() const;
    InstrumentType getType() const;
    InstrumentsManager* getOwner() const;
    /// The manager that adopts an instrument becomes its owner.
    void setOwner(InstrumentsManager* manager);

    /// True exactly when the owner holds this very object at this number.
    bool isRegisteredWithManager() const;

protected:
    AbstractInstrument(const AbstractInstrument&) = default;
    AbstractInstrument& operator=(const AbstractInstrument&) = default;

    InstrumentsManager* owner;

private:
    int number;
    std::string name;
    SoundSource soundSource;
    InstrumentType instrumentType;
};
