// Hermann-Mauguin space-group symbols: centering, Laue class, the spaced
// upper-case form of compact symbols, and the 65 groups without inversion
// centres or mirror planes (Sohncke groups) with a box of fractional
// coordinates for each.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "lib/table.h"

namespace lib {

inline constexpr int kSohnckeGroups = 65;
inline constexpr std::size_t kSpaceGroupLength = 20;       // symbol fields of the first two routines
inline constexpr std::size_t kSohnckeSymbolLength = 10;    // SPACEGROUP entries

// Centering codes, the order of the CENTERING global.
enum CenteringCode : std::int32_t {
    kCenteringP = 1,
    kCenteringA = 2,
    kCenteringB = 3,
    kCenteringC = 4,
    kCenteringF = 5,
    kCenteringI = 6,
    kCenteringR = 7,
};

// The 65 symbols in the order of the international numbering.
extern const Table<std::string, kSohnckeGroups> SPACEGROUP;

// Left-justifies the symbol in place; its first letter (either case) gives
// the code, anything but A, B, C, F, I and R gives P.
void CenteringFromSpaceGroup(std::string& symbol, std::int32_t& centering);

// Laue class code (1..16) of a spaced symbol such as "P 21/c" or
// "I 41/a m d"; left-justifies the symbol in place. Compact symbols must be
// normalised first.
void LaueClassFromSpaceGroup(std::string& symbol, std::int32_t& cls);

// Rewrites a compact symbol (Pnma, P21/c, (Fm-3m)) in the spaced upper-case
// form ("P N M A"), cut to the field's length. Parentheses become blanks;
// a symbol longer than 20 characters, or not starting with a lattice letter,
// is only left-justified.
void NormalizeSpaceGroupSymbol(std::string& symbol, std::size_t length = kSpaceGroupLength);

// The entry 1..65 whose symbol equals the first 10 characters of symbol
// (exactly, case-sensitive; "P 1 2 1", "P 1 21 1" and "C 1 2 1" stand for
// "P 2", "P 21", "C 2"), with its box (lower x, y, z, upper x, y, z); 0 and
// the box of entry 1 when none does.
std::int32_t LookupSohnckeSpaceGroup(const std::string& symbol, std::array<float, 6>& box);

}  // namespace lib
