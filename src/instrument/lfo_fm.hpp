#pragma once

#include <memory>
#include <unordered_map>
#include "instrument/abstract_instrument_property.hpp"

/// Parameters of an FM LFO: frequency, AMS, PMS, the start count (ticks to wait
/// after key on) and the amplitude-modulation switch of each operator.
enum class LFOFMParameter : int
{
    FREQ = 0,
    AMS,
    PMS,
    COUNT,
    AM1,
    AM2,
    AM3,
    AM4
};

class LFOFM final : public AbstractInstrumentProperty
{
public:
    explicit LFOFM(int newNumber);

    /// Raises std::out_of_range for a parameter outside the enumeration.
    int getParameterValue(LFOFMParameter param) const;
    void setParameterValue(LFOFMParameter param, int value);

    bool isEdited() const override;
    void clearParameters() override;

    /// Same number and content, no users.
    std::unique_ptr<LFOFM> clone() const;
    bool operator==(const LFOFM& other) const;
    bool operator!=(const LFOFM& other) const { return !(*this == other); }

private:
    std::unordered_map<LFOFMParameter, int> parameters;
};
