#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace chip
{
/// The ADPCM-B (delta-T) unit with its external sample memory: the CPU memory
/// read/write protocol through the data port, playback from memory with
/// start/stop/limit/repeat, CPU-fed playback through the data port, the delta-N rate,
/// linear level and interpolated output, and the EOS/BRDY/PCMBSY flags.
///
/// Every memory access goes through one bounded index (the address reduced modulo the
/// memory size), so no register value can reach outside the memory.
class AdpcmBEngine
{
public:
    /// Status-1 bit positions of this unit's flags (the 0x110 mask uses the same bits).
    static constexpr std::uint8_t flagEos = 0x04;
    static constexpr std::uint8_t flagBrdy = 0x08;
    static constexpr std::uint8_t flagZero = 0x10;
    static constexpr std::uint8_t flagBusy = 0x20;

    explicit AdpcmBEngine(std::size_t memorySize);
    /// Power-on state of the registers and flags (no flag masked); the memory keeps its contents.
    void reset();
    /// Whether the output reaches the chip's sum (it plays either way); kept over resets.
    void setAudible(bool isAudible) { audible = isAudible; }

    void writeRegister(std::uint8_t registerAddress, std::uint8_t value);  // 0x00-0x0F (0x100-0x10F)
    /// Port-1 data read: the next memory byte in memory-read mode (the first two reads
    /// after entering the mode are dummies); 0 in any other mode.
    std::uint8_t readData();
    /// EOS, BRDY and ZERO as set, and PCMBSY while playback runs, in their status-1 positions.
    std::uint8_t status() const;
    /// Clears the given flags (EOS, BRDY, ZERO bits; PCMBSY follows playback).
    void clearStatus(std::uint8_t mask);
    /// Optional: flags in `mask` (EOS, BRDY, ZERO bits of 0x110) are cleared and never set.
    void setFlagMask(std::uint8_t mask);

    /// One FM sample: adds the output (16-bit output domain) to left/right. After a
    /// sample has ended without repeat its last value is held there until the next start
    /// or a control write without START.
    void clock(std::int32_t& left, std::int32_t& right);
    /// n FM samples, as n calls of clock() on left[i], right[i].
    void render(std::int32_t* left, std::int32_t* right, int n);

    const std::uint8_t* memory() const { return memory_.data(); }
    std::size_t memorySize() const { return memory_.size(); }

private:
    enum class Mode
    {
        IDLE,
        PLAY_MEMORY,
        PLAY_CPU,
        WRITE_MEMORY,
        READ_MEMORY
    };

    void writeControl(std::uint8_t value);
    void writeData(std::uint8_t value);
    void latchTransferStart();
    void advanceTransfer();
    void startPlayback();
    void rewind();
    void stopPlayback();
    bool fetchNibble(std::uint8_t& nibble);
    void decode(std::uint8_t nibble);
    /// Adds a decoded value, scaled by the level, to the sides the pan selects.
    void output(std::int32_t value, std::int32_t& left, std::int32_t& right) const;
    void raiseFlags(std::uint8_t raisedFlags) { flags |= raisedFlags & ~flagMask; }

    std::uint32_t unitShift() const;
    std::uint32_t startAddress() const;
    std::uint32_t addressMask() const;
    bool atBlockEnd(std::uint32_t byteAddress, std::uint16_t block) const;
    std::uint32_t nextAddress(std::uint32_t byteAddress) const;
    std::size_t boundedIndex(std::uint32_t byteAddress) const;

    std::vector<std::uint8_t> memory_;

    std::uint8_t control = 0;  // 0x00: START REC MEMDATA REPEAT SPOFF - - RESET
    std::uint8_t output_ = 0;  // 0x01: L R - - SAMPLE DA/AD RAMTYPE ROM
    std::uint16_t startBlock = 0;
    std::uint16_t stopBlock = 0;
    std::uint16_t limitBlock = 0xFFFF;
    std::uint16_t deltaN = 0;
    std::uint8_t level = 0;
    bool audible = true;
    std::uint8_t flags = 0;
    std::uint8_t flagMask = 0;

    Mode mode = Mode::IDLE;
    // Memory transfers latch the start address at their first access.
    bool transferStarted = false;
    bool transferEnded = false;
    int dummyReads = 0;
    std::uint8_t readLatch = 0;

    std::uint32_t address = 0;  // byte address within the chip's address space
    bool lowNibbleNext = false;
    bool lastNibbleDone = false;  // the stop block's last nibble has been decoded
    std::uint8_t currentByte = 0;
    std::uint8_t cpuByte = 0;  // CPU-fed playback: the byte written to the data port
    bool cpuByteWaiting = false;

    std::uint32_t position = 0;   // 16-bit fraction between the previous and current value
    std::int32_t signal = 0;      // decoder state X
    std::int32_t stepSize = 127;  // decoder state delta
    std::int32_t previousValue = 0;
    // A sample that ends without repeat leaves its last output value on the output, as
    // the chip's DAC does, until playback starts again or a control write without START.
    std::int32_t lastOutput = 0;
    bool holding = false;
};
}  // namespace chip
