#pragma once

#include <bitset>
#include <memory>
#include <unordered_map>
#include "instrument/abstract_instrument_property.hpp"

/// Parameters of an FM envelope: AL, FB, then AR to DT of operator n (1 to 4) at
/// 2 + 9 (n - 1) to 10 + 9 (n - 1), then the SSG-EG of operators 1 to 4 (-1 = off).
enum class FMEnvelopeParameter : int
{
    AL = 0,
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
    DT4,
    SSGEG1,
    SSGEG2,
    SSGEG3,
    SSGEG4
};

class EnvelopeFM final : public AbstractInstrumentProperty
{
public:
    explicit EnvelopeFM(int newNumber);

    /// Raises std::out_of_range for a parameter outside the enumeration.
    int getParameterValue(FMEnvelopeParameter param) const;
    void setParameterValue(FMEnvelopeParameter param, int value);

    /// Operator index 0 to 3; others raise std::out_of_range.
    bool getOperatorEnabled(int operatorIndex) const;
    void setOperatorEnabled(int operatorIndex, bool enabled);

    bool isEdited() const override;
    void clearParameters() override;

    /// Same number and content, no users.
    std::unique_ptr<EnvelopeFM> clone() const;
    /// Content equality: parameters and operator mask.
    bool operator==(const EnvelopeFM& other) const;
    bool operator!=(const EnvelopeFM& other) const { return !(*this == other); }

private:
    std::unordered_map<FMEnvelopeParameter, int> parameters;
    std::bitset<4> operatorMask;
};
