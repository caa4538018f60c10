/*
 * Pins down how a unit packs optional sub-data into one integer and reads it back. Factory
 * functions set the type and the encoded value, and a unit can also be rebuilt from the encoded
 * value alone, its type taken from flag bits above the low 16. Equality takes in the type and
 * sub-data as well as the data.
 */
#include <gtest/gtest.h>

#include "instrument/instrument_sequence_extend_unit.hpp"

using Unit = InstrumentSequenceExtendUnit;

TEST(InstrumentSequenceUnitTest, DefaultsMeanNoValue)
{
    EXPECT_EQ(-1, InstrumentSequenceBaseUnit().data);
    EXPECT_EQ(7, InstrumentSequenceBaseUnit(7).data);
    Unit unit;
    EXPECT_EQ(-1, unit.data);
    EXPECT_EQ(0, unit.subdataType);
    EXPECT_EQ(-1, unit.subdata);
    EXPECT_EQ(Unit(-1, 0, -1), Unit::fromData(-1));
}

TEST(InstrumentSequenceUnitTest, SubdataEncodings)
{
    struct Case
    {
        const char* name;
        Unit unit;
        int type;
        int encoded;
    };
    // Ratio 2:3 becomes 0x10000 + (2 << 8) + 3 = 0x10203. Shifts store their size with 0x20000 for
    // positive and 0x30000 for zero or negative, so 5 is 0x20005 and -3 is 0x30003.
    const Case cases[] = {
        {"plain", Unit::fromData(4), 0, -1},
        {"raw", Unit::fromRawSubdata(4, 500), 1, 500},
        {"ratio", Unit::fromRatioSubdata(4, 2, 3), 2, 0x10203},
        {"positive shift", Unit::fromShiftSubdata(4, 5), 3, 0x20005},
        {"zero shift", Unit::fromShiftSubdata(4, 0), 3, 0x30000},
        {"negative shift", Unit::fromShiftSubdata(4, -3), 3, 0x30003},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(4, c.unit.data);
        EXPECT_EQ(c.type, c.unit.subdataType);
        EXPECT_EQ(c.encoded, c.unit.subdata);
    }
    EXPECT_EQ(5, Unit::fromShiftSubdata(0, 5).readShiftSubdata());
    EXPECT_EQ(0, Unit::fromShiftSubdata(0, 0).readShiftSubdata());
    EXPECT_EQ(-3, Unit::fromShiftSubdata(0, -3).readShiftSubdata());
    EXPECT_EQ(std::make_pair(2, 3), Unit::fromRatioSubdata(0, 2, 3).readRatioSubdata());
    EXPECT_EQ(500, Unit::fromRawSubdata(0, 500).readRawSubdata());
}

TEST(InstrumentSequenceUnitTest, EncodedSubdataTellsItsTypeFromTheFlags)
{
    // Without flag bits a value is read as raw, type 1, and that includes 0; type 0 belongs to
    // units made without sub-data.
    const std::pair<int, int> cases[] = {{0x10203, 2}, {0x20005, 3}, {0x30003, 3}, {500, 1}, {0, 1}};
    for (auto [encoded, type] : cases) {
        SCOPED_TRACE(encoded);
        Unit unit = Unit::fromEncodedSubdata(9, encoded);
        EXPECT_EQ(type, unit.subdataType);
        EXPECT_EQ(encoded, unit.subdata);
        EXPECT_EQ(9, unit.data);
    }
}

TEST(InstrumentSequenceUnitTest, EqualityOfExtendUnitsLooksAtSubdata)
{
    EXPECT_EQ(Unit(1, 1, 2), Unit(1, 1, 2));
    EXPECT_NE(Unit(1, 1, 2), Unit(1, 1, 3));
    EXPECT_NE(Unit(1, 1, 2), Unit(1, 2, 2));
    EXPECT_NE(Unit(1, 1, 2), Unit(2, 1, 2));
    EXPECT_EQ(InstrumentSequenceBaseUnit(3), InstrumentSequenceBaseUnit(3));
    EXPECT_NE(InstrumentSequenceBaseUnit(3), InstrumentSequenceBaseUnit(4));
}
