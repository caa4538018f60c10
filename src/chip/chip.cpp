/*
 * Keeps the rates, gains, buffers, resamplers and logger that a derived chip renders with. A rate
 * or duration change reaches both resamplers under one hold of the lock, so a mix under the same
 * lock finds them in agreement. Volume changes are plain atomic stores.
 */
#include "chip/chip.hpp"

#include <algorithm>
#include <cmath>

namespace chip
{
// Negative clocks and rates become 0 here; converted directly they would wrap to huge unsigned
// values.
Chip::Chip(int chipClock, int outputRate, std::uint64_t duration, std::unique_ptr<AbstractResampler> fmResampler,
           std::unique_ptr<AbstractResampler> ssgResampler, std::shared_ptr<AbstractRegisterWriteLogger> writeLogger)
    : rate(static_cast<std::uint32_t>(std::max(outputRate, 0))),
      clock(static_cast<std::uint32_t>(std::max(chipClock, 0))), internalRate(defaultRate), rateFM(0), rateSSG(0),
      maxDuration(duration), masterVolume(1.0), volumeFM(levelToGain(0.0)),
      volumeSSG(levelToGain(0.0)), bufferFM{std::make_unique<RenderBuffer>(), std::make_unique<RenderBuffer>()},
      bufferSSG{std::make_unique<RenderBuffer>(), std::make_unique<RenderBuffer>()},
      resamplerFM(std::move(fmResampler)), resamplerSSG(std::move(ssgResampler)), logger(std::move(writeLogger))
{}

Chip::~Chip() = default;

std::uint32_t Chip::usableRate(std::uint32_t requested) const
{
    // Tested before the clamp, which would turn 0 into minRate.
    if (requested == 0) return internalRate;
    return std::clamp(requested, minRate, maxRate);
}

void Chip::setRate(std::uint32_t requestedRate)
{
    std::lock_guard<ProbedMutex> lock(mutex);
    rate = usableRate(requestedRate);
    // maxRate is the largest 32-bit int, so the cast stays positive.
    resamplerFM->setDestinationRate(static_cast<int>(rate));
    resamplerSSG->setDestinationRate(static_cast<int>(rate));
}

std::uint32_t Chip::getRate() const { return rate; }

void Chip::setMaxDuration(std::uint64_t milliseconds)
{
    std::lock_guard<ProbedMutex> lock(mutex);
    maxDuration = milliseconds;
    resamplerFM->setMaxDuration(milliseconds);
    resamplerSSG->setMaxDuration(milliseconds);
}

std::uint64_t Chip::getMaxDuration() const { return maxDuration; }

void Chip::setRegisterWriteLogger(std::shared_ptr<AbstractRegisterWriteLogger> writeLogger)
{
    std::lock_guard<ProbedMutex> lock(mutex);
    logger = std::move(writeLogger);
}

void Chip::setMasterVolume(int percent) { masterVolume = percent / 100.0; }

// 0 dB gives 10^-0.375, about 0.42; each further 20 dB multiplies the gain by ten.
double Chip::levelToGain(double dB) { return std::pow(10.0, (dB - 7.5) / 20.0); }
}  // namespace chip
