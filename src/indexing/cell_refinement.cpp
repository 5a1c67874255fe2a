// The unit-cell command: the reflections of UNITCELL on the plot, and the
// least-squares refinement of the cell (and the zero) against a file of
// two-theta values with their indices.
#include <array>
#include <cmath>
#include <string>

#include "core/linear_algebra.h"
#include "core/redraw_request.h"
#include "core/state.h"
#include "indexing/cell_refinement.h"
#include "indexing/index_runs.h"
#include "indexing/reflections.h"
#include "indexing/state.h"
#include "lib/cell_geometry.h"
#include "lib/laue.h"
#include "lib/message_boxes.h"
#include "lib/paths.h"
#include "lib/strings.h"
#include "patternfit/state.h"
#include "peaks/state.h"
#include "platform/fmtio.h"
#include "window/state.h"

namespace indexing {

namespace fmt = platform::fmt;

namespace {

constexpr int kIndexUnit = 44;
constexpr int kListingUnit = 45;
constexpr int kMaxIndexLines = 1000;
constexpr int kMaxCycles = 9;
constexpr int kCellParams = 6;
constexpr int kZeroParam = 7;
constexpr int kLowestIndex = -100;
constexpr int kHighestIndex = 99;
constexpr float kConvergence = 2.0e-6f;
constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;

struct IndexLine {
    float twoTheta;
    int h, k, l;
};

void box(const char* caption, const char* text) {
    lib::ShowWarningBox(window::HWNDFRAME, caption, text);
}

// Parameter numbers of a, b, c, alpha, beta, gamma by Laue class; tied
// parameters share a number. Returns the number of cell parameters.
int cellCodes(int laueClass, std::array<int, kCellParams + 1>& code) {
    static const int table[][kCellParams] = {
        {1, 2, 3, 4, 5, 6},  // 1bar
        {1, 2, 3, 4, 0, 0},  // 2/m-a
        {1, 2, 3, 0, 4, 0},  // 2/m-b
        {1, 2, 3, 0, 0, 4},  // 2/m-c
        {1, 2, 3, 0, 0, 0},  // mmm
        {1, 1, 2, 0, 0, 0},  // tetragonal, hexagonal axes
        {1, 1, 1, 2, 2, 2},  // rhombohedral axes
        {1, 1, 1, 0, 0, 0},  // cubic
    };
    int row = 0;
    switch (laueClass) {
    case 2: row = 1; break;
    case 3: row = 2; break;
    case 4: row = 3; break;
    case 5: row = 4; break;
    case 6: case 7: case 8: case 10: case 11: case 13: case 14: row = 5; break;
    case 9: case 12: row = 6; break;
    case 15: case 16: row = 7; break;
    default: row = 0; break;
    }
    int npar = 0;
    for (int k = 0; k < kCellParams; ++k) {
        code[k + 1] = table[row][k];
        if (code[k + 1] > npar) npar = code[k + 1];
    }
    return npar;
}

// 1/d of (h, k, l) from the direct metric G (q^2 = h' G^-1 h), and its
// derivatives by the cell from the routine the whole-pattern fit uses. False
// when the cell has no volume.
bool inverseSpacing(const lib::Cell& cell, int laueClass, int h, int k, int l, double& q,
                    std::array<double, kCellParams>& der) {
    const double a = cell[0], b = cell[1], c = cell[2];
    const double ca = std::cos(cell[3] * kRadiansPerDegree), cb = std::cos(cell[4] * kRadiansPerDegree),
                 cg = std::cos(cell[5] * kRadiansPerDegree);
    const double g[3][3] = {{a * a, a * b * cg, a * c * cb}, {a * b * cg, b * b, b * c * ca}, {a * c * cb, b * c * ca, c * c}};
    const double det = g[0][0] * (g[1][1] * g[2][2] - g[1][2] * g[2][1]) -
                       g[0][1] * (g[1][0] * g[2][2] - g[1][2] * g[2][0]) +
                       g[0][2] * (g[1][0] * g[2][1] - g[1][1] * g[2][0]);
    if (!(det > 0.0)) return false;
    double inv[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            const int i1 = (j + 1) % 3, i2 = (j + 2) % 3, j1 = (i + 1) % 3, j2 = (i + 2) % 3;
            inv[i][j] = (g[i1][j1] * g[i2][j2] - g[i1][j2] * g[i2][j1]) / det;
        }
    const double hkl[3] = {static_cast<double>(h), static_cast<double>(k), static_cast<double>(l)};
    double q2 = 0.0;
    for (int i = 0; i < 3; ++i) q2 += hkl[i] * (inv[i][0] * hkl[0] + inv[i][1] * hkl[1] + inv[i][2] * hkl[2]);
    if (!(q2 > 0.0)) return false;
    q = std::sqrt(q2);
    std::int32_t packed = 0;
    lib::PackHklIndex(h, k, l, packed);
    std::array<float, kCellParams> d{};
    // A class outside 1..16 refines every cell parameter, as 1bar does.
    const int cls = laueClass >= 1 && laueClass <= lib::kLaueClassCount ? laueClass : lib::kLaue1bar;
    lib::CellDSpacingDerivatives(cls, packed, cell, d);
    for (int i = 0; i < kCellParams; ++i) der[i] = d[i];
    return true;
}

int readIndexFile(std::array<IndexLine, kMaxIndexLines>& lines) {
    int n = 0;
    std::string line;
    while (fmt::ReadLine(kIndexUnit, line) == fmt::Ok) {
        line = line.substr(0, lib::kLineLength);
        int empty = 0;
        lib::CleanNumberLine(line, empty);
        if (empty == 1 || lib::fieldText(line).empty()) break;
        IndexLine entry{0.0f, 0, 0, 0};
        if (fmt::ReadText(line, "(f15.0,3i5)", {entry.twoTheta, entry.h, entry.k, entry.l}) != fmt::Ok) break;
        if (n == kMaxIndexLines) {
            fmt::WriteLine(kListingUnit, " More than 1000 lines: the first 1000 are refined");
            break;
        }
        lines[n++] = entry;
    }
    return n;
}

void agreementLine(float r, float rw, float s) {
    fmt::Write(kListingUnit, "('  R  =',f10.5,'  Rw =',f10.5,'  S  =',f10.5)", {r, rw, s});
}

}  // namespace

void RefineUnitCell() {
    if (fmt::Open(kIndexUnit, lib::fieldText(INDEXFILE), fmt::Mode::Read) != fmt::Ok) {
        box("File Error", "Error opening index file");
        return;
    }
    if (fmt::Open(kListingUnit, lib::fieldText(INDEXOUTFILE), fmt::Mode::Write) != fmt::Ok) {
        fmt::Close(kIndexUnit);
        box("File Error", "Error opening output file");
        return;
    }
    static std::array<IndexLine, kMaxIndexLines> lines;
    const int read = readIndexFile(lines);
    fmt::Close(kIndexUnit);
    if (read == 0) {
        fmt::Close(kListingUnit);
        box("File Error", "No lines read from index file");
        return;
    }
    // Lines that no cell can index are left out, each named in the listing.
    int n = 0;
    for (int i = 0; i < read; ++i) {
        const IndexLine& e = lines[i];
        const bool inRange = e.h >= kLowestIndex && e.h <= kHighestIndex && e.k >= kLowestIndex &&
                             e.k <= kHighestIndex && e.l >= kLowestIndex && e.l <= kHighestIndex;
        if (!inRange || (e.h == 0 && e.k == 0 && e.l == 0)) {
            fmt::Write(kListingUnit, "(a,3i5,f10.4)", {" Skipped, index 000 or outside -100..99:", e.h, e.k, e.l,
                                                       e.twoTheta});
            continue;
        }
        lines[n++] = e;
    }

    std::array<int, kCellParams + 1> code{};
    int npar = cellCodes(LAUECLASS, code);
    int zeroCode = 0;
    if (UCREFZERO == 1) zeroCode = ++npar;
    std::array<float, kCellParams + 1> esd{};
    float zeroEsd = 0.0f;
    const float lambda = core::CWAV(1);
    static core::Matrix64 bb;
    float r = 0.0f, rw = 0.0f, s = 0.0f, previousRw = 100.0f;
    bool skippedNoted = false;
    for (int cycle = 1; cycle <= kMaxCycles; ++cycle) {
        std::array<double, kZeroParam + 1> vi{};
        std::array<std::array<double, kZeroParam + 1>, kZeroParam + 1> aa{};
        double s1 = 0.0, s2 = 0.0, s3 = 0.0, s4 = 0.0;
        int used = 0;
        lib::Cell cell{};
        for (int k = 1; k <= kCellParams; ++k) cell[k - 1] = UNITCELL(k);
        for (int i = 0; i < n; ++i) {
            const IndexLine& e = lines[i];
            double q = 0.0;
            std::array<double, kCellParams> der{};
            const bool ok = inverseSpacing(cell, LAUECLASS, e.h, e.k, e.l, q, der);
            const double arg = 0.5 * q * lambda;
            if (!ok || !(arg < 1.0)) {
                if (!skippedNoted)
                    fmt::Write(kListingUnit, "(a,3i5,f10.4)",
                               {" Skipped, no two-theta for this cell:", e.h, e.k, e.l, e.twoTheta});
                continue;
            }
            ++used;
            // The zero is added to an observed angle to give the true one.
            const float calc = static_cast<float>(114.59156 * std::asin(arg)) - patternfit::FITZERO;
            const float delta = e.twoTheta - calc;
            s1 += std::fabs(delta);
            s2 += e.twoTheta;
            s3 += static_cast<double>(delta) * delta;
            s4 += static_cast<double>(e.twoTheta) * e.twoTheta;
            fmt::Write(kListingUnit, "(3i5,3f10.4)", {e.h, e.k, e.l, e.twoTheta, calc, delta});
            const double g = 57.29578 * lambda / std::sqrt(1.0 - 0.25 * lambda * lambda * q * q);
            std::array<double, kZeroParam + 1> ve{};
            for (int k = 1; k <= kCellParams; ++k)
                if (code[k] != 0) ve[code[k]] += g * der[k - 1];
            if (zeroCode != 0) ve[zeroCode] = -1.0;
            for (int p = 1; p <= npar; ++p) {
                vi[p] += ve[p] * delta;
                for (int q2 = 1; q2 <= npar; ++q2) aa[p][q2] += ve[p] * ve[q2];
            }
        }
        skippedNoted = true;
        r = s2 > 0.0 ? static_cast<float>(s1 / s2) : 0.0f;
        rw = s4 > 0.0 ? static_cast<float>(std::sqrt(s3 / s4)) : 0.0f;
        s = used > npar ? static_cast<float>(std::sqrt(s3 / (used - npar))) : 0.0f;
        if (cycle == 1 && used <= npar)
            fmt::WriteLine(kListingUnit, " No more lines than parameters: S and the deviations are set to 0");
        if (std::fabs(rw - previousRw) <= kConvergence) break;
        previousRw = rw;
        fmt::WriteLine(kListingUnit, "");
        agreementLine(r, rw, s);
        fmt::WriteLine(kListingUnit, "");
        if (cycle == kMaxCycles) break;
        for (int p = 1; p <= npar; ++p)
            for (int q2 = 1; q2 <= npar; ++q2) bb(p, q2) = aa[p][q2];
        if (used == 0 || core::InvertNormalMatrix(bb, npar) < 0) {
            box("Error", "Matrix inversion error");
            fmt::Close(kListingUnit);
            return;
        }
        for (int p = 1; p <= npar; ++p) {
            double shift = 0.0;
            for (int q2 = 1; q2 <= npar; ++q2) shift += bb(p, q2) * vi[q2];
            const float sd = static_cast<float>(std::sqrt(std::fabs(bb(p, p)))) * s;
            for (int k = 1; k <= kCellParams; ++k)
                if (code[k] == p) {
                    UNITCELL(k) += static_cast<float>(shift);
                    esd[k] = sd;
                }
            if (p == zeroCode) {
                patternfit::FITZERO += static_cast<float>(shift);
                zeroEsd = sd;
            }
        }
    }
    fmt::WriteLine(kListingUnit, "  Direct cell:");
    fmt::WriteLine(kListingUnit, "");
    fmt::Write(kListingUnit, "('  a = ',f10.6,'  b = ',f10.6,'  c = ',f10.6)", {UNITCELL(1), UNITCELL(2), UNITCELL(3)});
    fmt::Write(kListingUnit, "(3f16.6)", {esd[1], esd[2], esd[3]});
    fmt::WriteLine(kListingUnit, "");
    fmt::Write(kListingUnit, "(' al = ',f10.6,' be = ',f10.6,' ga = ',f10.6)", {UNITCELL(4), UNITCELL(5), UNITCELL(6)});
    fmt::Write(kListingUnit, "(3f16.6)", {esd[4], esd[5], esd[6]});
    fmt::WriteLine(kListingUnit, "");
    fmt::Write(kListingUnit, "(' Two-theta-zero :',f10.6)", {patternfit::FITZERO});
    fmt::Write(kListingUnit, "(17x,f10.6)", {zeroEsd});
    fmt::WriteLine(kListingUnit, "");
    agreementLine(r, rw, s);
    fmt::Close(kListingUnit);
}

void CalculateUnitCell() {
    lib::Cell cell{};
    for (int k = 1; k <= kCellParams; ++k) {
        patternfit::FITCELL(k) = UNITCELL(k);
        cell[k - 1] = UNITCELL(k);
    }
    float wavelength = core::CWAV(1);
    int centering = CENTERING;
    peaks::NPEAKS = GenerateReflections(cell, wavelength, centering, LAUECLASS);
    core::requestPatternPlot();
}

}  // namespace indexing
