#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace chip
{
/// Brings one output of the chip model from its native rate to the output rate.
///
/// Holds the rates, their ratio and the output buffers; subclasses supply the
/// interpolation. Each block is converted on its own: nothing is carried from one
/// call to the next.
class AbstractResampler
{
public:
    /// Samples per channel that a block may hold, on either side of the conversion.
    static constexpr std::size_t BUFFER_SIZE = 65536;

    using Buffer = std::array<std::int32_t, BUFFER_SIZE>;

    /// Two channels, left then right.
    using Channels = std::array<std::int32_t*, 2>;
    using ConstChannels = std::array<const std::int32_t*, 2>;

    AbstractResampler();
    virtual ~AbstractResampler() = default;

    AbstractResampler(const AbstractResampler&) = delete;
    AbstractResampler& operator=(const AbstractResampler&) = delete;

    virtual void init(int srcRate, int destRate, std::uint64_t maxDuration);
    virtual void setDestinationRate(int destRate);
    virtual void setMaxDuration(std::uint64_t maxDuration);

    /// Writes n samples per channel (at most BUFFER_SIZE) into the output buffers and
    /// returns them. `srcCount` is the number of samples rendered into `src`: no
    /// sample at or beyond it is read.
    virtual Channels interpolate(ConstChannels src, std::size_t n, std::size_t srcCount) = 0;

    int getSourceRate() const { return srcRate; }
    int getDestinationRate() const { return destRate; }
    std::uint64_t getMaxDuration() const { return maxDuration; }
    /// Source samples per output sample, in single precision.
    float getRateRatio() const { return rateRatio; }

protected:
    int srcRate;
    int destRate;
    std::uint64_t maxDuration;
    float rateRatio;
    std::array<std::unique_ptr<Buffer>, 2> destBuf;

    Channels outputChannels() { return {destBuf[0]->data(), destBuf[1]->data()}; }

private:
    void updateRateRatio();
};
}  // namespace chip
