/*
 * Covers the case without a chip: frees the entry holder, reports success, drops writes.
 */
#include "chip/simple_real_chip_interface.hpp"

bool SimpleRealChipInterface::createInstance(std::unique_ptr<RealChipEntry> entry)
{
    entry.reset();
    return true;
}

void SimpleRealChipInterface::setRegister(std::uint32_t, std::uint8_t) {}

void SimpleRealChipInterface::setSSGVolume(double) {}
