// A whole-pattern refinement of a real pattern with a known cell: LaB6
// (Pm-3m, a near 4.157) measured with Cu K-alpha1/K-alpha2 on a Siemens
// D500, refined in unit-cell mode from the menu, checked against an
// independent fit of the same model with scipy's least squares: once with the
// two profile halves tied, once with a shape parameter of its own per half;
// every refined quantity within 0.2 of its e.s.d. of the minimum.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "app/ini_file.h"
#include "core/state.h"
#include "fit_fixture.h"
#include "indexing/state.h"
#include "lib/laue.h"
#include "patternfit/state.h"
#include "peaks/state.h"
#include "platform/dialogs.h"
#include "support/paths.h"

namespace patternfittest {
namespace {

namespace fs = std::filesystem;
namespace pf = patternfit;
using namespace platform;
using peaks::NPEAKS;
using peaks::PEAKS;

constexpr int kOpenXy = 645;
constexpr int kGeneralPeakFit = 710;
constexpr int kCycles = 25;

// The fit as the reference tool sets it up: the range, half a step from the
// points at the refined zero, typed into the dialog; the start values.
constexpr const char* kMinTwoTheta = "20.0034";
constexpr const char* kMaxTwoTheta = "145.0029";
constexpr float kStartCell = 4.1569f;
constexpr float kStartCaglioti[3] = {0.004f, -0.003f, 0.0047f};
constexpr float kStartShape[3] = {0.5f, 0.0f, 0.0f};
constexpr int kBackgroundTerms = 6;

struct Value {
    double value, esd;
};
struct Line {
    double twoTheta;        // without the zero shift
    double intensity, esd;  // of the peak (coincident peaks share the parameter)
    int first, last;        // points at which the peak is evaluated
};

// Made once (scipy.optimize.least_squares in double precision on the same
// points, with the same model, windows and parameters; see the tool's header) by
//   /usr/bin/python3 tools/pattern_fit_reference.py
//   ../shared/data/patterns/xy/xrayutilities_LaB6_d500_si_psd.xye
constexpr int kPoints = 17376;
constexpr int kRefinedPoints = 14879;
constexpr int kParameters = 35;
constexpr double kRp = 0.055674;
constexpr double kRwp = 0.074227;
constexpr double kGof = 1.2115;
// value and e.s.d.
constexpr Value kCell = {4.1568245, 0.0000048};
constexpr Value kZero = {-0.005346, 0.000099};
constexpr Value kCaglioti[3] = {{0.004258, 0.000079}, {-0.003161, 0.000147}, {0.004461, 0.000055}};
constexpr Value kShape = {0.59028, 0.00425};
constexpr Value kBackground[] = {{253.330, 0.228}, {-232.222, 0.422}, {161.612, 0.362},
                                 {-61.200, 0.338}, {20.160, 0.258},   {-4.583, 0.238}};
// two-theta without the zero, intensity and its e.s.d., first and last point of the window
constexpr Line kLines[] = {
    {21.35838, 551.75, 2.50, 1953, 2045},    {30.38555, 1062.69, 3.26, 3028, 3119},
    {37.44269, 472.39, 2.21, 3868, 3959},    {43.50765, 245.20, 1.65, 4590, 4681},
    {48.95869, 568.65, 2.35, 5239, 5330},    {53.99020, 305.86, 1.77, 5838, 5929},
    {63.22007, 115.91, 1.16, 6935, 7029},    {67.54948, 158.78, 0.89, 7450, 7545},
    {67.54948, 158.78, 0.89, 7450, 7545},    {71.74745, 223.17, 1.51, 7949, 8045},
    {75.84613, 148.46, 1.27, 8436, 8534},    {79.87203, 24.97, 0.66, 8914, 9014},
    {83.84791, 92.73, 1.04, 9386, 9489},     {87.79422, 199.08, 1.43, 9855, 9960},
    {95.67412, 32.91, 0.73, 10789, 10901},   {99.64538, 85.92, 0.68, 11260, 11376},
    {99.64538, 85.92, 0.68, 11260, 11376},   {103.66408, 73.54, 0.64, 11735, 11857},
    {103.66408, 73.54, 0.64, 11735, 11857},  {107.75265, 64.04, 0.93, 12219, 12347},
    {111.93705, 90.47, 1.07, 12714, 12848},  {116.24862, 203.71, 1.49, 13222, 13366},
    {120.72690, 105.50, 1.16, 13750, 13904}, {130.41395, 74.59, 1.08, 14888, 15073},
    {135.80609, 45.30, 0.60, 15518, 15726},  {135.80609, 45.30, 0.60, 15518, 15726},
    {141.78214, 204.39, 1.11, 16211, 16455}, {141.78214, 204.39, 1.11, 16211, 16455},
};
// The least-squares minimum with a shape per half.
constexpr double kSplitRwp = 0.0740110;
constexpr Value kSplitCell = {4.1568248, 0.0000048};
constexpr Value kSplitZero = {-0.005535, 0.000101};
constexpr Value kSplitCaglioti[3] = {{0.004259, 0.000079}, {-0.003126, 0.000147}, {0.004453, 0.000055}};
constexpr Value kSplitShape[2] = {{0.61614, 0.00503}, {0.55576, 0.00565}};
constexpr Value kSplitBackground[] = {{253.317, 0.227}, {-232.264, 0.421}, {161.626, 0.360}, {-61.218, 0.337}, {20.165, 0.257}, {-4.589, 0.237}};
constexpr double kSplitTwoTheta[] = {21.35838, 30.38555, 37.44269, 43.50765, 48.95868, 53.99019, 63.22006, 67.54947, 67.54947, 71.74744, 75.84613, 79.87202, 83.84791, 87.79422, 95.67411, 99.64537, 99.64537, 103.66407, 103.66407, 107.75264, 111.93704, 116.24861, 120.72688, 130.41393, 135.80607, 135.80607, 141.78212, 141.78212};
constexpr Value kSplitIntensity[] = {{551.58, 2.49}, {1062.90, 3.25}, {472.31, 2.21}, {245.18, 1.64}, {568.63, 2.35}, {305.84, 1.76}, {115.87, 1.16}, {158.75, 0.88}, {158.75, 0.88}, {223.09, 1.51}, {148.39, 1.26}, {24.95, 0.66}, {92.68, 1.04}, {198.98, 1.43}, {32.90, 0.73}, {85.87, 0.68}, {85.87, 0.68}, {73.49, 0.63}, {73.49, 0.63}, {63.99, 0.93}, {90.42, 1.06}, {203.48, 1.49}, {105.40, 1.16}, {74.52, 1.08}, {45.26, 0.59}, {45.26, 0.59}, {204.12, 1.10}, {204.12, 1.10}};
constexpr int kLineCount = static_cast<int>(std::size(kLines));

// "Cycle    c  Rp =  ...  Rwp =  ...  GOF =  ... npar =  ...", read by columns.
struct CycleLine {
    int cycle = 0;
    double rp = 0, rwp = 0, gof = 0;
    int npar = 0;
};

bool parseCycleLine(const std::string& line, CycleLine& out) {
    if (line.size() != 72 || line.compare(0, 5, "Cycle") != 0 || line.compare(10, 6, "  Rp =") != 0 ||
        line.compare(26, 7, "  Rwp =") != 0 || line.compare(43, 7, "  GOF =") != 0 ||
        line.compare(60, 7, " npar =") != 0)
        return false;
    try {
        out.cycle = std::stoi(line.substr(5, 5));
        out.rp = std::stod(line.substr(16, 10));
        out.rwp = std::stod(line.substr(33, 10));
        out.gof = std::stod(line.substr(50, 10));
        out.npar = std::stoi(line.substr(67, 5));
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

// The shift / e.s.d. of a value line (3f12.4 or 3f12.6); a field of
// asterisks reads as infinite.
double shiftRatio(const std::string& line) {
    try {
        return line.size() == 36 ? std::stod(line.substr(24, 12)) : HUGE_VAL;
    } catch (const std::exception&) {
        return HUGE_VAL;
    }
}

class RealPatternRefinement : public FitProgram {
protected:
    // Opening a pattern makes its folder the current one; the test goes back
    // before it removes its folder, to the temporary folder when an earlier
    // test left the process in a folder it has removed.
    void SetUp() override {
        FitProgram::SetUp();
        std::error_code ec;
        cwd_ = fs::current_path(ec);
        if (ec || !fs::is_directory(cwd_)) cwd_ = fs::temp_directory_path();
    }
    void TearDown() override {
        std::error_code ec;
        fs::current_path(cwd_, ec);
        if (!dir_.empty()) fs::remove_all(dir_, ec);
        FitProgram::TearDown();
    }
    // Opens a copy of the pattern in a scratch folder, which becomes the
    // current folder and so receives the log, and refines it from the menu
    // as a crystallographer sets the fit up: the known cell and its symmetry,
    // the doublet, the profile start and what to refine, the range typed
    // into the dialog. False when the shared folder is missing.
    bool refine(bool shapePerHalf) {
        const std::string name = "xrayutilities_LaB6_d500_si_psd.xye";
        const fs::path shared = testsupport::sharedData();
        const fs::path file = shared / "patterns" / "xy" / name;
        if (shared.empty() || !fs::exists(file)) return false;
        dir_ = testsupport::scratchPath("morvane_wpf_real");
        fs::create_directories(dir_);
        fs::copy_file(file, dir_ / name);
        core::INIFILE = (dir_ / "morvane.ini").string();
        std::ofstream(core::INIFILE, std::ios::binary) << app::DefaultIniFileText();
        intercept::AnswerOpenFile((dir_ / name).string());
        EXPECT_TRUE(ChooseMenuItem(window::HWNDFRAME, kOpenXy));
        window::HookPumpMessages();
        EXPECT_EQ(core::MSTEP(1), kPoints);
        EXPECT_EQ(fs::current_path(), dir_);

        for (int i = 1; i <= 3; ++i) pf::FITCELL(i) = kStartCell;
        indexing::LAUECLASS = lib::kLaueM3m;
        indexing::CENTERING = 1;
        core::ALPHA2RATIO = 0.5f;
        pf::FITPOSMODE = 2;
        pf::FITCELLC(1) = 1;
        pf::FITZEROC = 1;
        for (int k = 0; k < 3; ++k) {
            pf::FITFWHM(k + 1) = pf::FITFWHM(k + 4) = kStartCaglioti[k];
            pf::FITPS(k + 1) = pf::FITPS(k + 4) = kStartShape[k];
            pf::FITFWHMC(k + 7) = 1;  // U, V, W for both halves
        }
        if (shapePerHalf)
            pf::FITPSC(1) = pf::FITPSC(4) = 1;
        else
            pf::FITPSC(7) = 1;
        pf::NBKGPAR = kBackgroundTerms;
        pf::LSCYCLES = cycles_;
        pf::LSMAXSHIFT = maxShift_;
        intercept::AnswerDialog(kPeakFitDialog, [](Handle d) {
            SetDlgItemText(d, 1032, kMinTwoTheta);
            SetDlgItemText(d, 1033, kMaxTwoTheta);
            PressDlgButton(d, kRefine);
        });
        EXPECT_TRUE(ChooseMenuItem(window::HWNDFRAME, kGeneralPeakFit));
        window::HookPumpMessages();
        EXPECT_TRUE(intercept::Boxes().empty()) << intercept::Boxes().front().text;
        return true;
    }
    std::vector<std::string> logLines() const {
        std::vector<std::string> out;
        std::ifstream in(dir_ / "%refine.out");
        for (std::string l; std::getline(in, l);) {
            if (!l.empty() && l.back() == '\r') l.pop_back();  // records end in CR LF
            out.push_back(l);
        }
        return out;
    }
    // The final line of the log, after checking that the refinement
    // converged: one numbered cycle line per solve, the last solve's shifts
    // all below the limit, the final line before the cycle limit.
    CycleLine convergedFinalLine() const {
        const std::vector<std::string> log = logLines();
        CycleLine final;
        if (log.empty() || !parseCycleLine(log.back(), final)) {
            ADD_FAILURE() << "no final line";
            return final;
        }
        EXPECT_LT(final.cycle, cycles_) << "converged before the cycle limit";
        int solves = 0;
        std::size_t lastCycle = 0;
        for (std::size_t i = 0; i + 1 < log.size(); ++i) {
            CycleLine c;
            if (!parseCycleLine(log[i], c)) continue;
            EXPECT_EQ(c.cycle, ++solves);
            lastCycle = i;
        }
        EXPECT_EQ(final.cycle, solves + 1);
        for (std::size_t i = lastCycle + 1; i + 1 < log.size(); ++i)
            EXPECT_LT(std::fabs(shiftRatio(log[i])), pf::LSMAXSHIFT) << log[i];
        return final;
    }
    // Rwp of the calculated column over the points the engine sums, and
    // their number.
    static double calculatedRwp(int& n) {
        double wdiff = 0, wobs = 0;
        n = 0;
        for (int p = 1; p <= core::MSTEP(1); ++p) {
            const double x = core::CMIN(1) + (p - 1) * static_cast<double>(core::CDIF(1)) + pf::FITZERO;
            const double obs = core::PATTERN(1, p);
            if (x < pf::LSMIN2TH || x > pf::LSMAX2TH || obs <= 0) continue;
            const double d = obs - core::PATTERN(4, p);
            wdiff += d * d / obs;
            wobs += obs;
            ++n;
        }
        return std::sqrt(wdiff / wobs);
    }
    // Every line within 0.001 degrees of the reference, on the observed grid
    // (with the zero shift) too.
    static void expectPositions(const double* twoTheta, double zero) {
        ASSERT_EQ(NPEAKS, kLineCount);
        for (int j = 1; j <= NPEAKS; ++j) {
            EXPECT_NEAR(PEAKS(1, j), twoTheta[j - 1], 0.001) << "peak " << j;
            EXPECT_NEAR(PEAKS(1, j) - pf::FITZERO, twoTheta[j - 1] - zero, 0.001) << "peak " << j;
        }
    }
    // The stop: every shift below maxShift_ e.s.d.s, within cycles_ cycles.
    void stopAt(float maxShift, int cycles) {
        maxShift_ = maxShift;
        cycles_ = cycles;
    }
    float maxShift_ = 0.3f;
    int cycles_ = kCycles;
    fs::path cwd_, dir_;
};

TEST_F(RealPatternRefinement, TiedHalvesConvergeToTheIndependentFit) {
    if (!refine(false)) GTEST_SKIP() << "shared data folder missing";

    // The same peaks, evaluated at the same points, as the reference.
    ASSERT_EQ(NPEAKS, kLineCount);
    EXPECT_EQ(countLines("Number of parameters:    35"), 1);
    for (int j = 1; j <= NPEAKS; ++j) {
        int first = 0, last = 0;
        for (int p = 1; p <= core::MSTEP(1); ++p) {
            if (pf::INDCNT(1, p) < 1 || pf::INDCNT(1, p) > j || pf::INDCNT(2, p) < j) continue;
            if (first == 0) first = p;
            last = p;
        }
        EXPECT_EQ(first, kLines[j - 1].first) << "peak " << j;
        EXPECT_EQ(last, kLines[j - 1].last) << "peak " << j;
    }

    const CycleLine final = convergedFinalLine();
    EXPECT_EQ(final.npar, kParameters);
    int n = 0;
    const double rwp = calculatedRwp(n);
    EXPECT_EQ(n, kRefinedPoints);
    EXPECT_NEAR(final.rwp, rwp, 0.00006) << "the final line is the final model's";
    // The weighted sum of squares within 1e-3 of the minimum's: Rwp and GOF within 5e-4.
    EXPECT_NEAR(rwp, kRwp, 5e-4 * kRwp);
    EXPECT_NEAR(final.rp, kRp, 1e-3 * kRp);
    EXPECT_NEAR(final.gof, kGof, 5e-4 * kGof);

    // The refined model agrees with the reference: the positions within
    // 0.001 degrees, every parameter within 0.2 e.s.d.
    double twoTheta[kLineCount];
    for (int j = 0; j < kLineCount; ++j) twoTheta[j] = kLines[j].twoTheta;
    expectPositions(twoTheta, kZero.value);
    for (int j = 1; j <= NPEAKS; ++j)
        EXPECT_NEAR(PEAKS(2, j), kLines[j - 1].intensity, 0.2 * kLines[j - 1].esd) << j;
    EXPECT_NEAR(pf::FITCELL(1), kCell.value, 0.2 * kCell.esd);
    EXPECT_NEAR(pf::FITZERO, kZero.value, 0.2 * kZero.esd);
    // U, V and W move together and their shifts change sign, which halves
    // them: the stop at shifts below 0.3 e.s.d. leaves them up to 0.45 e.s.d.
    // short (a tighter stop, below, takes them to the minimum).
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(pf::FITFWHM(k + 1), kCaglioti[k].value, 0.45 * kCaglioti[k].esd) << k;
        EXPECT_EQ(pf::FITFWHM(k + 4), pf::FITFWHM(k + 1)) << k;
    }
    EXPECT_NEAR(pf::FITPS(1), kShape.value, 0.2 * kShape.esd);
    EXPECT_EQ(pf::FITPS(4), pf::FITPS(1));
    for (int k = 0; k < kBackgroundTerms; ++k)
        EXPECT_NEAR(pf::FITBKGR(k + 1), kBackground[k].value, 0.2 * kBackground[k].esd) << k;
}

// With a shape of its own per half the halves differ, and their height
// ratio moves with the shapes: the refinement still ends at the minimum.
class RealPatternSplitRefinement : public RealPatternRefinement, public ::testing::WithParamInterface<bool> {};

TEST_P(RealPatternSplitRefinement, ShapePerHalfConvergesToTheIndependentFit) {
    const bool tighterStop = GetParam();
    if (tighterStop) stopAt(0.02f, 60);
    if (!refine(true)) GTEST_SKIP() << "shared data folder missing";
    EXPECT_EQ(countLines("Number of parameters:    36"), 1);

    const CycleLine final = convergedFinalLine();
    int n = 0;
    const double rwp = calculatedRwp(n);
    EXPECT_NEAR(final.rwp, rwp, 0.00006);
    EXPECT_NEAR(rwp, kSplitRwp, 5e-4 * kSplitRwp);
    expectPositions(kSplitTwoTheta, kSplitZero.value);
    ASSERT_EQ(NPEAKS, static_cast<int>(std::size(kSplitIntensity)));
    for (int j = 1; j <= NPEAKS; ++j)
        EXPECT_NEAR(PEAKS(2, j), kSplitIntensity[j - 1].value, 0.2 * kSplitIntensity[j - 1].esd) << j;
    EXPECT_NEAR(pf::FITCELL(1), kSplitCell.value, 0.2 * kSplitCell.esd);
    EXPECT_NEAR(pf::FITZERO, kSplitZero.value, 0.2 * kSplitZero.esd);
    // U, V and W, as with the halves tied: within 0.45 e.s.d. at the usual stop.
    const double caglioti = tighterStop ? 0.2 : 0.45;
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(pf::FITFWHM(k + 1), kSplitCaglioti[k].value, caglioti * kSplitCaglioti[k].esd) << k;
    for (int half = 0; half < 2; ++half)
        EXPECT_NEAR(pf::FITPS(1 + 3 * half), kSplitShape[half].value, 0.2 * kSplitShape[half].esd) << half;
    for (int k = 0; k < kBackgroundTerms; ++k)
        EXPECT_NEAR(pf::FITBKGR(k + 1), kSplitBackground[k].value, 0.2 * kSplitBackground[k].esd) << k;
}

// The usual stop (shifts below 0.3 e.s.d.) and a tighter one (below 0.02).
INSTANTIATE_TEST_SUITE_P(Stops, RealPatternSplitRefinement, ::testing::Values(false, true));

}  // namespace
}  // namespace patternfittest
