#include "chip/ym2608_core.hpp"

#include <algorithm>
#include <new>

namespace chip
{
namespace
{
constexpr std::uint8_t adpcmFlags = AdpcmBEngine::flagEos | AdpcmBEngine::flagBrdy | AdpcmBEngine::flagZero;
constexpr std::uint8_t timerFlags = FmTimers::flagA | FmTimers::flagB;

std::int32_t saturate16(std::int32_t value) { return std::clamp<std::int32_t>(value, -32768, 32767); }
}  // namespace

Ym2608Core::Ym2608Core(std::size_t adpcmMemorySize)
    : adpcmB_(adpcmMemorySize), pendingSsg(std::make_unique<std::array<PendingSsgWrite, pendingSsgCapacity>>())
{
    reset();
}

std::unique_ptr<Ym2608Core> Ym2608Core::create(int clock, int adpcmMemorySize)
{
    if (fmRate(clock) <= 0) return nullptr;
    try {
        return std::make_unique<Ym2608Core>(static_cast<std::size_t>(std::max(adpcmMemorySize, 0)));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void Ym2608Core::reset()
{
    fm_.reset();
    timers.reset();
    ssg_.reset();
    rhythm_.reset();
    adpcmB_.reset();
    address = 0;
    irqEnable = 0x1F;
    busyClocks = 0;
    csmMode = false;
    writeFlagControl(0x1C);
    prescalerLatchA = false;
    prescalerLatchB = true;
    selectPrescaler(0x2D);
    fmClock = ssgClock = 0;
    pendingSsgFirst = pendingSsgCount = 0;
    ssgRegisters.fill(0);
}

// A data write goes to the port its line names, at the address last latched; when
// that address was latched through the other port, the chip ignores the write.
void Ym2608Core::write(unsigned bus, std::uint8_t value)
{
    switch (bus & 3) {
    case ADDRESS_PORT0:
        address = value;
        if (value >= 0x2D && value <= 0x2F) selectPrescaler(value);
        break;
    case ADDRESS_PORT1:
        address = static_cast<std::uint16_t>(0x100 | value);
        break;
    case DATA_PORT0:
        busyClocks = dataWriteBusyClocks();
        if (address < 0x100) writePort0(static_cast<std::uint8_t>(address), value);
        break;
    default:
        busyClocks = dataWriteBusyClocks();
        if (address >= 0x100) writePort1(static_cast<std::uint8_t>(address), value);
        break;
    }
}

void Ym2608Core::writePort0(std::uint8_t registerAddress, std::uint8_t value)
{
    if (registerAddress < 0x10) {
        writeSsg(registerAddress, value);
        return;
    }
    if (registerAddress < 0x20) {
        rhythm_.writeRegister(registerAddress, value);
        return;
    }
    switch (registerAddress) {
    case 0x24:
        timers.setTimerAHigh(value);
        return;
    case 0x25:
        timers.setTimerALow(value);
        return;
    case 0x26:
        timers.setTimerB(value);
        return;
    case 0x27:
        // MM-- ----  channel 3 mode: 00 normal, 01/11 special, 10 CSM
        csmMode = (value >> 6) == 2;
        fm_.setChannel3Mode(value >> 6);
        timers.setControl(value);
        return;
    case 0x29:
        // S--I IIII  six FM channels, IRQ enable for ZERO, BRDY, EOS, timer B, timer A
        fm_.setSixChannelMode(value & 0x80);
        irqEnable = value & 0x1F;
        return;
    default:
        fm_.writeRegister(0, registerAddress, value);
        return;
    }
}

void Ym2608Core::writePort1(std::uint8_t registerAddress, std::uint8_t value)
{
    if (registerAddress < 0x10) {
        adpcmB_.writeRegister(registerAddress, value);
    } else if (registerAddress == 0x10) {
        writeFlagControl(value);
    } else {
        fm_.writeRegister(1, registerAddress, value);
    }
}

// 0x110: R--M MMMM  IRQ reset (clears every flag; the mask is then left as it was),
// or the mask of ZERO, BRDY, EOS, timer B, timer A: a masked flag reads 0 and never sets.
void Ym2608Core::writeFlagControl(std::uint8_t value)
{
    if (value & 0x80) {
        timers.clearFlags(timerFlags);
        adpcmB_.clearStatus(adpcmFlags);
        return;
    }
    flagMask = value & 0x1F;
    timers.setFlagMask(flagMask & timerFlags);
    adpcmB_.setFlagMask(flagMask & adpcmFlags);
}

// The prescaler is chosen by the address write alone. FM, its envelopes, LFO, timers,
// rhythm and ADPCM-B run 1, 2 or 3 chip samples per output sample at clock / 144, and
// the SSG 1, 2 or 4 ticks per sample at clock / 32; each output is their mean.
void Ym2608Core::selectPrescaler(std::uint8_t registerAddress)
{
    if (registerAddress == 0x2D)
        prescalerLatchB = true;
    else if (registerAddress == 0x2E)
        prescalerLatchA = true;
    else
        prescalerLatchA = prescalerLatchB = false;

    if (!prescalerLatchB) {
        prescalerDivider = 2;
        chipSamplesPerOutput = 3;
        ssgTicksPerOutput = 4;
    } else if (prescalerLatchA) {
        prescalerDivider = 3;
        chipSamplesPerOutput = 2;
        ssgTicksPerOutput = 2;
    } else {
        prescalerDivider = 6;
        chipSamplesPerOutput = 1;
        ssgTicksPerOutput = 1;
    }
}

void Ym2608Core::setOutputMask(std::uint32_t mask)
{
    fm_.setAudibleChannels(mask & 0x3F);
    ssg_.setAudibleChannels((mask >> 6) & 0x7);
    rhythm_.setAudibleVoices((mask >> 9) & 0x3F);
    adpcmB_.setAudible((mask >> 15) & 1);
}

void Ym2608Core::writeSsg(std::uint8_t registerAddress, std::uint8_t value)
{
    ssgRegisters[registerAddress] = SsgEngine::registerValue(registerAddress, value);
    applyDueSsgWrites();
    if (pendingSsgCount == 0 && ssgClock >= fmClock) {
        ssg_.writeRegister(registerAddress, value);
        return;
    }
    // More waiting writes than the queue holds (far more than one render brings): the
    // oldest lands early rather than being lost.
    if (pendingSsgCount == pendingSsgCapacity) applyOldestSsgWrite();
    (*pendingSsg)[(pendingSsgFirst + pendingSsgCount) % pendingSsgCapacity] =
        PendingSsgWrite{fmClock, registerAddress, value};
    ++pendingSsgCount;
}

void Ym2608Core::applyOldestSsgWrite()
{
    const PendingSsgWrite& write = (*pendingSsg)[pendingSsgFirst];
    ssg_.writeRegister(write.address, write.value);
    pendingSsgFirst = (pendingSsgFirst + 1) % pendingSsgCapacity;
    --pendingSsgCount;
}

void Ym2608Core::applyDueSsgWrites()
{
    while (pendingSsgCount != 0 && (*pendingSsg)[pendingSsgFirst].at <= ssgClock)
        applyOldestSsgWrite();
}

std::uint8_t Ym2608Core::read(unsigned bus)
{
    switch (bus & 3) {
    case ADDRESS_PORT0:
        return status0();
    case ADDRESS_PORT1:
        return status1();
    case DATA_PORT0:
        if (address >= 0x100) return 0;
        if (address < 0x10) return ssgRegister(static_cast<std::uint8_t>(address));
        return address == 0xFF ? chipId : 0;
    default:
        // Only memory reads come back on port 1; the A/D converter (0x10F) has no input.
        return address == 0x108 ? adpcmB_.readData() : 0;
    }
}

std::uint8_t Ym2608Core::visibleFlags() const
{
    return static_cast<std::uint8_t>(timers.flags() | (adpcmB_.status() & adpcmFlags));
}

std::uint8_t Ym2608Core::status0() const
{
    return static_cast<std::uint8_t>((busyClocks > 0 ? statusBusy : 0) | timers.flags());
}

std::uint8_t Ym2608Core::status1() const
{
    return static_cast<std::uint8_t>((busyClocks > 0 ? statusBusy : 0) | visibleFlags() |
                                     (adpcmB_.status() & AdpcmBEngine::flagBusy));
}

bool Ym2608Core::irq() const { return (visibleFlags() & irqEnable) != 0; }

void Ym2608Core::clockChip(std::int32_t& left, std::int32_t& right)
{
    if (timers.clock() && csmMode) fm_.csmKeyOn();
    std::int32_t sumLeft = 0;
    std::int32_t sumRight = 0;
    fm_.clock(sumLeft, sumRight);
    rhythm_.clock(sumLeft, sumRight);
    adpcmB_.clock(sumLeft, sumRight);
    left = saturate16(sumLeft);
    right = saturate16(sumRight);
}

void Ym2608Core::renderFmSample(std::int32_t& left, std::int32_t& right)
{
    if (chipSamplesPerOutput == 1) {
        clockChip(left, right);
    } else {
        std::int32_t sumLeft = 0;
        std::int32_t sumRight = 0;
        for (int i = 0; i < chipSamplesPerOutput; ++i) {
            std::int32_t l = 0;
            std::int32_t r = 0;
            clockChip(l, r);
            sumLeft += l;
            sumRight += r;
        }
        left = sumLeft / chipSamplesPerOutput;
        right = sumRight / chipSamplesPerOutput;
    }
    busyClocks = std::max(0, busyClocks - clocksPerFmSample);
    fmClock += clocksPerFmSample;
}

void Ym2608Core::renderFm(std::int32_t* left, std::int32_t* right, int n)
{
    if (n <= 0) return;
    // CSM keys FM on from timer A within a sample, and a faster prescaler averages
    // chip samples: both go sample by sample.
    if (csmMode || chipSamplesPerOutput != 1) {
        for (int i = 0; i < n; ++i)
            renderFmSample(left[i], right[i]);
        return;
    }
    timers.advance(static_cast<unsigned>(n));
    std::fill_n(left, n, 0);
    std::fill_n(right, n, 0);
    fm_.render(left, right, n);
    rhythm_.render(left, right, n);
    adpcmB_.render(left, right, n);
    for (int i = 0; i < n; ++i) {
        left[i] = saturate16(left[i]);
        right[i] = saturate16(right[i]);
    }
    busyClocks = std::max(0, busyClocks - clocksPerFmSample * n);
    fmClock += static_cast<std::uint64_t>(clocksPerFmSample) * static_cast<unsigned>(n);
}

std::int16_t Ym2608Core::nextSsgSample()
{
    applyDueSsgWrites();
    ssgClock += clocksPerSsgSample;
    if (ssgTicksPerOutput == 1) return ssg_.nextSample();
    std::int32_t sum = 0;
    for (int i = 0; i < ssgTicksPerOutput; ++i)
        sum += ssg_.nextSample();
    return static_cast<std::int16_t>(sum / ssgTicksPerOutput);
}

void Ym2608Core::renderSsg(std::int32_t* left, std::int32_t* right, int n)
{
    int done = 0;
    while (done < n) {
        applyDueSsgWrites();
        // The samples before the next waiting write runs as one stretch.
        int run = n - done;
        if (pendingSsgCount != 0) {
            const std::uint64_t ahead = (*pendingSsg)[pendingSsgFirst].at - ssgClock;
            run = static_cast<int>(std::min<std::uint64_t>(static_cast<std::uint64_t>(run),
                                                           (ahead + clocksPerSsgSample - 1) / clocksPerSsgSample));
        }
        if (ssgTicksPerOutput == 1) {
            ssg_.renderDoubled(left + done, right + done, run);
            ssgClock += clocksPerSsgSample * static_cast<unsigned>(run);
        } else {
            for (int i = done; i < done + run; ++i)
                left[i] = right[i] = 2 * nextSsgSample();
        }
        done += run;
    }
}
}  // namespace chip
