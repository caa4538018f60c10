// SSG channels: waveforms, hardware envelope, tone/noise mix, pitch, notes and effects.

#include <gtest/gtest.h>

#include "opna_test_support.hpp"
#include "model/pitch_tables.hpp"

namespace
{
using namespace opna_test;
using Unit = InstrumentSequenceExtendUnit;

// Drives single SSG channels of a real controller and compares the register writes that reach a
// recording chip model. The fixture pairs that recorder with an instruments manager, and its
// with... helpers build an instrument holding one filled sequence. A test sets an instrument or
// effect, keys a note on, then steps the channel with tickEvent, reading the trace in between.
// Reading drains the recorder, so an expectation covers just the writes since the previous read,
// and a bare take() discards setup writes. Key on already plays the first step of a sequence, so
// the first tick shows the second.
class SSGTest : public testing::Test
{
protected:
    RecordedController opna;
    Instruments instruments;
    InstrumentsManager& manager() { return *instruments.manager; }

    // Claims a free waveform slot, points the instrument at it and enables it, then loads the
    // units. The slot is looked up before it is assigned, so two instruments made in one test do
    // not share a sequence unless the caller arranges it.
    std::shared_ptr<InstrumentSSG> withWaveform(int number, std::initializer_list<Unit> units)
    {
        auto ssg = instruments.ssg(number);
        const int n = manager().findFirstFreeWaveformSSG();
        manager().setInstrumentSSGWaveform(number, n);
        manager().setInstrumentSSGWaveformEnabled(number, true);
        fill(
            units, [&](int i, const Unit& u) { manager().setWaveformSSGSequenceData(n, i, u); },
            [&](const Unit& u) { manager().addWaveformSSGSequenceData(n, u); });
        return ssg;
    }
    // Works like withWaveform but also stores a release. FIXED_RELEASE with 1, for example, makes
    // the part after key off start at the second unit. The default argument leaves the sequence
    // without one.
    std::shared_ptr<InstrumentSSG> withEnvelope(int number, std::initializer_list<Unit> units,
                                                InstrumentSequenceRelease release = {})
    {
        auto ssg = instruments.ssg(number);
        const int n = manager().findFirstFreeEnvelopeSSG();
        manager().setInstrumentSSGEnvelope(number, n);
        manager().setInstrumentSSGEnvelopeEnabled(number, true);
        fill(
            units, [&](int i, const Unit& u) { manager().setEnvelopeSSGSequenceData(n, i, u); },
            [&](const Unit& u) { manager().addEnvelopeSSGSequenceData(n, u); });
        manager().setEnvelopeSSGRelease(n, release);
        return ssg;
    }
    // Takes plain integers because a tone/noise step has no subdata. One number selects both the
    // mixer bits and the noise period.
    std::shared_ptr<InstrumentSSG> withToneNoise(int number, std::initializer_list<int> data)
    {
        auto ssg = instruments.ssg(number);
        const int n = manager().findFirstFreeToneNoiseSSG();
        manager().setInstrumentSSGToneNoise(number, n);
        manager().setInstrumentSSGToneNoiseEnabled(number, true);
        fill(
            data, [&](int i, int d) { manager().setToneNoiseSSGSequenceData(n, i, d); },
            [&](int d) { manager().addToneNoiseSSGSequenceData(n, d); });
        return ssg;
    }

    // Set and add are passed in because each sequence kind has its own manager calls. The first
    // unit overwrites step 0, which a new sequence already holds, and the rest are appended.
    // Appending them all would leave a default step in front.
    template <class T, class Set, class Add>
    static void fill(std::initializer_list<T> units, Set set, Add add)
    {
        // The first unit is read without a check, so the list must not be empty.
        auto it = units.begin();
        set(0, *it);
        for (++it; it != units.end(); ++it)
            add(*it);
    }
};

TEST_F(SSGTest, SquareThenTriangleThenMaskedTriangle)
{
    opna->setInstrumentSSG(0, withWaveform(0, {Unit::fromData(0), Unit::fromData(1), Unit::fromRawSubdata(4, 0x123)}));
    EXPECT_TRUE(opna.take().empty());  // setting an instrument writes nothing

    // 0x11C is split into 0x1C for the low register and 0x01 for the high one. Mixer bits are
    // active low, so 0xFE turns on the tone of channel 0 alone.
    opna->keyOnSSG(0, note(4, 9));  // tone period 284 = 0x11C
    EXPECT_EQ(opna.take(), (Writes{{0x08, 15}, {0x07, 0xFE}, {0x00, 0x1C}, {0x01, 0x01}}));

    // Level 16 sets bit 4, which hands the level to the hardware envelope. Its period comes from
    // the tone period: 284 / 32 = 8.875, rounded to 9.
    opna->tickEvent(SoundSource::SSG, 0);  // "Tri": tone off, envelope drives the level
    EXPECT_EQ(opna.take(), (Writes{{0x0D, 14}, {0x08, 16}, {0x07, 0xFF}, {0x0B, 9}, {0x0C, 0}}));

    // The raw subdata 0x123 replaces the note's period in the tone registers, while the envelope
    // period 9 still follows the note. A write to 0x0D would restart the envelope, so its absence
    // here matters.
    opna->tickEvent(SoundSource::SSG, 0);  // "SMTri": same shape, so no restart
    EXPECT_EQ(opna.take(), (Writes{{0x00, 0x23}, {0x01, 0x01}, {0x07, 0xFE}, {0x0B, 9}, {0x0C, 0}}));

    opna->tickEvent(SoundSource::SSG, 0);
    EXPECT_TRUE(opna.take().empty());
}

TEST_F(SSGTest, SameWaveformWhileSoundingWritesNothing)
{
    opna->setInstrumentSSG(1, withWaveform(0, {Unit::fromData(2), Unit::fromData(2)}));
    opna->keyOnSSG(1, note(4, 9));
    // This shape divides by 16 rather than 32: 284 / 16 = 17.75, rounded to 18.
    EXPECT_EQ(opna.take(), (Writes{{0x0D, 12}, {0x09, 16}, {0x07, 0xFF}, {0x0B, 18}, {0x0C, 0}}));
    opna->tickEvent(SoundSource::SSG, 1);
    EXPECT_TRUE(opna.take().empty());

    // A new note restarts the envelope even with the same shape.
    opna->keyOnSSG(1, note(4, 9));
    EXPECT_EQ(opna.takeOf(0x0D), (Writes{{0x0D, 12}}));
}

TEST_F(SSGTest, LevelCombinesVolumeEnvelopeTremoloAndSlide)
{
    opna->setInstrumentSSG(2, withEnvelope(0, {Unit::fromData(10), Unit::fromData(10)}));
    opna->setVolumeSSG(2, 12);
    opna->setTremoloEffectSSG(2, 1, 2);
    opna->setVolumeSlideSSG(2, 1, false);
    opna->keyOnSSG(2, note(4, 0));
    // Volume and envelope are both on a 0 to 15 scale, so 15 is taken off their sum: 12 + 10 - 15
    // = 7. The tremolo starts at 0 and the slide has already taken 1 at key on, giving 6.
    EXPECT_EQ(opna.takeOf(0x0A), (Writes{{0x0A, 12 + 10 - 15 + 0 - 1}}));
    opna->tickEvent(SoundSource::SSG, 2);
    // One tick later the tremolo adds 2 and the slide has reached -2, so the level is 7.
    EXPECT_EQ(opna.takeOf(0x0A), (Writes{{0x0A, 12 + 10 - 15 + 2 - 2}}));

    RecordedController quiet;
    quiet->setInstrumentSSG(0, withEnvelope(1, {Unit::fromData(0)}));
    quiet->setVolumeSSG(0, 3);
    quiet->keyOnSSG(0, note(4, 0));
    // 3 + 0 - 15 is -12, which is held at 0 so that a negative number never reaches the level
    // register.
    EXPECT_EQ(quiet.takeOf(0x08), (Writes{{0x08, 0}}));
}

TEST_F(SSGTest, VolumeSettersRefuseLevelsAboveFifteen)
{
    opna->keyOnSSG(0, note(4, 0));
    opna.take();
    // 16 would set the bit that selects the hardware envelope, so a refused volume must not reach
    // the register.
    opna->setVolumeSSG(0, 16);
    opna->setTemporaryVolumeSSG(0, 16);
    EXPECT_TRUE(opna.take().empty());
    opna->setVolumeSSG(0, 12);
    EXPECT_EQ(opna.take(), (Writes{{0x08, 12}}));
    opna->setTemporaryVolumeSSG(0, 4);
    EXPECT_EQ(opna.take(), (Writes{{0x08, 4}}));

    // Not while the hardware envelope drives the level.
    opna->setInstrumentSSG(1, withWaveform(0, {Unit::fromData(1)}));
    opna->keyOnSSG(1, note(4, 0));
    opna.take();
    // Level register 0x09 holds 16 here. Writing 12 would clear the envelope bit and cut the
    // waveform off.
    opna->setVolumeSSG(1, 12);
    EXPECT_TRUE(opna.take().empty());
}

TEST_F(SSGTest, ToneNoiseSequenceSetsMixerAndNoisePeriod)
{
    opna->setInstrumentSSG(1, withToneNoise(0, {20, 40, 65}));
    opna->keyOnSSG(1, note(4, 0));
    // Step 20 gives noise period 12 and noise alone: 0xEF clears bit 4, the noise bit of channel
    // 1.
    EXPECT_EQ(opna.takeOf(0x06, 0x07), (Writes{{0x06, 12}, {0x07, 0xEF}}));
    opna->tickEvent(SoundSource::SSG, 1);
    // Step 40 gives period 24 with both sources: 0xED clears bit 1 for the tone and bit 4 for the
    // noise.
    EXPECT_EQ(opna.takeOf(0x06, 0x07), (Writes{{0x06, 24}, {0x07, 0xED}}));
    opna->tickEvent(SoundSource::SSG, 1);
    // Step 65 turns both sources off and leaves the noise period register untouched.
    EXPECT_EQ(opna.takeOf(0x06, 0x07), (Writes{{0x07, 0xFF}}));
}

TEST_F(SSGTest, ToneNoiseMixEffectTakesOverAtTheNextTick)
{
    opna->setInstrumentSSG(0, withToneNoise(0, {0, 0, 0}));
    opna->keyOnSSG(0, note(4, 0));
    opna.take();
    opna->setToneNoiseMixSSG(0, 2);  // noise only
    EXPECT_TRUE(opna.take().empty());
    opna->tickEvent(SoundSource::SSG, 0);
    // 0xF7 clears bit 3, the noise bit of channel 0, and leaves its tone bit set.
    EXPECT_EQ(opna.takeOf(0x07), (Writes{{0x07, 0xF7}}));
    // Had the sequence gone on, its next 0 would have switched the mixer back to tone.
    opna->tickEvent(SoundSource::SSG, 0);  // the sequence was dropped
    EXPECT_TRUE(opna.takeOf(0x07).empty());
}

TEST_F(SSGTest, HardwareEnvelopeWithRawPeriod)
{
    // A raw subdata is the period itself, split into 0x56 and 0x04, so the note's pitch plays no
    // part in it. Data 19 selects shape 11.
    opna->setInstrumentSSG(0, withEnvelope(0, {Unit::fromRawSubdata(19, 0x0456)}));
    opna->keyOnSSG(0, note(4, 0));
    EXPECT_EQ(opna.takeOf(0x08, 0x0D), (Writes{{0x08, 16}, {0x0B, 0x56}, {0x0C, 0x04}, {0x0D, 11}}));
}

TEST_F(SSGTest, HardwareEnvelopePeriodFollowsTheTonePeriodByRatio)
{
    struct Case
    {
        int data;
        int period;
    };
    // Tone period 0x1DE = 478: 478 / 16 and 478 / 32 for the triangles, rounded.
    for (const Case& c : {Case{16, 30}, Case{22, 15}}) {
        // Each case gets a new controller, but the manager is shared, so the data value doubles as
        // the instrument number to keep the two instruments apart.
        RecordedController fresh;
        fresh->setInstrumentSSG(0, withEnvelope(c.data, {Unit::fromRatioSubdata(c.data, 1, 1)}));
        // Fine detune counts against the period: -1 lengthens the 477 of this note to 478.
        fresh->setFineDetuneSSG(0, -1);
        fresh->keyOnSSG(0, note(4, 0));
        const Writes writes = fresh.take();
        // The tone period must be written before the envelope period that is derived from it.
        // Comparing the last four writes checks that order and ignores the level and mixer writes
        // in front.
        EXPECT_EQ(Writes(writes.end() - 4, writes.end()),
                  (Writes{{0x00, 0xDE}, {0x01, 0x01}, {0x0B, c.period}, {0x0C, 0}}))
            << c.data;
    }
}

TEST_F(SSGTest, RatioWithZeroDivisorFromFileDataWritesNoPeriod)
{
    // A ratio of 1 to 0 cannot be divided out, so the envelope period registers are left as they
    // are.
    opna->setInstrumentSSG(0, withEnvelope(0, {Unit::fromRatioSubdata(16, 1, 0)}));
    opna->keyOnSSG(0, note(4, 0));
    EXPECT_TRUE(opna.takeOf(0x0B, 0x0C).empty());

    // The waveform's ratio sets the tone period instead, so here the tone registers of channel 1
    // stay unwritten.
    opna->setInstrumentSSG(1, withWaveform(1, {Unit::fromRatioSubdata(5, 3, 0)}));
    opna->keyOnSSG(1, note(4, 0));
    EXPECT_TRUE(opna.takeOf(0x02, 0x03).empty());
}

TEST_F(SSGTest, ShiftedPeriodsClampInsteadOfWrapping)
{
    // Shift -7 multiplies 3816 / 16 by 2^11: far beyond 16 bits, so the period
    // holds at the longest one instead of wrapping to 0x7800.
    opna->keyOnSSG(0, note(1, 0));
    opna->setAutoEnvelopeSSG(0, -7, 8);
    // Drops the writes made when the envelope was started, so the period checked below comes from
    // the detune call and the tick.
    opna.take();
    opna->setDetuneSSG(0, 0);
    opna->tickEvent(SoundSource::SSG, 0);
    // 3816 / 16 rounds to 239, and 239 shifted left by 11 is 0x77800. Its low 16 bits alone would
    // be 0x7800.
    EXPECT_EQ(opna.takeOf(0x0B, 0x0C), (Writes{{0x0B, 0xFF}, {0x0C, 0xFF}}));

    // A shift far out of range from sequence data shifts everything away.
    RecordedController other;
    other->setInstrumentSSG(0, withEnvelope(0, {Unit::fromShiftSubdata(16, 40)}));
    other->keyOnSSG(0, note(4, 0));
    // Two period pairs are expected. The first carries 0x28, the 40 given as subdata, and the
    // second the shifted period, which stops at 1 rather than 0.
    EXPECT_EQ(other.takeOf(0x0B, 0x0C), (Writes{{0x0B, 0x28}, {0x0C, 0x00}, {0x0B, 1}, {0x0C, 0}}));
}

TEST_F(SSGTest, TonePeriodsClampToTheRegister)
{
    opna->setFineDetuneSSG(0, -100);
    opna->keyOnSSG(0, note(0, 0));
    // The tone period has 12 bits, so the longest is 0xFFF, written as 0xFF and 0x0F.
    EXPECT_EQ(opna.takeOf(0x00, 0x01), (Writes{{0x00, 0xFF}, {0x01, 0x0F}}));
    opna->setFineDetuneSSG(0, 40);
    opna->keyOnSSG(0, note(7, 11));
    // A detune of 40 would take the short period of this high note below zero, so it stops at 1.
    EXPECT_EQ(opna.takeOf(0x00, 0x01), (Writes{{0x00, 1}, {0x01, 0}}));
}

TEST_F(SSGTest, NoPitchBeforeTheFirstNote)
{
    // The detune is remembered without a write, since there is no pitch to shift yet. It shows up
    // in the first key on as 5 added to the pitch index.
    opna->setDetuneSSG(0, 5);
    opna->tickEvent(SoundSource::SSG, 0);
    EXPECT_TRUE(opna.take().empty());
    opna->keyOnSSG(0, note(4, 9));
    const int tone = pitch_tables::getSSGTonePeriod(note(4, 9).pitchIndex() + 5, 0);
    EXPECT_EQ(opna.takeOf(0x00, 0x01), (Writes{{0x00, tone & 0xFF}, {0x01, tone >> 8}}));
}

TEST_F(SSGTest, EchoBufferAndJamSkip)
{
    // With no note played yet the echo buffer has nothing to sound, and the last note reads as
    // octave 4, semitone 0.
    opna->keyOnSSGByEchoBuffer(0, 0);
    EXPECT_TRUE(opna.take().empty());
    EXPECT_EQ(opna->getLastNoteSSG(0).pitchIndex(), note(4, 0).pitchIndex());

    for (int octave = 1; octave <= 5; ++octave)
        opna->keyOnSSG(0, note(octave, 0));
    // Index 0 is the newest note, so 3 counts back from octave 5 to octave 2.
    opna->keyOnSSGByEchoBuffer(0, 3);
    EXPECT_EQ(opna->getLastNoteSSG(0).octave, 2);
    // Octave 1, the oldest of the five notes, does not come back.
    opna->keyOnSSGByEchoBuffer(0, 4);
    EXPECT_EQ(opna->getLastNoteSSG(0).octave, 2);

    opna->setVibratoEffectSSG(0, 1, 4);
    // The last argument asks for the jam skip. The note counts as on, but the tick after it writes
    // nothing and the vibrato first moves the pitch on the second.
    opna->keyOnSSG(0, note(4, 0), true);
    EXPECT_TRUE(opna->isKeyOnSSG(0));
    opna.take();
    opna->tickEvent(SoundSource::SSG, 0);
    EXPECT_TRUE(opna.take().empty());
    opna->tickEvent(SoundSource::SSG, 0);
    EXPECT_EQ(opna.takeOf(0x00, 0x01).size(), 2u);
}

TEST_F(SSGTest, KeyOffWithoutReleaseSilencesAtOnce)
{
    opna->setInstrumentSSG(0, withEnvelope(0, {Unit::fromData(15), Unit::fromData(12)}));
    opna->keyOnSSG(0, note(4, 0));
    opna.take();
    // The envelope still has a step of 12 to play, but without a release part the key off goes
    // straight to level 0.
    opna->keyOffSSG(0);
    EXPECT_EQ(opna.take(), (Writes{{0x08, 0}}));
    EXPECT_FALSE(opna->isKeyOnSSG(0));

    // With a release part the level walks it instead.
    opna->setInstrumentSSG(1, withEnvelope(1, {Unit::fromData(15), Unit::fromData(9), Unit::fromData(5)},
                                           InstrumentSequenceRelease(FIXED_RELEASE, 1)));
    opna->keyOnSSG(1, note(4, 0));
    opna.take();
    opna->keyOffSSG(1);
    // The release starts at unit 1 within the key off itself, so 9 is written without waiting for
    // a tick.
    EXPECT_EQ(opna.takeOf(0x09), (Writes{{0x09, 9}}));
    opna->tickEvent(SoundSource::SSG, 1);
    EXPECT_EQ(opna.takeOf(0x09), (Writes{{0x09, 5}}));

    // A key off without a sounding note advances the sequences one tick.
    opna->keyOffSSG(1);
    opna->setTremoloEffectSSG(1, 1, 3);
    opna->keyOffSSG(1);
    // The previous read came before both key offs, so one level write is expected from the two
    // together.
    EXPECT_EQ(opna.takeOf(0x09).size(), 1u);
}

TEST_F(SSGTest, TonePortamentoKeepsThePitchAndGlides)
{
    opna->setPortamentoEffectSSG(0, 32, true);
    EXPECT_TRUE(opna->isTonePortamentoSSG(0));
    opna->keyOnSSG(0, note(4, 0));
    opna.take();
    opna->keyOnSSG(0, note(4, 2));
    auto tone = [](int index) {
        const int t = pitch_tables::getSSGTonePeriod(index, 0);
        return Writes{{0x00, t & 0xFF}, {0x01, t >> 8}};
    };
    const int start = note(4, 0).pitchIndex();
    // The first step of the glide is taken at key on, so the old pitch is not written again. A
    // semitone is 32 index steps, and the speed of 32 covers one each tick.
    EXPECT_EQ(opna.takeOf(0x00, 0x01), tone(start + 32));
    opna->tickEvent(SoundSource::SSG, 0);
    EXPECT_EQ(opna.takeOf(0x00, 0x01), tone(start + 64));
    opna->tickEvent(SoundSource::SSG, 0);
    // Two semitones are 64 steps, so the glide has arrived and must not overshoot.
    EXPECT_TRUE(opna.takeOf(0x00, 0x01).empty());
}

TEST_F(SSGTest, AutoEnvelopeFromThePeriodEffects)
{
    opna->keyOnSSG(2, note(4, 0));
    opna->setHardEnvelopePeriodSSG(2, true, 0x01);
    opna->setHardEnvelopePeriodSSG(2, false, 0x20);
    opna.take();
    // Shift -8 takes the period from the two period effects, 0x01 for the high byte and 0x20 for
    // the low, instead of deriving it from the tone.
    opna->setAutoEnvelopeSSG(2, -8, 10);
    EXPECT_EQ(opna.take(), (Writes{{0x0D, 10}, {0x0A, 16}, {0x0C, 0x01}, {0x0B, 0x20}}));

    // The period effects now change the running envelope at once.
    opna->setHardEnvelopePeriodSSG(2, false, 0x33);
    EXPECT_EQ(opna.take(), (Writes{{0x0B, 0x33}}));

    // Shape 0 gives the level back to the volume.
    opna->setAutoEnvelopeSSG(2, -8, 0);
    opna->tickEvent(SoundSource::SSG, 2);
    EXPECT_EQ(opna.take(), (Writes{{0x0A, 15}}));
}

TEST_F(SSGTest, RetriggerRestartsWithALowerVolume)
{
    opna->setInstrumentSSG(0, withEnvelope(0, {Unit::fromData(15)}));
    opna->setVolumeSSG(0, 3);
    opna->retriggerSSG(0, -4);  // not sounding: nothing
    EXPECT_TRUE(opna.take().empty());
    opna->keyOnSSG(0, note(4, 0));
    opna.take();
    opna->retriggerSSG(0, -4);
    // 3 - 4 is below zero, so the level is held at 0.
    EXPECT_EQ(opna.takeOf(0x08), (Writes{{0x08, 0}}));

    // With the hardware envelope the shape is written again.
    opna->setInstrumentSSG(1, withWaveform(1, {Unit::fromData(2)}));
    opna->keyOnSSG(1, note(4, 0));
    opna.take();
    opna->retriggerSSG(1, 0);
    // Writing the shape register restarts the envelope, even when the value is the same.
    EXPECT_EQ(opna.takeOf(0x0D), (Writes{{0x0D, 12}}));
}

TEST_F(SSGTest, ArpeggioEffectAndInstrumentArpeggio)
{
    opna->setArpeggioEffectSSG(0, 12, 0);
    opna->keyOnSSG(0, note(3, 0));
    auto tone = [](int octave) {
        const int t = pitch_tables::getSSGTonePeriod(note(octave, 0).pitchIndex(), 0);
        return Writes{{0x00, t & 0xFF}, {0x01, t >> 8}};
    };
    // The digits 12 and 0 give the offsets 0, 12, 0, starting at key on. The pitch therefore goes
    // up one octave and comes back.
    EXPECT_EQ(opna.takeOf(0x00, 0x01), tone(3));
    opna->tickEvent(SoundSource::SSG, 0);
    EXPECT_EQ(opna.takeOf(0x00, 0x01), tone(4));
    opna->tickEvent(SoundSource::SSG, 0);
    EXPECT_EQ(opna.takeOf(0x00, 0x01), tone(3));

    // Without an instrument arpeggio, digits 0 clear the slot.
    opna->setArpeggioEffectSSG(0, 0, 0);
    opna->tickEvent(SoundSource::SSG, 0);
    EXPECT_TRUE(opna.takeOf(0x00, 0x01).empty());
}

TEST_F(SSGTest, UpdatingTheInstrumentDropsDisabledSequences)
{
    auto ssg = withToneNoise(0, {20, 40});
    opna->setInstrumentSSG(0, ssg);
    opna->keyOnSSG(0, note(4, 0));
    opna.take();
    // The controller learns of the change through the update below. A tick that still ran the
    // sequence would reach step 40 and write noise period 24.
    manager().setInstrumentSSGToneNoiseEnabled(0, false);
    opna->updateInstrumentSSG(0);
    opna->tickEvent(SoundSource::SSG, 0);
    EXPECT_TRUE(opna.takeOf(0x06, 0x07).empty());
}

TEST_F(SSGTest, HaltEndsEverySequence)
{
    opna->setInstrumentSSG(0, withToneNoise(0, {20, 40, 20}));
    opna->setVibratoEffectSSG(0, 2, 3);
    opna->keyOnSSG(0, note(4, 0));
    // Halting comes after key on, because a new note would start the sequences again. The next
    // step, 40, must then not reach the noise and mixer registers.
    opna->haltSequencesSSG(0);
    opna.take();
    opna->tickEvent(SoundSource::SSG, 0);
    EXPECT_TRUE(opna.takeOf(0x06, 0x07).empty());
}
}  // namespace
