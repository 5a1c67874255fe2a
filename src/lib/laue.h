// The 16 Laue classes: one representative for each set of equivalent
// reflections, the size of that set, and the packed integer code of a
// reflection's indices.
#pragma once

#include <cstdint>

namespace lib {

// Laue class codes, in the order of the dialogs' radio buttons.
enum LaueClassCode : std::int32_t {
    kLaue1bar = 1,
    kLaue2mA = 2,
    kLaue2mB = 3,
    kLaue2mC = 4,
    kLaueMmm = 5,
    kLaue4m = 6,
    kLaue4mmm = 7,
    kLaue3barH = 8,
    kLaue3barR = 9,
    kLaue3m1H = 10,
    kLaue31mH = 11,
    kLaue3mR = 12,
    kLaue6m = 13,
    kLaue6mmm = 14,
    kLaueM3 = 15,
    kLaueM3m = 16,
};
inline constexpr int kLaueClassCount = 16;

// The class name ("1bar" .. "m3m"); a code outside 1..16 gives "".
const char* LaueClassName(std::int32_t cls);

// Replaces (h, k, l) by the representative of its set in class cls; a code
// outside 1..16 acts as class 1.
void StandardizeHklForLaueClass(std::int32_t& h, std::int32_t& k, std::int32_t& l, std::int32_t cls);

// The number of triples sharing the representative of (h, k, l); 2 for a
// code outside 1..16. (0, 0, 0), no reflection, is alone in its set: 1.
std::int32_t ReflectionMultiplicity(std::int32_t h, std::int32_t k, std::int32_t l, std::int32_t cls);

// code = h + 200 k + 40000 l + 4020100 for h, k, l in -100..99, so codes run
// 0..7999999 (below 2^24: a float column holds them exactly) and ascending
// codes order reflections by l, then k, then h.
inline constexpr std::int32_t kPackedHkl000 = 4020100;
void PackHklIndex(std::int32_t h, std::int32_t k, std::int32_t l, std::int32_t& code);
void UnpackHklIndex(std::int32_t& h, std::int32_t& k, std::int32_t& l, std::int32_t code);

// Whether the lattice centering (1 P, 2 A, 3 B, 4 C, 5 F, 6 I, 7 R in
// hexagonal axes; any other value P) lets reflection h k l exist.
bool CenteringAllows(std::int32_t centering, std::int32_t h, std::int32_t k, std::int32_t l);

}  // namespace lib
