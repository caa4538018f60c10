#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace chip
{
/// Brings one output of the chip model from its native rate to the output rate.
///
/// Holds the rates, their ratio, the output buffers and the running source position;
/// subclasses supply the interpolation. The position is carried from one block to the
/// next, so n output samples always stand for n × source ÷ destination source samples
/// however the stream is cut into blocks: the owner asks `sourceCountFor` how many new
/// source samples the next block needs, renders exactly those, and interpolates.
class AbstractResampler
{
public:
    /// Samples per channel that a block may hold, on either side of the conversion.
    static constexpr std::size_t bufferSize = 65536;
    /// Source samples from earlier blocks that an interpolation may still read.
    static constexpr std::size_t historySize = 2;

    using Buffer = std::array<std::int32_t, bufferSize>;

    /// Two channels, left then right.
    using Channels = std::array<std::int32_t*, 2>;
    using ConstChannels = std::array<const std::int32_t*, 2>;

    AbstractResampler();
    virtual ~AbstractResampler() = default;

    AbstractResampler(const AbstractResampler&) = delete;
    AbstractResampler& operator=(const AbstractResampler&) = delete;

    /// Also starts the stream again at source sample 0.
    virtual void init(int sourceRate, int destinationRate, std::uint64_t duration);
    /// Keeps the whole source position; its fraction starts again at 0.
    virtual void setDestinationRate(int destinationRate);
    virtual void setMaxDuration(std::uint64_t duration);

    /// The new source samples the next `n` output samples need (the sample under the
    /// last one and, when it falls between two, the one after it).
    std::size_t sourceCountFor(std::size_t n) const;

    /// Writes n samples per channel (at most BUFFER_SIZE) into the output buffers and
    /// returns them. `src` holds the next `srcCount` source samples of the stream;
    /// normally `sourceCountFor(n)` of them. A position beyond them holds the last
    /// sample known. Afterwards the stream stands `srcCount` samples further on.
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

    /// The position of the next output sample, relative to the first sample of the
    /// next block: `whole` + `phase` ÷ `destRate`, with `whole` ≥ −historySize and
    /// 0 ≤ `phase` < `destRate`. Kept in integers so that it never drifts.
    std::int64_t whole;
    std::int64_t phase;
    /// The last historySize source samples of earlier blocks per channel, oldest first.
    std::array<std::array<std::int32_t, historySize>, 2> history;

    Channels outputChannels() { return {destBuf[0]->data(), destBuf[1]->data()}; }

    /// Moves the position past n output samples and `srcCount` consumed source
    /// samples, and keeps the last source samples for the next block.
    void advance(ConstChannels src, std::size_t n, std::size_t srcCount);

private:
    void updateRateRatio();
    void restart();
};
}  // namespace chip
