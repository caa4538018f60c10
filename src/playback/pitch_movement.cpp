/*
 * Each function changes the caller's pitch state in place during a tick, returning early when its
 * slot, depth or reference note gives it nothing to do. Moves on the base position only add to its
 * fields and mark it, leaving the carry between fine, note and octave to a later normalizeIfMarked
 * call. Tone portamento settles that carry itself first, because it compares two positions by
 * index. The changed flag is only ever raised here, so several movements can share it and the
 * caller has to lower it.
 */
#include "playback/pitch_movement.hpp"

#include <algorithm>
#include "instrument/sequence_type.hpp"
#include "playback/saturating.hpp"

namespace
{
constexpr int arpeggioCentre = 48;
constexpr int pitchCentre = 127;
}  // namespace

void applyArpeggio(const BaseIteratorSlot& arpeggio, const EchoBuffer& echoBuffer, NotePitch& base, bool& pitchChanged)
{
    if (!arpeggio || arpeggio->getPosition() == -1) return;
    const int data = arpeggio->getCurrentUnit().data;
    switch (arpeggio->getSequenceType()) {
    case FIXED_SEQUENCE:
        // The whole position is replaced, so slides gathered in the base before this tick are
        // lost.
        base = noteNumberToNote(data);
        pitchChanged = true;
        break;
    case RELATIVE_SEQUENCE:
        // The base keeps the sum: a unit of 49 held for three ticks raises the note by 3, and 48
        // leaves it in place.
        saturatingAdd(base.note, data - arpeggioCentre);
        base.needsNormalizing = true;
        pitchChanged = true;
        break;
    case ABSOLUTE_SEQUENCE:
        // Before the first note there is nothing to measure from.
        if (echoBuffer.empty()) break;
        // Starting from the echo note again on each tick keeps offsets from adding up: a unit of
        // 52 stays 4 notes above it however long it is held.
        base = echoBuffer.front();
        base.note += data - arpeggioCentre;
        base.needsNormalizing = true;
        pitchChanged = true;
        break;
    default:
        break;
    }
}

void applyPortamento(const BaseIteratorSlot& arpeggio, int depth, bool hasKeyedOn, bool isTonePortamento,
                     const EchoBuffer& echoBuffer, NotePitch& base, bool& pitchChanged)
{
    if (arpeggio && arpeggio->getPosition() != -1) return;
    if (depth == 0 || !hasKeyedOn) return;

    if (!isTonePortamento) {
        saturatingAdd(base.fine, depth);
        base.needsNormalizing = true;
        pitchChanged = true;
        return;
    }

    if (echoBuffer.empty()) return;
    NotePitch target = echoBuffer.front();
    // The target is a copy, so normalising it leaves the echo buffer as it was.
    normalizeIfMarked(target);
    normalizeIfMarked(base);
    const int difference = target.pitchIndex() - base.pitchIndex();
    if (difference == 0) return;
    // The step is cut to the remaining distance, so the slide cannot overshoot: with depth 8, a
    // difference of 5 moves 5 and one of -20 moves -8.
    base.fine += difference > 0 ? std::min(depth, difference) : std::max(-depth, difference);
    base.needsNormalizing = true;
    pitchChanged = true;
}

void applyPitchSequence(const BaseIteratorSlot& pitch, int& pitchOffset, bool& pitchChanged)
{
    if (!pitch || pitch->getPosition() == -1) return;
    const int data = pitch->getCurrentUnit().data;
    switch (pitch->getSequenceType()) {
    case ABSOLUTE_SEQUENCE:
        pitchOffset = data - pitchCentre;
        pitchChanged = true;
        break;
    case RELATIVE_SEQUENCE:
        // A unit of 130 held for four ticks adds up to 12 here, while the absolute case would stay
        // at 3.
        saturatingAdd(pitchOffset, data - pitchCentre);
        pitchChanged = true;
        break;
    default:
        break;
    }
}

void pushEchoNote(EchoBuffer& echoBuffer, const NotePitch& note) { echoBuffer.pushFront(note); }

void normalizeIfMarked(NotePitch& pitch)
{
    if (pitch.needsNormalizing) pitch = normalizeNote(pitch.octave, pitch.note, pitch.fine);
}
