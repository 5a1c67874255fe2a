#include "peaks/peak_search.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/state.h"
#include "lib/convert.h"
#include "lib/smoothing.h"
#include "lib/units.h"
#include "peaks/peak_list.h"
#include "peaks/peak_list_edit.h"
#include "peaks/peak_list_runs.h"
#include "peaks/state.h"
#include "platform/fmtio.h"

namespace peaks {

namespace fmt = platform::fmt;
using core::PATTERN;

namespace {

constexpr float kGaussArea = 0.9394372f;  // 2 sqrt(ln 2 / pi): unit area for FWHM 1
constexpr float kGaussExp = 2.7725887f;   // 4 ln 2
constexpr float kNoMinimum = 1.0e30f;
constexpr int kEndPoints = 3;  // points averaged at each end of the width's window

}  // namespace

std::vector<PeakCandidate> ScanPeakCandidates(std::span<const float> s, int wmin) {
    std::vector<PeakCandidate> found;
    const int n = static_cast<int>(s.size());
    int run = 0;
    int position = 0;
    float smallest = kNoMinimum;
    for (int i = 3; i <= n; ++i) {
        const float si = s[i - 1];
        if (si < 0.0f) {
            ++run;
            if (si < smallest) {  // equal values keep the first point
                smallest = si;
                position = i;
            }
            continue;
        }
        if (run >= 1 && wmin <= run) {
            found.push_back({position, run});
            if (found.size() == static_cast<std::size_t>(kMaxCandidates)) break;
        }
        run = 0;
        smallest = kNoMinimum;
    }
    return found;
}

int MeasureLineWidth(std::span<const float> r, int n, int p, int L) {
    if (L < 1 || p < 1 || p > n || static_cast<std::size_t>(n) > r.size()) return std::max(L, 1);
    auto R = [&r](int i) { return r[i - 1]; };
    const int reach = 3 * std::min(L, n);
    const int lo = std::max(1, p - reach), hi = std::min(n, p + reach);
    const int ends = std::min(kEndPoints, hi - lo + 1);
    float low = 0.0f, high = 0.0f;
    for (int k = 0; k < ends; ++k) {
        low += R(lo + k);
        high += R(hi - k);
    }
    const float base = std::min(low, high) / static_cast<float>(ends);
    const float top = R(p);
    if (!(top > base)) return L;
    const float half = base + 0.5f * (top - base);
    // Walk out while the next point, or the one beyond it, is above half
    // height; the crossing lies between the last point above and the next.
    int j = p;
    while (j > lo && (R(j - 1) > half || (j - 1 > lo && R(j - 2) > half))) --j;
    const float left = j > lo ? static_cast<float>(j - 1) + (half - R(j - 1)) / (R(j) - R(j - 1))
                              : static_cast<float>(j);
    j = p;
    while (j < hi && (R(j + 1) > half || (j + 1 < hi && R(j + 2) > half))) ++j;
    const float right = j < hi ? static_cast<float>(j) + (R(j) - half) / (R(j) - R(j + 1))
                               : static_cast<float>(j);
    return std::clamp(lib::SaturatingNint(right - left), 1, L);
}

CandidateTest TestPeakCandidate(std::span<const float> r, int n, int p, int w) {
    if (w < 1) return {};
    const int h = (3 * w) / 2;
    if (p - h < 2 || p + h > n || static_cast<std::size_t>(n) > r.size()) return {};
    const float s = core::CDIF(1) * static_cast<float>(w);
    const float w2 = static_cast<float>(w) * static_cast<float>(w);
    // The Gaussian table holds the 2h + 1 values of this window; g(-k) = g(k).
    std::vector<float> g(static_cast<std::size_t>(2 * h + 1));
    for (int k = 0; k <= h; ++k)
        g[h - k] = g[h + k] = kGaussArea * std::exp(-kGaussExp * static_cast<float>(k * k) / w2) / s;
    float sy = 0.0f, sg = 0.0f, sgy = 0.0f, sgg = 0.0f;
    for (int k = -h; k <= h; ++k) {
        const float y = r[p + k - 1];
        const float gk = g[k + h];
        sy += y;
        sg += gk;
        sgy += gk * y;
        sgg += gk * gk;
    }
    const float points = static_cast<float>(2 * h + 1);
    const float den = points * sgg - sg * sg;
    const float b = (sgg * sy - sg * sgy) / den;
    const float a = (points * sgy - sg * sy) / den;
    if (!std::isfinite(a) || !std::isfinite(b) || b <= 0.0f) return {};
    return {std::sqrt(b), a * kGaussArea / s};
}

int FindPeaks() {
    const int n = std::clamp(core::MSTEP(1), 0, core::kPoints);
    if (n < 3) return 0;
    const float cdif = core::CDIF(1);
    const auto size = static_cast<std::size_t>(n + 1);
    std::vector<float> x(size), y(size), d(size), s(size);
    std::vector<float> raw(static_cast<std::size_t>(n));
    for (int i = 1; i <= n; ++i) {
        x[i] = core::CMIN(1) + static_cast<float>(i - 1) * cdif;
        y[i] = PATTERN(1, i);
        raw[i - 1] = PATTERN(1, i);
    }
    lib::SmoothPatternWindow(&x[1], &y[1], n, SRCHSMOOTH);
    // Positive where the intensity falls.
    for (int i = 2; i <= n; ++i) d[i] = y[i - 1] - y[i];
    lib::SmoothPatternWindow(&x[1], &d[1], n, SRCHSMOOTH);
    // s(i) = y(i - 2) - 2 y(i - 1) + y(i) as far as the smoothing of d allows:
    // negative over the top of a peak.
    for (int i = 3; i <= n; ++i) s[i] = d[i - 1] - d[i];

    const int wmin = lib::SaturatingNint(SRCHMINFWHM / cdif);
    const int wmax = lib::SaturatingNint(SRCHMAXFWHM / cdif);
    auto passes = [](const CandidateTest& t) {
        return t.height > 0.0f && t.sigma > 0.0f && t.height >= SRCHSIGMA * t.sigma;
    };
    int m = 0;
    for (const PeakCandidate& c : ScanPeakCandidates(std::span<const float>(&s[1], n), wmin)) {
        // s(i) is centred on point i - 1: the apex lies one step below the
        // smallest s, and the entry and its test fits are placed there.
        const int apex = c.position - 1;
        const int width = MeasureLineWidth(raw, n, apex, c.length);
        if (width > wmax) continue;
        // Never narrower than wmin: a noise spike of a step or two is not
        // tested with a Gaussian as narrow as itself.
        const int w = std::min(c.length, std::max({width, wmin, 1}));
        CandidateTest t = TestPeakCandidate(raw, n, apex, w);
        // A strong line narrower than wmin leaves the wider Gaussian's fit no
        // positive background; noise on a positive background never does.
        if (t.sigma == 0.0f && width < w) t = TestPeakCandidate(raw, n, apex, width);
        if (!passes(t)) continue;
        if (w != c.length && c.length <= wmax) {
            // The narrower test passes noise more often; where the run's own
            // width gives a verdict (a positive background), it must agree.
            const CandidateTest wide = TestPeakCandidate(raw, n, apex, c.length);
            if (wide.sigma > 0.0f && !passes(wide)) continue;
        }
        const float twoTheta = x[apex];
        const float intensity = PATTERN(1, apex);
        const float fwhm = cdif * static_cast<float>(width);
        if (!std::isfinite(twoTheta) || !std::isfinite(intensity) || !std::isfinite(fwhm)) continue;
        if (m == kMaxPeaks) break;
        WriteNewPeakEntry(++m, twoTheta, intensity, fwhm);
    }
    return m;
}

void WritePeakListingLine(int m) {
    const float d = core::CWAV(1) / (2.0f * std::sin(0.5f * PEAKS(1, m) / lib::kDegreesPerRadian));
    fmt::Write(fmt::Console, "(i3,f10.3,f10.4,i10,f10.3)",
               {m, PEAKS(1, m), d, lib::SaturatingNint(PEAKS(2, m)), PEAKS(3, m)});
}

int SearchPeaks() {
    SetPeakCount(0);  // the previous list is dropped at once
    const int found = FindPeaks();
    // The list stands before the listing, whose lines pump messages: a
    // command run meanwhile finds it whole, and what it does to it stays.
    SetPeakCount(found);
    for (int m = 1; m <= found; ++m) WritePeakListingLine(m);
    core::ICUR = 3;  // observed minus background becomes the current column
    return found;
}

}  // namespace peaks
