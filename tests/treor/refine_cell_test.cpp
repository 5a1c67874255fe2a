// RefineCell on the NaCl lines with trial constants set by hand: recasts,
// the repeat with all lines, and the working list restored on return.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "treor/routines.h"
#include "treor/state.h"
#include "treor_fixture.h"

namespace treortest {
namespace {

using ::testing::Contains;
using ::testing::Not;
using treor::STATE;

// tools/powder_lines.py NaCl (a = 5.6402 A).
const std::vector<double> kNaCl = {27.3662, 31.7131, 45.4423, 53.8727, 56.4618, 66.2260, 73.0792, 75.2858, 83.9954,
                                   90.4036, 101.1711, 107.8075, 110.0522, 119.4886, 127.1532, 129.8957, 142.2525};
// WAVE^2 / (4 a^2) of NaCl.
const float kA = static_cast<float>(1.5405981 * 1.5405981 / (4.0 * 5.6402 * 5.6402));

class RefineCellTest : public TreorRunTest {
protected:
    void SetUp() override {
        TreorRunTest::SetUp();
        const std::string input = writeInput(kNaCl, {"END*"});
        treor::ResetState();
        platform::fmt::Open(STATE.TRINP, input, platform::fmt::Mode::Read);
        platform::fmt::Open(STATE.TROUT, path("treor.out"), platform::fmt::Mode::Write);
        int status = -1;
        treor::TreorReadInput(status, tags, saved);
        ASSERT_EQ(status, 0);
        nlines = STATE.NLINES;
        first = STATE.T1(1);
    }
    void refine(int code, float a, float b, float c, float d) {
        STATE.SYSTEMCODE = code;
        STATE.QFORM.fill(0.0f);
        STATE.QFORM(1) = a;
        STATE.QFORM(2) = b;
        STATE.QFORM(3) = c;
        STATE.QFORM(4) = d;
        STATE.NCYCLES = 3;
        treor::RefineCell(tags, saved);
        platform::fmt::CloseAll();
    }
    treor::Tags tags, saved;
    int nlines = 0;
    float first = 0;
};

TEST_F(RefineCellTest, CubicTrialEndsTheIndexing) {
    refine(1, kA * 1.001f, 0, 0, 0);
    EXPECT_EQ(STATE.REFINERESULT, 2);
    EXPECT_EQ(STATE.SOLUTIONFOUND, 1);
    EXPECT_NEAR(STATE.TRIALCELL(1, STATE.NTRIAL), 5.6402f, 0.001f);
    // The repeat used all 17 lines; the working list of 15 is back.
    EXPECT_EQ(STATE.NLINES, nlines);
    EXPECT_EQ(STATE.T1(1), first);
    const std::vector<std::string> out = output();
    EXPECT_THAT(out, Contains(" THIS MAY BE THE SOLUTION !!! "));
    EXPECT_THAT(out, Contains("   TOTAL NUMBER OF LINES =   17"));
    EXPECT_THAT(out, Contains(" DO NOT FORGET TO ADD THE  2 DELETED LINES IN THE"));
}

TEST_F(RefineCellTest, FlatMonoclinicTrialIsRecastAsCubic) {
    // |D| <= D1 makes the monoclinic trial orthorhombic; A = B = C within
    // 0.00015 then recasts it as cubic from (A + B + C) / 3.
    refine(5, kA * 1.002f, kA, kA * 0.999f, 0.0001f);
    const std::vector<std::string> out = output();
    EXPECT_THAT(out, Contains(" TEST OF CUBIC SYMMETRY"));
    EXPECT_EQ(STATE.SYSTEMCODE, 1);
    EXPECT_EQ(STATE.REFINERESULT, 2);
    EXPECT_THAT(out, Contains(" END OF INDEXING CALCULATIONS"));
    EXPECT_NEAR(STATE.TRIALCELL(1, STATE.NTRIAL), 5.6402f, 0.001f);
}

TEST_F(RefineCellTest, TetragonalRecastOfTwoEqualConstants) {
    // A = B, C apart: tetragonal from (A + B) / 2 with C as the l^2 constant.
    refine(3, kA, kA, kA * 1.2f, 0);
    EXPECT_THAT(output(), Contains(" TEST OF TETRAGONAL SYMMETRY"));
    EXPECT_EQ(STATE.REFINERESULT, 1);
    EXPECT_EQ(STATE.NLINES, nlines);
}

TEST_F(RefineCellTest, WrongTrialGoesBackToTheDecision) {
    refine(1, kA * 1.37f, 0, 0, 0);
    EXPECT_EQ(STATE.REFINERESULT, 1);
    EXPECT_EQ(STATE.SOLUTIONFOUND, 0);
    EXPECT_EQ(STATE.NLINES, nlines);
    EXPECT_THAT(output(), Not(Contains(" END OF INDEXING CALCULATIONS")));
}

TEST_F(RefineCellTest, NonPositiveConstantEndsTheTrialSilently) {
    refine(1, -kA, 0, 0, 0);
    EXPECT_EQ(STATE.REFINERESULT, 1);
    EXPECT_TRUE(output().size() <= 1u || output().back().find("NaN") == std::string::npos);
    EXPECT_THAT(output(), Not(Contains(" NOT REFINED UNIT CELL ")));
}

}  // namespace
}  // namespace treortest
