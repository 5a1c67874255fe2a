// The least squares of the multi-pattern fit: scale and Chebyshev background
// of the shifted extra pattern against the main pattern.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "core/linear_algebra.h"
#include "core/state.h"
#include "corrections/state.h"
#include "lib/chebyshev.h"
#include "lib/notices.h"
#include "multi/pattern_fit.h"
#include "multi/state.h"
#include "patternfit/state.h"
#include "peaks/state.h"
#include "platform/fmtio.h"

namespace multi {

using core::CDIF;
using core::CMAX;
using core::CMIN;
using core::PATTERN;

namespace {

namespace fmt = platform::fmt;

constexpr int kMaxParams = 15;
constexpr int kCycles = 20;
constexpr int kStatusCyclePart = 2;
constexpr int kStatusPlain = 1;
constexpr double kZeroDerivative = 1.0e-30;
constexpr float kWeightFloor = 0.01f;  // at or below: weight 1
constexpr int kCalculated = 4;
constexpr int kBackground = 2;

// A zero denominator gives 0, so an all-zero main pattern yields R 0 instead of NaN.
float ratio(float num, float den) { return den != 0.0f ? num / den : 0.0f; }

float profileR(int target, int n) {
    float sumDiff = 0.0f;
    float sumObs = 0.0f;
    for (int i = 1; i <= n; ++i) {
        sumDiff += std::fabs(PATTERN(1, i) - PATTERN(target, i));
        sumObs += std::fabs(PATTERN(1, i));
    }
    return ratio(sumDiff, sumObs);
}

// A stop of the least squares: its box comes where it stops, as the zero
// search runs several fits in one command.
void showError(const std::string& text) { lib::Warn("Error", text); }

// Order "0": the scale in closed form, or kept.
bool scaleOnly(int target, int n, float& r) {
    // The scale makes the summed intensities equal: sums of 300 and 150 give 2. Any other
    // PFREFSCALE keeps PFSCALE as it stands.
    if (PFREFSCALE == 1) {
        patternfit::LSDAMPING = 1.0f;
        float s1 = 0.0f;
        float s2 = 0.0f;
        for (int i = 1; i <= n; ++i) {
            s1 += PATTERN(1, i);
            s2 += PATTERN(target, i);
        }
        const float scale = s1 / s2;
        // Tested before PFSCALE is assigned, so a stop leaves the old scale and both patterns
        // untouched.
        if (s2 == 0.0f || !std::isfinite(scale)) {
            showError(fmt::Format("('Zero derivatives ',i4)", {1}));
            return false;
        }
        PFSCALE = scale;
    }
    // Scales the column in place, so the target must hold the freshly shifted, unscaled pattern; a
    // second call without a new shift would apply the scale twice.
    for (int i = 1; i <= n; ++i) PATTERN(target, i) *= PFSCALE;
    PFRFACTOR = profileR(target, n);
    r = PFRFACTOR;
    return true;
}

// Parameters count from 1: the m_ background terms first, then the scale as number npar_ when it
// is included. aa_ holds the normal matrix after accumulate() and its inverse after solve(), so
// the two must alternate.
class LeastSquares {
public:
    // Order 4 with the scale refined gives m_ 3 and npar_ 4. The clamp allows at most 14
    // background terms, leaving room for the scale within kMaxParams.
    LeastSquares(int target, int source, int n)
        : target_(target), source_(source), n_(n), m_(std::clamp(PFCHEBORDER - 1, 0, kMaxParams - 1)),
          npar_(std::min(m_ + (PFREFSCALE != 0 ? 1 : 0), kMaxParams)) {}

    // Each pass measures the fit with the current parameters, then shifts them. There is no
    // convergence test: with 20 cycles, the first 19 shift and the last only evaluates, so the
    // reported R values belong to the final parameters.
    bool run(float& r) {
        patternfit::LSCYCLES = kCycles;
        std::array<float, kMaxParams + 1> so{};
        for (int cycle = 1;; ++cycle) {
            accumulate();
            const float rp = ratio(sumDiff_, sumObs_);
            const float rwp = std::sqrt(ratio(sumWDiff_, sumWObs_));
            // At least one degree of freedom is assumed, which keeps the divisor positive when
            // there are no more points than parameters.
            const float gof = std::sqrt(sumWDiff_ / static_cast<float>(std::max(n_ - npar_, 1)));
            if (cycle >= patternfit::LSCYCLES) {
                finish(cycle, rp, rwp, gof);
                r = rwp;
                return true;
            }
            // A stop keeps the shifts of earlier cycles in PFSCALE and FITBKGR.
            if (!solve()) return false;
            PFRFACTOR = rp;
            ShowCycleText(cycle);
            std::array<float, kMaxParams + 1> sa{};
            std::array<float, kMaxParams + 1> sd{};
            for (int j = 1; j <= npar_; ++j) {
                // The diagonal of the inverse, scaled by the goodness of fit, gives the estimated
                // deviation of each parameter.
                sd[j] = std::sqrt(static_cast<float>(std::fabs(aa_(j, j)))) * gof;
                float s = 0.0f;
                for (int l = 1; l <= npar_; ++l) s += static_cast<float>(aa_(j, l)) * vi_[l];
                // A shift that reverses the previous one is halved to calm oscillation: after
                // +0.4, a computed -0.3 is applied as -0.15. The halved value is what the next
                // cycle compares with.
                if ((s > 0.0f && so[j] < 0.0f) || (s < 0.0f && so[j] > 0.0f)) s *= 0.5f;
                sa[j] = s;
                so[j] = s;
            }
            for (int k = 1; k <= m_; ++k) {
                patternfit::FITBKGR(k) += sa[k];
                fmt::Write(fmt::Console, "(3f12.4)", {patternfit::FITBKGR(k), sd[k], ratio(sa[k], sd[k])});
            }
            if (PFREFSCALE == 1) {
                PFSCALE += sa[npar_];
                fmt::Write(fmt::Console, "(3f12.4)", {PFSCALE, sd[npar_], ratio(sa[npar_], sd[npar_])});
            }
        }
    }

private:
    // The polynomials span the current CMIN(1) to CMAX(1), so the coefficients have meaning only
    // together with that range.
    void chebyshev(int i) {
        const float x = CMIN(1) + static_cast<float>(i - 1) * CDIF(1);
        lib::ChebyshevPolynomials(cheb_.data(), x, m_, CMIN(1), CMAX(1));
    }

    void accumulate() {
        vi_.fill(0.0f);
        for (int j = 1; j <= npar_; ++j)
            for (int l = 1; l <= npar_; ++l) aa_(j, l) = 0.0;
        sumDiff_ = sumObs_ = sumWDiff_ = sumWObs_ = 0.0f;
        std::array<float, kMaxParams + 1> vd{};
        for (int i = 1; i <= n_; ++i) {
            float calc = PFSCALE * PATTERN(source_, i);
            chebyshev(i);
            for (int k = 1; k <= m_; ++k) {
                calc -= cheb_[static_cast<std::size_t>(k - 1)] * patternfit::FITBKGR(k);
                // The model subtracts the background, hence the negative derivative.
                vd[k] = -cheb_[static_cast<std::size_t>(k - 1)];
            }
            PATTERN(kCalculated, i) = calc;
            // The derivative by the scale is the unscaled source, which is why the source column
            // must stay unchanged through the cycles.
            if (PFREFSCALE != 0) vd[m_ + 1] = PATTERN(source_, i);
            const float obs = PATTERN(1, i);
            // An observed 400 weighs 0.0025; values at or below the floor weigh 1, which also
            // avoids dividing by zero or by a negative intensity.
            const float w = obs > kWeightFloor ? 1.0f / obs : 1.0f;
            const float d = obs - calc;
            sumDiff_ += std::fabs(d);
            sumObs_ += std::fabs(obs);
            sumWDiff_ += (d * w) * d;
            sumWObs_ += w * obs * obs;
            for (int j = 1; j <= npar_; ++j) {
                vi_[j] += (d * w) * vd[j];
                // Fills only the upper triangle; solve() mirrors it before the inversion.
                for (int l = j; l <= npar_; ++l) aa_(j, l) += static_cast<double>((w * vd[j]) * vd[l]);
            }
        }
    }

    // The normal matrix completed, checked, damped and inverted in place.
    bool solve() {
        for (int j = 1; j <= npar_; ++j)
            for (int l = j + 1; l <= npar_; ++l) aa_(l, j) = aa_(j, l);
        int zero = 0;
        for (int j = 1; j <= npar_; ++j) {
            // A vanishing diagonal means the parameter has no effect on the model, as the scale
            // has none when the source is all zero. The loop runs to its end so that the box can
            // give the number of such parameters.
            if (std::fabs(aa_(j, j)) < kZeroDerivative) {
                fmt::Write(fmt::Console, "('Zero derivative ',i4)", {j});
                ++zero;
            }
        }
        if (zero > 0) {
            showError(fmt::Format("('Zero derivatives ',i4)", {zero}));
            return false;
        }
        // Enlarging the diagonal shortens the shifts; a factor of 1 or less leaves the matrix as
        // it is.
        if (patternfit::LSDAMPING > 1.0f)
            for (int j = 1; j <= npar_; ++j) aa_(j, j) *= static_cast<double>(patternfit::LSDAMPING);
        if (core::InvertNormalMatrix(aa_, npar_) < 0) {
            showError("Matrix inversion error");
            return false;
        }
        return true;
    }

    // Lays out the results of the last cycle: the background in column 2, the fitted pattern in
    // the target and column 4. The target is computed anew from the source, so its earlier content
    // does not matter.
    void finish(int cycle, float rp, float rwp, float gof) {
        PFRFACTOR = rp;
        fmt::Write(fmt::Console, "(a,i5,3(a,f10.4),a,i5)",
                   {"Cycle", cycle, "  Rp =", rp, "  Rwp =", rwp, " GOF =", gof, " npar =", npar_});
        ShowCycleText(cycle);
        for (int i = 1; i <= n_; ++i) {
            chebyshev(i);
            float b = 0.0f;
            for (int k = 1; k <= m_; ++k) b += cheb_[static_cast<std::size_t>(k - 1)] * patternfit::FITBKGR(k);
            PATTERN(kBackground, i) = b;
            PATTERN(target_, i) = PFSCALE * PATTERN(source_, i) - b;
            PATTERN(kCalculated, i) = PATTERN(target_, i);
        }
        // The number of terms and the range go along with the coefficients, which cannot be
        // evaluated without them.
        corrections::BKGNTERMS = m_;
        corrections::BKGMIN2TH = CMIN(1);
        corrections::BKGMAX2TH = CMAX(1);
        // With the sign turned, a plain sum of BKGPAR(k) T_k gives the term added to the scaled
        // pattern: a FITBKGR of 5 becomes -5.
        for (int k = 1; k <= m_; ++k) peaks::BKGPAR(k) = -patternfit::FITBKGR(k);
    }

    int target_, source_, n_, m_, npar_;
    core::Matrix64 aa_;  // on the heap, as every table
    std::array<float, kMaxParams + 1> vi_{};
    std::array<float, kMaxParams + 1> cheb_{};
    float sumDiff_ = 0.0f, sumObs_ = 0.0f, sumWDiff_ = 0.0f, sumWObs_ = 0.0f;
};

}  // namespace

// Shows PFRFACTOR as it stands, so callers set it first.
void ShowCycleText(int cycle) {
    lib::ShowStatus(kStatusCyclePart, kStatusPlain, fmt::Format("('Cycle ',i3,'  R= 'f6.4)", {cycle, PFRFACTOR}));
}

bool RefineMultiPatternFit(int target, int source, int n, float& r) {
    // Order 1 or less has no background terms. This path never reads the source and relies on the
    // target already holding the shifted pattern.
    if (PFCHEBORDER <= 1) return scaleOnly(target, n, r);
    LeastSquares lsq(target, source, n);
    return lsq.run(r);
}

}  // namespace multi
