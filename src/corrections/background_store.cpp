// The background store of column 2: clear it, evaluate the refined Chebyshev
// background into it, load a user background file, and save pattern and
// background side by side. No undo snapshot, no axis tables.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "core/state.h"
#include "corrections/background.h"
#include "corrections/physical_corrections.h"
#include "corrections/state.h"
#include "files/output_grid.h"
#include "files/pattern_formats.h"
#include "lib/chebyshev.h"
#include "lib/convert.h"
#include "lib/paths.h"
#include "lib/strings.h"
#include "patternfit/state.h"
#include "peaks/state.h"
#include "platform/fmtio.h"

namespace corrections {

namespace {

namespace fmt = platform::fmt;
using core::CDIF;
using core::CMAX;
using core::CMIN;
using core::MSTEP;
using core::PATTERN;

constexpr int kBackground = 2;
constexpr const char* kBxyRecord = "(f8.3,2i8)";
// The readers take the step from the first and last angle, so one grid read
// from two files can differ in the last bits of the step and of the angles
// built from it: a step within a millionth and a position within a thousandth
// of a step count as the same.
constexpr float kStepTolerance = 1.0e-6f;
constexpr float kPositionTolerance = 1.0e-3f;

float positionTolerance() { return kPositionTolerance * std::fabs(CDIF(1)); }

// Column 2 with its grid, wavelength, scans and names, to put back when a
// load fails: the readers clear all of it before they read.
class BackgroundCopy {
public:
    BackgroundCopy()
        : values_(static_cast<std::size_t>(core::kPoints)), cmin_(CMIN(kBackground)), cdif_(CDIF(kBackground)),
          cmax_(CMAX(kBackground)), cwav_(core::CWAV(kBackground)), mstep_(MSTEP(kBackground)),
          scans_(core::SCANS(kBackground)), names_{core::ORIFILE(kBackground), core::OUTFILE(kBackground),
                                                  core::COMMENT(kBackground)} {
        for (int i = 1; i <= core::kPoints; ++i) values_[static_cast<std::size_t>(i - 1)] = PATTERN(kBackground, i);
    }
    void restore() const {
        for (int i = 1; i <= core::kPoints; ++i) PATTERN(kBackground, i) = values_[static_cast<std::size_t>(i - 1)];
        CMIN(kBackground) = cmin_;
        CDIF(kBackground) = cdif_;
        CMAX(kBackground) = cmax_;
        core::CWAV(kBackground) = cwav_;
        MSTEP(kBackground) = mstep_;
        core::SCANS(kBackground) = scans_;
        core::ORIFILE(kBackground) = names_[0];
        core::OUTFILE(kBackground) = names_[1];
        core::COMMENT(kBackground) = names_[2];
    }

private:
    std::vector<float> values_;
    float cmin_, cdif_, cmax_, cwav_;
    int mstep_, scans_;
    std::array<std::string, 3> names_;  // the file names and comment of the slot
};

// The background's points outside CMIN(1)..CMAX(1) leave; the others move
// down in place, keeping their own grid.
void cutToPattern() {
    const float start = CMIN(kBackground);
    const float step = CDIF(kBackground);
    const float lo = CMIN(1) - positionTolerance();
    const float hi = CMAX(1) + positionTolerance();
    int c = 0;
    float first = start;
    float last = start;
    for (int j = 1; j <= ColumnPoints(kBackground); ++j) {
        const float x = start + static_cast<float>(j - 1) * step;
        if (x < lo) continue;
        if (x > hi) break;
        ++c;
        PATTERN(kBackground, c) = PATTERN(kBackground, j);
        if (c == 1) first = x;
        last = x;
    }
    MSTEP(kBackground) = c;
    CMIN(kBackground) = first;
    CMAX(kBackground) = last;
}

// Reads the file into column 2 and checks it against the pattern; false
// (column 2 as it was) when the reader or a check refuses it, the check's
// text in `refusal`.
bool readUserBackground(const files::PatternFormat& format, const std::string& path, std::string& refusal) {
    const BackgroundCopy before;
    if (format.reader(kBackground, path) == 0) {
        before.restore();
        return false;
    }
    const float tol = positionTolerance();
    if (!(CMIN(kBackground) <= CMIN(1) + tol && CMAX(1) <= CMAX(kBackground) + tol))
        refusal = "Incompatible background range";
    else if (!(std::fabs(CDIF(kBackground) - CDIF(1)) <= kStepTolerance * std::fabs(CDIF(1))))
        refusal = "Incompatible background step size";
    if (!refusal.empty()) {
        before.restore();
        return false;
    }
    return true;
}

}  // namespace

void ClearBackground() {
    for (int i = 1; i <= core::kPoints; ++i) PATTERN(kBackground, i) = 0.0f;
    peaks::BKGPAR.fill(0.0f);
    patternfit::FITBKGR.fill(0.0f);
}

void ApplyRefinedBackground() {
    const int n = ColumnPoints(1);
    const int terms = std::clamp(BKGNTERMS, 0, peaks::kBackgroundTerms);
    std::array<float, peaks::kBackgroundTerms> t{};
    for (int i = 1; i <= n; ++i) {
        const float x = CMIN(1) + static_cast<float>(i - 1) * CDIF(1);
        float value = 0.0f;
        if (x >= BKGMIN2TH && x <= BKGMAX2TH) {
            lib::ChebyshevPolynomials(t.data(), x, terms, BKGMIN2TH, BKGMAX2TH);
            for (int k = 1; k <= terms; ++k) value += peaks::BKGPAR(k) * t[static_cast<std::size_t>(k - 1)];
        }
        // A range of one point maps nothing onto -1..1.
        PATTERN(kBackground, i) = std::isfinite(value) ? value : 0.0f;
    }
    for (int k : {2, 3}) {
        CMIN(k) = CMIN(1);
        CDIF(k) = CDIF(1);
        CMAX(k) = CMAX(1);
        MSTEP(k) = MSTEP(1);
    }
}

const files::PatternFormat* UserBackgroundFormat(int ftype) {
    for (const files::PatternFormat& f : files::PatternFormats())
        if (f.openFtype == ftype && f.backgroundId != 0) return &f;
    return nullptr;
}

bool LoadUserBackground(const files::PatternFormat& format, const std::string& dir, const std::string& name,
                        std::string& refusal) {
    refusal.clear();
    std::string path = name;
    lib::JoinDirectoryAndName(path, dir);
    if (!readUserBackground(format, path, refusal)) return false;
    if (CMIN(kBackground) < CMIN(1) - positionTolerance() || CMAX(1) + positionTolerance() < CMAX(kBackground))
        cutToPattern();
    core::DIR = dir;
    BKGFILE(kUserBackground) = name;
    BKGTYPE = kUserBackground;
    return true;
}

std::string SavePatternAndBackground(const std::string& file, float lo, float hi) {
    std::vector<int> points;
    for (int i = 1; i <= ColumnPoints(1); ++i) {
        const float x = CMIN(1) + static_cast<float>(i - 1) * CDIF(1);
        if (x >= lo && x <= hi) points.push_back(i);
    }
    const auto line = [&](int k) {
        const int i = points[static_cast<std::size_t>(k - 1)];
        return fmt::Format(kBxyRecord, {CMIN(1) + static_cast<float>(i - 1) * CDIF(1), lib::SaturatingNint(PATTERN(1, i)),
                                        lib::SaturatingNint(PATTERN(kBackground, i))});
    };
    const int n = static_cast<int>(points.size());
    switch (files::replaceWithLines(file, n, n, line)) {
    case files::Replaced::Written: return {};
    case files::Replaced::NoPoints: return files::kNoPatternToSave;
    case files::Replaced::NotOpened: return "File open error";
    case files::Replaced::NotWritten: return "File write error";
    }
    return {};
}

}  // namespace corrections
