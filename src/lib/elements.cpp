/*
 * Turns the generated raw rows of elementdata into 1-based lookup tables and answers symbol,
 * number and scattering queries from them. Each table is filled once, by a lambda called during
 * static initialization, so initializers in other translation units must not rely on its contents.
 * The element tables share the position z, so a number found from a symbol selects the matching
 * scattering data.
 */
#include "lib/elements.h"

#include <cmath>

#include "lib/strings.h"

namespace lib {

const Table<std::string, kElementPositions> ATOMS = [] {
    Table<std::string, kElementPositions> t;
    for (int z = 1; z <= kElementPositions; ++z) t(z) = fieldText(elementdata::symbols[z - 1]);
    return t;
}();

const Table<float, kElementPositions> NEUTRON = [] {
    Table<float, kElementPositions> t;
    for (int z = 1; z <= kElementPositions; ++z) t(z) = elementdata::neutronLengths[z - 1];
    return t;
}();

const Table<float, kFormFactorTerms, kElementPositions> SCATT = [] {
    Table<float, kFormFactorTerms, kElementPositions> t;
    for (int z = 1; z <= kElementPositions; ++z)
        for (int i = 1; i <= kFormFactorTerms; ++i) t(i, z) = elementdata::formFactors[z - 1][i - 1];
    return t;
}();

// The order must match the pairs in each elementdata::dispersion row, since
// GetScatteringCoefficients uses one line index for both WAVE and DIFF.
const Table<float, kDispersionLines> WAVE = [] {
    Table<float, kDispersionLines> t;
    t(1) = 0.70926f;
    t(2) = 1.54052f;
    t(3) = 1.788965f;
    return t;
}();

const Table<float, 2, kElementPositions, kDispersionLines> DIFF = [] {
    Table<float, 2, kElementPositions, kDispersionLines> t;
    for (int z = 1; z <= kElementPositions; ++z)
        for (int j = 1; j <= kDispersionLines; ++j) {
            // A raw row interleaves f' and f'' line by line: j = 2 takes its elements 2 and 3.
            t(1, z, j) = elementdata::dispersion[z - 1][2 * (j - 1)];
            t(2, z, j) = elementdata::dispersion[z - 1][2 * (j - 1) + 1];
        }
    return t;
}();

std::int32_t AtomicNumberFromSymbol(const std::string& symbol) {
    const std::string wanted = fitField(symbol, 2);
    for (int z = 1; z <= kElementPositions; ++z)
        if (ATOMS(z) == wanted) return z;
    // 0 lies outside the tables, so GetScatteringCoefficients given it changes nothing.
    return 0;
}

std::string ElementSymbolFromNumber(std::int32_t z) {
    return (z >= 1 && z <= kElementPositions) ? ATOMS(z) : std::string();
}

void GetScatteringCoefficients(float wavelength, std::int32_t z, Table<float, kScatteringCoefficients>& coefficients) {
    // Positions below 1 are outside the tables just as those above 100.
    if (z < 1 || z > kElementPositions) return;
    if (wavelength <= 0.0f) {
        coefficients(10) = NEUTRON(z);
        coefficients(11) = 0.0f;
        return;
    }
    for (int i = 1; i <= kFormFactorTerms; ++i) coefficients(i) = SCATT(i, z);
    // The nearest line; of lines practically as near (within 1e-4), the last.
    // The nearest distance is taken without the usual 10 Angstrom cap, so a
    // wavelength far from every line still gets the nearest one.
    float nearest = std::fabs(WAVE(1) - wavelength);
    for (int j = 2; j <= kDispersionLines; ++j) nearest = std::fmin(nearest, std::fabs(WAVE(j) - wavelength));
    int line = 1;
    for (int j = 1; j <= kDispersionLines; ++j)
        if (std::fabs(WAVE(j) - wavelength) - nearest <= 1.0e-4f) line = j;
    coefficients(10) = DIFF(1, z, line);
    coefficients(11) = DIFF(2, z, line);
}

}  // namespace lib
