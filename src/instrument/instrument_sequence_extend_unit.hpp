#pragma once

#include <utility>
#include "instrument/instrument_sequence_base_unit.hpp"

/// A sequence value with sub-data, used by the SSG waveform and envelope
/// sequences. The sub-data is stored encoded so that files keep it as one number:
///   raw   (type 1): the value itself
///   ratio (type 2): 0x10000 | first << 8 | second
///   shift (type 3): 0x20000 | magnitude, plus 0x10000 when the shift is <= 0
class InstrumentSequenceExtendUnit final : public InstrumentSequenceBaseUnit
{
public:
    enum SubdataType : int
    {
        NO_SUBDATA = 0,
        RAW_SUBDATA = 1,
        RATIO_SUBDATA = 2,
        SHIFT_SUBDATA = 3
    };

    InstrumentSequenceExtendUnit();
    InstrumentSequenceExtendUnit(int newData, int newSubdataType, int newSubdata);

    static InstrumentSequenceExtendUnit fromData(int data);
    static InstrumentSequenceExtendUnit fromRawSubdata(int data, int raw);
    static InstrumentSequenceExtendUnit fromRatioSubdata(int data, int first, int second);
    static InstrumentSequenceExtendUnit fromShiftSubdata(int data, int shift);
    /// Takes sub-data as files store it and tells its type from the flag bits.
    static InstrumentSequenceExtendUnit fromEncodedSubdata(int data, int subdata);

    int readRawSubdata() const;
    std::pair<int, int> readRatioSubdata() const;
    int readShiftSubdata() const;

    bool operator==(const InstrumentSequenceExtendUnit& other) const;
    bool operator!=(const InstrumentSequenceExtendUnit& other) const { return !(*this == other); }

    int subdataType;
    int subdata;
};
