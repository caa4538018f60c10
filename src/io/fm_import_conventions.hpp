#pragma once

#include <array>
#include <cstdint>
#include <unordered_map>
#include "instrument/envelope_fm.hpp"

namespace io
{
// The per-operator parameters in the order the FM voice formats are described
// in; an index into one of fmOperatorParameterMaps.
enum FMOperatorParameterIndex : int
{
    OP_AR = 0,
    OP_DR,
    OP_SR,
    OP_RR,
    OP_SL,
    OP_TL,
    OP_KS,
    OP_ML,
    OP_DT,
    OP_SSGEG
};
constexpr int fmOperatorParameterCount = 10;

// Map n (operator n + 1) from the operator parameter index to the envelope
// parameter: index k below SSG-EG is 2 + 9n + k, SSG-EG is 38 + n. Built during
// static initialisation and only read afterwards. An index outside 0 to 9 is a
// program error (std::out_of_range from at()).
extern const std::array<std::unordered_map<int, FMEnvelopeParameter>, 4> fmOperatorParameterMaps;

// Formats that keep their four operator blocks in the chip's register order
// give the blocks, in file order, to operators 1, 3, 2 and 4. Block k goes to
// operator index (0 to 3) FILE_BLOCK_OPERATOR[k].
constexpr std::array<int, 4> fileBlockOperator = {0, 2, 1, 3};

// Detune counted upwards from the lowest value (0 to 7) to the register
// encoding; std::out_of_range("Out of range dt") above 7.
int convertDtFromExternal(unsigned dt);

// An SSG-EG byte whose bit 3 is the enable bit: the shape 0 to 7, or -1 when off.
int ssgegFromEnableByte(uint8_t byte);
}  // namespace io
