#pragma once

#include "chip/ym2608_core.hpp"
#include "chip/ym2608_interface.hpp"

#include <cstdint>
#include <memory>

namespace chip
{
/// What the two adaptors of our core share: the core's life, the four bus lines as the
/// core's bus indexes, and the SSG render. They differ in when a bus write reaches
/// the core and how FM is rendered.
class Ym2608CoreAdaptor : public Ym2608Interface
{
public:
    int start(int clock, int& ssgRate, int dramSize) override;
    void stop() override;

    void writeAddressPort0(std::uint8_t address) final { busWrite(Ym2608Core::ADDRESS_PORT0, address); }
    void writeAddressPort1(std::uint8_t address) final { busWrite(Ym2608Core::ADDRESS_PORT1, address); }
    void writeDataPort0(std::uint8_t value) final { busWrite(Ym2608Core::DATA_PORT0, value); }
    void writeDataPort1(std::uint8_t value) final { busWrite(Ym2608Core::DATA_PORT1, value); }

    /// n SSG samples, each the core's sample doubled into both sides; zeros without a core.
    void mixSSG(std::int32_t* left, std::int32_t* right, int n) final;
    /// Kept for a core started later.
    void setOutputMask(std::uint32_t mask) final;

    /// The model, or nothing before start and after stop.
    const Ym2608Core* core() const { return core_.get(); }

protected:
    virtual void busWrite(unsigned bus, std::uint8_t value) = 0;
    static void silence(std::int32_t* left, std::int32_t* right, int n);

    std::unique_ptr<Ym2608Core> core_;
    std::uint32_t outputMask = allOutputs;
};
}  // namespace chip
