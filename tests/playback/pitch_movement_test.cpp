/*
 * Checks the pitch steps that a tick applies to a note by calling applyArpeggio, applyPortamento
 * and applyPitchSequence directly on local values, without a player. A test puts an iterator into
 * a slot, places it with front() or next(), and hands it over with a pitch or offset and a changed
 * flag, both updated in place. Arpeggio and tone portamento also read the echo buffer, whose front
 * is the newest note. A moved pitch can be left marked for normalizing, so such results go through
 * normalized() before their pitch index is compared.
 */
#include "playback/pitch_movement.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "instrument/instrument_sequence_property.hpp"
#include "playback/arpeggio_effect_iterator.hpp"

namespace
{
using Sequence = InstrumentSequenceProperty<InstrumentSequenceBaseUnit>;

// The list must not be empty, because its first value is read unconditionally. defaultUnit is the
// centre that relative and absolute units are measured from.
std::shared_ptr<Sequence> sequence(int type, std::initializer_list<int> data, int defaultUnit)
{
    auto property =
        std::make_shared<Sequence>(0, type, InstrumentSequenceBaseUnit(defaultUnit), InstrumentSequenceBaseUnit(-1), 1);
    // Unit 0 is overwritten and only the later values are appended, so {130, 120} ends up as units
    // 0 and 1 with no default unit in front.
    property->setSequenceData(0, InstrumentSequenceBaseUnit(*data.begin()));
    for (auto it = data.begin() + 1; it != data.end(); ++it)
        property->addSequenceData(InstrumentSequenceBaseUnit(*it));
    return property;
}

NotePitch at(int octave, int note, int fine = 0)
{
    NotePitch pitch;
    pitch.octave = octave;
    pitch.note = note;
    pitch.fine = fine;
    return pitch;
}

// Works on a copy, so the caller's pitch keeps its mark and can go on moving on the next tick.
NotePitch normalized(NotePitch pitch)
{
    normalizeIfMarked(pitch);
    return pitch;
}

TEST(ApplyArpeggio, ByType)
{
    const EchoBuffer echo{at(4, 2), at(3, 0)};

    // Fixed: the unit is the note itself.
    auto fixed = sequence(FIXED_SEQUENCE, {60}, 48);
    BaseIteratorSlot slot = fixed->getIterator();
    slot->front();
    NotePitch base = at(1, 1);
    bool changed = false;
    // Unit 60 is 5 × 12 + 0, hence octave 5, note 0; the old base (1, 1) leaves no trace.
    applyArpeggio(slot, echo, base, changed);
    EXPECT_TRUE(changed);
    EXPECT_EQ(base.pitchIndex(), at(5, 0).pitchIndex());

    // Relative: offsets accumulate on the base, tick after tick.
    auto relative = sequence(RELATIVE_SEQUENCE, {50, 50}, 48);
    // Each unit 50 lies 2 above the centre 48, so two ticks take (4, 0) through (4, 2) to (4, 4).
    slot = relative->getIterator();
    base = at(4, 0);
    slot->front();
    applyArpeggio(slot, echo, base, changed);
    slot->next();
    applyArpeggio(slot, echo, base, changed);
    EXPECT_TRUE(base.needsNormalizing);
    EXPECT_EQ(normalized(base).pitchIndex(), at(4, 4).pitchIndex());

    // Absolute: always from the newest echo note.
    slot = std::make_unique<ArpeggioEffectIterator>(3, 7);
    // One next() after front() brings up the offset 3. Added to the newest echo note (4, 2) it
    // gives (4, 5); neither the base (0, 0) nor the older echo note counts.
    slot->front();
    slot->next();
    base = at(0, 0);
    applyArpeggio(slot, echo, base, changed);
    EXPECT_EQ(normalized(base).pitchIndex(), at(4, 5).pitchIndex());
}

// The unit equals the centre, so the offset is 0, yet the flag is set: it tells that an arpeggio
// was applied, not that the pitch differs.
TEST(ApplyArpeggio, CentreUnitStillMarksThePitchChanged)
{
    auto relative = sequence(RELATIVE_SEQUENCE, {48}, 48);
    BaseIteratorSlot slot = relative->getIterator();
    slot->front();
    NotePitch base = at(4, 9);
    bool changed = false;
    applyArpeggio(slot, {}, base, changed);
    EXPECT_TRUE(changed);
    EXPECT_EQ(normalized(base).pitchIndex(), at(4, 9).pitchIndex());
}

TEST(ApplyArpeggio, EndedSlotOrEmptyEchoLeavesThePitch)
{
    BaseIteratorSlot slot = std::make_unique<ArpeggioEffectIterator>(3, 7);
    // The slot still holds an iterator and the echo holds a note, so the ended state alone must
    // stop the arpeggio.
    slot->end();
    NotePitch base = at(4, 9);
    bool changed = false;
    applyArpeggio(slot, {at(1, 1)}, base, changed);
    EXPECT_FALSE(changed);

    // An absolute arpeggio before the first note has nothing to measure from.
    slot->front();
    applyArpeggio(slot, {}, base, changed);
    EXPECT_FALSE(changed);
    EXPECT_EQ(base.pitchIndex(), at(4, 9).pitchIndex());
}

TEST(ApplyPortamento, TonePortamentoStopsExactlyOnTheTarget)
{
    // With the whole pitch in fine, the expected indices can be read as plain sums on 1000.
    NotePitch base;
    base.fine = 1000;
    base.needsNormalizing = true;
    NotePitch target;
    target.fine = 1012;
    const EchoBuffer echo{target};
    BaseIteratorSlot noArpeggio;

    std::vector<int> indices;
    std::vector<bool> changes;
    for (int tick = 0; tick < 3; ++tick) {
        // A fresh flag for each tick lets the third one show false: 1010, then 1012 instead of
        // 1020, then no movement on the target.
        bool changed = false;
        applyPortamento(noArpeggio, 10, true, true, echo, base, changed);
        indices.push_back(normalized(base).pitchIndex());
        changes.push_back(changed);
    }
    EXPECT_EQ(indices, (std::vector<int>{1010, 1012, 1012}));
    EXPECT_EQ(changes, (std::vector<bool>{true, true, false}));

    // Downwards too.
    NotePitch high = at(5, 0);
    bool changed = false;
    // The depth is positive although the target lies below, so the direction comes from the target
    // and not from the sign.
    applyPortamento(noArpeggio, 40, true, true, {at(4, 11)}, high, changed);
    EXPECT_EQ(normalized(high).pitchIndex(), at(4, 11).pitchIndex());
}

TEST(ApplyPortamento, PlainPortamentoSlidesWithoutLimit)
{
    BaseIteratorSlot noArpeggio;
    NotePitch base = at(4, 0);
    bool changed = false;
    // Three ticks of -12 add up to -36. The empty echo shows that a plain slide needs no target.
    for (int tick = 0; tick < 3; ++tick)
        applyPortamento(noArpeggio, -12, true, false, {}, base, changed);
    EXPECT_TRUE(changed);
    EXPECT_EQ(normalized(base).pitchIndex(), at(4, 0).pitchIndex() - 36);
}

TEST(ApplyPortamento, SuspendedByArpeggioZeroDepthOrNoNoteYet)
{
    BaseIteratorSlot running = std::make_unique<ArpeggioEffectIterator>(1, 2);
    running->front();
    BaseIteratorSlot none;
    // Each row breaks just one condition for sliding: no running arpeggio, a depth other than 0,
    // and a note already keyed on.
    struct Case
    {
        const BaseIteratorSlot* arpeggio;
        int depth;
        bool hasKeyedOn;
    };
    for (const Case& c : {Case{&running, 5, true}, Case{&none, 0, true}, Case{&none, 5, false}}) {
        NotePitch base = at(4, 0);
        bool changed = false;
        // The echo holds a note even in the last row, so hasKeyedOn decides and a filled echo does
        // not replace it.
        applyPortamento(*c.arpeggio, c.depth, c.hasKeyedOn, false, {at(5, 0)}, base, changed);
        EXPECT_FALSE(changed);
        EXPECT_EQ(base.pitchIndex(), at(4, 0).pitchIndex());
    }
    // An ended arpeggio does not suspend it.
    running->end();
    NotePitch base = at(4, 0);
    bool changed = false;
    applyPortamento(running, 5, true, false, {}, base, changed);
    EXPECT_TRUE(changed);
}

TEST(ApplyPitchSequence, AbsoluteSetsRelativeAccumulatesFixedIgnored)
{
    auto absolute = sequence(ABSOLUTE_SEQUENCE, {130, 120}, 127);
    BaseIteratorSlot slot = absolute->getIterator();
    int offset = 50;
    bool changed = false;
    slot->front();
    // 130 - 127 gives 3, which replaces the 50; the next unit gives 120 - 127 = -7.
    applyPitchSequence(slot, offset, changed);
    EXPECT_EQ(offset, 3);
    slot->next();
    applyPitchSequence(slot, offset, changed);
    EXPECT_EQ(offset, -7);
    EXPECT_TRUE(changed);

    auto relative = sequence(RELATIVE_SEQUENCE, {130}, 127);
    slot = relative->getIterator();
    slot->front();
    offset = 10;
    applyPitchSequence(slot, offset, changed);
    // The iterator stays on the same unit, and its +3 is added again: 10 + 3 + 3 = 16.
    applyPitchSequence(slot, offset, changed);
    EXPECT_EQ(offset, 16);

    auto fixed = sequence(FIXED_SEQUENCE, {200}, 127);
    slot = fixed->getIterator();
    slot->front();
    offset = 10;
    // The earlier parts left the flag true, so it must be cleared before the fixed sequence can
    // prove that it leaves it alone.
    changed = false;
    applyPitchSequence(slot, offset, changed);
    EXPECT_EQ(offset, 10);
    EXPECT_FALSE(changed);
}

TEST(EchoBuffer, KeepsTheFourNewestNewestFirst)
{
    EchoBuffer echo;
    // The octave serves as a serial number: after pushing 0 to 4, octave 0 has dropped out and 4
    // is in front.
    for (int n = 0; n < 5; ++n)
        pushEchoNote(echo, at(n, 0));
    ASSERT_EQ(echo.size(), 4u);
    EXPECT_EQ(echo.front().octave, 4);
    EXPECT_EQ(echo.back().octave, 1);
}
}  // namespace
