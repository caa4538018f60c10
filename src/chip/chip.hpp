#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "chip/abstract_register_write_logger.hpp"
#include "chip/abstract_resampler.hpp"
#include "chip/probed_mutex.hpp"

namespace chip
{
/// A sound chip behind one lock: register writes in, 16-bit stereo out at the
/// output rate.
///
/// The lock serialises register writes, resets, mixing and the rate, duration and
/// logger changes. The levels are atomic and change without it, and the getters read
/// values that only the thread that sets them (the GUI thread) writes, so neither
/// takes the lock the audio thread mixes under.
class Chip
{
public:
    /// The rate used when a rate of 0 is asked for.
    static constexpr std::uint32_t defaultRate = 110933;
    /// Output rates are kept between these: below the minimum, one output frame
    /// would need more source samples than a render buffer holds.
    static constexpr std::uint32_t minRate = 1000;
    static constexpr std::uint32_t maxRate = 0x7FFFFFFF;

    Chip(int chipClock, int outputRate, std::uint64_t duration, std::unique_ptr<AbstractResampler> fmResampler,
         std::unique_ptr<AbstractResampler> ssgResampler, std::shared_ptr<AbstractRegisterWriteLogger> writeLogger);
    virtual ~Chip();

    Chip(const Chip&) = delete;
    Chip& operator=(const Chip&) = delete;

    virtual void reset() = 0;
    /// `address` is 9 bits: bit 8 selects port 1.
    virtual void setRegister(std::uint32_t address, std::uint8_t value) = 0;
    virtual int getRegister(std::uint32_t address) = 0;
    /// 0 selects defaultRate.
    virtual void setRate(std::uint32_t requestedRate);
    /// Renders n stereo frames into `stream` (2 × n values, left then right).
    virtual void mix(std::int16_t* stream, std::size_t nSamples) = 0;

    std::uint32_t getRate() const;
    void setMaxDuration(std::uint64_t milliseconds);
    std::uint64_t getMaxDuration() const;
    /// An empty pointer detaches the logger.
    void setRegisterWriteLogger(std::shared_ptr<AbstractRegisterWriteLogger> writeLogger);
    void setMasterVolume(int percent);

    std::uint32_t getFMRate() const { return rateFM; }
    std::uint32_t getSSGRate() const { return rateSSG; }

    /// 10 ^ ((dB - 7.5) / 20): a level of 7.5 dB passes samples unscaled.
    static double levelToGain(double dB);

protected:
    using RenderBuffer = AbstractResampler::Buffer;

    mutable ProbedMutex mutex;
    std::uint32_t rate;
    std::uint32_t clock;
    std::uint32_t internalRate;
    std::uint32_t rateFM;
    std::uint32_t rateSSG;
    std::uint64_t maxDuration;
    std::atomic<double> masterVolume;
    std::atomic<double> volumeFM;
    std::atomic<double> volumeSSG;
    std::array<std::unique_ptr<RenderBuffer>, 2> bufferFM;
    std::array<std::unique_ptr<RenderBuffer>, 2> bufferSSG;
    std::unique_ptr<AbstractResampler> resamplerFM;
    std::unique_ptr<AbstractResampler> resamplerSSG;
    std::shared_ptr<AbstractRegisterWriteLogger> logger;

    /// A rate as the chip uses it: 0 becomes the internal rate, the rest is kept in range.
    std::uint32_t usableRate(std::uint32_t requested) const;
};
}  // namespace chip
