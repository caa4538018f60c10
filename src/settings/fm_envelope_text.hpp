#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// What one number of an FM voice text stands for. Operator n's nine codes run from
/// AR(n) = 3 + 9 (n - 1) to DT(n) = 11 + 9 (n - 1). The type is wide enough for any
/// 32-bit code, because settings files may hold codes outside 0 to 38.
enum class FMEnvelopeTextType : int32_t
{
    SKIP = 0,
    AL,
    FB,
    AR1,
    DR1,
    SR1,
    RR1,
    SL1,
    TL1,
    KS1,
    ML1,
    DT1,
    AR2,
    DR2,
    SR2,
    RR2,
    SL2,
    TL2,
    KS2,
    ML2,
    DT2,
    AR3,
    DR3,
    SR3,
    RR3,
    SL3,
    TL3,
    KS3,
    ML3,
    DT3,
    AR4,
    DR4,
    SR4,
    RR4,
    SL4,
    TL4,
    KS4,
    ML4,
    DT4
};

/// A named order of codes: the n-th number of a voice text goes to the parameter of the
/// n-th code. Names need not be unique; the order may be empty.
struct FMEnvelopeText
{
    std::string name;
    std::vector<FMEnvelopeTextType> order;

    bool operator==(const FMEnvelopeText& other) const { return name == other.name && order == other.order; }
    bool operator!=(const FMEnvelopeText& other) const { return !(*this == other); }
};

/// The formats of the sound drivers whose voice texts can be pasted out of the box:
/// "PMD", "FMP", "FMP7", "VOPM", "NRTDRV", "MXDRV", "MMLDRV" and "MUCOM88", in that order.
const std::vector<FMEnvelopeText>& builtInFMEnvelopeTexts();
