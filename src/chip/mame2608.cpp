/*
 * Forwards bus writes, data reads and FM rendering to the core; without one, writes are dropped,
 * reads give 0 and the output is silenced.
 */
#include "chip/mame2608.hpp"

namespace chip
{
void Mame2608::reset()
{
    if (core_) core_->reset();
}

void Mame2608::busWrite(unsigned bus, std::uint8_t value)
{
    if (core_) core_->write(bus, value);
}

int Mame2608::readData() { return core_ ? core_->read(Ym2608Core::dataPort0) : 0; }

void Mame2608::mixFM(std::int32_t* left, std::int32_t* right, int n)
{
    if (n <= 0) return;
    if (core_)
        core_->renderFm(left, right, n);
    else
        silence(left, right, n);
}
}  // namespace chip
