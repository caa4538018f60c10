#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>
#include "io/import_fixtures.hpp"
#include "instrument/instrument_adpcm.hpp"
#include "io/adpcm_codec.hpp"
#include "io/p86_bank.hpp"
#include "io/p86_io.hpp"
#include "io/ppc_bank.hpp"
#include "io/ppc_io.hpp"
#include "io/pps_bank.hpp"
#include "io/pps_io.hpp"
#include "io/pvi_bank.hpp"
#include "io/pvi_io.hpp"
#include "io/pzi_bank.hpp"
#include "io/pzi_io.hpp"

using namespace import_fixtures;
using Bytes = std::vector<uint8_t>;

namespace
{
struct Entry
{
    unsigned first, second;  // start and stop (or length), as the format has them
};

// Memory of `size` bytes counting up from `seed`, so that a slice shows where it came from.
Bytes counting(size_t size, int seed = 0)
{
    Bytes bytes;
    for (size_t i = 0; i < size; ++i)
        bytes.push_back(static_cast<uint8_t>(seed + i));
    return bytes;
}

Bytes slice(const Bytes& bytes, size_t pos, size_t n) { return Bytes(bytes.begin() + pos, bytes.begin() + pos + n); }

FileImage withMemory(FileImage file, size_t pos, const Bytes& memory)
{
    for (size_t i = 0; i < memory.size(); ++i)
        file.u8(pos + i, memory[i]);
    return file;
}

// Signature, end address A (file size / 32 + 5), 256 block-address entries, memory.
FileImage ppcFile(const std::vector<Entry>& entries, const Bytes& memory)
{
    FileImage file;
    file.text(0, "ADPCM DATA for  PMD ver.4.4-  ");
    for (size_t i = 0; i < entries.size(); ++i)
        file.le16(32 + 4 * i, entries[i].first).le16(34 + 4 * i, entries[i].second);
    file = withMemory(file.resize(1056), 1056, memory);
    return file.le16(30, static_cast<unsigned>(file.size() / 32 + 5));
}

// Signature, size field, 256 (start, length) entries of 24 bits, data at 0x610. Starts
// are file offsets.
FileImage p86File(const std::vector<Entry>& entries, const Bytes& data)
{
    FileImage file;
    file.text(0, "PCM86 DATA\n");
    for (size_t i = 0; i < entries.size(); ++i)
        file.le24(16 + 6 * i, entries[i].first).le24(19 + 6 * i, entries[i].second);
    file = withMemory(file.resize(0x610), 0x610, data);
    return file.le24(13, static_cast<unsigned>(file.size()));
}

// A bank laid out as PMD's packer writes it: the samples one after the other from 0x610,
// each entry's start the file offset of its data, and in the size field 16 + the data's
// length + 6, which is not the file's size.
FileImage packedP86File(const std::vector<Bytes>& samples)
{
    std::vector<Entry> entries;
    Bytes data;
    for (const Bytes& sample : samples) {
        entries.push_back({static_cast<unsigned>(0x610 + data.size()), static_cast<unsigned>(sample.size())});
        data.insert(data.end(), sample.begin(), sample.end());
    }
    return p86File(entries, data).le24(13, static_cast<unsigned>(16 + data.size() + 6));
}

// 14 (offset, length, unused) entries, then the data where they point.
FileImage ppsFile(const std::vector<Entry>& entries, const Bytes& data)
{
    FileImage file(84);
    for (size_t i = 0; i < entries.size(); ++i)
        file.le16(6 * i, entries[i].first).le16(6 * i + 2, entries[i].second).le16(6 * i + 4, 0xFFFF);
    return withMemory(file, 84, data);
}

FileImage pviFile(int count, const std::vector<Entry>& entries, const Bytes& memory, unsigned deltaN = 0x1234)
{
    FileImage file;
    file.text(0, "PVI2").le16(8, deltaN).u8(11, count);
    for (size_t i = 0; i < entries.size(); ++i)
        file.le16(16 + 4 * i, entries[i].first).le16(18 + 4 * i, entries[i].second);
    return withMemory(file.resize(528), 528, memory);
}

struct PziEntry
{
    uint32_t start, length, loopStart, loopEnd;
    uint16_t rate;
};

FileImage pziFile(const std::vector<PziEntry>& entries, const Bytes& data)
{
    FileImage file;
    file.text(0, "PZI1");
    for (size_t i = 0; i < entries.size(); ++i) {
        const size_t pos = 32 + 18 * i;
        const PziEntry& e = entries[i];
        file.le32(pos, e.start)
            .le32(pos + 4, e.length)
            .le32(pos + 8, e.loopStart)
            .le32(pos + 12, e.loopEnd)
            .le16(pos + 16, e.rate);
    }
    return withMemory(file.resize(2336), 2336, data);
}

std::vector<std::string> identifiers(const AbstractBank& bank)
{
    std::vector<std::string> ids;
    for (size_t i = 0; i < bank.getNumInstruments(); ++i) {
        EXPECT_EQ(bank.getInstrumentName(i), "");
        ids.push_back(bank.getInstrumentIdentifier(i));
    }
    EXPECT_THROW(bank.getInstrumentName(bank.getNumInstruments()), std::out_of_range);
    return ids;
}

struct Sample
{
    Bytes data;
    int rootKey;
    int deltaN;
    bool repeat;
};

Sample loadSample(const AbstractBank& bank, size_t index)
{
    auto manager = freshManager();
    auto instrument = as<InstrumentADPCM>(bank.loadInstrument(index, manager, 5));
    if (!instrument) return {};
    EXPECT_EQ(instrument->getName(), "");
    EXPECT_EQ(instrument->getNumber(), 5);
    EXPECT_FALSE(instrument->getEnvelopeEnabled() || instrument->getArpeggioEnabled() ||
                 instrument->getPitchEnabled() || instrument->getPanEnabled());
    const int n = instrument->getSampleNumber();
    return {manager->getSampleADPCMRawSample(n), manager->getSampleADPCMRootKeyNumber(n),
            manager->getSampleADPCMRootDeltaN(n), manager->getSampleADPCMRepeatEnabled(n)};
}

std::vector<int16_t> pcm(std::initializer_list<int> values)
{
    return std::vector<int16_t>(values.begin(), values.end());
}
}  // namespace

TEST(SampleBankImportTest, PpcSamplesAreReadFromTheirOwnBlockAddresses)
{
    const Bytes memory = counting(32 * 6);
    // Block 38 lies at offset 1056. Entry 1 (start = stop) and entry 3 (before
    // the sample memory) are not samples of this memory; entry 4 runs past the
    // end and is cut.
    const FileImage file = ppcFile({{38, 39}, {40, 40}, {40, 41}, {10, 12}, {42, 50}}, memory);
    auto bank = io::PpcIO().load(file.buffer());
    ASSERT_TRUE(dynamic_cast<PpcBank*>(bank.get()));
    EXPECT_EQ(identifiers(*bank), (std::vector<std::string>{"0", "2", "4"}));

    const Sample first = loadSample(*bank, 0);
    EXPECT_EQ(first.data, slice(memory, 0, 64));
    EXPECT_EQ(first.rootKey, 67);
    EXPECT_EQ(first.deltaN, 18893);
    EXPECT_FALSE(first.repeat);
    EXPECT_EQ(loadSample(*bank, 1).data, slice(memory, 64, 64));
    EXPECT_EQ(loadSample(*bank, 2).data, slice(memory, 128, 64));
    EXPECT_THROW(bank->loadInstrument(3, freshManager(), 0), std::out_of_range);

    // A table out of address order, and a first sample that does not begin
    // at the start of the sample memory.
    auto unordered = io::PpcIO().load(ppcFile({{}, {42, 42}, {41, 42}, {39, 39}, {38, 39}}, memory).buffer());
    EXPECT_EQ(identifiers(*unordered), (std::vector<std::string>{"2", "4"}));
    EXPECT_EQ(loadSample(*unordered, 0).data, slice(memory, 96, 64));
    EXPECT_EQ(loadSample(*unordered, 1).data, slice(memory, 0, 64));
    auto gap = io::PpcIO().load(ppcFile({{40, 41}}, memory).buffer());
    EXPECT_EQ(loadSample(*gap, 0).data, slice(memory, 64, 64));
}

TEST(SampleBankImportTest, P86SamplesAreEncodedFromSigned8Bit)
{
    // Starts are file offsets, whatever the order of the table; one running past the
    // end is cut, one starting past it or inside the header dropped.
    const Bytes data = {0x40, 0xC0, 0x7F, 0x80, 0x01, 0x02};
    const FileImage file =
        p86File({{0x611, 3}, {0x610, 1}, {}, {0x614, 9}, {0x616, 1}, {0x613, 1}, {0x100, 3}, {0x60F, 2}}, data);
    auto bank = io::P86IO().load(file.buffer());
    ASSERT_TRUE(dynamic_cast<P86Bank*>(bank.get()));
    EXPECT_EQ(identifiers(*bank), (std::vector<std::string>{"0", "1", "3", "5"}));

    const Sample first = loadSample(*bank, 0);
    // An odd count keeps its last sample in the high nibble of a last byte.
    ASSERT_EQ(first.data.size(), 2u);
    EXPECT_EQ(first.data, io::encodeADPCMB(pcm({-0x40 * 256, 0x7F * 256, -128 * 256})));
    EXPECT_NE(first.data[1], 0);
    EXPECT_EQ(first.rootKey, 67);
    EXPECT_EQ(first.deltaN, 18957);
    EXPECT_EQ(loadSample(*bank, 1).data, io::encodeADPCMB(pcm({0x40 * 256})));
    EXPECT_EQ(loadSample(*bank, 2).data, io::encodeADPCMB(pcm({256, 2 * 256})));
    EXPECT_EQ(loadSample(*bank, 3).data, io::encodeADPCMB(pcm({-128 * 256})));
}

TEST(SampleBankImportTest, P86BanksOfPmdsPackerGiveBackTheirSamples)
{
    // A slow sine of 2864 bytes, a burst of noise and a three-byte click.
    Bytes sine(2864), noise(1001);
    for (size_t i = 0; i < sine.size(); ++i)
        sine[i] = static_cast<uint8_t>(static_cast<int8_t>(std::lround(100 * std::sin(i * 0.05))));
    uint32_t seed = 1;
    for (uint8_t& byte : noise) {
        seed = seed * 1103515245u + 12345u;
        byte = static_cast<uint8_t>(seed >> 16);
    }
    const std::vector<Bytes> samples = {sine, noise, {0x7F, 0x81, 0x00}};
    const FileImage file = packedP86File(samples);
    ASSERT_EQ(file.size(), 0x610u + 2864 + 1001 + 3);
    ASSERT_EQ(file.buffer().readUint8(16), 0x10);  // the first start, 0x610
    ASSERT_EQ(file.buffer().readUint8(17), 0x06);

    auto bank = io::P86IO().load(file.buffer());
    EXPECT_EQ(identifiers(*bank), (std::vector<std::string>{"0", "1", "2"}));
    for (size_t i = 0; i < samples.size(); ++i) {
        SCOPED_TRACE(i);
        std::vector<int16_t> source;
        for (uint8_t byte : samples[i])
            source.push_back(static_cast<int16_t>(static_cast<int8_t>(byte) * 256));
        const Bytes encoded = loadSample(*bank, i).data;
        EXPECT_EQ(encoded, io::encodeADPCMB(source));
        // Decoded, the sample follows the PCM put in, from its first byte on.
        const std::vector<int16_t> decoded = io::decodeADPCMB(encoded);
        ASSERT_EQ(decoded.size(), (source.size() + 1) / 2 * 2);
        if (samples[i].size() < 100) continue;
        double product = 0, sourceEnergy = 0, decodedEnergy = 0;
        for (size_t k = 0; k < source.size(); ++k) {
            product += double(source[k]) * decoded[k];
            sourceEnergy += double(source[k]) * source[k];
            decodedEnergy += double(decoded[k]) * decoded[k];
        }
        EXPECT_GT(product / std::sqrt(sourceEnergy * decodedEnergy), 0.95);
    }
}

TEST(SampleBankImportTest, PpsNibblesAreEncodedAroundTheirCentre)
{
    const FileImage file = ppsFile({{84, 2}, {}, {85, 1}, {200, 4}, {86, 50}}, {0x8F, 0x08, 0x7E});
    auto bank = io::PpsIO().load(file.buffer());
    ASSERT_TRUE(dynamic_cast<PpsBank*>(bank.get()));
    // Entry 3 points past the end of the file and is dropped; entry 4 is cut.
    EXPECT_EQ(identifiers(*bank), (std::vector<std::string>{"0", "2", "4"}));
    const Sample first = loadSample(*bank, 0);
    EXPECT_EQ(first.data, io::encodeADPCMB(pcm({0, 28672, -32768, 0})));
    EXPECT_EQ(first.rootKey, 67);
    EXPECT_EQ(first.deltaN, 18893);
    EXPECT_EQ(loadSample(*bank, 1).data, io::encodeADPCMB(pcm({-32768, 0})));
    EXPECT_EQ(loadSample(*bank, 2).data, io::encodeADPCMB(pcm({-4096, 24576})));

    EXPECT_EQ(io::PpsIO().load(FileImage(84).buffer())->getNumInstruments(), 0u);
}

TEST(SampleBankImportTest, PviSamplesShareTheFilesRate)
{
    // Block 0 lies at offset 528; every sample is read from its own address.
    const Bytes memory = counting(32 * 4, 9);
    auto bank = io::PviIO().load(pviFile(3, {{0, 1}, {7, 7}, {2, 3}}, memory, 0x2345).buffer());
    ASSERT_TRUE(dynamic_cast<PviBank*>(bank.get()));
    EXPECT_EQ(identifiers(*bank), (std::vector<std::string>{"0", "2"}));
    const Sample first = loadSample(*bank, 0);
    EXPECT_EQ(first.data, slice(memory, 0, 64));
    EXPECT_EQ(first.rootKey, 60);
    EXPECT_EQ(first.deltaN, 0x2345);
    const Sample second = loadSample(*bank, 1);
    EXPECT_EQ(second.data, slice(memory, 64, 64));
    EXPECT_EQ(second.deltaN, 0x2345);

    // The count alone decides how many entries are read.
    EXPECT_EQ(io::PviIO().load(pviFile(0, {{0, 1}}, memory).buffer())->getNumInstruments(), 0u);

    // Out of address order, with a gap before the lowest sample.
    auto unordered = io::PviIO().load(pviFile(2, {{3, 3 + 1}, {1, 2}}, memory).buffer());
    EXPECT_EQ(identifiers(*unordered), (std::vector<std::string>{"0", "1"}));
    EXPECT_EQ(loadSample(*unordered, 0).data, slice(memory, 96, 32));
    EXPECT_EQ(loadSample(*unordered, 1).data, slice(memory, 32, 64));
}

TEST(SampleBankImportTest, PziSamplesCarryTheirRateAndWholeLoop)
{
    const Bytes data = {127, 255, 0, 127, 127, 1, 2, 3};
    const FileImage file = pziFile({{0, 5, 0, 5, 16000},
                                    {5, 3, 0, 2, 8000},
                                    {5, 3, 1, 3, 55500},
                                    {},
                                    {9000, 4, 0, 4, 100},
                                    {6, 0xFFFFFFFF, 0, 0, 0}},
                                   data);
    auto bank = io::PziIO().load(file.buffer());
    ASSERT_TRUE(dynamic_cast<PziBank*>(bank.get()));
    EXPECT_EQ(identifiers(*bank), (std::vector<std::string>{"0", "1", "2", "5"}));

    const Sample first = loadSample(*bank, 0);
    EXPECT_EQ(first.data, io::encodeADPCMB(pcm({0, 32767, -32512, 0, 0})));
    EXPECT_EQ(first.data.size(), 3u);
    EXPECT_EQ(first.rootKey, 67);
    EXPECT_EQ(first.deltaN, 18893);
    EXPECT_TRUE(first.repeat);
    const Sample second = loadSample(*bank, 1);
    EXPECT_EQ(second.deltaN, 9447);
    EXPECT_FALSE(second.repeat);  // loop end short of the length
    const Sample third = loadSample(*bank, 2);
    EXPECT_FALSE(third.repeat);  // loop not from the start
    // 65536 does not fit the chip's delta-N: the fastest rate it can play.
    EXPECT_EQ(third.deltaN, 0xFFFF);
    // A length that promises gigabytes gives what the file holds.
    EXPECT_EQ(loadSample(*bank, 3).data, io::encodeADPCMB(pcm({(2 - 127) * 256, (3 - 127) * 256})));
}

TEST(SampleBankImportTest, PziRatesBecomeDeltaN)
{
    const std::pair<uint16_t, int> cases[] = {{16000, 18893}, {8000, 9447}, {55500, 65536}, {0, 0}, {65535, 77386}};
    for (auto [rate, deltaN] : cases)
        EXPECT_EQ(io::PziIO::deltaNFromRate(rate), deltaN) << rate;
}

TEST(SampleBankImportTest, DamagedFilesAreRefusedAtTheFieldThatFailed)
{
    FileImage ppcShort = ppcFile({}, {});
    ppcShort.resize(1024).le16(30, 37);
    FileImage p86Short = p86File({}, {});
    p86Short.resize(1551);
    struct Case
    {
        const char* what;
        const io::AbstractBankIO& format;
        FileImage file;
        uint64_t position;
    };
    const io::PpcIO ppc;
    const io::P86IO p86;
    const io::PpsIO pps;
    const io::PviIO pvi;
    const io::PziIO pzi;
    const Case cases[] = {
        {"ppc signature", ppc, FileImage(ppcFile({}, {})).text(0, "ADPCM DATA for  PMD ver.4.3-  "), 0},
        {"ppc end address", ppc, FileImage(ppcFile({}, {})).le16(30, 39), 30},
        {"ppc below the table's end", ppc, ppcShort, 32},
        {"empty ppc", ppc, FileImage(), 0},
        {"p86 signature", p86, FileImage(p86File({}, {})).u8(11, 'X'), 0},
        {"p86 below the table's end", p86, p86Short, 16},
        {"pps of 83 bytes", pps, FileImage(83), 0},
        {"pvi signature", pvi, FileImage(pviFile(0, {}, {})).text(0, "PVI3"), 0},
        {"pvi of 527 bytes", pvi, FileImage(pviFile(0, {}, {})).resize(527), 16},
        // 200 entries run on past the end of a 600-byte file.
        {"pvi table past the end", pvi, pviFile(200, {}, counting(72)), 600},
        {"pzi signature", pzi, FileImage(pziFile({}, {})).text(0, "PZI2"), 0},
        {"pzi of 2335 bytes", pzi, FileImage(pziFile({}, {})).resize(2335), 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expectCorruption([&] { c.format.load(c.file.buffer()); }, FileType::BANK, c.position);
    }
    EXPECT_EQ(io::PpcIO().load(ppcFile({}, {}).buffer())->getNumInstruments(), 0u);
}

TEST(SampleBankImportTest, NoFreeSampleFailsOnlyWhenOneIsPicked)
{
    auto bank = io::PpsIO().load(ppsFile({{84, 1}, {84, 1}}, {0x12}).buffer());
    auto manager = freshManager();
    for (int n = 0; n < InstrumentsManager::slotCount - 1; ++n)
        manager->setSampleADPCMRootKeyNumber(n, 1);
    auto first = bank->loadInstrument(0, manager, 0);
    ASSERT_TRUE(first);
    manager->adoptInstrument(std::move(first));
    expectCorruption([&] { bank->loadInstrument(1, manager, 1); }, FileType::BANK, 0);
    EXPECT_EQ(manager->getInstrumentIndices(), std::vector<int>{0});
}
