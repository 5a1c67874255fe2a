// Lp, energy/angle, auto-divergence, cylinder and flat-plate corrections,
// the Chebyshev fit and the alpha2 stripping, with their dialogs.
#include "commands/corrections.h"
#include "corrections/physical_corrections.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/state.h"
#include "corrections/alpha2_stripping.h"
#include "corrections/state.h"
#include "dialogs/physical_correction_dialogs.h"
#include "display/state.h"
#include "lib/cylinder_absorption.h"
#include "platform/dialogs.h"
#include "platform/intercept.h"
#include "platform/win.h"
#include "script/state.h"
#include "support/corrections_fixture.h"
#include "window/state.h"

namespace {

using namespace platform;
using corrections::FLATPLATE;

class PhysicalCorrections : public correctionstest::PhysicalCorrectionDialogs {
protected:
    static void lp(int choice) {
        intercept::AnswerDialog(1401, [choice](Handle d) {
            CheckRadioButton(d, 1402, 1409, 1401 + choice);
            PressDlgButton(d, IDOK);
        });
        commands::CmdLpCorrection();
    }
};

// Points at 0, 0.2, ... on a 0.2 grid, value 100.
constexpr float kStep = 0.2f;
int at(float x) {
    return static_cast<int>(std::lround(x / kStep)) + 1;
}

TEST_F(PhysicalCorrections, LpFactorsAtTheTellingAngles) {
    struct Case {
        int choice;
        float x, factor;
    } cases[] = {
        {1, 90.0f, 0.5f},
        {1, 0.0f, 1.0f},
        {1, 180.0f, 1.0f},
        {2, 90.0f, 2.0f},
        // sin 30 = 0.5; below 0.5 degrees the factor at 0.5: sin 0.25 degrees.
        {3, 60.0f, 0.5f},
        {3, 0.2f, 0.00436331f},
        {7, 45.0f, 1.0f},
        // Above 120 the factor at 120: 1 / cos 75 = 1 / 0.258819.
        {8, 150.0f, 1.0f / 0.258819f},
        {8, 120.0f, 1.0f / 0.258819f},
        // sin 90 sin 45 and its reciprocal.
        {5, 90.0f, 0.7071068f},
        {6, 90.0f, 1.4142136f},
    };
    for (const Case& c : cases) {
        setColumn(1, 0.0f, kStep, 901, [](int) { return 100.0f; });
        lp(c.choice);
        EXPECT_NEAR(core::PATTERN(1, at(c.x)), 100.0f * c.factor, 2e-4f * 100.0f * c.factor)
            << "choice " << c.choice << " at " << c.x;
        EXPECT_EQ(corrections::LPCHOICE, c.choice);
    }
}

TEST_F(PhysicalCorrections, LpOneThenTwoRestoresAndNoChoiceChangesNothing) {
    setColumn(1, 5.0f, 0.05f, 2901, [](int i) { return static_cast<float>(50 + i % 13); });
    lp(1);
    lp(2);
    for (int i = 1; i <= 2901; i += 50)
        EXPECT_NEAR(core::PATTERN(1, i), static_cast<float>(50 + i % 13), 1e-4f * 62) << i;
    // OK with no button checked: LPCHOICE 0, snapshot and redraw, no change.
    core::PATTERN(1, 7) = 123.0f;
    corrections::UNDOAVAIL = 0;
    forgetRedraw();
    intercept::AnswerDialog(1401, [](Handle d) {
        for (int id = 1402; id <= 1409; ++id) CheckDlgButton(d, id, BST_UNCHECKED);
        PressDlgButton(d, IDOK);
    });
    commands::CmdLpCorrection();
    EXPECT_EQ(corrections::LPCHOICE, 0);
    EXPECT_EQ(core::PATTERN(1, 7), 123.0f);
    EXPECT_EQ(corrections::UNDOAVAIL, 1);
    EXPECT_TRUE(redrawRequested());
}

TEST_F(PhysicalCorrections, LpDividingChoicesKeepPointsWhoseDivisorIsNotPositive) {
    // Two-theta 200 to 300: sin(x/2) falls to 0 at 360 only, but
    // sin x sin(x/2) is negative above 180.
    setColumn(1, 200.0f, 50.0f, 3, [](int) { return 10.0f; });
    lp(6);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(core::PATTERN(1, i), 10.0f) << i;
}

TEST_F(PhysicalCorrections, EnergyAngleWritesItsValuesAndChangesNoData) {
    setColumn(1, 10.0f, 1.0f, 5, [](int) { return 7.0f; });
    for (int id : {1381, 1382}) {
        corrections::EDDIRECTION = id - 1380;
        intercept::AnswerDialog(1383, [](Handle d) { PressDlgButton(d, IDOK); });
        forgetRedraw();
        commands::CmdEnergyAngleConversion();
        EXPECT_EQ(lastConsoleLine(), "  1.540600 90.000000");
        EXPECT_FALSE(redrawRequested());
        EXPECT_EQ(corrections::UNDOAVAIL, 1);
    }
    // Letters in the wavelength give 1.54058, not the start value; an empty
    // angle 0.
    intercept::AnswerDialog(1383, [](Handle d) {
        SetDlgItemText(d, 1384, "abc");
        SetDlgItemText(d, 1385, "");
        PressDlgButton(d, IDOK);
    });
    commands::CmdEnergyAngleConversion();
    EXPECT_EQ(lastConsoleLine(), "  1.540580  0.000000");
    EXPECT_EQ(core::PATTERN(1, 3), 7.0f);
}

TEST_F(PhysicalCorrections, AutoDivergenceForwardReverseAndCancel) {
    // The ratio's own values at 1, 10, 20, 40, 90, 140 and 180 degrees.
    const float x[] = {1, 10, 20, 40, 90, 140, 180};
    const float g[] = {0.0075089f, 0.0745104f, 0.147449f, 0.286911f, 0.579847f, 0.760713f, 0.806446f};
    for (int i = 0; i < 7; ++i) EXPECT_NEAR(corrections::AutoDivergenceFactor(x[i]), g[i], 2e-6f) << x[i];

    setColumn(1, 0.0f, 1.0f, 181, [](int i) { return static_cast<float>(i); });
    const std::size_t first = intercept::Boxes().size();
    intercept::AnswerBox(IDOK);
    commands::CmdAutoDivergenceCorrection();
    EXPECT_NEAR(core::PATTERN(1, 91), 91.0f * 1.72459f, 91.0f * 1.72459f * 2e-5f);
    EXPECT_EQ(core::PATTERN(1, 1), 1.0f) << "g(0) is below 0: the point stays";
    ASSERT_EQ(intercept::Boxes().size(), first + 1);
    EXPECT_EQ(intercept::Boxes()[first].caption, "Auto-divergence");
    EXPECT_EQ(intercept::Boxes()[first].text, "Do you want to correct data for auto-divergence slit?");

    intercept::AnswerBox(IDCANCEL);
    intercept::AnswerBox(IDOK);  // the reverse correction
    commands::CmdAutoDivergenceCorrection();
    EXPECT_EQ(intercept::Boxes()[first + 2].text, "Do you want to make the reverse correction?");
    for (int i = 2; i <= 181; i += 20)
        EXPECT_NEAR(core::PATTERN(1, i), static_cast<float>(i), 2e-5f * i) << i;

    corrections::UNDOAVAIL = 0;
    intercept::AnswerBox(IDCANCEL);
    intercept::AnswerBox(IDCANCEL);
    forgetRedraw();
    commands::CmdAutoDivergenceCorrection();
    EXPECT_EQ(corrections::UNDOAVAIL, 0);
    EXPECT_FALSE(redrawRequested());
}

TEST_F(PhysicalCorrections, CylinderOnANodeAndAgainstTheReferenceRow) {
    // 2 theta 30.0 lies on node 151 of the transmission table.
    setColumn(1, 20.0f, 0.5f, 141, [](int) { return 100.0f; });
    intercept::AnswerDialog(1365, [](Handle d) {
        SetDlgItemText(d, 1366, "1");
        PressDlgButton(d, IDOK);
    });
    commands::CmdCylinderAbsorptionCorrection();
    lib::Table<float, lib::kTransmissionPoints> t;
    lib::CylinderTransmission(1.0f, t);
    EXPECT_NEAR(core::PATTERN(1, 21), 100.0f / t(151) * t(901), 1e-3f);
    // Two-theta 60 and 180 are theta nodes 30 and 90 of the reference row
    // mu*R = 1: A* 4.54 and 3.39, a factor 4.54 / 3.39.
    EXPECT_NEAR(core::PATTERN(1, 81), 100.0f * 4.54f / 3.39f, 1e-3f);
    EXPECT_EQ(FLATPLATE(3), 1.0f);

    // mu*R 0 leaves every point; the snapshot is taken in a script too.
    setColumn(1, 0.0f, 0.5f, 361, [](int) { return 100.0f; });
    FLATPLATE(3) = 0.0f;
    script::SCRIPTMODE = 1;
    corrections::UNDOAVAIL = 0;
    commands::CmdCylinderAbsorptionCorrection();
    EXPECT_EQ(corrections::UNDOAVAIL, 1);
    for (int i = 1; i <= 361; i += 36) EXPECT_EQ(core::PATTERN(1, i), 100.0f) << i;
}

TEST_F(PhysicalCorrections, FlatPlateFactors) {
    auto run = [](const std::string& a, const std::string& mut) {
        intercept::AnswerDialog(1360, [a, mut](Handle d) {
            SetDlgItemText(d, 1361, a);
            SetDlgItemText(d, 1362, mut);
            PressDlgButton(d, IDOK);
        });
        commands::CmdFlatPlateAbsorptionCorrection();
    };
    // Reference factors from tools/physical_corrections_reference.py.
    setColumn(1, 0.0f, 1.0f, 91, [](int) { return 100.0f; });
    run("", "1");  // an emptied inclination is 0: normal incidence
    EXPECT_EQ(FLATPLATE(1), 0.0f);
    EXPECT_NEAR(core::PATTERN(1, 1), 100.0f, 1e-3f);
    EXPECT_NEAR(core::PATTERN(1, 11), 100.7733f, 2e-2f);
    EXPECT_NEAR(core::PATTERN(1, 31), 107.9344f, 2e-2f);
    EXPECT_NEAR(core::PATTERN(1, 61), 158.1977f, 2e-2f);
    EXPECT_NEAR(core::PATTERN(1, 2), 100.0f, 0.05f) << "within a step of 2a: the limit";

    setColumn(1, 10.0f, 0.5f, 181, [](int) { return 100.0f; });
    run("30", ".5");
    EXPECT_NEAR(core::PATTERN(1, 1), 101.634f, 2e-2f);
    EXPECT_NEAR(core::PATTERN(1, 41), 100.0f, 1e-4f);
    EXPECT_NEAR(core::PATTERN(1, 71), 100.896f, 2e-2f);
    EXPECT_NEAR(core::PATTERN(1, 181), 156.6445f, 5e-2f);

    // Inclination 45 on a grid holding 45 and 90: 45 unchanged, 90 the
    // factor of the point before (the points within a step of 90 copy it).
    setColumn(1, 40.0f, 1.0f, 61, [](int) { return 100.0f; });
    run("45", "1");
    EXPECT_NEAR(core::PATTERN(1, 6), 100.0f, 1e-4f);
    EXPECT_EQ(core::PATTERN(1, 51), core::PATTERN(1, 50));
    EXPECT_EQ(core::PATTERN(1, 50), core::PATTERN(1, 49));
    EXPECT_TRUE(std::isfinite(core::PATTERN(1, 51)));

    // mu*t 0 or inclination 90: nothing, no redraw, but a snapshot.
    for (const char* a : {"45", "90"}) {
        setColumn(1, 40.0f, 1.0f, 61, [](int) { return 100.0f; });
        corrections::UNDOAVAIL = 0;
        forgetRedraw();
        run(a, std::string(a) == "45" ? "0" : "1");
        EXPECT_EQ(core::PATTERN(1, 30), 100.0f) << a;
        EXPECT_FALSE(redrawRequested()) << a;
        EXPECT_EQ(corrections::UNDOAVAIL, 1) << a;
    }
    // Letters in the inclination give 45.
    run("abc", "0");
    EXPECT_EQ(FLATPLATE(1), 45.0f);
}

class ChebyshevFit : public PhysicalCorrections {
protected:
    void SetUp() override {
        PhysicalCorrections::SetUp();
        // 501 points 10..60 by 0.1; y = 200 + 80 sin(x/6) + 0.05 (x-30)^2.
        setColumn(1, 10.0f, 0.1f, 501, [](int i) {
            const double x = 10.0f + static_cast<float>(i - 1) * 0.1f;
            return static_cast<float>(200 + 80 * std::sin(x / 6) + 0.05 * (x - 30) * (x - 30));
        });
        core::CWAV(1) = 1.7890f;
    }
    static void fit(const std::string& order) {
        intercept::AnswerDialog(1080, [order](Handle d) {
            EXPECT_EQ(GetDlgItemText(d, 1081), "3");
            SetDlgItemText(d, 1081, order);
            PressDlgButton(d, IDOK);
        });
        commands::CmdChebyshevFit();
    }
};

TEST_F(ChebyshevFit, AgreesWithNumpyAndLogsEveryCycle) {
    corrections::CHEBORDER = 7;
    fit("5");
    EXPECT_EQ(corrections::CHEBORDER, 5);
    // numpy.polynomial.chebyshev.chebfit on the same points
    // (tools/physical_corrections_reference.py).
    EXPECT_NEAR(core::PATTERN(2, 1), 331.502061f, 2e-3f);
    EXPECT_NEAR(core::PATTERN(2, 251), 169.780119f, 2e-3f);
    EXPECT_NEAR(core::PATTERN(2, 501), 152.750579f, 2e-3f);
    const std::vector<std::string> log = consoleLines();
    ASSERT_EQ(log.size(), 1u + 24u * 6u + 1u);
    EXPECT_EQ(log[0], "    5    10.000    60.000  501");
    // From the zero start: sqrt(sum y^2 / 496) = 228.0544 by numpy.
    EXPECT_EQ(log[1], "Cycle    1  Rp =    1.0000  Rwp =    1.0000  GOF =  228.0544 npar =    5");
    // Coefficients after the first cycle: T0 .. T4 of chebfit.
    const double coefficients[] = {229.319817, -15.374858, 36.173100, -74.000883, -23.366597};
    for (int t = 0; t < 5; ++t) EXPECT_NEAR(std::stod(log[2 + t].substr(0, 12)), coefficients[t], 3e-4) << t;
    for (int t = 0; t < 5; ++t)
        EXPECT_NEAR(std::stod(log[1 + 23 * 6 + 1 + t].substr(0, 12)), coefficients[t], 3e-4) << t;
    EXPECT_EQ(log.back(), "Cycle   25  Rp =    0.0589  Rwp =    0.0651  GOF =   14.8544 npar =    5");
    EXPECT_EQ(StatusBarGetText(window::HWNDSTATUS, 1), "Cycle  24  Rw 0.0651");
    // Column 2 takes the grid and wavelength of column 1.
    EXPECT_EQ(core::MSTEP(2), 501);
    EXPECT_EQ(core::CMIN(2), 10.0f);
    EXPECT_EQ(core::CWAV(2), 1.7890f);
    EXPECT_EQ(display::PLOTSELECT, 5);
    for (unsigned id : {595u, 596u, 691u, 640u}) EXPECT_FALSE(grayed(id)) << id;
    EXPECT_EQ(corrections::UNDOAVAIL, 1);
}

TEST_F(ChebyshevFit, OrdersAndTheirLimits) {
    fit("1");  // the mean of the column
    EXPECT_NEAR(core::PATTERN(2, 100), 218.866104f, 2e-3f);
    fit("20");
    EXPECT_EQ(corrections::CHEBORDER, 14);
    fit("-2");
    EXPECT_EQ(corrections::CHEBORDER, 0);
    EXPECT_EQ(core::PATTERN(2, 100), 0.0f);
    EXPECT_EQ(lastConsoleLine().substr(lastConsoleLine().size() - 5), "    0");
    fit("abc");
    EXPECT_EQ(corrections::CHEBORDER, 3);
    // In a script the stored order is used, without dialog or snapshot.
    script::SCRIPTMODE = 1;
    corrections::CHEBORDER = 1;
    corrections::UNDOAVAIL = 0;
    commands::CmdChebyshevFit();
    EXPECT_NEAR(core::PATTERN(2, 100), 218.866104f, 2e-3f);
    EXPECT_EQ(corrections::UNDOAVAIL, 0);
}

TEST_F(ChebyshevFit, TooFewPointsIsAnInversionError) {
    setColumn(1, 10.0f, 0.1f, 1, [](int) { return 5.0f; });
    core::PATTERN(2, 1) = 42.0f;
    intercept::AnswerBox(IDOK);
    forgetRedraw();
    fit("0");
    EXPECT_EQ(intercept::Boxes().back().caption, "Error");
    EXPECT_EQ(intercept::Boxes().back().text, "Matrix inversion error");
    EXPECT_EQ(lastConsoleLine(), "Matrix inversion error");
    EXPECT_EQ(core::PATTERN(2, 1), 42.0f);
    EXPECT_FALSE(redrawRequested());
}

class Alpha2 : public PhysicalCorrections {
protected:
    static void strip(const std::string& ratio, int histogramButton = 1065, int interpolationButton = 1069) {
        intercept::AnswerDialog(1060, [ratio, histogramButton, interpolationButton](Handle d) {
            SetDlgItemText(d, 1061, ratio);
            PressDlgButton(d, histogramButton);
            PressDlgButton(d, interpolationButton);
            PressDlgButton(d, IDOK);
        });
        commands::CmdAlpha2Stripping();
    }
};

TEST_F(Alpha2, ConstantPatternLosesRTimesItsHeight) {
    // A coarse grid: every alpha1 position has a point below it.
    for (int interp : {1069, 1070, 1071}) {
        setColumn(1, 20.0f, 0.5f, 200, [](int) { return 300.0f; });
        strip(".5", 1065, interp);
        for (int i = 1; i <= 200; i += 13)
            EXPECT_NEAR(core::PATTERN(1, i), 200.0f, 1e-3f) << interp << " " << i;
    }
    // R = 0: nothing subtracted; later points below 1 are still raised to 1,
    // the first five are only divided by 1.
    setColumn(1, 20.0f, 0.5f, 50, [](int) { return 0.5f; });
    strip("0");
    EXPECT_EQ(core::PATTERN(1, 5), 0.5f);
    EXPECT_EQ(core::PATTERN(1, 6), 1.0f);
    EXPECT_EQ(corrections::A2RATIO, 0.0f);
}

TEST_F(Alpha2, RemovesTheAlpha2ImageOfALine) {
    // A Lorentzian alpha1 line of height 1000 at 40 degrees with its alpha2
    // image of half height at 40.1034 (tools/physical_corrections_reference.py),
    // on a background of 15 (alpha1 10 + alpha2 5).
    auto line = [](double x, double at) { return 1.0 / (1.0 + ((x - at) / 0.05) * ((x - at) / 0.05)); };
    for (int interp : {1069, 1071}) {
        setColumn(1, 38.0f, 0.01f, 401, [&](int i) {
            const double x = 38.0f + static_cast<float>(i - 1) * 0.01f;
            return static_cast<float>(15 + 1000 * line(x, 40.0) + 500 * line(x, 40.1034));
        });
        strip(".5", 1065, interp);
        // The alpha1 top keeps its height over the background of 10: 1010 within 2.5 %.
        EXPECT_NEAR(core::PATTERN(1, 201), 1010.0f, 25.0f) << interp;
        // Where the image stood (40.10): a few % of the alpha1 height.
        EXPECT_LT(std::fabs(core::PATTERN(1, 211) - 10.0f - 1000.0f * static_cast<float>(line(40.1, 40.0))),
                  40.0f)
            << interp;
        EXPECT_NEAR(core::PATTERN(1, 401), 10.0f, 1.0f) << interp;
    }
}

TEST_F(Alpha2, SplineModeAgreesWithScipy) {
    // 20,000 points from 5 to 150 degrees; the same stripping with scipy's
    // natural CubicSpline over the same nodes (tools/alpha2_reference.py).
    setColumn(1, 5.0f, 145.0f / 19999, 20000, [](int i) {
        return static_cast<float>(200 + 50 * std::sin(i / 50.0) + (i % 400 < 20 ? 3000 : 0));
    });
    corrections::A2INTERP = 3;
    script::SCRIPTMODE = 1;
    commands::CmdAlpha2Stripping();
    const struct {
        int i;
        float y;
    } cases[] = {{6, 2137.8970f},     {1000, 164.1599f}, {5010, 125.5729f},
                 {10005, 3109.4217f}, {15000, 62.3312f}, {20000, 3046.2863f}};
    for (const auto& c : cases) EXPECT_NEAR(core::PATTERN(1, c.i), c.y, 1e-3f * c.y) << c.i;
}

TEST_F(Alpha2, DialogAndStoredChoices) {
    setColumn(1, 20.0f, 0.5f, 50, [](int) { return 300.0f; });
    // Spline chosen, then Cancel: nothing stored. All six histograms are offered.
    intercept::AnswerDialog(1060, [](Handle d) {
        for (int id = 1062; id <= 1067; ++id) EXPECT_TRUE(IsDlgItemEnabled(d, id)) << id;
        EXPECT_EQ(IsDlgButtonChecked(d, 1065), BST_CHECKED);
        PressDlgButton(d, 1071);
        PressDlgButton(d, IDCANCEL);
    });
    commands::CmdAlpha2Stripping();
    EXPECT_EQ(corrections::A2INTERP, 1);
    EXPECT_EQ(corrections::UNDOAVAIL, 0);
    // The start count is raised to 5 by the command; the file name is kept.
    intercept::AnswerDialog(1060, [](Handle d) {
        SetDlgItemText(d, 1068, "2");
        SetDlgItemText(d, 1072, "weights.txt");
        PressDlgButton(d, 1073);  // Browse does nothing
        PressDlgButton(d, IDOK);
    });
    commands::CmdAlpha2Stripping();
    EXPECT_EQ(corrections::A2NSTART, 5);
    EXPECT_EQ(corrections::A2WEIGHTFILE, "weights.txt");
    // Not Cu radiation: a line before stripping.
    core::CWAV(1) = 1.7890f;
    intercept::AnswerDialog(1060, [](Handle d) { PressDlgButton(d, IDOK); });
    commands::CmdAlpha2Stripping();
    const std::vector<std::string> lines = consoleLines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "Alpha2 tables are for Cu K-alpha radiation");
    // A stored 15- or 25-step choice (a script could leave one) strips: a
    // constant of 300 becomes 200 past the start.
    core::CWAV(1) = 1.5406f;
    for (int choice : {5, 6}) {
        setColumn(1, 20.0f, 0.5f, 50, [](int) { return 300.0f; });
        corrections::A2HISTSTEP = choice;
        corrections::UNDOAVAIL = 0;
        intercept::AnswerDialog(1060, [choice](Handle d) {
            EXPECT_EQ(IsDlgButtonChecked(d, 1061 + choice), BST_CHECKED);
            PressDlgButton(d, IDOK);
        });
        commands::CmdAlpha2Stripping();
        EXPECT_EQ(corrections::A2HISTSTEP, choice);
        EXPECT_NEAR(core::PATTERN(1, 20), 200.0f, 1e-3f) << choice;
        EXPECT_EQ(corrections::UNDOAVAIL, 1);
    }
}

}  // namespace
