#pragma once

#include "io/voice_record_bank.hpp"

// The kept voices of a MUCOM88 voice file.
class Mucom88Bank final : public VoiceRecordBank
{
public:
    explicit Mucom88Bank(io::VoiceRecords newRecords);
};
