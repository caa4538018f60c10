/*
 * Cuts a file into 32-byte records, drops the blank ones and serves the rest as a bank. The kept
 * records live in three parallel lists, and the bank's methods take an index into these lists, not
 * a record number. Voice bytes stay raw until loadInstrument passes them to the format's
 * converter.
 */
#include "io/voice_record_bank.hpp"

#include <string>
#include "io/import_image.hpp"
#include "instrument/instrument_fm.hpp"
#include "io/imported_fm_voice.hpp"

namespace io
{
namespace
{
constexpr size_t recordSize = 32, voiceBytes = 25;
}

VoiceRecords readVoiceRecords(const ImportImage& file, const VoiceRecordLayout& layout)
{
    VoiceRecords records;
    for (size_t r = 0; r < layout.recordCount; ++r) {
        const size_t start = recordSize * r;
        const std::vector<uint8_t> voice = file.slice(start + layout.voiceOffset, voiceBytes);
        const std::string name = file.zeroEndedText(start + layout.nameOffset, layout.nameLength);
        bool blank = name.empty();
        for (uint8_t byte : voice)
            blank = blank && byte == 0;
        if (blank) continue;
        // The three lists grow together, so one index finds the same record in each. If record 0
        // is blank, index 0 holds number 1.
        records.numbers.push_back(static_cast<int>(r));
        records.names.push_back(name);
        ByteBuffer bytes;
        bytes.appendVector(voice);
        records.voices.push_back(std::move(bytes));
    }
    return records;
}

ImportedFMVoice readGroupedVoiceCommon(const ImportImage& voice)
{
    ImportedFMVoice result;
    for (int s = 0; s < 4; ++s) {
        auto& p = result.fileBlock(s).parameters;
        // Group 5 of slot 2, for example, is byte 22.
        auto group = [&](int j) { return voice.u8(static_cast<size_t>(4 * j + s)); };
        p[OP_ML] = group(0) & 0x0F;
        p[OP_AR] = group(2) & 0x1F;
        p[OP_KS] = group(2) >> 6;
        p[OP_SR] = group(4);
        p[OP_RR] = group(5) & 0x0F;
        p[OP_SL] = group(5) >> 4;
    }
    const uint8_t algorithmFeedback = voice.u8(24);
    // A byte of 0x3C gives algorithm 4 and feedback 7.
    result.algorithm = algorithmFeedback & 0x07;
    result.feedback = algorithmFeedback >> 3;
    return result;
}
}  // namespace io

VoiceRecordBank::VoiceRecordBank(io::VoiceRecords newRecords, VoiceConverter newConverter)
    : records(std::move(newRecords)), converter(newConverter)
{}

size_t VoiceRecordBank::getNumInstruments() const { return records.numbers.size(); }

std::string VoiceRecordBank::getInstrumentIdentifier(size_t index) const
{
    // Shows the record number from the file, which differs from the index after a skipped record.
    // An index past the end throws std::out_of_range.
    return std::to_string(records.numbers.at(index));
}

std::string VoiceRecordBank::getInstrumentName(size_t index) const { return records.names.at(index); }

void VoiceRecordBank::setInstrumentName(size_t index, const std::string& name) { records.names.at(index) = name; }

std::unique_ptr<AbstractInstrument> VoiceRecordBank::loadInstrument(
    size_t index, std::weak_ptr<InstrumentsManager> instrumentsManager, int instrumentNumber) const
{
    // The name is looked up at this call, so setInstrumentName must run earlier to have an effect.
    return converter(records.voices.at(index), records.names.at(index), std::move(instrumentsManager),
                     instrumentNumber);
}
