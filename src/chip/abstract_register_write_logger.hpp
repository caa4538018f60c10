#pragma once

#include <cstdint>
#include <vector>

namespace chip
{
/// Turns register writes and the time between them into the command stream of a
/// register-log file (VGM, S98), for the target chips the user picked.
///
/// Target mask: the low four bits name the FM chip (0 none, 1 YM2608, 2 YM2612,
/// 4 YM2203, 8 YM2610B); bit 0x10 sends the SSG registers to a separate AY-3-8910,
/// bit 0x20 to a separate YM2149. Writes a target has no place for are left out.
///
/// Time is counted in the format's unit (VGM: samples at 44100 Hz, S98: syncs) and
/// written as a wait just before the next command, so a run of ticks without writes
/// costs one wait.
class AbstractRegisterWriteLogger
{
public:
    static constexpr int fmNone = 0;
    static constexpr int fmYm2608 = 1;
    static constexpr int fmYm2612 = 2;
    static constexpr int fmYm2203 = 4;
    static constexpr int fmYm2610b = 8;
    static constexpr int fmChips = 0x0F;
    static constexpr int ssgAy8910 = 0x10;
    static constexpr int ssgYm2149 = 0x20;

    explicit AbstractRegisterWriteLogger(int targetMask);
    virtual ~AbstractRegisterWriteLogger() = default;

    /// `address` is 9 bits: bit 8 selects port 1.
    virtual void setRegister(std::uint32_t address, std::uint8_t value) = 0;

    void elapse(std::uint64_t count);
    /// The stream so far, with the pending wait written first.
    std::vector<std::uint8_t> getData();
    std::uint64_t getElapsedSampleCount() const { return totalSamples; }

    /// Marks the current end of the stream as the loop point; until it is fixed the
    /// point follows each wait written, so it stays on a tick boundary.
    std::uint32_t setLoopPoint();
    /// Writes the pending wait and freezes the loop point where it stands.
    std::uint32_t fixLoopPoint();

protected:
    int target;
    std::vector<std::uint8_t> data;
    std::uint64_t waitSamples;
    bool isLoopFixed;
    std::uint32_t loopOffset;
    std::uint64_t totalSamples;

    /// Writes `waitSamples` as wait commands; only called while it is above 0.
    virtual void flushWait() = 0;

    /// The wait just written ends the stream: an unfixed loop point follows it.
    void updateLoopOffsetAfterWait();
    void flushPendingWait();

    int fmChip() const;
    bool hasSeparateSsgChip() const { return (target & (ssgAy8910 | ssgYm2149)) != 0; }
    /// Whether a port-0 write from 0x10 up reaches the FM chip; `fm` is not FM_NONE.
    static bool acceptsPort0Write(int fm, std::uint32_t address, std::uint8_t value);

    void put(std::uint8_t byte) { data.push_back(byte); }
    void putCommand(std::uint8_t command, std::uint32_t address, std::uint8_t value);
};
}  // namespace chip
