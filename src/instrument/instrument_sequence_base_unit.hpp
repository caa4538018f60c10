#pragma once

/// One value of an instrument sequence. Data -1 means "no value": the end unit of
/// every sequence, and what an iterator reads when it stands on no unit.
class InstrumentSequenceBaseUnit
{
public:
    InstrumentSequenceBaseUnit();
    explicit InstrumentSequenceBaseUnit(int newData);
    virtual ~InstrumentSequenceBaseUnit() = default;

    InstrumentSequenceBaseUnit(const InstrumentSequenceBaseUnit&) = default;
    InstrumentSequenceBaseUnit& operator=(const InstrumentSequenceBaseUnit&) = default;

    bool operator==(const InstrumentSequenceBaseUnit& other) const { return data == other.data; }
    bool operator!=(const InstrumentSequenceBaseUnit& other) const { return !(*this == other); }

    int data;
};
