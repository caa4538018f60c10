/*
 * Names the effects apart from the ids typed in a pattern, so code can switch on what an effect
 * does whichever sound source it came from. The numbers are written out, so a kind added in
 * between does not shift the others.
 */
#pragma once

#include <cstdint>

// What playback does with an effect column. The same two-character id can mean
// different kinds on different sound sources (StepEffect::toEffectKind).
enum class EffectKind : int32_t
{
    NO_EFFECT = 0,
    ARPEGGIO = 1,
    PORTAMENTO_UP = 2,
    PORTAMENTO_DOWN = 3,
    TONE_PORTAMENTO = 4,
    VIBRATO = 5,
    TREMOLO = 6,
    PAN = 7,
    VOLUME_SLIDE = 8,
    // Pattern::getEffectiveSize stops at a position jump, song end or pattern break and looks them
    // up as FM, so their ids must mean the same on every source.
    POSITION_JUMP = 9,
    SONG_END = 10,
    PATTERN_BREAK = 11,
    SPEED_TEMPO_CHANGE = 12,
    NOTE_DELAY = 13,
    GROOVE = 14,
    DETUNE = 15,
    NOTE_SLIDE_UP = 16,
    NOTE_SLIDE_DOWN = 17,
    NOTE_CUT = 18,
    TRANSPOSE_DELAY = 19,
    MASTER_VOLUME = 20,
    VOLUME_DELAY = 21,
    TONE_NOISE_MIX = 22,
    NOISE_PITCH = 23,
    HARDWARE_ENVELOPE_PERIOD_HIGH = 24,
    HARDWARE_ENVELOPE_PERIOD_LOW = 25,
    AUTO_ENVELOPE = 26,
    FB_CONTROL = 27,
    TL_CONTROL = 28,
    ML_CONTROL = 29,
    AR_CONTROL = 30,
    DR_CONTROL = 31,
    RR_CONTROL = 32,
    REGISTER_ADDRESS_BANK0 = 33,
    REGISTER_ADDRESS_BANK1 = 34,
    REGISTER_VALUE_SET = 35,
    BRIGHTNESS = 36,
    FINE_DETUNE = 37,
    ENVELOPE_RESET = 38,
    RETRIGGER = 39
};
