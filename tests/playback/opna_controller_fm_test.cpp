// FM channels and notes: instrument registers, volume, LFO, pan, frequency, key on
// and off, envelope reset, sequences and effects.

#include <gtest/gtest.h>

#include <algorithm>

#include "opna_test_support.hpp"
#include "model/pitch_tables.hpp"

namespace
{
using namespace opna_test;
using P = FMEnvelopeParameter;

// The parameters of one operator lie nine apart from those of the next in the enum, so op(3,
// P::AR1) is AR1 + 18. This holds for the nine from AR to DT used in the loops below; SSGEG is set
// by name.
P op(int operatorNumber, P firstOperatorParameter)
{
    return static_cast<P>(static_cast<int>(firstOperatorParameter) + 9 * (operatorNumber - 1));
}

// Operators 2 and 3 change places in the register map: TL of operator 2 is at 0x48 and that of
// operator 3 at 0x44. Expected writes in operator order therefore run 0x40, 0x48, 0x44, 0x4C.
constexpr std::uint32_t operatorOffsets[] = {0, 8, 4, 12};

class FMTest : public testing::Test
{
protected:
    RecordedController opna;
    Instruments instruments;

    std::shared_ptr<InstrumentFM> instrument(int number)
    {
        auto made = instruments.fm(number);
        return made;
    }
    void setParameter(const InstrumentFM& fm, P param, int value)
    {
        instruments.manager->setEnvelopeFMParameter(fm.getEnvelopeNumber(), param, value);
    }
    void setLevels(const InstrumentFM& fm, int tl1, int tl2, int tl3, int tl4)
    {
        setParameter(fm, P::TL1, tl1);
        setParameter(fm, P::TL2, tl2);
        setParameter(fm, P::TL3, tl3);
        setParameter(fm, P::TL4, tl4);
    }
    // AMS 2 and PMS 5 become 0x25 in the low bits of 0xB4, and AM1 sets 0x80 on the decay rate of
    // operator 1. The frequency goes to 0x22 with the enable bit 8: 3 gives 0x0B. count is the
    // number of ticks the modulation waits, 0 for none.
    std::shared_ptr<InstrumentFM> withLFO(int number, int frequency, int count)
    {
        auto fm = instrument(number);
        const int lfo = instruments.manager->findFirstFreeLFOFM();
        instruments.manager->setInstrumentFMLFO(number, lfo);
        instruments.manager->setInstrumentFMLFOEnabled(number, true);
        instruments.manager->setLFOFMParameter(lfo, LFOFMParameter::FREQ, frequency);
        instruments.manager->setLFOFMParameter(lfo, LFOFMParameter::AMS, 2);
        instruments.manager->setLFOFMParameter(lfo, LFOFMParameter::PMS, 5);
        instruments.manager->setLFOFMParameter(lfo, LFOFMParameter::AM1, 1);
        instruments.manager->setLFOFMParameter(lfo, LFOFMParameter::COUNT, count);
        return fm;
    }
    // A sequence already has one entry, so the first value replaces entry 0 and the others are
    // appended; data must not be empty, since its first value is read unconditionally. edit gets
    // the sequence number, for example to add a loop.
    template <class Edit>
    std::shared_ptr<InstrumentFM> withOperatorSequence(int number, P param, std::initializer_list<int> data, Edit edit)
    {
        auto fm = instrument(number);
        const int sequence = instruments.manager->findFirstFreeOperatorSequenceFM(param);
        instruments.manager->setInstrumentFMOperatorSequence(number, param, sequence);
        instruments.manager->setInstrumentFMOperatorSequenceEnabled(number, param, true);
        auto it = data.begin();
        instruments.manager->setOperatorSequenceFMSequenceData(param, sequence, 0, *it);
        for (++it; it != data.end(); ++it)
            instruments.manager->addOperatorSequenceFMSequenceData(param, sequence, *it);
        edit(sequence);
        return fm;
    }
};

TEST_F(FMTest, InstrumentWritesItsTwentyNineRegistersInOrder)
{
    auto fm = instrument(0);
    setParameter(*fm, P::AL, 4);
    setParameter(*fm, P::FB, 5);
    // Values differ between operators, so a swapped register offset shows. KS uses k % 4 to stay
    // within two bits and is 0 for operator 4.
    for (int k = 1; k <= 4; ++k) {
        setParameter(*fm, op(k, P::AR1), 20 + k);
        setParameter(*fm, op(k, P::DR1), 10 + k);
        setParameter(*fm, op(k, P::SR1), 5 + k);
        setParameter(*fm, op(k, P::RR1), 2 + k);
        setParameter(*fm, op(k, P::SL1), k);
        setParameter(*fm, op(k, P::TL1), 30 + k);
        setParameter(*fm, op(k, P::KS1), k % 4);
        setParameter(*fm, op(k, P::ML1), 4 + k);
        setParameter(*fm, op(k, P::DT1), k);
    }
    setParameter(*fm, P::SSGEG2, 3);
    setParameter(*fm, P::SSGEG4, 0);

    opna->setInstrumentFM(4, fm);  // channel 5: second port, offset 0x101
    Writes expected = {{0x1B1, 5 * 8 + 4}};
    // Operators 2 and 4 had their SSGEG set, which adds 8 as the enable bit. Operator 4 thus
    // writes 8 for a value of 0, while the untouched operators write a plain 0.
    const int ssgeg[] = {0, 3 + 8, 0, 0 + 8};
    for (int k = 1; k <= 4; ++k) {
        const std::uint32_t o = 0x101 + operatorOffsets[k - 1];
        expected.push_back({0x30 + o, k * 16 + 4 + k});
        expected.push_back({0x40 + o, 30 + k});
        expected.push_back({0x50 + o, (k % 4) * 64 + 20 + k});
        expected.push_back({0x60 + o, 10 + k});
        expected.push_back({0x70 + o, 5 + k});
        expected.push_back({0x80 + o, k * 16 + 2 + k});
        expected.push_back({0x90 + o, ssgeg[k - 1]});
    }
    EXPECT_EQ(opna.take(), expected);

    // A different instrument rewrites all of them.
    opna->setInstrumentFM(4, instrument(1));
    EXPECT_EQ(opna.take().size(), 29u);
}

TEST_F(FMTest, VolumeIsAddedToTheCarriersOnly)
{
    auto fm = instrument(0);
    setParameter(*fm, P::AL, 4);  // carriers: operators 2 and 4
    setLevels(*fm, 31, 32, 33, 120);
    opna->setVolumeFM(0, 10);  // no instrument yet: stored only
    EXPECT_TRUE(opna.take().empty());

    opna->setInstrumentFM(0, fm);
    // 32 + 10 is 42, and 120 + 10 stops at 127. Operators 1 and 3 keep their 31 and 33.
    EXPECT_EQ(opna.takeOf(0x40, 0x4F), (Writes{{0x40, 31}, {0x48, 42}, {0x44, 33}, {0x4C, 127}}));

    setParameter(*fm, P::AL, 7);  // every operator a carrier
    opna->updateInstrumentFM(0);
    EXPECT_EQ(opna.takeOf(0x40, 0x4F), (Writes{{0x40, 41}, {0x48, 42}, {0x44, 43}, {0x4C, 127}}));

    opna->setVolumeFM(0, 0);
    // The clamped 127 was not stored over the instrument's level: at volume 0 operator 4 is back
    // at 120.
    EXPECT_EQ(opna.take(), (Writes{{0x40, 31}, {0x48, 32}, {0x44, 33}, {0x4C, 120}}));
}

TEST_F(FMTest, OperatorTrackVolumeRewritesOnlyItsOperator)
{
    RecordedController split(SongType::FM3CH_EXPANDED);
    auto fm = instrument(0);
    setParameter(*fm, P::AL, 0);  // only operator 4 is a carrier; the split channel ignores that
    setLevels(*fm, 10, 20, 30, 40);
    // Tracks 2, 6, 7 and 8 are operators 1 to 4 of channel 3 in this song type, so track 7 writes
    // 0x46 and track 2 writes 0x42.
    for (int track : {2, 6, 7, 8})
        split->setInstrumentFM(track, fm);
    split.take();

    split->setVolumeFM(7, 5);
    EXPECT_EQ(split.take(), (Writes{{0x46, 35}}));
    split->setVolumeFM(2, 1);
    EXPECT_EQ(split.take(), (Writes{{0x42, 11}}));
}

TEST_F(FMTest, SameInstrumentAgainRestoresOnlyWhatEffectsOverrode)
{
    auto fm = instrument(0);
    setLevels(*fm, 31, 0, 33, 0);
    setParameter(*fm, P::ML2, 3);
    opna->setInstrumentFM(0, fm);
    opna.take();

    opna->setInstrumentFM(0, fm);
    EXPECT_TRUE(opna.take().empty());

    // Operators count from 0 here: 2 is operator 3 at 0x44 and 1 is operator 2 at 0x38.
    opna->setTLControlFM(0, 2, 90);
    opna->setMLControlFM(0, 1, 9);
    EXPECT_EQ(opna.take(), (Writes{{0x44, 90}, {0x38, 9}}));
    opna->setInstrumentFM(0, fm);
    // The restore runs in operator order, not in the order of the effects, and writes just the two
    // registers that differ from the instrument.
    EXPECT_EQ(opna.take(), (Writes{{0x38, 3}, {0x44, 33}}));
    opna->setInstrumentFM(0, fm);
    EXPECT_TRUE(opna.take().empty());

    // Once the manager no longer holds it, the object is another instrument.
    auto removed = instruments.manager->detachInstrument(0);
    opna->setInstrumentFM(0, fm);
    EXPECT_EQ(opna.take().size(), 29u);
}

TEST_F(FMTest, FrequencyOfA4AndTheOperatorFrequencyRegisters)
{
    opna->keyOnFM(0, note(4, 9));
    // The high byte is written first because the chip holds it back until the low byte arrives.
    EXPECT_EQ(opna.takeOf(0xA0, 0xA6), (Writes{{0xA4, 0x24}, {0xA0, 0x10}}));
    opna->keyOnFM(5, note(4, 9));
    EXPECT_EQ(opna.takeOf(0x1A0, 0x1A6), (Writes{{0x1A6, 0x24}, {0x1A2, 0x10}}));

    RecordedController split(SongType::FM3CH_EXPANDED);
    struct Case
    {
        int track;
        std::uint32_t high, low;
    };
    // Operators 1 to 3 of the split channel have their own frequency registers; track 8, operator
    // 4, uses the channel's ordinary pair 0xA6 and 0xA2.
    for (const Case& c : {Case{2, 0xAD, 0xA9}, Case{6, 0xAE, 0xAA}, Case{7, 0xAC, 0xA8}, Case{8, 0xA6, 0xA2}}) {
        split->keyOnFM(c.track, note(4, 9));
        EXPECT_EQ(split.takeOf(0xA0, 0xAF), (Writes{{c.high, 0x24}, {c.low, 0x10}})) << c.track;
    }
}

TEST_F(FMTest, KeyOnRetriggersASoundingNoteAndUsesTheOperatorMask)
{
    auto fm = instrument(0);
    instruments.manager->setEnvelopeFMOperatorEnabled(fm->getEnvelopeNumber(), 1, false);
    opna->setInstrumentFM(3, fm);
    opna.take();

    opna->keyOnFM(3, note(4, 0));
    Writes writes = opna.take();
    ASSERT_GE(writes.size(), 3u);
    EXPECT_EQ(writes[writes.size() - 3], (Write{0x1A4, 0x1C}));  // frequency first
    EXPECT_EQ(writes.back(), (Write{0x28, 0xD4}));               // operators 1, 3, 4 of channel code 4
    EXPECT_TRUE(opna->isKeyOnFM(3));

    opna->keyOnFM(3, note(4, 2));
    // A sounding note is keyed off first, as the chip starts an envelope on the change from off to
    // on.
    EXPECT_EQ(opna.takeOf(0x28), (Writes{{0x28, 0x04}, {0x28, 0xD4}}));
    opna->keyOffFM(3);
    EXPECT_EQ(opna.takeOf(0x28), (Writes{{0x28, 0x04}}));
    EXPECT_FALSE(opna->isKeyOnFM(3));

    // Enabling the operator while the note sounds keys it on at once.
    opna->keyOnFM(3, note(4, 2));
    opna.take();
    instruments.manager->setEnvelopeFMOperatorEnabled(fm->getEnvelopeNumber(), 1, true);
    opna->updateEnvelopeFMOperatorEnabled(fm->getEnvelopeNumber(), 1);
    // The mask grows from 0xD to 0xF without a key off, so the other operators are not restarted.
    EXPECT_EQ(opna.take(), (Writes{{0x28, 0xF4}}));
}

TEST_F(FMTest, SplitChannelKeysEachOperatorApart)
{
    RecordedController split(SongType::FM3CH_EXPANDED);
    split->keyOnFM(2, note(4, 0));
    // The upper half of 0x28 holds the operators sounding now and the lower half channel code 2. A
    // write sets the whole mask, so keying one track has to repeat the bits of the others: track 6
    // adds 0x20 to the 0x10 of track 2.
    EXPECT_EQ(split.takeOf(0x28), (Writes{{0x28, 0x12}}));
    split->keyOnFM(6, note(4, 0));
    EXPECT_EQ(split.takeOf(0x28), (Writes{{0x28, 0x32}}));
    split->keyOnFM(6, note(4, 4));
    // Operator 2 alone drops out and returns; bit 0x10 stays set and track 2 sounds on through the
    // retrigger.
    EXPECT_EQ(split.takeOf(0x28), (Writes{{0x28, 0x12}, {0x28, 0x32}}));
    split->keyOffFM(6);
    EXPECT_EQ(split.takeOf(0x28), (Writes{{0x28, 0x12}}));
    split->keyOffFM(2);
    EXPECT_EQ(split.takeOf(0x28), (Writes{{0x28, 0x02}}));
    // Channel 4 is an ordinary channel in the split song.
    split->keyOnFM(3, note(4, 0));
    EXPECT_EQ(split.takeOf(0x28), (Writes{{0x28, 0xF4}}));
}

TEST_F(FMTest, EchoBufferReplaysTheLastFourNotes)
{
    // Before any note there is no echo: nothing is read, nothing sounds.
    opna->keyOnFMByEchoBuffer(0, 0);
    EXPECT_TRUE(opna.take().empty());
    EXPECT_EQ(opna->getLastNoteFM(0).pitchIndex(), note(4, 0).pitchIndex());

    opna->keyOnFM(0, note(1, 0));
    opna->keyOnFM(0, note(2, 0));
    // Entry 2 is one past the last held note, and -1 is below the range; both leave the last note
    // at octave 2.
    opna->keyOnFMByEchoBuffer(0, 2);  // two notes held
    opna->keyOnFMByEchoBuffer(0, -1);
    EXPECT_EQ(opna->getLastNoteFM(0).octave, 2);

    for (int octave = 3; octave <= 5; ++octave)
        opna->keyOnFM(0, note(octave, 0));
    // Held now, newest first: 5, 4, 3, 2.
    opna.take();
    opna->keyOnFMByEchoBuffer(0, 3);
    EXPECT_EQ(opna->getLastNoteFM(0).octave, 2);
    EXPECT_EQ(opna.takeOf(0xA4), (Writes{{0xA4, pitch_tables::getFNumber(note(2, 0).pitchIndex(), 0) >> 8}}));
    opna->keyOnFMByEchoBuffer(0, 4);
    EXPECT_TRUE(opna.take().empty());
}

TEST_F(FMTest, MutedTrackIgnoresNotesButKeepsInstrumentChanges)
{
    opna->setMuteState(SoundSource::FM, 0, true);
    opna.take();
    // The muted note leaves no trace: nothing written, not keyed on, and no echo entry for the
    // call below.
    opna->keyOnFM(0, note(4, 9));
    EXPECT_TRUE(opna.take().empty());
    EXPECT_FALSE(opna->isKeyOnFM(0));
    opna->keyOnFMByEchoBuffer(0, 0);  // nothing was pushed
    EXPECT_TRUE(opna.take().empty());

    // Instrument registers are written even while muted, so the track has the right sound when it
    // is unmuted.
    opna->setInstrumentFM(0, instrument(0));
    EXPECT_EQ(opna.take().size(), 29u);
    opna->tickEvent(SoundSource::FM, 0);
    EXPECT_TRUE(opna.take().empty());
}

TEST_F(FMTest, KeyOffWithoutANoteTicksOrClearsTheJamSkip)
{
    opna->setVibratoEffectFM(0, 1, 4);
    opna->keyOnFM(0, note(4, 0));
    // After this key off the track is silent, which is the state the rest needs: keyOffFM on a
    // track with no note acts as a tick, seen as one frequency pair from the vibrato.
    opna->keyOffFM(0);
    opna.take();

    opna->keyOffFM(0);  // not keyed on: one tick of the vibrato
    EXPECT_EQ(opna.takeOf(0xA0, 0xA4).size(), 2u);

    // The jam flag makes key on and key off leave a skip that the next tick, or tick-like key off,
    // uses up.
    opna->keyOnFM(0, note(4, 0), true);
    opna->keyOffFM(0, true);
    opna.take();
    opna->keyOffFM(0);  // only clears the skip set by the jam key off
    EXPECT_TRUE(opna.take().empty());
    opna->keyOffFM(0);
    EXPECT_EQ(opna.takeOf(0xA0, 0xA4).size(), 2u);
}

TEST_F(FMTest, JamKeyOnSkipsTheNextTick)
{
    opna->setVibratoEffectFM(0, 1, 4);
    opna->keyOnFM(0, note(4, 0), true);
    opna.take();
    opna->tickEvent(SoundSource::FM, 0);
    EXPECT_TRUE(opna.take().empty());
    opna->tickEvent(SoundSource::FM, 0);
    EXPECT_EQ(opna.takeOf(0xA0, 0xA4).size(), 2u);
}

TEST_F(FMTest, EnvelopeResetForcesReleaseRatesAndMuteRestoresThem)
{
    auto fm = instrument(0);
    for (int k = 1; k <= 4; ++k) {
        setParameter(*fm, op(k, P::SL1), k);
        setParameter(*fm, op(k, P::RR1), 4);
    }
    instruments.manager->setInstrumentFMEnvelopeResetEnabled(0, FMOperatorTarget::ALL, true);
    opna->setInstrumentFM(0, fm);
    EXPECT_TRUE(opna->isFMEnvelopeResetEnabled(0));
    opna->keyOnFM(0, note(4, 0));
    opna.take();

    opna->resetFMEnvelope(0);
    // Key off comes first. The registers then get SL in the upper half, kept from the instrument,
    // and 15 as the release rate: operator 2 with SL 2 gives 0x2F.
    EXPECT_EQ(opna.take(), (Writes{{0x28, 0x00}, {0x80, 0x1F}, {0x88, 0x2F}, {0x84, 0x3F}, {0x8C, 0x4F}}));

    // A step without instrument writes the instrument's rates back, once.
    opna->restoreFMReleaseRates(0);
    // SL 1 and RR 4 give 0x14. The second call writes nothing as the override is already gone.
    EXPECT_EQ(opna.take(), (Writes{{0x80, 0x14}, {0x88, 0x24}, {0x84, 0x34}, {0x8C, 0x44}}));
    opna->restoreFMReleaseRates(0);
    EXPECT_TRUE(opna.take().empty());

    // Muting releases at full speed; unmuting writes the mirror's rates.
    opna->setMuteState(SoundSource::FM, 0, true);
    EXPECT_EQ(opna.takeOf(0x80, 0x8F), (Writes{{0x80, 0x1F}, {0x88, 0x2F}, {0x84, 0x3F}, {0x8C, 0x4F}}));
    opna->setMuteState(SoundSource::FM, 0, false);
    EXPECT_EQ(opna.take(), (Writes{{0x80, 0x14}, {0x88, 0x24}, {0x84, 0x34}, {0x8C, 0x44}}));
}

TEST_F(FMTest, EnvelopeResetOfAnOperatorTrackTouchesItsOperatorOnly)
{
    RecordedController split(SongType::FM3CH_EXPANDED);
    auto fm = instrument(0);
    // OP3 is the target that track 7 looks at; track 2, operator 1, shares the instrument but
    // stays without a reset.
    instruments.manager->setInstrumentFMEnvelopeResetEnabled(0, FMOperatorTarget::OP3, true);
    for (int track : {2, 6, 7, 8})
        split->setInstrumentFM(track, fm);
    EXPECT_FALSE(split->isFMEnvelopeResetEnabled(2));
    EXPECT_TRUE(split->isFMEnvelopeResetEnabled(7));
    split.take();

    split->resetFMEnvelope(7);
    // The default envelope has SL 0 and RR 7, so the reset writes 0x0F to 0x86 and the restore
    // 0x07; operators of other tracks are left alone.
    EXPECT_EQ(split.takeOf(0x80, 0x8F), (Writes{{0x86, 0x0F}}));
    split->restoreFMReleaseRates(7);
    EXPECT_EQ(split.take(), (Writes{{0x86, 0x07}}));
}

TEST_F(FMTest, BrightnessRaisesTheModulatorsThatFeedTheCarriers)
{
    auto fm = instrument(0);
    setParameter(*fm, P::AL, 4);
    setLevels(*fm, 10, 0, 20, 0);
    opna->setInstrumentFM(0, fm);
    opna.take();

    opna->setBrightnessFM(0, 5);
    // In algorithm 4 operators 1 and 3 are the modulators, so 10 + 5 and 20 + 5 are written and
    // the carriers are left to the volume.
    EXPECT_EQ(opna.take(), (Writes{{0x40, 15}, {0x44, 25}}));
    opna->setBrightnessFM(0, -30);  // relative and clamped
    EXPECT_EQ(opna.take(), (Writes{{0x40, 0}, {0x44, 0}}));
    opna->setInstrumentFM(0, fm);  // the same instrument puts the levels back
    EXPECT_EQ(opna.take(), (Writes{{0x40, 10}, {0x44, 20}}));

    setParameter(*fm, P::AL, 7);
    opna->updateInstrumentFM(0);
    opna.take();
    opna->setBrightnessFM(0, 5);
    EXPECT_TRUE(opna.take().empty());
}

TEST_F(FMTest, AlgorithmFromInstrumentDataIsMaskedSoTicksNeverThrow)
{
    auto fm = instrument(0);
    setParameter(*fm, P::AL, 12);  // file data: the chip keeps 3 bits, 4
    setParameter(*fm, P::FB, 9);
    setLevels(*fm, 10, 0, 20, 0);
    opna->setInstrumentFM(0, fm);
    EXPECT_EQ(opna.takeOf(0xB0), (Writes{{0xB0, 1 * 8 + 4}}));
    // Brightness picks its operators by algorithm, so it needs the masked 4, which selects
    // operators 1 and 3.
    EXPECT_NO_THROW(opna->setBrightnessFM(0, 5));
    EXPECT_EQ(opna.take(), (Writes{{0x40, 15}, {0x44, 25}}));

    // Operator sequences and effects reach the mirror masked as well.
    opna->setFBControlFM(0, 15);
    EXPECT_EQ(opna.take(), (Writes{{0xB0, 7 * 8 + 4}}));
}

TEST_F(FMTest, VolumeSlideMakesTheCarriersLouderEveryTick)
{
    auto fm = instrument(0);
    setParameter(*fm, P::AL, 4);
    setLevels(*fm, 30, 20, 30, 25);
    opna->setInstrumentFM(0, fm);
    opna->setVolumeSlideFM(0, 2, true);
    opna.take();
    opna->keyOnFM(0, note(4, 0));
    // The key on already takes the first step: 20 - 2 and 25 - 2, where a lower level is louder.
    EXPECT_EQ(opna.takeOf(0x40, 0x4F), (Writes{{0x48, 18}, {0x4C, 23}}));
    opna->tickEvent(SoundSource::FM, 0);
    EXPECT_EQ(opna.takeOf(0x40, 0x4F), (Writes{{0x48, 16}, {0x4C, 21}}));

    // Down, and never past silence.
    opna->setVolumeSlideFM(0, 60, false);
    opna->keyOnFM(0, note(4, 0));
    opna->tickEvent(SoundSource::FM, 0);
    // The key on starts the slide over from the instrument's levels, 20 + 60 and 25 + 60; another
    // 60 would pass 127 and stops there.
    EXPECT_EQ(opna.takeOf(0x40, 0x4F), (Writes{{0x48, 80}, {0x4C, 85}, {0x48, 127}, {0x4C, 127}}));
}

TEST_F(FMTest, TremoloWavesTheCarrierLevels)
{
    auto fm = instrument(0);
    setParameter(*fm, P::AL, 7);
    setLevels(*fm, 10, 10, 10, 10);
    opna->setInstrumentFM(0, fm);
    opna->setTremoloEffectFM(0, 1, 4);
    opna->keyOnFM(0, note(4, 0));
    opna.take();
    std::vector<int> levels;
    for (int tick = 0; tick < 4; ++tick) {
        opna->tickEvent(SoundSource::FM, 0);
        levels.push_back(opna.takeOf(0x40).at(0).value);
    }
    // The wave of depth 4 swings around level 10: up to 14, through 10, down to 6 and back in four
    // ticks.
    EXPECT_EQ(levels, (std::vector<int>{14, 10, 6, 10}));
}

TEST_F(FMTest, RetriggerWithAVolumeStepLastsUntilTheNextKeyOn)
{
    auto fm = instrument(0);
    setParameter(*fm, P::AL, 4);
    setLevels(*fm, 0, 10, 0, 10);
    opna->setInstrumentFM(0, fm);
    opna->setVolumeFM(0, 5);
    opna->retriggerFM(0, -3);  // not keyed on: nothing
    opna.take();
    opna->keyOnFM(0, note(4, 0));
    opna.take();

    opna->retriggerFM(0, -3);
    Writes writes = opna.take();
    // The step counts on top of volume 5: 10 + 5 - 3 is 12 for the carriers. Modulators are
    // written too, without it.
    EXPECT_EQ(Writes(writes.begin(), writes.begin() + 4), (Writes{{0x40, 0}, {0x48, 12}, {0x44, 0}, {0x4C, 12}}));
    EXPECT_EQ(Writes(writes.end() - 2, writes.end()), (Writes{{0x28, 0x00}, {0x28, 0xF0}}));

    opna->keyOnFM(0, note(4, 0));
    EXPECT_EQ(opna.takeOf(0x48), (Writes{{0x48, 15}}));
}

TEST_F(FMTest, TonePortamentoGlidesWithoutKeyingOn)
{
    opna->setPortamentoEffectFM(0, 16, true);
    EXPECT_TRUE(opna->isTonePortamentoFM(0));
    opna->keyOnFM(0, note(4, 0));  // the first note keys on
    EXPECT_EQ(opna.takeOf(0x28).size(), 1u);

    // The next semitone is 32 steps away. This call moves the first 16 itself and the tick after
    // it the other 16, so the second tick has nothing left to write.
    opna->keyOnFM(0, note(4, 1));
    Writes writes = opna.take();
    EXPECT_TRUE(std::none_of(writes.begin(), writes.end(), [](const Write& w) { return w.address == 0x28; }));

    auto fnumberAt = [](int index) {
        return Writes{{0xA4, pitch_tables::getFNumber(index, 0) >> 8},
                      {0xA0, pitch_tables::getFNumber(index, 0) & 0xFF}};
    };
    const int start = note(4, 0).pitchIndex();
    EXPECT_EQ(Writes(writes.end() - 2, writes.end()), fnumberAt(start + 16));
    opna->tickEvent(SoundSource::FM, 0);
    EXPECT_EQ(opna.takeOf(0xA0, 0xA4), fnumberAt(start + 32));
    opna->tickEvent(SoundSource::FM, 0);
    EXPECT_TRUE(opna.take().empty());  // arrived

    opna->setPortamentoEffectFM(0, 0, true);
    EXPECT_FALSE(opna->isTonePortamentoFM(0));
}

TEST_F(FMTest, LFOStartCountHoldsTheModulationForItsTicks)
{
    opna->setInstrumentFM(0, withLFO(0, 3, 3));
    opna.take();
    auto lfoWrites = [this] {
        Writes selected;
        for (const Write& w : opna.take())
            if (w.address == 0x22 || w.address == 0xB4 || (w.address >= 0x60 && w.address <= 0x6F))
                selected.push_back(w);
        return selected;
    };
    // Held means pan bits without the sensitivities and decay rates without 0x80. With a count of
    // 3 the key on and two ticks write this; the third tick switches to running, and the fourth
    // writes nothing.
    const Writes held = {{0xB4, 0xC0}, {0x60, 0}, {0x68, 0}, {0x64, 0}, {0x6C, 0}};
    const Writes running = {{0x22, 0x0B}, {0xB4, 0xC0 | 0x25}, {0xB4, 0xC0 | 0x25}, {0x60, 0x80}, {0x68, 0}, {0x64, 0},
                            {0x6C, 0}};

    opna->keyOnFM(0, note(4, 0));
    EXPECT_EQ(lfoWrites(), held);
    opna->tickEvent(SoundSource::FM, 0);
    EXPECT_EQ(lfoWrites(), held);
    opna->tickEvent(SoundSource::FM, 0);
    EXPECT_EQ(lfoWrites(), held);
    opna->tickEvent(SoundSource::FM, 0);
    EXPECT_EQ(lfoWrites(), running);
    opna->tickEvent(SoundSource::FM, 0);
    EXPECT_TRUE(lfoWrites().empty());

    // Without a count the LFO runs from the key on.
    RecordedController other;
    other->setInstrumentFM(1, withLFO(1, 3, 0));
    other.take();
    other->keyOnFM(1, note(4, 0));
    Writes writes;
    for (const Write& w : other.take())
        if (w.address == 0x22 || w.address == 0xB5) writes.push_back(w);
    EXPECT_EQ(writes, (Writes{{0x22, 0x0B}, {0xB5, 0xE5}, {0xB5, 0xE5}}));
}

// A plain instrument after an LFO one, on FM4 (second port): its key on clears the
// sensitivities in 0xB4 and the AM bits on the decay rates, whether the switch came
// while the key was on or off.
TEST_F(FMTest, KeyOnWithoutLFOClearsWhatAnLFOInstrumentLeft)
{
    auto lfoWrites = [this] {
        Writes selected;
        for (const Write& w : opna.take())
            if (w.address == 0x1B4 || (w.address >= 0x160 && w.address <= 0x16F)) selected.push_back(w);
        return selected;
    };
    auto fm = withLFO(0, 3, 0);
    setParameter(*fm, P::DR1, 9);
    auto plain = instrument(1);
    setParameter(*plain, P::DR1, 9);
    setParameter(*plain, P::DR4, 4);
    // Pan bits without sensitivities, then the plain decay rates 9, 0, 0 and 4 without the 0x80.
    // Operator order puts 0x168 before 0x164.
    const Writes cleared = {{0x1B4, 0xC0}, {0x160, 9}, {0x168, 0}, {0x164, 0}, {0x16C, 4}};

    opna->setInstrumentFM(3, fm);
    opna->keyOnFM(3, note(4, 0));
    const Writes lfo = lfoWrites();
    // Makes sure first that the LFO bits really got to the chip; without them the cleared values
    // below would prove nothing.
    EXPECT_NE(std::find(lfo.begin(), lfo.end(), Write{0x1B4, 0xC0 | 0x25}), lfo.end());
    EXPECT_NE(std::find(lfo.begin(), lfo.end(), Write{0x160, 0x89}), lfo.end());
    opna->keyOffFM(3);
    opna->setInstrumentFM(3, plain);
    // Throws away the writes of the instrument change, so the comparison sees the key on alone.
    lfoWrites();
    opna->keyOnFM(3, note(4, 0));
    EXPECT_EQ(lfoWrites(), cleared);

    // The same after a switch with the key still on.
    opna->setInstrumentFM(3, fm);
    opna->keyOnFM(3, note(4, 0));
    lfoWrites();
    opna->setInstrumentFM(3, plain);
    lfoWrites();
    opna->keyOnFM(3, note(4, 2));
    EXPECT_EQ(lfoWrites(), cleared);
}

TEST_F(FMTest, SharedLFORegisterFollowsTheLastWriterAndSwitchesOffOnce)
{
    opna->setInstrumentFM(0, withLFO(0, 3, 0));
    opna->setInstrumentFM(1, withLFO(1, 6, 0));
    opna->keyOnFM(0, note(4, 0));
    opna->keyOnFM(1, note(4, 0));
    // 0x22 is one register for the whole chip: channel 2 replaces 8 + 3 by 8 + 6 for channel 1 as
    // well.
    EXPECT_EQ(opna.takeOf(0x22), (Writes{{0x22, 0x0B}, {0x22, 0x0E}}));

    auto plain = instrument(2);
    opna->setInstrumentFM(0, plain);
    // Channel 2 still uses the LFO, so it has to stay on. The write of 0 comes when the last user
    // leaves, and a further plain instrument does not repeat it.
    EXPECT_TRUE(opna.takeOf(0x22).empty());
    opna->setInstrumentFM(1, plain);
    EXPECT_EQ(opna.takeOf(0x22), (Writes{{0x22, 0x00}}));
    opna->setInstrumentFM(1, instrument(3));
    EXPECT_TRUE(opna.takeOf(0x22).empty());
}

TEST_F(FMTest, AmplitudeModulationBitRidesOnTheDecayRate)
{
    auto fm = withLFO(0, 3, 0);
    setParameter(*fm, P::DR1, 9);
    opna->setInstrumentFM(0, fm);
    // 0x89 is the AM bit 0x80 with decay rate 9; the two share a register, so a change of AM1
    // writes the rate again along with it.
    EXPECT_EQ(opna.takeOf(0x60), (Writes{{0x60, 0x89}}));
    instruments.manager->setLFOFMParameter(fm->getLFONumber(), LFOFMParameter::AM1, 0);
    opna->updateLFOFMParameter(fm->getLFONumber(), LFOFMParameter::AM1);
    EXPECT_EQ(opna.take(), (Writes{{0x60, 0x09}}));
}

TEST_F(FMTest, PanIsWrittenOnlyWhenItChanges)
{
    opna->setPanFM(0, 3);
    EXPECT_TRUE(opna.take().empty());
    opna->setPanFM(4, 2);
    EXPECT_EQ(opna.take(), (Writes{{0x1B5, 0x80}}));
    opna->setPanFM(4, 2);
    EXPECT_TRUE(opna.take().empty());
    opna->setPanFM(4, 1);
    EXPECT_EQ(opna.take(), (Writes{{0x1B5, 0x40}}));
}

TEST_F(FMTest, OperatorSequenceWritesEachChangedValueWithTheVolumeRule)
{
    auto fm = withOperatorSequence(0, P::TL4, {10, 10, 20}, [](int) {});
    opna->setInstrumentFM(0, fm);
    opna->setVolumeFM(0, 3);
    opna.take();

    opna->keyOnFM(0, note(4, 0));
    // Operator 4 is a carrier here, so volume 3 is added to the sequence's 10.
    EXPECT_EQ(opna.takeOf(0x4C), (Writes{{0x4C, 13}}));
    // The mirror holds 13 (volume included), so an unchanged 10 is written again.
    opna->tickEvent(SoundSource::FM, 0);
    EXPECT_EQ(opna.takeOf(0x4C), (Writes{{0x4C, 13}}));
    opna->tickEvent(SoundSource::FM, 0);
    EXPECT_EQ(opna.takeOf(0x4C), (Writes{{0x4C, 23}}));
    opna->tickEvent(SoundSource::FM, 0);  // ended
    EXPECT_TRUE(opna.takeOf(0x4C).empty());

    // A TL control effect takes the parameter from the sequence.
    opna->keyOnFM(0, note(4, 0));
    // Index 3 is operator 4, the one the sequence drives; from here its steps are no longer
    // written.
    opna->setTLControlFM(0, 3, 50);
    opna.take();
    opna->tickEvent(SoundSource::FM, 0);
    EXPECT_TRUE(opna.takeOf(0x4C).empty());
}

TEST_F(FMTest, ArpeggioEffectStepsThroughItsNotes)
{
    opna->setArpeggioEffectFM(0, 4, 7);
    opna->keyOnFM(0, note(4, 0));
    // Rebuilds the frequency word from the last high and low byte in the writes; a byte that was
    // not written counts as 0, so it suits steps that write both.
    auto lastFNumber = [](const Writes& writes) {
        int word = 0;
        for (const Write& w : writes) {
            if (w.address == 0xA4) word = (word & 0xFF) | (w.value << 8);
            if (w.address == 0xA0) word = (word & 0xFF00) | w.value;
        }
        return word;
    };
    std::vector<int> words{lastFNumber(opna.take())};
    for (int tick = 0; tick < 3; ++tick) {
        opna->tickEvent(SoundSource::FM, 0);
        words.push_back(lastFNumber(opna.take()));
    }
    auto fnum = [](int semitones) { return pitch_tables::getFNumber(note(4, semitones).pitchIndex(), 0) & 0xFFFF; };
    EXPECT_EQ(words, (std::vector<int>{fnum(0), fnum(4), fnum(7), fnum(0)}));

    // Digits 0 give the slot back to the instrument (which has no arpeggio).
    opna->setInstrumentFM(0, instrument(0));
    opna->setArpeggioEffectFM(0, 0, 0);
    opna.take();
    opna->tickEvent(SoundSource::FM, 0);
    EXPECT_TRUE(opna.takeOf(0xA0, 0xA4).empty());
}

TEST_F(FMTest, DetuneTransposeAndNoteSlideMoveTheFrequency)
{
    // Returns the word of the last high and low pair written back to back, or -1 without one, so a
    // missing write cannot pass for a frequency.
    auto wordOf = [](const Writes& writes) {
        int word = -1;
        for (std::size_t i = 0; i + 1 < writes.size(); ++i)
            if (writes[i].address == 0xA4 && writes[i + 1].address == 0xA0)
                word = writes[i].value << 8 | writes[i + 1].value;
        return word;
    };
    auto fnumAt = [](int index, int fine = 0) { return pitch_tables::getFNumber(index, fine) & 0xFFFF; };
    const int a4 = note(4, 9).pitchIndex();

    opna->keyOnFM(0, note(4, 9));
    opna->setDetuneFM(0, 5);
    opna->setFineDetuneFM(0, -3);
    opna.take();
    opna->tickEvent(SoundSource::FM, 0);
    EXPECT_EQ(wordOf(opna.take()), fnumAt(a4 + 5, -3));

    opna->setTransposeEffectFM(0, 2);
    opna->tickEvent(SoundSource::FM, 0);
    // Two semitones are 2 * 32 = 64 steps, on top of the detune of 5; the fine detune is a
    // separate argument.
    EXPECT_EQ(wordOf(opna.take()), fnumAt(a4 + 5 + 64, -3));

    // The note slide belongs to the next note; the transpose ends with this one.
    opna->setNoteSlideFM(0, 2, 1);
    opna->keyOnFM(0, note(4, 9));
    EXPECT_EQ(wordOf(opna.take()), fnumAt(a4 + 5, -3));
    opna->tickEvent(SoundSource::FM, 0);
    // One semitone, 32 steps, is split over two ticks of 16. The key on itself does not move yet,
    // and after the second tick the frequency is not written again.
    EXPECT_EQ(wordOf(opna.take()), fnumAt(a4 + 5 + 16, -3));
    opna->tickEvent(SoundSource::FM, 0);
    EXPECT_EQ(wordOf(opna.take()), fnumAt(a4 + 5 + 32, -3));
    opna->tickEvent(SoundSource::FM, 0);
    EXPECT_TRUE(opna.take().empty());
    opna->keyOnFM(0, note(4, 9));  // the slide is gone
    EXPECT_EQ(wordOf(opna.take()), fnumAt(a4 + 5, -3));
}

TEST_F(FMTest, HaltedEffectsAddNothingOnTheNextTick)
{
    opna->setVibratoEffectFM(0, 1, 40);
    opna->setTremoloEffectFM(0, 1, 4);
    opna->setInstrumentFM(0, instrument(0));  // default levels: carriers 2 and 4 at 0
    opna->keyOnFM(0, note(4, 0));
    opna->tickEvent(SoundSource::FM, 0);
    opna->haltSequencesFM(0);
    opna.take();

    // An ended wave reads no value: neither the level nor the pitch moves.
    opna->tickEvent(SoundSource::FM, 0);
    const Writes writes = opna.take();
    const int plain = pitch_tables::getFNumber(note(4, 0).pitchIndex(), 0);
    // Halted effects still cause one write, with the plain values: levels 0 and the frequency of
    // the note itself.
    EXPECT_EQ(writes, (Writes{{0x48, 0}, {0x4C, 0}, {0xA4, plain >> 8}, {0xA0, plain & 0xFF}}));
}

TEST_F(FMTest, ChannelKeepsPlayingAfterTheManagerDropsItsInstrumentAndProperties)
{
    auto fm = withOperatorSequence(0, P::TL1, {5, 6, 7, 8}, [this](int sequence) {
        instruments.manager->addOperatorSequenceFMLoop(P::TL1, sequence, InstrumentSequenceLoop(0, 3, 1));
    });
    opna->setInstrumentFM(0, fm);
    opna->keyOnFM(0, note(4, 0));
    // Drops the test's own reference, so the channel has to keep the instrument alive itself once
    // the manager lets go.
    fm.reset();
    // The GUI thread removes the instrument and clears every property table.
    instruments.manager->detachInstrument(0);
    instruments.manager->clearAll();
    opna.take();
    for (int tick = 0; tick < 7; ++tick)
        opna->tickEvent(SoundSource::FM, 0);
    Writes levels = opna.takeOf(0x40);
    ASSERT_EQ(levels.size(), 7u);
    // The key on took 5 and its write was dropped, so the ticks give 6, 7, 8, then 5 again by the
    // loop over entries 0 to 3.
    EXPECT_EQ(levels[2].value, 8);
    EXPECT_EQ(levels[3].value, 5);
    opna->keyOffFM(0);
    opna->keyOnFM(0, note(4, 0));
    EXPECT_EQ(opna.takeOf(0x40), (Writes{{0x40, 5}}));
}
}  // namespace

namespace
{
using namespace opna_test;

TEST(FMPanSequence, StepsThePanUntilTheInstrumentDropsIt)
{
    RecordedController opna;
    Instruments instruments;
    auto fm = instruments.fm(0);
    auto& manager = *instruments.manager;
    const int pan = manager.findFirstFreePanFM();
    manager.setInstrumentFMPan(0, pan);
    manager.setInstrumentFMPanEnabled(0, true);
    manager.setPanFMSequenceData(pan, 0, 1);
    manager.addPanFMSequenceData(pan, 2);
    manager.addPanFMSequenceData(pan, 1);
    manager.addPanFMLoop(pan, InstrumentSequenceLoop(0, 2, 1));
    opna->setInstrumentFM(1, fm);
    opna->keyOnFM(1, note(4, 0));
    // The key on clears the LFO sensitivities first (with the pan in force), then the
    // sequence sets its pan, both before the key-on write.
    EXPECT_EQ(opna.takeOf(0xB5), (Writes{{0xB5, 0xC0}, {0xB5, 0x40}}));
    opna->tickEvent(SoundSource::FM, 1);
    EXPECT_EQ(opna.takeOf(0xB5), (Writes{{0xB5, 0x80}}));

    // The edit reaches the channel through updateInstrumentFM, which takes the instrument number:
    // 0, although the channel is 1. The tick then steps no pan.
    manager.setInstrumentFMPanEnabled(0, false);
    opna->updateInstrumentFM(0);
    opna.take();
    opna->tickEvent(SoundSource::FM, 1);
    EXPECT_TRUE(opna.takeOf(0xB5).empty());
}
}  // namespace
