// Calibrate: the angle scale of the current column corrected by a curve of
// measured and true two-theta read from a ".cal" file.
//
// A ".cal" file holds one pair per line: measured two-theta in columns 1-12,
// true two-theta in 13-24, decimals as written. Each line (its first 80
// characters) is cleaned of everything but numbers first; a comma ends a
// number early, a blank field reads 0, and a line of blanks ends the list.
// Heading lines are read like the others. The measured angles must ascend.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "core/state.h"
#include "corrections/column_grid.h"
#include "corrections/modifications.h"
#include "corrections/state.h"
#include "lib/files.h"
#include "lib/spline.h"
#include "lib/strings.h"
#include "platform/fmtio.h"

namespace corrections {

namespace fmt = platform::fmt;

namespace {

constexpr int kCalibrationUnit = 32;
constexpr int kMaxCalibrationPairs = 200;
constexpr int kCalibrationLineLength = 80;
// Each number of a cleaned line is one field that only a comma ends.
constexpr const char* kPairFormat = "(2f80.0)";
constexpr float kGridScale = 100000.0f;        // the new grid is rounded to 5 decimals
constexpr float kLargestRounded = 8388608.0f;  // 2^23: from here a float has no fraction to round

bool strictlyAscending(const std::vector<float>& v) {
    for (std::size_t i = 1; i < v.size(); ++i)
        if (!(v[i] > v[i - 1])) return false;
    return true;
}

// The pairs of CALFILE, in file order; none with the text of the failure.
std::optional<std::vector<std::pair<float, float>>> readCalibrationFile(std::string& error) {
    if (fmt::Open(kCalibrationUnit, lib::fieldText(CALFILE), fmt::Mode::Read) != fmt::Ok) {
        error = "Error opening calibration data file";
        return std::nullopt;
    }
    std::vector<std::pair<float, float>> pairs;
    std::string line;
    while (static_cast<int>(pairs.size()) < kMaxCalibrationPairs &&
           fmt::ReadLine(kCalibrationUnit, line, kCalibrationLineLength) == fmt::Ok) {
        int empty = 0;
        lib::CleanNumberLine(line, empty);
        if (empty != 0) break;
        float measured = 0.0f, calibrated = 0.0f;
        if (fmt::ReadText(line, kPairFormat, {measured, calibrated}) != fmt::Ok) break;
        if (!std::isfinite(measured) || !std::isfinite(calibrated)) break;
        pairs.emplace_back(measured, calibrated);
    }
    fmt::Close(kCalibrationUnit);
    if (pairs.size() < 2) {
        error = "No calibration data read";
        return std::nullopt;
    }
    return pairs;
}

// Rounded to 5 decimals, halves away from zero; a product too large to hold
// a fraction stays as it is.
float toFiveDecimals(float value) {
    const float scaled = value * kGridScale;
    if (std::fabs(scaled) >= kLargestRounded) return scaled / kGridScale;
    return std::round(scaled) / kGridScale;
}

std::vector<float> naturalSpline(const std::vector<float>& xa, const std::vector<float>& ya,
                                 const std::vector<float>& at) {
    const int n = static_cast<int>(xa.size());
    std::vector<float> y2(n), out(at.size());
    lib::SplineSecondDerivatives(xa.data(), ya.data(), n, lib::kNaturalSplineSlope, lib::kNaturalSplineSlope,
                                 y2.data());
    lib::EvaluateSpline(xa.data(), ya.data(), y2.data(), n, at.data(), out.data(), static_cast<int>(at.size()));
    return out;
}

}  // namespace

std::optional<Calibration> CalibratePattern(std::string& error) {
    error.clear();
    const auto pairs = readCalibrationFile(error);
    if (!pairs) return std::nullopt;
    std::vector<float> xcal, ycal;
    for (const auto& [measured, calibrated] : *pairs) {
        xcal.push_back(measured);
        ycal.push_back(calibrated);
    }
    const int k = core::ICUR;
    const int n = columnPoints(k);
    if (n < 2) return std::nullopt;
    std::vector<float> angraw(n), rawint(n);
    for (int j = 1; j <= n; ++j) {
        angraw[j - 1] = columnTwoTheta(k, j);
        rawint[j - 1] = core::PATTERN(k, j);
    }
    std::vector<float> angcal;
    if (strictlyAscending(xcal)) angcal = naturalSpline(xcal, ycal, angraw);
    // The measured angles, and the curve, must ascend for the intensities
    // to be resampled onto the calibrated angles.
    if (angcal.empty() || !strictlyAscending(angcal)) {
        error = "Calibration angles not ascending";
        return std::nullopt;
    }
    Calibration c;
    c.step = toFiveDecimals((angcal[n - 1] - angcal[0]) / static_cast<float>(n - 1));
    c.start = toFiveDecimals(angcal[0]);
    for (int j = 1; j <= n; ++j) angraw[j - 1] = gridPoint(c.start, c.step, j);  // reused for the new grid
    c.values = naturalSpline(angcal, rawint, angraw);
    for (float v : c.values)
        if (!std::isfinite(v)) return std::nullopt;
    return c;
}

void ApplyCalibration(const Calibration& c) {
    const int k = core::ICUR;
    const int n = static_cast<int>(c.values.size());
    for (int j = 1; j <= n; ++j) core::PATTERN(k, j) = c.values[j - 1];
    core::CMIN(k) = c.start;
    core::CMAX(k) = gridPoint(c.start, c.step, n);
    core::CDIF(k) = c.step;
}

}  // namespace corrections
