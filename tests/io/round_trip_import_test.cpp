/*
 * Feeds saturated images to the instrument and bank importers and checks that the result survives
 * being saved as an instrument file and loaded again. The builders write the images, which become
 * test parameters; importOne turns one into an instrument, and the suite compares the importing
 * manager with a fresh one that saw only the saved file. The last test checks the limits
 * themselves, since a round trip alone would not show which value was kept.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>
#include "instrument/instrument_fm.hpp"
#include "io/bank_io_manager.hpp"
#include "io/hqm_fixtures.hpp"
#include "io/import_fixtures.hpp"
#include "io/instrument_io_manager.hpp"

using import_fixtures::FileImage;

namespace
{
// Files whose every byte is as large as its field allows, or larger: what the
// readers pass on must fit the fields of the system's own files, so that
// saving and loading gives the same instrument back.
FileImage filled(size_t size)
{
    FileImage file(size);
    for (size_t i = 0; i < size; ++i)
        file.u8(i, 0xFF);
    return file;
}

FileImage dmpFM()
{
    // 3 header bytes, 4 shared bytes and four 11-byte operator blocks make 51. The detune byte is
    // the ninth of each block: offsets 15, 26, 37 and 48.
    FileImage file = filled(51);
    file.u8(0, 11).u8(1, 2).u8(2, 1);
    for (int k = 0; k < 4; ++k)
        file.u8(3 + 4 + 11 * k + 8, 0xF6);  // detune nibble 6
    return file;
}

FileImage dmpStandard()
{
    // The 3 at offset 2 goes with the 32-bit values at 3, 7 and 11, the 2 at 16 with those at 17
    // and 21.
    FileImage file;
    file.u8(0, 10).u8(1, 0).u8(2, 3).le32(3, 2).le32(7, 100000).le32(11, static_cast<uint32_t>(-9)).u8(15, 1);
    return file.u8(16, 2).le32(17, 0x7FFFFFFF).le32(21, static_cast<uint32_t>(-0x7FFFFFFF)).u8(25, 0).u8(26, 0);
}

FileImage tfmFile(size_t size)
{
    FileImage file = filled(size);
    // The operator blocks of 10 bytes end the file, so counting back from its size serves both
    // lengths: the first detune byte is at 3 of 42 bytes, or 4 of 43.
    for (int k = 0; k < 4; ++k)
        file.u8(size - 40 + 10 * k + 1, 7);  // detune 7
    return file;
}

FileImage opni()
{
    FileImage file = filled(11 + 1 + 65);
    // The zero at 17 ends the name, which would otherwise run on into the 0xFF fill.
    file.text(0, "WOPN2-INST").u8(10, 0).text(12, "voice").u8(17, 0);
    return file.be16(12 + 32, 100);  // a transposition beyond the arpeggio's rows
}

FileImage ins()
{
    FileImage file = filled(4 + 1 + 3 + 25);
    return file.text(0, "MVSI5ab").u8(7, 0);
}

FileImage wopn()
{
    FileImage file = filled(16 + 128 * 65);
    return file.text(0, "WOPN2-BANK").u8(10, 0).be16(11, 1).be16(13, 0);
}

FileImage dat()
{
    FileImage file = filled(8192);
    for (size_t r = 0; r < 256; ++r)
        file.u8(32 * r + 31, 0);
    return file;
}

FileImage pzi()
{
    FileImage file;
    // A rate of 55500 gives a delta-N of 65536, one more than 16 bits hold, and the loop from 0 to
    // 3 spans the whole sample, so the limited rate and the repeat flag both go through the round
    // trip.
    file.text(0, "PZI0").le32(32, 0).le32(36, 3).le32(40, 0).le32(44, 3).le16(48, 55500);
    return file.resize(2336).u8(2336, 255).u8(2337, 0).u8(2338, 200);
}

FileImage ppc()
{
    FileImage file;
    file.text(0, "ADPCM DATA for  PMD ver.4.4-  ").le16(32, 0x26).le16(34, 0x27).resize(1056 + 64);
    for (size_t i = 1056; i < file.size(); ++i)
        file.u8(i, static_cast<int>(i));
    // Written last because it depends on the final size: 1120 / 32 + 5 = 40, one past the last
    // block, 39.
    return file.le16(30, static_cast<unsigned>(file.size() / 32 + 5));
}

struct Import
{
    const char* path;
    FileImage file;
    bool bank;
};

std::unique_ptr<AbstractInstrument> importOne(const Import& import, const std::shared_ptr<InstrumentsManager>& manager)
{
    if (!import.bank) {
        return InstrumentIOManager::getInstance().loadInstrument(import.file.buffer(), import.path, manager, 3);
    }
    auto bank = BankIOManager::getInstance().loadBank(import.file.buffer(), import.path);
    // Null makes the caller's ASSERT_TRUE fail, rather than asking an empty bank for entry 0.
    if (bank->getNumInstruments() == 0) return nullptr;
    return bank->loadInstrument(0, manager, 3);
}
}  // namespace

class RoundTripImport : public testing::TestWithParam<Import>
{};

TEST_P(RoundTripImport, SurvivesAnInstrumentFile)
{
    auto imported = import_fixtures::freshManager();
    std::unique_ptr<AbstractInstrument> instrument = importOne(GetParam(), imported);
    ASSERT_TRUE(instrument);
    // Saving finds the instrument by its number, 3, in the manager, so it must be adopted first.
    imported->adoptInstrument(std::move(instrument));

    ByteBuffer file;
    InstrumentIOManager::getInstance().saveInstrument(file, imported, 3);
    auto reloaded = import_fixtures::freshManager();
    reloaded->adoptInstrument(InstrumentIOManager::getInstance().loadInstrument(file, "saved.hqi", reloaded, 3));
    hqm_fixtures::expectSameInstruments(*imported, *reloaded);
}

INSTANTIATE_TEST_SUITE_P(EveryReader, RoundTripImport,
                         testing::Values(Import{"a.dmp", dmpFM(), false}, Import{"b.dmp", dmpStandard(), false},
                                         Import{"c.tfi", tfmFile(42), false}, Import{"d.vgi", tfmFile(43), false},
                                         Import{"e.y12", filled(128), false}, Import{"f.ins", ins(), false},
                                         Import{"g.opni", opni(), false}, Import{"h.wopn", wopn(), true},
                                         Import{"i.ff", filled(32), true}, Import{"j.dat", dat(), true},
                                         Import{"k.pzi", pzi(), true}, Import{"l.ppc", ppc(), true}),
                         [](const testing::TestParamInfo<Import>& testInfo) {
                             std::string name = testInfo.param.path;
                             // GoogleTest names take only letters, digits and underscores. The dot
                             // must therefore be at index 1, after a letter that also keeps a.dmp
                             // and b.dmp apart.
                             name[1] = '_';
                             return name;
                         });

TEST(RoundTripImportTest, OverlargeValuesAreLimitedToTheirFields)
{
    auto manager = import_fixtures::freshManager();
    auto instrument = import_fixtures::as<InstrumentFM>(
        InstrumentIOManager::getInstance().loadInstrument(dmpFM().buffer(), "x.dmp", manager, 0));
    ASSERT_TRUE(instrument);
    const int envelope = instrument->getEnvelopeNumber();
    import_fixtures::expectAlgorithmFeedback(*manager, envelope, 7, 7);
    const int fieldMax[9] = {31, 31, 31, 15, 15, 127, 3, 15, 3};  // AR to DT (external 6 is 3)
    for (int o = 0; o < 4; ++o) {
        for (int k = 0; k < 9; ++k) {
            // Each operator has nine parameters in a row from 2 + 9 * o: o = 1, k = 5 reads
            // parameter 16 and expects 127. Parameters 38 to 41 follow, one per operator.
            EXPECT_EQ(manager->getEnvelopeFMParameter(envelope, static_cast<FMEnvelopeParameter>(2 + 9 * o + k)),
                      fieldMax[k])
                << o << " " << k;
        }
        EXPECT_EQ(manager->getEnvelopeFMParameter(envelope, static_cast<FMEnvelopeParameter>(38 + o)), 7);
    }
    const int lfo = instrument->getLFONumber();
    EXPECT_EQ(manager->getLFOFMParameter(lfo, LFOFMParameter::PMS), 7);
    EXPECT_EQ(manager->getLFOFMParameter(lfo, LFOFMParameter::AMS), 3);
    EXPECT_EQ(manager->getLFOFMParameter(lfo, LFOFMParameter::AM1), 1);

    auto transposed = import_fixtures::as<InstrumentFM>(
        InstrumentIOManager::getInstance().loadInstrument(opni().buffer(), "x.opni", manager, 1));
    ASSERT_TRUE(transposed);
    EXPECT_EQ(manager->getArpeggioFMSequence(transposed->getArpeggioNumber(FMOperatorTarget::ALL))[0].data, 95);
}
