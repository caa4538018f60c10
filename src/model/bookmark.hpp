/*
 * Holds a named position, an order and a step, and compares two such positions field by field.
 */
#pragma once

#include <cstdint>
#include <string>

struct Bookmark
{
    std::string name;
    int32_t order = 0;
    int32_t step = 0;
};

inline bool operator==(const Bookmark& a, const Bookmark& b)
{
    return a.name == b.name && a.order == b.order && a.step == b.step;
}

inline bool operator!=(const Bookmark& a, const Bookmark& b) { return !(a == b); }
