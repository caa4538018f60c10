#include "chip/fm_tables.hpp"

#include <algorithm>
#include <cmath>

namespace chip
{
namespace
{
constexpr double pi = 3.14159265358979323846;

// The eight-step increment rows of the envelope generator. Below rate 48 a rate
// only picks one of four patterns (by rate mod 4) and how often it is applied; rates
// 2-7 borrow the patterns of 8 and 10, which is where older tables went wrong.
using Row = std::array<std::uint8_t, 8>;
constexpr Row rowQuarter{0, 1, 0, 1, 0, 1, 0, 1};
constexpr Row rowFiveEighths{0, 1, 0, 1, 1, 1, 0, 1};
constexpr Row rowThreeQuarters{0, 1, 1, 1, 0, 1, 1, 1};
constexpr Row rowSevenEighths{0, 1, 1, 1, 1, 1, 1, 1};
constexpr std::array<Row, 16> fastRows{{
    {1, 1, 1, 1, 1, 1, 1, 1},  // 48
    {1, 1, 1, 2, 1, 1, 1, 2},  // 49
    {1, 2, 1, 2, 1, 2, 1, 2},  // 50
    {1, 2, 2, 2, 1, 2, 2, 2},  // 51
    {2, 2, 2, 2, 2, 2, 2, 2},  // 52
    {2, 2, 2, 4, 2, 2, 2, 4},  // 53
    {2, 4, 2, 4, 2, 4, 2, 4},  // 54
    {2, 4, 4, 4, 2, 4, 4, 4},  // 55
    {4, 4, 4, 4, 4, 4, 4, 4},  // 56
    {4, 4, 4, 8, 4, 4, 4, 8},  // 57
    {4, 8, 4, 8, 4, 8, 4, 8},  // 58
    {4, 8, 8, 8, 4, 8, 8, 8},  // 59
    {8, 8, 8, 8, 8, 8, 8, 8},  // 60
    {8, 8, 8, 8, 8, 8, 8, 8},  // 61
    {8, 8, 8, 8, 8, 8, 8, 8},  // 62
    {8, 8, 8, 8, 8, 8, 8, 8},  // 63
}};

Row envelopeRow(unsigned rate)
{
    if (rate < 2) return Row{};
    if (rate < 6) return rowQuarter;
    if (rate < 8) return rowThreeQuarters;
    if (rate >= 48) return fastRows[rate - 48];
    switch (rate % 4) {
    case 0:
        return rowQuarter;
    case 1:
        return rowFiveEighths;
    case 2:
        return rowThreeQuarters;
    default:
        return rowSevenEighths;
    }
}

// Detune in phase units, the die's closed form (it reproduces the published table):
// with KC clamped to 28 and s = KC / 4 + 9 + {0, 2, 3}[|DT| - 1],
//   value = P[(s & 1) * 4 + (KC & 3)] >> (9 - s / 2),  P = {16, 17, 19, 20, 22, 24, 27, 29}.
int detuneMagnitude(unsigned keyCode, unsigned magnitude)
{
    static constexpr int p[8] = {16, 17, 19, 20, 22, 24, 27, 29};
    static constexpr unsigned extra[4] = {0, 0, 2, 3};
    if (magnitude == 0) return 0;
    const unsigned kc = std::min(keyCode, 28u);
    const unsigned s = (kc >> 2) + 9 + extra[magnitude];
    return p[((s & 1) << 2) | (kc & 3)] >> (9 - (s >> 1));
}

// Phase-modulation shift pairs by PMS and reflected PM step (a shift of 7 adds nothing,
// since only the top seven F-number bits take part).
constexpr std::uint8_t pmShiftA[8][8] = {
    {7, 7, 7, 7, 7, 7, 7, 7}, {7, 7, 7, 7, 7, 7, 7, 7}, {7, 7, 7, 7, 7, 7, 1, 1}, {7, 7, 7, 7, 1, 1, 1, 1},
    {7, 7, 7, 1, 1, 1, 1, 0}, {7, 7, 1, 1, 0, 0, 0, 0}, {7, 7, 1, 1, 0, 0, 0, 0}, {7, 7, 1, 1, 0, 0, 0, 0},
};
constexpr std::uint8_t pmShiftB[8][8] = {
    {7, 7, 7, 7, 7, 7, 7, 7}, {7, 7, 7, 7, 2, 2, 2, 2}, {7, 7, 7, 2, 2, 2, 7, 7}, {7, 7, 2, 2, 7, 7, 2, 2},
    {7, 7, 2, 7, 7, 7, 2, 7}, {7, 7, 7, 2, 7, 7, 2, 1}, {7, 7, 7, 2, 7, 7, 2, 1}, {7, 7, 7, 2, 7, 7, 2, 1},
};
}  // namespace

const FmTables& FmTables::instance()
{
    static const FmTables tables;
    return tables;
}

FmTables::FmTables()
{
    for (unsigned i = 0; i < 256; ++i) {
        const double sine = std::sin((static_cast<double>(i) + 0.5) * pi / 512.0);
        logSine_[i] = static_cast<std::uint16_t>(std::lround(-std::log2(sine) * 256.0));
        exponent_[i] = static_cast<std::uint16_t>(std::lround((std::exp2(i / 256.0) - 1.0) * 1024.0));
    }
    for (unsigned i = 0; i < 256; ++i)
        linearMantissa[i] = static_cast<std::uint16_t>((exponent_[255 - i] + 1024) * 4);
    for (unsigned i = 0; i < linearTableSize; ++i) {
        signedLinear_[i] = static_cast<std::int16_t>(attenuationToLinear(i));
        signedLinear_[linearTableSize + i] = static_cast<std::int16_t>(-attenuationToLinear(i));
    }
    for (unsigned phase = 0; phase < 1024; ++phase) {
        const unsigned quarter = (phase & 0x100) ? 255 - (phase & 0xFF) : phase & 0xFF;
        sineEntries[phase] = static_cast<std::uint16_t>(logSine_[quarter] + ((phase & 0x200) ? negativeHalf : 0));
    }

    for (unsigned dt = 0; dt < 8; ++dt) {
        for (unsigned kc = 0; kc < 32; ++kc) {
            const int magnitude = detuneMagnitude(kc, dt & 3);
            detune_[dt][kc] = static_cast<std::int8_t>((dt & 4) ? -magnitude : magnitude);
        }
    }

    for (unsigned rate = 0; rate < 64; ++rate)
        envelopeRows[rate] = envelopeRow(rate);
}

int FmTables::phaseModulationOffset(unsigned fnumber, unsigned pms, unsigned pmPhase)
{
    pms &= 7;
    unsigned step = pmPhase & 7;
    if (pmPhase & 8) step = 7 - step;
    const unsigned topBits = (fnumber & 0x7FF) >> 4;
    int offset = static_cast<int>((topBits >> pmShiftA[pms][step]) + (topBits >> pmShiftB[pms][step]));
    if (pms > 5) offset <<= pms - 5;
    offset >>= 2;
    return (pmPhase & 16) ? -offset : offset;
}
}  // namespace chip
