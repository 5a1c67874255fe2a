/*
 * Lists the lattice reflections of a cell between the two-theta limits CMIN(1) and CMAX(1) and
 * leaves them in PEAKS by rising angle. The cell becomes a reciprocal metric, a pass over h, k, l
 * packs each accepted triple into one integer, and sorting those integers turns equivalents into
 * runs whose length is the multiplicity. Lines that lie too close together are then merged. The
 * caller has to store the returned count, and the work tables are static, so calls must not
 * overlap.
 */
#include "indexing/reflections.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/state.h"
#include "lib/laue.h"
#include "lib/sorting.h"
#include "lib/table.h"
#include "lib/units.h"
#include "peaks/state.h"
#include "platform/fmtio.h"

namespace indexing {

namespace fmt = platform::fmt;

namespace {

constexpr int kPackOffset = 50;
constexpr int kReflectionRows = 5;  // two-theta, h, k, l, multiplicity

enum Centering { kP = 1, kA, kB, kC, kF, kI, kR };

// Two decimal digits per index, so equality of integers is equality of triples. This holds for
// indices from -50 to 49, which is why kMaxIndex is 49. Example: (1, 0, -2) gives 51 + 5000 +
// 480000 = 485051, and unpack takes it apart again.
int pack(int h, int k, int l) {
    return (h + kPackOffset) + 100 * (k + kPackOffset) + 10000 * (l + kPackOffset);
}

void unpack(int p, int& h, int& k, int& l) {
    h = p % 100 - kPackOffset;
    k = (p / 100) % 100 - kPackOffset;
    l = p / 10000 - kPackOffset;
}

int nint(float x) {
    return static_cast<int>(std::lround(x));
}

struct Metric {
    float a, b, c, d, e, f;  // sin^2(theta) / lambda^2 = A h^2 + B k^2 + C l^2 + D hk + E hl + F kl
    float s2(int h, int k, int l) const {
        const float fh = static_cast<float>(h), fk = static_cast<float>(k), fl = static_cast<float>(l);
        return a * fh * fh + b * fk * fk + c * fl * fl + d * fh * fk + e * fh * fl + f * fk * fl;
    }
};

// One generation pass; false when it filled kMaxTriples.
bool generate(const lib::Cell& cell, const Metric& m, int centering, int laueClass, float s2min, float s2max,
              std::array<int, kMaxTriples>& packed, int& n) {
    // 1/d is 2 sin(theta)/lambda. No reflection has |h| above a/dmin, so the factor 1.5 is margin,
    // and the cap keeps the indices packable.
    const float inverseDmin = 2.0f * std::sqrt(s2max);
    const int hmax = std::min(nint(1.5f * cell[0] * inverseDmin), kMaxIndex);
    const int kmax = std::min(nint(1.5f * cell[1] * inverseDmin), kMaxIndex);
    const int lmax = std::min(nint(1.5f * cell[2] * inverseDmin), kMaxIndex);
    n = 0;
    for (int h = -hmax; h <= hmax; ++h)
        for (int k = -kmax; k <= kmax; ++k)
            for (int l = -lmax; l <= lmax; ++l) {
                if (h == 0 && k == 0 && l == 0) continue;
                if (!lib::CenteringAllows(centering, h, k, l)) continue;
                const float s2 = m.s2(h, k, l);
                if (s2 < s2min || s2 > s2max) continue;
                int rh = h, rk = k, rl = l;
                lib::StandardizeHklForLaueClass(rh, rk, rl, laueClass);
                // Stops with 4999 triples stored; n and the array stay usable for a caller that
                // gives up narrowing.
                if (n == kMaxTriples - 1) return false;
                packed[n++] = pack(rh, rk, rl);
            }
    return true;
}

}  // namespace

int GenerateReflections(const lib::Cell& cell, float& wavelength, int& centering, int laueClass) {
    const float ca = std::cos(cell[3] / lib::kDegreesPerRadian), cb = std::cos(cell[4] / lib::kDegreesPerRadian),
                cg = std::cos(cell[5] / lib::kDegreesPerRadian);
    const float sa = std::sin(cell[3] / lib::kDegreesPerRadian), sb = std::sin(cell[4] / lib::kDegreesPerRadian),
                sg = std::sin(cell[5] / lib::kDegreesPerRadian);
    const float abc = cell[0] * cell[1] * cell[2];
    // Four times the squared cell volume. Impossible angles make it zero or negative, and the
    // negated test below also catches NaN. Example: a cubic cell of 10 gives 4000000 and A = 10000
    // / 4000000 = 0.0025, which is 1/(4 a^2).
    const float q = 4.0f * abc * abc * (1.0f - ca * ca - cb * cb - cg * cg + 2.0f * ca * cb * cg);
    if (!(q > 0.0f)) return 0;
    const float a = cell[0], b = cell[1], c = cell[2];
    Metric m{};
    m.a = (b * c * sa) * (b * c * sa) / q;
    m.b = (c * a * sb) * (c * a * sb) / q;
    m.c = (a * b * sg) * (a * b * sg) / q;
    m.d = 2.0f * a * b * c * c * (ca * cb - cg) / q;
    m.e = 2.0f * a * b * b * c * (ca * cg - cb) / q;
    m.f = 2.0f * a * a * b * c * (cb * cg - ca) / q;
    // Equal angles mean rhombohedral axes, whose cell is already primitive; hexagonal axes (90,
    // 90, 120) keep the R condition.
    if (centering == kR && ca == cb && cb == cg) centering = kP;
    if (wavelength <= 0.0f) wavelength = lib::kFallbackWavelength;

    const float lo = std::sin(core::CMIN(1) / 2.0f / lib::kDegreesPerRadian) / wavelength;
    const float hi = std::sin(core::CMAX(1) / 2.0f / lib::kDegreesPerRadian) / wavelength;
    const float s2min = lo * lo;
    float s2max = hi * hi;
    static std::array<int, kMaxTriples> packed;
    int n = 0;
    int halvings = 0;
    while (!generate(cell, m, centering, laueClass, s2min, s2max, packed, n)) {
        if (halvings == kMaxRangeHalvings) {
            fmt::WriteLine(fmt::Console, " Too many reflections: the range could not be narrowed further");
            break;
        }
        ++halvings;
        // Only the upper limit moves, so high-angle reflections are given up first. With s2min 0
        // and s2max 0.4 the next pass ends at 0.2 and starts its list afresh.
        s2max = (s2min + s2max) / 2.0f;
    }
    lib::ShellSortIntegers(packed.data(), n);

    static lib::Table<float, kReflectionRows, kMaxTriples> twoth;
    int cols = 0;
    for (int i = 0; i < n;) {
        int j = i;
        while (j < n && packed[j] == packed[i]) ++j;
        int h = 0, k = 0, l = 0;
        unpack(packed[i], h, k, l);
        ++cols;
        // The clamp keeps rounding near 180 degrees from pushing the argument of asin above 1.
        twoth(1, cols) = 2.0f * lib::kDegreesPerRadian * std::asin(std::min(1.0f, wavelength * std::sqrt(m.s2(h, k, l))));
        twoth(2, cols) = static_cast<float>(h);
        twoth(3, cols) = static_cast<float>(k);
        twoth(4, cols) = static_cast<float>(l);
        twoth(5, cols) = static_cast<float>(j - i);
        i = j;
    }
    if (cols > 1) lib::SortMatrixColumns(twoth, kReflectionRows, cols, 1);

    fmt::Write(fmt::Console, "(2i5)", {n, cols});
    for (int j = 1; j <= cols; ++j)
        fmt::Write(fmt::Console, "(f10.3,4i5)",
                   {twoth(1, j), nint(twoth(2, j)), nint(twoth(3, j)), nint(twoth(4, j)), nint(twoth(5, j))});

    int kept = 0;
    float last = 0.0f;
    for (int j = 1; j <= cols && kept < peaks::kMaxPeaks; ++j) {
        // The distance is taken from the last line kept, not from the last one seen. With CDIF(1)
        // = 0.05, lines at 20.00, 20.04 and 20.08 leave the first and the third.
        if (kept > 0 && !(twoth(1, j) - last > core::CDIF(1))) continue;
        last = twoth(1, j);
        ++kept;
        for (int r = 1; r <= 4; ++r) peaks::PEAKS(r, kept) = twoth(r, j);
    }
    return kept;
}

}  // namespace indexing
