#pragma once

#include "io/voice_record_bank.hpp"

// The kept voices of a PMD FF file.
class FfBank final : public VoiceRecordBank
{
public:
    explicit FfBank(io::VoiceRecords newRecords);
};
