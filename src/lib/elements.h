// Built-in element tables: symbols, neutron scattering lengths, X-ray
// form-factor coefficients and anomalous-dispersion terms.
//
// Positions 1..98 are hydrogen to californium by atomic number; 99 is "Ow",
// a water molecule as one scatterer (10 electrons at zero angle), 100 "D "
// (deuterium, H's form factor with its own neutron length).
#pragma once

#include <cstdint>
#include <string>

#include "lib/table.h"

namespace lib {

inline constexpr int kElementPositions = 100;
inline constexpr int kFormFactorTerms = 9;      // a, b four times, then c
inline constexpr int kScatteringCoefficients = 11;  // the form factor, then f' and f'' (or b, 0)
inline constexpr int kDispersionLines = 3;

// Raw rows, in tools/generate_element_tables.py's output.
namespace elementdata {
extern const char* const symbols[kElementPositions];
extern const float neutronLengths[kElementPositions];
extern const float formFactors[kElementPositions][kFormFactorTerms];
extern const float dispersion[kElementPositions][2 * kDispersionLines];
}  // namespace elementdata

// Symbols without their trailing blank ("H", "He", ... "Ow", "D").
extern const Table<std::string, kElementPositions> ATOMS;
// Neutron coherent scattering lengths in fm; 0 where none is tabulated.
extern const Table<float, kElementPositions> NEUTRON;
// f0(s) = sum of a exp(-b s^2) over the four pairs + c, s = sin(theta)/lambda.
extern const Table<float, kFormFactorTerms, kElementPositions> SCATT;
// The Mo, Cu and Co K-alpha1 wavelengths (Angstrom).
extern const Table<float, kDispersionLines> WAVE;
// DIFF(1, z, j) = f', DIFF(2, z, j) = f'' at WAVE(j).
extern const Table<float, 2, kElementPositions, kDispersionLines> DIFF;

// The first position whose symbol equals symbol (exact, case-sensitive,
// trailing blanks insignificant; the field is 2 characters), 0 for none.
std::int32_t AtomicNumberFromSymbol(const std::string& symbol);

// ATOMS(z) for z = 1..100, "" (two blanks) otherwise.
std::string ElementSymbolFromNumber(std::int32_t z);

// X-rays (wavelength > 0): coefficients(1..9) = SCATT(., z) and (10, 11) =
// f', f'' of the nearest tabulated line (the last of lines within 1e-4 of the
// nearest distance). Neutrons (wavelength <= 0): (10) = NEUTRON(z), (11) = 0,
// 1..9 untouched. z outside 1..100 leaves every coefficient unchanged.
void GetScatteringCoefficients(float wavelength, std::int32_t z, Table<float, kScatteringCoefficients>& coefficients);

}  // namespace lib
