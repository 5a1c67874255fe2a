/*
 * Builds the peak list from the unit cell. The cell is first forced into its Laue class, then
 * index triples whose squared sin(theta)/lambda lies in the fit range are folded onto one standard
 * triple per set of equivalents, counted and sorted. Triples travel as packed integers, so that
 * one sort brings equivalents together, then as five-row columns ordered by two-theta. Cell,
 * centering, wavelength and range come from global state, and the first three may be changed
 * there. AssignProfiles relies on the ascending order of the finished list.
 */
#include "patternfit/reflections.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/state.h"
#include "indexing/state.h"
#include "lib/laue.h"
#include "lib/sorting.h"
#include "lib/units.h"
#include "patternfit/fit_steps.h"
#include "patternfit/state.h"
#include "peaks/peak_list_edit.h"
#include "peaks/state.h"
#include "platform/fmtio.h"

namespace patternfit {

namespace {

constexpr int kTwoThetaRows = 5;  // two-theta, h, k, l, multiplicity

// Equivalent reflections share one spacing only if the cell obeys its Laue class, so dependent
// values are overwritten from a and alpha or with fixed angles: for kLaue4m, a = 5 and b = 6
// become a = b = 5. Classes not listed keep all six values.
void constrainCell() {
    auto& c = FITCELL;
    switch (indexing::LAUECLASS) {
        case lib::kLaue2mA: c(5) = c(6) = 90.0f; break;
        case lib::kLaue2mB: c(4) = c(6) = 90.0f; break;
        case lib::kLaue2mC: c(4) = c(5) = 90.0f; break;
        case lib::kLaueMmm: c(4) = c(5) = c(6) = 90.0f; break;
        case lib::kLaue4m:
        case lib::kLaue4mmm:
            c(2) = c(1);
            c(4) = c(5) = c(6) = 90.0f;
            break;
        case lib::kLaue3barH:
        case lib::kLaue3m1H:
        case lib::kLaue31mH:
        case lib::kLaue6m:
        case lib::kLaue6mmm:
            c(2) = c(1);
            c(4) = c(5) = 90.0f;
            c(6) = 120.0f;
            break;
        case lib::kLaue3barR:
        case lib::kLaue3mR:
            c(2) = c(3) = c(1);
            c(5) = c(6) = c(4);
            break;
        case lib::kLaueM3:
        case lib::kLaueM3m:
            c(2) = c(3) = c(1);
            c(4) = c(5) = c(6) = 90.0f;
            break;
        default: break;
    }
}

// No index in range exceeds edge / d, so the factor 1.5 is pure margin: edge 10 and s = 1.288 give
// 19.3, hence 19, where 12 would do. The cap is tested before rounding, so a huge limit never
// reaches the integer conversion.
int indexLimit(float edge, float s) {
    const float limit = 1.5f * edge * s;
    if (!(limit < static_cast<float>(kMaxIndex))) return kMaxIndex;  // also a limit that is not a number
    return static_cast<int>(std::lround(limit));
}

}  // namespace

int AssignReflections(int& count) {
    constrainCell();
    ShowProgress("Laueclass found");

    const float a = FITCELL(1), b = FITCELL(2), c = FITCELL(3);
    const float ca = std::cos(FITCELL(4) / lib::kDegreesPerRadian), sa = std::sin(FITCELL(4) / lib::kDegreesPerRadian);
    const float cb = std::cos(FITCELL(5) / lib::kDegreesPerRadian), sb = std::sin(FITCELL(5) / lib::kDegreesPerRadian);
    const float cg = std::cos(FITCELL(6) / lib::kDegreesPerRadian), sg = std::sin(FITCELL(6) / lib::kDegreesPerRadian);
    // Four times the squared cell volume. Dividing by it makes q equal 1 / (4 d^2), which is the
    // square of sin(theta)/lambda: a cubic cell of edge 10 gives qa = 0.0025.
    const float s = 4.0f * (a * b * c) * (a * b * c) * (1.0f - ca * ca - cb * cb - cg * cg + 2.0f * ca * cb * cg);
    // Written as a negation so that a NaN from a bad cell also stops here, as do three angles that
    // cannot close a cell.
    if (!(s > 0.0f)) return 0;
    const float qa = (b * c * sa) * (b * c * sa) / s;
    const float qb = (a * c * sb) * (a * c * sb) / s;
    const float qc = (a * b * sg) * (a * b * sg) / s;
    const float qd = 2.0f * a * b * c * c * (ca * cb - cg) / s;
    const float qe = 2.0f * a * b * b * c * (ca * cg - cb) / s;
    const float qf = 2.0f * a * a * b * c * (cb * cg - ca) / s;
    auto q = [&](int h, int k, int l) {
        const float fh = static_cast<float>(h), fk = static_cast<float>(k), fl = static_cast<float>(l);
        return qa * fh * fh + qb * fk * fk + qc * fl * fl + qd * fh * fk + qe * fh * fl + qf * fk * fl;
    };
    ShowProgress("Cell conversion done");

    // The exact comparison works because constrainCell copies one angle into the others where they
    // must agree, and equal angles give identical cosines. The new centering stays in the global
    // setting.
    if (indexing::CENTERING == 7 && ca == cb && cb == cg) indexing::CENTERING = 1;
    if (core::CWAV(1) <= 0.0f) core::CWAV(1) = lib::kFallbackWavelength;
    const float wave = core::CWAV(1);
    // The limits are put in the same units as q: at wavelength 1.5, two-theta 5 to 150 becomes q
    // from about 0.00085 to 0.415.
    const float sMin = std::sin(LSMIN2TH / 2.0f / lib::kDegreesPerRadian) / wave;
    const float sMax = std::sin(LSMAX2TH / 2.0f / lib::kDegreesPerRadian) / wave;
    const float qMin = sMin * sMin;
    float qMax = sMax * sMax;

    // About 2.4 MB together: kept off the stack.
    static std::vector<int> packIndex(kMaxReflections);
    // Both buffers outlive the call, so two calls must not overlap. Old contents do no harm, since
    // only elements written in this call are read.
    static std::vector<float> twoTheta(static_cast<std::size_t>(kTwoThetaRows) * kMaxReflections);

    int n = 0;
    for (int pass = 0;; ++pass) {
        // A full buffer restarts the generation with the upper limit moved halfway to the lower
        // one, which gives up high angles first: qMin 0.01 and qMax 0.09 give 0.05, then 0.03.
        if (pass > 0) qMax = 0.5f * (qMin + qMax);
        const float inverseD = 2.0f * std::sqrt(qMax);
        const int hMax = indexLimit(a, inverseD), kMax = indexLimit(b, inverseD), lMax = indexLimit(c, inverseD);
        ShowProgress("Limits found");
        n = 0;
        bool full = false;
        // Both signs of every index are run through, because the multiplicity is obtained by
        // counting triples, not from a table.
        for (int h = -hMax; h <= hMax && !full; ++h)
            for (int k = -kMax; k <= kMax && !full; ++k)
                for (int l = -lMax; l <= lMax; ++l) {
                    if (h == 0 && k == 0 && l == 0) continue;
                    if (!lib::CenteringAllows(indexing::CENTERING, h, k, l)) continue;
                    const float ql = q(h, k, l);
                    if (!(ql >= qMin && ql <= qMax)) continue;
                    // Copies are standardized so that the loop counters stay as they are.
                    int sh = h, sk = k, sl = l;
                    lib::StandardizeHklForLaueClass(sh, sk, sl, indexing::LAUECLASS);
                    lib::PackHklIndex(sh, sk, sl, packIndex[static_cast<std::size_t>(n)]);
                    // Tested after storing, so the next write stays inside the buffer. A pass that
                    // yields exactly kMaxReflections triples also counts as full.
                    if (++n == kMaxReflections) {
                        full = true;
                        break;
                    }
                }
        if (!full) break;
        if (pass == kMaxRangeHalvings) {
            // The range has collapsed onto its lower end: keep what one pass gave.
            platform::fmt::Write(platform::fmt::Console, "(a,i3,a)",
                                 {" Reflection list still full after", kMaxRangeHalvings,
                                  " narrowings of the range: list cut off"});
            break;
        }
    }

    ShowProgress("Before first sorting");
    // Equal codes must be adjacent, since the loop below takes each run of them as one peak and
    // its length as the multiplicity: six equal codes give 6.
    lib::ShellSortIntegers(packIndex.data(), n);
    int entries = 0;
    for (int i = 0; i < n;) {
        int j = i;
        while (j < n && packIndex[static_cast<std::size_t>(j)] == packIndex[static_cast<std::size_t>(i)]) ++j;
        int h = 0, k = 0, l = 0;
        lib::UnpackHklIndex(h, k, l, packIndex[static_cast<std::size_t>(i)]);
        float* column = &twoTheta[static_cast<std::size_t>(kTwoThetaRows) * static_cast<std::size_t>(entries)];
        // Rounding may carry the sine a hair past 1 at two-theta 180.
        column[0] = lib::kTwoThetaDegreesPerRadian * std::asin(std::min(wave * std::sqrt(q(h, k, l)), 1.0f));
        column[1] = static_cast<float>(h);
        column[2] = static_cast<float>(k);
        column[3] = static_cast<float>(l);
        column[4] = static_cast<float>(j - i);
        ++entries;
        i = j;
    }
    ShowProgress("Before second sorting");
    // Sorting comes before the peak count is set, so that a list too long for PEAKS loses its
    // highest angles.
    lib::SortMatrixColumns(twoTheta.data(), kTwoThetaRows, kTwoThetaRows, entries, 1);

    // The count may be capped here, so the copy loop runs to NPEAKS and not to entries.
    peaks::SetPeakCount(entries);
    for (int i = 1; i <= peaks::NPEAKS; ++i) {
        const float* column = &twoTheta[static_cast<std::size_t>(kTwoThetaRows) * static_cast<std::size_t>(i - 1)];
        peaks::PEAKS(1, i) = column[0];
        for (int r = 2; r <= 6; ++r) peaks::PEAKS(r, i) = 0.0f;
        int code = 0;
        // The indices passed through the float columns and are rounded back to integers before
        // packing.
        lib::PackHklIndex(static_cast<int>(std::lround(column[1])), static_cast<int>(std::lround(column[2])),
                          static_cast<int>(std::lround(column[3])), code);
        peaks::PEAKS(7, i) = static_cast<float>(code);
        peaks::PEAKS(8, i) = column[4];
    }
    count = peaks::NPEAKS;
    platform::fmt::Write(platform::fmt::Console, "(a,i5)", {"No of peaks:", peaks::NPEAKS});
    return 0;
}

}  // namespace patternfit
