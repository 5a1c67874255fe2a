/*
 * Checks the listing that listobs writes for calculated and observed lines, both as printed rows
 * and through the arrays it reorders. The fixture puts three observed lines and their match counts
 * in place before each test; a test then stores calculated lines or changes a count, calls listobs
 * once and looks at report() or ito::STATE. Setup has to come first, because everything but the
 * match counts reaches listobs through that global state.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ito_fixture.h"

namespace {

class Listobs : public itotest::ItoRoutine {
protected:
    void SetUp() override {
        ItoRoutine::SetUp();
        ito::State& st = ito::STATE;
        st.wavel = 1.5406f;
        st.tolg = 0.06f;
        const float q[] = {100, 150, 400};
        // These follow 2 asin(1.5406 sqrt(q) / 200), except that 17.728 lies a little above the
        // 17.7246 that q = 400 gives. The calculated row therefore prints 17.72 and the observed
        // one 17.73, and as the gap is within tolg no blank line separates them.
        const float twoTheta[] = {8.836f, 10.827f, 17.728f};
        const char* symbols[] = {"s", "vw", "m"};
        const int matches[] = {2, 1, 0};
        for (int j = 1; j <= 3; ++j) {
            st.OBS(j) = q[j - 1];
            st.TWTHET(j) = twoTheta[j - 1];
            st.INTSY(j) = symbols[j - 1];
            NMATCH(j) = matches[j - 1];
        }
        st.NLIN = 3;
    }
    // Keeps the order given, so a test can pass unsorted lines; hkl needs at least as many triples
    // as q has values.
    void store(const std::vector<std::array<int, 3>>& hkl, const std::vector<float>& q) {
        ito::State& st = ito::STATE;
        st.NCALC = static_cast<int>(q.size());
        for (int n = 1; n <= st.NCALC; ++n) {
            st.QQSTOR(n) = q[static_cast<std::size_t>(n - 1)];
            for (int c = 1; c <= 3; ++c)
                st.INSTOR(n, c) = hkl[static_cast<std::size_t>(n - 1)][static_cast<std::size_t>(c - 1)];
        }
    }
    ito::MatchCounts NMATCH;
};

const std::string kHeading1 = "0list of all observed and calculated lines up to and including the   3st.";
const std::string kHeading2 = " if the twothetas differ more than 0.060  degrees, a blank line is inserted. ";
const std::string kColumns = "0  twotheta       d       h   k   l     q    ";
const std::string kBlank = "   ";
// The plus sign is the Fortran carriage control for overprinting: on a line printer the marks land
// on the observed row just before.
const std::string kUnindexed = "+" + std::string(50, ' ') + " xxxxxxxxxxx";

// The rows were formatted by python from two-theta = 2 asin(1.5406 sqrt(q) / 200)
// (numpy) and d = 100 / sqrt(q): " %10.2f%10.3f  %4d%4d%4d%8.1f" and
// " %10.2f%10.3f     *observed%8.1f     %-2s".
TEST_F(Listobs, MergesCalculatedAndObservedLinesByTwoTheta) {
    store({{2, 0, 0}, {1, 0, 0}, {1, 1, 1}, {1, 1, 0}, {0, 1, 0}}, {400, 100, 250, 150, 100});
    ito::listobs(NMATCH);
    const std::vector<std::string> expected = {
        kHeading1,
        kHeading2,
        kColumns,
        kBlank,
        "       8.84    10.000     0   1   0   100.0",
        "       8.84    10.000     1   0   0   100.0",
        "       8.84    10.000     *observed   100.0     s ",
        kBlank,
        "      10.83     8.165     1   1   0   150.0",
        "      10.83     8.165     *observed   150.0     vw",
        kBlank,
        "      13.99     6.325     1   1   1   250.0",
        kBlank,
        "      17.72     5.000     2   0   0   400.0",
        "      17.73     5.000     *observed   400.0     m ",
        kUnindexed,
    };
    EXPECT_EQ(report(), expected);
    // Sorting works in place, and each index triple moves with its q. (0,1,0) was stored after
    // (1,0,0) with the same q of 100 and so comes first.
    const float sorted[] = {100, 100, 150, 250, 400};
    const int h[] = {0, 1, 1, 1, 2};
    const int k[] = {1, 0, 1, 1, 0};
    for (int n = 1; n <= 5; ++n) {
        EXPECT_EQ(ito::STATE.QQSTOR(n), sorted[n - 1]);
        EXPECT_EQ(ito::STATE.INSTOR(n, 1), h[n - 1]);
        EXPECT_EQ(ito::STATE.INSTOR(n, 2), k[n - 1]);
    }
}

TEST_F(Listobs, PutsTheLastStoredOfEqualValuesFirst) {
    // A, B, C stored with one q come out C, A, B.
    store({{1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, {600, 600, 600});
    ito::STATE.NLIN = 0;
    ito::listobs(NMATCH);
    EXPECT_EQ(ito::STATE.INSTOR(1, 1), 3);
    EXPECT_EQ(ito::STATE.INSTOR(2, 1), 1);
    EXPECT_EQ(ito::STATE.INSTOR(3, 1), 2);
    const auto lines = report();
    EXPECT_EQ(lines[0], "0list of all observed and calculated lines up to and including the   0st.");
}

TEST_F(Listobs, ListsOnlyTheObservedLinesWithoutCalculatedOnes) {
    ito::STATE.NCALC = 0;
    NMATCH(2) = 0;
    ito::listobs(NMATCH);
    const std::vector<std::string> expected = {
        kHeading1,
        kHeading2,
        kColumns,
        kBlank,
        "       8.84    10.000     *observed   100.0     s ",
        kBlank,
        "      10.83     8.165     *observed   150.0     vw",
        kUnindexed,
        kBlank,
        "      17.73     5.000     *observed   400.0     m ",
        kUnindexed,
    };
    EXPECT_EQ(report(), expected);
}

}  // namespace
