/*
 * Passes each call straight to the core; without one, resets and writes are dropped, reads give 0
 * and the FM buffers go to silence().
 */
#include "chip/block_core_adaptor.hpp"

namespace chip
{
void BlockCoreAdaptor::reset()
{
    if (core_) core_->reset();
}

void BlockCoreAdaptor::busWrite(unsigned bus, std::uint8_t value)
{
    if (core_) core_->write(bus, value);
}

int BlockCoreAdaptor::readData() { return core_ ? core_->read(Ym2608Core::DATA_PORT0) : 0; }

void BlockCoreAdaptor::mixFM(std::int32_t* left, std::int32_t* right, int n)
{
    if (n <= 0) return;
    if (core_)
        core_->renderFm(left, right, n);
    else
        silence(left, right, n);
}
}  // namespace chip
