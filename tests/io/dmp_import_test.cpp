/*
 * Builds DefleMask presets byte by byte, imports them and checks the resulting FM or SSG
 * instrument together with the properties it refers to in the manager. FM images pass through one
 * builder that varies the header by version, while standard presets are assembled from a volume
 * macro and an arpeggio macro. The instrument holds property numbers, so tests first read a number
 * from it and then query the manager with that number. Failure cases take a valid image, damage it
 * or fill a property table beforehand, and expect a corruption error at an exact byte position.
 */
#include <gtest/gtest.h>

#include <vector>
#include "io/import_fixtures.hpp"
#include "instrument/instrument_fm.hpp"
#include "instrument/instrument_ssg.hpp"
#include "instrument/sequence_type.hpp"
#include "io/dmp_io.hpp"

using namespace import_fixtures;

namespace
{
// The header of each version, up to the block the version's layout starts at.
struct Header
{
    int version;
    std::vector<int> bytes;  // after the version byte
    // Offset of the block that begins with the PMS byte. It must agree with the header bytes
    // above: version 9 has a version byte and two more, so its block starts at 3.
    size_t fmStart;
    size_t dataStart;
};

// Version 0 has no mode byte, versions 9 and 10 have a mode byte alone, and versions 11 and 24 put
// a system byte before the mode. Tests pick entries by index, so a new version inserted in the
// middle would change what fmHeaders[1], [2] and [3] mean to them.
const Header fmHeaders[] = {
    {0, {}, 1, 1},   {9, {1, 0xEE}, 3, 2},  // the byte after the mode byte is skipped
    {10, {1}, 2, 2}, {11, {2, 1}, 3, 3},   {24, {8, 1}, 3, 3},
};

// 11-byte operator blocks: MULT, TL, AR, DR, SL, RR, AM, RS, DT, D2R, SSG-EG.
// Operators 1 and 4 have their AM bytes set.
FileImage fmPreset(const Header& header, int pms, int ams)
{
    FileImage file;
    file.u8(0, header.version);
    for (size_t i = 0; i < header.bytes.size(); ++i)
        file.u8(1 + i, header.bytes[i]);
    const size_t f = header.fmStart;
    // The four bytes before the operators are PMS, feedback 4, algorithm 6 and AMS.
    file.u8(f, pms).u8(f + 1, 4).u8(f + 2, 6).u8(f + 3, ams);
    for (int k = 0; k < 4; ++k) {
        // Blocks are placed by k but filled with the markers of operator o, so an importer that
        // ignores the file's operator order gets another operator's values.
        const int o = fileBlockOperator[k];
        const OperatorMarkers m = operatorMarkers(o);
        const size_t pos = f + 4 + 11 * k;
        file.u8(pos, m.ml).u8(pos + 1, m.tl).u8(pos + 2, m.ar).u8(pos + 3, m.dr).u8(pos + 4, m.sl).u8(pos + 5, m.rr);
        // The high nibble of the detune byte is filled on purpose: the import must take the detune
        // from the low bits, since the marker is expected back unchanged.
        file.u8(pos + 6, (o == 0 || o == 3) ? 1 : 0).u8(pos + 7, m.ks).u8(pos + 8, 0xF0 | m.dtExternal);
        file.u8(pos + 9, m.sr).u8(pos + 10, m.ssgegByte());
    }
    // This is the exact length of a version 9 preset: 3 header bytes + 4 + 4 x 11 = 51. One byte
    // more is refused in the damaged cases below.
    if (header.version == 9) file.resize(51);
    return file;
}

// A standard preset of version 11 (system 2): volume macro, arpeggio macro,
// then the arpeggio mode when there is an arpeggio.
FileImage standardPreset(const std::vector<int32_t>& volumes, int volumeLoop, const std::vector<int32_t>& arpeggio,
                         int arpeggioLoop, int mode)
{
    FileImage file;
    file.u8(0, 11).u8(1, 2).u8(2, 0);
    size_t pos = 3;
    // Each macro is a count byte, then four little-endian bytes per value, then a loop byte if
    // there are values. The lambda advances the shared pos, so the second macro starts right where
    // the first one ended.
    auto macro = [&](const std::vector<int32_t>& values, int loop) {
        file.u8(pos++, static_cast<int>(values.size()));
        for (int32_t v : values) {
            file.le32(pos, static_cast<uint32_t>(v));
            pos += 4;
        }
        // A loop of -1 becomes 0xFF, which the tests below expect to mean no loop.
        if (!values.empty()) file.u8(pos++, loop & 0xFF);
    };
    macro(volumes, volumeLoop);
    macro(arpeggio, arpeggioLoop);
    if (!arpeggio.empty()) file.u8(pos++, mode);
    return file;
}

// The name "preset" and number 7 are fixed here because the tests expect to find them again on the
// imported instrument.
std::unique_ptr<AbstractInstrument> load(const FileImage& file, const std::shared_ptr<InstrumentsManager>& manager)
{
    return io::DmpIO().load(file.buffer(), "preset", manager, 7);
}

std::vector<int> data(const std::vector<InstrumentSequenceExtendUnit>& units)
{
    std::vector<int> values;
    for (const auto& unit : units)
        values.push_back(unit.data);
    return values;
}

std::vector<int> data(const std::vector<InstrumentSequenceBaseUnit>& units)
{
    std::vector<int> values;
    for (const auto& unit : units)
        values.push_back(unit.data);
    return values;
}

// Reduces the loops to begin and end pairs. The repeat count is checked on the way, so each test
// that compares extents also requires a count of 1.
std::vector<std::pair<int, int>> loops(const InstrumentSequenceLoopRoot& root)
{
    std::vector<std::pair<int, int>> extents;
    for (const auto& loop : root.getAllNestedLoops()) {
        EXPECT_EQ(loop.getTimes(), 1);
        extents.emplace_back(loop.getBegin(), loop.getEnd());
    }
    return extents;
}
}  // namespace

TEST(DmpImportTest, FmPresetsOfEveryHeaderVersionFindTheirBlocks)
{
    for (const Header& header : fmHeaders) {
        SCOPED_TRACE("version " + std::to_string(header.version));
        auto manager = freshManager();
        auto instrument = as<InstrumentFM>(load(fmPreset(header, 5, 2), manager));
        ASSERT_TRUE(instrument);
        EXPECT_EQ(instrument->getName(), "preset");
        EXPECT_EQ(instrument->getNumber(), 7);
        const int envelope = instrument->getEnvelopeNumber();
        expectAlgorithmFeedback(*manager, envelope, 6, 4);
        for (int o = 0; o < 4; ++o)
            expectOperator(*manager, envelope, o, operatorMarkers(o));

        ASSERT_TRUE(instrument->getLFOEnabled());
        const int lfo = instrument->getLFONumber();
        EXPECT_EQ(manager->getLFOFMParameter(lfo, LFOFMParameter::PMS), 5);
        EXPECT_EQ(manager->getLFOFMParameter(lfo, LFOFMParameter::AMS), 2);
        // The AM flags follow the builder, which sets the AM byte for operators 1 and 4. The LFO
        // parameters numbered 4 to 7 hold them in operator order.
        const int am[4] = {1, 0, 0, 1};
        for (int o = 0; o < 4; ++o) {
            EXPECT_EQ(manager->getLFOFMParameter(lfo, static_cast<LFOFMParameter>(4 + o)), am[o]) << o;
        }
    }
}

TEST(DmpImportTest, ZeroSensitivitiesCreateNoLfoWhateverTheAmBytesSay)
{
    auto manager = freshManager();
    auto instrument = as<InstrumentFM>(load(fmPreset(fmHeaders[3], 0, 0), manager));
    ASSERT_TRUE(instrument);
    EXPECT_FALSE(instrument->getLFOEnabled());
    // Checking the manager as well shows that no LFO slot was written and then merely left unused
    // by the instrument.
    EXPECT_TRUE(manager->getEditedLFOFMIndices().empty());

    // Either sensitivity alone asks for the LFO.
    auto amplitudeOnly = as<InstrumentFM>(load(fmPreset(fmHeaders[3], 0, 1), freshManager()));
    ASSERT_TRUE(amplitudeOnly);
    EXPECT_TRUE(amplitudeOnly->getLFOEnabled());
}

TEST(DmpImportTest, StandardPresetsBecomeSsgEnvelopeAndArpeggio)
{
    auto manager = freshManager();
    auto instrument =
        as<InstrumentSSG>(load(standardPreset({0, 1, 8, 15, 20, -3}, 1, {48, 0, -40, 100}, 2, 1), manager));
    ASSERT_TRUE(instrument);
    EXPECT_EQ(instrument->getName(), "preset");
    EXPECT_FALSE(instrument->getWaveformEnabled());
    EXPECT_FALSE(instrument->getToneNoiseEnabled());

    ASSERT_TRUE(instrument->getEnvelopeEnabled());
    const int envelope = instrument->getEnvelopeNumber();
    // Volumes above 15 and below 0 are limited to the SSG's levels.
    EXPECT_EQ(data(manager->getEnvelopeSSGSequence(envelope)), (std::vector<int>{0, 6, 11, 15, 15, 0}));
    // The file stores just the loop's start. The end is the last unit: index 5 for six volumes,
    // and index 3 for the four arpeggio values below.
    EXPECT_EQ(loops(manager->getEnvelopeSSGLoopRoot(envelope)), (std::vector<std::pair<int, int>>{{1, 5}}));

    ASSERT_TRUE(instrument->getArpeggioEnabled());
    const int arpeggio = instrument->getArpeggioNumber();
    EXPECT_EQ(manager->getArpeggioSSGType(arpeggio), FIXED_SEQUENCE);
    // Fixed arpeggio values are raised by 12 and limited to 0 to 95: 48 gives 60, 0 gives 12, -40
    // gives -28 and so 0, and 100 gives 112 and so 95.
    EXPECT_EQ(data(manager->getArpeggioSSGSequence(arpeggio)), (std::vector<int>{60, 12, 0, 95}));
    EXPECT_EQ(loops(manager->getArpeggioSSGLoopRoot(arpeggio)), (std::vector<std::pair<int, int>>{{2, 3}}));
}

TEST(DmpImportTest, VolumesFollowTheLevelCurveAndNormalArpeggiosCentreOn36)
{
    std::vector<int32_t> volumes;
    for (int v = 0; v < 16; ++v)
        volumes.push_back(v);
    auto manager = freshManager();
    auto instrument = as<InstrumentSSG>(load(standardPreset(volumes, -1, {12, -36}, 0xFF, 0), manager));
    ASSERT_TRUE(instrument);
    // The curve is not linear: level 1 already maps to 6, and neighbours such as 2 and 3 share 7.
    // Listing all sixteen levels pins the rounding at each step.
    EXPECT_EQ(data(manager->getEnvelopeSSGSequence(instrument->getEnvelopeNumber())),
              (std::vector<int>{0, 6, 7, 7, 8, 9, 9, 10, 11, 11, 12, 13, 13, 14, 15, 15}));
    EXPECT_TRUE(loops(manager->getEnvelopeSSGLoopRoot(instrument->getEnvelopeNumber())).empty());
    const int arpeggio = instrument->getArpeggioNumber();
    EXPECT_NE(manager->getArpeggioSSGType(arpeggio), FIXED_SEQUENCE);
    // In normal mode the offset is 36 instead of 12, so 12 becomes 48 and -36 becomes 0, the
    // lowest value.
    EXPECT_EQ(data(manager->getArpeggioSSGSequence(arpeggio)), (std::vector<int>{48, 0}));
    EXPECT_TRUE(loops(manager->getArpeggioSSGLoopRoot(arpeggio)).empty());
}

TEST(DmpImportTest, AnEmptyMacroHasNoLoopByteAndEnablesNothing)
{
    // The arpeggio length follows the empty volume macro's length directly.
    auto manager = freshManager();
    // After the three header bytes come 0 for the volume count and 1 for the arpeggio count. A
    // reader expecting a loop byte after the empty macro would swallow that 1 and misread the
    // rest; read correctly, the value 5 gives 5 + 36 = 41.
    auto instrument = as<InstrumentSSG>(load(standardPreset({}, 0, {5}, 0xFF, 0), manager));
    ASSERT_TRUE(instrument);
    EXPECT_FALSE(instrument->getEnvelopeEnabled());
    ASSERT_TRUE(instrument->getArpeggioEnabled());
    EXPECT_EQ(data(manager->getArpeggioSSGSequence(instrument->getArpeggioNumber())), std::vector<int>{41});

    auto bare = as<InstrumentSSG>(load(standardPreset({}, 0, {}, 0, 0), manager));
    ASSERT_TRUE(bare);
    EXPECT_FALSE(bare->getEnvelopeEnabled());
    EXPECT_FALSE(bare->getArpeggioEnabled());
}

TEST(DmpImportTest, DamagedPresetsAreRefusedAtTheFieldThatFailed)
{
    FileImage badDetune = fmPreset(fmHeaders[2], 0, 0);
    // This is the detune byte of the fourth operator block: 2 header bytes, 4 leading block bytes,
    // three whole operators of 11, then offset 8 gives position 47. The value 8 is one past the
    // valid range.
    badDetune.u8(2 + 4 + 11 * 3 + 8, 0x08);
    FileImage shortStandard = standardPreset({1, 2, 3}, 0, {}, 0, 0);
    // Cuts the file after two of the three announced volumes, at 3 + 1 + 8 = 12 bytes.
    shortStandard.resize(3 + 1 + 4 * 2);
    struct Case
    {
        const char* what;
        FileImage file;
        uint64_t position;
    };
    // The positions do not all follow one rule. A bad version or file length is reported at 1,
    // just after the version byte, and a bad system at 2, just after its byte, but a bad mode at
    // the mode byte itself. Data that runs out is reported at the end of the file: the FM image
    // cut to 30 bytes ends inside its third operator, which starts at 28.
    const Case cases[] = {
        {"empty", FileImage(), 0},
        {"version 0 of 50 bytes", FileImage(fmPreset(fmHeaders[0], 0, 0)).resize(50), 1},
        {"version 8", FileImage().u8(0, 8).resize(60), 1},
        {"version 9 of 52 bytes", FileImage(fmPreset(fmHeaders[1], 0, 0)).resize(52), 1},
        {"version 11 for system 4", FileImage(fmPreset(fmHeaders[3], 0, 0)).u8(1, 4), 2},
        // No importable instrument in a preset of another mode.
        {"mode 2 in version 10", FileImage(fmPreset(fmHeaders[2], 0, 0)).u8(1, 2), 1},
        {"mode 5 in version 11", FileImage(fmPreset(fmHeaders[3], 0, 0)).u8(2, 5), 2},
        {"detune 8", badDetune, 2 + 4 + 11 * 3 + 8},
        {"FM block cut short", FileImage(fmPreset(fmHeaders[2], 0, 0)).resize(30), 30},
        {"volume macro cut short", shortStandard, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto manager = freshManager();
        expectCorruption([&] { load(c.file, manager); }, FileType::INSTRUMENT, c.position);
        // A refused preset must leave no half-filled envelope behind in the manager.
        EXPECT_TRUE(manager->getEditedEnvelopeFMIndices().empty());
    }
}

TEST(DmpImportTest, FullPropertyTablesAreReportedWhereTheFormatSays)
{
    auto fm = freshManager();
    useUpEnvelopesFM(*fm);
    // With no free envelope the error points at the start of the FM block, which is 3 in version
    // 11.
    expectCorruption([&] { load(fmPreset(fmHeaders[3], 0, 0), fm); }, FileType::INSTRUMENT, 3);

    auto lfo = freshManager();
    for (int n = 0; n < InstrumentsManager::slotCount; ++n)
        lfo->setLFOFMParameter(n, LFOFMParameter::FREQ, 1);
    // PMS is 1 because a preset with both sensitivities at zero would not ask for an LFO and would
    // load. The shortage is reported at the end of the FM block: 2 header bytes + 4 + 4 x 11 = 50.
    expectCorruption([&] { load(fmPreset(fmHeaders[2], 1, 0), lfo); }, FileType::INSTRUMENT, 2 + 48);

    const FileImage standard = standardPreset({1, 2}, -1, {3}, -1, 0);
    auto envelopes = freshManager();
    for (int n = 0; n < InstrumentsManager::slotCount; ++n)
        envelopes->addEnvelopeSSGSequenceData(n, {});
    // Position 4 is where the volume values start, after three header bytes and the count.
    expectCorruption([&] { load(standard, envelopes); }, FileType::INSTRUMENT, 4);

    auto arpeggios = freshManager();
    for (int n = 0; n < InstrumentsManager::slotCount; ++n)
        arpeggios->addArpeggioSSGSequenceData(n, 1);
    // The arpeggio values start after the 3 header bytes, the volume macro
    // (1 + 2 x 4 + 1 bytes) and the arpeggio length.
    expectCorruption([&] { load(standard, arpeggios); }, FileType::INSTRUMENT, 3 + 10 + 1);
}
