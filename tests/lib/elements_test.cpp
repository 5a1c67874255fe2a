/*
 * Checks the element tables and the routine that gathers one element's coefficients for a given
 * radiation. Symbols lead to positions in the table, and the same position then selects the
 * scattering, dispersion and neutron values. Positions up to 98 are atomic numbers; 99 and 100
 * hold Ow and D instead of the elements with those numbers. The last tests compare the gathered
 * array with the tables it is drawn from, and prefill it to show which entries a call leaves
 * alone.
 */
#include <gtest/gtest.h>

#include "lib/elements.h"

namespace {

using Coefficients = lib::Table<float, lib::kScatteringCoefficients>;

TEST(Elements, SymbolsAndPositions) {
    struct Case {
        const char* symbol;
        int z;
    };
    // Case matters and a trailing blank does not. Es gives 0 although its atomic number is 99,
    // because that position belongs to Ow; an unknown or empty symbol gives 0 as well.
    const Case cases[] = {{"Cu", 29}, {"D ", 100}, {"D", 100}, {"Es", 0}, {"Fe", 26}, {"C ", 6},
                          {"FE", 0},  {"fe", 0},   {"Ow", 99}, {"H", 1},  {"Cf", 98}, {"", 0}};
    for (const Case& c : cases) EXPECT_EQ(lib::AtomicNumberFromSymbol(c.symbol), c.z) << '"' << c.symbol << '"';
    EXPECT_EQ(lib::ElementSymbolFromNumber(99), "Ow");
    EXPECT_EQ(lib::ElementSymbolFromNumber(100), "D");
    EXPECT_EQ(lib::ElementSymbolFromNumber(0), "");
    EXPECT_EQ(lib::ElementSymbolFromNumber(101), "");
    // The round trip also rules out duplicates: a symbol stored at two positions could lead back
    // to only one of them.
    for (int z = 1; z <= lib::kElementPositions; ++z)
        EXPECT_EQ(lib::AtomicNumberFromSymbol(lib::ElementSymbolFromNumber(z)), z);
}

TEST(Elements, ReferenceRowsAreExact) {
    struct Row {
        int z;
        float neutron;
        float scatt[9];
        float diff[6];
    };
    // Position 99 has its own form factor but shares the neutron and dispersion values of oxygen;
    // position 100 repeats hydrogen except for the neutron value.
    const Row rows[] = {
        {1, -3.739f, {0.04081f, 57.7997f, 0.322912f, 26.1257f, 0.493002f, 10.5109f, 0.140191f, 3.14236f, 0.003038f},
         {0, 0, 0, 0, 0, 0}},
        {6, 6.646f, {0.865f, 51.6512f, 2.31f, 20.8439f, 1.02f, 10.2075f, 1.5886f, 0.5687f, 0.2156f},
         {0.0033f, 0.0016f, 0.0181f, 0.0091f, 0.0237f, 0.0125f}},
        {8, 5.803f, {0.867f, 32.9089f, 3.0485f, 13.2771f, 2.2868f, 5.7011f, 1.5463f, 0.3239f, 0.2508f},
         {0.0106f, 0.006f, 0.0492f, 0.0322f, 0.063f, 0.044f}},
        {26, 9.54f, {2.3045f, 76.8805f, 3.5222f, 15.3535f, 11.7695f, 4.7611f, 7.3573f, 0.3072f, 1.0369f},
         {0.3463f, 0.8444f, -1.1336f, 3.1974f, -3.3307f, 0.4901f}},
        {82, 9.4017f, {5.9696f, 47.2579f, 18.442f, 8.618f, 13.0637f, 2.3576f, 31.0617f, 0.6902f, 13.4118f},
         {-3.3944f, 10.1111f, -4.0753f, 8.506f, -3.8236f, 10.7292f}},
        {99, 5.803f, {3.7504f, 16.5151f, 2.84294f, 6.59203f, 1.54298f, 0.319201f, 1.62091f, 43.3486f, 0.24206f},
         {0.0106f, 0.006f, 0.0492f, 0.0322f, 0.063f, 0.044f}},
        {100, 6.0f, {0.04081f, 57.7997f, 0.322912f, 26.1257f, 0.493002f, 10.5109f, 0.140191f, 3.14236f, 0.003038f},
         {0, 0, 0, 0, 0, 0}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << "z = " << r.z);
        EXPECT_EQ(lib::NEUTRON(r.z), r.neutron);
        for (int i = 1; i <= 9; ++i) EXPECT_EQ(lib::SCATT(i, r.z), r.scatt[i - 1]) << "coefficient " << i;
        for (int j = 1; j <= 3; ++j) {
            EXPECT_EQ(lib::DIFF(1, r.z, j), r.diff[2 * j - 2]) << "line " << j;
            EXPECT_EQ(lib::DIFF(2, r.z, j), r.diff[2 * j - 1]) << "line " << j;
        }
    }
}

// The form factor at zero angle is about the number of electrons.
TEST(Elements, FormFactorsCountTheElectrons) {
    for (int z = 1; z <= lib::kElementPositions; ++z) {
        // At zero angle the exponentials are 1, so the four amplitudes at the odd indices and the
        // constant at index 9 simply add up. Iron gives 2.3045 + 3.5222 + 11.7695 + 7.3573 +
        // 1.0369 = 25.9904.
        const float f0 = lib::SCATT(1, z) + lib::SCATT(3, z) + lib::SCATT(5, z) + lib::SCATT(7, z) + lib::SCATT(9, z);
        // Ow counts as a whole water molecule with 10 electrons and D as hydrogen with 1, so their
        // positions cannot serve as the expected sum.
        const float electrons = z == 99 ? 10.0f : (z == 100 ? 1.0f : static_cast<float>(z));
        EXPECT_NEAR(f0, electrons, 0.01f * electrons + 0.01f) << "z = " << z;
    }
}

TEST(GetScatteringCoefficients, ChoosesTheNearestLine) {
    struct Case {
        float wavelength;
        int line;
    };
    // 1.66474 lies between Cu and Co, both within 1e-4 of the nearer: the last wins.
    const Case cases[] = {{1.5406f, 2}, {1.0f, 1}, {0.5f, 1}, {1.66474f, 3}, {1.7f, 3}, {20.0f, 3}};
    for (const Case& c : cases) {
        Coefficients coef;
        // No table value checked here is -99, so an entry the call failed to write would show up.
        coef.fill(-99.0f);
        lib::GetScatteringCoefficients(c.wavelength, 26, coef);
        EXPECT_EQ(coef(1), lib::SCATT(1, 26));
        EXPECT_EQ(coef(9), lib::SCATT(9, 26));
        EXPECT_EQ(coef(10), lib::DIFF(1, 26, c.line)) << "wavelength " << c.wavelength;
        EXPECT_EQ(coef(11), lib::DIFF(2, 26, c.line)) << "wavelength " << c.wavelength;
    }
    // Literal numbers are used here, so the check does not depend on how DIFF is indexed.
    Coefficients coef;
    lib::GetScatteringCoefficients(1.5406f, 26, coef);
    EXPECT_EQ(coef(10), -1.1336f);
    EXPECT_EQ(coef(11), 3.1974f);
}

// A wavelength of zero selects neutrons: the scattering length goes to entry 10, entry 11 becomes
// zero, and the nine form factor entries keep what the caller had in them.
TEST(GetScatteringCoefficients, NeutronsAndPositionsOutsideTheTable) {
    Coefficients coef;
    coef.fill(7.0f);
    lib::GetScatteringCoefficients(0.0f, 1, coef);
    EXPECT_EQ(coef(10), -3.739f);
    EXPECT_EQ(coef(11), 0.0f);
    for (int i = 1; i <= 9; ++i) EXPECT_EQ(coef(i), 7.0f);
    // Just below, well below and just above the valid positions: the call must return with the
    // array unchanged, so a caller would go on with its old contents.
    for (int z : {0, -3, 101}) {
        coef.fill(7.0f);
        lib::GetScatteringCoefficients(1.5406f, z, coef);
        for (int i = 1; i <= lib::kScatteringCoefficients; ++i) EXPECT_EQ(coef(i), 7.0f) << "z = " << z;
        // The array is not refilled, since the loop above has shown that it still holds the 7s. A
        // negative wavelength must not get round the position check either.
        lib::GetScatteringCoefficients(-1.0f, z, coef);
        EXPECT_EQ(coef(10), 7.0f) << "z = " << z;
    }
}

}  // namespace
