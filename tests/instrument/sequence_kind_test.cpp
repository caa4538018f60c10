/*
 * Tests the calls that handle sequences by SequenceKind instead of through methods for one table.
 * The first test writes and reads each kind through the generic calls, then checks some tables
 * through their own getters. The second sets and reads the sequence slots of instruments,
 * including the refusal when kind and instrument type do not match.
 */
#include <gtest/gtest.h>

#include "expect_error.hpp"
#include "instrument/instruments_manager.hpp"

namespace
{
using M = InstrumentsManager;
using Extend = InstrumentSequenceExtendUnit;

// A kind of base units keeps only the data of an extend unit and gives it back without
// sub-data; the SSG waveform and envelope keep the whole unit.
TEST(SequenceKindTest, GenericUnitsCarryTheKindsOwnUnits)
{
    M manager(true);
    const Extend withSubdata = Extend::fromRawSubdata(17, 300);
    for (SequenceKind kind : allSequenceKinds) {
        SCOPED_TRACE(static_cast<int>(kind));
        // OPERATOR_SEQUENCE_FM alone does not name one table, since there is one per parameter, so
        // its id is made from ML2. The other kinds convert to an id directly.
        const SequenceId id = kind == SequenceKind::OPERATOR_SEQUENCE_FM ? SequenceId(FMEnvelopeParameter::ML2) : kind;
        manager.addSequenceData(id, 4, withSubdata);
        const std::vector<Extend> units = manager.getSequence(id, 4);
        // Slot 4 starts with one default unit, so the added one is at index 1. The test has to
        // stop on another size because units[1] is read next.
        ASSERT_EQ(2u, units.size());
        EXPECT_EQ(17, units[1].data);
        if (hasExtendUnits(kind)) {
            EXPECT_EQ(Extend::RAW_SUBDATA, units[1].subdataType);
            EXPECT_EQ(300, units[1].subdata);
        } else {
            EXPECT_EQ(Extend::NO_SUBDATA, units[1].subdataType);
        }
    }
    // The generic calls and the getters for one table must reach the same data. ML1 still has its
    // single default unit, so the write to ML2 stayed in its own table.
    EXPECT_EQ(17, manager.getPitchSSGSequence(4).back().data);
    EXPECT_EQ(300, manager.getEnvelopeSSGSequence(4).back().subdata);
    EXPECT_EQ(17, manager.getOperatorSequenceFMSequence(FMEnvelopeParameter::ML2, 4).back().data);
    EXPECT_EQ(1u, manager.getOperatorSequenceFMSequence(FMEnvelopeParameter::ML1, 4).size());
}

// A slot is read from the instrument alone, so a copy outside any manager answers too;
// an instrument of another type is refused.
TEST(SequenceKindTest, SlotsAreReadFromTheInstrumentOfTheKindsType)
{
    M manager(true);
    manager.createInstrument(0, InstrumentType::FM, "fm");
    manager.createInstrument(1, InstrumentType::SSG, "ssg");
    manager.setInstrumentFMArpeggio(0, FMOperatorTarget::OP3, 9);
    manager.setInstrumentFMArpeggioEnabled(0, FMOperatorTarget::OP3, true);
    manager.setInstrumentSequence(1, SequenceKind::TONE_NOISE_SSG, 11);
    manager.setInstrumentSequenceEnabled(1, SequenceKind::TONE_NOISE_SSG, true);

    const std::unique_ptr<AbstractInstrument> fm = manager.getInstrumentSharedPtr(0)->clone();
    const M::SequenceSlot op3 = M::getSequenceSlot(*fm, {SequenceKind::ARPEGGIO_FM, FMOperatorTarget::OP3});
    EXPECT_TRUE(op3.enabled);
    EXPECT_EQ(9, op3.number);
    EXPECT_FALSE(M::getSequenceSlot(*fm, {SequenceKind::ARPEGGIO_FM, FMOperatorTarget::OP2}).enabled);
    // These values were written through the generic setters and are read back through the SSG
    // getters; the users list of slot 11 shows that the generic calls register uses too.
    EXPECT_TRUE(manager.getInstrumentSSGToneNoiseEnabled(1));
    EXPECT_EQ(11, manager.getInstrumentSSGToneNoise(1));
    EXPECT_EQ(std::multiset<int>{1}, manager.getToneNoiseSSGUsers(11));

    expectError<std::invalid_argument>([&] { M::getSequenceSlot(*fm, SequenceKind::PITCH_SSG); },
                                       "invalid instrument type");
    expectError<std::invalid_argument>([&] { manager.setInstrumentSequence(1, SequenceKind::PAN_ADPCM, 2); },
                                       "invalid instrument type");
}
}  // namespace
