/*
 * Runs the lattice reduction norm3 on a table of six-constant forms and compares the reduced
 * constants, and the sequence of stages it prints, with reference results. Input, tolerances and
 * result all pass through the global ito::STATE: a test fills it, calls norm3, then reads CEL back
 * and the printed lines from report(). A first constant of exactly zero afterwards means that the
 * lattice was discarded. The axis exchange swapax is checked on its own at the end.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "ito_fixture.h"
#include "lib/strings.h"

namespace {

struct ReductionCase {
    // The three squared terms come first, then the cross terms of axes 2-3, 1-3 and 1-2. For {29,
    // 216, 189, 64, -49, 0} the sum of axes 1 and 3 gives 29 + 189 - 49 = 169, which replaces 189
    // in the result.
    std::array<float, 6> in;
    // A cross term up to and including qeqtol counts as zero: with 1.0, the inputs 0.8 and 1.0 end
    // as 0 while 1.2 survives. A squared term below qminabc discards the lattice: with 10, a term
    // of 9.9 is rejected and one of exactly 10 is kept.
    float qeqtol, qminabc;
    std::vector<std::string> trace;  // labels of the printed lines
    std::array<float, 6> out;        // a = 0: discarded
};

// Results and traces made with tools/norm3_reference.py, a numpy float32
// computation of the same reduction that re-bases through M S M^T with the
// symmetric matrix of the form.
const ReductionCase kCases[] = {
    {{100, 200, 300, 0, 0, 0},
     1.0f,
     10.0f,
     {"lattice is", "reduced", "reduced2", "reduced", "reduced2", "reduced3"},
     {200, 100, 300, 0, 0, 0}},
    {{300, 200, 100, 0, 0, 0},
     1.0f,
     10.0f,
     {"lattice is", "reduced", "reduced2", "reduced", "reduced2", "reduced3"},
     {200, 100, 300, 0, 0, 0}},
    {{232, 53, 232, 0, 95, 0},
     1.0f,
     5.0f,
     {"lattice is", "reduced", "reduced", "reduced2", "reduced", "reduced2", "reduced3"},
     {92.25f, 53, 139.75f, 0, 0, 0}},
    {{94, 272, 86, 0, 94, 0},
     1.0f,
     5.0f,
     {"lattice is", "reduced", "reduced", "reduced2", "reduced", "reduced2", "reduced3"},
     {62.5f, 23.5f, 272, 0, 0, 0}},
    {{154, 150, 210, 0, 0, -150},
     0.5f,
     5.0f,
     {"lattice is", "reduced", "reduced", "reduced2", "reduced3"},
     {116.5f, 37.5f, 210, 0, 0, 0}},
    {{147, 228, 219, 19, -4, -44},
     0.5f,
     5.0f,
     {"lattice is", "reduced", "reduced", "reduced2", "reduced", "reduced2", "reduced3"},
     {219, 147, 228, 44, 19, 4}},
    {{100, 200, 300, 0, 0, 0.8f},
     1.0f,
     10.0f,
     {"lattice is", "reduced", "reduced", "reduced2", "reduced", "reduced2", "reduced3"},
     {200, 100, 300, 0, 0, 0}},
    {{100, 200, 300, 0, 0, 1.0f},
     1.0f,
     10.0f,
     {"lattice is", "reduced", "reduced", "reduced2", "reduced", "reduced2", "reduced3"},
     {200, 100, 300, 0, 0, 0}},
    {{100, 200, 300, 0, 0, 1.2f},
     1.0f,
     10.0f,
     {"lattice is", "reduced", "reduced", "reduced2", "reduced", "reduced2", "reduced3"},
     {100, 300, 200, 0, 1.2f, 0}},
    {{97, 222, 353, 0, 0, -13},
     1.0f,
     5.0f,
     {"lattice is", "reduced", "reduced2", "reduced", "reduced2", "reduced3"},
     {97, 353, 222, 0, 13, 0}},
    {{29, 216, 189, 64, -49, 0},
     1.0f,
     5.0f,
     {"lattice is", "reduced", "reduced", "reduced2", "reduced", "reduced", "reduced2", "reduced3"},
     {216, 29, 169, 9, 64, 0}},
    {{491.2f, 669, 519, 1127, -609.1f, -642.4f},
     1.0f,
     5.0f,
     {"lattice is", "reduced", "reduced", "reduced2", "reduced", "reduced", "reduced2", "reduced", "reduced",
      "reduced2", "reduced", "reduced", "reduced2", "reduced", "reduced2", "reduced3"},
     {61, 389.4f, 101.6f, 0, 33.15f, 0}},
    {{100, 200, 9.9f, 0, 0, 0}, 1.0f, 10.0f, {"lattice is"}, {0, 9.9f, 100, 0, 0, 0}},
    {{100, 200, 10, 0, 0, 0},
     1.0f,
     10.0f,
     {"lattice is", "reduced", "reduced2", "reduced", "reduced2", "reduced3"},
     {100, 10, 200, 0, 0, 0}},
    {{207, 24, 43, 0, 207, 0}, 0.5f, 5.0f, {"lattice is", "reduced"}, {0, -8.75f, 51.75f, 0, 0, 0}},
    {{100, 100, 100, 0, 0, 250}, 1.0f, 10.0f, {"lattice is"}, {0, -12.5f, 112.5f, 0, 0, 0}},
};

class Norm3 : public itotest::ItoRoutine {
protected:
    // Only the first six entries of CEL are written, so a value that a test puts in entry 8
    // beforehand is still there when norm3 runs.
    void reduce(const ReductionCase& c, int itest = 1) {
        ito::STATE.QEQTOL = c.qeqtol;
        ito::STATE.QMINABC = c.qminabc;
        ito::STATE.ITEST = itest;
        for (int i = 1; i <= 6; ++i) ito::STATE.CEL(i) = c.in[static_cast<std::size_t>(i - 1)];
        ito::norm3();
    }
};

TEST_F(Norm3, ReducesTheListedLatticesAsTheReferenceDoes) {
    for (const ReductionCase& c : kCases) {
        SCOPED_TRACE(::testing::Message() << "lattice " << c.in[0] << " " << c.in[1] << " " << c.in[2] << " "
                                          << c.in[3] << " " << c.in[4] << " " << c.in[5]);
        // The trace comparison below needs the lines of this lattice alone, without those of the
        // cases before it.
        restart();
        reduce(c);
        // For a discarded lattice only the mark is compared; the other five numbers in the table
        // are not. In {207, 24, 43, 0, 207, 0}, for example, 43 - 207 / 4 = -8.75 falls below the
        // minimum of 5.
        if (c.out[0] == 0.0f) {
            EXPECT_EQ(ito::STATE.CEL(1), 0.0f);  // the discard mark
        } else {
            for (int i = 1; i <= 6; ++i)
                EXPECT_NEAR(ito::STATE.CEL(i), c.out[static_cast<std::size_t>(i - 1)], 1e-3f);
        }
        std::vector<std::string> labels;
        // Column 0 holds the carriage control character and the next ten columns the stage label,
        // padded with blanks when it is shorter than "lattice is".
        for (const std::string& line : report()) labels.push_back(lib::fieldText(line.substr(1, 10)));
        EXPECT_EQ(labels, c.trace);
    }
}

TEST_F(Norm3, PrintsEachStageWithTheConstantsAndEntryEight) {
    // Entry 8 is not part of the form, but it is printed as the last column of each row and must
    // come through the reduction unchanged.
    ito::STATE.CEL(8) = 17.0f;
    reduce(kCases[0]);
    const std::vector<std::string> expected = {
        "0lattice is   100.0   200.0   300.0     0.0     0.0     0.0     17.",
        " reduced      100.0   200.0   300.0     0.0     0.0     0.0     17.",
        " reduced2     200.0   100.0   300.0     0.0     0.0     0.0     17.",
        " reduced      200.0   100.0   300.0     0.0     0.0     0.0     17.",
        " reduced2     200.0   100.0   300.0     0.0     0.0     0.0     17.",
        " reduced3     200.0   100.0   300.0     0.0     0.0     0.0     17.",
    };
    EXPECT_EQ(report(), expected);
    EXPECT_EQ(ito::STATE.CEL(8), 17.0f);
}

TEST_F(Norm3, PrintsNothingWithoutTestOutput) {
    // Switching the output off must not switch off the reduction, hence the check that the first
    // constant is still 62.5.
    reduce(kCases[3], 0);
    EXPECT_TRUE(report().empty());
    EXPECT_NEAR(ito::STATE.CEL(1), 62.5f, 1e-3f);
}

// Candidates at or above 9990 are never chosen: with fewer than three below
// it no basis can be formed and the lattice is discarded.
TEST_F(Norm3, DiscardsALatticeWithoutThreeShortCandidates) {
    // The first lattice has no squared term below 9990 and the second has only the 100, since
    // adding it to a 9995 axis gives a longer candidate still.
    const ReductionCase tooLong[] = {{{9995, 9995, 9995, 0, 0, 0}, 1.0f, 10.0f, {}, {}},
                                     {{9995, 9995, 100, 0, 0, 0}, 1.0f, 10.0f, {}, {}}};
    for (const ReductionCase& c : tooLong) {
        reduce(c);
        EXPECT_EQ(ito::STATE.CEL(1), 0.0f);
    }
}

TEST(Swapax, ExchangesTwoAxesAndTheirOppositeCrossTerms) {
    // This test has no fixture, so it clears the global state itself.
    ito::STATE = ito::State{};
    for (int i = 1; i <= 10; ++i) ito::STATE.CEL(i) = static_cast<float>(i);
    ito::swapax(1, 3);
    // Cross term 3 + i belongs to the two axes other than i. Exchanging axes 1 and 3 therefore
    // swaps entries 4 and 6, leaves 5, which couples those two axes, and does not touch entries 7
    // to 10.
    const float expected[10] = {3, 2, 1, 6, 5, 4, 7, 8, 9, 10};
    for (int i = 1; i <= 10; ++i) EXPECT_EQ(ito::STATE.CEL(i), expected[i - 1]);
}

}  // namespace
