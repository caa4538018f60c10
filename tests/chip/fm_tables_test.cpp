// The FM ROMs and tables against their published values.

#include "chip/fm_tables.hpp"
#include "fm_test_support.hpp"

#include <gtest/gtest.h>

namespace chip::test
{
namespace
{
TEST(FmTables, RomsMatchTheirFormulasAndEndpoints)
{
    const FmTables& tables = FmTables::instance();
    EXPECT_EQ(tables.logSine(0), 2137);
    EXPECT_EQ(tables.logSine(255), 0);
    EXPECT_EQ(tables.exponent(0), 0);
    EXPECT_EQ(tables.exponent(255), 1018);
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(tables.logSine(static_cast<unsigned>(i)), publishedLogSine(i)) << i;
        EXPECT_EQ(tables.exponent(static_cast<unsigned>(i)), publishedExponent(i)) << i;
    }
    EXPECT_EQ(tables.attenuationToLinear(0), 8168);
    EXPECT_EQ(tables.attenuationToLinear(13 * 256), 0);
}

TEST(FmTables, DetuneMatchesThePublishedTable)
{
    const int published[3][32] = {
        {0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 6, 6, 7, 8, 8, 8, 8},
        {1, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 6, 6, 7, 8, 8, 9, 10, 11, 12, 13, 14, 16, 16, 16, 16},
        {2, 2, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 6, 6, 7, 8, 8, 9, 10, 11, 12, 13, 14, 16, 17, 19, 20, 22, 22, 22, 22},
    };
    const FmTables& tables = FmTables::instance();
    for (unsigned kc = 0; kc < 32; ++kc) {
        EXPECT_EQ(tables.detune(kc, 0), 0);
        EXPECT_EQ(tables.detune(kc, 4), 0);
        for (unsigned dt = 1; dt < 4; ++dt) {
            EXPECT_EQ(tables.detune(kc, dt), published[dt - 1][kc]) << "KC " << kc << " DT " << dt;
            EXPECT_EQ(tables.detune(kc, dt + 4), -published[dt - 1][kc]) << "KC " << kc << " DT " << dt + 4;
        }
    }
}

TEST(FmTables, PhaseModulationPeaksMatchThePublishedDepths)
{
    // Peak offsets at F-number 2047 (top seven bits 127), against 2F = 4094:
    // about 3.0, 6.3, 9.7, 13.1, 19.8, 39.7 and 78.5 cents for PMS 1-7.
    const double publishedCents[8] = {0.0, 3.0, 6.3, 9.7, 13.1, 19.8, 39.7, 78.5};
    for (unsigned pms = 0; pms < 8; ++pms) {
        SCOPED_TRACE(pms);
        int peak = 0;
        for (unsigned phase = 0; phase < 32; ++phase) {
            const int offset = FmTables::phaseModulationOffset(2047, pms, phase);
            // The wave is symmetric: the second half mirrors the first with the sign flipped.
            EXPECT_EQ(offset, -FmTables::phaseModulationOffset(2047, pms, phase ^ 16));
            peak = std::max(peak, offset);
        }
        EXPECT_NEAR(1200.0 * std::log2((4094.0 + peak) / 4094.0), publishedCents[pms], 0.15);
    }
    // Only the top seven F-number bits count: low notes get no vibrato at all.
    for (unsigned phase = 0; phase < 32; ++phase)
        EXPECT_EQ(FmTables::phaseModulationOffset(15, 7, phase), 0);
}
}  // namespace
}  // namespace chip::test
