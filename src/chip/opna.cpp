#include "chip/opna.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "chip/c86ctl.hpp"
#include "chip/block_core_adaptor.hpp"
#include "chip/sample_step_core_adaptor.hpp"
#include "chip/scci.hpp"

namespace chip
{
namespace
{
std::unique_ptr<Ym2608Interface> makeEmulator(int kind)
{
    switch (kind) {
    case OPNA::emulatorSampleStep:
        std::fputs("Using emulator: HQ-OPNA sample-step core\n", stderr);
        return std::make_unique<SampleStepCoreAdaptor>();
    default:
        std::fputs("Unknown emulator choice. Using the default.\n", stderr);
        [[fallthrough]];
    case OPNA::emulatorBlock:
        std::fputs("Using emulator: HQ-OPNA block core\n", stderr);
        return std::make_unique<BlockCoreAdaptor>();
    }
}

std::int16_t toOutputSample(double v)
{
    if (v < -32768.0) return -32768;
    if (v > 32767.0) return 32767;
    return static_cast<std::int16_t>(v);  // toward zero
}
}  // namespace

OPNA::OPNA(int emulatorKind, int newClock, int newRate, std::uint64_t newMaxDuration, std::uint64_t newDramSize,
           std::unique_ptr<AbstractResampler> newResamplerFM, std::unique_ptr<AbstractResampler> newResamplerSSG,
           std::shared_ptr<AbstractRegisterWriteLogger> newLogger)
    : OPNA(makeEmulator(emulatorKind), newClock, newRate, newMaxDuration, newDramSize, std::move(newResamplerFM),
           std::move(newResamplerSSG), std::move(newLogger))
{}

OPNA::OPNA(std::unique_ptr<Ym2608Interface> model, int newClock, int newRate, std::uint64_t newMaxDuration,
           std::uint64_t newDramSize, std::unique_ptr<AbstractResampler> newResamplerFM,
           std::unique_ptr<AbstractResampler> newResamplerSSG, std::shared_ptr<AbstractRegisterWriteLogger> newLogger)
    : Chip(newClock, newRate, newMaxDuration, std::move(newResamplerFM), std::move(newResamplerSSG),
           std::move(newLogger)),
      emulator(std::move(model)), dramSize(newDramSize), realChip(std::make_unique<SimpleRealChipInterface>()),
      hasModel(false)
{
    this->rate = usableRate(this->rate);
    start();
    setVolumeFM(0.0);
    setVolumeSSG(0.0);
    reset();
}

OPNA::~OPNA()
{
    if (emulator) emulator->stop();
    realChip.reset();
    emulator.reset();
}

void OPNA::start()
{
    int ssgRate = 0;
    const int memorySize = static_cast<int>(std::min<std::uint64_t>(dramSize, 0x7FFFFFFF));
    const int fmRate = emulator ? emulator->start(static_cast<int>(clock), ssgRate, memorySize) : 0;
    hasModel = fmRate > 0 && ssgRate > 0;
    rateFM = static_cast<std::uint32_t>(std::max(fmRate, 0));
    rateSSG = static_cast<std::uint32_t>(std::max(ssgRate, 0));
    resamplerFM->init(static_cast<int>(rateFM), static_cast<int>(rate), maxDuration);
    // The model's SSG sample is 32 master clocks and its FM sample 144, exactly 4.5 of
    // the one to the other, where the two rates cut from the clock are not (249600 and
    // 55466): the SSG is taken at 4.5 x the FM rate, so that both parts keep to one
    // time line and a write lands on the SSG at the time it lands on FM.
    const std::uint64_t ssgOnFmTimeLine = std::uint64_t{rateFM} * 144;
    const bool exact = ssgOnFmTimeLine % 32 == 0;
    resamplerSSG->init(static_cast<int>(exact ? ssgOnFmTimeLine / 32 : rateSSG), static_cast<int>(rate), maxDuration);
}

void OPNA::reset()
{
    std::lock_guard<ProbedMutex> lock(mutex);
    sendQueued();
    resetNow();
}

void OPNA::queueReset()
{
    if (queue.pushReset()) return;
    std::lock_guard<ProbedMutex> lock(mutex);
    sendQueued();
    resetNow();
}

void OPNA::resetNow()
{
    if (hasModel) emulator->reset();
    realChip->reset();
    // The resamplers still hold the last samples and the position of the render before;
    // a chip just reset starts its output afresh.
    for (AbstractResampler* resampler : {resamplerFM.get(), resamplerSSG.get()})
        resampler->init(resampler->getSourceRate(), resampler->getDestinationRate(), resampler->getMaxDuration());
}

void OPNA::setRegister(std::uint32_t address, std::uint8_t value)
{
    std::lock_guard<ProbedMutex> lock(mutex);
    sendQueued();
    route(address, value);
}

void OPNA::queueRegister(std::uint32_t address, std::uint8_t value)
{
    if (queue.push(address, value)) return;
    std::lock_guard<ProbedMutex> lock(mutex);
    sendQueued();
    route(address, value);
}

bool OPNA::sendQueuedRegisters()
{
    std::unique_lock<ProbedMutex> lock(mutex, std::try_to_lock);
    if (!lock.owns_lock()) return false;
    sendQueued();
    return true;
}

void OPNA::flushQueuedRegisters()
{
    std::lock_guard<ProbedMutex> lock(mutex);
    sendQueued();
}

void OPNA::setRegisterWriteLogger(std::shared_ptr<AbstractRegisterWriteLogger> writeLogger)
{
    std::lock_guard<ProbedMutex> lock(mutex);
    sendQueued();
    logger = std::move(writeLogger);
}

void OPNA::sendQueued()
{
    queue.drain([this](std::uint32_t address, std::uint8_t value) { route(address, value); }, [this] { resetNow(); });
}

void OPNA::route(std::uint32_t address, std::uint8_t value)
{
    if (logger) {
        logger->setRegister(address, value);
    } else if (hasModel) {
        const auto low = static_cast<std::uint8_t>(address & 0xFF);
        if (address & 0x100) {
            emulator->writeAddressPort1(low);
            emulator->writeDataPort1(value);
        } else {
            emulator->writeAddressPort0(low);
            emulator->writeDataPort0(value);
        }
    }
    // A real chip also plays along during an export.
    realChip->setRegister(address, value);
}

int OPNA::getRegister(std::uint32_t address)
{
    std::lock_guard<ProbedMutex> lock(mutex);
    sendQueued();
    if (!hasModel) return 0;
    const auto low = static_cast<std::uint8_t>(address & 0xFF);
    if (address & 0x100)
        emulator->writeAddressPort1(low);
    else
        emulator->writeAddressPort0(low);
    return emulator->readData();
}

void OPNA::setOutputMask(std::uint32_t mask)
{
    std::lock_guard<ProbedMutex> lock(mutex);
    if (hasModel) emulator->setOutputMask(mask);
}

void OPNA::setVolumeFM(double dB)
{
    const double gain = levelToGain(dB);
    if (!std::isfinite(gain)) return;  // would turn silence into NaN in the mix
    volumeFM = gain;
}

void OPNA::setVolumeSSG(double dB)
{
    const double gain = levelToGain(dB);
    if (!std::isfinite(gain)) return;
    volumeSSG = gain;
    if (realChip->getType() == SimpleRealChipInterface::typeNone) return;
    std::lock_guard<ProbedMutex> lock(mutex);
    realChip->setSSGVolume(dB);
}

bool OPNA::connectToRealChip(int kind, std::unique_ptr<RealChipEntry> entry)
{
    std::lock_guard<ProbedMutex> lock(mutex);
    switch (kind) {
    case SimpleRealChipInterface::typeScci:
        if (realChip->getType() != kind) realChip = std::make_unique<Scci>();
        break;
    case SimpleRealChipInterface::typeC86ctl:
        if (realChip->getType() != kind) realChip = std::make_unique<C86ctl>();
        break;
    default:
        if (realChip->getType() != SimpleRealChipInterface::typeNone) {
            realChip = std::make_unique<SimpleRealChipInterface>();
        }
        break;
    }
    return realChip->createInstance(std::move(entry));
}

int OPNA::getRealChipType() const { return realChip->getType(); }

bool OPNA::hasConnectedToRealChip() const { return realChip->hasConnected(); }

std::size_t OPNA::framesPerPiece() const
{
    // Each part renders about ratio × frames source samples into a buffer of
    // BUFFER_SIZE; the margin covers the samples the running position may need
    // beyond that (the one after the last, and a fraction carried in).
    constexpr std::size_t bufferSize = AbstractResampler::bufferSize;
    constexpr std::size_t margin = AbstractResampler::historySize + 2;
    std::size_t frames = bufferSize;
    for (const AbstractResampler* resampler : {resamplerFM.get(), resamplerSSG.get()}) {
        const double ratio =
            static_cast<double>(resampler->getSourceRate()) / std::max(resampler->getDestinationRate(), 1);
        if (ratio > 1.0) frames = std::min(frames, static_cast<std::size_t>((bufferSize - margin) / ratio));
    }
    return std::max<std::size_t>(frames, 1);
}

void OPNA::mix(std::int16_t* stream, std::size_t nSamples)
{
    std::unique_lock<ProbedMutex> lock(mutex, std::try_to_lock);
    if (!lock.owns_lock()) {
        // Silence is better than a wait on the audio thread.
        std::fill_n(stream, 2 * nSamples, 0);
        return;
    }
    // What the song player and the GUI queued since the last mix sounds from here on.
    sendQueued();
    // Long requests (low tick frequencies with long device buffers) are rendered in
    // pieces that fit the buffers.
    const std::size_t piece = framesPerPiece();
    while (nSamples > 0) {
        const std::size_t frames = std::min(nSamples, piece);
        mixPiece(stream, frames);
        stream += 2 * frames;
        nSamples -= frames;
    }
}

AbstractResampler::ConstChannels OPNA::renderPart(bool fmPart, std::size_t frames)
{
    auto& buffer = fmPart ? bufferFM : bufferSSG;
    AbstractResampler& resampler = fmPart ? *resamplerFM : *resamplerSSG;
    const auto nativeRate = static_cast<std::uint32_t>(resampler.getSourceRate());

    // The resampler says how many new source samples its running position needs, so
    // the model renders exactly the time the output frames stand for.
    const bool direct = nativeRate == rate;
    const std::size_t sourceCount =
        direct ? frames : std::min(resampler.sourceCountFor(frames), AbstractResampler::bufferSize);

    std::int32_t* left = buffer[0]->data();
    std::int32_t* right = buffer[1]->data();
    if (hasModel && sourceCount > 0) {
        if (fmPart)
            emulator->mixFM(left, right, static_cast<int>(sourceCount));
        else
            emulator->mixSSG(left, right, static_cast<int>(sourceCount));
    } else {
        std::fill_n(left, sourceCount, 0);
        std::fill_n(right, sourceCount, 0);
    }

    if (direct) return {left, right};
    const auto out = resampler.interpolate({left, right}, frames, sourceCount);
    return {out[0], out[1]};
}

void OPNA::mixPiece(std::int16_t* stream, std::size_t frames)
{
    const auto fm = renderPart(true, frames);
    const auto ssg = renderPart(false, frames);
    const double gainFM = volumeFM.load(std::memory_order_relaxed);
    const double gainSSG = volumeSSG.load(std::memory_order_relaxed);
    const double gainMaster = masterVolume.load(std::memory_order_relaxed);
    for (std::size_t i = 0; i < frames; ++i) {
        for (std::size_t c = 0; c < 2; ++c) {
            const double v =
                (static_cast<double>(fm[c][i]) * gainFM + static_cast<double>(ssg[c][i]) * gainSSG) * gainMaster;
            stream[2 * i + c] = toOutputSample(v);
        }
    }
}
}  // namespace chip
