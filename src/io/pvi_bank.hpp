#pragma once

#include "io/adpcm_sample_bank.hpp"

// The samples of a FMP PVI file.
class PviBank final : public AdpcmSampleBank
{
public:
    using AdpcmSampleBank::AdpcmSampleBank;
};
