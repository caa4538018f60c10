/*
 * Runs the FF and DAT voice bank readers on files assembled in memory and compares the imported
 * instruments with known operator markers. writeVoice puts the markers into a 25-byte voice, and
 * ffFile and datFile place that voice and some names in 32-byte records. A test loads the bank,
 * takes an instrument from it into a fresh manager and reads the envelope back through that
 * manager. Other tests feed bare voices with chosen bits, wrong file sizes and a manager whose
 * envelope table is full.
 */
#include <gtest/gtest.h>

#include <string>
#include "io/import_fixtures.hpp"
#include "instrument/instrument_fm.hpp"
#include "io/dat_io.hpp"
#include "io/ff_bank.hpp"
#include "io/ff_io.hpp"
#include "io/mucom88_bank.hpp"

using namespace import_fixtures;

namespace
{
// Six parameter groups of four slots (group j of slot s at 4j + s, slots in
// the operator order 1, 3, 2, 4) and AL/FB at 24. PMD FF hides the SSG-EG in
// spare bits: enable in bit 7 of group 0, shape bit 2 in bit 7 of group 1,
// shape bits 1 and 0 in bits 6 and 5 of group 3. An "off" marker keeps the
// shape bits set so that the enable bit alone decides.
void writeVoice(FileImage& file, size_t pos, bool pmd)
{
    for (int s = 0; s < 4; ++s) {
        const OperatorMarkers m = operatorMarkers(fileBlockOperator[s]);
        // A shape of 4 puts 0x80 in group 1 and nothing in group 3; an off marker puts 0x80 and
        // 0x60 there with the enable bit clear.
        const int shape = m.ssgeg < 0 ? 7 : m.ssgeg;
        const int enable = (pmd && m.ssgeg >= 0) ? 0x80 : 0;
        file.u8(pos + s, enable | m.dt << 4 | m.ml);
        file.u8(pos + 4 + s, (pmd ? (shape >> 2) << 7 : 0) | m.tl);
        file.u8(pos + 8 + s, m.ks << 6 | m.ar);
        file.u8(pos + 12 + s, (pmd ? (shape & 3) << 5 : 0) | m.dr);
        file.u8(pos + 16 + s, m.sr).u8(pos + 20 + s, m.sl << 4 | m.rr);
    }
    // Feedback 5 and algorithm 2, the pair the tests expect back.
    file.u8(pos + 24, 5 << 3 | 2);
}

// Record 0 stays empty, so the one voice is in record 1 and its list index differs from its record
// number. The voice takes 25 bytes and the name the last 7.
FileImage ffFile(size_t records)
{
    FileImage file(32 * records);
    writeVoice(file, 32, true);
    file.text(32 + 25, "Piano12");  // exactly 7 characters, no zero byte
    return file;
}

// The voice starts one byte into its record, which moves the name to 26 and leaves it 6
// characters; "Brass1" fills them. If the 0xFF bytes counted as data, all 256 records would be
// listed.
FileImage datFile()
{
    FileImage file(8192);
    for (size_t r = 0; r < 256; ++r)
        file.u8(32 * r, 0xFF);  // the byte before each voice is not read
    writeVoice(file, 32 * 3 + 1, false);
    file.text(32 * 3 + 26, "Brass1");
    file.text(32 * 7 + 26, "Named");  // a name without voice data still counts
    return file;
}
}  // namespace

TEST(VoiceBankImportTest, FfListsRecordsWithDataOrNameByTheirNumbers)
{
    auto bank = io::FfIO().load(ffFile(2).buffer());
    ASSERT_TRUE(dynamic_cast<FfBank*>(bank.get()));
    ASSERT_EQ(bank->getNumInstruments(), 1u);
    EXPECT_EQ(bank->getInstrumentIdentifier(0), "1");
    EXPECT_EQ(bank->getInstrumentName(0), "Piano12");
    // The index counts listed entries, so 1 is past the end although the file has two records.
    EXPECT_THROW(bank->getInstrumentIdentifier(1), std::out_of_range);

    auto manager = freshManager();
    auto instrument = as<InstrumentFM>(bank->loadInstrument(0, manager, 6));
    ASSERT_TRUE(instrument);
    EXPECT_EQ(instrument->getName(), "Piano12");
    EXPECT_EQ(instrument->getNumber(), 6);
    EXPECT_FALSE(instrument->getLFOEnabled());
    const int envelope = instrument->getEnvelopeNumber();
    expectAlgorithmFeedback(*manager, envelope, 2, 5);
    for (int o = 0; o < 4; ++o)
        expectOperator(*manager, envelope, o, operatorMarkers(o));
}

TEST(VoiceBankImportTest, FfSsgegComesFromSpareBits)
{
    struct Case
    {
        uint8_t group0, group1, group3;
        int ssgeg;
    };
    // The second row is 0 << 2 | 0x20 >> 5 = 1, the third 1 << 2 | 0 = 4. The last has the three
    // shape bits set but no enable bit, and -1 means off.
    const Case cases[] = {{0x80, 0x80, 0x60, 7}, {0x80, 0x00, 0x20, 1}, {0x80, 0x80, 0x00, 4}, {0x00, 0xFF, 0x7F, -1}};
    for (const Case& c : cases) {
        FileImage voice(25);
        voice.u8(0, c.group0).u8(4, c.group1).u8(12, c.group3);
        auto manager = freshManager();
        auto instrument = io::FfIO::loadInstrument(voice.buffer(), "v", manager, 0);
        EXPECT_EQ(manager->getEnvelopeFMParameter(instrument->getEnvelopeNumber(), FMEnvelopeParameter::SSGEG1),
                  c.ssgeg)
            << int(c.group0) << " " << int(c.group1) << " " << int(c.group3);
    }
}

TEST(VoiceBankImportTest, RenamedEntriesGiveTheirInstrumentsTheNewName)
{
    // 256 records make a file of 8192 bytes; the empty ones stay unlisted.
    auto bank = io::FfIO().load(ffFile(1 + 255).buffer());
    auto* ff = dynamic_cast<FfBank*>(bank.get());
    ASSERT_TRUE(ff);
    ff->setInstrumentName(0, "ピアノ");
    EXPECT_EQ(ff->getInstrumentName(0), "ピアノ");
    // The name has to come from the bank entry at load time, not from the "Piano12" in the file.
    EXPECT_EQ(ff->loadInstrument(0, freshManager(), 0)->getName(), "ピアノ");
    EXPECT_THROW(ff->setInstrumentName(1, "x"), std::out_of_range);
}

TEST(VoiceBankImportTest, Mucom88ReadsItsOwnLayout)
{
    auto bank = io::DatIO().load(datFile().buffer());
    auto* mucom = dynamic_cast<Mucom88Bank*>(bank.get());
    ASSERT_TRUE(mucom);
    ASSERT_EQ(mucom->getNumInstruments(), 2u);
    EXPECT_EQ(mucom->getInstrumentIdentifier(0), "3");
    EXPECT_EQ(mucom->getInstrumentName(0), "Brass1");
    EXPECT_EQ(mucom->getInstrumentIdentifier(1), "7");

    auto manager = freshManager();
    auto instrument = as<InstrumentFM>(mucom->loadInstrument(0, manager, 1));
    ASSERT_TRUE(instrument);
    EXPECT_EQ(instrument->getName(), "Brass1");
    const int envelope = instrument->getEnvelopeNumber();
    // datFile writes its voice without SSG-EG bits, so these operators have none to compare.
    expectAlgorithmFeedback(*manager, envelope, 2, 5);
    for (int o = 0; o < 4; ++o)
        expectOperator(*manager, envelope, o, operatorMarkers(o), false);

    // The name-only record converts to a voice of zeros.
    auto named = as<InstrumentFM>(mucom->loadInstrument(1, manager, 2));
    ASSERT_TRUE(named);
    // Walks the parameters by enumerator value, 0 to 37, so it depends on the order of
    // FMEnvelopeParameter.
    for (int p = 0; p < 38; ++p) {
        EXPECT_EQ(manager->getEnvelopeFMParameter(named->getEnvelopeNumber(), static_cast<FMEnvelopeParameter>(p)), 0)
            << p;
    }
}

TEST(VoiceBankImportTest, Mucom88SpareBitsAreMaskedOffTheirFields)
{
    // Register bytes with their unused bits set: each field keeps its own bits
    // (a clamp would turn DT 0xA into 7, TL 0x85 into 127, SR 0x25 into 31).
    struct Case
    {
        uint8_t detuneMultiple, totalLevel, decay, sustain;
        int ml, dt, tl, dr, sr;
        bool am;
    };
    // In the second row DT is 0xA & 7 = 2, TL 0x85 & 0x7F = 5, DR 0x64 & 31 = 4 and SR 0x25 & 31 =
    // 5; bit 7 of 0x64 is clear, so AM is off.
    const Case cases[] = {{0xF3, 0xFF, 0xFF, 0xFF, 3, 7, 127, 31, 31, true},
                          {0xA5, 0x85, 0x64, 0x25, 5, 2, 5, 4, 5, false},
                          {0x8F, 0x80, 0x9F, 0xE0, 15, 0, 0, 31, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.detuneMultiple);
        FileImage voice(25);
        voice.u8(0, c.detuneMultiple).u8(4, c.totalLevel).u8(12, c.decay).u8(16, c.sustain);
        auto manager = freshManager();
        auto instrument = io::DatIO::loadInstrument(voice.buffer(), "v", manager, 0);
        const int envelope = instrument->getEnvelopeNumber();
        EXPECT_EQ(manager->getEnvelopeFMParameter(envelope, FMEnvelopeParameter::ML1), c.ml);
        EXPECT_EQ(manager->getEnvelopeFMParameter(envelope, FMEnvelopeParameter::DT1), c.dt);
        EXPECT_EQ(manager->getEnvelopeFMParameter(envelope, FMEnvelopeParameter::TL1), c.tl);
        EXPECT_EQ(manager->getEnvelopeFMParameter(envelope, FMEnvelopeParameter::DR1), c.dr);
        EXPECT_EQ(manager->getEnvelopeFMParameter(envelope, FMEnvelopeParameter::SR1), c.sr);
        // The AM switch of DR's bit 7 is kept on an LFO whose sensitivities stay 0.
        ASSERT_EQ(instrument->getLFOEnabled(), c.am);
        // Without AM there is no LFO whose number could be looked up.
        if (!c.am) continue;
        const int lfo = instrument->getLFONumber();
        EXPECT_EQ(manager->getLFOFMParameter(lfo, LFOFMParameter::AM1), 1);
        EXPECT_EQ(manager->getLFOFMParameter(lfo, LFOFMParameter::AM2), 0);
        EXPECT_EQ(manager->getLFOFMParameter(lfo, LFOFMParameter::AMS), 0);
        EXPECT_EQ(manager->getLFOFMParameter(lfo, LFOFMParameter::PMS), 0);
    }
}

TEST(VoiceBankImportTest, WrongSizesAndFullTablesAreRefused)
{
    // An FF bank is a whole number of 32-byte records, at least one and at most 256.
    for (size_t size : {0, 31, 33, 8192 + 32}) {
        expectCorruption([&] { io::FfIO().load(FileImage(size).buffer()); }, FileType::BANK, 0);
    }
    EXPECT_EQ(io::FfIO().load(FileImage(8192).buffer())->getNumInstruments(), 0u);
    // A DAT bank must have exactly 8192 bytes, so a miss by one byte either way fails.
    for (size_t size : {0, 8191, 8193}) {
        expectCorruption([&] { io::DatIO().load(FileImage(size).buffer()); }, FileType::BANK, 0);
    }
    auto manager = freshManager();
    // The bank still loads with a full envelope table; the failure comes when the instrument needs
    // an envelope slot, and is reported at position 0.
    useUpEnvelopesFM(*manager);
    auto bank = io::FfIO().load(ffFile(2).buffer());
    expectCorruption([&] { bank->loadInstrument(0, manager, 0); }, FileType::BANK, 0);
    // One byte short of a voice; the position reported is the length, 24.
    expectCorruption([&] { io::FfIO::loadInstrument(FileImage(24).buffer(), "", freshManager(), 0); }, FileType::BANK,
                     24);
}
