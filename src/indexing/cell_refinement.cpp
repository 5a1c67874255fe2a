// The reflections of UNITCELL as the peak list, and the least-squares
// refinement of the cell (and the zero) against a file of two-theta values
// with their indices.
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/linear_algebra.h"
#include "core/state.h"
#include "indexing/cell_refinement.h"
#include "indexing/reflections.h"
#include "indexing/state.h"
#include "lib/cell_geometry.h"
#include "lib/laue.h"
#include "lib/paths.h"
#include "lib/strings.h"
#include "patternfit/state.h"
#include "peaks/peak_list_edit.h"
#include "platform/fmtio.h"

namespace indexing {

namespace fmt = platform::fmt;

namespace {

constexpr int kIndexUnit = 44;
constexpr int kListingUnit = 45;
constexpr int kMaxIndexLines = 1000;
constexpr int kMaxCycles = 9;
constexpr int kZeroParam = 7;
constexpr int kLowestIndex = -100;
constexpr int kHighestIndex = 99;
constexpr float kConvergence = 2.0e-6f;
constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;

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

// What the index file gave: the lines to refine against, those that no cell
// can index, and whether lines past the capacity were dropped.
struct IndexFile {
    std::vector<IndexLine> lines;
    std::vector<IndexLine> rejected;
    bool truncated = false;
};

// Reads INDEXFILE up to the first empty or unreadable record; false when it
// cannot be opened. An index 000 or one outside -100..99 indexes nothing.
bool readIndexFile(IndexFile& file) {
    if (fmt::Open(kIndexUnit, lib::fieldText(INDEXFILE), fmt::Mode::Read) != fmt::Ok) return false;
    std::string line;
    int count = 0;
    while (fmt::ReadLine(kIndexUnit, line) == fmt::Ok) {
        line = line.substr(0, lib::kLineLength);
        int empty = 0;
        lib::CleanNumberLine(line, empty);
        if (empty == 1 || lib::fieldText(line).empty()) break;
        IndexLine entry{0.0f, 0, 0, 0};
        if (fmt::ReadText(line, "(f15.0,3i5)", {entry.twoTheta, entry.h, entry.k, entry.l}) != fmt::Ok) break;
        if (count == kMaxIndexLines) {
            file.truncated = true;
            break;
        }
        ++count;
        const bool inRange = entry.h >= kLowestIndex && entry.h <= kHighestIndex && entry.k >= kLowestIndex &&
                             entry.k <= kHighestIndex && entry.l >= kLowestIndex && entry.l <= kHighestIndex;
        const bool indexes = inRange && !(entry.h == 0 && entry.k == 0 && entry.l == 0);
        (indexes ? file.lines : file.rejected).push_back(entry);
    }
    fmt::Close(kIndexUnit);
    return true;
}

void agreementLine(float r, float rw, float s) {
    fmt::Write(kListingUnit, "('  R  =',f10.5,'  Rw =',f10.5,'  S  =',f10.5)", {r, rw, s});
}

// The listing: what reading left out, each cycle's lines and agreement (a
// line without a two-theta is named in the first cycle only), and the cell
// with its deviations unless the matrix could not be inverted.
void printRefinement(const IndexFile& file, const CellRefinementResult& result) {
    if (file.truncated) fmt::WriteLine(kListingUnit, " More than 1000 lines: the first 1000 are refined");
    for (const IndexLine& e : file.rejected)
        fmt::Write(kListingUnit, "(a,3i5,f10.4)", {" Skipped, index 000 or outside -100..99:", e.h, e.k, e.l,
                                                   e.twoTheta});
    float r = 0.0f, rw = 0.0f, s = 0.0f;
    for (std::size_t cycle = 0; cycle < result.cycles.size(); ++cycle) {
        const RefinementCycle& record = result.cycles[cycle];
        for (const LineOutcome& o : record.outcomes) {
            const IndexLine& e = o.line;
            if (o.calculated)
                fmt::Write(kListingUnit, "(3i5,3f10.4)", {e.h, e.k, e.l, e.twoTheta, o.calc, o.delta});
            else if (cycle == 0)
                fmt::Write(kListingUnit, "(a,3i5,f10.4)",
                           {" Skipped, no two-theta for this cell:", e.h, e.k, e.l, e.twoTheta});
        }
        r = record.r;
        rw = record.rw;
        s = record.s;
        if (cycle == 0 && record.used <= result.parameters)
            fmt::WriteLine(kListingUnit, " No more lines than parameters: S and the deviations are set to 0");
        if (record.converged) break;
        fmt::WriteLine(kListingUnit, "");
        agreementLine(r, rw, s);
        fmt::WriteLine(kListingUnit, "");
    }
    if (result.singular) return;
    const lib::Cell& cell = result.cell;
    const auto& esd = result.esd;
    fmt::WriteLine(kListingUnit, "  Direct cell:");
    fmt::WriteLine(kListingUnit, "");
    fmt::Write(kListingUnit, "('  a = ',f10.6,'  b = ',f10.6,'  c = ',f10.6)", {cell[0], cell[1], cell[2]});
    fmt::Write(kListingUnit, "(3f16.6)", {esd[1], esd[2], esd[3]});
    fmt::WriteLine(kListingUnit, "");
    fmt::Write(kListingUnit, "(' al = ',f10.6,' be = ',f10.6,' ga = ',f10.6)", {cell[3], cell[4], cell[5]});
    fmt::Write(kListingUnit, "(3f16.6)", {esd[4], esd[5], esd[6]});
    fmt::WriteLine(kListingUnit, "");
    fmt::Write(kListingUnit, "(' Two-theta-zero :',f10.6)", {result.zero});
    fmt::Write(kListingUnit, "(17x,f10.6)", {result.zeroEsd});
    fmt::WriteLine(kListingUnit, "");
    agreementLine(r, rw, s);
}

}  // namespace

// Gauss-Newton on two-theta: the cell parameters that the Laue class leaves free
// (tied ones share a shift), and the zero when asked, until Rw settles or
// the cycles run out. The zero is added to an observed angle to give the
// true one.
CellRefinementResult refineCell(const std::vector<IndexLine>& lines, const lib::Cell& start, float startZero,
                                float lambda, int laueClass, bool refineZero) {
    CellRefinementResult result;
    result.cell = start;
    result.zero = startZero;
    std::array<int, kCellParams + 1> code{};
    int npar = cellCodes(laueClass, code);
    int zeroCode = 0;
    if (refineZero) zeroCode = ++npar;
    result.parameters = npar;
    // The inversion works in 1030 by 1030 storage: too large for the stack.
    const auto normal = std::make_unique<core::Matrix64>();
    core::Matrix64& bb = *normal;
    float previousRw = 100.0f;
    for (int cycle = 1; cycle <= kMaxCycles; ++cycle) {
        RefinementCycle& record = result.cycles.emplace_back();
        std::array<double, kZeroParam + 1> vi{};
        std::array<std::array<double, kZeroParam + 1>, kZeroParam + 1> aa{};
        double s1 = 0.0, s2 = 0.0, s3 = 0.0, s4 = 0.0;
        for (const IndexLine& e : lines) {
            double q = 0.0;
            std::array<double, kCellParams> der{};
            const bool ok = inverseSpacing(result.cell, laueClass, e.h, e.k, e.l, q, der);
            const double arg = 0.5 * q * lambda;
            if (!ok || !(arg < 1.0)) {
                record.outcomes.push_back({e, false, 0.0f, 0.0f});
                continue;
            }
            ++record.used;
            const float calc = static_cast<float>(114.59156 * std::asin(arg)) - result.zero;
            const float delta = e.twoTheta - calc;
            s1 += std::fabs(delta);
            s2 += e.twoTheta;
            s3 += static_cast<double>(delta) * delta;
            s4 += static_cast<double>(e.twoTheta) * e.twoTheta;
            record.outcomes.push_back({e, true, calc, delta});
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
        const int used = record.used;
        record.r = s2 > 0.0 ? static_cast<float>(s1 / s2) : 0.0f;
        record.rw = s4 > 0.0 ? static_cast<float>(std::sqrt(s3 / s4)) : 0.0f;
        record.s = used > npar ? static_cast<float>(std::sqrt(s3 / (used - npar))) : 0.0f;
        if (std::fabs(record.rw - previousRw) <= kConvergence) {
            record.converged = true;
            break;
        }
        previousRw = record.rw;
        if (cycle == kMaxCycles) break;
        for (int p = 1; p <= npar; ++p)
            for (int q2 = 1; q2 <= npar; ++q2) bb(p, q2) = aa[p][q2];
        if (used == 0 || core::InvertNormalMatrix(bb, npar) < 0) {
            result.singular = true;
            break;
        }
        for (int p = 1; p <= npar; ++p) {
            double shift = 0.0;
            for (int q2 = 1; q2 <= npar; ++q2) shift += bb(p, q2) * vi[q2];
            const float sd = static_cast<float>(std::sqrt(std::fabs(bb(p, p)))) * record.s;
            for (int k = 1; k <= kCellParams; ++k)
                if (code[k] == p) {
                    result.cell[static_cast<std::size_t>(k - 1)] += static_cast<float>(shift);
                    result.esd[k] = sd;
                }
            if (p == zeroCode) {
                result.zero += static_cast<float>(shift);
                result.zeroEsd = sd;
            }
        }
    }
    return result;
}

RefinementEnd RefineUnitCell() {
    IndexFile file;
    if (!readIndexFile(file)) return RefinementEnd::IndexFileNotOpened;
    if (fmt::Open(kListingUnit, lib::fieldText(INDEXOUTFILE), fmt::Mode::Write) != fmt::Ok)
        return RefinementEnd::OutputNotOpened;
    if (file.lines.empty() && file.rejected.empty()) {
        fmt::Close(kListingUnit);
        return RefinementEnd::NoLines;
    }
    lib::Cell start{};
    for (int k = 1; k <= kCellParams; ++k) start[static_cast<std::size_t>(k - 1)] = UNITCELL(k);
    const CellRefinementResult result =
        refineCell(file.lines, start, patternfit::FITZERO, core::CWAV(1), LAUECLASS, UCREFZERO == 1);
    for (int k = 1; k <= kCellParams; ++k) UNITCELL(k) = result.cell[static_cast<std::size_t>(k - 1)];
    patternfit::FITZERO = result.zero;
    printRefinement(file, result);
    fmt::Close(kListingUnit);
    return result.singular ? RefinementEnd::Singular : RefinementEnd::Refined;
}

void CalculateUnitCell() {
    lib::Cell cell{};
    for (int k = 1; k <= kCellParams; ++k) {
        patternfit::FITCELL(k) = UNITCELL(k);
        cell[k - 1] = UNITCELL(k);
    }
    float wavelength = core::CWAV(1);
    int centering = CENTERING;
    peaks::SetPeakCount(GenerateReflections(cell, wavelength, centering, LAUECLASS));
}

}  // namespace indexing
