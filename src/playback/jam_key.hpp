#pragma once

#include <cstdint>

/// A note key of the computer keyboard as the note-entry layouts name it, or a key of a
/// MIDI keyboard. The Low keys are the lower row of the keyboard (one octave plus three
/// notes), the High keys the upper row; the upper row starts one octave higher, so
/// LowHighC and HighC play the same note. MidiKey carries its own note number and no
/// layout maps a computer key to it.
enum class JamKey : int32_t
{
    LOW_C = 0,
    LOW_CS,
    LOW_D,
    LOW_DS,
    LOW_E,
    LOW_F,
    LOW_FS,
    LOW_G,
    LOW_GS,
    LOW_A,
    LOW_AS,
    LOW_B,
    LOW_HIGH_C,
    LOW_HIGH_CS,
    LOW_HIGH_D,
    HIGH_C,
    HIGH_CS,
    HIGH_D,
    HIGH_DS,
    HIGH_E,
    HIGH_F,
    HIGH_FS,
    HIGH_G,
    HIGH_GS,
    HIGH_A,
    HIGH_AS,
    HIGH_B,
    HIGH_HIGH_C,
    HIGH_HIGH_CS,
    HIGH_HIGH_D,
    MIDI_KEY
};

/// Number of computer-keyboard jam keys (LowC to HighHighD).
constexpr int32_t keyboardJamKeyCount = static_cast<int32_t>(JamKey::MIDI_KEY);
