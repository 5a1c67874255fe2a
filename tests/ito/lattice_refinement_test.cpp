#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ito/cards.h"
#include "ito_fixture.h"

namespace {

// The cubic P lines of a = 5 Angstrom (q = 400 N), tolerance 0.06 degrees.
class CubicLines : public itotest::CubicLinesRoutine {
protected:
    void start(float a, float type = 0.0f, float lines = 0.0f) {
        ito::State& st = ito::STATE;
        for (int i = 1; i <= 10; ++i) st.CEL(i) = 0.0f;
        st.CEL(1) = st.CEL(2) = st.CEL(3) = a;
        st.CEL(7) = lines;
        st.CEL(9) = type;
        st.CEL(10) = 17.0f;
    }
};

// Three cycles from 398: the constants come to 400; every line has a
// reflection with h + k even (C), not so for I (odd N) or F (N = 1).
// N20 86: the triples h, k, l >= 0 with 0 < h^2 + k^2 + l^2 <= 22 (python).
TEST_F(CubicLines, ANewLatticeIsRefinedScoredAndTyped) {
    start(398.0f);
    ito::refpar(3, 0, 0, 0, 0);
    const ito::State& st = ito::STATE;
    for (int i = 1; i <= 3; ++i) EXPECT_NEAR(st.CEL(i), 400.0f, 0.05f);
    for (int i = 4; i <= 6; ++i) EXPECT_EQ(st.CEL(i), 0.0f);
    EXPECT_EQ(st.CEL(7), 20.0f);
    EXPECT_EQ(st.CEL(9), 3.0f);
    EXPECT_GT(st.CEL(8), 100.0f);
    EXPECT_EQ(st.CEL(10), 17.0f);
    EXPECT_EQ(st.NLIN, 20);
    EXPECT_EQ(st.X20, 0);
    EXPECT_EQ(st.N20, 86);
}

// The figure of merit of one cycle at a = b = c = 399.9, off the true 400:
// the scan uses these constants, so every line's smallest deviation is
// |OBS - 399.9 N| and the calculated lines below OBSPT(20) are the triples
// h, k, l >= 0 with 1 < 399.9 (h^2 + k^2 + l^2) < OBSPT(20).
TEST_F(CubicLines, TheMeritIsTheTwentiethLineOverTwiceTheLinesBelowItTimesTheDeviation) {
    start(399.9f, 6.0f, 20.0f);
    ito::refpar(1, 0, 0, 0, 0);
    const ito::State& st = ito::STATE;
    const double a = 399.9;
    double s = 0.001;
    for (int i = 1; i <= 20; ++i) {
        double best = 1e30;
        for (int h = 0; h <= 5; ++h)
            for (int k = 0; k <= 5; ++k)
                for (int l = 0; l <= 5; ++l) {
                    const double q = a * (h * h + k * k + l * l);
                    if (q > st.OBSMT(i) && q < st.OBSPT(i)) best = std::min(best, std::abs(st.OBS(i) - q));
                }
        ASSERT_LT(best, 1e29) << "line " << i << " is indexed";
        s += best;
    }
    int n20 = 0;
    for (int h = 0; h <= 8; ++h)
        for (int k = 0; k <= 8; ++k)
            for (int l = 0; l <= 8; ++l) {
                const double q = a * (h * h + k * k + l * l);
                if (q > 1.0 && q < st.OBSPT(20)) ++n20;
            }
    EXPECT_EQ(st.N20, n20);
    EXPECT_EQ(st.CEL(7), 20.0f);
    const double merit = 20.0 * st.OBS(20) / (2.0 * n20 * s);
    EXPECT_NEAR(st.CEL(8), merit, merit * 1e-4);
}

// Type 7 admits nothing once a lattice has been scored: no calculated line,
// no line indexed, merit 0.
TEST_F(CubicLines, ALatticeOfTypeSevenAdmitsNothing) {
    start(400.0f, 7.0f, 20.0f);
    ito::refpar(1, 0, 0, 0, 0);
    const ito::State& st = ito::STATE;
    EXPECT_EQ(st.NCALC, 0);
    EXPECT_EQ(st.N20, 0);
    EXPECT_EQ(st.CEL(7), 0.0f);
    EXPECT_EQ(st.CEL(8), 0.0f);
}

// The hkl list: heading, each observed line, its reflections; 100 (N = 1)
// and 010 fit line 1, and 110/101/011 line 2.
TEST_F(CubicLines, TheHklListShowsEachLineWithItsReflections) {
    start(400.0f, 6.0f, 20.0f);
    ito::refpar(1, 0, 1, 0, 0);
    const std::vector<std::string> out = report();
    const int at = itotest::find(out, "0twotheta     d       q       h    k    l");
    ASSERT_GE(at, 0);
    EXPECT_EQ(out[static_cast<std::size_t>(at + 1)].substr(0, 43), "0   17.72   5.000    400.0    *observed**  ");
    EXPECT_EQ(out[static_cast<std::size_t>(at + 2)], "    17.72   5.000    400.0    0    0    1");
    EXPECT_EQ(out[static_cast<std::size_t>(at + 3)], "    17.72   5.000    400.0    1    0    0");
}

// The full listing keeps CEL and the counts of the refining call before it.
TEST_F(CubicLines, TheFullListingChangesNeitherTheLatticeNorTheCounts) {
    start(400.0f, 6.0f, 20.0f);
    ito::refpar(1, 0, 0, 0, 0);
    const ito::State before = ito::STATE;
    ito::refpar(1, 0, 0, 0, 1);
    const ito::State& st = ito::STATE;
    for (int i = 1; i <= 10; ++i) EXPECT_EQ(st.CEL(i), before.CEL(i)) << i;
    for (int i = 1; i <= 20; ++i) EXPECT_EQ(st.NMATCH(i), before.NMATCH(i)) << i;
    EXPECT_EQ(st.NCALC, 86);  // the same triples; the listing sorts them
    for (int i = 2; i <= st.NCALC; ++i) EXPECT_LE(st.QQSTOR(i - 1), st.QQSTOR(i));
}

// The driver: a lattice with lines indexed 1.0 counts as new and is refined
// silently; one with 2.0 is printed as a solution.
TEST_F(CubicLines, TheDriverRefinesNewLatticesSilentlyAndPrintsSolutions) {
    ito::STATE.NAME = "cubic";
    start(398.0f, 0.0f, 1.0f);
    ito::refpar2(1, 0);
    EXPECT_EQ(ito::STATE.CEL(7), 20.0f);
    start(400.0f, 6.0f, 2.0f);
    ito::refpar2(1, 0);
    const std::vector<std::string> out = report();
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out[0], "1cubic" + std::string(75, ' ') + "   solution nr  1");
    EXPECT_EQ(itotest::count(out, " reciprocal lattice constants after refinement"), 2);
    EXPECT_GE(itotest::find(out, "0list of all observed and calculated lines up to and including the  20st."), 0);
}

// The message replaces the listing only above 100 calculated lines.
TEST_F(CubicLines, MoreThanAHundredCalculatedLinesGetTheMessage) {
    ito::STATE.NAME = "small";
    start(100.0f, 6.0f, 2.0f);  // a = 10 Angstrom: many lines below line 20
    ito::refpar2(1, 0);
    const std::vector<std::string> out = report();
    bool message = false;
    for (const std::string& l : out) message = message || l.rfind("0the number of calculated lines is ", 0) == 0;
    EXPECT_TRUE(message);
}

class PrintedAids : public itotest::ItoRoutine {};

// Cells of nine items: 1234.56 in cell 2 ends at item 17 (tenths); 9.96 shows 10.0,
// 0.5 keeps its digit, a million keeps its last six digits; the 15th cell
// prints the line and goes on in cell 1 of a continuation.
TEST_F(PrintedAids, TheChartPrinterPlacesEachValueInItsCell) {
    int mode = 0, col = 2;
    float v = 1234.56f;
    ito::prtgrd(col, v, mode);
    col = 3;
    v = 9.96f;
    ito::prtgrd(col, v, mode);
    col = 4;
    v = 0.5f;
    ito::prtgrd(col, v, mode);
    col = 5;
    v = 1234567.0f;
    ito::prtgrd(col, v, mode);
    int mark = 1;
    ito::prtgrd(col, v, mark);
    col = 15;
    v = 7.0f;
    ito::prtgrd(col, v, mode);
    EXPECT_EQ(col, 1);
    int end = 2;
    ito::prtgrd(col, v, end);
    const std::vector<std::string> out = report();
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].substr(0, 45), "0          1234.6     10.0      0.5 234567.0x");
    EXPECT_EQ(out[1].substr(0, 9), "     7.0 ");
}

TEST_F(PrintedAids, TheFormulationTableMarksTheRowInUse) {
    ito::Formulations q;
    ito::RowCounts no, nc;
    for (int i = 1; i <= 6; ++i) {
        q(i) = static_cast<float>(i) * 1.5f;
        no(i) = i;
        nc(i) = 10 + i;
    }
    ito::zonform(4, q, no, nc);
    ito::zonform(7, q, no, nc);
    const std::vector<std::string> out = report();
    ASSERT_EQ(out.size(), 17u);
    EXPECT_EQ(out[0], "0 no  nc    formulation of zone            quality ");
    EXPECT_EQ(out[1], "");
    EXPECT_EQ(out[5], "   4  14     unchanged zone                     6.00");
    EXPECT_EQ(out[6], "+" + std::string(53, ' ') + "  ** used ** ");
    EXPECT_EQ(out[7], "   5  15     a and b doubled, centered          7.50");
    EXPECT_EQ(out[16], "   6  16     unchanged zone,  centered          9.00");
}

// Exact cubic lines: the unshifted column (11) has the most orders.
TEST_F(CubicLines, TheZeroCheckFindsMostOrdersWithoutShift) {
    ito::zerchk();
    const std::vector<std::string> out = report();
    std::string shifts = "0shifts (x0.01)";
    for (int s = -10; s <= 10; ++s) shifts += platform::fmt::Format("(i5)", {s});
    const int at = itotest::find(out, shifts);
    ASSERT_GE(at, 0);
    const std::string& fits = out[static_cast<std::size_t>(at + 1)];
    ASSERT_EQ(fits.rfind(" nr of fits    ", 0), 0u);
    std::vector<int> n;
    for (int j = 0; j < 21; ++j) n.push_back(std::stoi(fits.substr(static_cast<std::size_t>(15 + 5 * j), 5)));
    for (int j = 0; j < 21; ++j) EXPECT_LE(n[static_cast<std::size_t>(j)], n[10]) << j;
    EXPECT_GT(n[10], n[0]);
    // The rows by tools/ito_zero_check_reference.py.
    const std::vector<int> fitsExpected = {0, 0, 0, 0, 0, 2, 4, 6, 8, 10, 11, 10, 8, 6, 4, 2, 0, 0, 0, 0, 0};
    EXPECT_EQ(n, fitsExpected);
    EXPECT_EQ(out[static_cast<std::size_t>(at + 2)],
              " mean delta q    0.0  0.0  0.0  0.0  0.0  1.4  1.5  1.4  0.9  0.4  0.0  0.4  0.9  1.4  1.5  1.4  0.0  "
              "0.0  0.0  0.0  0.0");
    EXPECT_EQ(out[static_cast<std::size_t>(at + 3)], "");
    EXPECT_EQ(out[static_cast<std::size_t>(at + 4)], "0if you  want to apply a zero correction to all twotheta values, "
                                                     "you can do this on the second parameter card. ");
    EXPECT_EQ(itotest::count(out, "0warning.  messing around with mediocre data is no  (repeat no) substitute for "
                                  "good experimental methods.       "),
              2);
}

}  // namespace
