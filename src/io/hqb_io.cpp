/*
 * Writes chosen instruments with the properties they use to a bank, and reads them back in two
 * stages. load() checks the header and cuts the file into instrument records and one block of
 * property data, without decoding either beyond numbers and names. loadInstrument() later decodes
 * one record, finds its properties through a directory of the block, and fills a scratch manager
 * before anything goes to the real one. The order in which save() writes the property kinds
 * matters to the reader, because two kinds share one stored id.
 */
#include "io/hqb_io.hpp"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include "instrument/instruments_manager.hpp"
#include "io/bounded_reader.hpp"
#include "io/file_io_error.hpp"
#include "io/hq_bank.hpp"
#include "io/staged_instrument.hpp"
#include "io/stored_sequence_kind.hpp"
#include "io/write_checks.hpp"

namespace io
{
namespace
{
namespace kind = property_kind;

constexpr FileType bankFile = FileType::BANK;
const std::string magic = "HalvorQuintetBnk";
// The 16 bytes of magic, 4 of length and 4 of version end at 24; the section's 8-byte id follows,
// then this length field.
constexpr size_t instrumentLengthPos = 32;

std::shared_ptr<InstrumentsManager> lockManager(const std::weak_ptr<InstrumentsManager>& manager)
{
    // The returned shared pointer keeps the manager alive for as long as the caller holds it.
    auto locked = manager.lock();
    if (!locked) throw std::invalid_argument("HqbIO: the instruments manager is gone");
    return locked;
}

// The bank stores the ADPCM pan under the SSG pitch's id.
uint8_t storedIdOf(uint8_t kindId) { return kindId == kind::panADPCM ? kind::pitchSSG : kindId; }

// ---- Writing ----

void writeKind(ByteBuffer& out, const InstrumentsManager& manager, uint8_t kindId, const std::vector<int>& candidates,
               const std::set<int>& usedByChosen)
{
    std::vector<int> kept;
    std::copy_if(candidates.begin(), candidates.end(), std::back_inserter(kept),
                 [&usedByChosen](int n) { return usedByChosen.count(n) != 0; });
    // A kind without records gets no subsection at all, not one with a count of 0.
    if (kept.empty()) return;
    out.appendUint8(storedIdOf(kindId));
    out.appendUint8(static_cast<uint8_t>(kept.size()));  // at most 128 numbers
    for (int n : kept) {
        out.appendUint8(static_cast<uint8_t>(n));
        writePropertyRecord(out, manager, kindId, n, bankFile);
    }
}

// What the module file would store of each kind, kept only where a chosen
// instrument uses it.
void writeProperties(ByteBuffer& out, const InstrumentsManager& manager, const std::vector<int>& chosen)
{
    // Keyed by the kind's own id, not the stored one, so the numbers of SSG pitches and ADPCM pans
    // are not mixed.
    std::map<uint8_t, std::set<int>> used;
    for (int number : chosen) {
        forEachUsedProperty(*manager.getInstrumentSharedPtr(number),
                            [&used](uint8_t kindId, int n) { used[kindId].insert(n); });
    }
    writeKind(out, manager, kind::envelopeFM, manager.getEditedEnvelopeFMIndices(), used[kind::envelopeFM]);
    writeKind(out, manager, kind::lfoFM, manager.getEditedLFOFMIndices(), used[kind::lfoFM]);
    // The sequences are written in two passes around the ADPCM sample, which has no entry of its
    // own among them. holdsKind relies on the resulting order, so moving a kind across the sample
    // changes how 0x34 subsections are read.
    for (const StoredSequenceKind& sequence : storedSequenceKinds()) {
        if (sequence.id < kind::sampleADPCM)
            writeKind(out, manager, sequence.id, sequence.usedOrEditedIndices(manager), used[sequence.id]);
    }
    writeKind(out, manager, kind::sampleADPCM, manager.getEditedSampleADPCMIndices(), used[kind::sampleADPCM]);
    for (const StoredSequenceKind& sequence : storedSequenceKinds()) {
        if (sequence.id > kind::sampleADPCM)
            writeKind(out, manager, sequence.id, sequence.usedOrEditedIndices(manager), used[sequence.id]);
    }
}

// ---- Reading the property data ----

struct StoredRecord
{
    int number;
    // Offset in the property data of the record's length field, not of its content.
    size_t lengthPos;
};

struct StoredSubsection
{
    uint8_t id;
    std::vector<StoredRecord> records;
};

// Lists the records without decoding them, stepping over each by its length. In a block that
// starts with id, count and number, the first record's lengthPos is 3.
std::vector<StoredSubsection> readDirectory(const ByteBuffer& propertyData)
{
    std::vector<StoredSubsection> directory;
    BoundedReader in(propertyData, bankFile);
    while (!in.atEnd()) {
        StoredSubsection subsection{in.readUint8(), {}};
        const int count = in.readUint8();
        for (int i = 0; i < count; ++i) {
            const int number = in.readUint8();
            subsection.records.push_back({number, in.position()});
            in.readFramed(kind::lengthFieldWidth(subsection.id));
        }
        directory.push_back(std::move(subsection));
    }
    return directory;
}

// An ADPCM pan is not matched here, since it is stored under the SSG pitch's id.
bool isADPCMSubsection(uint8_t id) { return id >= kind::sampleADPCM && id <= kind::pitchADPCM; }

// Which of the two kinds that share the id 0x34 a 0x34 subsection holds. The
// writer puts the SSG pitch before the ADPCM kinds and the ADPCM pan after
// them, last of all: so one that follows an ADPCM subsection, or the last of
// two, is the pan, and the first of two, or one followed by an ADPCM
// subsection, the pitch. A lone one with no ADPCM subsection on either side
// serves both; only the kind the bank's instruments use is ever asked for.
bool holdsKind(const std::vector<StoredSubsection>& directory, size_t index, uint8_t kindId)
{
    auto adpcmIn = [&directory](size_t begin, size_t end) {
        return std::any_of(directory.begin() + static_cast<std::ptrdiff_t>(begin),
                           directory.begin() + static_cast<std::ptrdiff_t>(end),
                           [](const StoredSubsection& s) { return isADPCMSubsection(s.id); });
    };
    auto sharesId = [](const StoredSubsection& s) { return s.id == kind::pitchSSG; };
    // The subsection at index itself is left out of both ranges.
    const bool adpcmBefore = adpcmIn(0, index);
    const bool adpcmAfter = adpcmIn(index + 1, directory.size());
    const auto shared = std::count_if(directory.begin(), directory.end(), sharesId);
    const bool last =
        std::none_of(directory.begin() + static_cast<std::ptrdiff_t>(index) + 1, directory.end(), sharesId);
    const bool lastOfSeveral = last && shared >= 2;
    // For pitch, sample, pan (0x34, sample, 0x34), index 0 has no ADPCM before it and is not the
    // last, so it is the pitch; index 2 has the sample before it, so it is the pan. With a single
    // 0x34 and nothing else, both this test and the next one hold.
    if (kindId == kind::panADPCM) return adpcmBefore || lastOfSeveral || (shared == 1 && !adpcmAfter);
    return !adpcmBefore && !lastOfSeveral;
}

// Gives the lengthPos of the first matching record, so a number stored twice resolves to the
// earlier one. Nothing found is a normal result: the caller then leaves the property at its
// defaults.
std::optional<size_t> findRecord(const std::vector<StoredSubsection>& directory, uint8_t kindId, int number)
{
    const uint8_t storedId = storedIdOf(kindId);
    for (size_t i = 0; i < directory.size(); ++i) {
        if (directory[i].id != storedId) continue;
        if (storedId == kind::pitchSSG && !holdsKind(directory, i, kindId)) continue;
        for (const StoredRecord& record : directory[i].records) {
            if (record.number == number) return record.lengthPos;
        }
    }
    return std::nullopt;
}

// Where a record asks for the property that finds no free number: just past
// its reference byte; every FM arpeggio at the ALL arpeggio, every FM pitch at
// the ALL pitch, a drum-kit sample at the key's sample byte.
size_t failurePosition(InstrumentType type, size_t typePos, uint8_t kindId, int ordinal, bool keyPans)
{
    // The first byte after the instrument type; the offsets below count from here.
    const size_t body = typePos + 1;
    switch (type) {
    case InstrumentType::FM:
        if (kindId == kind::envelopeFM) return body + 1;
        if (kindId == kind::lfoFM) return body + 2;
        // One byte per operator sequence, in id order: the first gives body + 3, the next body +
        // 4.
        if (kindId <= kind::lastOperatorSequence) return body + 3 + (kindId - kind::firstOperatorSequence);
        if (kindId == kind::arpeggioFM) return body + 41;
        if (kindId == kind::pitchFM) return body + 42;
        return body + 52;
    case InstrumentType::SSG:
        return body + 1 + (kindId - kind::waveformSSG);
    case InstrumentType::ADPCM:
        return body + 1 + (kindId - kind::sampleADPCM);
    case InstrumentType::DRUMKIT:
        // A key takes 4 bytes with pans and 3 without, and kindId plays no part. With pans,
        // ordinal 2 gives body + 1 + 8 + 2 = body + 11.
        return body + 1 + static_cast<size_t>(ordinal) * (keyPans ? 4 : 3) + 2;
    }
    return body;
}
}  // namespace

HqbIO::HqbIO() : AbstractBankIO("hqb", "HalvorQuintet bank", true, true) {}

PropertyReadRules HqbIO::propertyReadRules(uint32_t version)
{
    // Each rule has its own version threshold. Version 0x10200, for example, has tone and noise
    // not reversed, wide envelope units and strict arpeggio and pitch types.
    PropertyReadRules rules;
    rules.toneNoiseReversed = version < 0x10001;
    rules.adpcmEnvelopeUnitsWide = version < 0x10300;
    rules.arpeggioPitchTypeStrict = version >= 0x10002;
    return rules;
}

InstrumentSectionRules HqbIO::instrumentRules(uint32_t version)
{
    InstrumentSectionRules rules;
    rules.fmOperatorArpeggioPitch = true;
    // This flag also sets the size of a drum-kit key in failurePosition, so both must come from
    // the same version.
    rules.pans = version >= 0x10300;
    return rules;
}

void HqbIO::save(ByteBuffer& container, std::weak_ptr<InstrumentsManager> instrumentsManager,
                 const std::vector<int>& instrumentNumbers) const
{
    const std::shared_ptr<InstrumentsManager> manager = lockManager(instrumentsManager);
    // The records go in ascending order; a number chosen twice is written once.
    std::vector<int> chosen = instrumentNumbers;
    std::sort(chosen.begin(), chosen.end());
    chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
    // All numbers are checked before anything is written, because writeProperties dereferences the
    // instrument pointers without a test.
    for (int number : chosen) {
        if (!manager->getInstrumentSharedPtr(number))
            throw std::invalid_argument("HqbIO: no instrument to export at number " + std::to_string(number));
    }

    // The bank is built apart and appended at the end, so an exception on the way leaves the
    // caller's container as it was.
    ByteBuffer image;
    image.appendString(magic);
    // Placeholder for the length at offset 16, filled in once the size is known.
    image.appendUint32(0);
    image.appendUint32(fileVersion);
    writeInstrumentSection(image, *manager, chosen, bankFile);
    image.appendString("INSTPROP");
    const size_t propertyLength = openLength(image, 4);
    writeProperties(image, *manager, chosen);
    closeLength(image, propertyLength, 4, bankFile);
    requireStorable(fitsUint32(image.size() - 16), "The bank is too large to be saved.", bankFile);
    // The length counts from its own field to the end: an image of 100 bytes stores 84. The check
    // above must come first, as the cast would cut off a larger value.
    image.writeUint32(16, static_cast<uint32_t>(image.size() - 16));
    container.appendByteBuffer(image);
}

bool HqbIO::hasSignature(const ByteBuffer& container)
{
    // The size is tested first, so a container shorter than the magic gives false without being
    // read.
    return container.size() >= magic.size() && container.readString(0, magic.size()) == magic;
}

std::unique_ptr<AbstractBank> HqbIO::load(const ByteBuffer& container) const
{
    const uint32_t version = readInstrumentFileHeader(container, magic, fileVersion, bankFile);
    BoundedReader file(container, bankFile);
    file.seek(instrumentLengthPos);
    BoundedReader section = file.readFramed(4);
    // Reading the frame moved the file reader past the instrument section, to where the property
    // section's id has to be.
    const size_t propertyIdPos = file.position();

    std::vector<int> numbers;
    std::vector<std::string> names;
    std::vector<ByteBuffer> records;
    const int count = section.readUint8();
    for (int i = 0; i < count; ++i) {
        const size_t recordPos = section.position();
        numbers.push_back(section.readUint8());
        BoundedReader record = section.readFramed(4);
        names.push_back(record.readString(record.readUint32()));
        // The kept record runs from its number byte to the end of its body, the layout
        // loadInstrument expects. Positions count from the start of the container, so they can be
        // used on it directly.
        records.push_back(container.getSubContainer(recordPos, section.position() - recordPos));
    }

    requireSectionId(container, propertyIdPos, "INSTPROP", bankFile);
    file.seek(propertyIdPos + 8);
    const BoundedReader properties = file.readFramed(4);
    // Starts after the section's length field, so the directory's offsets count from the first
    // subsection's id.
    ByteBuffer propertyData = container.getSubContainer(properties.position(), properties.remaining());
    return std::make_unique<HqBank>(std::move(numbers), std::move(names), std::move(records), std::move(propertyData),
                                    version);
}

std::unique_ptr<AbstractInstrument> HqbIO::loadInstrument(const ByteBuffer& record, const ByteBuffer& propertyData,
                                                          std::weak_ptr<InstrumentsManager> instrumentsManager,
                                                          int instrumentNumber, uint32_t version)
{
    const std::shared_ptr<InstrumentsManager> manager = lockManager(instrumentsManager);

    BoundedReader in(record, bankFile);
    in.skip(1);  // the number the instrument had in its module
    BoundedReader body = in.readFramed(4);
    const std::string name = body.readString(body.readUint32());
    // Offset within this record, not within the bank file. For the name "Bass" it is 13: 1 byte of
    // number, 4 of record length, 4 of name length and 4 of text.
    const size_t typePos = body.position();

    // Everything is read into the scratch manager first; the real one is not used until moveInto,
    // so a record that fails to decode leaves it unchanged.
    StagedInstrument staged(bankFile);
    const InstrumentSectionRules instrumentSectionRules = instrumentRules(version);
    const std::unique_ptr<AbstractInstrument> instrument =
        readInstrumentBody(body, staged.properties(), instrumentNumber, name, instrumentSectionRules);

    // Each stored property once, at its stored number in the scratch manager; one
    // the writer left out (it held its defaults) stays at the defaults there.
    const std::vector<StoredSubsection> directory = readDirectory(propertyData);
    const PropertyReadRules rules = propertyReadRules(version);
    std::set<std::pair<uint8_t, int>> read;
    forEachUsedProperty(*instrument, [&](uint8_t kindId, int n) {
        // A property can be used more than once, as when several drum-kit keys share a sample;
        // later uses are skipped. The pair holds the kind's own id, so SSG pitch 3 and ADPCM pan 3
        // are separate entries.
        if (!read.insert({kindId, n}).second) return;
        if (const std::optional<size_t> pos = findRecord(directory, kindId, n)) {
            BoundedReader stored(propertyData, bankFile, *pos, propertyData.size());
            readPropertyRecord(stored, staged.properties(), kindId, n, rules);
        }
    });

    const InstrumentType type = instrument->getType();
    // Translates the use that could not be placed into a position in the record. The property's
    // number is ignored, as only the kind and the ordinal decide the place.
    return staged.moveInto(*instrument, *manager, [&](uint8_t kindId, int, int ordinal) {
        return failurePosition(type, typePos, kindId, ordinal, instrumentSectionRules.pans);
    });
}

// Compares ids as stored and does not consult holdsKind, so 0x34 gives the first record with that
// number in either kind.
size_t HqbIO::findPropertyOffset(const ByteBuffer& propertyData, int kindId, int number)
{
    for (const StoredSubsection& subsection : readDirectory(propertyData)) {
        if (subsection.id != kindId) continue;
        for (const StoredRecord& stored : subsection.records) {
            // Points past the length field, at the record's content, unlike findRecord, which
            // gives the length field itself.
            if (stored.number == number) return stored.lengthPos + kind::lengthFieldWidth(subsection.id);
        }
    }
    return noRecord;
}
}  // namespace io
