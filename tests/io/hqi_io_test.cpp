/*
 * Tests saving and loading single instruments in the .hqi format, through io::HqiIO directly and
 * through InstrumentIOManager. Images come either from saveHqi, which writes an instrument held by
 * a live manager, or from hqiFile, which assembles the bytes by hand for older versions and
 * damaged input. A load returns an instrument that must still be adopted before the manager can
 * look it up by number. Expected failure positions are byte offsets into the image, so they depend
 * on the exact layout the builders write. Tests of refused loads snapshot the manager with stateOf
 * and require that snapshot to stay unchanged.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include "io/file_io_error.hpp"
#include "io/hqi_io.hpp"
#include "io/hqm_fixtures.hpp"
#include "io/instrument_io_manager.hpp"
#include "io/own_instrument_fixtures.hpp"
#include "io/stored_sequence_kind.hpp"

using namespace own_fixtures;
using hqm_fixtures::Bytes;

namespace
{
// Both this helper and loadHqi build a new HqiIO for each call, so nothing stored in an HqiIO
// object can pass from one call to the next.
ByteBuffer saveHqi(const Manager& m, int number)
{
    ByteBuffer image;
    io::HqiIO().save(image, m, number);
    return image;
}

std::unique_ptr<AbstractInstrument> loadHqi(const ByteBuffer& image, const Manager& m, int number)
{
    // The path is a fixed text that no stored name equals, so a loader that took the instrument's
    // name from the path would fail the name checks below.
    return io::HqiIO().load(image, "file name", m, number);
}

// Loads and adds the instrument, as the controller's add command would.
std::shared_ptr<AbstractInstrument> loadAndAdopt(const ByteBuffer& image, const Manager& m, int number)
{
    // Adoption hands the unique_ptr over to the manager. The lookup that follows works only if the
    // loaded instrument carries the number given to the load.
    m->adoptInstrument(loadHqi(image, m, number));
    return m->getInstrumentSharedPtr(number);
}

// A hand-built file: header, INSTRMNT (name, type, body), INSTPROP.
ByteBuffer hqiFile(uint32_t version, int type, const std::function<void(Bytes&)>& body,
                   const std::function<void(Bytes&)>& properties, const std::string& name = "x")
{
    Bytes b;
    // The zero at offset 16 reserves the size field, which can be filled in only once the body and
    // the properties are written.
    b.str("HalvorQuintetIst").u32(0).u32(version).str("INSTRMNT");
    // A framed length counts its own field. The section length sits at 32 and the name length at
    // 36, so the name starts at 40 and the type byte follows it: at 41 for the default "x", with
    // the body from 42.
    b.framed(4, [&](Bytes& s) {
        s.text(name).u8(type);
        body(s);
    });
    b.str("INSTPROP");
    b.framed(4, properties);
    // The size field counts from its own offset to the end of the file, so an image of 100 bytes
    // stores 84.
    b.buffer.writeUint32(16, static_cast<uint32_t>(b.size() - 16));
    return b.buffer;
}

void envelopeSubsection(Bytes& b)
{
    // Takes 27 bytes in all: the kind id, a one-byte length and 25 zero bytes. The damage
    // positions below add this 27 to step over the envelope.
    b.u8(0x00).framed(1, [](Bytes& r) {
        for (int i = 0; i < 25; ++i)
            r.u8(0);
    });
}

// A sequence subsection: kind id, then units of `unitWidth` bytes (data first),
// no loops, no release, and the type byte when given.
void sequenceSubsection(Bytes& b, int kindId, const std::vector<int>& units, int unitWidth, int typeByte = -1)
{
    // One 2-byte unit with a type byte makes 11 bytes: 1 for the kind id, 2 for the length, 2 for
    // the unit count, 2 for the unit, 2 for the loop count, 1 for the release type and 1 for the
    // type.
    b.u8(kindId).framed(2, [&](Bytes& r) {
        r.u16(static_cast<int>(units.size()));
        for (int unit : units) {
            r.u16(unit);
            // The filler is not zero, so a reader that assumes the wrong unit width picks up
            // 0xEEEE as data instead of a harmless looking 0.
            for (int i = 2; i < unitWidth; ++i)
                r.u8(0xEE);
        }
        r.u16(0).u8(0);
        // The default of -1 leaves the byte out altogether, which is not the same as writing type
        // 0: the record becomes one byte shorter.
        if (typeByte >= 0) r.u8(typeByte);
    });
}

void fmBody(Bytes& b, uint32_t version)
{
    // The envelope reset flags, one bit for each target; none is set here.
    b.u8(0);
    // From 1.1.0 on, ten indices follow: five for the arpeggios and five for the pitches, in
    // target order. 0x80 marks a target without a sequence, so only ALL is given one. Older files
    // end after the reset flags.
    if (version >= 0x10100) {
        b.u8(0);  // arpeggio of ALL: the first arpeggio subsection
        for (int i = 0; i < 9; ++i)
            b.u8(0x80);
    }
}

// An FM file whose one arpeggio subsection carries `units` and `typeCode`.
ByteBuffer fmWithArpeggio(uint32_t version, const std::vector<int>& units, int unitWidth, int typeCode)
{
    // The properties lambda may capture by reference because hqiFile runs it before returning;
    // nothing keeps it afterwards.
    return hqiFile(
        version, 0, [version](Bytes& b) { fmBody(b, version); },
        [&](Bytes& p) {
            envelopeSubsection(p);
            sequenceSubsection(p, 0x28, units, unitWidth, typeCode);
        });
}

// Takes every number of the FM arpeggio (or pitch) table with instruments 0 to 25.
void useEveryFMSequence(InstrumentsManager& m, bool pitch)
{
    // Each instrument covers five numbers, one for each target. With 128 slots, instrument 0 takes
    // 0 to 4 and instrument 25 takes 125, 126 and 127.
    for (int i = 0; i * 5 < InstrumentsManager::slotCount; ++i) {
        auto fm = std::make_unique<InstrumentFM>(i, "", &m);
        for (FMOperatorTarget target : fmOperatorTargets()) {
            // The last instrument has more targets than numbers left, so its final targets share
            // the top slot instead of running past the table.
            const int n = std::min(5 * i + static_cast<int>(target), InstrumentsManager::slotCount - 1);
            if (pitch) {
                fm->setPitchEnabled(target, true);
                fm->setPitchNumber(target, n);
            } else {
                fm->setArpeggioEnabled(target, true);
                fm->setArpeggioNumber(target, n);
            }
        }
        m.adoptInstrument(std::move(fm));
    }
}

class HqiRoundTrip : public ::testing::TestWithParam<KindCase>
{};

TEST_P(HqiRoundTrip, LoadsAnEqualInstrumentAtFreeNumbersUnderEitherRule)
{
    // The source uses number 10 and the load asks for 20, so an instrument number carried over
    // from the saving manager would show up at once.
    const Manager source = newManager();
    GetParam().add(*source, 10);
    const ByteBuffer image = saveHqi(source, 10);

    for (bool strict : {true, false}) {
        SCOPED_TRACE(strict ? "strict reuse" : "loose reuse");
        const Manager target = newManager(strict);
        // With low property numbers taken, the loader has to place the properties elsewhere. An
        // index from the file used directly as a property number would play or overwrite the
        // sequences of another instrument.
        occupyLowNumbers(*target);
        const std::vector<char> before = stateOf(*target);

        std::unique_ptr<AbstractInstrument> loaded = loadHqi(image, target, 20);
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->getNumber(), 20);
        EXPECT_EQ(loaded->getType(), GetParam().type);
        EXPECT_EQ(loaded->getName(), source->getInstrumentName(10));
        EXPECT_EQ(loaded->getOwner(), target.get());
        target->adoptInstrument(std::move(loaded));

        // Compares what the instruments play and not which property numbers they use, since those
        // differ between the two managers.
        EXPECT_EQ(soundOf(target, 20), soundOf(source, 10));
        // The other instruments still play what they played.
        for (int other : {100, 101, 102, 103}) {
            // The reference holds only what occupyLowNumbers created, so a difference means that
            // the load changed a property some other instrument plays.
            const Manager reference = newManager();
            occupyLowNumbers(*reference);
            EXPECT_EQ(soundOf(target, other), soundOf(reference, other)) << other;
        }
        // Shows that stateOf does notice a load. Without this, the tests that expect an unchanged
        // state could pass with a snapshot that misses such changes.
        EXPECT_NE(stateOf(*target), before);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryKind, HqiRoundTrip, ::testing::ValuesIn(everyKind()));

TEST(HqiIO, FMTargetsNameTheirArpeggiosByLocalIndex)
{
    const Manager source = newManager();
    addFM(*source, 0);  // ALL and OP2 arpeggio 5, OP3 arpeggio 9, OP1 and OP4 off
    const ByteBuffer image = saveHqi(source, 0);

    // The name starts at offset 40, so the type byte comes right after its last character.
    const size_t type = 40 + std::string("FM lead").size();
    EXPECT_EQ(image.readUint8(type), 0);
    // Bit n belongs to target n, with ALL as 0: 0x0A is bits 1 and 3.
    EXPECT_EQ(image.readUint8(type + 1), 0x0A);  // envelope reset of OP1 and OP3
    // Local indices count the distinct sequences in the order the targets first name them. ALL
    // names arpeggio 5 and gets 0, OP2 names 5 again and reuses 0, OP3 names 9 and gets 1.
    const std::vector<int> arpeggioIndices = {0, 0x80, 0, 1, 0x80};
    const std::vector<int> pitchIndices = {0, 0x80, 0x80, 0x80, 0x80};
    for (size_t t = 0; t < 5; ++t) {
        EXPECT_EQ(image.readUint8(type + 2 + t), arpeggioIndices[t]) << t;
        EXPECT_EQ(image.readUint8(type + 7 + t), pitchIndices[t]) << t;
    }

    const Manager target = newManager();
    const auto fm = std::dynamic_pointer_cast<InstrumentFM>(loadAndAdopt(image, target, 1));
    ASSERT_TRUE(fm);
    // The actual number is the manager's choice, so the test pins only which targets share a
    // sequence and which do not.
    const int shared = fm->getArpeggioNumber(FMOperatorTarget::ALL);
    EXPECT_TRUE(fm->getArpeggioEnabled(FMOperatorTarget::OP2));
    EXPECT_EQ(fm->getArpeggioNumber(FMOperatorTarget::OP2), shared);
    EXPECT_TRUE(fm->getArpeggioEnabled(FMOperatorTarget::OP3));
    EXPECT_NE(fm->getArpeggioNumber(FMOperatorTarget::OP3), shared);
    EXPECT_FALSE(fm->getArpeggioEnabled(FMOperatorTarget::OP1));
    EXPECT_FALSE(fm->getArpeggioEnabled(FMOperatorTarget::OP4));
    // The first subsection held arpeggio 5, the second arpeggio 9.
    EXPECT_EQ(target->getArpeggioFMSequence(shared).at(0).data, 45);
    EXPECT_EQ(target->getArpeggioFMSequence(fm->getArpeggioNumber(FMOperatorTarget::OP3)).at(0).data, 49);
    EXPECT_EQ(target->getArpeggioFMType(fm->getArpeggioNumber(FMOperatorTarget::OP3)), FIXED_SEQUENCE);
    // Instrument 1 is listed twice, once for ALL and once for OP2: users are counted by target and
    // not by instrument.
    EXPECT_EQ(target->getArpeggioFMUsers(shared), (std::multiset<int>{1, 1}));
}

TEST(HqiIO, DrumkitKeysNameTheirSamplesByLocalIndex)
{
    const Manager source = newManager();
    addDrumkit(*source, 0);  // keys 0, 1, 2 on samples 7, 3, 7
    const ByteBuffer image = saveHqi(source, 0);

    const size_t type = 40 + std::string("kit").size();
    EXPECT_EQ(image.readUint8(type + 1), 3);
    // A record holds the key, the local sample index, the signed pitch and the pan. Samples 7, 3,
    // 7 become indices 0, 1, 0, so key 2 points back at the subsection key 0 already uses.
    const std::vector<std::vector<int>> keyRecords = {{0, 0, -1, 1}, {1, 1, 0, 2}, {2, 0, 1, 3}};
    for (size_t k = 0; k < keyRecords.size(); ++k) {
        const size_t at = type + 2 + 4 * k;
        EXPECT_EQ(image.readUint8(at), keyRecords[k][0]);
        EXPECT_EQ(image.readUint8(at + 1), keyRecords[k][1]);
        EXPECT_EQ(image.readInt8(at + 2), keyRecords[k][2]);
        EXPECT_EQ(image.readUint8(at + 3), keyRecords[k][3]);
    }

    const Manager target = newManager();
    target->storeSampleADPCMRawSample(0, {9});  // an edited sample the load must not take
    const auto kit = std::dynamic_pointer_cast<InstrumentDrumkit>(loadAndAdopt(image, target, 5));
    ASSERT_TRUE(kit);
    const int first = kit->getSampleNumber(0);
    EXPECT_EQ(kit->getSampleNumber(2), first);
    EXPECT_NE(kit->getSampleNumber(1), first);
    // Sample 0 has no user but has been edited. Handing it out would destroy the {9} stored above,
    // which the last check of this test reads back.
    EXPECT_NE(first, 0);
    EXPECT_EQ(target->getSampleADPCMRawSample(first), (std::vector<uint8_t>{7, 7, 7}));
    EXPECT_EQ(target->getSampleADPCMRawSample(kit->getSampleNumber(1)), (std::vector<uint8_t>{3, 3}));
    EXPECT_EQ(target->getSampleADPCMRootKeyNumber(kit->getSampleNumber(1)), 40);
    EXPECT_EQ(target->getSampleADPCMRawSample(0), (std::vector<uint8_t>{9}));
}

TEST(HqiIO, AnSSGInstrumentWithOnlyItsEnvelopeOnHasAnEmptyBodyAndOneSubsection)
{
    const Manager source = newManager();
    auto ssg = std::make_unique<InstrumentSSG>(0, "", source.get());
    // Waveform, tone/noise, arpeggio and pitch stay off, so the saver may write just one property
    // subsection.
    ssg->setEnvelopeEnabled(true);
    ssg->setEnvelopeNumber(4);
    source->adoptInstrument(std::move(ssg));
    const ByteBuffer image = saveHqi(source, 0);

    // An empty name is a zero length and no bytes; the body after the type is empty.
    EXPECT_EQ(image.readUint32(36), 0u);
    // 9 is the length field itself (4), the name length (4) and the type byte (1), which puts the
    // next section at 32 + 9 = 41.
    EXPECT_EQ(image.readUint32(32), 9u);
    EXPECT_EQ(image.readString(41, 8), "INSTPROP");
    EXPECT_EQ(image.readUint8(53), 0x32);
    // The 2-byte length at 54 counts itself, so the sum reaches the end of the file only if no
    // second subsection follows.
    EXPECT_EQ(image.size(), 54 + image.readUint16(54));

    const Manager target = newManager();
    const auto loaded = std::dynamic_pointer_cast<InstrumentSSG>(loadAndAdopt(image, target, 0));
    ASSERT_TRUE(loaded);
    // An empty stored name stays empty and is not replaced by the path given to the load.
    EXPECT_EQ(loaded->getName(), "");
    EXPECT_TRUE(loaded->getEnvelopeEnabled());
    EXPECT_FALSE(loaded->getWaveformEnabled());
    EXPECT_FALSE(loaded->getToneNoiseEnabled());
    EXPECT_FALSE(loaded->getArpeggioEnabled());
    EXPECT_FALSE(loaded->getPitchEnabled());
}

TEST(HqiIO, ReadsEveryVersionGate)
{
    const Manager m = newManager();
    // One step above 0x10500 is refused with a version error, not a corruption error, even though
    // the bytes are otherwise well formed.
    EXPECT_THROW(loadHqi(fmWithArpeggio(0x10501, {50}, 2, 0), m, 0), io::FileVersionError);

    // 1.0.0: no per-target indices, no type byte, 4-byte arpeggio units; the one
    // arpeggio goes to ALL.
    auto old = std::dynamic_pointer_cast<InstrumentFM>(loadAndAdopt(fmWithArpeggio(0x10000, {50, 51}, 4, -1), m, 0));
    ASSERT_TRUE(old);
    EXPECT_TRUE(old->getArpeggioEnabled(FMOperatorTarget::ALL));
    EXPECT_FALSE(old->getArpeggioEnabled(FMOperatorTarget::OP1));
    const int arpeggio = old->getArpeggioNumber(FMOperatorTarget::ALL);
    // Two units prove the 4-byte width: read as 2-byte units, the second value would be the 0xEEEE
    // filler instead of 51.
    ASSERT_EQ(m->getArpeggioFMSequence(arpeggio).size(), 2u);
    EXPECT_EQ(m->getArpeggioFMSequence(arpeggio)[1].data, 51);
    EXPECT_EQ(m->getArpeggioFMType(arpeggio), ABSOLUTE_SEQUENCE);

    // Unknown type codes are absolute up to 1.2.2 and refused after.
    auto lenient = std::dynamic_pointer_cast<InstrumentFM>(loadAndAdopt(fmWithArpeggio(0x10202, {50}, 2, 5), m, 1));
    EXPECT_EQ(m->getArpeggioFMType(lenient->getArpeggioNumber(FMOperatorTarget::ALL)), ABSOLUTE_SEQUENCE);
    const ByteBuffer strict = fmWithArpeggio(0x10500, {50}, 2, 5);
    // The type code is the last byte of the file and the error position lies just past it, so it
    // equals the file size.
    EXPECT_EQ(corruptionAt([&] { loadHqi(strict, m, 2); }, FileType::INSTRUMENT), strict.size());

    // Tone/noise values run backwards in each group of 32 before 1.2.2.
    for (auto [version, expected] : {std::pair{0x10201u, 32}, {0x10202u, 1}}) {
        // Both passes use the same bytes and differ only in the version: the stored 1 loads as 32
        // from a 1.2.1 file and as 1 from a 1.2.2 file.
        const ByteBuffer file = hqiFile(
            version, 1, [](Bytes&) {}, [](Bytes& p) { sequenceSubsection(p, 0x31, {1}, 2); });
        auto ssg =
            std::dynamic_pointer_cast<InstrumentSSG>(loadAndAdopt(file, m, 10 + static_cast<int>(version & 0xF)));
        ASSERT_TRUE(ssg);
        EXPECT_EQ(m->getToneNoiseSSGSequence(ssg->getToneNoiseNumber())[0].data, expected) << std::hex << version;
    }

    // Drum-kit keys have no pan before 1.5.0 and keep the pan of a new key.
    const ByteBuffer kit = hqiFile(
        0x10400, 3, [](Bytes& b) { b.u8(1).u8(36).u8(0).i8(-3); },
        [](Bytes& p) { p.u8(0x40).framed(4, [](Bytes& r) { r.u8(60).u16(0x49BA).u8(0).u32(2).u8(0x12).u8(0x34); }); });
    auto drums = std::dynamic_pointer_cast<InstrumentDrumkit>(loadAndAdopt(kit, m, 20));
    ASSERT_TRUE(drums);
    EXPECT_EQ(drums->getPan(36), 3);
    EXPECT_EQ(drums->getPitch(36), -3);
    EXPECT_EQ(m->getSampleADPCMRawSample(drums->getSampleNumber(36)), (std::vector<uint8_t>{0x12, 0x34}));
}

// Each rule of the older files flips exactly at its version, and not before.
TEST(HqiIO, OlderFileRulesChangeAtTheirOwnVersions)
{
    using Rule = bool io::PropertyReadRules::*;
    struct Gate
    {
        const char* what;
        Rule rule;
        uint32_t from;  // first version where the rule reads `after`
        bool after;
    };
    // In each row the rule reads the opposite of `after` below `from`. The 4-byte tone/noise
    // units, for instance, are true at 0x10102 and false from 0x10200 on.
    const Gate gates[] = {
        {"type byte of FM and SSG arpeggio and pitch", &io::PropertyReadRules::arpeggioPitchTypeByte, 0x10001, true},
        {"4-byte arpeggio and pitch units", &io::PropertyReadRules::arpeggioPitchUnitsWide, 0x10200, false},
        {"old SSG waveform and envelope units", &io::PropertyReadRules::ssgExtendUnitsOld, 0x10200, false},
        {"4-byte tone/noise units", &io::PropertyReadRules::toneNoiseUnitsWide, 0x10200, false},
        {"4-byte operator sequence units", &io::PropertyReadRules::operatorSequenceUnitsWide, 0x10201, false},
        {"reversed tone/noise values", &io::PropertyReadRules::toneNoiseReversed, 0x10202, false},
        {"unknown type codes refused", &io::PropertyReadRules::arpeggioPitchTypeStrict, 0x10203, true},
        {"6-byte ADPCM envelope units", &io::PropertyReadRules::adpcmEnvelopeUnitsWide, 0x10500, false},
    };
    // Holds every `from` value of the table together with a version below it and nothing between
    // the two that is also in a gate, so a gate moved to a neighbouring entry fails. A new gate
    // needs its own pair here.
    const uint32_t versions[] = {0x10000, 0x10001, 0x10100, 0x10102, 0x10200, 0x10201,
                                 0x10202, 0x10203, 0x10300, 0x10499, 0x10500};
    for (const Gate& gate : gates) {
        for (uint32_t version : versions) {
            SCOPED_TRACE(std::string(gate.what) + " at " + std::to_string(version));
            EXPECT_EQ(io::HqiIO::propertyReadRules(version).*gate.rule,
                      version >= gate.from ? gate.after : !gate.after);
        }
    }
}

struct DamageCase
{
    const char* what;
    std::function<ByteBuffer()> file;
    // A function and not a number, because some failures are expected at an offset counted from
    // the end of an image that is built only when the test runs.
    std::function<uint64_t(const ByteBuffer&)> position;
};

// NOLINTNEXTLINE(readability-identifier-naming): GoogleTest prints a value through this name.
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.what; }

class HqiDamage : public ::testing::TestWithParam<DamageCase>
{};

// The body of an FM instrument named "x" starts at 42; its INSTPROP id at 53.
constexpr size_t fmPropertyId = 53;

std::vector<DamageCase> damageCases()
{
    auto validFM = [] { return fmWithArpeggio(0x10500, {50}, 2, 0); };
    // Changes a single byte of a file that is otherwise valid, so the refusal can come only from
    // that byte. The position expected may differ from the byte patched: a wrong character inside
    // a section id is reported at the start of the id.
    auto patched = [validFM](size_t pos, uint8_t value) {
        return [=] {
            ByteBuffer b = validFM();
            b.writeUint8(pos, value);
            return b;
        };
    };
    auto at = [](uint64_t pos) { return [pos](const ByteBuffer&) { return pos; }; };
    // The returned function runs long after this call, so it captures by value and keeps its own
    // copy of `properties`. A reference would dangle.
    auto fmWith = [](const std::function<void(Bytes&)>& properties, uint32_t version = 0x10500) {
        return [=] {
            return hqiFile(
                version, 0, [version](Bytes& b) { fmBody(b, version); }, properties);
        };
    };
    return {
        {"magic", patched(3, '!'), at(0)},
        {"instrument section id", patched(26, '!'), at(24)},
        {"instrument type above 3", patched(41, 4), at(42)},
        {"property section id", patched(fmPropertyId + 1, '!'), at(fmPropertyId)},
        {"kind id outside the table", fmWith([](Bytes& p) {
             // Kind ids are reported just past their byte: 53 + 12 for the section id and its
             // length, 27 for the envelope, 1 for the kind id gives 93.
             envelopeSubsection(p);
             p.u8(0x2B);
         }),
         at(fmPropertyId + 12 + 27 + 1)},
        {"SSG waveform in an FM file", fmWith([](Bytes& p) {
             // The id 0x30 is a known kind, but it does not belong to an FM instrument, so the
             // instrument type has to take part in the check.
             envelopeSubsection(p);
             sequenceSubsection(p, 0x30, {0}, 6);
         }),
         at(fmPropertyId + 12 + 27 + 1)},
        {"a second FM envelope", fmWith([](Bytes& p) {
             envelopeSubsection(p);
             envelopeSubsection(p);
         }),
         at(fmPropertyId + 12 + 27 + 1)},
        {"an arpeggio no target names", fmWith([](Bytes& p) {
             // fmBody names only arpeggio index 0, so the second arpeggio subsection has index 1
             // and no user. The position skips the first one, which is 11 bytes long.
             envelopeSubsection(p);
             sequenceSubsection(p, 0x28, {50}, 2, 0);
             sequenceSubsection(p, 0x28, {50}, 2, 0);
         }),
         at(fmPropertyId + 12 + 27 + 11 + 1)},
        {"an FM file without its envelope", fmWith([](Bytes& p) { sequenceSubsection(p, 0x28, {50}, 2, 0); }),
         [](const ByteBuffer& b) { return b.size(); }},
        {"a sample no drum-kit key plays",
         [] {
             // The one key plays sample 0, which leaves the second subsection without a user. Each
             // sample subsection takes 13 bytes, so the file size less 13 is where the second
             // begins, and 1 more steps over its kind id.
             return hqiFile(
                 0x10500, 3, [](Bytes& b) { b.u8(1).u8(36).u8(0).i8(0).u8(3); },
                 [](Bytes& p) {
                     for (int i = 0; i < 2; ++i)
                         p.u8(0x40).framed(4, [](Bytes& r) { r.u8(60).u16(0).u8(0).u32(0); });
                 });
         },
         [](const ByteBuffer& b) { return b.size() - 13 + 1; }},
        {"a drum-kit key whose sample is missing",
         [] {
             // The property section is empty, so index 0 has nothing to refer to. The error points
             // just past the index in the body: count at 42, key at 43, index at 44.
             return hqiFile(
                 0x10500, 3, [](Bytes& b) { b.u8(1).u8(36).u8(0).i8(0).u8(3); }, [](Bytes&) {});
         },
         at(45)},
        {"a release type the kind does not take", fmWith([](Bytes& p) {
             envelopeSubsection(p);
             // Release type 2 is refused for the arpeggio kind, with the position just past the
             // release byte and not at the end of the record.
             p.u8(0x28).framed(2, [](Bytes& r) { r.u16(1).u16(50).u16(0).u8(2).u16(0).u8(0); });
         }),
         at(fmPropertyId + 12 + 27 + 1 + 2 + 2 + 2 + 2 + 1)},
    };
}

TEST_P(HqiDamage, IsRefusedAtItsPositionLeavingTheManagerAsItWas)
{
    const ByteBuffer file = GetParam().file();
    // Loose reuse together with occupied numbers gives a load that reserves too early something to
    // disturb.
    const Manager m = newManager(false);
    occupyLowNumbers(*m);
    const std::vector<char> before = stateOf(*m);
    EXPECT_EQ(corruptionAt([&] { loadHqi(file, m, 0); }, FileType::INSTRUMENT), GetParam().position(file));
    EXPECT_EQ(stateOf(*m), before);
}

INSTANTIATE_TEST_SUITE_P(Files, HqiDamage, ::testing::ValuesIn(damageCases()));

TEST(HqiIO, AFileNeedingMorePropertiesThanAreFreeFailsBeforeAnyChange)
{
    // Loose reuse: the manager's search would hand out (and reset) the edited but
    // unused arpeggio 0 before finding that no pitch is free.
    const Manager m = newManager(false);
    // Uses up the pitch numbers but leaves every arpeggio free, so the load fails only at the
    // second kind of sequence it needs.
    useEveryFMSequence(*m, true);
    // Arpeggio 0 now has two units and no user, which makes its reset visible in the checks below.
    m->setArpeggioFMSequenceData(0, 0, 7);
    m->addArpeggioFMSequenceData(0, 8);
    const std::vector<char> before = stateOf(*m);

    const Manager source = newManager();
    addFM(*source, 0);
    const ByteBuffer image = saveHqi(source, 0);
    const uint64_t position = corruptionAt([&] { loadHqi(image, m, 126); }, FileType::INSTRUMENT);
    // The free slots must be counted for all kinds before the first one is taken; otherwise
    // arpeggio 0 would already be reset by now.
    EXPECT_EQ(stateOf(*m), before);
    // The failure names the kind id of the (first) pitch subsection.
    EXPECT_EQ(image.readUint8(position - 1), 0x29);
    EXPECT_EQ(m->getArpeggioFMSequence(0).size(), 2u);

    const Manager noArpeggios = newManager();
    // The reverse case: pitches are free and arpeggios are not, so the failure moves to the first
    // arpeggio subsection.
    useEveryFMSequence(*noArpeggios, false);
    const uint64_t arpeggioFailure = corruptionAt([&] { loadHqi(image, noArpeggios, 126); }, FileType::INSTRUMENT);
    EXPECT_EQ(image.readUint8(arpeggioFailure - 1), 0x28);
}

TEST(HqiIO, IsTheFirstInstrumentFormatAndSavesWhateverThePath)
{
    InstrumentIOManager& formats = InstrumentIOManager::getInstance();
    EXPECT_EQ(formats.getLoadFilterList().front(), "HalvorQuintet instrument (*.hqi)");
    EXPECT_EQ(formats.getSaveFilterList(),
              (std::vector<std::string>{"HalvorQuintet instrument (*.hqi)", "All files (*)"}));
    EXPECT_TRUE(formats.testLoadableFormat("hqi"));

    const Manager source = newManager();
    addSSG(*source, 3);
    ByteBuffer image;
    // Saving takes no path, so no file extension can influence which format is written.
    formats.saveInstrument(image, source, 3);
    EXPECT_EQ(image.toVector(), saveHqi(source, 3).toVector());

    const Manager target = newManager();
    // The extension is in upper case and the directory contains a dot, yet the load must still
    // find the .hqi format.
    std::unique_ptr<AbstractInstrument> loaded = formats.loadInstrument(image, "some.dir/Other Name.HQI", target, 8);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->getName(), "SSG square");  // the stored name, not the file's
    // The source holds only instrument 3, so number 4 has nothing to save.
    EXPECT_THROW(formats.saveInstrument(image, source, 4), std::invalid_argument);
}
}  // namespace

TEST(HqiIO, ALoadAfterAnotherKeepsNothingOfTheFirstFile)
{
    // Every kind with every property in use and several units per sequence,
    // then the same instruments with every sequence cut to one unit without
    // loops or release: read after the rich files, and after a rich file that
    // failed half-way, they must come back exactly as they were saved.
    const Manager rich = newManager();
    const Manager plain = newManager();
    std::vector<ByteBuffer> richFiles, plainFiles;
    int number = 0;
    for (const KindCase& kind : everyKind()) {
        kind.add(*rich, number);
        // Saved at once, whereas the plain files have to wait until every sequence has been cut
        // down.
        richFiles.push_back(saveHqi(rich, number));
        kind.add(*plain, number);
        ++number;
    }
    for (const io::StoredSequenceKind& kind : io::storedSequenceKinds()) {
        for (int n : kind.usedOrEditedIndices(*plain)) {
            kind.clearLoops(*plain, n);
            kind.setRelease(*plain, n, InstrumentSequenceRelease());
            // One unit is kept: a sequence of three loses two.
            for (size_t count = kind.units(*plain, n).size(); count > 1; --count)
                kind.removeLastUnit(*plain, n);
        }
    }
    for (int k = 0; k < number; ++k)
        plainFiles.push_back(saveHqi(plain, k));

    for (int k = 0; k < number; ++k) {
        SCOPED_TRACE(k);
        if (plainFiles[k].toVector() == richFiles[k].toVector()) continue;  // a kit has no sequences
        ASSERT_TRUE(loadHqi(richFiles[k], newManager(), 5));
        ByteBuffer cut = richFiles[k].getSubContainer(0, richFiles[k].size() - 3);
        EXPECT_THROW(loadHqi(cut, newManager(), 5), io::FileIOError);

        const Manager target = newManager();
        target->adoptInstrument(loadHqi(plainFiles[k], target, 7));
        // The instrument was saved under number k and is saved again under 7, so equal bytes also
        // show that the file stores neither the instrument number nor the manager's property
        // numbers.
        EXPECT_EQ(saveHqi(target, 7).toVector(), plainFiles[k].toVector());
    }
}
