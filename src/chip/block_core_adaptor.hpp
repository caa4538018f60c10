#pragma once

#include "chip/ym2608_core_adaptor.hpp"

namespace chip
{
/// Our YM2608 core behind the emulator seam, block style: every write reaches the
/// model at once, and a render is one update of n samples.
class BlockCoreAdaptor final : public Ym2608CoreAdaptor
{
public:
    static constexpr const char* displayName = "HQ-OPNA block core";

    void reset() override;
    int readData() override;
    void mixFM(std::int32_t* left, std::int32_t* right, int n) override;

private:
    void busWrite(unsigned bus, std::uint8_t value) override;
};
}  // namespace chip
