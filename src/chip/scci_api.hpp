#pragma once

#include <cstdint>

// Our own declarations of the SCCI library's objects, in the roles this program
// uses them: a manager of the sound interfaces handed out by the library's entry
// point, and the sound chips it lends.

/// A chip lent by the manager. Addresses are 9 bits: bit 8 selects port 1.
class ScciSoundChip
{
public:
    virtual bool initializeSoundChip() = 0;
    virtual bool setRegister(std::uint32_t address, std::uint32_t value) = 0;

protected:
    ~ScciSoundChip() = default;  // owned by the library
};

class ScciSoundInterfaceManager
{
public:
    static constexpr int chipTypeYm2608 = 1;

    virtual bool initializeInstance() = 0;
    virtual bool releaseInstance() = 0;
    virtual bool reset() = 0;
    /// A chip of the type running at the clock, or null when there is none.
    virtual ScciSoundChip* getSoundChip(int chipType, std::uint32_t clock) = 0;
    virtual bool releaseSoundChip(ScciSoundChip* chip) = 0;

protected:
    ~ScciSoundInterfaceManager() = default;  // owned by the library
};

/// "getSoundInterfaceManager"
using ScciEntryFunction = ScciSoundInterfaceManager* (*)();
