// ADPCM memory and channel: uploads, instruments, drum kits, pitch, pan and notes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>

#include "opna_test_support.hpp"

namespace
{
using namespace opna_test;

constexpr int baseDeltaN = 0x49CD;

// Counts 1, 2, 3 and on, so the byte at each place is known: bytes(100) ends in 100. The count
// wraps to 0 after 255, but the data starts with a non-zero byte, which makes it a sample with
// sound.
std::vector<std::uint8_t> bytes(std::size_t count)
{
    std::vector<std::uint8_t> data(count);
    std::iota(data.begin(), data.end(), std::uint8_t{1});
    return data;
}

Writes selectData(const Writes& writes, bool memoryData)
{
    Writes selected;
    for (const Write& w : writes)
        if ((w.address == 0x108) == memoryData) selected.push_back(w);
    return selected;
}

// An upload is framed by these writes. A sample that does not fit leaves the frame with nothing
// inside, which the refusal test below compares as a whole.
const Writes uploadOpening = {{0x110, 0x80}, {0x100, 0x61}, {0x100, 0x60}, {0x101, 0x02}, {0x10C, 0xFF}, {0x10D, 0x1F}};
const Writes uploadClosing = {{0x100, 0x00}, {0x110, 0x80}};

TEST(ADPCMMemory, SamplesArePackedInWholeBlocks)
{
    RecordedController opna;
    std::size_t start = 99, stop = 99;
    ASSERT_TRUE(opna->uploadADPCMSample(bytes(100), start, stop));
    EXPECT_EQ(start, 0u);
    // 100 bytes need four blocks of 32, so blocks 0 to 3: stop is the last block used, not the one
    // after it. The stored size counts the unused end of the block as well, 128 bytes.
    EXPECT_EQ(stop, 3u);
    EXPECT_EQ(opna->getADPCMStoredSize(), 4u * 32);

    const Writes writes = opna.take();
    Writes expected = uploadOpening;
    expected.insert(expected.end(), {{0x102, 0}, {0x103, 0}, {0x104, 3}, {0x105, 0}});
    expected.insert(expected.end(), uploadClosing.begin(), uploadClosing.end());
    EXPECT_EQ(selectData(writes, false), expected);
    const Writes data = selectData(writes, true);
    ASSERT_EQ(data.size(), 100u);
    EXPECT_EQ(data.front().value, 1);
    EXPECT_EQ(data.back().value, 100);

    ASSERT_TRUE(opna->uploadADPCMSample(bytes(32), start, stop));
    EXPECT_EQ(start, 4u);
    EXPECT_EQ(stop, 4u);
    EXPECT_EQ(opna->getADPCMStoredSize(), 5u * 32);

    // A reset keeps the stored samples; clearing frees the memory.
    opna->reset();
    EXPECT_EQ(opna->getADPCMStoredSize(), 5u * 32);
    opna->clearSamples();
    EXPECT_EQ(opna->getADPCMStoredSize(), 0u);
    ASSERT_TRUE(opna->uploadADPCMSample(bytes(1), start, stop));
    EXPECT_EQ(start, 0u);
}

TEST(ADPCMMemory, ASampleThatDoesNotFitIsRefusedWhole)
{
    RecordedController opna;
    std::size_t start = 0, stop = 0;
    // Fills blocks 0 to 0x1FFD, which leaves 0x1FFE and 0x1FFF. The last one is kept free, so one
    // block is still to be had.
    ASSERT_TRUE(opna->uploadADPCMSample(std::vector<std::uint8_t>(0x1FFE * 32, 0x88), start, stop));
    EXPECT_EQ(stop, 0x1FFDu);
    opna.take();

    // Two blocks are asked for, one is left before the last block of the memory.
    start = 1234;
    stop = 5678;
    EXPECT_FALSE(opna->uploadADPCMSample(bytes(33), start, stop));
    Writes expected = uploadOpening;
    expected.insert(expected.end(), uploadClosing.begin(), uploadClosing.end());
    EXPECT_EQ(opna.take(), expected);
    // On refusal the caller's start and stop stay as they were, so the return value must be
    // checked before they are used.
    EXPECT_EQ(start, 1234u);
    EXPECT_EQ(stop, 5678u);
    EXPECT_EQ(opna->getADPCMStoredSize(), 0x1FFEu * 32);

    // The refusal did not move the cursor: a sample of one block still goes to 0x1FFE.
    ASSERT_TRUE(opna->uploadADPCMSample(bytes(32), start, stop));
    EXPECT_EQ(start, 0x1FFEu);
    opna.take();
    // The cursor stands on the last block now: nothing more is stored.
    EXPECT_FALSE(opna->uploadADPCMSample(bytes(1), start, stop));
    EXPECT_EQ(opna.take(), expected);
}

TEST(ADPCMMemory, AnEmptySampleIsRefused)
{
    RecordedController opna;
    std::size_t start = 7, stop = 7;
    EXPECT_FALSE(opna->uploadADPCMSample({}, start, stop));
    EXPECT_EQ(opna->getADPCMStoredSize(), 0u);
    EXPECT_EQ(start, 7u);
}

// take() and takeOf() empty the whole record, including the writes that takeOf() filters out, so a
// check sees what came after the one before it.
class ADPCMTest : public testing::Test
{
protected:
    RecordedController opna;
    Instruments instruments;
    InstrumentsManager& manager() { return *instruments.manager; }

    // Sets the block addresses directly, without an upload, so a test can choose blocks such as 4
    // to 7 and look for them in 0x102 to 0x105.
    int sample(std::size_t start, std::size_t stop, bool repeat = false, int rootDeltaN = baseDeltaN)
    {
        const int n = manager().findFirstFreeSampleADPCM();
        manager().storeSampleADPCMRawSample(n, {static_cast<std::uint8_t>(n + 1)});  // make it edited
        manager().setSampleADPCMStartAddress(n, start);
        manager().setSampleADPCMStopAddress(n, stop);
        manager().setSampleADPCMRepeatEnabled(n, repeat);
        manager().setSampleADPCMRootDeltaN(n, rootDeltaN);
        return n;
    }
    std::shared_ptr<InstrumentADPCM> instrument(int number, int sampleNumber)
    {
        auto adpcm = instruments.adpcm(number);
        manager().setInstrumentADPCMSample(number, sampleNumber);
        return adpcm;
    }
    // One entry is key, sample, pitch, pan. Key 60 is the one that note(5, 0) plays, and keys left
    // out of the list have no sample to start.
    std::shared_ptr<InstrumentDrumkit> kit(int number, std::initializer_list<std::array<int, 4>> keys)
    {
        auto drums = instruments.drumkit(number);
        for (const auto& [key, sampleNumber, pitch, pan] : keys) {
            manager().setInstrumentDrumkitSampleEnabled(number, key, true);
            manager().setInstrumentDrumkitSample(number, key, sampleNumber);
            manager().setInstrumentDrumkitPitch(number, key, pitch);
            manager().setInstrumentDrumkitPan(number, key, pan);
        }
        return drums;
    }
};

TEST_F(ADPCMTest, KeyOnStartsTheSampleAfterLevelAndDeltaN)
{
    opna->setInstrumentADPCM(instrument(0, sample(4, 7, true)));
    EXPECT_TRUE(opna.take().empty());
    opna->keyOnADPCM(note(5, 0));  // the root key
    // The running sample is stopped and the addresses set before 0x100 starts it, and the pan in
    // 0x101 is dropped to 0x02 during the restart and put back last. Repeat adds 0x10 to the
    // control values: 0x31 and 0xB0 here, against 0x21 and 0xA0 for the drum kit's sample without
    // repeat.
    EXPECT_EQ(opna.take(), (Writes{{0x10B, 255},
                                   {0x109, 0xCD},
                                   {0x10A, 0x49},
                                   {0x101, 0x02},
                                   {0x100, 0xA1},
                                   {0x100, 0x31},
                                   {0x102, 4},
                                   {0x103, 0},
                                   {0x104, 7},
                                   {0x105, 0},
                                   {0x100, 0xB0},
                                   {0x101, 0xC2}}));
    EXPECT_TRUE(opna->isKeyOnADPCM());

    // The address pairs are written only when they change.
    opna->keyOnADPCM(note(5, 0));
    EXPECT_EQ(opna.takeOf(0x100, 0x105),
              (Writes{{0x101, 0x02}, {0x100, 0xA1}, {0x100, 0x31}, {0x100, 0xB0}, {0x101, 0xC2}}));
}

TEST_F(ADPCMTest, ASampleWithoutSoundIsNeverStarted)
{
    // A new instrument's sample is one zero byte: played, its zero codes would drift the
    // output to a DC step. A sample with sound starts as always.
    struct Case
    {
        const char* name;
        std::vector<std::uint8_t> data;
        bool starts;
    };
    const Case cases[] = {
        {"new", {0}, false},
        {"all zero", std::vector<std::uint8_t>(100, 0), false},
        {"sound", bytes(40), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordedController fresh;
        std::size_t start = 0, stop = 0;
        ASSERT_TRUE(fresh->uploadADPCMSample(bytes(64), start, stop));  // something before it
        ASSERT_TRUE(fresh->uploadADPCMSample(c.data, start, stop));
        // The raw byte that sample() stores is non-zero in all three cases, so whether the sample
        // starts has to be decided from the bytes uploaded at these blocks.
        const int n = sample(start, stop);
        fresh->setInstrumentADPCM(instrument(0, n));
        fresh.take();
        // 0xA0 is the start without repeat. takeOf() also empties the record, so the second check
        // counts the drum-kit key on alone.
        auto starts = [&fresh] {
            const Writes control = fresh.takeOf(0x100);
            return std::count_if(control.begin(), control.end(), [](const Write& w) { return w.value == 0xA0; });
        };
        fresh->keyOnADPCM(note(5, 0));
        EXPECT_EQ(starts(), c.starts ? 1 : 0);
        // The same sample on a drum-kit key.
        fresh->setInstrumentDrumkit(kit(1, {{60, n, 0, 0}}));
        fresh.take();
        fresh->keyOnADPCM(note(5, 0));
        EXPECT_EQ(starts(), c.starts ? 1 : 0);
    }
}

TEST_F(ADPCMTest, DeltaNFollowsTheNoteFromTheRootKey)
{
    struct Case
    {
        NotePitch pitch;
        int fineDetune;
        int rootDeltaN;
        int deltaN;
    };
    // The rate doubles per octave from note(5, 0): 0x49CD is 18893, one octave up 37786 or 0x939A,
    // and fine detune is added after that, giving 0x939F. The last row comes to 256 / 32 - 500,
    // below zero, and stops at 0.
    const Case cases[] = {
        {note(6, 0), 0, baseDeltaN, 0x939A}, {note(6, 0), 5, baseDeltaN, 0x939F},
        {note(4, 0), 0, baseDeltaN, 0x24E7},  // 9446.5, rounded away from zero
        {note(6, 0), 0, 0xC000, 0xFFFF},      // would wrap to a low pitch
        {note(0, 0), -500, 0x100, 0},
    };
    for (const Case& c : cases) {
        RecordedController fresh;
        fresh->setInstrumentADPCM(instrument(0, sample(0, 0, false, c.rootDeltaN)));
        fresh->setFineDetuneADPCM(c.fineDetune);
        fresh->keyOnADPCM(c.pitch);
        EXPECT_EQ(fresh.takeOf(0x109, 0x10A), (Writes{{0x109, c.deltaN & 0xFF}, {0x10A, c.deltaN >> 8}}))
            << std::hex << c.deltaN;
    }
}

TEST_F(ADPCMTest, NothingHappensWithoutAnInstrumentOrWhileMuted)
{
    // Without an instrument the note does not even count as keyed on, unlike a drum-kit key
    // without a sample.
    opna->keyOnADPCM(note(5, 0));
    opna->tickEvent(SoundSource::ADPCM, 0);
    EXPECT_TRUE(opna.take().empty());
    EXPECT_FALSE(opna->isKeyOnADPCM());

    opna->setInstrumentADPCM(instrument(0, sample(0, 1)));
    opna->setMuteState(SoundSource::ADPCM, 0, true);
    opna.take();
    opna->keyOnADPCM(note(5, 0));
    EXPECT_TRUE(opna.take().empty());
    // The muted key on left no echo, so entry 0 is missing and the last note is still the initial
    // octave 4, note 0.
    opna->keyOnADPCMByEchoBuffer(0);
    EXPECT_TRUE(opna.take().empty());
    EXPECT_EQ(opna->getLastNoteADPCM().pitchIndex(), note(4, 0).pitchIndex());
}

TEST_F(ADPCMTest, VolumeAboveTheRegisterIsIgnored)
{
    opna->setInstrumentADPCM(instrument(0, sample(0, 1)));
    opna->keyOnADPCM(note(5, 0));
    opna.take();
    opna->setVolumeADPCM(300);
    opna->setTemporaryVolumeADPCM(256);
    EXPECT_TRUE(opna.take().empty());
    opna->setVolumeADPCM(100);
    EXPECT_EQ(opna.take(), (Writes{{0x10B, 100}}));
}

TEST_F(ADPCMTest, KeyOffSilencesWithoutAReleasePart)
{
    opna->setInstrumentADPCM(instrument(0, sample(0, 1)));
    opna->keyOnADPCM(note(5, 0));
    opna.take();
    opna->keyOffADPCM();
    // Key off writes level 0 and leaves the sample running: there is no write to 0x100.
    EXPECT_EQ(opna.take(), (Writes{{0x10B, 0}}));
    EXPECT_FALSE(opna->isKeyOnADPCM());
}

TEST_F(ADPCMTest, PanSequenceAndPanEffect)
{
    auto adpcm = instrument(0, sample(0, 1));
    const int pan = manager().findFirstFreePanADPCM();
    manager().setInstrumentADPCMPan(0, pan);
    manager().setInstrumentADPCMPanEnabled(0, true);
    manager().setPanADPCMSequenceData(pan, 0, 2);
    manager().addPanADPCMSequenceData(pan, 0);
    opna->setInstrumentADPCM(adpcm);
    opna->keyOnADPCM(note(5, 0));
    // The pan is the top two bits over 0x02: 2 gives 0x82 and 0 gives 0x02. The sequence sets its
    // pan first, then the restart clears it and puts it back, hence three writes.
    EXPECT_EQ(opna.takeOf(0x101), (Writes{{0x101, 0x82}, {0x101, 0x02}, {0x101, 0x82}}));
    opna->tickEvent(SoundSource::ADPCM, 0);
    EXPECT_EQ(opna.takeOf(0x101), (Writes{{0x101, 0x02}}));

    opna->setPanADPCM(3);  // drops the sequence
    EXPECT_EQ(opna.take(), (Writes{{0x101, 0xC2}}));
    opna->setPanADPCM(3);
    opna->tickEvent(SoundSource::ADPCM, 0);
    EXPECT_TRUE(opna.takeOf(0x101).empty());
}

TEST_F(ADPCMTest, TonePortamentoGlidesWithoutRestartingTheSample)
{
    opna->setInstrumentADPCM(instrument(0, sample(0, 1)));
    opna->setPortamentoEffectADPCM(64, true);
    // A glide needs a note to start from, so this first note starts the sample; the second one
    // writes level and rate and leaves 0x100 alone.
    opna->keyOnADPCM(note(5, 0));
    opna.take();
    opna->keyOnADPCM(note(5, 4));
    const Writes writes = opna.take();
    EXPECT_TRUE(std::none_of(writes.begin(), writes.end(), [](const Write& w) { return w.address == 0x100; }));
    EXPECT_EQ(selectData(writes, false).size(), 3u);  // level and delta-N
}

TEST_F(ADPCMTest, DrumKitPlaysTheSampleOfEachKey)
{
    const int snare = sample(8, 9);
    opna->setInstrumentDrumkit(kit(0, {{60, snare, 2, 1}}));
    opna->keyOnADPCM(note(5, 0));
    // Pitch 2 of the key: two semitones above the sample's root rate.
    const int deltaN = static_cast<int>(std::lround(std::pow(2.0, 64 / 384.0) * baseDeltaN));
    // A semitone is 32 steps and an octave 384, so pitch 2 is 64 / 384 of an octave. The key's pan
    // 1 gives 0x42; it is set before the rate and, after the restart has cleared it, once more at
    // the end.
    EXPECT_EQ(opna.take(), (Writes{{0x10B, 255},
                                   {0x101, 0x42},
                                   {0x109, deltaN & 0xFF},
                                   {0x10A, deltaN >> 8},
                                   {0x101, 0x02},
                                   {0x100, 0xA1},
                                   {0x100, 0x21},
                                   {0x102, 8},
                                   {0x103, 0},
                                   {0x104, 9},
                                   {0x105, 0},
                                   {0x100, 0xA0},
                                   {0x101, 0x42}}));

    // A key the kit does not have starts nothing, but the note counts as keyed on.
    opna->keyOnADPCM(note(5, 1));
    // The old sample is stopped although nothing follows it, so the previous key does not ring on.
    EXPECT_EQ(opna.takeOf(0x100, 0x10A), (Writes{{0x101, 0x02}, {0x100, 0xA1}}));
    EXPECT_TRUE(opna->isKeyOnADPCM());
}

TEST_F(ADPCMTest, TransposedDrumNoteStartsTheKeyItFound)
{
    const int kick = sample(0x10, 0x11);
    const int snare = sample(0x20, 0x21);
    opna->setInstrumentDrumkit(kit(0, {{60, kick, 0, 3}, {61, snare, 0, 3}}));
    opna->keyOnADPCM(note(5, 0));
    EXPECT_EQ(opna.takeOf(0x102), (Writes{{0x102, 0x10}}));

    opna->setTransposeEffectADPCM(1);
    // The transpose takes effect on the tick: key 60 + 1 is looked up anew and its sample started,
    // rather than the kick played faster.
    opna->tickEvent(SoundSource::ADPCM, 0);
    EXPECT_EQ(opna.takeOf(0x102), (Writes{{0x102, 0x20}}));

    // Transposed onto a key the kit lacks: no sample, and nothing thrown.
    opna->setTransposeEffectADPCM(4);
    EXPECT_NO_THROW(opna->tickEvent(SoundSource::ADPCM, 0));
    // Key 64 has no sample, and nothing is written to 0x100 at all, so unlike a key on the tick
    // does not stop the sample either.
    EXPECT_TRUE(opna.takeOf(0x100).empty());
}

TEST_F(ADPCMTest, TunedEffectsDoNothingOnADrumKit)
{
    opna->setInstrumentDrumkit(kit(0, {{60, sample(0, 1), 0, 3}}));
    opna->setDetuneADPCM(40);
    opna->setFineDetuneADPCM(40);
    opna->setVibratoEffectADPCM(2, 8);
    opna->setPortamentoEffectADPCM(8, true);
    EXPECT_FALSE(opna->isTonePortamentoADPCM());
    opna->keyOnADPCM(note(5, 0));
    opna.take();
    for (int tick = 0; tick < 4; ++tick)
        opna->tickEvent(SoundSource::ADPCM, 0);
    EXPECT_TRUE(opna.take().empty());

    // The tremolo works on kits as well.
    opna->setTremoloEffectADPCM(1, 20);
    opna->tickEvent(SoundSource::ADPCM, 0);
    EXPECT_EQ(opna.takeOf(0x10B).size(), 1u);
}

TEST_F(ADPCMTest, EchoNotesAndRetrigger)
{
    opna->setInstrumentADPCM(instrument(0, sample(0, 1)));
    // Five notes for four echo places: octave 1 drops out and entry 3 is octave 2. Entry 4 does
    // not exist, so that call leaves the last note alone.
    for (int octave = 1; octave <= 5; ++octave)
        opna->keyOnADPCM(note(octave, 0));
    opna->keyOnADPCMByEchoBuffer(3);
    EXPECT_EQ(opna->getLastNoteADPCM().octave, 2);
    opna->keyOnADPCMByEchoBuffer(4);
    EXPECT_EQ(opna->getLastNoteADPCM().octave, 2);

    opna->setVolumeADPCM(10);
    opna.take();
    opna->retriggerADPCM(-20);
    const Writes writes = opna.take();
    ASSERT_FALSE(writes.empty());
    // 10 - 20 stops at level 0; the sample is then restarted, which ends with the pan write.
    EXPECT_EQ(writes.front(), (Write{0x10B, 0}));
    EXPECT_EQ(selectData(writes, false).back(), (Write{0x101, 0xC2}));
}
}  // namespace
