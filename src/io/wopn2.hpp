#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The WOPN2 instrument (.opni) and bank (.wopn) files as plain records. Fields
// are big-endian apart from the two version fields. The parser checks every
// size against the file before it allocates or reads anything, so a short or
// lying file gives a result code, never a large allocation or a read past it.
namespace wopn2
{
enum ResultCode : int
{
    SUCCESS = 0,
    BAD_SIGNATURE = 1,
    UNEXPECTED_END = 2,
    NEWER_VERSION = 4,
    OUT_OF_MEMORY = 5,
    NO_DATA = 6
};

constexpr uint16_t latestVersion = 2;
constexpr uint8_t blankFlag = 0x02;
constexpr size_t nameLength = 32;
constexpr size_t programsPerBank = 128;
constexpr size_t recordSizeWithoutDelays = 65;
constexpr size_t recordSizeWithDelays = 69;
constexpr size_t bankHeaderSize = 34;

using OperatorBlock = std::array<uint8_t, 7>;

struct InstrumentRecord
{
    std::string name;
    int16_t noteOffset = 0;
    uint8_t percussionKey = 0;
    uint8_t flags = 0;
    uint8_t feedbackAlgorithm = 0;             // bits 0-2 AL, bits 3-5 FB
    uint8_t lfoSensitivity = 0;                // bits 0-2 PMS, bits 4-5 AMS
    std::array<OperatorBlock, 4> operators{};  // file order
    uint16_t keyOnDelay = 0;
    uint16_t keyOffDelay = 0;
};

struct BankRecord
{
    std::string name;
    uint8_t lsb = 0;
    uint8_t msb = 0;
    std::array<InstrumentRecord, programsPerBank> instruments;
};

// A bank count of 0 in the file is held as one bank of blank records.
struct BankFile
{
    uint16_t version = 0;
    uint16_t melodicCount = 0;
    uint16_t percussionCount = 0;
    uint8_t lfoFrequency = 0;  // the chip register 0x22: bit 3 enables, bits 0-2 the frequency
    uint8_t chipFlag = 0;
    std::vector<BankRecord> melodic;
    std::vector<BankRecord> percussion;
};

struct InstrumentFile
{
    uint16_t version = 0;
    uint8_t percussion = 0;
    InstrumentRecord instrument;
};

// Fills `record` from the recordSizeWithoutDelays bytes at `data` (recordSizeWithDelays
// when delays are read: only when `withDelays` and the version is above 1).
void readInstrumentRecord(InstrumentRecord& record, const uint8_t* data, uint16_t version, bool withDelays);
// A result code; `file` is filled only on SUCCESS.
int readInstrument(InstrumentFile& file, const uint8_t* data, size_t size);
// The parsed bank, or empty with the reason in `code` (when given).
std::unique_ptr<BankFile> readBank(const uint8_t* data, size_t size, int* code = nullptr);
// Banks of blank records; empty when memory runs out. A count of 0 gives one bank.
std::unique_ptr<BankFile> allocateBank(uint16_t melodicCount, uint16_t percussionCount);
}  // namespace wopn2
