#pragma once

#include <cstdint>

// A key in force from (order, step) on. The code is opaque to the model; the
// pattern editor's note naming gives it meaning.
struct KeySignature
{
    static constexpr int32_t defaultKey = 6;

    int32_t keySignature = defaultKey;
    int32_t order = 0;
    int32_t step = 0;
};

inline bool operator==(const KeySignature& a, const KeySignature& b)
{
    return a.keySignature == b.keySignature && a.order == b.order && a.step == b.step;
}

inline bool operator!=(const KeySignature& a, const KeySignature& b) { return !(a == b); }
