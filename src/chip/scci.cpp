/*
 * Borrows a YM2608 through the SCCI manager and passes resets and register writes to it, ignoring
 * them while no chip is held.
 */
#include "chip/scci.hpp"

Scci::~Scci() { disconnect(); }

bool Scci::createInstance(std::unique_ptr<RealChipEntry> entry)
{
    const auto getManager = RealChipEntry::take<ScciEntryFunction>(std::move(entry));
    // A new connection gives the previous chip back first, so it is not lent twice.
    disconnect();
    if (!getManager) return false;

    manager = getManager();
    if (!manager) return false;
    manager->initializeInstance();
    manager->reset();
    chip = manager->getSoundChip(ScciSoundInterfaceManager::chipTypeYm2608, chipClock);
    if (chip) return true;
    // hasConnected() tests only the manager, so the pointer must not outlive a failed chip
    // request.
    manager->releaseInstance();
    manager = nullptr;
    return false;
}

void Scci::reset()
{
    if (chip) chip->initializeSoundChip();
}

void Scci::setRegister(std::uint32_t address, std::uint8_t value)
{
    if (chip) chip->setRegister(address, value);
}

void Scci::disconnect()
{
    // The chip goes back through the manager, so it has to be released first.
    if (chip) {
        manager->releaseSoundChip(chip);
        chip = nullptr;
    }
    if (manager) {
        manager->releaseInstance();
        manager = nullptr;
    }
}
