// Save Fitted Patterns: two-theta, the fitted extra pattern, the main
// pattern and the fitted background term, one record per main-grid point.
#include "multi/fitted_file.h"

#include <algorithm>
#include <array>
#include <string>

#include "core/state.h"
#include "lib/chebyshev.h"
#include "lib/convert.h"
#include "lib/number_format.h"
#include "multi/extra_set.h"
#include "multi/state.h"
#include "patternfit/state.h"

namespace multi {

using core::CDIF;
using core::CMAX;
using core::CMIN;
using core::PATTERN;

namespace {

constexpr std::size_t kRecordLength = 260;
constexpr int kMaxTerms = 15;

// The record of main-grid point i.
std::string fittedRecord(int i) {
    const float x = CMIN(1) + static_cast<float>(i - 1) * CDIF(1);
    const int m = std::clamp(PFCHEBORDER - 1, 0, kMaxTerms - 1);
    std::array<float, kMaxTerms> t{};
    lib::ChebyshevPolynomials(t.data(), x, m, CMIN(1), CMAX(1));
    float b = 0.0f;
    for (int k = 1; k <= m; ++k) b -= patternfit::FITBKGR(k) * t[static_cast<std::size_t>(k - 1)];
    std::string record = lib::FormatReal(x, 8, 4) + lib::FormatInteger(lib::SaturatingNint(PATTERN(kFirstExtraColumn, i)), 9, 1) +
                         lib::FormatInteger(lib::SaturatingNint(PATTERN(kMainColumn, i)), 9, 1) +
                         lib::FormatInteger(lib::SaturatingNint(b), 9, 1);
    record.resize(kRecordLength, ' ');
    return record;
}

}  // namespace

files::Replaced WriteFittedPatterns(const std::string& file) {
    const int n = std::clamp(core::MSTEP(1), 0, core::kPoints);
    return files::replaceWithLines(file, n, n, fittedRecord);
}

}  // namespace multi
