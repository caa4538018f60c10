#include "chip/adpcm_b_engine.hpp"

#include <algorithm>
#include <array>

namespace chip
{
namespace
{
// Register map (port 1, low byte):
//   0x00  START REC MEMDATA REPEAT SPOFF - - RESET
//   0x01  L R - - SAMPLE DA/AD RAMTYPE ROM
//   0x02/0x03 start, 0x04/0x05 stop, 0x0C/0x0D limit (blocks of 4 or 32 bytes)
//   0x06/0x07 prescale (recording and D/A only), 0x08 data port
//   0x09/0x0A delta-N, 0x0B level, 0x0E D/A data
constexpr std::uint8_t controlStart = 0x80;
constexpr std::uint8_t controlRecord = 0x40;
constexpr std::uint8_t controlMemory = 0x20;
constexpr std::uint8_t controlRepeat = 0x10;
constexpr std::uint8_t controlReset = 0x01;

constexpr std::uint8_t outputLeft = 0x80;
constexpr std::uint8_t outputRight = 0x40;
constexpr std::uint8_t outputRamType = 0x02;
constexpr std::uint8_t outputRom = 0x01;

constexpr std::uint8_t unitFlags = AdpcmBEngine::flagEos | AdpcmBEngine::flagBrdy | AdpcmBEngine::flagZero;

// ROM and x8 DRAM count addresses in 32-byte blocks (2 MiB reachable), x1 DRAM in
// 4-byte blocks (256 KiB).
constexpr std::uint32_t wideUnitShift = 5;
constexpr std::uint32_t narrowUnitShift = 2;
constexpr std::uint32_t blockBits = 16;

constexpr std::int32_t initialStep = 127;
constexpr std::int32_t minimumStep = 127;
constexpr std::int32_t maximumStep = 24576;
// Step scaling per magnitude, in 64ths (about 0.9, 0.9, 0.9, 0.9, 1.2, 1.6, 2.0, 2.4).
constexpr std::array<std::int32_t, 8> stepFactors{57, 57, 57, 57, 77, 102, 128, 153};

constexpr std::uint32_t positionOne = 0x10000;

std::uint16_t withLowByte(std::uint16_t word, std::uint8_t value)
{
    return static_cast<std::uint16_t>((word & 0xFF00) | value);
}
std::uint16_t withHighByte(std::uint16_t word, std::uint8_t value)
{
    return static_cast<std::uint16_t>((word & 0x00FF) | (value << 8));
}
}  // namespace

AdpcmBEngine::AdpcmBEngine(std::size_t memorySize) : memory_(memorySize, 0) { reset(); }

void AdpcmBEngine::reset()
{
    control = 0;
    output_ = 0;
    startBlock = 0;
    stopBlock = 0;
    // The die leaves the limit as it was; programs always set it. All ones lets a
    // program that never writes it reach the whole memory.
    limitBlock = 0xFFFF;
    deltaN = 0;
    level = 0;
    flags = 0;
    flagMask = 0;
    mode = Mode::IDLE;
    transferStarted = false;
    transferEnded = false;
    dummyReads = 0;
    readLatch = 0;
    cpuByteWaiting = false;
    stopPlayback();
    lastOutput = 0;
    holding = false;
}

void AdpcmBEngine::writeRegister(std::uint8_t registerAddress, std::uint8_t value)
{
    switch (registerAddress & 0x0F) {
    case 0x00:
        writeControl(value);
        break;
    case 0x01:
        output_ = value;
        break;
    case 0x02:
        startBlock = withLowByte(startBlock, value);
        break;
    case 0x03:
        startBlock = withHighByte(startBlock, value);
        break;
    case 0x04:
        stopBlock = withLowByte(stopBlock, value);
        break;
    case 0x05:
        stopBlock = withHighByte(stopBlock, value);
        break;
    case 0x08:
        writeData(value);
        break;
    case 0x09:
        deltaN = withLowByte(deltaN, value);
        break;
    case 0x0A:
        deltaN = withHighByte(deltaN, value);
        break;
    case 0x0B:
        level = value;
        break;
    case 0x0C:
        limitBlock = withLowByte(limitBlock, value);
        break;
    case 0x0D:
        limitBlock = withHighByte(limitBlock, value);
        break;
    default:
        break;  // prescale, D/A data: the conversion functions are not modelled
    }
}

void AdpcmBEngine::writeControl(std::uint8_t value)
{
    control = value;
    stopPlayback();
    mode = Mode::IDLE;
    // A control write without START lets go of a value held after the end of a sample.
    if (!(value & controlStart)) holding = false;
    if (value & controlReset) {
        return;
    }
    if (value & controlStart) {
        // START restarts from the start address; with REC it would record from the A/D
        // input, which is not modelled.
        if (!(value & controlRecord)) {
            mode = (value & controlMemory) ? Mode::PLAY_MEMORY : Mode::PLAY_CPU;
            holding = false;
            startPlayback();
        }
        return;
    }
    if (value & controlMemory) {
        mode = (value & controlRecord) ? Mode::WRITE_MEMORY : Mode::READ_MEMORY;
        transferStarted = false;
        transferEnded = false;
        dummyReads = 2;
    }
}

void AdpcmBEngine::startPlayback()
{
    rewind();
    position = 0;
    previousValue = 0;
    cpuByteWaiting = false;
    if (mode == Mode::PLAY_CPU) {
        raiseFlags(flagBrdy);  // asks for the first byte
    }
}

void AdpcmBEngine::rewind()
{
    address = startAddress();
    lowNibbleNext = false;
    lastNibbleDone = false;
    signal = 0;
    stepSize = initialStep;
}

void AdpcmBEngine::stopPlayback()
{
    if (mode == Mode::PLAY_MEMORY || mode == Mode::PLAY_CPU) {
        mode = Mode::IDLE;
    }
    position = 0;
    signal = 0;
    stepSize = initialStep;
    previousValue = 0;
}

void AdpcmBEngine::writeData(std::uint8_t value)
{
    if (mode == Mode::PLAY_CPU) {
        cpuByte = value;
        cpuByteWaiting = true;
        flags &= static_cast<std::uint8_t>(~flagBrdy);
        return;
    }
    if (mode != Mode::WRITE_MEMORY || memory_.empty()) {
        return;
    }
    latchTransferStart();
    if (transferEnded) {
        return;  // past the stop block nothing more is stored
    }
    memory_[boundedIndex(address)] = value;
    advanceTransfer();
}

std::uint8_t AdpcmBEngine::readData()
{
    if (mode != Mode::READ_MEMORY || memory_.empty()) {
        return 0;
    }
    latchTransferStart();
    // The chip reads ahead through a two-byte pipeline: the first two reads give what the
    // pipeline held before.
    if (dummyReads > 0) {
        --dummyReads;
        return readLatch;
    }
    if (!transferEnded) {
        readLatch = memory_[boundedIndex(address)];
        advanceTransfer();
    }
    return readLatch;
}

// A memory transfer takes the start address at its first access, so the addresses may
// be written after the mode.
void AdpcmBEngine::latchTransferStart()
{
    if (!transferStarted) {
        address = startAddress();
        transferStarted = true;
    }
}

// One byte moved: BRDY says so; the stop block's last byte ends the transfer with EOS.
void AdpcmBEngine::advanceTransfer()
{
    raiseFlags(flagBrdy);
    if (atBlockEnd(address, stopBlock)) {
        transferEnded = true;
        raiseFlags(flagEos);
    } else {
        address = nextAddress(address);
    }
}

std::uint8_t AdpcmBEngine::status() const
{
    const bool busy = mode == Mode::PLAY_MEMORY || mode == Mode::PLAY_CPU;
    return static_cast<std::uint8_t>(flags | (busy ? flagBusy : 0));
}

void AdpcmBEngine::clearStatus(std::uint8_t mask) { flags &= static_cast<std::uint8_t>(~(mask & unitFlags)); }

void AdpcmBEngine::setFlagMask(std::uint8_t mask)
{
    flagMask = mask & unitFlags;
    flags &= static_cast<std::uint8_t>(~flagMask);
}

bool AdpcmBEngine::fetchNibble(std::uint8_t& nibble)
{
    if (lowNibbleNext) {
        nibble = currentByte & 0x0F;
        lowNibbleNext = false;
        if (mode == Mode::PLAY_MEMORY) {
            if (atBlockEnd(address, stopBlock)) {
                lastNibbleDone = true;
            } else {
                address = nextAddress(address);
            }
        }
        return true;
    }

    if (mode == Mode::PLAY_CPU) {
        // An empty data port replays the byte it held: the chip does not wait for the CPU.
        if (cpuByteWaiting) {
            currentByte = cpuByte;
            cpuByteWaiting = false;
        }
        raiseFlags(flagBrdy);
    } else {
        if (lastNibbleDone) {
            if (!(control & controlRepeat)) {
                stopPlayback();
                holding = true;
                raiseFlags(flagEos);
                return false;
            }
            // Repeat starts over from the start address with a fresh decoder.
            rewind();
        }
        currentByte = memory_.empty() ? 0 : memory_[boundedIndex(address)];
    }
    nibble = currentByte >> 4;
    lowNibbleNext = true;
    return true;
}

void AdpcmBEngine::decode(std::uint8_t nibble)
{
    const std::int32_t magnitude = nibble & 0x07;
    std::int32_t delta = (2 * magnitude + 1) * stepSize / 8;
    if (nibble & 0x08) {
        delta = -delta;
    }
    signal = std::clamp(signal + delta, std::int32_t{-32768}, std::int32_t{32767});
    const std::int32_t scaledStep = stepSize * stepFactors[static_cast<std::size_t>(magnitude)] / 64;
    stepSize = std::clamp(scaledStep, minimumStep, maximumStep);
}

void AdpcmBEngine::clock(std::int32_t& left, std::int32_t& right)
{
    if (mode != Mode::PLAY_MEMORY && mode != Mode::PLAY_CPU) {
        if (holding) output(lastOutput, left, right);
        return;
    }
    position += deltaN;
    if (position >= positionOne) {
        position -= positionOne;
        const std::int32_t latest = signal;
        std::uint8_t nibble = 0;
        if (!fetchNibble(nibble)) {
            if (holding) output(lastOutput, left, right);
            return;
        }
        previousValue = latest;
        decode(nibble);
    }
    // Linear interpolation from the previous to the latest decoded value.
    const std::int64_t step = static_cast<std::int64_t>(signal - previousValue) * position;
    lastOutput = previousValue + static_cast<std::int32_t>(step >> 16);
    output(lastOutput, left, right);
}

void AdpcmBEngine::render(std::int32_t* left, std::int32_t* right, int n)
{
    if (mode != Mode::PLAY_MEMORY && mode != Mode::PLAY_CPU) {
        // Nothing plays: only a held last value reaches the output, the same on every sample.
        if (!holding) return;
        for (int i = 0; i < n; ++i)
            output(lastOutput, left[i], right[i]);
        return;
    }
    for (int i = 0; i < n; ++i)
        clock(left[i], right[i]);
}

void AdpcmBEngine::output(std::int32_t value, std::int32_t& left, std::int32_t& right) const
{
    if (!audible) return;
    const std::int32_t scaled = (value * level) >> 9;  // x level / 256, halved for the output domain
    if (output_ & outputLeft) {
        left += scaled;
    }
    if (output_ & outputRight) {
        right += scaled;
    }
}

std::uint32_t AdpcmBEngine::unitShift() const
{
    return (output_ & (outputRamType | outputRom)) ? wideUnitShift : narrowUnitShift;
}

std::uint32_t AdpcmBEngine::startAddress() const
{
    return (static_cast<std::uint32_t>(startBlock) << unitShift()) & addressMask();
}

std::uint32_t AdpcmBEngine::addressMask() const { return (1u << (blockBits + unitShift())) - 1; }

bool AdpcmBEngine::atBlockEnd(std::uint32_t byteAddress, std::uint16_t block) const
{
    return byteAddress == ((((static_cast<std::uint32_t>(block) + 1) << unitShift()) - 1) & addressMask());
}

std::uint32_t AdpcmBEngine::nextAddress(std::uint32_t byteAddress) const
{
    // The limit block's last byte wraps to 0, as does the top of the address space.
    if (atBlockEnd(byteAddress, limitBlock)) {
        return 0;
    }
    return (byteAddress + 1) & addressMask();
}

std::size_t AdpcmBEngine::boundedIndex(std::uint32_t byteAddress) const
{
    // Callers never pass an empty memory. Memories of a power-of-two size alias like
    // unconnected address lines; other sizes wrap the same way.
    return byteAddress < memory_.size() ? byteAddress : byteAddress % memory_.size();
}
}  // namespace chip
