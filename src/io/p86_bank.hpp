#pragma once

#include "io/adpcm_sample_bank.hpp"

// The samples of a PMD P86 file.
class P86Bank final : public AdpcmSampleBank
{
public:
    using AdpcmSampleBank::AdpcmSampleBank;
};
