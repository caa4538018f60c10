/*
 * Decodes instrument and bank images from raw bytes, reporting failures as result codes. Both
 * readers take the signature first, since the version it yields decides how the following bytes
 * are laid out. A cursor then moves forward through the image, so the order of the reads is the
 * order of the format. The bank reader compares the size promised by the counts with the bytes
 * left before it allocates anything, and the record loops rely on that check.
 */
#include "io/wopn2.hpp"

#include <algorithm>
#include <cstring>
#include <new>

namespace wopn2
{
namespace
{
// Ten characters and the closing NUL, which is compared as part of the signature.
constexpr size_t signatureSize = 11;
const char instrumentSignature[signatureSize] = "WOPN2-INST";
const char instrumentSignatureVersioned[signatureSize] = "WOPN2-IN2T";
const char bankSignature[signatureSize] = "WOPN2-BANK";
const char bankSignatureVersioned[signatureSize] = "WOPN2-B2NK";

// The format mixes byte orders: the version is little-endian, while counts, note offsets and
// delays are big-endian.
uint16_t bigEndian16(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }
uint16_t littleEndian16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// Walks the image; every take is preceded by a check of what remains.
class Cursor
{
public:
    Cursor(const uint8_t* newData, size_t newSize) : data(newData), size(newSize) {}
    // Comparing with the remainder avoids the overflow that pos + n could have. It needs pos <=
    // size, which holds as long as no take goes past a successful check.
    bool has(size_t n) const { return n <= size - pos; }
    // Does no check of its own; the caller must have covered these bytes with has() or
    // remaining().
    const uint8_t* take(size_t n)
    {
        const uint8_t* p = data + pos;
        pos += n;
        return p;
    }
    size_t remaining() const { return size - pos; }

private:
    const uint8_t* data;
    size_t size;
    size_t pos = 0;
};

// The signature (plain form: version 1) and, in the versioned form, the
// version; SUCCESS leaves the cursor after them.
int readSignature(Cursor& in, const char* plain, const char* versioned, uint16_t& version)
{
    if (!in.has(signatureSize)) return UNEXPECTED_END;
    const uint8_t* signature = in.take(signatureSize);
    // The plain form has no version field, so the cursor stops after 11 bytes here and after 13 in
    // the versioned form.
    if (std::memcmp(signature, plain, signatureSize) == 0) {
        version = 1;
        return SUCCESS;
    }
    if (std::memcmp(signature, versioned, signatureSize) != 0) return BAD_SIGNATURE;
    if (!in.has(2)) return UNEXPECTED_END;
    version = littleEndian16(in.take(2));
    return version > latestVersion ? NEWER_VERSION : SUCCESS;
}

std::string readName(const uint8_t* p)
{
    // A name that fills the whole field has no NUL; find then returns the field's end and all of
    // it is kept.
    const uint8_t* end = std::find(p, p + nameLength, 0);
    return std::string(p, end);
}

size_t recordSize(uint16_t version) { return version >= 2 ? recordSizeWithDelays : recordSizeWithoutDelays; }

void markBlank(std::vector<BankRecord>& banks)
{
    for (BankRecord& bank : banks) {
        for (InstrumentRecord& record : bank.instruments)
            record.flags |= blankFlag;
    }
}

void readRecords(Cursor& in, std::vector<BankRecord>& banks, uint16_t count, uint16_t version)
{
    // Runs over the file's count, not the vector's size. With a count of 0 the placeholder bank
    // from allocateBank consumes no bytes and keeps its blank flags.
    for (size_t b = 0; b < count; ++b) {
        for (InstrumentRecord& record : banks[b].instruments) {
            readInstrumentRecord(record, in.take(recordSize(version)), version, true);
        }
    }
}
}  // namespace

// The caller must supply a full record for the version and the withDelays choice. Operator blocks
// of 7 bytes start at 37, 44, 51 and 58, so the delays follow at 65.
void readInstrumentRecord(InstrumentRecord& record, const uint8_t* data, uint16_t version, bool withDelays)
{
    record.name = readName(data);
    // The cast restores the sign: bytes FF F4 give -12.
    record.noteOffset = static_cast<int16_t>(bigEndian16(data + 32));
    record.percussionKey = data[34];
    record.feedbackAlgorithm = data[35];
    record.lfoSensitivity = data[36];
    for (size_t k = 0; k < 4; ++k)
        std::copy_n(data + 37 + 7 * k, 7, record.operators[k].begin());
    // Cleared first, so a record that is read into again keeps no old flags or delays.
    record.flags = 0;
    record.keyOnDelay = 0;
    record.keyOffDelay = 0;
    if (version > 1 && withDelays) {
        record.keyOnDelay = bigEndian16(data + 65);
        record.keyOffDelay = bigEndian16(data + 67);
        // In version 2, two zero delays mark an unused program.
        if (record.keyOnDelay == 0 && record.keyOffDelay == 0 && version == 2) record.flags |= blankFlag;
    }
}

int readInstrument(InstrumentFile& file, const uint8_t* data, size_t size)
{
    if (!data || size == 0) return NO_DATA;
    Cursor in(data, size);
    uint16_t version = 0;
    // A nonzero code counts as failure, so this test depends on SUCCESS being 0.
    if (int code = readSignature(in, instrumentSignature, instrumentSignatureVersioned, version)) return code;
    // One check covers both takes below: the percussion byte and the record.
    if (!in.has(1 + recordSizeWithoutDelays)) return UNEXPECTED_END;
    file.version = version;
    file.percussion = *in.take(1);
    // Instrument files carry no delays, whatever their version.
    readInstrumentRecord(file.instrument, in.take(recordSizeWithoutDelays), version, false);
    return SUCCESS;
}

// Gives each kind at least one bank, even for a count of 0; that extra bank has its instruments
// flagged blank. Returns null when memory runs out, which readBank turns into OUT_OF_MEMORY.
std::unique_ptr<BankFile> allocateBank(uint16_t melodicCount, uint16_t percussionCount)
{
    try {
        auto bank = std::make_unique<BankFile>();
        bank->melodicCount = std::max<uint16_t>(melodicCount, 1);
        bank->percussionCount = std::max<uint16_t>(percussionCount, 1);
        bank->melodic.resize(bank->melodicCount);
        bank->percussion.resize(bank->percussionCount);
        if (melodicCount == 0) markBlank(bank->melodic);
        if (percussionCount == 0) markBlank(bank->percussion);
        return bank;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

std::unique_ptr<BankFile> readBank(const uint8_t* data, size_t size, int* code)
{
    int ignored = SUCCESS;
    // Bound to a local when the caller passes no code pointer, so the paths below can assign it
    // without testing.
    int& result = code ? *code : ignored;
    result = SUCCESS;
    if (!data || size == 0) {
        result = NO_DATA;
        return nullptr;
    }
    Cursor in(data, size);
    uint16_t version = 0;
    if ((result = readSignature(in, bankSignature, bankSignatureVersioned, version)) != SUCCESS) return nullptr;
    // Two 2-byte counts and the LFO byte.
    if (!in.has(5)) {
        result = UNEXPECTED_END;
        return nullptr;
    }
    const uint16_t melodicCount = bigEndian16(in.take(2));
    const uint16_t percussionCount = bigEndian16(in.take(2));
    const uint8_t lfo = *in.take(1);

    // Everything the counts promise must be in the file before a bank is made.
    const size_t banks = static_cast<size_t>(melodicCount) + percussionCount;
    const size_t headerBytes = (version == 2) ? banks * bankHeaderSize : 0;
    const size_t recordBytes = banks * programsPerBank * recordSize(version);
    // The headers are compared first, so the subtraction after them cannot wrap below zero.
    if (in.remaining() < headerBytes || in.remaining() - headerBytes < recordBytes) {
        result = UNEXPECTED_END;
        return nullptr;
    }

    std::unique_ptr<BankFile> bank = allocateBank(melodicCount, percussionCount);
    if (!bank) {
        result = OUT_OF_MEMORY;
        return nullptr;
    }
    bank->version = version;
    // A byte of 0x1B gives frequency 11 and, in version 2, chip flag 1.
    bank->lfoFrequency = lfo & 0x0F;
    if (version == 2) {
        bank->chipFlag = (lfo >> 4) & 0x01;
        auto readHeaders = [&](std::vector<BankRecord>& records, uint16_t count) {
            for (size_t b = 0; b < count; ++b) {
                const uint8_t* header = in.take(bankHeaderSize);
                records[b].name = readName(header);
                records[b].lsb = header[32];
                records[b].msb = header[33];
            }
        };
        // The headers of both kinds come before any record, so these four reads cannot be
        // regrouped by kind.
        readHeaders(bank->melodic, melodicCount);
        readHeaders(bank->percussion, percussionCount);
    }
    readRecords(in, bank->melodic, melodicCount, version);
    readRecords(in, bank->percussion, percussionCount, version);
    return bank;
}
}  // namespace wopn2
