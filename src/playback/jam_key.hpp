#pragma once

#include <cstdint>

/// A note key of the computer keyboard as the note-entry layouts name it, or a key of a
/// MIDI keyboard. The Low keys are the lower row of the keyboard (one octave plus three
/// notes), the High keys the upper row; the upper row starts one octave higher, so
/// LowHighC and HighC play the same note. MidiKey carries its own note number and no
/// layout maps a computer key to it.
enum class JamKey : int32_t
{
    LowC = 0,
    LowCS,
    LowD,
    LowDS,
    LowE,
    LowF,
    LowFS,
    LowG,
    LowGS,
    LowA,
    LowAS,
    LowB,
    LowHighC,
    LowHighCS,
    LowHighD,
    HighC,
    HighCS,
    HighD,
    HighDS,
    HighE,
    HighF,
    HighFS,
    HighG,
    HighGS,
    HighA,
    HighAS,
    HighB,
    HighHighC,
    HighHighCS,
    HighHighD,
    MidiKey
};

/// Number of computer-keyboard jam keys (LowC to HighHighD).
constexpr int32_t keyboardJamKeyCount = static_cast<int32_t>(JamKey::MidiKey);
