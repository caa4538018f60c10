/*
 * Packs sub-data into one int and unpacks it again. The ratio and shift builders set flag bits
 * above the low 16, from which fromEncodedSubdata recovers the type; their readers mask the flags
 * off.
 */
#include "instrument/instrument_sequence_extend_unit.hpp"

namespace
{
constexpr int ratioFlag = 0x10000;
// Shares its bit with ratioFlag, so it means a sign only where shiftFlag is set too.
constexpr int negativeShiftFlag = 0x10000;
constexpr int shiftFlag = 0x20000;
}  // namespace

InstrumentSequenceExtendUnit::InstrumentSequenceExtendUnit()
    : InstrumentSequenceBaseUnit(-1), subdataType(NO_SUBDATA), subdata(-1)
{}

InstrumentSequenceExtendUnit::InstrumentSequenceExtendUnit(int newData, int newSubdataType, int newSubdata)
    : InstrumentSequenceBaseUnit(newData), subdataType(newSubdataType), subdata(newSubdata)
{}

InstrumentSequenceExtendUnit InstrumentSequenceExtendUnit::fromData(int data)
{
    return InstrumentSequenceExtendUnit(data, NO_SUBDATA, -1);
}

InstrumentSequenceExtendUnit InstrumentSequenceExtendUnit::fromRawSubdata(int data, int raw)
{
    return InstrumentSequenceExtendUnit(data, RAW_SUBDATA, raw);
}

InstrumentSequenceExtendUnit InstrumentSequenceExtendUnit::fromRatioSubdata(int data, int first, int second)
{
    // Both numbers must lie in 0 to 255 to be read back: 2 and 3 give 0x10203.
    return InstrumentSequenceExtendUnit(data, RATIO_SUBDATA, (first << 8) | second | ratioFlag);
}

InstrumentSequenceExtendUnit InstrumentSequenceExtendUnit::fromShiftSubdata(int data, int shift)
{
    // 3 becomes 0x20003 and -3 becomes 0x30003; 0 takes the second branch as 0x30000 and still
    // reads back as 0.
    int encoded = shift > 0 ? (shift | shiftFlag) : (-shift | shiftFlag | negativeShiftFlag);
    return InstrumentSequenceExtendUnit(data, SHIFT_SUBDATA, encoded);
}

InstrumentSequenceExtendUnit InstrumentSequenceExtendUnit::fromEncodedSubdata(int data, int subdata)
{
    // The shift flag is tested first, because a shift of zero or below also carries the ratio bit.
    int type = (subdata & shiftFlag) ? SHIFT_SUBDATA : (subdata & ratioFlag) ? RATIO_SUBDATA : RAW_SUBDATA;
    return InstrumentSequenceExtendUnit(data, type, subdata);
}

int InstrumentSequenceExtendUnit::readRawSubdata() const { return subdata; }

std::pair<int, int> InstrumentSequenceExtendUnit::readRatioSubdata() const
{
    return {(subdata >> 8) & 0xff, subdata & 0xff};
}

int InstrumentSequenceExtendUnit::readShiftSubdata() const
{
    int magnitude = subdata & 0xffff;
    return (subdata & negativeShiftFlag) ? -magnitude : magnitude;
}

bool InstrumentSequenceExtendUnit::operator==(const InstrumentSequenceExtendUnit& other) const
{
    return data == other.data && subdataType == other.subdataType && subdata == other.subdata;
}
