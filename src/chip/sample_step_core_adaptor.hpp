#pragma once

#include "chip/ym2608_core_adaptor.hpp"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace chip
{
/// Our YM2608 core behind the emulator seam, sample-step style: writes wait in a queue
/// and reach the model as it steps one sample at a time, at the pace the chip takes
/// them (a data write keeps the chip busy for 32 internal cycles; address writes pass
/// at once), so a burst of writes lands spread over the following samples as it would
/// from a driver that waits for the busy flag.
class SampleStepCoreAdaptor final : public Ym2608CoreAdaptor
{
public:
    static constexpr const char* displayName = "HQ-OPNA sample-step core";
    /// Bus writes the queue holds. A longer burst (a sample upload) pushes its oldest
    /// writes through at once, so nothing is lost and the order is kept.
    static constexpr std::size_t queueCapacity = 4096;

    int start(int clock, int& ssgRate, int dramSize) override;
    void stop() override;
    /// Applies every queued write, then resets the model (the ADPCM memory keeps what
    /// those writes stored).
    void reset() override;

    /// Reads after every queued write has been applied, so a read sees the address
    /// written before it.
    int readData() override;

    void mixFM(std::int32_t* left, std::int32_t* right, int n) override;

    std::size_t queuedWrites() const { return queued; }

private:
    struct BusWrite
    {
        std::uint8_t bus;
        std::uint8_t value;
    };

    void busWrite(unsigned bus, std::uint8_t value) override;
    void applyOldest();
    void applyDue();
    void applyAll();

    std::vector<BusWrite> queue;  // ring of queueCapacity entries
    std::size_t first = 0;
    std::size_t queued = 0;
    int busyClocks = 0;  // until the chip takes the next data write; < 0: ready since
};
}  // namespace chip
