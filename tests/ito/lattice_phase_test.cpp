#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ito/cards.h"
#include "ito_fixture.h"

namespace {

// The lattice phase on trial lattices against the cubic P lines of
// a = 5 Angstrom (q = 400 N), tolerance 0.06 degrees.
class TrialLattices : public itotest::CubicLinesRoutine {
protected:
    void SetUp() override {
        CubicLinesRoutine::SetUp();
        ito::STATE.NAME = "cubic";
        ito::STATE.IPRSAV = 1;
    }
    void trial(int row, float a, float b, float c) {
        ito::Roster& R = ito::STATE.ROSTER;
        R(row, 1) = a;
        R(row, 2) = b;
        R(row, 3) = c;
        R(row, 7) = 99.0f;
        R(row, 8) = static_cast<float>(row);
    }
    std::vector<std::string> phase(int nr, int nsolmx = 4) {
        LATGIV = 1;
        accepted = nr;
        solutions = nsolmx;
        float wmol = 0.0f, dobs = 0.0f, prntmr = 4.0f, prntln = 14.0f;
        int ntst = 0;
        ito::latphase(LATGIV, accepted, solutions, wmol, dobs, prntmr, prntln, ntst);
        return report();
    }
    int LATGIV = 1, accepted = 0, solutions = 0;
};

bool has(const std::vector<std::string>& out, const std::string& start) {
    for (const std::string& l : out) {
        if (l.rfind(start, 0) == 0) return true;
    }
    return false;
}

// The true cell is accepted, a cell that indexes few lines is not, one with
// an edge of 0 is discarded unrefined; one accepted lattice lowers nsolmx
// to 1, and its 20 lines with a high merit bring the final run.
TEST_F(TrialLattices, VerdictsRankingAndTheFinalRun) {
    trial(1, 1000.0f, 1000.0f, 1000.0f);  // a = 3.16 Angstrom: few lines
    trial(2, 399.0f, 399.0f, 399.0f);
    trial(3, 400.0f, 0.0f, 400.0f);
    const std::vector<std::string> out = phase(3);
    EXPECT_EQ(accepted, 1);
    EXPECT_EQ(solutions, 1);
    EXPECT_EQ(LATGIV, 1);  // the final run took place
    const ito::Roster& R = ito::STATE.ROSTER;
    for (int j = 1; j <= 3; ++j) EXPECT_NEAR(R(1, j), 400.0f, 0.1f);
    EXPECT_EQ(R(1, 7), 20.0f);
    EXPECT_EQ(R(1, 10), 2.0f);  // the pedigree
    EXPECT_TRUE(has(out, "     2   400.0   400.0   400.0     0.0     0.0     0.0     20."));
    bool notEnough = false, discarded = false;
    for (const std::string& l : out) {
        notEnough = notEnough || (l.rfind("     1 ", 0) == 0 && l.find(" not enough lines indexed") == 86);
        discarded = discarded || (l.rfind("     3 ", 0) == 0 && l.find(" discarded by norm3") == 86);
    }
    EXPECT_TRUE(notEnough);
    EXPECT_TRUE(discarded);
    EXPECT_GE(itotest::find(out, "0the  1 best solutions are now printed more extensively."), 0);
    EXPECT_GE(itotest::find(out, std::string(30, ' ') + "the  1 most probable solutions"), 0);
    EXPECT_GE(itotest::find(out, "1the best solution is now used to try and index all lines. "), 0);
    // The cubic verdict after the direct constants.
    EXPECT_TRUE(has(out, "+             cubic with a reciprocal lattice constant of    400.0"));
}

TEST_F(TrialLattices, NoAcceptedLatticeEndsTheProblem) {
    trial(1, 1000.0f, 1000.0f, 1000.0f);
    const std::vector<std::string> out = phase(1);
    EXPECT_EQ(accepted, 0);
    const int at = itotest::find(out, "0not one acceptable lattice has been found for this  problem. usually this "
                                      "means that your data are not");
    ASSERT_GE(at, 0);
    EXPECT_EQ(out.back(), "0this problem is skipped.");
    EXPECT_FALSE(has(out, "1the best solution"));
}

// Equal lines indexed and merit: the lower row ranks first; a duplicate of
// the row before it is reported and uses up a count.
TEST_F(TrialLattices, EqualLatticesKeepTheirOrderAndDuplicatesAreReported) {
    trial(1, 400.0f, 400.0f, 400.0f);
    trial(2, 400.0f, 400.0f, 400.0f);
    const std::vector<std::string> out = phase(2, 2);
    EXPECT_EQ(accepted, 2);
    EXPECT_EQ(ito::STATE.ROSTER(1, 10), 1.0f);
    EXPECT_GE(itotest::find(out, "0solution  2 is not printed, it is the same as solution  1"), 0);
    EXPECT_EQ(itotest::count(out, " reciprocal lattice constants after refinement"), 2);  // solution 1 only
}

}  // namespace
