// Convert: the current column as the same sample gives it at another
// wavelength. Every point keeps its d, so its angle moves by Bragg's law; the
// converted points, no longer equidistant, are averaged in groups where the
// new step is much coarser and put onto the new grid by a natural spline.
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "core/state.h"
#include "corrections/column_grid.h"
#include "corrections/modifications.h"
#include "corrections/state.h"
#include "files/state.h"
#include "lib/convert.h"
#include "lib/spline.h"
#include "lib/units.h"

namespace corrections {

namespace {

constexpr int kMaxGridPoints = 19995;

}  // namespace

bool ConversionParametersValid() {
    using files::GRIDSTART, files::GRIDSTEP, files::GRIDSTOP;
    return core::CWAV(1) > 0.0f && CONVWAV > 0.0f && GRIDSTART >= 0.0f && GRIDSTOP > 0.0f && GRIDSTEP > 0.0f;
}

// None when fewer than 2 converted points, groups or grid points remain, or
// when the spline gives a value that is not finite: the command then changes
// nothing.
std::optional<Conversion> ConvertPattern() {
    const int k = core::ICUR;
    const int n = columnPoints(k);
    const float ratio = CONVWAV / core::CWAV(1);
    std::vector<float> x, y;
    x.reserve(n);
    y.reserve(n);
    for (int j = 1; j <= n; ++j) {
        const float s = ratio * std::sin(0.5f * columnTwoTheta(k, j) / lib::kDegreesPerRadian);
        if (!(s >= -1.0f && s <= 1.0f)) break;  // no such angle at the new wavelength
        const float t = lib::kTwoThetaDegreesPerRadian * std::asin(s);
        if (t > files::GRIDSTOP) break;
        x.push_back(t);
        y.push_back(core::PATTERN(k, j));
    }
    int q = static_cast<int>(x.size());
    if (q < 2) return std::nullopt;
    const float spacing = (x[q - 1] - x[0]) / static_cast<float>(q - 1);
    Conversion c;
    c.start = std::max(files::GRIDSTART, x[0]);
    c.stop = std::min(files::GRIDSTOP, x[q - 1]);

    // A new step of k or more mean spacings averages groups of k points,
    // each standing in its middle at the mean spacing; the last 1 to k
    // points are dropped.
    const int group = lib::SaturatingNint(files::GRIDSTEP / spacing);
    if (group >= 2) {
        const int groups = (q - 1) / group;
        if (groups < 2) return std::nullopt;
        for (int p = 1; p <= groups; ++p) {
            const int first = (p - 1) * group + 1;
            float sum = 0.0f;
            for (int i = first; i < first + group; ++i) sum += y[i - 1];
            y[p - 1] = sum / static_cast<float>(group);
            x[p - 1] = x[first - 1] + 0.5f * static_cast<float>(group - 1) * spacing;
        }
        q = groups;
    }

    const int steps = lib::SaturatingNint((c.stop - c.start) / files::GRIDSTEP);
    const int count = steps >= kMaxGridPoints - 1 ? kMaxGridPoints : steps + 1;
    if (count < 2) return std::nullopt;
    c.step = (c.stop - c.start) / static_cast<float>(count - 1);
    std::vector<float> y2(q), u(count);
    lib::SplineSecondDerivatives(x.data(), y.data(), q, lib::kNaturalSplineSlope, lib::kNaturalSplineSlope,
                                 y2.data());
    for (int i = 1; i <= count; ++i) u[i - 1] = gridPoint(c.start, c.step, i);
    c.values.resize(count);
    lib::EvaluateSpline(x.data(), y.data(), y2.data(), q, u.data(), c.values.data(), count);
    for (float v : c.values)
        if (!std::isfinite(v)) return std::nullopt;
    return c;
}

// The narrowed grid stays in the writers' globals for the next save.
void ApplyConversion(const Conversion& c) {
    const int k = core::ICUR;
    const int count = static_cast<int>(c.values.size());
    for (int i = 1; i <= count; ++i) core::PATTERN(k, i) = c.values[i - 1];
    core::CMIN(k) = c.start;
    core::CMAX(k) = c.stop;
    core::CDIF(k) = c.step;
    core::CWAV(k) = CONVWAV;
    core::MSTEP(k) = count;
    files::GRIDSTART = c.start;
    files::GRIDSTOP = c.stop;
    files::GRIDSTEP = c.step;
}

}  // namespace corrections
