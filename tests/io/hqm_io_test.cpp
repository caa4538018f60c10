#include <gtest/gtest.h>

#include <QDir>
#include <optional>

#include "io/file_io_error.hpp"
#include "io/file_storage.hpp"
#include "io/hqm_fixtures.hpp"
#include "io/hqm_io.hpp"
#include "io/module_io_manager.hpp"

using namespace hqm_fixtures;

namespace
{
std::string bytesAt(const ByteBuffer& image, size_t pos, size_t n) { return image.readString(pos, n); }

size_t findSection(const ByteBuffer& image, const std::string& id)
{
    size_t pos = 24;
    while (pos < image.size()) {
        if (image.readString(pos, 8) == id) return pos;
        pos += 8 + image.readUint32(pos + 8);
    }
    ADD_FAILURE() << "no section " << id;
    return 0;
}
}  // namespace

TEST(HqmIOTest, FreshModuleHeaderAndSectionsByteForByte)
{
    Loaded fresh;
    fresh.module->setMixerType(0);
    ByteBuffer image = save(fresh);

    EXPECT_EQ(bytesAt(image, 0, 16), "HalvorQuintetMod");
    EXPECT_EQ(image.readUint32(16), image.size() - 16);
    EXPECT_EQ(bytesAt(image, 20, 4), std::string("\x00\x06\x01\x00", 4));

    // MODULE: id, length 33, four empty texts, 60 Hz, highlights 4 and 16, mixer 0.
    Bytes module;
    module.str("MODULE  ").u32(33).u32(0).u32(0).u32(0).u32(0).u32(60).u32(4).u32(16).u8(0);
    EXPECT_EQ(bytesAt(image, 24, 41), bytesAt(module.buffer, 0, 41));

    Bytes rest;
    rest.str("INSTRMNT").u32(5).u8(0);  // no instruments
    rest.str("INSTPROP").u32(4);        // nothing differs from its default
    rest.str("GROOVE  ").u32(9).u8(0).u8(0).u8(2).u8(6).u8(6);
    EXPECT_EQ(bytesAt(image, 65, rest.size()), bytesAt(rest.buffer, 0, rest.size()));
    EXPECT_EQ(bytesAt(image, 65 + rest.size(), 8), "SONG    ");
}

TEST(HqmIOTest, RichModuleSurvivesSaveAndLoad)
{
    Loaded rich = richModule();
    ByteBuffer image = save(rich);
    Loaded loaded = load(image);
    expectSameModule(*rich.module, *loaded.module);
    expectSameInstruments(*rich.instruments, *loaded.instruments);
    // Nothing the writer stores is lost or added on the way back.
    EXPECT_EQ(save(loaded).toVector(), image.toVector());
}

TEST(HqmIOTest, TheLongestOrderListAndPatternsSurvive)
{
    // 256 orders are stored as the count byte 255, 256 steps as the size byte 255.
    Loaded longest;
    Song& song = longest.module->getSong(0);
    song.setDefaultPatternSize(256);
    for (int i = 0; i < 255; ++i)
        song.insertOrderBelow(i);
    song.getTrack(9).getPattern(200).getStep(255).setEffectId(0, "FF");
    song.getTrack(9).registerPatternToOrder(255, 200);
    Loaded loaded = load(save(longest));
    expectSameModule(*longest.module, *loaded.module);
}

TEST(HqmIOTest, FieldsAreStoredAsTheFormatLaysThemOut)
{
    Loaded rich = richModule();
    ByteBuffer image = save(rich);

    // Mixer levels in tenths of a decibel, cut toward zero.
    const size_t module = findSection(image, "MODULE  ");
    const size_t mixer = module + image.readUint32(module + 8) + 8 - 3;
    EXPECT_EQ(image.readUint8(mixer), 1);
    EXPECT_EQ(image.readInt8(mixer + 1), -55);
    EXPECT_EQ(image.readInt8(mixer + 2), 15);

    // The FM instrument's LFO is off and numbered 5: reference byte 0x85.
    const size_t instruments = findSection(image, "INSTRMNT");
    EXPECT_EQ(image.readUint8(instruments + 12), 5);           // count: instruments 0, 1, 2, 3, 100
    EXPECT_EQ(image.readUint8(instruments + 13), 0);           // number of the first
    const size_t body = instruments + 13 + 1 + 4 + 4 + 4 + 1;  // after number, length, name length, "Lead", type
    EXPECT_EQ(image.readUint8(body), 1);                       // envelope 1
    EXPECT_EQ(image.readUint8(body + 1), 0x85);

    // SSG-EG off stores bit 7; shape 3 with ML 14 stores 0x3E.
    const size_t properties = findSection(image, "INSTPROP");
    ASSERT_EQ(image.readUint8(properties + 12), 0x00);  // FM envelopes first
    const size_t envelope = properties + 14;            // number, length, then the bytes
    EXPECT_EQ(image.readUint8(envelope), 1);
    EXPECT_EQ(image.readUint8(envelope + 1), 26);
    EXPECT_EQ(image.readUint8(envelope + 2), 0x57);  // AL 5, FB 7
    EXPECT_EQ(image.readUint8(envelope + 8) & 0x80, 0x80);
    EXPECT_EQ(image.readUint8(envelope + 14), 0x3E);
}

TEST(HqmIOTest, MixerLevelsReadBackInTenths)
{
    Loaded levels;
    levels.module->setMixerType(1);
    levels.module->setCustomMixerFMLevel(0.15);
    levels.module->setCustomMixerSSGLevel(-0.19);
    Loaded loaded = load(save(levels));
    EXPECT_DOUBLE_EQ(loaded.module->getCustomMixerFMLevel(), 0.1);
    EXPECT_DOUBLE_EQ(loaded.module->getCustomMixerSSGLevel(), -0.1);
}

TEST(HqmIOTest, StepsStoreOnlyTheirSetFields)
{
    Loaded steps;
    Pattern& pattern = steps.module->getSong(0).getTrack(0).getPattern(0);
    pattern.getStep(0).setNoteNumber(-2);
    pattern.getStep(1).setInstrumentNumber(3);
    pattern.getStep(1).setEffectId(1, "0A");
    pattern.getStep(1).setEffectValue(1, 0x10);
    pattern.getStep(2).setEffectValue(0, 5);
    ByteBuffer image = save(steps);

    const size_t song = findSection(image, "SONG    ");
    // Song count, song 0, its length, empty title, tempo, groove, speed, size, type,
    // no hidden tracks or bookmarks, the default key signature; then track 0.
    const size_t track = song + 12 + 1 + 1 + 4 + 4 + 4 + 1 + 4 + 1 + 1 + 1 + 1 + 4;
    EXPECT_EQ(image.readUint8(track), 0);
    const size_t pattern0 = track + 1 + 4 + 1 + 1 + 1;  // number, length, order count, order, width
    EXPECT_EQ(image.readUint8(pattern0), 0);
    const size_t firstStep = pattern0 + 5;
    Bytes expected;
    expected.u8(0).u16(0x0001).u8(0xFE);
    expected.u8(1).u16(0x0062).u8(3).str("0A").u8(0x10);
    expected.u8(2).u16(0x0010).u8(5);
    EXPECT_EQ(image.readUint32(pattern0 + 1), 4 + expected.size());
    EXPECT_EQ(bytesAt(image, firstStep, expected.size()), bytesAt(expected.buffer, 0, expected.size()));

    Loaded loaded = load(image);
    const Step& valueOnly = loaded.module->getSong(0).getTrack(0).getPattern(0).getStep(2);
    EXPECT_EQ(valueOnly.getEffectId(0), "--");
    EXPECT_EQ(valueOnly.getEffectValue(0), 5);
}

TEST(HqmIOTest, ManagerReadsAndWritesThroughTheModuleFormat)
{
    ModuleIOManager& manager = ModuleIOManager::getInstance();
    EXPECT_EQ(manager.getLoadFilterList(), (std::vector<std::string>{"HalvorQuintet module (*.hqm)", "All files (*)"}));
    EXPECT_EQ(manager.getSaveFilterList(), manager.getLoadFilterList());
    EXPECT_EQ(manager.getLoadFilterExtensions(), "*.hqm");
    EXPECT_TRUE(manager.testLoadableFormat("hqm"));
    EXPECT_FALSE(manager.testLoadableFormat("tfi"));

    Loaded small;
    small.module->setTitle("through the manager");
    small.instruments->createInstrument(3, InstrumentType::SSG, "ssg");
    ByteBuffer image;
    manager.saveModule(image, small.module, small.instruments);
    Loaded loaded;
    manager.loadModule(image, loaded.module, loaded.instruments);
    expectSameModule(*small.module, *loaded.module);
    expectSameInstruments(*small.instruments, *loaded.instruments);
}

TEST(HqmIOTest, TheFuzzSeedsAreModulesThatLoadAndSaveUnchanged)
{
    // The seeds sit in the source tree beside this test's folder.
    const QDir seeds(QStringLiteral(HQ_TESTS_SOURCE_DIR "/fuzz/corpus/module_reader"));
    const QStringList files = seeds.entryList(QDir::Files);
    ASSERT_FALSE(files.isEmpty()) << seeds.path().toStdString();
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        std::optional<ByteBuffer> image = io::readWholeFile(seeds.filePath(file).toStdString());
        ASSERT_TRUE(image.has_value());
        const ByteBuffer saved = save(load(*image));
        // Seeds of the current version come straight from the writer.
        if (image->readUint32(20) == io::HqmIO::fileVersion) {
            EXPECT_EQ(saved.toVector(), image->toVector());
        }
    }
}
