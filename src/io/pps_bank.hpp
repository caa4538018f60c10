#pragma once

#include "io/adpcm_sample_bank.hpp"

// The samples of a PMD PPS file.
class PpsBank final : public AdpcmSampleBank
{
public:
    using AdpcmSampleBank::AdpcmSampleBank;
};
