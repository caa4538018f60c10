#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "model/effect_kind.hpp"
#include "model/sound_source.hpp"

// One effect column as playback reads it. Safe to call from the audio thread:
// nothing here allocates, locks or throws.
struct StepEffect
{
    EffectKind type = EffectKind::NO_EFFECT;
    static constexpr int32_t noValue = -1;

    // noValue when there is none. For the kinds whose id carries a digit (Mx, Tx,
    // Ax, Dx) the digit sits in bits 8 to 11 above the step's value byte.
    int32_t value = noValue;

    static EffectKind toEffectKind(SoundSource source, std::string_view id);
    static StepEffect makeEffectData(SoundSource source, std::string_view id, int32_t value);

    // Upper-case digits only; ids are entered and stored in upper case. Inline so
    // that it is built before any static object of a file that includes this one.
    inline static const std::unordered_map<char, int> hexDigitTable = {
        {'0', 0}, {'1', 1}, {'2', 2},  {'3', 3},  {'4', 4},  {'5', 5},  {'6', 6},  {'7', 7},
        {'8', 8}, {'9', 9}, {'A', 10}, {'B', 11}, {'C', 12}, {'D', 13}, {'E', 14}, {'F', 15}};
};

inline bool operator==(const StepEffect& a, const StepEffect& b) { return a.type == b.type && a.value == b.value; }

inline bool operator!=(const StepEffect& a, const StepEffect& b) { return !(a == b); }
