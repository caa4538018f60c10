/*
 * Builds small instrument files byte by byte and checks what the TFI, VGI, Y12 and INS readers
 * make of them. The builders take their operator values from operatorMarkers(), and the tests
 * compare the imported envelope with those same markers, so a field read from the wrong offset can
 * show. load() runs a reader against a fresh InstrumentsManager, which holds the envelope and LFO
 * that the returned instrument names only by number. The last test damages the same images and
 * checks the position each reader reports.
 */
#include <gtest/gtest.h>

#include <string>
#include "io/import_fixtures.hpp"
#include "instrument/instrument_fm.hpp"
#include "io/file_io_error.hpp"
#include "io/ins_io.hpp"
#include "io/tfi_io.hpp"
#include "io/vgi_io.hpp"
#include "io/y12_io.hpp"

using namespace import_fixtures;

namespace
{
// TFM block: +0 ML, +1 DT (upward count), +2 TL, +3 KS, +4 AR, +5 DR, +6 SR,
// +7 RR, +8 SL, +9 SSG-EG.
void writeTfmBlock(FileImage& file, size_t pos, const OperatorMarkers& m, int drExtraBits = 0)
{
    file.u8(pos, m.ml).u8(pos + 1, m.dtExternal).u8(pos + 2, m.tl).u8(pos + 3, m.ks).u8(pos + 4, m.ar);
    // drExtraBits is ORed into the DR byte alone, so a caller can set flags above the rate while
    // the markers compared later stay the same.
    file.u8(pos + 5, m.dr | drExtraBits).u8(pos + 6, m.sr).u8(pos + 7, m.rr).u8(pos + 8, m.sl);
    file.u8(pos + 9, m.ssgegByte());
}

FileImage tfiFile()
{
    // Two header bytes and four blocks of 10 make 42, with the blocks at 2, 12, 22 and 32. The
    // damage test resizes to 41 and 43 because the reader accepts exactly this size.
    FileImage file(42);
    file.u8(0, 5).u8(1, 3);
    for (int k = 0; k < 4; ++k)
        writeTfmBlock(file, 2 + 10 * k, operatorMarkers(fileBlockOperator[k]));
    return file;
}

// The DR byte's bit 7 is the AM switch of operators 1 and 2 here.
FileImage vgiFile(uint8_t lfoSensitivity)
{
    FileImage file(43);
    file.u8(0, 6).u8(1, 2).u8(2, lfoSensitivity);
    for (int k = 0; k < 4; ++k) {
        // k is the block's place in the file and o the operator stored there. The AM flag must
        // follow o, not k, or it would land on the wrong operators.
        const int o = fileBlockOperator[k];
        writeTfmBlock(file, 3 + 10 * k, operatorMarkers(o), o < 2 ? 0x80 : 0);
    }
    return file;
}

// Register bytes, with every spare bit set so that a missing mask shows.
FileImage y12File()
{
    FileImage file(128);
    for (int k = 0; k < 4; ++k) {
        const OperatorMarkers m = operatorMarkers(fileBlockOperator[k]);
        const size_t pos = 16 * k;
        // DT fills bits 6-4 and ML bits 3-0, which leaves bit 7 spare; KS sits in bits 7-6 above
        // AR, which leaves bit 5 (0x20).
        file.u8(pos, 0x80 | m.dt << 4 | m.ml).u8(pos + 1, 0x80 | m.tl).u8(pos + 2, m.ks << 6 | 0x20 | m.ar);
        // 0xE0 sets the three bits above each 5-bit rate. Bit 7 of the DR byte is among them, and
        // the Y12 test still expects no LFO.
        file.u8(pos + 3, 0xE0 | m.dr).u8(pos + 4, 0xE0 | m.sr).u8(pos + 5, m.sl << 4 | m.rr).u8(pos + 6, m.ssgegByte());
        // Only 7 of each 16 bytes carry a field; the filler would show up if the reader took
        // blocks at a shorter stride.
        for (size_t i = 7; i < 16; ++i)
            file.u8(pos + i, 0xAA);
    }
    // The four blocks end at 64, where algorithm 4 and feedback 7 follow; the remaining 62 bytes
    // are filler.
    file.u8(64, 4).u8(65, 7);
    for (size_t i = 66; i < 128; ++i)
        file.u8(i, 0x55);
    return file;
}

// "MVSI", a version digit, the name and its zero byte, then 24 parameter bytes
// in natural operator order and AL/FB; `extra` bytes lengthen (or shorten) it.
FileImage insFile(const std::string& name, int extra = 0, char version = '3')
{
    FileImage file;
    file.text(0, "MVSI").u8(4, version).text(5, name).u8(5 + name.size(), 0);
    // Signature, version digit, name and zero byte come to 6 + name length, so "Bass" puts the
    // parameters at 10.
    const size_t p = 6 + name.size();
    for (int o = 0; o < 4; ++o) {
        const OperatorMarkers m = operatorMarkers(o);
        // Bytes are grouped by field, not by operator: four DT/ML bytes, then four TL bytes and so
        // on.
        file.u8(p + o, m.dt << 4 | m.ml).u8(p + 4 + o, m.tl).u8(p + 8 + o, m.ks << 6 | m.ar);
        file.u8(p + 12 + o, m.dr).u8(p + 16 + o, m.sr).u8(p + 20 + o, m.sl << 4 | m.rr);
    }
    // Feedback goes in bits 5-3 and algorithm in bits 2-0, so this byte is 49 and reads back as
    // algorithm 1, feedback 6.
    file.u8(p + 24, 6 << 3 | 1);
    // The sum is signed so that a negative `extra` shortens the file: "Bass" gives 35 bytes, and
    // 34 with -1, which drops the algorithm byte.
    file.resize(static_cast<size_t>(static_cast<long>(p) + 25 + extra));
    return file;
}

std::unique_ptr<InstrumentFM> load(const io::AbstractInstrumentIO& format, const FileImage& file,
                                   const std::shared_ptr<InstrumentsManager>& manager)
{
    return as<InstrumentFM>(format.load(file.buffer(), "file name", manager, 3));
}
}  // namespace

TEST(FmInstrumentImportTest, TfiOperatorBlocksGoToOperatorsOneThreeTwoFour)
{
    auto manager = freshManager();
    auto instrument = load(io::TfiIO(), tfiFile(), manager);
    ASSERT_TRUE(instrument);
    EXPECT_EQ(instrument->getName(), "file name");
    EXPECT_EQ(instrument->getNumber(), 3);
    EXPECT_FALSE(instrument->getLFOEnabled());
    const int envelope = instrument->getEnvelopeNumber();
    expectAlgorithmFeedback(*manager, envelope, 5, 3);
    for (int o = 0; o < 4; ++o)
        expectOperator(*manager, envelope, o, operatorMarkers(o));
}

TEST(FmInstrumentImportTest, VgiReadsItsLfoOnlyWhenTheSensitivityIsSet)
{
    auto manager = freshManager();
    auto instrument = load(io::VgiIO(), vgiFile(0x35), manager);
    ASSERT_TRUE(instrument);
    const int envelope = instrument->getEnvelopeNumber();
    expectAlgorithmFeedback(*manager, envelope, 6, 2);
    for (int o = 0; o < 4; ++o)
        expectOperator(*manager, envelope, o, operatorMarkers(o));
    // 0x35 is 0011 0101: AMS 3 in bits 5-4 and PMS 5 in bits 2-0. The AM flags come from the DR
    // bytes of operators 1 and 2.
    ASSERT_TRUE(instrument->getLFOEnabled());
    const int lfo = instrument->getLFONumber();
    EXPECT_EQ(manager->getLFOFMParameter(lfo, LFOFMParameter::PMS), 5);
    EXPECT_EQ(manager->getLFOFMParameter(lfo, LFOFMParameter::AMS), 3);
    EXPECT_EQ(manager->getLFOFMParameter(lfo, LFOFMParameter::AM1), 1);
    EXPECT_EQ(manager->getLFOFMParameter(lfo, LFOFMParameter::AM2), 1);
    EXPECT_EQ(manager->getLFOFMParameter(lfo, LFOFMParameter::AM3), 0);
    EXPECT_EQ(manager->getLFOFMParameter(lfo, LFOFMParameter::AM4), 0);

    // Byte 2 is laid out as the 0xB4 register: the pan bits (7-6) are no
    // sensitivity, and the AM bits alone ask for nothing.
    struct Case
    {
        uint8_t byte;
        bool lfo;
        int pms, ams;
    };
    // For example 0xF2 is 1111 0010: the pan bits drop out, AMS is 3 and PMS is 2. 0x50 and 0xC7
    // show that either sensitivity alone is enough to enable the LFO.
    for (const Case c : {Case{0x00, false, 0, 0}, Case{0xC0, false, 0, 0}, Case{0x80, false, 0, 0},
                         Case{0xF2, true, 2, 3}, Case{0x50, true, 0, 1}, Case{0xC7, true, 7, 0}}) {
        SCOPED_TRACE(c.byte);
        auto other = freshManager();
        auto voice = load(io::VgiIO(), vgiFile(c.byte), other);
        ASSERT_TRUE(voice);
        ASSERT_EQ(voice->getLFOEnabled(), c.lfo);
        if (!c.lfo) continue;
        EXPECT_EQ(other->getLFOFMParameter(voice->getLFONumber(), LFOFMParameter::PMS), c.pms);
        EXPECT_EQ(other->getLFOFMParameter(voice->getLFONumber(), LFOFMParameter::AMS), c.ams);
    }
}

TEST(FmInstrumentImportTest, Y12ReadsRegisterFieldsAndIgnoresTheirSpareBits)
{
    auto manager = freshManager();
    auto instrument = load(io::Y12IO(), y12File(), manager);
    ASSERT_TRUE(instrument);
    const int envelope = instrument->getEnvelopeNumber();
    expectAlgorithmFeedback(*manager, envelope, 4, 7);
    for (int o = 0; o < 4; ++o)
        expectOperator(*manager, envelope, o, operatorMarkers(o));
    EXPECT_FALSE(instrument->getLFOEnabled());
}

TEST(FmInstrumentImportTest, InsTakesItsStoredNameAndNaturalOperatorOrder)
{
    auto manager = freshManager();
    auto instrument = load(io::InsIO(), insFile("Bass"), manager);
    ASSERT_TRUE(instrument);
    EXPECT_EQ(instrument->getName(), "Bass");
    const int envelope = instrument->getEnvelopeNumber();
    expectAlgorithmFeedback(*manager, envelope, 1, 6);
    for (int o = 0; o < 4; ++o)
        expectOperator(*manager, envelope, o, operatorMarkers(o), false);
}

TEST(FmInstrumentImportTest, DamagedFilesAreRefusedAtTheFieldThatFailed)
{
    FileImage tfiBadDetune = tfiFile();
    // The DT byte of the third block, at 2 + 20 + 1 = 23, which is the position expected below.
    tfiBadDetune.u8(2 + 10 * 2 + 1, 8);
    FileImage vgiBadDetune = vgiFile(0);
    vgiBadDetune.u8(3 + 1, 0xFF);
    FileImage insNoZero;
    // The 7 is a valid version digit, so reading gets as far as the name at 5, which never ends.
    insNoZero.text(0, "MVSI7Bass");
    struct Case
    {
        const char* what;
        // A reference, because the abstract format cannot be held by value; the readers declared
        // below outlive the table.
        const io::AbstractInstrumentIO& format;
        FileImage file;
        uint64_t position;
    };
    const io::TfiIO tfi;
    const io::VgiIO vgi;
    const io::Y12IO y12;
    const io::InsIO ins;
    const Case cases[] = {
        {"tfi of 41 bytes", tfi, FileImage(tfiFile()).resize(41), 0},
        {"tfi of 43 bytes", tfi, FileImage(tfiFile()).resize(43), 0},
        {"tfi detune 8", tfi, tfiBadDetune, 23},
        {"vgi of 42 bytes", vgi, FileImage(vgiFile(0)).resize(42), 0},
        {"vgi detune 255", vgi, vgiBadDetune, 4},
        {"y12 of 127 bytes", y12, FileImage(y12File()).resize(127), 0},
        {"empty y12", y12, FileImage(), 0},
        {"ins signature", ins, FileImage(insFile("Bass")).text(0, "MVSX"), 0},
        {"ins version not a digit", ins, insFile("Bass", 0, 'v'), 4},
        {"ins 24 bytes after the name", ins, insFile("Bass", -1), 10},
        {"ins 26 bytes after the name", ins, insFile("Bass", 1), 10},
        {"ins without a zero byte", ins, insNoZero, 5},
        {"ins of 4 bytes", ins, FileImage().text(0, "MVSI"), 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto manager = freshManager();
        expectCorruption([&] { c.format.load(c.file.buffer(), "x", manager, 0); }, FileType::INSTRUMENT, c.position);
        // A refused file must leave no edited envelope behind, even when the bad field comes after
        // good ones, as in the third TFI block.
        EXPECT_TRUE(manager->getEditedEnvelopeFMIndices().empty());
    }
}
