// Save Fitted Patterns: two-theta, the fitted extra pattern, the main
// pattern and the fitted background term, one record per main-grid point.
#include <algorithm>
#include <array>
#include <string>

#include "core/busy.h"
#include "core/redraw_request.h"
#include "core/state.h"
#include "lib/chebyshev.h"
#include "lib/convert.h"
#include "lib/files.h"
#include "lib/message_boxes.h"
#include "lib/number_format.h"
#include "lib/paths.h"
#include "lib/strings.h"
#include "multi/commands.h"
#include "multi/extra_set.h"
#include "multi/state.h"
#include "patternfit/state.h"
#include "platform/fmtio.h"
#include "window/state.h"

namespace multi {

using core::CDIF;
using core::CMAX;
using core::CMIN;
using core::PATTERN;

namespace {

namespace fmt = platform::fmt;

constexpr int kFitUnit = 24;
constexpr std::size_t kRecordLength = 260;
constexpr std::size_t kExtensionLength = 5;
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

void fileBox(const std::string& caption, const std::string& text) {
    lib::ShowWarningBox(window::HWNDFRAME, caption, text);
}

// false after the box of a failure.
bool saveFittedPatterns() {
    std::string path = lib::fieldText(core::DIR) + lib::fieldText(core::FILEBASE) + "_fit.xy";
    std::string name;
    if (lib::BrowseSaveFile(path, "Multi fit pattern file (*.xy)", "xy", "Save Multiple Fit Pattern File As", name) ==
        0) {
        fileBox("File Error", "Invalid file selection");
        return false;
    }
    core::DIR = path;
    std::string ext = "xy";
    lib::GetOrAddExtension(name, ext, kExtensionLength);
    std::string file = name;
    lib::JoinDirectoryAndName(file, core::DIR);
    // The old file is replaced only once the new one is wholly written.
    if (fmt::Open(kFitUnit, file, fmt::Mode::Replace) != fmt::Ok) {
        fileBox("File error", "Error opening xy file");
        return false;
    }
    // A failed write makes the close fail and keeps the old file.
    const int n = std::clamp(core::MSTEP(1), 0, core::kPoints);
    for (int i = 1; i <= n; ++i) fmt::WriteLine(kFitUnit, fittedRecord(i));
    if (fmt::Close(kFitUnit) != fmt::Ok) {
        fileBox("File Error", "Error writing xy file");
        return false;
    }
    return true;
}

}  // namespace

void SaveFittedPatterns() {
    bool saved = false;
    {
        const core::BusyScope busy;
        saved = saveFittedPatterns();
    }
    if (saved) core::requestPatternPlot();
}

}  // namespace multi
