#include "files/output_grid.h"

#include <algorithm>
#include <system_error>

#include "core/state.h"
#include "files/grid.h"
#include "files/reader_frame.h"
#include "files/state.h"
#include "lib/convert.h"
#include "lib/spline.h"
#include "lib/strings.h"
#include "platform/fmtio.h"

namespace files {

namespace fmt = platform::fmt;

namespace {

constexpr int kWriterUnit = 22;            // file unit of the writers
constexpr float kQuotientSlack = 1.0e-5f;  // GRIDSTEP / CDIF = 2.9999998 still counts as 3
constexpr int kCalculatedColumn = 4;
constexpr int kShowCalculated = 4;  // the calculated curve shown

// Groups of m points become their means at the group's centre; q = (n-1)/m
// groups, so the last selected point never starts a group of its own.
void averageGroups(OutputPoints& p, int m, float cdif) {
    const int q = p.n <= 1 ? 0 : (p.n - 1) / m;
    const float centre = 0.5f * static_cast<float>(m - 1) * cdif;
    for (int g = 0; g < q; ++g) {
        const std::size_t first = static_cast<std::size_t>(g) * static_cast<std::size_t>(m);
        p.x[static_cast<std::size_t>(g)] = p.x[first] + centre;
        for (std::vector<float>& v : p.values) {
            float sum = 0.0f;
            for (int j = 0; j < m; ++j) sum += v[first + static_cast<std::size_t>(j)];
            v[static_cast<std::size_t>(g)] = sum / static_cast<float>(m);
        }
    }
    p.n = q;
    p.x.resize(static_cast<std::size_t>(q));
    for (std::vector<float>& v : p.values) v.resize(static_cast<std::size_t>(q));
    p.step = static_cast<float>(m) * cdif;
}

// Onto GRIDSTART + (j - 1) GRIDSTEP, j = 1..N, the last point on GRIDSTOP.
void resample(OutputPoints& p) {
    const float span = GRIDSTOP - GRIDSTART;
    const int quotient = lib::SaturatingNint(span / GRIDSTEP);
    const int count = std::min(quotient, kMaxResampledPoints - 1) + 1;
    if (p.n < 2 || count < 2) return;  // no spline through one point, no step over an empty span
    GRIDSTEP = span / static_cast<float>(count - 1);
    const std::size_t size = static_cast<std::size_t>(count);
    std::vector<float> x(size);
    for (int j = 1; j <= count; ++j) x[static_cast<std::size_t>(j - 1)] = gridPoint(GRIDSTART, GRIDSTEP, j);
    std::vector<float> y2(static_cast<std::size_t>(p.n));
    for (std::vector<float>& v : p.values) {
        std::vector<float> resampled(size);
        lib::SplineSecondDerivatives(p.x.data(), v.data(), p.n, lib::kNaturalSplineSlope, lib::kNaturalSplineSlope,
                                      y2.data());
        lib::EvaluateSpline(p.x.data(), v.data(), y2.data(), p.n, x.data(), resampled.data(), count);
        v = std::move(resampled);
    }
    p.x = std::move(x);
    p.n = count;
    p.step = GRIDSTEP;
}

}  // namespace

int shownPatternColumn() {
    return SHOWNCURVE == kShowCalculated ? kCalculatedColumn : core::ICUR;
}

OutputPoints prepareOutputGrid(const std::vector<int>& columns) {
    const int icur = core::ICUR;
    const float cmin = core::CMIN(icur);
    const float cdif = core::CDIF(icur);
    const int mstep = std::clamp(core::MSTEP(icur), 0, core::kPoints);

    OutputPoints p;
    p.step = cdif;
    p.values.assign(columns.size(), {});
    for (int i = 1; i <= mstep; ++i) {
        const float x = gridPoint(cmin, cdif, i);
        if (x < GRIDSTART) continue;
        if (x > GRIDSTOP) break;
        p.x.push_back(x);
        for (std::size_t c = 0; c < columns.size(); ++c) p.values[c].push_back(core::PATTERN(columns[c], i));
    }
    p.n = static_cast<int>(p.x.size());

    // Means and spline need ascending points a step apart: a zero or
    // descending grid is written as selected.
    if (!(cdif > 0.0f)) return p;
    const int m = lib::SaturatingNint(GRIDSTEP / cdif);
    if (m >= 2) averageGroups(p, m, cdif);
    const int k = lib::SaturatingInt(GRIDSTEP / cdif + kQuotientSlack);
    const float r = GRIDSTEP - static_cast<float>(k) * cdif;
    if (0.1f * GRIDSTEP < r && r < 0.9f * GRIDSTEP) resample(p);
    return p;
}

Replaced replaceWithLines(const std::string& target, int points, int count,
                          const std::function<std::string(int k)>& line) {
    if (points < 1) return Replaced::NoPoints;
    if (target.empty() || fmt::Open(kWriterUnit, target, fmt::Mode::Replace) != fmt::Ok) return Replaced::NotOpened;
    // A failed write makes the close fail and keeps the old file.
    for (int k = 1; k <= count; ++k) fmt::WriteLine(kWriterUnit, line(k));
    return fmt::Close(kWriterUnit) == fmt::Ok ? Replaced::Written : Replaced::NotWritten;
}

int writeOutputFile(const WriterMessages& messages, int points, int count,
                    const std::function<std::string(int k)>& line) {
    switch (replaceWithLines(lib::fieldText(core::OUTFILE(core::ICUR)), points, count, line)) {
    case Replaced::Written: return 1;
    case Replaced::NoPoints: showFileBox("File Error", kNoPatternToSave); break;
    case Replaced::NotOpened: showFileBox(kOpenErrorCaption, messages.openError); break;
    case Replaced::NotWritten: showFileBox("File Error", messages.writeError); break;
    }
    return 0;
}

}  // namespace files
