/*
 * Checks the routines that read space group symbols: lattice centering, Laue class, the spacing of
 * compact symbols, and the lookup in the table of Sohncke groups. The first three take the symbol
 * by reference and may rewrite it, so the tests pass a copy and check its new text where that
 * matters. The Laue class depends on blanks between the parts of the symbol, so a compact symbol
 * goes through NormalizeSpaceGroupSymbol first; one test runs the two in that order.
 */
#include <gtest/gtest.h>

#include "lib/space_groups.h"

namespace {

TEST(CenteringFromSpaceGroup, TakesTheLatticeLetterAndLeftJustifies) {
    struct Case {
        const char* symbol;
        int centering;
        const char* justified;
    };
    // P, A, B, C, F, I, R give 1 to 7 in either case, and an unknown letter or an empty symbol
    // counts as 1. The letter's case is kept in the symbol; only leading blanks go.
    const Case cases[] = {{"  r -3 m", 7, "r -3 m"}, {"P 21/c", 1, "P 21/c"}, {"a b a 2", 2, "a b a 2"},
                          {"B 1 1 b", 3, "B 1 1 b"}, {"C 2/c", 4, "C 2/c"},     {" F d -3 m", 5, "F d -3 m"},
                          {"i 41/a", 6, "i 41/a"},   {"X 1", 1, "X 1"},         {"", 1, ""}};
    for (const Case& c : cases) {
        std::string symbol = c.symbol;
        int centering = 0;
        lib::CenteringFromSpaceGroup(symbol, centering);
        EXPECT_EQ(centering, c.centering) << '"' << c.symbol << '"';
        EXPECT_EQ(symbol, c.justified);
    }
}

TEST(LaueClassFromSpaceGroup, ReadsTheSpacedSymbols) {
    struct Case {
        const char* symbol;
        int cls;
    };
    // The place of a part decides as much as its text. "P 2/m 1 1", "P 1 21/c 1" and "P 1 1 2/m"
    // give 2, 3 and 4 by the position of the axis, and "P -3 m 1" and "P -3 1 m" give 10 and 11.
    // "Pnma" without blanks is read as one part and gives 3, not the 5 of "P n m a".
    const Case cases[] = {
        {"P 21/c", 3},      {"P 1 21/c 1", 3}, {"P 2/m 1 1", 2},   {"P 1 1 2/m", 4},  {"P m", 3},
        {"P n m a", 5},     {"I 41/a m d", 7}, {"P -4 2 m", 7},    {"R -3 m", 12},    {"R 3", 9},
        {"P -3 m 1", 10},   {"P -3 1 m", 11},  {"P 63/m m c", 14}, {"P a -3", 15},    {"F d -3 m", 16},
        {"P m m 1", 1},     {"Pnma", 3},       {"P -1", 1},        {"P 6/m", 13},     {"P -3", 8},
        {"P 2 2 21", 5},    {"P 4/n", 6},      {"  P 21 21 21", 5}, {"P 31 2 1", 10}, {"P 2 3", 15},
        // Cubic groups led by a 4-fold axis are m-3m.
        {"P 4 3 2", 16},    {"F 41 3 2", 16},  {"I -4 3 d", 16},   {"F 4/m -3 2/m", 16},
    };
    for (const Case& c : cases) {
        std::string symbol = c.symbol;
        // No case expects 0, so a class left unwritten fails.
        int cls = 0;
        lib::LaueClassFromSpaceGroup(symbol, cls);
        EXPECT_EQ(cls, c.cls) << '"' << c.symbol << '"';
    }
    std::string symbol = "  R 3";
    int cls = 0;
    lib::LaueClassFromSpaceGroup(symbol, cls);
    EXPECT_EQ(symbol, "R 3");
}

TEST(NormalizeSpaceGroupSymbol, SpacesCompactSymbols) {
    struct Case {
        const char* symbol;
        const char* normal;
    };
    // Digits are paired as a screw axis only where the symbol calls for it: "P3121" becomes "31 2
    // 1", but "P312" becomes "3 1 2", and "P32" keeps its 32 while "R32" is split. Letters become
    // capitals and enclosing parentheses go. The minus is dropped in "Fm-3m", where the 3 stands
    // second, but kept in "R-3m" and "I-43d".
    const Case cases[] = {
        {"P21/c", "P 21/C"},      {"p21/c", "P 21/C"},       {"(P21/c)", "P 21/C"},      {"Pnma", "P N M A"},
        {"P-1", "P -1"},          {"P1", "P 1"},             {"C2/c", "C 2/C"},          {"I41/amd", "I 41/A M D"},
        {"P42/mnm", "P 42/M N M"}, {"P4/mmm", "P 4/M M M"},  {"P6/mmm", "P 6/M M M"},    {"P63/mmc", "P 63/M M C"},
        {"P-42m", "P -4 2 M"},    {"I-42d", "I -4 2 D"},     {"R-3m", "R -3 M"},         {"R3c", "R 3 C"},
        {"R32", "R 3 2"},         {"P-3m1", "P -3 M 1"},     {"P-31m", "P -3 1 M"},      {"P3121", "P 31 2 1"},
        {"P312", "P 3 1 2"},      {"P6222", "P 62 2 2"},     {"Fm-3m", "F M 3 M"},       {"Ia-3d", "I A 3 D"},
        {"Pm-3", "P M 3"},        {"P23", "P 2 3"},          {"P213", "P 21 3"},         {"P4232", "P 42 3 2"},
        {"P4132", "P 41 3 2"},    {"I-43d", "I -4 3 D"},     {"Pna21", "P N A 21"},      {"P21212", "P 21 21 2"},
        {"Pmm2", "P M M 2"},
        // Forms the table leaves open, spaced by the same rule.
        {"P212121", "P 21 21 21"}, {"P6122", "P 61 2 2"},    {"P622", "P 6 2 2"},        {"P6mm", "P 6 M M"},
        {"C2221", "C 2 2 21"},    {"P32", "P 32"},           {"P4212", "P 4 21 2"},      {"P42212", "P 42 21 2"},
        {"P432", "P 4 3 2"},      {"P-421m", "P -4 21 M"},   {"P 21/c", "P 21/C"},       {"P 1 21/c 1", "P 1 21/C 1"},
        // No lattice letter, or too long: only left-justified.
        {"  xyz", "xyz"},         {"P21212121212121212121x", "P21212121212121212121x"},  {"", ""},
    };
    for (const Case& c : cases) {
        std::string symbol = c.symbol;
        lib::NormalizeSpaceGroupSymbol(symbol);
        EXPECT_EQ(symbol, c.normal) << '"' << c.symbol << '"';
    }
    std::string shortField = "P4132";
    // The full result "P 41 3 2" is cut to a field of 5, "P 41 ", and the trailing blank is
    // dropped.
    lib::NormalizeSpaceGroupSymbol(shortField, 5);
    EXPECT_EQ(shortField, "P 41");
}

TEST(NormalizeSpaceGroupSymbol, ItsResultGivesTheLaueClass) {
    struct Case {
        const char* symbol;
        int cls;
    };
    // "Pnma" now gives 5, since the blanks are in place. "Fm-3m" arrives as "F M 3 M", so the
    // class must also be found from capitals and from a cubic 3 without its minus.
    const Case cases[] = {{"P21/c", 3}, {"Pnma", 5}, {"I41/amd", 7}, {"R-3m", 12}, {"P63/mmc", 14},
                          {"Fm-3m", 16}, {"P-31m", 11}, {"Pa-3", 15}};
    for (const Case& c : cases) {
        std::string symbol = c.symbol;
        lib::NormalizeSpaceGroupSymbol(symbol);
        int cls = 0;
        lib::LaueClassFromSpaceGroup(symbol, cls);
        EXPECT_EQ(cls, c.cls) << '"' << c.symbol << "\" -> \"" << symbol << '"';
    }
}

TEST(LookupSohnckeSpaceGroup, FindsTheEntryAndItsBox) {
    using Box = std::array<float, 6>;
    struct Case {
        const char* symbol;
        int entry;
        Box box;
    };
    const Box first{0, 0, 0, 1, 1, 1};
    // The symbol must match as written: a small "p" or leading blanks give entry 0 and the box
    // 0,0,0 to 1,1,1. Short and full forms can share an entry, as "P 2" and "P 1 2 1" do, and the
    // "xyz" from position 11 on is ignored.
    const Case cases[] = {
        {"P 21 21 21", 8, {0, 0, 0, 0.5f, 0.5f, 1}},
        {"P 1 21 1", 3, {0, 0, 0, 1, 1, 0.5f}},
        {"P 1 2 1", 2, {0, 0, 0, 1, 1, 0.5f}},
        {"C 1 2 1", 4, {0, 0, 0, 0.5f, 0.5f, 1}},
        {"P 21/c", 0, first},
        {"p 21 21 21", 0, first},
        {"  P 2", 0, first},
        {"P 2       xyz", 2, {0, 0, 0, 1, 1, 0.5f}},
        {"P 3", 30, {0, 0, 0, 0.667f, 0.677f, 1}},
        {"P 6", 41, {0, 0, 0, 0.677f, 0.5f, 1}},
        {"P 62 2 2", 50, {0, 0, 0, 1, 1, 0.167f}},
        {"I 41 3 2", 65, {0.125f, 0.125f, 0.375f, 0.625f, 0.375f, 0.875f}},
    };
    for (const Case& c : cases) {
        // No expected box holds a -1, so an element left unfilled shows, also when the symbol is
        // not found.
        Box box{-1, -1, -1, -1, -1, -1};
        EXPECT_EQ(lib::LookupSohnckeSpaceGroup(c.symbol, box), c.entry) << '"' << c.symbol << '"';
        EXPECT_EQ(box, c.box) << '"' << c.symbol << '"';
    }
    // Looking up each table symbol must lead back to its own number, which also fails if two
    // entries carry the same symbol.
    for (int i = 1; i <= lib::kSohnckeGroups; ++i) {
        Box box;
        EXPECT_EQ(lib::LookupSohnckeSpaceGroup(lib::SPACEGROUP(i), box), i);
    }
}

}  // namespace
