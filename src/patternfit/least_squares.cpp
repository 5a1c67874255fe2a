// The least-squares engine of the whole-pattern fit and its log "%refine.out":
// each cycle evaluates the model and its derivatives at every point of the
// range, builds the normal equations, and (while not converged and cycles
// remain) solves them, applies the shifts and refreshes the peak list.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/axis_tables.h"
#include "core/linear_algebra.h"
#include "core/state.h"
#include "lib/cell_geometry.h"
#include "lib/convert.h"
#include "lib/laue.h"
#include "lib/notices.h"
#include "lib/units.h"
#include "patternfit/fit_model.h"
#include "patternfit/fit_steps.h"
#include "patternfit/state.h"
#include "peaks/fit_run.h"
#include "peaks/single_peak_lsq.h"
#include "peaks/state.h"
#include "platform/fmtio.h"

namespace patternfit {

namespace {

namespace fmt = platform::fmt;

constexpr int kLogUnit = 33;
constexpr const char* kLogName = "%refine.out";
constexpr double kZeroDerivative = 1.0e-30;
constexpr int kFirstDropCycle = 3;  // intensities are dropped from this cycle on
constexpr float kLeastIntensity = 1.0f;
constexpr float kDroppedIntensity = 0.01f;
constexpr const char* kCycleFormat = "(a,i5,3(a,f10.4),a,i5)";

// The log, put in place only at its close: a failed write makes the close
// fail, and the old log then stays as it was.
class RefinementLog {
public:
    bool open() { return fmt::Open(kLogUnit, kLogName, fmt::Mode::Replace) == fmt::Ok; }
    void line(std::string_view format, std::initializer_list<fmt::Out> values) { fmt::Write(kLogUnit, format, values); }
    void text(std::string_view t) { fmt::WriteLine(kLogUnit, t); }
    void close() {
        if (fmt::Close(kLogUnit) != fmt::Ok) lib::Warn("File error", "Error writing output file");
    }
};

// The working storage of one call.
struct Engine {
    int nBkg = 0;
    float min2th = 0.0f, max2th = 0.0f;
    int p = 0;   // parameter count
    int c = 1;   // cycle
    core::Matrix64 aa;  // normal matrix, then its inverse
    std::vector<float> vi, sa, so, sd;
    PointDerivatives vd{kMaxParameters};
    FitModel model;
    FitSums sums;
    RefinementLog log;
    Engine() : vi(kMaxParameters + 1), sa(kMaxParameters + 1), so(kMaxParameters + 1), sd(kMaxParameters + 1) {}
};

void cycleLine(Engine& e, int c) {
    e.log.line(kCycleFormat,
               {"Cycle", c, "  Rp =", e.sums.rp(), "  Rwp =", e.sums.rwp(), "  GOF =", e.sums.gof(e.p), " npar =", e.p});
    if (e.sums.n <= e.p) e.log.text("GOF set to 0: no more points than parameters");
}

// Model, derivatives and normal equations of one cycle.
void evaluateCycle(Engine& e) {
    std::fill(e.sa.begin(), e.sa.end(), 0.0f);
    PrepareFitModel(e.model, e.nBkg, e.min2th, e.max2th);
    AccumulateNormalEquations(e.model, e.p, e.aa.data(), e.vi.data(), e.sums, e.vd);
}

// Lowers every parameter number above q by one (the number q is given up),
// with the previous shifts closed up to follow their parameters.
void giveUpNumber(Engine& e, int q) {
    auto lower = [q](int& code) {
        if (code > q)
            --code;
        else if (code < -q)
            ++code;
    };
    for (int i = 1; i <= kGlobalParams; ++i) lower(GLOBALCODE(i));
    for (int i = 1; i <= kPhaseParams; ++i) lower(PHASECODE(i));
    const int nPeaks = std::clamp(peaks::NPEAKS, 0, peaks::kMaxPeaks);
    for (int k = 1; k <= nPeaks; ++k) {
        lower(POSCODE(k));
        lower(INTCODE(k));
    }
    for (int j = q; j < e.p; ++j) e.so[static_cast<std::size_t>(j)] = e.so[static_cast<std::size_t>(j) + 1];
    e.so[static_cast<std::size_t>(e.p)] = 0.0f;
    --e.p;
}

// Peaks marked in this solve leave the model. Their intensity number lives on
// with a peak that shares it, or is given up. In individual mode the peak's
// position number is given up too: nothing would depend on it any more, and
// the next solve would stop at its zero derivative. Every number above one
// given up moves down by one, so the numbers stay dense and the intensity
// numbers the highest.
void dropMarkedPeaks(Engine& e) {
    const int nPeaks = std::clamp(peaks::NPEAKS, 0, peaks::kMaxPeaks);
    for (int k = 1; k <= nPeaks; ++k) {
        if (INTCODE(k) >= 0) continue;
        peaks::PEAKS(2, k) = kDroppedIntensity;
        const int q = -INTCODE(k);
        bool shared = false;
        for (int m = 1; m <= nPeaks; ++m) shared = shared || (m != k && std::abs(INTCODE(m)) == q);
        INTCODE(k) = 0;
        if (!shared) giveUpNumber(e, q);
        const int position = POSCODE(k);
        POSCODE(k) = 0;
        if (position > 0) giveUpNumber(e, position);
    }
}

// New positions from the refined cell (unit-cell mode), then the widths and
// shapes of the cycle's start into rows 3 to 6.
void refreshPeakList(const Engine& e) {
    const int nPeaks = std::clamp(peaks::NPEAKS, 0, peaks::kMaxPeaks);
    if (e.model.unitCell) {
        lib::Cell cell{};
        for (int m = 1; m <= kCellParams; ++m) cell[static_cast<std::size_t>(m - 1)] = FITCELL(m);
        std::array<float, 6> metric{};
        lib::ComputeReciprocalMetric(cell, metric);
        for (int k = 1; k <= nPeaks; ++k) {
            std::int32_t h = 0, kk = 0, l = 0;
            lib::UnpackHklIndex(h, kk, l, lib::SaturatingNint(peaks::PEAKS(7, k)));
            const float arg = 0.5f * core::CWAV(1) * lib::InverseDSpacing(metric, h, kk, l);
            // A reflection the new cell puts beyond 180 degrees keeps its last position.
            if (arg > 0.0f && arg <= 1.0f) peaks::PEAKS(1, k) = lib::kTwoThetaDegreesPerRadian * std::asin(arg);
        }
    }
    for (int k = 1; k <= nPeaks; ++k) {
        const ModelPeak& pk = e.model.peak[static_cast<std::size_t>(k)];
        peaks::PEAKS(3, k) = (pk.fwhmLow + pk.fwhmHigh) / 2.0f;
        peaks::PEAKS(4, k) = (pk.etaLow + pk.etaHigh) / 2.0f;
        peaks::PEAKS(5, k) = pk.fwhmLow;
        peaks::PEAKS(6, k) = pk.etaLow;
    }
}

// The shift of parameter j to every quantity that carries its number, one
// value line each. Returns whether the shift asks for another cycle.
bool applyShift(Engine& e, int j) {
    const float sa = e.sa[static_cast<std::size_t>(j)];
    const float sd = e.sd[static_cast<std::size_t>(j)];
    // An e.s.d. of 0 leaves the ratio at 0: that parameter counts as converged.
    const float ratio = sd != 0.0f ? sa / sd : 0.0f;
    auto valueLine = [&](float value) { e.log.line("(3f12.4)", {value, sd, ratio}); };
    for (int k = 1; k <= e.nBkg; ++k)
        if (GLOBALCODE(k) == j) {
            FITBKGR(k) += sa;
            valueLine(FITBKGR(k));
        }
    const int nPeaks = std::clamp(peaks::NPEAKS, 0, peaks::kMaxPeaks);
    for (int k = 1; k <= nPeaks; ++k)
        if (INTCODE(k) == j) {
            if (e.c >= kFirstDropCycle && peaks::PEAKS(2, k) <= kLeastIntensity && ratio < -LSMAXSHIFT)
                INTCODE(k) = -INTCODE(k);
            peaks::PEAKS(2, k) += sa;
            if (peaks::PEAKS(2, k) <= kLeastIntensity) peaks::PEAKS(2, k) = kLeastIntensity;
            valueLine(peaks::PEAKS(2, k));
        }
    for (int k = 1; k <= nPeaks; ++k)
        if (POSCODE(k) == j && INTCODE(k) >= 1) {
            peaks::PEAKS(1, k) += sa;
            valueLine(peaks::PEAKS(1, k));
        }
    for (int m = 1; m <= kProfileHalfParams; ++m) {
        if (PHASECODE(m) == j) {
            FITFWHM(m) += sa;
            valueLine(FITFWHM(m));
        }
        if (PHASECODE(kProfileHalfParams + m) == j) {
            FITPS(m) += sa;
            valueLine(FITPS(m));
        }
    }
    for (int m = 1; m <= kCellParams; ++m)
        if (PHASECODE(kCellCode + m) == j) {
            FITCELL(m) += sa;
            FITCELLSD(m) = sd;
            e.log.line("(3f12.6)", {FITCELL(m), sd, ratio});
        }
    if (GLOBALCODE(kGlobalParams) == j) {
        FITZERO += sa;
        valueLine(FITZERO);
    }
    return std::fabs(ratio) >= LSMAXSHIFT;
}

// One solve; false after a failure, reported in the log and in a box.
bool solve(Engine& e, bool& another) {
    const int p = e.p;
    core::Matrix64& aa = e.aa;
    for (int k = 1; k <= p; ++k)
        for (int j = k + 1; j <= p; ++j) aa(j, k) = aa(k, j);
    int zero = 0;
    for (int j = 1; j <= p; ++j)
        if (std::fabs(aa(j, j)) < kZeroDerivative) {
            e.log.line("('Zero derivative ',i4)", {j});
            ++zero;
        }
    if (zero > 0) {
        lib::Warn("Error", fmt::Format("('Zero derivatives ',i4)", {zero}));
        return false;
    }
    if (LSDAMPING > 1.0f)
        for (int j = 1; j <= p; ++j) aa(j, j) *= LSDAMPING;
    if (core::InvertNormalMatrix(aa, p) < 0) {
        e.log.text("Matrix inversion error");
        lib::Warn("Error", "Matrix inversion error");
        return false;
    }
    cycleLine(e, e.c);
    peaks::ShowCycleText(e.c, e.sums.rwp());
    const float gof = e.sums.gof(p);
    for (int j = 1; j <= p; ++j) {
        const std::size_t jj = static_cast<std::size_t>(j);
        e.sd[jj] = static_cast<float>(std::sqrt(std::fabs(aa(j, j))) * gof);
        float shift = 0.0f;
        for (int k = 1; k <= p; ++k) shift += static_cast<float>(aa(j, k)) * e.vi[static_cast<std::size_t>(k)];
        if ((shift > 0.0f && e.so[jj] < 0.0f) || (shift < 0.0f && e.so[jj] > 0.0f)) shift /= 2.0f;
        e.sa[jj] = shift;
        e.so[jj] = shift;
        if (applyShift(e, j)) another = true;
    }
    refreshPeakList(e);
    dropMarkedPeaks(e);
    return true;
}

}  // namespace

int RefinePatternFit(int& npar) {
    // The Refine command declines a system beyond the matrix with its own box.
    if (npar < 0 || npar > kMaxParameters) return 0;
    Engine e;
    e.nBkg = std::clamp(NBKGPAR, 0, peaks::kBackgroundTerms);
    e.min2th = LSMIN2TH;
    e.max2th = LSMAX2TH;
    e.p = npar;
    FITOUTFILE = kLogName;
    FITOUTPATH.clear();  // written in the current directory
    if (!e.log.open()) {
        lib::Warn("File error", "Error opening output file");
        return 0;
    }
    bool another = true;
    peaks::FitRun run;
    if (LSCYCLES < 1) {
        // Nothing is evaluated, so there are no sums to report.
        e.log.text("No cycles");
    } else {
        for (;;) {
            evaluateCycle(e);
            if (e.c == 1) run.firstRw = e.sums.rwp();
            run.lastRw = e.sums.rwp();
            if (!another) break;
            if (e.c >= LSCYCLES) break;
            another = false;
            const bool solved = solve(e, another);
            npar = e.p;
            if (!solved) {
                e.log.close();
                return 0;
            }
            ++e.c;
        }
        cycleLine(e, e.c);
    }
    e.log.close();
    LSBKGCYCLES = 0;
    if (FITZEROC != 0) core::ComputeAxisTables();
    // A run that made no solve (one cycle, or none) only evaluates: there is
    // nothing that could converge or go uphill.
    run.end = another ? peaks::FitEnd::UsedUp : peaks::FitEnd::Converged;
    if (e.c > 1) peaks::ShowFitWarning(peaks::FitRunWarning(run, LSCYCLES));
    return 0;
}

}  // namespace patternfit
