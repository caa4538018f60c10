/*
 * Exports instruments from one InstrumentsManager to a bank image, opens the image and imports its
 * entries into another manager. The tests compare sounds, the sharing of properties and the
 * reported error positions. Opening a bank checks its framing, while an instrument's record is
 * decoded only when loadInstrument() is called, so some damage surfaces late. An imported
 * instrument has to be adopted before the next import, since that is what marks its properties as
 * in use. Older versions are covered by banks built by hand with bankFile() and record().
 */
#include <gtest/gtest.h>

#include <algorithm>
#include "io/bank_io_manager.hpp"
#include "io/file_io_error.hpp"
#include "io/hq_bank.hpp"
#include "io/hqb_io.hpp"
#include "io/hqm_fixtures.hpp"
#include "io/own_instrument_fixtures.hpp"

using namespace own_fixtures;
using hqm_fixtures::Bytes;

namespace
{
ByteBuffer exportBank(const Manager& m, const std::vector<int>& numbers)
{
    ByteBuffer image;
    io::HqbIO().save(image, m, numbers);
    return image;
}

std::unique_ptr<AbstractBank> loadBank(const ByteBuffer& image) { return io::HqbIO().load(image); }

// Imports bank instrument `index` as `number` and adds it, as the controller does.
template <class Instrument = AbstractInstrument>
std::shared_ptr<Instrument> importAt(const AbstractBank& bank, size_t index, const Manager& m, int number)
{
    // loadInstrument() only builds the instrument; adopting it hands ownership to the manager. The
    // cast below gives null if the record holds another kind than the caller asked for.
    m->adoptInstrument(bank.loadInstrument(index, m, number));
    return std::dynamic_pointer_cast<Instrument>(m->getInstrumentSharedPtr(number));
}

// The property data of a bank image: what follows the INSTPROP length field.
ByteBuffer propertyDataOf(const ByteBuffer& image)
{
    // The first section's length field is at 32, after 16 signature bytes, two 4-byte fields and
    // the 8-byte "INSTRMNT". The length counts its own 4 bytes, so adding it to 32 lands on
    // "INSTPROP".
    const size_t propertyId = 32 + image.readUint32(32);
    // Skips the 8-byte identifier and the 4-byte length, and takes those 4 bytes off the length,
    // which includes them.
    return image.getSubContainer(propertyId + 12, image.readUint32(propertyId + 8) - 4);
}

// Sets nothing but the envelope number. Whether that envelope has been edited is left to the
// caller, because unedited ones are not stored.
void addPlainFM(InstrumentsManager& m, int number, int envelope)
{
    auto fm = std::make_unique<InstrumentFM>(number, "fm" + std::to_string(number), &m);
    fm->setEnvelopeNumber(envelope);
    m.adoptInstrument(std::move(fm));
}

// A hand-built bank: header, INSTRMNT with `count` records, INSTPROP.
ByteBuffer bankFile(uint32_t version, int count, const std::function<void(Bytes&)>& records,
                    const std::function<void(Bytes&)>& properties)
{
    // The zero at offset 16 holds the place of the file length, which is known only at the end.
    Bytes b;
    b.str("HalvorQuintetBnk").u32(0).u32(version).str("INSTRMNT");
    b.framed(4, [&](Bytes& s) {
        s.u8(count);
        records(s);
    });
    b.str("INSTPROP");
    b.framed(4, properties);
    // The stored length runs from its own field to the end of the file, hence the 16 taken off for
    // the signature.
    b.buffer.writeUint32(16, static_cast<uint32_t>(b.size() - 16));
    return b.buffer;
}

// Lays out a record as number, 4-byte length, name and type, followed by whatever the kind needs.
// The length is framed around the body, so a body may have any size.
void record(Bytes& b, int number, int type, const std::function<void(Bytes&)>& body)
{
    b.u8(number).framed(4, [&](Bytes& r) {
        r.text("i" + std::to_string(number)).u8(type);
        body(r);
    });
}

// The parameter goes to the target manager and selects its rule for reusing properties; the round
// trip must hold under both.
class HqbRoundTrip : public ::testing::TestWithParam<bool>
{};

TEST_P(HqbRoundTrip, ImportsEveryKindAsItWasExportedWhateverTheOrderChosen)
{
    const Manager source = newManager();
    std::vector<int> chosen;
    int number = 10;
    for (const KindCase& kind : everyKind()) {
        kind.add(*source, number);
        // The kinds get 10 to 13, so `chosen` ends up as 13, 12, 11, 10.
        chosen.insert(chosen.begin(), number++);  // descending on purpose
    }
    addFM(*source, 40, "not chosen");
    const ByteBuffer image = exportBank(source, chosen);
    std::vector<int> ascending = chosen;
    std::sort(ascending.begin(), ascending.end());
    // The bytes match whatever order the numbers are passed in, so bank index 0 is the lowest
    // number, 10, and not the first one chosen.
    EXPECT_EQ(image.toVector(), exportBank(source, ascending).toVector());

    const std::unique_ptr<AbstractBank> bank = loadBank(image);
    ASSERT_EQ(bank->getNumInstruments(), 4u);
    const Manager target = newManager(GetParam());
    occupyLowNumbers(*target);
    for (size_t i = 0; i < 4; ++i) {
        const int stored = 10 + static_cast<int>(i);
        EXPECT_EQ(bank->getInstrumentIdentifier(i), std::to_string(stored));
        EXPECT_EQ(bank->getInstrumentName(i), source->getInstrumentName(stored));
        // Each import is added before the next, so each finds the others' properties in use.
        importAt(*bank, i, target, 50 + static_cast<int>(i));
        EXPECT_EQ(soundOf(target, 50 + static_cast<int>(i)), soundOf(source, stored)) << stored;
    }
    // Importing the same one twice gives two instruments with properties of their own.
    importAt(*bank, 0, target, 60);
    EXPECT_EQ(soundOf(target, 60), soundOf(source, 10));
    // The bank stores the envelope once, but a second import must not point at the first one's
    // copy, or editing one instrument would change the other.
    EXPECT_NE(target->getInstrumentFMEnvelope(60), target->getInstrumentFMEnvelope(50));
}

INSTANTIATE_TEST_SUITE_P(ReuseRules, HqbRoundTrip, ::testing::Values(true, false),
                         [](const auto& testInfo) { return testInfo.param ? "Strict" : "Loose"; });

TEST(HqbIO, StoresEachPropertyOnceAndOnlyForTheChosenInstruments)
{
    const Manager source = newManager();
    // Instruments 2 and 5 share envelope 3, so the bank should hold one record for both.
    addPlainFM(*source, 2, 3);
    addPlainFM(*source, 5, 3);
    addPlainFM(*source, 7, 8);   // not chosen
    addPlainFM(*source, 9, 10);  // chosen, envelope never edited
    source->setEnvelopeFMParameter(3, FMEnvelopeParameter::FB, 6);
    source->setEnvelopeFMParameter(8, FMEnvelopeParameter::FB, 2);

    const ByteBuffer data = propertyDataOf(exportBank(source, {2, 5, 9}));
    ASSERT_GE(data.size(), 2u);
    EXPECT_EQ(data.readUint8(0), 0x00);  // the FM envelope subsection...
    EXPECT_EQ(data.readUint8(1), 1);     // ...with the single record 3
    EXPECT_EQ(io::HqbIO::findPropertyOffset(data, 0x00, 3), 4u);
    EXPECT_EQ(io::HqbIO::findPropertyOffset(data, 0x00, 8), io::HqbIO::noRecord);
    // Envelope 10 is referenced but was never edited, so it has no record and the import must fall
    // back to an unedited envelope.
    EXPECT_EQ(io::HqbIO::findPropertyOffset(data, 0x00, 10), io::HqbIO::noRecord);

    const std::unique_ptr<AbstractBank> bank = loadBank(exportBank(source, {2, 5, 9}));
    const Manager target = newManager();
    const int first = importAt<InstrumentFM>(*bank, 0, target, 0)->getEnvelopeNumber();
    const int second = importAt<InstrumentFM>(*bank, 1, target, 1)->getEnvelopeNumber();
    const int plain = importAt<InstrumentFM>(*bank, 2, target, 2)->getEnvelopeNumber();
    // Sharing does not survive across separate imports: the one stored record is copied into a new
    // envelope each time.
    EXPECT_NE(first, second);
    EXPECT_EQ(target->getEnvelopeFMParameter(first, FMEnvelopeParameter::FB), 6);
    EXPECT_EQ(target->getEnvelopeFMParameter(second, FMEnvelopeParameter::FB), 6);
    // The envelope of the third instrument is missing from this list, since nothing was stored for
    // it and nothing may be written to it.
    EXPECT_EQ(target->getEditedEnvelopeFMIndices(), (std::vector<int>{first, second}));
    EXPECT_NE(plain, first);
    EXPECT_NE(plain, second);
}

TEST(HqbIO, TargetsAndKeysThatShareAStoredPropertyShareItsImport)
{
    const Manager source = newManager();
    auto fm = std::make_unique<InstrumentFM>(12, "fm", source.get());
    // ALL and OP1 use arpeggio 7 and OP2 uses 8. Only 8 is given data below, so the sharing of 7
    // has to be kept without any stored record.
    for (auto [target, arpeggio] :
         {std::pair{FMOperatorTarget::ALL, 7}, {FMOperatorTarget::OP1, 7}, {FMOperatorTarget::OP2, 8}}) {
        fm->setArpeggioEnabled(target, true);
        fm->setArpeggioNumber(target, arpeggio);
    }
    source->adoptInstrument(std::move(fm));
    source->setArpeggioFMSequenceData(8, 0, 60);
    auto kit = std::make_unique<InstrumentDrumkit>(13, "kit", source.get());
    // Keys 10 and 12 share sample 4, and only sample 9, on key 11, has data.
    for (auto [key, sample] : {std::pair{10, 4}, {11, 9}, {12, 4}}) {
        kit->setKeyEnabled(key, true);
        kit->setSampleNumber(key, sample);
    }
    source->adoptInstrument(std::move(kit));
    source->storeSampleADPCMRawSample(9, {9, 9});

    const std::unique_ptr<AbstractBank> bank = loadBank(exportBank(source, {12, 13}));
    EXPECT_EQ(bank->getInstrumentIdentifier(0), "12");
    const Manager target = newManager();
    target->setArpeggioFMSequenceData(0, 0, 1);  // edited: not to be taken
    const auto imported = importAt<InstrumentFM>(*bank, 0, target, 0);
    const int shared = imported->getArpeggioNumber(FMOperatorTarget::ALL);
    EXPECT_EQ(imported->getArpeggioNumber(FMOperatorTarget::OP1), shared);
    EXPECT_NE(imported->getArpeggioNumber(FMOperatorTarget::OP2), shared);
    // Arpeggio 0 was edited in the target beforehand, so the import has to pass over it and leave
    // its data alone, as the last check on it confirms.
    EXPECT_NE(shared, 0);
    EXPECT_EQ(target->getArpeggioFMSequence(imported->getArpeggioNumber(FMOperatorTarget::OP2))[0].data, 60);
    EXPECT_EQ(target->getArpeggioFMSequence(0)[0].data, 1);

    const auto drums = importAt<InstrumentDrumkit>(*bank, 1, target, 1);
    EXPECT_EQ(drums->getSampleNumber(10), drums->getSampleNumber(12));
    // Numbers are handed out in key order: key 10 gets its sample first and key 12 reuses it, so
    // key 11 ends up with a higher one.
    EXPECT_LT(drums->getSampleNumber(10), drums->getSampleNumber(11));
    EXPECT_EQ(target->getSampleADPCMRawSample(drums->getSampleNumber(11)), (std::vector<uint8_t>{9, 9}));
}

// The SSG pitch and the ADPCM pan share the id 0x34 in a bank: each import must
// find its own record, whether or not ADPCM subsections stand between the two.
TEST(HqbIO, TellsTheSSGPitchFromTheADPCMPanUnderTheSharedId)
{
    for (bool adpcmSubsectionsBetween : {true, false}) {
        SCOPED_TRACE(adpcmSubsectionsBetween ? "ADPCM subsections between" : "adjacent");
        const Manager source = newManager();
        auto ssg = std::make_unique<InstrumentSSG>(0, "ssg", source.get());
        ssg->setPitchEnabled(true);
        // The pan below is also number 2, so neither the id nor the record number tells the two
        // apart. Only the values do: 130 for the pitch and 1 for the pan.
        ssg->setPitchNumber(2);
        source->adoptInstrument(std::move(ssg));
        auto adpcm = std::make_unique<InstrumentADPCM>(1, "adpcm", source.get());
        adpcm->setSampleNumber(6);
        adpcm->setPanEnabled(true);
        adpcm->setPanNumber(2);
        source->adoptInstrument(std::move(adpcm));
        source->setPitchSSGSequenceData(2, 0, 130);
        source->setPanADPCMSequenceData(2, 0, 1);
        // Sample data adds an ADPCM subsection between the pitch and the pan; without it the two
        // 0x34 subsections are neighbours.
        if (adpcmSubsectionsBetween) source->storeSampleADPCMRawSample(6, {6});

        const ByteBuffer image = exportBank(source, {0, 1});
        const ByteBuffer data = propertyDataOf(image);
        // With no FM data and no other SSG property edited, the SSG pitch comes first.
        EXPECT_EQ(data.readUint8(0), 0x34);
        const std::unique_ptr<AbstractBank> bank = loadBank(image);
        const Manager target = newManager();
        const auto pitch = importAt<InstrumentSSG>(*bank, 0, target, 0);
        const auto pan = importAt<InstrumentADPCM>(*bank, 1, target, 1);
        EXPECT_EQ(target->getPitchSSGSequence(pitch->getPitchNumber())[0].data, 130);
        EXPECT_EQ(target->getPanADPCMSequence(pan->getPanNumber())[0].data, 1);
        EXPECT_EQ(soundOf(target, 1), soundOf(source, 1));
    }
    // A lone 0x34 subsection followed by the ADPCM ones is the SSG pitch.
    const Manager source = newManager();
    addSSG(*source, 0);
    addADPCM(*source, 1);
    // With the pan off its subsection is not written, so the single 0x34 left must not be taken
    // for a pan because ADPCM data follows.
    source->setInstrumentADPCMPanEnabled(1, false);
    const std::unique_ptr<AbstractBank> bank = loadBank(exportBank(source, {0, 1}));
    const Manager target = newManager();
    importAt(*bank, 0, target, 0);
    EXPECT_EQ(soundOf(target, 0), soundOf(source, 0));
}

TEST(HqbIO, ReadsOlderBanksAndRefusesNewerOnes)
{
    const auto empty = [](Bytes&) {};
    // Versions are packed one byte per part, so 0x10301 is 1.3.1, just above 1.3.0. It is refused
    // on its number alone, with both sections empty.
    EXPECT_THROW(loadBank(bankFile(0x10301, 0, empty, empty)), io::FileVersionError);

    // 1.2.0: no FM, ADPCM or key pans; 6-byte ADPCM envelope units.
    const ByteBuffer old = bankFile(
        0x10200, 3,
        [](Bytes& b) {
            record(b, 3, 0, [](Bytes& r) {
                r.u8(0).u8(0x80);
                for (int i = 0; i < 38; ++i)
                    r.u8(0x80);
                // The 0x1F is expected to come back as envelope reset enabled for each FM operator
                // target.
                r.u8(0x80).u8(0x80).u8(0x1F);
                for (int i = 0; i < 8; ++i)
                    r.u8(0x80);
            });
            record(b, 4, 2, [](Bytes& r) { r.u8(0).u8(5).u8(0x80).u8(0x80); });
            // Two keys of three bytes each: key, sample and signed pitch. Newer records add a pan
            // byte per key, so reading one here would shift the second key.
            record(b, 5, 3, [](Bytes& r) { r.u8(2).u8(36).u8(0).i8(-2).u8(37).u8(0).i8(2); });
        },
        [](Bytes& p) {
            // ADPCM envelope 5, the one record 4 refers to. Its two units are 90 and 80, each
            // followed by 4 bytes the reader has to skip; without the skip, units[1] would be
            // 0xEEEE instead of 80.
            p.u8(0x41).u8(1).u8(5).framed(
                2, [](Bytes& r) { r.u16(2).u16(90).u32(0xEEEEEEEE).u16(80).u32(0xEEEEEEEE).u16(0).u8(0); });
        });
    const std::unique_ptr<AbstractBank> bank = loadBank(old);
    const Manager target = newManager();
    const auto fm = importAt<InstrumentFM>(*bank, 0, target, 0);
    EXPECT_FALSE(fm->getPanEnabled());
    for (FMOperatorTarget t : fmOperatorTargets())
        EXPECT_TRUE(fm->getEnvelopeResetEnabled(t));
    const auto adpcm = importAt<InstrumentADPCM>(*bank, 1, target, 1);
    EXPECT_FALSE(adpcm->getPanEnabled());
    ASSERT_TRUE(adpcm->getEnvelopeEnabled());
    const auto units = target->getEnvelopeADPCMSequence(adpcm->getEnvelopeNumber());
    ASSERT_EQ(units.size(), 2u);
    EXPECT_EQ(units[1].data, 80);
    const auto kit = importAt<InstrumentDrumkit>(*bank, 2, target, 2);
    EXPECT_EQ(kit->getAssignedKeys(), (std::vector<int>{36, 37}));
    // A record without pans gives each key the value 3.
    EXPECT_EQ(kit->getPan(36), 3);
    EXPECT_EQ(kit->getPan(37), 3);
    EXPECT_EQ(kit->getPitch(36), -2);
}

// The bank numbers its versions on its own: each rule of older banks flips at
// its version, and the rules a bank never had stay as a 1.6.0 module reads.
TEST(HqbIO, OlderBankRulesChangeAtTheirOwnVersions)
{
    // The list holds both sides of each change: 1.0.0 to 1.0.1 for the tone/noise order, 1.0.1 to
    // 1.0.2 for the strict pitch type, and the last 1.2 values to 1.3.0 for the envelope units and
    // pans.
    for (uint32_t version : {0x10000u, 0x10001u, 0x10002u, 0x10201u, 0x10299u, 0x10300u}) {
        SCOPED_TRACE(version);
        const io::PropertyReadRules rules = io::HqbIO::propertyReadRules(version);
        EXPECT_EQ(rules.toneNoiseReversed, version < 0x10001);
        EXPECT_EQ(rules.arpeggioPitchTypeStrict, version >= 0x10002);
        EXPECT_EQ(rules.adpcmEnvelopeUnitsWide, version < 0x10300);
        EXPECT_TRUE(rules.arpeggioPitchTypeByte);
        EXPECT_FALSE(rules.arpeggioPitchUnitsWide || rules.operatorSequenceUnitsWide || rules.toneNoiseUnitsWide ||
                     rules.ssgExtendUnitsOld);
        const io::InstrumentSectionRules records = io::HqbIO::instrumentRules(version);
        EXPECT_TRUE(records.fmOperatorArpeggioPitch);
        EXPECT_EQ(records.pans, version >= 0x10300);
    }
}

TEST(HqbIO, RefusesDamagedBanksAtTheirPosition)
{
    const Manager source = newManager();
    addFM(*source, 1);
    const ByteBuffer image = exportBank(source, {1});
    const size_t propertyId = 32 + image.readUint32(32);
    // The error names the start of the identifier and not the changed byte: 5 lies in the
    // signature at 0, and 27 lies in "INSTRMNT" at 24.
    for (auto [pos, expected] :
         {std::pair{size_t{5}, uint64_t{0}}, {size_t{27}, uint64_t{24}}, {propertyId + 2, uint64_t{propertyId}}}) {
        // Each case damages a new copy, so that an earlier fault cannot hide a later one.
        ByteBuffer damaged = image;
        damaged.writeUint8(pos, '!');
        EXPECT_EQ(corruptionAt([&] { loadBank(damaged); }, FileType::BANK), expected) << pos;
    }

    // A type above 3 is found when the instrument is imported, in its record.
    ByteBuffer badType = image;
    // The first record starts at 37, after the section length at 32 and the count byte at 36. Its
    // number, length and name length take 9 bytes and "FM lead" takes 7, so the type is at 53.
    const size_t typePos = 37 + 9 + std::string("FM lead").size();
    badType.writeUint8(typePos, 4);
    const std::unique_ptr<AbstractBank> bank = loadBank(badType);
    const Manager target = newManager();
    // The position counts from the start of the record and points just past the byte read: the
    // type is byte 16 of the record, so 17 is reported.
    EXPECT_EQ(corruptionAt([&] { bank->loadInstrument(0, target, 0); }, FileType::BANK), typePos - 37 + 1);
}

TEST(HqbIO, AnImportWithoutFreePropertiesFailsAtTheReferenceAndChangesNothing)
{
    const Manager source = newManager();
    addFM(*source, 1);
    addDrumkit(*source, 2);
    const std::unique_ptr<AbstractBank> bank = loadBank(exportBank(source, {1, 2}));
    // Offsets of the type byte within a record: 16 for the FM instrument and 12 for the kit.
    const size_t fmType = 9 + std::string("FM lead").size();
    const size_t kitType = 9 + std::string("kit").size();

    // Every LFO in use; then every pitch; then every sample but one, so the kit's
    // first sample finds one and its second none.
    const Manager noLFO = newManager(false);
    // Each instrument holds an LFO of its own, so not one is left, while the instruments share an
    // envelope and leave others free.
    for (int n = 0; n < InstrumentsManager::slotCount; ++n) {
        auto fm = std::make_unique<InstrumentFM>(n, "", noLFO.get());
        fm->setLFOEnabled(true);
        fm->setLFONumber(n);
        noLFO->adoptInstrument(std::move(fm));
    }
    const Manager noPitch = newManager(false);
    for (int n = 0; n < InstrumentsManager::slotCount; ++n) {
        auto fm = std::make_unique<InstrumentFM>(n, "", noPitch.get());
        fm->setPitchEnabled(FMOperatorTarget::OP4, true);
        fm->setPitchNumber(FMOperatorTarget::OP4, n);
        noPitch->adoptInstrument(std::move(fm));
    }
    const Manager oneSample = newManager(false);
    // Stops one short, which leaves sample 127 as the only free one.
    for (int n = 0; n < InstrumentsManager::slotCount - 1; ++n) {
        auto adpcm = std::make_unique<InstrumentADPCM>(n, "", oneSample.get());
        adpcm->setSampleNumber(n);
        oneSample->adoptInstrument(std::move(adpcm));
    }

    struct Case
    {
        const char* what;
        Manager manager;
        size_t index;
        size_t position;
    };
    // The positions are 19, 59 and 20, each just past the reference that could not be met. In the
    // kit the count, key and sample bytes follow the type, so the first sample ends at 16, and a
    // key record of 4 bytes puts the second at 20.
    for (const Case& c : {Case{"LFO", noLFO, 0, fmType + 3}, Case{"pitch", noPitch, 0, fmType + 43},
                          Case{"second kit sample", oneSample, 1, kitType + 4 + 4}}) {
        SCOPED_TRACE(c.what);
        // The lowest unused envelope, and the one free sample, edited: what the
        // manager's own search would reset on the way under loose reuse.
        c.manager->setEnvelopeFMParameter(1, FMEnvelopeParameter::AL, 3);
        c.manager->storeSampleADPCMRawSample(127, {1});
        const std::vector<char> before = stateOf(*c.manager);
        EXPECT_EQ(corruptionAt([&] { bank->loadInstrument(c.index, c.manager, 127); }, FileType::BANK), c.position);
        // By the time a reference fails, earlier ones in the record have already found a place, so
        // the import must not write or reset anything until all of them have.
        EXPECT_EQ(stateOf(*c.manager), before);
    }
}

TEST(HqbIO, BankQueriesCheckTheirIndex)
{
    const Manager source = newManager();
    addSSG(*source, 12);
    const std::unique_ptr<AbstractBank> bank = loadBank(exportBank(source, {12}));
    EXPECT_EQ(bank->getNumInstruments(), 1u);
    // Index 1 equals the size, the first value out of range.
    EXPECT_THROW(bank->getInstrumentIdentifier(1), std::out_of_range);
    EXPECT_THROW(bank->getInstrumentName(1), std::out_of_range);
    EXPECT_THROW(bank->loadInstrument(1, newManager(), 0), std::out_of_range);

    // Built from numbers and names alone, with no image behind it. The queries work, but loading
    // throws even for the valid index 0.
    const HqBank choice({3, 12}, {"a", "b"});
    EXPECT_EQ(choice.getNumInstruments(), 2u);
    EXPECT_EQ(choice.getInstrumentIdentifier(1), "12");
    EXPECT_EQ(choice.getInstrumentName(0), "a");
    EXPECT_THROW(choice.loadInstrument(0, newManager(), 0), std::out_of_range);

    ByteBuffer untouched;
    untouched.appendUint8(1);
    // Instrument 13 does not exist in the source. The export must fail before it appends anything,
    // so the one byte already in the buffer stays alone.
    EXPECT_THROW(io::HqbIO().save(untouched, source, {12, 13}), std::invalid_argument);
    EXPECT_EQ(untouched.size(), 1u);
}

TEST(HqbIO, AKitSettingTheRecordsCannotHoldFailsTheExportAsABankError)
{
    const Manager source = newManager();
    addDrumkit(*source, 4);
    source->setInstrumentDrumkitPitch(4, 1, 200);  // beyond the signed byte of a key record
    ByteBuffer untouched;
    untouched.appendUint8(1);
    try {
        io::HqbIO().save(untouched, source, {4});
        ADD_FAILURE() << "saved";
    } catch (const io::FileIOError& e) {
        EXPECT_EQ(e.getFileType(), FileType::BANK);
        // FileCorruptionError is for damaged input; here the instrument itself does not fit, so
        // the error must be a FileIOError of another kind.
        EXPECT_EQ(dynamic_cast<const io::FileCorruptionError*>(&e), nullptr);
    }
    EXPECT_EQ(untouched.size(), 1u);
}

TEST(HqbIO, IsTheFirstBankFormat)
{
    BankIOManager& formats = BankIOManager::getInstance();
    EXPECT_EQ(formats.getLoadFilterList().front(), "HalvorQuintet bank (*.hqb)");
    EXPECT_EQ(formats.getSaveFilterList(), (std::vector<std::string>{"HalvorQuintet bank (*.hqb)", "All files (*)"}));
    const Manager source = newManager();
    addADPCM(*source, 0);
    ByteBuffer image;
    // No path is passed to saveBank(), and the result must match a direct HqbIO export byte for
    // byte.
    formats.saveBank(image, source, {0});
    EXPECT_EQ(image.toVector(), exportBank(source, {0}).toVector());
    // The upper-case extension also finds the format on loading.
    EXPECT_EQ(formats.loadBank(image, "banks/Drums.HQB")->getInstrumentName(0), "ADPCM voice");
}
}  // namespace
