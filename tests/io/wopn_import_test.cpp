/*
 * Imports WOPN2 instrument and bank files built in memory and checks both the resulting
 * instruments and the reasons given for refused files. writeRecord lays down one voice, opniFile
 * wraps one such record and wopnFile whole banks, in the version 1 or version 2 layout. OpniIO and
 * WopnIO read these files, and the tests follow the envelope, LFO and arpeggio numbers of an
 * instrument into the manager that holds the data. Most damaged files are made by editing copies
 * of good ones.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>
#include "io/import_fixtures.hpp"
#include "instrument/instrument_fm.hpp"
#include "instrument/sequence_type.hpp"
#include "io/file_io_error.hpp"
#include "io/opni_io.hpp"
#include "io/wopn2.hpp"
#include "io/wopn_io.hpp"

using namespace import_fixtures;

namespace
{
// The delays default to nonzero because a version 2 voice with both at 0 counts as blank and is
// left out of the bank's list.
struct Voice
{
    std::string name;
    int noteOffset = 0;
    uint8_t lfo = 0;
    uint16_t keyOn = 10, keyOff = 20;
};

// A 65-byte voice record (69 with delays): name, note offset, percussion key,
// FB/AL, LFO sensitivity and four register-ordered 7-byte operator blocks.
void writeRecord(FileImage& file, size_t pos, const Voice& voice, bool delays)
{
    // The field holds 32 characters, so longer names are cut and a full one has no terminator.
    file.text(pos, voice.name.substr(0, 32));
    // A negative offset is stored as 16-bit two's complement: -12 becomes 0xFFF4.
    file.be16(pos + 32, static_cast<unsigned>(voice.noteOffset) & 0xFFFF).u8(pos + 34, 35);
    // 3 << 3 | 5 is 0x1D, feedback 3 and algorithm 5.
    file.u8(pos + 35, 3 << 3 | 5).u8(pos + 36, voice.lfo);
    for (int k = 0; k < 4; ++k) {
        const int o = fileBlockOperator[k];
        const OperatorMarkers m = operatorMarkers(o);
        // Four blocks of 7 from 37 end at 65, where the delays begin in a version 2 bank record.
        const size_t b = pos + 37 + 7 * k;
        file.u8(b, m.dt << 4 | m.ml).u8(b + 1, m.tl).u8(b + 2, m.ks << 6 | m.ar);
        // Bit 7 of the decay byte is the AM switch, set for operator index 2 alone.
        file.u8(b + 3, (o == 2 ? 0x80 : 0) | m.dr).u8(b + 4, m.sr).u8(b + 5, m.sl << 4 | m.rr).u8(b + 6, m.ssgegByte());
    }
    if (delays) file.be16(pos + 65, voice.keyOn).be16(pos + 67, voice.keyOff);
}

FileImage opniFile(int version, const Voice& voice)
{
    FileImage file;
    size_t pos = 11;
    // The signature field takes 11 bytes. Version 2 puts a little-endian version number after it,
    // which moves the rest by 2; the comma keeps that step inside the else branch.
    if (version == 1)
        file.text(0, "WOPN2-INST");
    else
        file.text(0, "WOPN2-IN2T").le16(pos, version), pos += 2;
    file.u8(pos, 0);
    // Instrument files carry no delays in either version, so they are 77 or 79 bytes long.
    writeRecord(file, pos + 1, voice, false);
    file.resize(pos + 1 + 65);
    return file;
}

// One melodic bank of 128 voices named "v<program>" and `percussion` banks;
// version 2 banks carry headers (MSB 3, LSB 4 for the melodic bank) and
// delays, and the `blank` programs of every bank get delays of 0. `lfo` is the
// header's LFO byte (bit 4 the chip flag, then register 0x22's layout); voice
// 7 has LFO sensitivity 0x13.
FileImage wopnFile(int version, int percussion = 0, const std::vector<int>& blank = {}, uint8_t lfo = 0x15)
{
    FileImage file;
    size_t pos = 11;
    if (version == 1)
        file.text(0, "WOPN2-BANK");
    else
        file.text(0, "WOPN2-B2NK").le16(pos, version), pos += 2;
    // Counts are big-endian, unlike the version number before them. These five bytes end at 16 in
    // version 1 and at 18 in version 2.
    file.be16(pos, 1).be16(pos + 2, percussion).u8(pos + 4, lfo);
    pos += 5;
    const bool v2 = version == 2;
    if (v2) {
        // The bank headers come before the first record, so with one percussion bank the records
        // start at 18 + 2 * 34 = 86.
        for (int b = 0; b < 1 + percussion; ++b, pos += 34)
            file.text(pos, "bank").u8(pos + 32, 4).u8(pos + 33, 3);
    }
    for (int b = 0; b < 1 + percussion; ++b) {
        for (int program = 0; program < 128; ++program) {
            Voice voice{(b ? "p" : "v") + std::to_string(program)};
            if (program == 7) voice.lfo = 0x13;
            if (std::find(blank.begin(), blank.end(), program) != blank.end()) voice.keyOn = voice.keyOff = 0;
            writeRecord(file, pos, voice, v2);
            pos += v2 ? 69 : 65;
        }
    }
    file.resize(pos);
    return file;
}
}  // namespace

TEST(WopnImportTest, OpniVoiceKeepsItsNameAndOperatorOrder)
{
    for (int version : {1, 2}) {
        SCOPED_TRACE(version);
        auto manager = freshManager();
        FileImage file = opniFile(version, {"Grand piano", 0, 0});
        file.u8(file.size(), 0xAB).u8(file.size(), 0xCD);  // delay bytes of a bank record: not read
        auto instrument = as<InstrumentFM>(io::OpniIO().load(file.buffer(), "file", manager, 2));
        ASSERT_TRUE(instrument);
        EXPECT_EQ(instrument->getName(), "Grand piano");
        const int envelope = instrument->getEnvelopeNumber();
        expectAlgorithmFeedback(*manager, envelope, 5, 3);
        for (int o = 0; o < 4; ++o)
            expectOperator(*manager, envelope, o, operatorMarkers(o));
        EXPECT_FALSE(instrument->getLFOEnabled());
        EXPECT_FALSE(instrument->getArpeggioEnabled(FMOperatorTarget::ALL));
    }
}

TEST(WopnImportTest, LfoSensitivityAndNoteOffsetGiveTheirProperties)
{
    auto manager = freshManager();
    auto instrument = as<InstrumentFM>(io::OpniIO().load(opniFile(1, {"lead", -12, 0x26}).buffer(), "", manager, 0));
    ASSERT_TRUE(instrument);
    ASSERT_TRUE(instrument->getLFOEnabled());
    const int lfo = instrument->getLFONumber();
    // 0x26 splits into PMS 6 in the low three bits and AMS 2 in bits 4 and 5.
    EXPECT_EQ(manager->getLFOFMParameter(lfo, LFOFMParameter::PMS), 6);
    EXPECT_EQ(manager->getLFOFMParameter(lfo, LFOFMParameter::AMS), 2);
    const int am[4] = {0, 0, 1, 0};  // the third file block, operator 2
    // The AM switches are addressed as enumerator values 4 to 7, so this depends on the order of
    // LFOFMParameter.
    for (int o = 0; o < 4; ++o)
        EXPECT_EQ(manager->getLFOFMParameter(lfo, static_cast<LFOFMParameter>(4 + o)), am[o]);

    ASSERT_TRUE(instrument->getArpeggioEnabled(FMOperatorTarget::ALL));
    const int arpeggio = instrument->getArpeggioNumber(FMOperatorTarget::ALL);
    EXPECT_EQ(manager->getArpeggioFMType(arpeggio), ABSOLUTE_SEQUENCE);
    const auto units = manager->getArpeggioFMSequence(arpeggio);
    ASSERT_EQ(units.size(), 1u);
    // An offset of -12 gives 48 - 12 = 36 as the single absolute step.
    EXPECT_EQ(units[0].data, 36);
}

TEST(WopnImportTest, NamesEndAtTheirZeroByteOrAfter32Characters)
{
    const std::string full(32, 'N');
    auto manager = freshManager();
    // writeRecord cuts the 36 characters to 32, so the reader has to stop at the field's end.
    FileImage file = opniFile(1, {full + "tail"});
    EXPECT_EQ(io::OpniIO().load(file.buffer(), "", manager, 0)->getName(), full);
}

TEST(WopnImportTest, BankListsEveryVoiceOfAVersionOneBank)
{
    const FileImage file = wopnFile(1);
    ASSERT_EQ(file.size(), 11u + 5 + 128 * 65);
    auto bank = io::WopnIO().load(file.buffer());
    ASSERT_EQ(bank->getNumInstruments(), 128u);
    // Version 1 has no bank headers, so the two bank numbers are 0.
    EXPECT_EQ(bank->getInstrumentIdentifier(0), "M000:000:000");
    EXPECT_EQ(bank->getInstrumentIdentifier(5), "M000:000:005");
    EXPECT_EQ(bank->getInstrumentIdentifier(127), "M000:000:127");
    EXPECT_EQ(bank->getInstrumentName(5), "v5");
    EXPECT_THROW(bank->getInstrumentName(128), std::out_of_range);
    EXPECT_THROW(bank->loadInstrument(128, freshManager(), 0), std::out_of_range);

    auto manager = freshManager();
    auto instrument = as<InstrumentFM>(bank->loadInstrument(5, manager, 4));
    ASSERT_TRUE(instrument);
    EXPECT_EQ(instrument->getName(), "v5");
    EXPECT_EQ(instrument->getNumber(), 4);
    for (int o = 0; o < 4; ++o)
        expectOperator(*manager, instrument->getEnvelopeNumber(), o, operatorMarkers(o));
}

TEST(WopnImportTest, BankVoicesTakeTheBanksLfo)
{
    struct Case
    {
        uint8_t header;
        bool lfo;
        int frequency;
    };
    // Bit 3 enables the chip's LFO; bit 4 (the chip flag) and bits 5-7 are no part of it.
    for (const Case c : {Case{0x08, true, 0}, Case{0x0B, true, 3}, Case{0x1C, true, 4}, Case{0xFF, true, 7},
                         Case{0x07, false, 0}, Case{0x15, false, 0}, Case{0x00, false, 0}}) {
        for (int version : {1, 2}) {
            SCOPED_TRACE(std::to_string(c.header) + " in version " + std::to_string(version));
            auto bank = io::WopnIO().load(wopnFile(version, 0, {}, c.header).buffer());
            auto manager = freshManager();
            // Voice 7 has sensitivity 0x13, which is PMS 3 and AMS 1; the frequency comes from the
            // low three bits of the header, as in 0x1C & 7 = 4.
            auto voice = as<InstrumentFM>(bank->loadInstrument(7, manager, 0));
            ASSERT_TRUE(voice);
            ASSERT_EQ(voice->getLFOEnabled(), c.lfo);
            // With the chip's LFO off the sensitivity is dropped, and no unused LFO entry may be
            // left in the manager.
            EXPECT_EQ(manager->getEditedLFOFMIndices().empty(), !c.lfo);
            if (!c.lfo) continue;
            const int lfo = voice->getLFONumber();
            EXPECT_EQ(manager->getLFOFMParameter(lfo, LFOFMParameter::FREQ), c.frequency);
            EXPECT_EQ(manager->getLFOFMParameter(lfo, LFOFMParameter::PMS), 3);
            EXPECT_EQ(manager->getLFOFMParameter(lfo, LFOFMParameter::AMS), 1);
            // A voice without sensitivity gets none in any bank.
            EXPECT_FALSE(as<InstrumentFM>(bank->loadInstrument(6, manager, 1))->getLFOEnabled());
        }
    }
}

TEST(WopnImportTest, VersionTwoBanksSkipBlankVoicesAndCarryBankNumbers)
{
    auto bank = io::WopnIO().load(wopnFile(2, 1, {0, 5}).buffer());
    // Two banks of 128 with programs 0 and 5 blank leave 252. Index 4 falls on program 6, after 1,
    // 2, 3 and 4, and index 126 on the first listed percussion voice.
    ASSERT_EQ(bank->getNumInstruments(), 2u * (128 - 2));
    EXPECT_EQ(bank->getInstrumentIdentifier(0), "M003:004:001");
    EXPECT_EQ(bank->getInstrumentIdentifier(4), "M003:004:006");
    EXPECT_EQ(bank->getInstrumentName(4), "v6");
    EXPECT_EQ(bank->getInstrumentIdentifier(126), "P003:004:001");
    EXPECT_EQ(bank->getInstrumentName(126), "p1");
}

// What a refused file is reported as: corruption at a position, a foreign
// format, or a newer version.
enum class Refusal
{
    CORRUPT,
    FOREIGN,
    NEWER
};

void expectRefusal(const std::function<void()>& call, FileType type, Refusal refusal, uint64_t position)
{
    // The position matters for CORRUPT alone. In the other two branches an exception of a
    // different type is not caught and fails the calling test.
    switch (refusal) {
    case Refusal::CORRUPT:
        expectCorruption(call, type, position);
        return;
    case Refusal::FOREIGN:
        try {
            call();
            ADD_FAILURE() << "the file was accepted";
        } catch (const io::FileUnsupportedError& e) {
            EXPECT_EQ(e.getFileType(), type);
        }
        return;
    case Refusal::NEWER:
        try {
            call();
            ADD_FAILURE() << "the file was accepted";
        } catch (const io::FileVersionError& e) {
            EXPECT_EQ(e.getFileType(), type);
        }
        return;
    }
}

TEST(WopnImportTest, DamagedOrNewerFilesAreRefusedWhole)
{
    const FileImage v2 = wopnFile(2);
    struct Case
    {
        const char* what;
        FileImage file;
        Refusal refusal;
        uint64_t position = 0;
    };
    // A cut file is reported at its own length. The edits work on copies, as FileImage(v2) does,
    // so v2 stays whole for the rows after it. In the row without a header, 16 bytes leave 3 of
    // the 5 header bytes due from position 13.
    const Case banks[] = {
        {"empty", FileImage(), Refusal::CORRUPT},
        {"10 bytes", FileImage().text(0, "WOPN2-BANK").resize(10), Refusal::CORRUPT, 10},
        {"bad signature", FileImage(wopnFile(1)).text(0, "WOPN2-BONK"), Refusal::FOREIGN},
        {"one byte short", FileImage(wopnFile(1)).resize(11 + 5 + 128 * 65 - 1), Refusal::CORRUPT,
         11 + 5 + 128 * 65 - 1},
        {"version 2 one byte short", FileImage(v2).resize(v2.size() - 1), Refusal::CORRUPT, v2.size() - 1},
        {"version 3", FileImage(v2).le16(11, 3), Refusal::NEWER},
        {"no header", FileImage().text(0, "WOPN2-B2NK").le16(11, 1).resize(16), Refusal::CORRUPT, 16},
        // Counts that promise gigabytes from a 20-byte file ask for nothing.
        {"huge counts", FileImage().text(0, "WOPN2-BANK").be16(11, 0xFFFF).be16(13, 0xFFFF).resize(20),
         Refusal::CORRUPT, 20},
        {"instrument file", opniFile(1, {"x"}), Refusal::FOREIGN},
    };
    for (const Case& c : banks) {
        SCOPED_TRACE(c.what);
        expectRefusal([&] { io::WopnIO().load(c.file.buffer()); }, FileType::BANK, c.refusal, c.position);
    }
    // The shortened record makes a file of 76 bytes, one less than needed. Each reader treats the
    // other's file as foreign, not as damaged.
    const Case instruments[] = {
        {"empty", FileImage(), Refusal::CORRUPT},
        {"bad signature", FileImage(opniFile(1, {"x"})).text(0, "WOPN2-IMST"), Refusal::FOREIGN},
        {"record cut short", FileImage(opniFile(1, {"x"})).resize(11 + 1 + 64), Refusal::CORRUPT, 11 + 1 + 64},
        {"version 3", opniFile(3, {"x"}), Refusal::NEWER},
        {"bank file", wopnFile(1), Refusal::FOREIGN},
    };
    for (const Case& c : instruments) {
        SCOPED_TRACE(c.what);
        expectRefusal([&] { io::OpniIO().load(c.file.buffer(), "", freshManager(), 0); }, FileType::INSTRUMENT,
                      c.refusal, c.position);
    }
}

TEST(WopnImportTest, ParserReportsItsResultCodes)
{
    auto read = [](const FileImage& file) {
        int code = -1;
        wopn2::readBank(file.bytes.data(), file.size(), &code);
        return code;
    };
    EXPECT_EQ(read(FileImage()), wopn2::NO_DATA);
    // 10 bytes are too few for the 11-byte signature field, while the 40 zero bytes below are
    // enough to be compared and rejected, so the length is tested first.
    EXPECT_EQ(read(FileImage(10)), wopn2::UNEXPECTED_END);
    EXPECT_EQ(read(FileImage(40)), wopn2::BAD_SIGNATURE);
    EXPECT_EQ(read(FileImage(wopnFile(2)).le16(11, 3)), wopn2::NEWER_VERSION);
    EXPECT_EQ(read(wopnFile(1)), wopn2::SUCCESS);

    // A count of 0 is held as one bank of blank voices.
    FileImage noBanks;
    // 16 bytes are the signature and a header whose counts are both 0.
    noBanks.text(0, "WOPN2-BANK").resize(16);
    auto bank = wopn2::readBank(noBanks.bytes.data(), noBanks.size());
    ASSERT_TRUE(bank);
    EXPECT_EQ(bank->melodicCount, 1);
    EXPECT_EQ(bank->percussion.size(), 1u);
    EXPECT_TRUE(bank->melodic[0].instruments[127].flags & wopn2::blankFlag);
    // The blank voices of the bank held in place of none are not listed, so the reader gives an
    // empty bank.
    EXPECT_EQ(io::WopnIO().load(noBanks.buffer())->getNumInstruments(), 0u);
}

TEST(WopnImportTest, FullPropertyTablesFailAsBankErrorsEvenForInstrumentFiles)
{
    auto manager = freshManager();
    for (int n = 0; n < InstrumentsManager::slotCount; ++n)
        manager->addArpeggioFMSequenceData(n, 1);
    // With the arpeggio slots filled, the note offset of 3 has nowhere to go.
    expectCorruption([&] { io::OpniIO().load(opniFile(1, {"x", 3}).buffer(), "", manager, 0); }, FileType::BANK, 0);
    // The refused import must not leave the voice's envelope behind.
    EXPECT_TRUE(manager->getEditedEnvelopeFMIndices().empty());
    // Without a note offset the same voice needs no arpeggio.
    EXPECT_TRUE(io::OpniIO().load(opniFile(1, {"x", 0}).buffer(), "", manager, 0));
}
