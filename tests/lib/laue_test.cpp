/*
 * Checks how an index triple is reduced to one representative for its Laue class, how many triples
 * share it, and how a triple is packed into one integer. Tables pin down single results first. A
 * sweep over many triples then joins the functions: each triple is reduced and packed, the code
 * gathers the members of a set, and the size of the set must equal the multiplicity. Members of
 * one set must also agree in their spacing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>

#include "lib/cell_geometry.h"
#include "lib/laue.h"

namespace {

using lib::StandardizeHklForLaueClass;

// The indices h, k, l go in under class code cls, and rh, rk, rl are what must come out.
struct RepresentativeCase {
    int cls;
    int h, k, l;
    int rh, rk, rl;
};

TEST(StandardizeHklForLaueClass, GivesTheRepresentativesOfTheClassRules) {
    // Some rules can be read from the rows. Class 5 drops the signs, and class 16 also sorts
    // upwards, so (-3,1,-2) becomes (1,2,3). Classes 10 and 11 part at (-1,-1,3): the former turns
    // it into (1,1,3), the latter leaves it alone.
    const RepresentativeCase cases[] = {
        {1, -1, 2, -3, 1, -2, 3},   {1, 0, -1, 0, 0, 1, 0},     {0, -1, 2, -3, 1, -2, 3},
        {17, 0, 0, -2, 0, 0, 2},    {2, -1, -2, 3, 1, 2, -3},   {2, 1, 0, -3, 1, 0, 3},
        {3, -1, -2, 3, 1, 2, -3},   {3, 0, 2, -3, 0, 2, 3},     {4, -1, 2, -3, 1, -2, 3},
        {4, 0, -2, 3, 0, 2, 3},     {5, -1, 2, -3, 1, 2, 3},    {6, 1, 2, 3, 2, 1, 3},
        {6, 2, -1, -3, 2, -1, 3},   {6, -1, -2, 3, 2, 1, 3},    {6, 1, -1, 0, 1, 1, 0},
        {6, -1, 2, 1, 2, -1, 1},    {7, -3, 1, -2, 1, 3, 2},    {8, -1, 2, 3, -1, -1, 3},
        {8, 1, 2, -3, -1, -2, 3},   {9, 2, 1, 3, 3, 2, 1},      {9, -1, -1, 1, 1, 1, -1},
        {9, 1, 1, 0, 0, 1, 1},      {10, 3, 2, 1, -2, -3, 1},   {11, 3, 2, 1, -2, -3, 1},
        {10, -1, -1, 3, 1, 1, 3},   {11, -1, -1, 3, -1, -1, 3}, {11, 1, 1, 3, 1, 1, 3},
        {12, 3, 2, 1, 1, 2, 3},     {12, -3, -2, -1, 1, 2, 3},  {12, 2, -1, 0, 0, 1, -2},
        {15, -3, 1, -2, 1, 2, 3},   {16, -3, 1, -2, 1, 2, 3},
    };
    for (const RepresentativeCase& c : cases) {
        // The indices are changed in place, so the call works on copies and the message can still
        // show the input.
        int h = c.h, k = c.k, l = c.l;
        StandardizeHklForLaueClass(h, k, l, c.cls);
        EXPECT_EQ(h, c.rh) << "class " << c.cls << " (" << c.h << "," << c.k << "," << c.l << ")";
        EXPECT_EQ(k, c.rk) << "class " << c.cls << " (" << c.h << "," << c.k << "," << c.l << ")";
        EXPECT_EQ(l, c.rl) << "class " << c.cls << " (" << c.h << "," << c.k << "," << c.l << ")";
    }
}

TEST(ReflectionMultiplicity, GivesTheSizesOfTheExamples) {
    struct Case {
        int cls, h, k, l, m;
    };
    // For class 16, (-3,1,-2) has 6 orders times 8 sign choices, 48 in all; (1,1,0) has 3 orders
    // times 4 signs, 12. The origin counts once in classes 9 and 16, but class 0 gives 2 even
    // there.
    const Case cases[] = {
        {6, 1, 2, 3, 8},  {6, 2, -1, 3, 8}, {10, 1, 1, 3, 12}, {11, 1, 1, 3, 6}, {11, -1, -1, 3, 6},
        {16, -3, 1, -2, 48}, {16, 1, 1, 1, 8}, {0, 1, 2, 3, 2},  {17, 1, 2, 3, 2}, {16, 1, 1, 0, 12},
        {15, 1, 2, 0, 12}, {14, 1, 2, 3, 24}, {7, 1, 2, 0, 8},  {9, 1, 1, 1, 2},  {12, 1, 0, -1, 6},
        {16, 0, 0, 0, 1},  {9, 0, 0, 0, 1},  {0, 0, 0, 0, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lib::ReflectionMultiplicity(c.h, c.k, c.l, c.cls), c.m)
            << "class " << c.cls << " (" << c.h << "," << c.k << "," << c.l << ")";
}

// A cell of each class's symmetry, to check that equivalent triples have
// equal d.
lib::Cell cellForClass(int cls) {
    switch (cls) {
        case 1: return {5.1f, 6.3f, 7.7f, 81.0f, 94.0f, 103.0f};
        // Classes 2, 3 and 4 differ in which angle is not 90: the first, second or third. Swapping
        // them would give unequal spacings to triples that the rules treat as equivalent.
        case 2: return {5.1f, 6.3f, 7.7f, 97.0f, 90.0f, 90.0f};
        case 3: return {5.1f, 6.3f, 7.7f, 90.0f, 97.0f, 90.0f};
        case 4: return {5.1f, 6.3f, 7.7f, 90.0f, 90.0f, 97.0f};
        case 5: return {5.1f, 6.3f, 7.7f, 90.0f, 90.0f, 90.0f};
        case 6: case 7: return {5.1f, 5.1f, 7.7f, 90.0f, 90.0f, 90.0f};
        case 9: case 12: return {5.1f, 5.1f, 5.1f, 77.0f, 77.0f, 77.0f};
        case 15: case 16: return {5.1f, 5.1f, 5.1f, 90.0f, 90.0f, 90.0f};
        // Reached by classes 8, 10, 11, 13 and 14. hexagonalAxes lists the same classes, and the
        // two must stay in step.
        default: return {5.1f, 5.1f, 7.7f, 90.0f, 90.0f, 120.0f};
    }
}

bool hexagonalAxes(int cls) { return cls == 8 || cls == 10 || cls == 11 || cls == 13 || cls == 14; }

// Over a range closed under the class's operations, every representative is
// left unchanged by the rules, each set has as many members as
// ReflectionMultiplicity says, and its members share one d.
TEST(StandardizeHklForLaueClass, SetsHaveTheMultiplicityAndOneDSpacing) {
    const int n = 6;
    for (int cls = 1; cls <= lib::kLaueClassCount; ++cls) {
        std::array<float, 6> metric;
        lib::ComputeReciprocalMetric(cellForClass(cls), metric);
        std::map<int, int> members;
        std::map<int, float> firstD;
        for (int h = -n; h <= n; ++h)
            for (int k = -n; k <= n; ++k)
                for (int l = -n; l <= n; ++l) {
                    // On these axes -(h + k) can change places with h or k, so it has to lie in
                    // the range too. With n = 6, (6,6,l) has the partner (6,-12,l) outside the
                    // loops, and its set would be counted short.
                    if (hexagonalAxes(cls) && std::abs(h + k) > n) continue;
                    int rh = h, rk = k, rl = l;
                    StandardizeHklForLaueClass(rh, rk, rl, cls);
                    int sh = rh, sk = rk, sl = rl;
                    // Reducing a representative once more must change nothing; otherwise one set
                    // would be spread over several codes.
                    StandardizeHklForLaueClass(sh, sk, sl, cls);
                    ASSERT_TRUE(sh == rh && sk == rk && sl == rl)
                        << "class " << cls << ": representative of (" << h << "," << k << "," << l << ") moves";
                    int code = 0;
                    lib::PackHklIndex(rh, rk, rl, code);
                    ++members[code];
                    const float d = lib::InverseDSpacing(metric, h, k, l);
                    // emplace stores a value only for a new code, so the first member of a set
                    // stays the reference for the later ones.
                    auto [it, fresh] = firstD.emplace(code, d);
                    if (!fresh) {
                        // The tolerance is relative, 2e-5 of the value, to leave room for float
                        // rounding.
                        EXPECT_NEAR(d, it->second, 2e-5f * d)
                            << "class " << cls << " (" << h << "," << k << "," << l << ")";
                    }
                }
        for (const auto& [code, count] : members) {
            int h, k, l;
            lib::UnpackHklIndex(h, k, l, code);
            EXPECT_EQ(count, lib::ReflectionMultiplicity(h, k, l, cls))
                << "class " << cls << " (" << h << "," << k << "," << l << ")";
        }
    }
}

TEST(PackHklIndex, PacksAndUnpacksTheCodes) {
    struct Case {
        int h, k, l, code;
    };
    // Each index is shifted by 100 and used as a digit in base 200, with h lowest. (1,2,3) gives
    // 101 + 102 * 200 + 103 * 40000 = 4140501. An index must lie from -100 to 99, or it would
    // spill into the next digit.
    const Case cases[] = {{0, 0, 0, 4020100}, {-100, -100, -100, 0}, {99, 99, 99, 7999999}, {1, 2, 3, 4140501},
                          {-1, 0, 0, 4020099}, {99, -100, 0, 4000199}};
    for (const Case& c : cases) {
        int code = -1;
        lib::PackHklIndex(c.h, c.k, c.l, code);
        EXPECT_EQ(code, c.code);
        int h, k, l;
        lib::UnpackHklIndex(h, k, l, code);
        EXPECT_EQ(h, c.h);
        EXPECT_EQ(k, c.k);
        EXPECT_EQ(l, c.l);
        // Stored in a float peak-list column and rounded back.
        EXPECT_EQ(static_cast<int>(std::lround(static_cast<float>(code))), c.code);
    }
}

TEST(LaueClassName, NamesTheCodes) {
    EXPECT_STREQ(lib::LaueClassName(1), "1bar");
    EXPECT_STREQ(lib::LaueClassName(11), "31mH");
    EXPECT_STREQ(lib::LaueClassName(16), "m3m");
    // A code without a class gives an empty string, not a null pointer, which this comparison
    // would reject.
    EXPECT_STREQ(lib::LaueClassName(0), "");
}

}  // namespace
