// The engine's cycles as its log shows them: the cycle, value and final
// lines against an independent double-precision least squares of the same
// background, convergence, halved shifts, damping, the failures with their
// boxes, the status bar, and what the refinement leaves behind.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "core/state.h"
#include "indexing/state.h"
#include "lib/laue.h"
#include "patternfit/fit_steps.h"
#include "platform/win.h"
#include "refine_fixture.h"
#include "support/small_filesystem.h"

namespace patternfittest {
namespace {

namespace pf = patternfit;
using namespace platform;

constexpr int kPoints = 2001;  // 20 to 60 degrees in steps of 0.02
const double kTrueBackground[] = {500.0, 80.0, -40.0, 20.0};

std::string cycleText(int c, double rp, double rwp, double gof, int npar) {
    char s[120];
    std::snprintf(s, sizeof s, "Cycle%5d  Rp =%10.4f  Rwp =%10.4f  GOF =%10.4f npar =%5d", c, rp, rwp, gof, npar);
    return s;
}

std::vector<double> numbers(const std::string& line, int width) {
    std::vector<double> v;
    for (std::size_t at = 0; at + width <= line.size(); at += width) v.push_back(std::stod(line.substr(at, width)));
    return v;
}

// Chebyshev terms T0..T(n-1) of x over 20..60, in double.
std::vector<double> chebyshev(double x, int n) {
    const double u = 2.0 * (x - 20.0) / 40.0 - 1.0;
    std::vector<double> t(n);
    t[0] = 1.0;
    if (n > 1) t[1] = u;
    for (int k = 2; k < n; ++k) t[k] = 2.0 * u * t[k - 1] - t[k - 2];
    return t;
}

// The same cycles in double, written out from the method: weights 1 / obs,
// damped diagonal, e.s.d. sqrt(C_jj) GOF, a shift halved when its sign
// turned, stop when every |shift / e.s.d.| is below the limit.
struct Replica {
    struct Solve {
        double rp, rwp, gof;
        std::vector<double> value, esd, ratio;
    };
    std::vector<Solve> solves;
    double rp = 0, rwp = 0, gof = 0;
    double firstRwp = 0;
    int lastCycle = 0;
    bool halved = false;
    bool converged = false;  // the last solve's shifts all below the limit

    Replica(const std::vector<double>& obs, int n, int cycles, double damping, double maxShift,
            std::vector<double> c = {}) {
        c.resize(n, 0.0);
        std::vector<double> previous(n, 0.0);
        bool another = true;
        for (int cycle = 1;; ++cycle) {
            std::vector<double> aa(n * n, 0.0), vi(n, 0.0);
            double s1 = 0, s2 = 0, s3 = 0, s4 = 0;
            int points = 0;
            for (int i = 0; i < kPoints; ++i) {
                if (obs[i] <= 0.0) continue;
                const auto t = chebyshev(20.0 + 0.02 * i, n);
                double calc = 0.0;
                for (int k = 0; k < n; ++k) calc += c[k] * t[k];
                const double w = 1.0 / obs[i], d = obs[i] - calc;
                ++points;
                s1 += std::fabs(d);
                s2 += obs[i];
                s3 += w * d * d;
                s4 += w * obs[i] * obs[i];
                for (int j = 0; j < n; ++j) {
                    vi[j] += w * d * t[j];
                    for (int k = 0; k < n; ++k) aa[j * n + k] += w * t[j] * t[k];
                }
            }
            rp = s1 / s2;
            rwp = std::sqrt(s3 / s4);
            gof = std::sqrt(s3 / (points - n));
            if (cycle == 1) firstRwp = rwp;
            lastCycle = cycle;
            converged = !another;
            if (!another || cycle >= cycles) return;
            another = false;
            if (damping > 1.0)
                for (int j = 0; j < n; ++j) aa[j * n + j] *= damping;
            const std::vector<double> inv = inverse(aa, n);
            Solve s{rp, rwp, gof, {}, {}, {}};
            for (int j = 0; j < n; ++j) {
                double shift = 0.0;
                for (int k = 0; k < n; ++k) shift += inv[j * n + k] * vi[k];
                if (shift * previous[j] < 0.0) {
                    shift /= 2.0;
                    halved = true;
                }
                previous[j] = shift;
                c[j] += shift;
                const double esd = std::sqrt(inv[j * n + j]) * gof;
                s.value.push_back(c[j]);
                s.esd.push_back(esd);
                s.ratio.push_back(shift / esd);
                if (std::fabs(shift / esd) >= maxShift) another = true;
            }
            solves.push_back(s);
        }
    }
    // The warning a run like this one ends with: none without a solve.
    std::vector<std::string> warnings(int cycles) const {
        if (solves.empty()) return {};
        char text[80];
        if (!converged)
            std::snprintf(text, sizeof text, "Warning/Fit did not converge in %d cycles (Rw %6.4f)", cycles, rwp);
        else if (rwp > firstRwp)
            std::snprintf(text, sizeof text, "Warning/Fit ended with a higher Rw than it started with");
        else
            return {};
        return {text};
    }
    static std::vector<double> inverse(std::vector<double> a, int n) {
        std::vector<double> inv(n * n, 0.0);
        for (int j = 0; j < n; ++j) inv[j * n + j] = 1.0;
        for (int col = 0; col < n; ++col) {
            const double p = a[col * n + col];
            for (int k = 0; k < n; ++k) {
                a[col * n + k] /= p;
                inv[col * n + k] /= p;
            }
            for (int r = 0; r < n; ++r)
                if (r != col) {
                    const double f = a[r * n + col];
                    for (int k = 0; k < n; ++k) {
                        a[r * n + k] -= f * a[col * n + k];
                        inv[r * n + k] -= f * inv[col * n + k];
                    }
                }
        }
        return inv;
    }
};

class RefinementLog : public RefineProgram {
protected:
    void SetUp() override {
        RefineProgram::SetUp();
        grid(20.0f, 0.02f, kPoints);
        pf::LSMIN2TH = 20.0f;
        pf::LSMAX2TH = 60.0f;
        pf::FITPOSMODE = 1;
        pf::NBKGPAR = 4;
        core::ALPHA2RATIO = 0.0f;
        // A FWHM of 0.1414 and eta 0.5 on both halves, whatever the ini file gave.
        for (int half = 0; half < 2; ++half) {
            pf::FITFWHM(3 * half + 1) = pf::FITFWHM(3 * half + 2) = 0.0f;
            pf::FITFWHM(3 * half + 3) = 0.02f;
            pf::FITPS(3 * half + 1) = 0.5f;
            pf::FITPS(3 * half + 2) = pf::FITPS(3 * half + 3) = 0.0f;
        }
        Noise noise;
        for (int i = 1; i <= kPoints; ++i) {
            const auto t = chebyshev(20.0 + 0.02 * (i - 1), 4);
            double y = 0.0;
            for (int k = 0; k < 4; ++k) y += kTrueBackground[k] * t[k];
            core::PATTERN(1, i) = static_cast<float>(y + noise.next(y));
        }
    }
    std::vector<double> observed() const {
        std::vector<double> obs;
        for (int i = 1; i <= kPoints; ++i) obs.push_back(core::PATTERN(1, i));
        return obs;
    }
    // The steps of Refine from the current peak list; the final count.
    static int refine() {
        int status = 0, npar = 0;
        pf::AssignProfiles(status);
        pf::AssignParameterCodes(npar);
        pf::RefinePatternFit(npar);
        return npar;
    }
    // Every line of the log against the replica: cycle lines, value lines in
    // parameter order, the final line.
    static void expectLogOf(const Replica& r, int npar) {
        const auto log = logLines();
        std::size_t at = 0;
        for (std::size_t s = 0; s < r.solves.size(); ++s) {
            const auto& solve = r.solves[s];
            ASSERT_LT(at, log.size());
            EXPECT_EQ(log[at++], cycleText(static_cast<int>(s) + 1, solve.rp, solve.rwp, solve.gof, npar));
            for (std::size_t j = 0; j < solve.value.size(); ++j) {
                ASSERT_LT(at, log.size());
                ASSERT_EQ(log[at].size(), 36u) << log[at];
                const auto v = numbers(log[at++], 12);
                EXPECT_NEAR(v[0], solve.value[j], 2e-3 + 1e-5 * std::fabs(solve.value[j])) << s << " " << j;
                EXPECT_NEAR(v[1], solve.esd[j], 2e-4 + 1e-4 * solve.esd[j]) << s << " " << j;
                EXPECT_NEAR(v[2], solve.ratio[j], 2e-3 + 1e-4 * std::fabs(solve.ratio[j])) << s << " " << j;
            }
        }
        ASSERT_EQ(log.size(), at + 1);
        EXPECT_EQ(log[at], cycleText(r.lastCycle, r.rp, r.rwp, r.gof, npar));
    }
};

TEST_F(RefinementLog, ConvergedAfterTwoSolvesEndsWithCycleThree) {
    pf::LSDAMPING = 1.0f;  // a linear model then lands on its solution at once
    pf::LSBKGCYCLES = 2;
    const Replica r(observed(), 4, pf::LSCYCLES, 1.0, pf::LSMAXSHIFT);
    ASSERT_EQ(r.solves.size(), 2u);
    EXPECT_EQ(refine(), 4);
    expectLogOf(r, 4);
    EXPECT_EQ(r.lastCycle, 3);
    EXPECT_EQ(pf::FITOUTFILE, "%refine.out");
    EXPECT_EQ(pf::LSBKGCYCLES, 0);
    for (int k = 1; k <= 4; ++k) EXPECT_NEAR(pf::FITBKGR(k), r.solves[1].value[k - 1], 2e-3) << k;
    // The calculated column holds the model of the last cycle.
    const auto t = chebyshev(40.0, 4);
    double y = 0.0;
    for (int k = 0; k < 4; ++k) y += pf::FITBKGR(k + 1) * t[k];
    EXPECT_NEAR(core::PATTERN(4, 1001), y, 1e-3);
}

TEST_F(RefinementLog, DampingAndHalvedShiftsFollowTheMethod) {
    for (double damping : {1.05, 3.0}) {
        pf::LSDAMPING = static_cast<float>(damping);
        pf::LSCYCLES = 5;  // at most four solves
        pf::FITBKGR.fill(0.0f);
        const Replica r(observed(), 4, pf::LSCYCLES, damping, pf::LSMAXSHIFT);
        intercept::AnswerBox(IDOK);
        const std::size_t before = intercept::Boxes().size();
        EXPECT_EQ(refine(), 4);
        expectLogOf(r, 4);
        EXPECT_EQ(boxesSince(before), r.warnings(pf::LSCYCLES)) << damping;
        if (damping == 3.0) {
            EXPECT_TRUE(r.halved) << "the case turns a shift's sign";
        }
    }
}

TEST_F(RefinementLog, RunThatUsesUpItsCyclesSaysSoOnceWithItsLastRw) {
    // Cycle limits on both sides of where the damped run settles: the box
    // comes only while the last solve still shifts by the limit or more.
    struct Case {
        int cycles;
        double damping;
        bool converges;
    };
    const Case cases[] = {{2, 1.05, false}, {3, 1.05, false}, {12, 1.05, true}, {3, 3.0, false}, {30, 3.0, true}};
    for (const Case& c : cases) {
        pf::LSDAMPING = static_cast<float>(c.damping);
        pf::LSCYCLES = c.cycles;
        pf::FITBKGR.fill(0.0f);
        const Replica r(observed(), 4, c.cycles, c.damping, pf::LSMAXSHIFT);
        ASSERT_EQ(r.converged, c.converges) << c.cycles << " " << c.damping;
        intercept::AnswerBox(IDOK);
        const std::size_t before = intercept::Boxes().size();
        refine();
        EXPECT_EQ(boxesSince(before), r.warnings(c.cycles)) << c.cycles << " " << c.damping;
        EXPECT_EQ(pf::LSBKGCYCLES, 0) << "the results stand";
        if (!c.converges) {
            ASSERT_EQ(boxesSince(before).size(), 1u);
        }
    }
}

TEST_F(RefinementLog, OneCycleWritesOnlyTheFinalLineAndNoneWritesNoCycles) {
    pf::LSCYCLES = 1;
    for (int i = 1; i <= kPoints; i += 10) core::PATTERN(1, i) = 0.0f;  // no weight: out of the sums
    pf::FITBKGR(1) = 400.0f;
    const Replica r(observed(), 4, 1, 1.0, 0.3, {400.0});
    // An earlier log is replaced, not appended to.
    std::ofstream("%refine.out") << "old line\n";
    EXPECT_EQ(refine(), 4);
    EXPECT_EQ(logLines(), std::vector<std::string>{cycleText(1, r.rp, r.rwp, r.gof, 4)});
    EXPECT_EQ(pf::FITBKGR(1), 400.0f);
    EXPECT_EQ(core::PATTERN(4, 1), 400.0f) << "a point without weight still gets its model value";

    pf::LSCYCLES = 0;
    pf::LSBKGCYCLES = 1;
    core::PATTERN(4, 5) = 7.0f;
    refine();
    EXPECT_EQ(logLines(), std::vector<std::string>{"No cycles"});
    EXPECT_EQ(pf::LSBKGCYCLES, 0);
    EXPECT_EQ(core::PATTERN(4, 5), 7.0f) << "nothing evaluated";
}

TEST_F(RefinementLog, StatusBarShowsTheCycleAndItsRw) {
    pf::LSCYCLES = 3;
    intercept::AnswerBox(IDOK);  // three cycles do not settle this background
    refine();
    // The last solve's text stays: cycle 2 and the Rwp of its cycle line.
    const auto log = logLines();
    std::string second;
    for (const auto& l : log)
        if (l.rfind("Cycle    2", 0) == 0) second = l;
    ASSERT_FALSE(second.empty());
    char text[40];
    std::snprintf(text, sizeof text, "Cycle   2  Rw %6.4f", std::stod(second.substr(33, 10)));
    EXPECT_EQ(StatusBarGetText(window::HWNDSTATUS, 1), text);

    // An Rwp of 10 or more does not fit its six columns.
    for (int i = 1; i <= kPoints; ++i) core::PATTERN(1, i) = 1.0f;
    pf::FITBKGR.fill(0.0f);
    pf::FITBKGR(1) = 200.0f;
    pf::LSCYCLES = 2;
    intercept::AnswerBox(IDOK);
    refine();
    EXPECT_EQ(StatusBarGetText(window::HWNDSTATUS, 1), "Cycle   1  Rw ******");
}

TEST_F(RefinementLog, FewerPointsThanParametersGiveAGofOfZero) {
    pf::LSMIN2TH = 30.0f;
    pf::LSMAX2TH = 30.05f;  // two or three points for four terms
    pf::LSCYCLES = 2;
    pf::FITBKGR(1) = 450.0f;
    refine();
    const auto log = logLines();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "GOF set to 0: no more points than parameters");
    EXPECT_NE(log.front().find("GOF =    0.0000"), std::string::npos) << log.front();
}

TEST_F(RefinementLog, ZeroDerivativeStopsBeforeAnyShift) {
    // A peak whose listed points all lie beyond the range: neither its
    // position nor its intensity reaches the model.
    peaks::NPEAKS = 1;
    peaks::PEAKS(1, 1) = 61.0f;
    peaks::PEAKS(2, 1) = 100.0f;
    grid(20.0f, 0.02f, 2101);  // to 62 degrees, the range stays 20 to 60
    for (int i = 1; i <= 2101; ++i) core::PATTERN(1, i) = 300.0f;
    pf::FITBKGR(1) = 250.0f;
    pf::LSBKGCYCLES = 2;
    intercept::AnswerBox(IDOK);
    refine();
    ASSERT_EQ(intercept::Boxes().size(), 1u);
    EXPECT_EQ(intercept::Boxes()[0].caption, "Error");
    EXPECT_EQ(intercept::Boxes()[0].text, "Zero derivatives    2");
    EXPECT_EQ(logLines(), (std::vector<std::string>{"Zero derivative    5", "Zero derivative    6"}));
    EXPECT_EQ(pf::FITBKGR(1), 250.0f);
    EXPECT_EQ(pf::LSBKGCYCLES, 2) << "left alone after a failure";
    EXPECT_EQ(core::PATTERN(4, 100), 250.0f) << "the model of the failing cycle";
}

TEST_F(RefinementLog, SingularMatrixFailsTheInversion) {
    // Two peaks in one place with separate intensity numbers (no point lies
    // within their zero-width coincidence windows), undamped, over the
    // background column: the normal matrix is [[s, s], [s, s]], whose second
    // pivot is exactly 0.
    pf::NBKGPAR = 0;
    for (int i = 1; i <= kPoints; ++i) core::PATTERN(2, i) = 100.0f;
    pf::LSMINSEP = 0.0f;
    pf::LSDAMPING = 1.0f;
    pf::FITPOSMODE = 2;  // positions fixed
    peaks::NPEAKS = 2;
    for (int j = 1; j <= 2; ++j) {
        peaks::PEAKS(1, j) = 40.005f;
        peaks::PEAKS(2, j) = 100.0f;
        peaks::PEAKS(7, j) = 0.0f;
    }
    intercept::AnswerBox(IDOK);
    EXPECT_EQ(refine(), 2);
    ASSERT_EQ(intercept::Boxes().size(), 1u);
    EXPECT_EQ(intercept::Boxes()[0].caption, "Error");
    EXPECT_EQ(intercept::Boxes()[0].text, "Matrix inversion error");
    EXPECT_EQ(logLines(), std::vector<std::string>{"Matrix inversion error"});
}

TEST_F(RefinementLog, AFadingPeakIsDroppedWithItsNumbers) {
    // Individual mode, a peak where the counts are flat: its intensity is
    // held at 1 and, from cycle 3 on, dropped. Its intensity number was its
    // own and its position number follows it: two parameters fewer, and the
    // next solves go on without a zero derivative.
    for (int i = 1; i <= kPoints; ++i) core::PATTERN(1, i) = 100.0f;
    pf::NBKGPAR = 1;
    pf::FITBKGR(1) = 100.0f;
    peaks::NPEAKS = 2;
    peaks::PEAKS(1, 1) = 30.0f;
    peaks::PEAKS(2, 1) = 50.0f;
    peaks::PEAKS(1, 2) = 45.0f;
    peaks::PEAKS(2, 2) = 60.0f;
    pf::LSCYCLES = 10;
    EXPECT_EQ(refine(), 1);
    EXPECT_TRUE(intercept::Boxes().empty());
    EXPECT_EQ(pf::INTCODE(1), 0);
    EXPECT_EQ(pf::POSCODE(1), 0);
    EXPECT_EQ(pf::INTCODE(2), 0);
    EXPECT_EQ(peaks::PEAKS(2, 1), 0.5f) << "0.01, raised to 0.5 by the next cycle";
    const auto log = logLines();
    int withFive = 0, withOne = 0;
    for (const auto& l : log) {
        withFive += l.rfind("Cycle", 0) == 0 && l.substr(l.size() - 5) == "    5";
        withOne += l.rfind("Cycle", 0) == 0 && l.substr(l.size() - 5) == "    1";
    }
    EXPECT_EQ(withFive, 3) << "cycles 1 to 3 solve for all five";
    EXPECT_GE(withOne, 2) << "a later solve and the final line for the background alone";
    // Cycle 1 takes the intensities from 50 and 60 down near 0; the solves
    // of cycles 2 and 3 hold both (numbers 4 and 5, the last value lines)
    // at their floor of exactly 1, cycle 3 before it drops them.
    std::size_t at = 0;
    for (int cycle = 1; cycle <= 3; ++cycle) {
        while (at < log.size() && log[at].rfind("Cycle", 0) != 0) ++at;
        ASSERT_LT(at + 5, log.size()) << cycle;
        if (cycle > 1) {
            for (std::size_t line : {at + 4, at + 5})
                EXPECT_EQ(log[line].substr(0, 12), "      1.0000") << log[line];
        }
        ++at;
    }
}

TEST_F(RefinementLog, ADroppedPeakLeavesASharedNumberToItsPartner) {
    // Unit-cell mode with the cell held: 3 0 0 and 2 2 1 of a cubic cell lie
    // in one place and share one intensity number. The weak one is dropped,
    // the number lives on with the strong one.
    pf::FITPOSMODE = 2;
    indexing::LAUECLASS = 16;
    for (int m = 1; m <= 3; ++m) pf::FITCELL(m) = 5.0f;
    core::CWAV(1) = 1.5406f;
    pf::NBKGPAR = 1;
    pf::FITBKGR(1) = 100.0f;
    pf::LSDAMPING = 4.0f;  // slow shifts: the intensities still fall in cycle 3
    pf::LSCYCLES = 40;
    const double twoTheta = 2.0 * std::asin(0.5 * 1.5406 * 3.0 / 5.0) * 180.0 / 3.14159265358979323846;
    const int hkl[2][3] = {{3, 0, 0}, {2, 2, 1}};
    peaks::NPEAKS = 2;
    for (int j = 1; j <= 2; ++j) {
        std::int32_t code = 0;
        lib::PackHklIndex(hkl[j - 1][0], hkl[j - 1][1], hkl[j - 1][2], code);
        peaks::PEAKS(7, j) = static_cast<float>(code);
        peaks::PEAKS(1, j) = static_cast<float>(twoTheta);
    }
    peaks::PEAKS(2, 1) = 1.0f;
    peaks::PEAKS(2, 2) = 5000.0f;
    const float width = pf::FITFWHM(3);
    const TrueLine line{twoTheta, 3000.0, std::sqrt(width), std::sqrt(width), 0.5, 0.5};
    for (int i = 1; i <= kPoints; ++i)
        core::PATTERN(1, i) = static_cast<float>(100.0 + trueProfile(line, 20.0 + 0.02 * (i - 1)));
    EXPECT_EQ(refine(), 2) << "the background and the shared intensity";
    EXPECT_TRUE(intercept::Boxes().empty());
    EXPECT_EQ(pf::INTCODE(1), 0);
    EXPECT_EQ(pf::INTCODE(2), 2);
    EXPECT_EQ(peaks::PEAKS(2, 1), 0.5f);
    EXPECT_NEAR(peaks::PEAKS(2, 2), 3000.0f, 30.0f);
}

TEST_F(RefinementLog, AnUnwritableLogIsReportedAndNothingRuns) {
    std::filesystem::create_directory("%refine.out");
    pf::LSBKGCYCLES = 2;
    pf::FITBKGR(1) = 123.0f;
    intercept::AnswerBox(IDOK);
    refine();
    ASSERT_EQ(intercept::Boxes().size(), 1u);
    EXPECT_EQ(intercept::Boxes()[0].caption, "File error");
    EXPECT_EQ(intercept::Boxes()[0].text, "Error opening output file");
    EXPECT_EQ(pf::LSBKGCYCLES, 2);
    EXPECT_EQ(pf::FITBKGR(1), 123.0f);
}

TEST_F(RefinementLog, AFullDiskKeepsTheOldLogAndSaysSo) {
    testsupport::SmallFileSystem small("morvane_full_refine");
    if (!small.mounted()) GTEST_SKIP() << small.reason();
    std::filesystem::current_path(small.path(""));
    std::ofstream("%refine.out", std::ios::binary) << "old\r\n";
    small.fill();
    pf::LSBKGCYCLES = 2;
    intercept::AnswerBox(IDOK);
    refine();
    const auto lines = logLines();
    std::filesystem::current_path(folder);
    ASSERT_EQ(intercept::Boxes().size(), 1u);
    EXPECT_EQ(intercept::Boxes()[0].caption, "File error");
    EXPECT_EQ(intercept::Boxes()[0].text, "Error writing output file");
    EXPECT_EQ(lines, std::vector<std::string>{"old"});
    // The refinement itself went through.
    EXPECT_NEAR(pf::FITBKGR(1), kTrueBackground[0], 2.0);
    EXPECT_EQ(pf::LSBKGCYCLES, 0);
}

TEST_F(RefinementLog, AxisTablesFollowARefinedZeroOnly) {
    pf::LSCYCLES = 1;
    pf::FITZERO = 0.05f;
    core::PXAXIS(1, 1) = -1.0f;
    refine();
    EXPECT_EQ(core::PXAXIS(1, 1), -1.0f) << "the zero is not refined";
    pf::FITZEROC = 1;
    pf::FITPOSMODE = 2;
    refine();
    EXPECT_FLOAT_EQ(core::PXAXIS(1, 1), 20.05f);
}

}  // namespace
}  // namespace patternfittest
