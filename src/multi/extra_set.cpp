// The extra-pattern set: opening and closing its patterns.
#include "multi/extra_set.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/axis_tables.h"
#include "core/state.h"
#include "files/pattern_formats.h"
#include "multi/state.h"
#include "patternfit/state.h"

namespace multi {

using core::CDIF;
using core::CMAX;
using core::CMIN;
using core::CWAV;
using core::MSTEP;
using core::PATTERN;
using core::SCANS;

namespace {

// One column with its grid, to put back when an open is refused.
class ColumnCopy {
public:
    explicit ColumnCopy(int k)
        : k_(k), values_(static_cast<std::size_t>(core::kPoints)), cmin_(CMIN(k)), cdif_(CDIF(k)), cmax_(CMAX(k)),
          cwav_(CWAV(k)), mstep_(MSTEP(k)), scans_(SCANS(k)) {
        for (int i = 1; i <= core::kPoints; ++i) values_[static_cast<std::size_t>(i - 1)] = PATTERN(k, i);
    }
    void restore() const {
        for (int i = 1; i <= core::kPoints; ++i) PATTERN(k_, i) = values_[static_cast<std::size_t>(i - 1)];
        CMIN(k_) = cmin_;
        CDIF(k_) = cdif_;
        CMAX(k_) = cmax_;
        CWAV(k_) = cwav_;
        MSTEP(k_) = mstep_;
        SCANS(k_) = scans_;
    }

private:
    int k_;
    std::vector<float> values_;
    float cmin_, cdif_, cmax_, cwav_;
    int mstep_, scans_;
};

// Column `to` takes over column `from` with its grid (points 1..count).
void moveColumn(int to, int from, int count) {
    for (int i = 1; i <= count; ++i) PATTERN(to, i) = PATTERN(from, i);
    CMIN(to) = CMIN(from);
    CDIF(to) = CDIF(from);
    CMAX(to) = CMAX(from);
    CWAV(to) = CWAV(from);
    MSTEP(to) = MSTEP(from);
    SCANS(to) = SCANS(from);
}

// The points of column j inside the main range move to its front, on their
// own grid; false when none is inside.
bool cutToMainRange(int j) {
    if (!(CMIN(j) < CMIN(1) || CMAX(j) > CMAX(1))) return true;
    int kept = 0;
    float first = 0.0f;
    float last = 0.0f;
    for (int i = 1; i <= std::min(MSTEP(j), core::kPoints); ++i) {
        const float x = static_cast<float>(i - 1) * CDIF(j) + CMIN(j);
        if (x < CMIN(1)) continue;
        if (x > CMAX(1)) break;
        ++kept;
        PATTERN(j, kept) = PATTERN(j, i);
        if (kept == 1) first = x;
        last = x;
    }
    if (kept == 0) return false;
    MSTEP(j) = kept;
    CMIN(j) = first;
    CMAX(j) = last;
    return true;
}

// Reads the file into column j, cut to the main range; the column as it was
// when the reader fails or no point lies inside the main range.
ExtraOpen readExtraPattern(int j, const std::string& path) {
    const ColumnCopy before(j);
    if (files::OpenFormat(core::FTYPE).reader(j, path) == 0) {
        before.restore();
        return ExtraOpen::NotRead;
    }
    if (MSTEP(j) < 1 || !cutToMainRange(j)) {
        before.restore();
        return ExtraOpen::OutsideMainRange;
    }
    return ExtraOpen::Opened;
}

// The set takes the pattern just read into the next column.
void addToSet(const std::string& name) {
    PATTSLOT = 1;
    ++NMULTI;
    MULTIFILE(NMULTI) = name;
    if (NMULTI == kMultiFiles) {
        for (int k = 1; k <= core::kExtraPatterns; ++k) {
            moveColumn(k + 4, k + 5, core::kPoints);
            MULTIFILE(k) = MULTIFILE(k + 1);
        }
        NMULTI = core::kExtraPatterns;
        FITCOPYVALID = 0;  // column 5 holds another pattern
    }
    if (NMULTI == 1) {
        PFSCALE = 1.0f;
        PFZERO = 0.0f;
        patternfit::FITBKGR.fill(0.0f);
        FITCOPYVALID = 0;
    }
}

}  // namespace

ExtraOpen OpenExtraPattern(const std::string& path) {
    const ExtraOpen outcome = readExtraPattern(NMULTI + kFirstExtraColumn, path);
    if (outcome != ExtraOpen::Opened) return outcome;
    addToSet(path);
    core::ComputeAxisTables();
    return outcome;
}

bool CloseExtraPattern() {
    const int s = PATTSLOT;
    const int n = NMULTI;
    if (s < 1 || s > n) return false;
    PATTSLOT = 1;
    for (int t = s; t < n; ++t) {
        const int j = t + 4;
        MULTIFILE(t) = MULTIFILE(t + 1);
        moveColumn(j, j + 1, std::min(MSTEP(j + 1), core::kPoints));
    }
    if (s == 1) FITCOPYVALID = 0;  // column 5 lost the pattern the copy was taken of
    NMULTI = n - 1;
    if (NMULTI == 0) PATTSLOT = 0;
    core::ComputeAxisTables();
    return true;
}

bool ExtraStepDiffers() { return std::fabs(CDIF(kMainColumn) - CDIF(kFirstExtraColumn)) > kStepTolerance; }

}  // namespace multi
