#include "io/fm_import_conventions.hpp"

#include <stdexcept>

namespace io
{
namespace
{
std::array<std::unordered_map<int, FMEnvelopeParameter>, 4> buildOperatorParameterMaps()
{
    std::array<std::unordered_map<int, FMEnvelopeParameter>, 4> maps;
    for (int n = 0; n < 4; ++n) {
        for (int k = 0; k < OP_SSGEG; ++k)
            maps[n][k] = static_cast<FMEnvelopeParameter>(2 + 9 * n + k);
        maps[n][OP_SSGEG] = static_cast<FMEnvelopeParameter>(38 + n);
    }
    return maps;
}
}  // namespace

const std::array<std::unordered_map<int, FMEnvelopeParameter>, 4> fmOperatorParameterMaps =
    buildOperatorParameterMaps();

int convertDtFromExternal(unsigned dt)
{
    // External 0 to 7 run from the largest downward shift to the largest upward
    // one; the register keeps the sign in bit 2 and has two codes for "none".
    static constexpr int internal[8] = {7, 6, 5, 0, 1, 2, 3, 3};
    if (dt > 7) throw std::out_of_range("Out of range dt");
    return internal[dt];
}

int ssgegFromEnableByte(uint8_t byte) { return (byte & 0x08) ? (byte & 0x07) : -1; }
}  // namespace io
