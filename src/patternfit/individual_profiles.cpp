// The profile file of the individual profiles (".pro"): the header line,
// then per point of the plotted range "(f8.3,13i8)": two-theta of the grid
// (no zero shift), obs, calc, bkgr and the profile plus background of each of the first ten peaks in the
// range, every intensity rounded half away from zero. Points outside the fit
// range LSMIN2TH..LSMAX2TH have no fit background or profile: their bkgr and
// profile fields are 0.
#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "core/state.h"
#include "files/output_grid.h"
#include "lib/convert.h"
#include "lib/paths.h"
#include "lib/strings.h"
#include "patternfit/fit_steps.h"
#include "patternfit/pattern_fit_runs.h"
#include "patternfit/state.h"
#include "peaks/state.h"
#include "platform/fmtio.h"

namespace patternfit {

namespace fmt = platform::fmt;
using peaks::NPEAKS;
using peaks::PEAKS;

namespace {

constexpr int kMaxProfiles = 10;
constexpr std::size_t kExtensionLength = 4;
constexpr const char* kHeader = "twotheta     obs    calc    bkgr   prof1 .....";

struct ProfileTable {
    std::vector<float> x, obs, calc, background;
    std::vector<std::vector<float>> profiles;
};

// One curve of CalcPeakProfileCurve over the points, 0 where it gives none.
std::vector<float> profileCurve(int peak, const std::vector<float>& x) {
    std::vector<float> y(x.size(), 0.0f);
    CalcPeakProfileCurve(peak, x.data(), y.data(), static_cast<int>(x.size()));
    return y;
}

// Both limits 0 (nothing zoomed or plotted yet): the whole pattern.
void collect(ProfileTable& t, float lo, float hi) {
    if (lo == 0.0f && hi == 0.0f) {
        lo = -std::numeric_limits<float>::infinity();
        hi = std::numeric_limits<float>::infinity();
    }
    const int nPoints = std::clamp(core::MSTEP(1), 0, core::kPoints);
    for (int i = 1; i <= nPoints; ++i) {
        const float x = core::CMIN(1) + static_cast<float>(i - 1) * core::CDIF(1);
        if (x < lo) continue;
        if (x > hi) break;
        t.x.push_back(x);
        t.obs.push_back(core::PATTERN(1, i));
        t.calc.push_back(core::PATTERN(4, i));
    }
    const int nPeaks = std::clamp(NPEAKS, 0, peaks::kMaxPeaks);
    for (int j = 1; j <= nPeaks && static_cast<int>(t.profiles.size()) < kMaxProfiles; ++j)
        if (PEAKS(1, j) >= lo && PEAKS(1, j) <= hi) t.profiles.push_back(profileCurve(j, t.x));
    t.background = profileCurve(0, t.x);
}

// Not done when the file could not be put in place, nor when the range holds
// no point.
PatternFitOutcome writeTable(const std::string& file, const ProfileTable& t) {
    const auto line = [&](int k) {
        if (k == 1) return std::string(kHeader);
        const std::size_t i = static_cast<std::size_t>(k - 2);
        std::vector<fmt::Out> row{t.x[i], lib::SaturatingNint(t.obs[i]), lib::SaturatingNint(t.calc[i]),
                                  lib::SaturatingNint(t.background[i])};
        for (const auto& p : t.profiles) row.emplace_back(lib::SaturatingNint(p[i]));
        return fmt::Format("(f8.3,13i8)", row);
    };
    const int n = static_cast<int>(t.x.size());
    switch (files::replaceWithLines(file, n, n + 1, line)) {
    case files::Replaced::Written: return Done();
    case files::Replaced::NoPoints: return Refused("File Error", files::kNoPatternToSave);
    case files::Replaced::NotOpened: return Refused("File Error", "File open error");
    case files::Replaced::NotWritten: return Refused("File Error", "File write error");
    }
    return Done();
}

}  // namespace

PatternFitOutcome SaveIndividualProfiles(const std::string& dir, std::string name, float lo, float hi) {
    core::DIR = dir;
    std::string ext = "pro";
    lib::GetOrAddExtension(name, ext, kExtensionLength);
    lib::JoinDirectoryAndName(name, lib::fieldText(core::DIR));
    ProfileTable table;
    collect(table, lo, hi);
    if (table.profiles.empty()) return Refused("Profile Error", "No peak profiles in this interval");
    return writeTable(name, table);
}

}  // namespace patternfit
