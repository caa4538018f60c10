#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>
#include "io/abstract_bank.hpp"
#include "io/byte_buffer.hpp"

class InstrumentFM;

namespace io
{
class ImportImage;
struct ImportedFMVoice;

// Where one 32-byte voice record keeps its 25 voice bytes and its name.
struct VoiceRecordLayout
{
    size_t recordCount;
    size_t voiceOffset;
    size_t nameOffset;
    size_t nameLength;
};

// The kept records of a voice file, as parallel lists.
struct VoiceRecords
{
    std::vector<int> numbers;
    std::vector<std::string> names;  // the file's raw bytes
    std::vector<ByteBuffer> voices;  // 25 bytes each
};

// Every record whose voice bytes are not all zero or whose name is not empty;
// the others are skipped and the rest keep their own record numbers.
VoiceRecords readVoiceRecords(const ImportImage& file, const VoiceRecordLayout& layout);

// The fields both voice record formats share. Bytes 0 to 23 are six parameter
// groups of four slots (group j of slot s at 4j + s, slots in the operator
// order 1, 3, 2, 4), byte 24 is AL (bits 0-2) and FB (bits 3-7):
//   group 0 | ML in bits 0-3 (DT differs)   group 4 | SR
//   group 2 | KS KS - AR AR AR AR AR        group 5 | SL SL SL SL RR RR RR RR
// Groups 1 and 3, and DT, are left to the format.
ImportedFMVoice readGroupedVoiceCommon(const ImportImage& voice);
}  // namespace io

// A bank of 32-byte FM voice records, listed by record number with their names.
class VoiceRecordBank : public AbstractBank
{
public:
    // How the format turns one record's voice bytes and name into an instrument.
    using VoiceConverter = std::unique_ptr<InstrumentFM> (*)(const ByteBuffer& voice, const std::string& name,
                                                             std::weak_ptr<InstrumentsManager> instrumentsManager,
                                                             int instrumentNumber);

    size_t getNumInstruments() const override;
    std::string getInstrumentIdentifier(size_t index) const override;
    std::string getInstrumentName(size_t index) const override;
    // The bank import puts the decoded names in place of the raw ones, so the
    // instruments get the decoded names.
    void setInstrumentName(size_t index, const std::string& name);
    std::unique_ptr<AbstractInstrument> loadInstrument(size_t index,
                                                       std::weak_ptr<InstrumentsManager> instrumentsManager,
                                                       int instrumentNumber) const final;

protected:
    VoiceRecordBank(io::VoiceRecords newRecords, VoiceConverter newConverter);

private:
    io::VoiceRecords records;
    VoiceConverter converter;
};
