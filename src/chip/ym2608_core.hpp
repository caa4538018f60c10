#pragma once

#include "chip/adpcm_b_engine.hpp"
#include "chip/fm_engine.hpp"
#include "chip/fm_timers.hpp"
#include "chip/rhythm_engine.hpp"
#include "chip/ssg_engine.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace chip
{
/// Our model of the YM2608: the bus (four lines, one address latch shared by both
/// ports), the status registers and flag control, the prescaler, and the engines
/// for FM, SSG, rhythm and ADPCM-B. FM, rhythm and ADPCM-B make one digital stream
/// at clock / 144, summed without per-channel clipping and saturated to 16 bits per
/// side; the SSG is analog on the chip and comes out apart, at clock / 32.
class Ym2608Core
{
public:
    /// Bus lines, as the chip's A1 and A0 pins select them.
    enum Bus : unsigned
    {
        ADDRESS_PORT0 = 0,
        DATA_PORT0 = 1,
        ADDRESS_PORT1 = 2,
        DATA_PORT1 = 3
    };

    static constexpr std::uint8_t chipId = 0x01;
    static constexpr std::uint8_t statusBusy = 0x80;

    explicit Ym2608Core(std::size_t adpcmMemorySize);

    /// Makes a core for a chip clock and memory size (a negative size gives none), or
    /// nothing when the clock is too low for any FM rate or the memory cannot be had.
    static std::unique_ptr<Ym2608Core> create(int clock, int adpcmMemorySize);
    static int fmRate(int clock) { return clock / 144; }
    static int ssgRate(int clock) { return clock / 32; }

    /// Power-on state of every register; the ADPCM-B memory keeps its contents.
    void reset();

    void write(unsigned bus, std::uint8_t value);
    /// Bus reads: status 0, port-0 data (SSG registers, chip ID at 0xFF), status 1,
    /// port-1 data (ADPCM-B memory at 0x08). Reading memory advances its address.
    std::uint8_t read(unsigned bus);

    /// Renders n samples of FM, rhythm and ADPCM-B at clock / 144.
    void renderFm(std::int32_t* left, std::int32_t* right, int n);
    /// Renders one sample at clock / 144.
    void renderFmSample(std::int32_t& left, std::int32_t& right);
    /// The next SSG sample at clock / 32.
    std::int16_t nextSsgSample();
    /// Renders n SSG samples at clock / 32, each doubled into both sides (the SSG's
    /// level against FM is set by that factor, see SsgEngine).
    void renderSsg(std::int32_t* left, std::int32_t* right, int n);

    /// Which parts reach the outputs, one bit each: 0-5 FM channels 1-6, 6-8 SSG A-C,
    /// 9-14 the rhythm voices (BD, SD, TOP, HH, TOM, RIM), 15 ADPCM-B. The others keep
    /// running unheard, so the audible ones sound as in the full mix. Kept over resets.
    void setOutputMask(std::uint32_t mask);

    /// The SSG register as last written (a write may still wait for its SSG tick).
    std::uint8_t ssgRegister(std::uint8_t newAddress) const { return ssgRegisters[newAddress & 0x0F]; }
    /// SSG writes waiting for the SSG to reach the time they were made at.
    std::size_t pendingSsgWrites() const { return pendingSsgCount; }

    std::uint8_t status0() const;
    std::uint8_t status1() const;
    /// The IRQ line: a visible flag whose enable bit (register 0x29) is set.
    bool irq() const;
    /// How long a data write keeps the chip busy, in master clocks (32 internal cycles).
    int dataWriteBusyClocks() const { return 32 * prescalerDivider; }
    /// Master clocks per output sample at clock / 144.
    static constexpr int clocksPerFmSample = 144;

    const FmEngine& fm() const { return fm_; }
    const SsgEngine& ssg() const { return ssg_; }
    const RhythmEngine& rhythm() const { return rhythm_; }
    const AdpcmBEngine& adpcmB() const { return adpcmB_; }

private:
    void writePort0(std::uint8_t registerAddress, std::uint8_t value);
    void writePort1(std::uint8_t registerAddress, std::uint8_t value);
    void writeFlagControl(std::uint8_t value);
    void selectPrescaler(std::uint8_t registerAddress);
    void clockChip(std::int32_t& left, std::int32_t& right);
    std::uint8_t visibleFlags() const;
    void writeSsg(std::uint8_t registerAddress, std::uint8_t value);
    void applyDueSsgWrites();
    void applyOldestSsgWrite();

    FmEngine fm_;
    FmTimers timers;
    SsgEngine ssg_;
    RhythmEngine rhythm_;
    AdpcmBEngine adpcmB_;

    std::uint16_t address = 0;  // bit 8: port 1
    std::uint8_t irqEnable = 0x1F;
    std::uint8_t flagMask = 0x1C;
    bool csmMode = false;
    int busyClocks = 0;

    // Prescaler latches as on the die: 0x2D sets B, 0x2E sets A, 0x2F clears both.
    bool prescalerLatchA = false;
    bool prescalerLatchB = true;
    int prescalerDivider = 6;
    int chipSamplesPerOutput = 1;
    int ssgTicksPerOutput = 1;

    // Both outputs on one time line, in master clocks since the reset: how far FM and
    // SSG have been rendered. A write is made at the FM time; an SSG write made ahead of
    // the SSG render waits here and lands on the first SSG sample at or after its time
    // (an FM sample is 4.5 SSG samples, so that is the tick ceil(4.5 t) for FM sample t).
    struct PendingSsgWrite
    {
        std::uint64_t at;
        std::uint8_t address;
        std::uint8_t value;
    };
    static constexpr std::size_t pendingSsgCapacity = 1024;
    static constexpr std::uint64_t clocksPerSsgSample = 32;
    std::uint64_t fmClock = 0;
    std::uint64_t ssgClock = 0;
    std::unique_ptr<std::array<PendingSsgWrite, pendingSsgCapacity>> pendingSsg;
    std::size_t pendingSsgFirst = 0;
    std::size_t pendingSsgCount = 0;
    std::array<std::uint8_t, 16> ssgRegisters{};
};
}  // namespace chip
