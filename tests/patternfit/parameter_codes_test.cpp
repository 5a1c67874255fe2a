// The numbering of the refined parameters.
#include <gtest/gtest.h>

#include <string>

#include "fit_fixture.h"
#include "indexing/state.h"
#include "lib/laue.h"
#include "patternfit/fit_steps.h"

namespace patternfittest {
namespace {

namespace pf = patternfit;
using patternfit::INDCNT;
using patternfit::PHASECODE;
using peaks::NPEAKS;
using peaks::PEAKS;

class ParameterCodes : public FitState {
protected:
    void SetUp() override {
        FitState::SetUp();
        grid(10.0f, 0.02f, 3001);
    }
    // n peaks one degree apart from 11 degrees, each alone in its group.
    static void peaksApart(int n) {
        NPEAKS = n;
        for (int j = 1; j <= n; ++j) {
            PEAKS(1, j) = 10.0f + static_cast<float>(j);
            const int p = point(PEAKS(1, j));
            INDCNT(3, p) = INDCNT(4, p) = j;
        }
    }
    static std::string cellCodes() {
        std::string codes;
        for (int i = 13; i <= 18; ++i) codes += (i > 13 ? " " : "") + std::to_string(PHASECODE(i));
        return codes;
    }
};

TEST_F(ParameterCodes, TheWorkedExample) {
    pf::NBKGPAR = 5;
    pf::FITPOSMODE = 2;
    pf::FITZEROC = 1;
    for (int i = 7; i <= 9; ++i) pf::FITFWHMC(i) = 1;
    pf::FITPSC(7) = 1;
    indexing::LAUECLASS = lib::kLaue4m;
    pf::FITCELLC(1) = pf::FITCELLC(3) = 1;
    pf::FITCELLC(2) = 1;  // b is tied to a in the class: ignored
    peaksApart(40);
    // Peak 12 coincides with peak 11 at its point.
    PEAKS(1, 12) = PEAKS(1, 11);
    INDCNT(3, point(PEAKS(1, 11))) = 11;
    INDCNT(4, point(PEAKS(1, 11))) = 12;
    int npar = 0;
    pf::AssignParameterCodes(npar);
    EXPECT_EQ(npar, 51);
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(pf::GLOBALCODE(i), i);
    EXPECT_EQ(pf::GLOBALCODE(16), 6);
    const int phase[18] = {7, 8, 9, 7, 8, 9, 10, 0, 0, 10, 0, 0, 11, 11, 12, 0, 0, 0};
    for (int i = 1; i <= 18; ++i) EXPECT_EQ(PHASECODE(i), phase[i - 1]) << i;
    EXPECT_EQ(pf::INTCODE(1), 13);
    EXPECT_EQ(pf::INTCODE(11), 23);
    EXPECT_EQ(pf::INTCODE(12), 23);
    EXPECT_EQ(pf::INTCODE(13), 24);
    EXPECT_EQ(pf::INTCODE(40), 51);
    EXPECT_EQ(pf::POSCODE(7), 0);
    EXPECT_EQ(countLines("Number of parameters:    51"), 1);
}

TEST_F(ParameterCodes, CellCodesByClass) {
    pf::NBKGPAR = 0;
    pf::FITBKGR(3) = 4.0f;
    struct Case {
        int laue;
        int flags[6];
        const char* codes;  // PHASECODE 13..18
    } const cases[] = {
        {lib::kLaue2mB, {1, 1, 1, 1, 1, 0}, "1 2 3 0 4 0"},  // a, b, c, beta
        {lib::kLaue4mmm, {0, 1, 0, 0, 0, 0}, "0 0 0 0 0 0"},           // b alone numbers nothing
        {lib::kLaue3barR, {1, 0, 0, 1, 0, 0}, "1 1 1 2 2 2"},
        {lib::kLaueM3m, {2, 0, 0, 0, 0, 0}, "0 0 0 0 0 0"},            // a share counts only the value 1
        {lib::kLaue1bar, {2, 0, 0, 0, 0, 1}, "1 0 0 0 0 2"},  // an own flag counts any non-zero
    };
    for (const Case& c : cases) {
        indexing::LAUECLASS = c.laue;
        for (int i = 1; i <= 6; ++i) pf::FITCELLC(i) = c.flags[i - 1];
        pf::FITCELL(4) = 80.0f;
        NPEAKS = 0;
        int npar = -1;
        pf::AssignParameterCodes(npar);
        EXPECT_EQ(cellCodes(), c.codes) << c.laue;
        EXPECT_EQ(pf::FITBKGR(3), 0.0f);
        EXPECT_EQ(pf::GLOBALCODE(1), 0);
    }
    // 2/m-b holds alpha at 90 in the parameters, not in FITCELL.
    indexing::LAUECLASS = lib::kLaue2mB;
    int npar = 0;
    pf::AssignParameterCodes(npar);
    EXPECT_EQ(pf::PHASEPARAM(16), 90.0f);
    EXPECT_EQ(pf::FITCELL(4), 80.0f);
}

TEST_F(ParameterCodes, IndividualPositions) {
    pf::NBKGPAR = 2;
    pf::FITPOSMODE = 1;
    pf::FITZEROC = 1;
    pf::FITZERO = 0.05f;
    pf::FITCELLC(1) = 1;
    peaksApart(3);
    // A peak moved off the grid by its position gets an intensity of its own.
    PEAKS(1, 3) = 200.0f;
    int npar = 0;
    pf::AssignParameterCodes(npar);
    EXPECT_EQ(npar, 2 + 3 + 3);
    EXPECT_EQ(pf::GLOBALCODE(16), 0);
    EXPECT_EQ(pf::GLOBALPARAM(16), 0.05f);
    EXPECT_EQ(cellCodes(), "0 0 0 0 0 0");
    EXPECT_EQ(pf::POSCODE(1), 3);
    EXPECT_EQ(pf::INTCODE(3), 8);
}

}  // namespace
}  // namespace patternfittest
