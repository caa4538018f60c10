#pragma once

#include "io/adpcm_sample_bank.hpp"

// The samples of a FMP PZI file.
class PziBank final : public AdpcmSampleBank
{
public:
    using AdpcmSampleBank::AdpcmSampleBank;
};
