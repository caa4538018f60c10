// How each fuzz target reads its input: the first byte chooses the reader the rest goes
// to. The targets and the test that checks every seed reaches its reader share it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>

namespace fuzz_support
{
// import_readers: the first byte modulo the number of formats picks one, instrument
// formats first; the path handed to the reader ends in the format's extension.
inline constexpr const char* importInstrumentFormats[] = {"dmp", "tfi", "vgi", "opni", "y12", "ins"};
inline constexpr const char* importBankFormats[] = {"wopn", "ff", "ppc", "p86", "pps", "pvi", "pzi", "dat"};
inline constexpr size_t importInstrumentFormatCount = std::size(importInstrumentFormats);
inline constexpr size_t importFormatCount = importInstrumentFormatCount + std::size(importBankFormats);

struct ImportFormat
{
    bool bank;
    std::string extension;
};
inline ImportFormat importFormatOf(uint8_t first)
{
    const size_t format = first % importFormatCount;
    if (format < importInstrumentFormatCount) return {false, importInstrumentFormats[format]};
    return {true, importBankFormats[format - importInstrumentFormatCount]};
}

// instrument_reader: bit 0 a bank (.hqb) rather than an instrument (.hqi), bit 1 the
// manager's reuse rule, bit 2 a manager that already holds instruments.
inline bool isInstrumentReaderBank(uint8_t first) { return (first & 1) != 0; }
inline bool instrumentReaderOverwritesUnused(uint8_t first) { return ((first >> 1) & 1) != 0; }
inline bool instrumentReaderFillsManager(uint8_t first) { return ((first >> 2) & 1) != 0; }

// instrument_sections: bit 7 an instrument section rather than a property section, the
// low seven bits modulo the count the module version whose rules apply.
inline constexpr uint32_t sectionVersions[] = {0x10000, 0x10001, 0x10100, 0x10200, 0x10201, 0x10202, 0x10300,
                                               0x10301, 0x10302, 0x10400, 0x10401, 0x10500, 0x10600};
inline bool isInstrumentSection(uint8_t first) { return (first & 0x80) != 0; }
inline uint32_t sectionVersionOf(uint8_t first) { return sectionVersions[(first & 0x7F) % std::size(sectionVersions)]; }

// module_reader: the whole input is a module file. A far smaller allocation cap than the
// program's: an input that claims many large patterns is refused after a few hundred
// kilobytes instead of tens of megabytes, which keeps each run short. The cap itself is
// what is being exercised. Every seed loads whole under it but rich.hqm, whose pattern
// numbers up to 255 claim about a million steps: it is refused at its songs, after its
// instruments; letting it through would make each run of its kind fifty times slower.
inline constexpr size_t moduleStepBudget = size_t{1} << 14;
}  // namespace fuzz_support
