// Chebyshev fit of the current column: linear least squares in 25 cycles
// (the first solves it, the next 23 refine the float inverse, the last only
// evaluates), the curve stored as the background in column 2.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/linear_algebra.h"
#include "core/state.h"
#include "corrections/physical_corrections.h"
#include "corrections/state.h"
#include "lib/chebyshev.h"
#include "lib/notices.h"
#include "platform/fmtio.h"

namespace corrections {

namespace {

namespace fmt = platform::fmt;

// Fits the current column by a sum of Chebyshev terms and leaves the curve in column 2. The entry
// point limits CHEBORDER, passes it on as the number of terms, and copies the grid only after a
// successful fit. Each cycle but the last rebuilds residuals and normal matrix from the present
// coefficients, inverts the matrix in place and adds the resulting shifts. Column 2 is written
// after the last cycle, so a failed fit leaves it untouched.
constexpr int kCycles = 25;
constexpr int kStatusPart = 2;
constexpr int kPlainStyle = 1;
constexpr int kFewestPoints = 2;  // below this the column maps onto no interval

struct Sums {
    float s1 = 0.0f, s2 = 0.0f, s3 = 0.0f, s4 = 0.0f;
};

// The sums belong to the coefficients before this cycle's shift: in cycle 1 the curve is 0, so Rp
// and Rwp of a non-zero pattern both print as 1.
void writeCycleLine(int cycle, const Sums& sums, int points, int n) {
    const float rp = sums.s1 / sums.s2;
    const float rwp = std::sqrt(sums.s3 / sums.s4);
    // With 10 points and 12 terms the difference is -2; the floor of 1 keeps the root real.
    const float gof = std::sqrt(sums.s3 / static_cast<float>(std::max(1, points - n)));
    fmt::Write(fmt::Console, "('Cycle',i5,'  Rp =',f10.4,'  Rwp =',f10.4,'  GOF =',f10.4,' npar =',i5)",
               {cycle, rp, rwp, gof, n});
}

// The fit of column ICUR with n terms; false, nothing stored, when the
// normal matrix cannot be inverted.
bool fitColumn(int n) {
    const int k = core::ICUR;
    const int points = ColumnPoints(k);
    const float cmin = core::CMIN(k), cmax = core::CMAX(k);
    fmt::Write(fmt::Console, "(i5,2f10.3,i5)", {n, cmin, cmax, core::MSTEP(k)});
    if (points < kFewestPoints) return false;
    const auto matrix = std::make_unique<core::Matrix64>();
    core::Matrix64& am = *matrix;
    // Element 0 stays unused: par[t] multiplies cheby[t - 1], so n = 3 fits T0 to T2.
    std::vector<float> par(static_cast<std::size_t>(n) + 1, 0.0f);
    std::vector<float> rhs(static_cast<std::size_t>(n) + 1, 0.0f);
    std::vector<float> yc(static_cast<std::size_t>(points) + 1, 0.0f);
    float cheby[kMaxChebyshevOrder + 1];  // T0 .. T14, never fewer than 2
    for (int cycle = 1; cycle <= kCycles; ++cycle) {
        Sums sums;
        std::fill(rhs.begin(), rhs.end(), 0.0f);
        // The inversion overwrites the matrix, so its sums must restart from zero.
        std::fill(am.data(), am.data() + core::kMatrixDim * core::kMatrixDim, 0.0);
        for (int i = 1; i <= points; ++i) {
            lib::ChebyshevPolynomials(cheby, GridPoint(k, i), n, cmin, cmax);
            float calc = 0.0f;
            for (int t = 1; t <= n; ++t) calc += par[t] * cheby[t - 1];
            yc[i] = calc;
            const float yo = core::PATTERN(k, i);
            const float d = yo - calc;
            sums.s1 += std::fabs(d);
            sums.s2 += std::fabs(yo);
            sums.s3 += d * d;
            sums.s4 += yo * yo;
            for (int t = 1; t <= n; ++t) {
                // Summing the residual instead of the intensity makes the solution a correction to
                // par, not a new set of coefficients.
                rhs[t] += d * cheby[t - 1];
                for (int l = t; l <= n; ++l)
                    am(t, l) += static_cast<double>(cheby[t - 1]) * static_cast<double>(cheby[l - 1]);
            }
        }
        if (cycle == kCycles) {
            writeCycleLine(cycle, sums, points, n);
            break;
        }
        // Only the upper triangle was summed; the inversion gets the full symmetric matrix.
        for (int t = 1; t <= n; ++t)
            for (int l = t + 1; l <= n; ++l) am(l, t) = am(t, l);
        if (core::InvertNormalMatrix(am, n) < 0) return false;
        writeCycleLine(cycle, sums, points, n);
        const std::string status =
            fmt::Format("('Cycle ',i3,'  Rw ',f6.4)", {cycle, std::sqrt(sums.s3 / sums.s4)});
        lib::ShowStatus(kStatusPart, kPlainStyle, status);
        const float gof = std::sqrt(sums.s3 / static_cast<float>(std::max(1, points - n)));
        for (int t = 1; t <= n; ++t) {
            const float esd = std::sqrt(std::fabs(static_cast<float>(am(t, t)))) * gof;
            float shift = 0.0f;
            // rhs was summed before any coefficient moved, so changing par[t] here does not
            // disturb the shifts of later terms.
            for (int l = 1; l <= n; ++l) shift += static_cast<float>(am(t, l)) * rhs[l];
            par[t] += shift;
            fmt::Write(fmt::Console, "(3f12.4)", {par[t], esd, shift / esd});
            // A coefficient that is no number is no fit.
            if (!std::isfinite(par[t])) return false;
        }
    }
    // With ICUR at 2, storing the curve any earlier would alter the data still being fitted.
    for (int i = 1; i <= points; ++i) core::PATTERN(2, i) = yc[i];
    return true;
}

}  // namespace

bool FitChebyshevBackground() {
    // The limited value stays in the global even when the fit fails; it also keeps the terms
    // within cheby.
    CHEBORDER = std::clamp(CHEBORDER, 0, kMaxChebyshevOrder);
    if (!fitColumn(CHEBORDER)) return false;
    core::CMIN(2) = core::CMIN(1);
    core::CDIF(2) = core::CDIF(1);
    core::MSTEP(2) = core::MSTEP(1);
    core::CMAX(2) = core::CMAX(1);
    core::CWAV(2) = core::CWAV(1);
    return true;
}

}  // namespace corrections
