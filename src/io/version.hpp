#pragma once

#include <cstdint>
#include <string>

// Version numbers as the file headers store them: one binary-coded decimal
// byte per part, so the packed values compare in version order.
class Version
{
public:
    Version() = delete;

    // Throws std::out_of_range when a part is above 99.
    static uint32_t uitobcd(uint8_t major, uint8_t minor, uint8_t revision);
    static std::string toString(uint32_t major, uint32_t minor, uint32_t revision);
};
