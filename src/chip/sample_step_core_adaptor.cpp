#include "chip/sample_step_core_adaptor.hpp"

#include <algorithm>
#include <new>

namespace chip
{
int SampleStepCoreAdaptor::start(int clock, int& ssgRate, int dramSize)
{
    const int fmRate = Ym2608CoreAdaptor::start(clock, ssgRate, dramSize);
    if (fmRate == 0) return 0;
    try {
        queue.resize(queueCapacity);
    } catch (const std::bad_alloc&) {
        stop();
        return 0;
    }
    return fmRate;
}

void SampleStepCoreAdaptor::stop()
{
    Ym2608CoreAdaptor::stop();
    queue.clear();
    queue.shrink_to_fit();
    first = queued = 0;
    busyClocks = 0;
}

void SampleStepCoreAdaptor::reset()
{
    if (!core_) return;
    applyAll();
    core_->reset();
    busyClocks = 0;
}

void SampleStepCoreAdaptor::busWrite(unsigned bus, std::uint8_t value)
{
    if (!core_) return;
    if (queued == queue.size()) applyOldest();
    queue[(first + queued) % queue.size()] = BusWrite{static_cast<std::uint8_t>(bus), value};
    ++queued;
}

void SampleStepCoreAdaptor::applyOldest()
{
    const BusWrite write = queue[first];
    first = (first + 1) % queue.size();
    --queued;
    core_->write(write.bus, write.value);
}

void SampleStepCoreAdaptor::applyDue()
{
    while (queued != 0) {
        const bool isData = queue[first].bus & 1;
        if (isData) {
            if (busyClocks > 0) return;
            busyClocks += core_->dataWriteBusyClocks();
        }
        applyOldest();
    }
}

void SampleStepCoreAdaptor::applyAll()
{
    while (queued != 0)
        applyOldest();
}

int SampleStepCoreAdaptor::readData()
{
    if (!core_) return 0;
    applyAll();
    return core_->read(Ym2608Core::DATA_PORT0);
}

void SampleStepCoreAdaptor::mixFM(std::int32_t* left, std::int32_t* right, int n)
{
    if (n <= 0) return;
    if (!core_) {
        silence(left, right, n);
        return;
    }
    // Sample by sample in effect: between the samples where a queued write lands the
    // model runs as one block, which renders the same samples.
    int done = 0;
    while (done < n) {
        applyDue();
        int run = n - done;
        if (queued != 0) {  // the next write is a data write waiting out the busy time
            const int samplesToWait = (busyClocks + Ym2608Core::clocksPerFmSample - 1) / Ym2608Core::clocksPerFmSample;
            run = std::min(run, std::max(1, samplesToWait));
        }
        core_->renderFm(left + done, right + done, run);
        busyClocks -= Ym2608Core::clocksPerFmSample * run;
        // An idle chip stores no credit: the next write waits for nothing but itself.
        if (queued == 0 && busyClocks < 0) busyClocks = 0;
        done += run;
    }
}
}  // namespace chip
