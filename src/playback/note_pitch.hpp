#pragma once

/// A pitch position: octave 0 to 7, semitone 0 to 11 within it, and a fine step
/// in 1/32 semitone. The pitch index octave × 384 + note × 32 + fine addresses the
/// pitch tables; octave 4, note 9 is the A of 440 Hz.
///
/// Arpeggio and portamento move `note` and `fine` freely and only mark the
/// position; whoever reads the index normalises it first.
struct NotePitch
{
    int octave = 0;
    int note = 0;
    int fine = 0;
    bool needsNormalizing = false;

    /// Position in 1/32 semitone above note 0 of octave 0.
    int pitchIndex() const { return octave * 384 + note * 32 + fine; }
};

/// The position of a step note 0 to 95; below that the lowest note, above it the
/// highest position of the tables.
NotePitch noteNumberToNote(int noteNumber);

/// Carries fine steps into semitones and semitones into octaves, clamping to the
/// table range. A negative fine is kept (the index stays exact because it is
/// linear); the result always indexes 0 to 3071.
NotePitch normalizeNote(int octave, int note, int fine);

/// The key number (octave × 12 + note) of a normalised position, 0 to 95.
int noteToKeyNumber(const NotePitch& pitch);
