#pragma once

#include "io/adpcm_sample_bank.hpp"

// The samples of a PMD PPC file.
class PpcBank final : public AdpcmSampleBank
{
public:
    using AdpcmSampleBank::AdpcmSampleBank;
};
