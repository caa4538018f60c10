#pragma once

#include <cstdint>

#include "model/track_descriptor.hpp"

// One cell of the order list: which pattern a track plays at an order.
struct OrderCell
{
    TrackDescriptor track;
    int32_t order = 0;
    int32_t patternNumber = 0;
};
